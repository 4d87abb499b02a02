#include "app/Entry.h"

#include "app/ApplicationIdentity.h"
#include "app/ExceptionReport.h"
#include "platform/ExitDeadline.h"
#include "app/StartFailure.h"
#include "app/Unit1.h"

#include <QApplication>
#include <csignal>
#include <memory>

void PrepareWindowSystem()
{
    qputenv("QT_XCB_NO_MITSHM", "1");
}

void PrepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

int RunBrevanor(char *programName, const std::function<void()> &afterShow)
{
    // Qt keeps references to argc and argv for the application's lifetime:
    // declared before it, they outlive it.
    int qtArgc = 1;
    char *qtArgv[] = {programName, nullptr};

    PrepareProcess();
    std::unique_ptr<QApplication> application;
    ReportExceptions([&] {
        PrepareWindowSystem();
        {
            // Until the window is on screen, a failure to reach the window
            // system ends the process with its reason and exit code 1.
            StartFailureGuard guard(programName);
            application = std::make_unique<QApplication>(qtArgc, qtArgv);
            SetApplicationIdentity();
            SubstituteLayoutFont();
            Form1 = new TForm1;
            Form1->show();
        }
        if (afterShow)
            afterShow();
        application->exec();
    });
    delete Form1;
    Form1 = nullptr;
    {
        // Ending takes milliseconds; this only ends a deadlock in Qt's own
        // clean-up, long after any sane ending.
        const ExitDeadline deadline(std::chrono::seconds(3), 0);
        application.reset();
    }
    return 0;
}
