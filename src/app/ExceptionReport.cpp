#include "app/ExceptionReport.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

void ShowExceptionReport(const QString &message)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No window system to report through.
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), message);
}
