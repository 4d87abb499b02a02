// Process entry: the application object, the main window and the event loop,
// inside one exception guard. The exit code is 0 whatever happens.
#include "ApplicationIdentity.h"
#include "ExceptionReport.h"
#include "Unit1.h"

#include <QApplication>
#include <QFont>
#include <memory>

int main(int, char **argv)
{
    // The command line changes nothing, so Qt sees the program's name alone.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};

    std::unique_ptr<QApplication> application;
    ReportExceptions([&] {
        application = std::make_unique<QApplication>(qtArgc, qtArgv);
        SetApplicationIdentity();
        // The layout's font, or the nearest one with its metrics.
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("DejaVu Sans")});
        Form1 = new TForm1;
        Form1->show();
        application->exec();
    });
    delete Form1;
    Form1 = nullptr;
    return 0;
}
