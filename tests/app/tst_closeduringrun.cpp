// A request to close the window while generations run: the window stays on
// screen and the run goes on; the application's main loop, which the test
// drives here as the entry function does, returns 0 once Stop or Step has
// ended the run. Once exit has been asked for, no later event loop runs, so
// each way of ending the run is built as an executable of its own, with
// RUN_ENDED_BY naming the button that ends it.
#include "support/FormDriver.h"
#include "control/Generations.h"
#include "engine/Random.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QtTest>

namespace {

// Counts the close events that reach the main window.
class CloseCounter : public QObject
{
public:
    int closes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

} // namespace

class CloseDuringRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        FailOnWarnings();
        QVERIFY(OpenForm1());
    }

    void cleanupTestCase() { CloseForm1(); }

    void closeDuringRun()
    {
        const QString ender = QStringLiteral(RUN_ENDED_BY);
        QVERIFY(Form1->findChild<QPushButton *>(ender));

        SeedRandom(1);
        Click(Form1->ButtonRandom);
        const PlaneCopy start = CopyOf(CurrentPlane);
        CloseCounter closeCounter;
        Form1->installEventFilter(&closeCounter);

        // The user clicks Run once the main loop runs, closes the window
        // after a few generations and ends the run some generations later.
        QTimer::singleShot(0, Form1, [] { Click(Form1->ButtonRun); });
        int countAtClose = -1;
        When([] { return SimulationState.GenerationCount >= 5; }, [&] {
            countAtClose = SimulationState.GenerationCount;
            // As the window system delivers a click on the close box.
            QCoreApplication::postEvent(Form1->windowHandle(), new QCloseEvent);
        });
        bool visibleAfterClose = false;
        bool runningAfterClose = false;
        int countAtEnd = -1;
        bool runEnded = false;
        When([&] { return closeCounter.closes > 0 && SimulationState.GenerationCount >= countAtClose + 10; }, [&] {
            visibleAfterClose = Form1->isVisible();
            runningAfterClose = IsRunning();
            Click(Form1->findChild<QPushButton *>(ender));
            countAtEnd = SimulationState.GenerationCount;
            runEnded = true;
        });
        // Should nothing end the loops, end them with a code the test rejects.
        QTimer::singleShot(10000, Form1, [] {
            SimulationState.StopRequested = true;
            QCoreApplication::exit(1);
        });

        const int exitCode = QApplication::exec();

        QCOMPARE(exitCode, 0);
        QVERIFY(runEnded);
        QVERIFY(!IsRunning());
        QCOMPARE(closeCounter.closes, 1);
        QVERIFY(visibleAfterClose);
        QVERIFY(runningAfterClose);
        QCOMPARE(countAtClose, 5);
        QVERIFY(countAtEnd >= countAtClose + 10);
        // Nothing ran after the click that ended the run.
        QCOMPARE(SimulationState.GenerationCount, countAtEnd);
        QCOMPARE(Form1->EditIterations->text(), QString::number(countAtEnd));
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(start, countAtEnd));
        // The window stays on screen until the program destroys it.
        QVERIFY(Form1->isVisible());
    }
};

QTEST_MAIN(CloseDuringRunTest)
#include "tst_closeduringrun.moc"
