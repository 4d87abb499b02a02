// The whole program through its entry function: exceptions that escape the
// entry guard, and close requests that arrive while the program is busy.
// Each case starts the program afresh, application object and all, since a
// program that has been asked to end runs no further event loops.
#include "engine/Board.h"
#include "app/Entry.h"
#include "app/PatternFiles.h"
#include "control/Generations.h"
#include "seeding/TextPattern.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>
#include <thread>

namespace {

char ProgramName[] = "brevanor";

// A close request as the window system sends it: to the window's handle,
// queued, and safe to post from any thread.
void RequestClose()
{
    QCoreApplication::postEvent(Form1->windowHandle(), new QCloseEvent);
}

// Notes, in order, what happened to the window while the program ran.
class EventLog : public QObject
{
public:
    QStringList entries;

    void note(const QString &entry) { entries << entry; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            note(QStringLiteral("close handled"));
        return false;
    }
};

// Runs the program with afterShow, watching the window's close events, and
// with a watchdog that ends a run gone wrong instead of hanging the test.
int RunWatched(EventLog &log, const std::function<void()> &afterShow)
{
    return RunBrevanor(ProgramName, [&] {
        Form1->installEventFilter(&log);
        QTimer::singleShot(20'000, Form1, [&] {
            log.note(QStringLiteral("watchdog"));
            SimulationState.StopRequested = true;
            QCoreApplication::exit(0);
        });
        afterShow();
    });
}

} // namespace

class EntryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        SimulationState.StopRequested = false;
        SimulationState.StepDelayMs = 0;
    }

    void exceptionFromEntry_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("message");
        QTest::newRow("std::runtime_error") << true << QStringLiteral("No drawing context");
        QTest::newRow("anything else is reported without a message") << false << QString();
    }

    // An exception escaping the entry steps is reported with the standard
    // report, and the exit code is still 0.
    void exceptionFromEntry()
    {
        QFETCH(bool, standard);
        QFETCH(QString, message);
        QString applicationName, reportTitle, reportText;
        QMessageBox::Icon reportIcon = QMessageBox::NoIcon;
        int reports = 0;

        const int exitCode = RunBrevanor(ProgramName, [&] {
            QTimer::singleShot(0, [&] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                        ++reports;
                        applicationName = QGuiApplication::applicationDisplayName();
                        reportTitle = box->windowTitle();
                        reportText = box->text();
                        reportIcon = box->icon();
                        box->button(QMessageBox::Ok)->click();
                    }
                }
            });
            if (standard)
                throw std::runtime_error(message.toStdString());
            throw 7;
        });

        QCOMPARE(exitCode, 0);
        QCOMPARE(reports, 1);
        QVERIFY(!applicationName.isEmpty());
        QCOMPARE(reportTitle, applicationName);
        QCOMPARE(reportText, message);
        QCOMPARE(reportIcon, QMessageBox::Critical);
        QVERIFY(!Form1);
    }

    // A save past the process's file-size limit (ulimit -f) comes back as a
    // failure, as a full disk does, instead of SIGXFSZ ending the program
    // with its board. The file is written whole or not at all.
    void saveOverTheFileSizeLimit()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("board.cells"));
        QString failure = QStringLiteral("not saved");
        bool boardKept = false;
        const int exitCode = RunBrevanor(ProgramName, [&] {
            rlimit saved{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit lowered = saved;
            lowered.rlim_cur = 1000; // a plaintext board holds over 10,000 bytes
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
            const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &saved); });
            const std::vector<std::uint8_t> before(&CurrentPlane[0][0], &CurrentPlane[0][0] + PlaneCells);
            failure = SaveBoardTo(path);
            boardKept = std::equal(before.begin(), before.end(), &CurrentPlane[0][0]);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
        QCOMPARE(exitCode, 0);
        QCOMPARE(failure, QStringLiteral("File too large"));
        QVERIFY(boardKept);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A close requested while a text is being laid waits for the conversion
    // to end, then ends the program with 0.
    void closeDuringConversion()
    {
        EventLog log;
        const int exitCode = RunWatched(log, [&] {
            QTimer::singleShot(0, Form1, [&] {
                QString text;
                for (int i = 0; i < 100'000; ++i)
                    text += QChar(u'a' + i % 26);
                Form1->EditTextEntered->setText(text);
                RequestClose();
                QTest::mouseClick(Form1->ButtonConvertToBitPattern, Qt::LeftButton);
                log.note(QStringLiteral("conversion done at %1").arg(SimulationState.PatternCursor));
            });
        });
        QCOMPARE(exitCode, 0);
        QCOMPARE(log.entries, (QStringList{"conversion done at 700000", "close handled"}));
    }

    // A close requested during the 200 ms pause after a Step waits for the
    // pause to end, then ends the program with 0.
    void closeDuringPause()
    {
        EventLog log;
        QElapsedTimer clock;
        const int exitCode = RunWatched(log, [&] {
            QTimer::singleShot(0, Form1, [&] {
                Form1->TrackBar1->setValue(200);
                clock.start();
                std::thread closer([] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(60));
                    RequestClose();
                });
                QTest::mouseClick(Form1->ButtonStep, Qt::LeftButton);
                closer.join();
                log.note(QStringLiteral("step done"));
                if (clock.elapsed() < 200)
                    log.note(QStringLiteral("pause too short"));
            });
        });
        QCOMPARE(exitCode, 0);
        QCOMPARE(log.entries, (QStringList{"step done", "close handled"}));
    }

    // A close requested during a run leaves the window open and the run
    // going; the Stop that ends the run ends the program, with 0.
    void closeDuringRun()
    {
        EventLog log;
        int countAtClose = 0;
        const int exitCode = RunWatched(log, [&] {
            QTimer::singleShot(50, Form1, [&] {
                countAtClose = SimulationState.GenerationCount;
                RequestClose();
            });
            QTimer::singleShot(300, Form1, [&] {
                if (SimulationState.GenerationCount > countAtClose && Form1->isVisible() && IsRunning())
                    log.note(QStringLiteral("still running"));
                QTest::mouseClick(Form1->ButtonStop, Qt::LeftButton);
            });
            QTimer::singleShot(0, Form1, [&] {
                QTest::mouseClick(Form1->ButtonRun, Qt::LeftButton);
                log.note(QStringLiteral("run ended"));
            });
        });
        QCOMPARE(exitCode, 0);
        QCOMPARE(log.entries, (QStringList{"close handled", "still running", "run ended"}));
    }
};

QTEST_APPLESS_MAIN(EntryTest)
#include "tst_entry.moc"
