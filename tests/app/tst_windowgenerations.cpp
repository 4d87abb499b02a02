// Step, Run, Stop, the slider and the counter box, driven through the real
// window: the box's text and how a wide count shows in it, the slider's
// keys, and clicks scheduled before the Run click that arrive through the
// event passes between generations, as a user's do. Every run's board is
// checked against an independent Life rule advanced by the count the counter
// box shows. The generations and the run loop themselves are tested on a
// recording surface in tests/control.
#include "support/FormDriver.h"
#include "control/Generations.h"
#include "engine/Random.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// The slider's End value, as the slider rows below show: a run given the longest pause waits this
// long after each generation.
constexpr int PauseMs = 200;
// The same pause in nanoseconds, the unit of QElapsedTimer::nsecsElapsed, so it can be compared
// directly with the gaps in a CounterLog.
constexpr qint64 PauseNs = qint64(PauseMs) * 1000 * 1000;

void LayRandomBoard(std::uint32_t seed)
{
    // Seeding right before Random makes each seed give the same board on every run, so a test's
    // board and its reference generations repeat.
    SeedRandom(seed);
    Click(Form1->ButtonRandom);
}

// The counter box's texts as generations write them, each with the time it
// was written.
struct CounterLog {
    // Started when the log is made, so every logged time is measured from the log's creation.
    QElapsedTimer clock;
    QList<QString> texts;
    QList<qint64> nanoseconds;

    CounterLog()
    {
        clock.start();
        // Form1 is the connection's context, so the connection ends with the window; each text the
        // box takes adds one entry to both lists, keeping them the same length.
        QObject::connect(Form1->EditIterations, &QLineEdit::textChanged, Form1, [this](const QString &text) {
            texts << text;
            nanoseconds << clock.nsecsElapsed();
        });
    }
};

} // namespace

class WindowGenerationsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(OpenFreshForm1());
    }

    void cleanup()
    {
        // A run still going here means a scheduled Stop never fired; this check fails that test
        // instead of leaving the run to the next one.
        QVERIFY(!IsRunning());
        CloseForm1();
    }

    void counterText_data()
    {
        QTest::addColumn<int>("startCount");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("text");

        // With no step, the box still holds the text it opened with, a leading space before the 0.
        QTest::newRow("at start") << 0 << 0 << " 0";
        QTest::newRow("first generation") << 0 << 1 << "1";
        QTest::newRow("second generation") << 0 << 2 << "2";
        QTest::newRow("twelfth generation") << 0 << 12 << "12";
        // 2147483647 plus one step shows -2147483648: the count wraps as a 32-bit signed value,
        // and later steps count on from there.
        QTest::newRow("wraps past the largest count") << 2147483647 << 1 << "-2147483648";
        QTest::newRow("counts on after the wrap") << 2147483647 << 2 << "-2147483647";
        QTest::newRow("minus one to zero") << -1 << 1 << "0";
    }

    void counterText()
    {
        QFETCH(int, startCount);
        QFETCH(int, steps);
        QFETCH(QString, text);

        // The count is set directly, and the box is rewritten only by a step; with zero steps the
        // box's opening text is what gets compared.
        SimulationState.GenerationCount = startCount;
        for (int step = 0; step < steps; ++step)
            Click(Form1->ButtonStep);
        QCOMPARE(Form1->EditIterations->text(), text);
        // With no step the box holds " 0" while QString::number gives "0", so the count is checked
        // against the box only after a step.
        if (steps > 0)
            QCOMPARE(QString::number(SimulationState.GenerationCount), text);
    }

    void counterShowsItsFirstCharacters_data()
    {
        QTest::addColumn<int>("startCount");
        QTest::addColumn<QString>("text");

        QTest::newRow("lowest count, from its sign") << 2147483647 << "-2147483648";
        QTest::newRow("nine digits, from the first") << 100002107 << "100002108";
        QTest::newRow("highest count") << 2147483646 << "2147483647";
        QTest::newRow("a count that fits") << 11 << "12";
    }

    void counterShowsItsFirstCharacters()
    {
        // A count wider than the box shows its first characters, as the same
        // box shows a count short enough to fit.
        QFETCH(int, startCount);
        QFETCH(QString, text);
        QLineEdit *box = Form1->EditIterations;
        SimulationState.GenerationCount = startCount;
        Click(Form1->ButtonStep);
        QCOMPARE(box->text(), text);
        // At 49 pixels wide, the box cannot show an eleven-character count such as "-2147483648"
        // in full.
        QCOMPARE(box->geometry(), QRect(104, 50, 49, 21));
        const QImage written = box->grab().toImage();

        // The first three characters alone fit the box, so they give the reference rendering for
        // the start of the wide text.
        const QString start = text.left(3);
        box->setText(start);
        const QImage fitting = box->grab().toImage();
        QCOMPARE(written.size(), fitting.size());
        // The first two characters' columns, from the box's left edge.
        const QRgb background = fitting.pixel(fitting.width() / 2, fitting.height() / 2);
        int ink = 0;
        // The loop ends one column past the first one that holds ink, found between rows 3 and
        // height-4: if ink first appears in column 2, the loop stops with ink at 3.
        for (bool found = false; !found && ink < fitting.width(); ++ink)
            for (int y = 3; y < fitting.height() - 3; ++y)
                found = found || fitting.pixel(ink, y) != background;
        // That left margin plus the width of two characters; with ink at 3 and a two-character
        // advance of 14, the first 17 columns are compared.
        const int columns = ink + box->fontMetrics().horizontalAdvance(text.left(2));
        QVERIFY(columns < fitting.width());
        QCOMPARE(written.copy(0, 0, columns, written.height()), fitting.copy(0, 0, columns, fitting.height()));
    }

    void stopWhileIdleChangesNothingVisible()
    {
        LayRandomBoard(99);
        Click(Form1->ButtonStep);
        const PlaneCopy board = CopyOf(CurrentPlane);
        const QImage shown = BoardOnScreen();

        Click(Form1->ButtonStop);
        // Stop with no run going only sets the flag: the board, the screen and the count all stay
        // as they were.
        QVERIFY(SimulationState.StopRequested);
        QVERIFY(CopyOf(CurrentPlane) == board);
        QVERIFY(BoardOnScreen() == shown);
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("1"));
        QCOMPARE(SimulationState.GenerationCount, 1);

        // A later Run clears the flag and runs.
        When([] { return SimulationState.GenerationCount >= 4; }, [] { Click(Form1->ButtonStop); });
        QVERIFY(RunUntilStoppedWithin());
        QCOMPARE(SimulationState.GenerationCount, 4);
        // The run went from count 1 to count 4, so the board is the stepped board advanced by 3
        // generations.
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(board, 3));
    }

    void stepWhileRunning()
    {
        LayRandomBoard(777);
        const PlaneCopy start = CopyOf(CurrentPlane);
        int countBeforeStep = -1;
        int countAfterStep = -1;
        // Step is clicked in the middle of the run, between generations.
        When([] { return SimulationState.GenerationCount >= 10; }, [&] {
            countBeforeStep = SimulationState.GenerationCount;
            Click(Form1->ButtonStep);
            countAfterStep = SimulationState.GenerationCount;
        });

        QVERIFY(RunUntilStoppedWithin());

        QCOMPARE(countBeforeStep, 10);
        // The Step computes one generation at once, taking the count from 10 to 11.
        QCOMPARE(countAfterStep, 11);
        QCOMPARE(SimulationState.GenerationCount, 11);
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("11"));
        // No Stop was scheduled, yet the run is over and the count stays at 11, so the Step ended
        // the run.
        QVERIFY(!IsRunning());
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(start, 11));
    }

    void runWhileRunning_data()
    {
        QTest::addColumn<bool>("stopFirst");

        QTest::newRow("Run during a run") << false;
        QTest::newRow("Stop and Run in one event pass") << true;
    }

    void runWhileRunning()
    {
        QFETCH(bool, stopFirst);

        LayRandomBoard(31337);
        const PlaneCopy start = CopyOf(CurrentPlane);
        bool runningAtSecondRun = false;
        bool secondRunReturned = false;
        int countAfterSecondRun = -1;
        // At generation 5 a second Run is clicked, with a Stop first when stopFirst is set.
        When([] { return SimulationState.GenerationCount >= 5; }, [&] {
            runningAtSecondRun = IsRunning();
            if (stopFirst)
                Click(Form1->ButtonStop);
            Click(Form1->ButtonRun);
            secondRunReturned = true;
            countAfterSecondRun = SimulationState.GenerationCount;
        });
        bool runningAtStop = false;
        int countAtStop = -1;
        When([] { return SimulationState.GenerationCount >= 15; }, [&] {
            runningAtStop = IsRunning();
            Click(Form1->ButtonStop);
            countAtStop = SimulationState.GenerationCount;
        });

        QVERIFY(RunUntilStoppedWithin());

        QVERIFY(runningAtSecondRun);
        // The second click did not start a loop of its own.
        QVERIFY(secondRunReturned);
        // Run returned before any further generation, so it did not start a nested loop.
        QCOMPARE(countAfterSecondRun, 5);
        // Generations went on, and one Stop ended the run.
        QVERIFY(runningAtStop);
        // Even after the Stop in the same pass, the run reached 15, so the later Run click
        // outweighs the pending Stop.
        QCOMPARE(countAtStop, 15);
        QCOMPARE(SimulationState.GenerationCount, 15);
        QVERIFY(!IsRunning());
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(start, 15));
    }

    void changeBoardDuringRun_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("countRestarts");

        QTest::newRow("Dead") << "ButtonDead" << true;
        QTest::newRow("Alive") << "ButtonAlive" << true;
        QTest::newRow("Random") << "ButtonRandom" << true;
        QTest::newRow("toggle a cell") << "PaintBox1" << false;
    }

    void changeBoardDuringRun()
    {
        QFETCH(QString, action);
        QFETCH(bool, countRestarts);

        LayRandomBoard(2718);
        int countAtAction = -1;
        QString textRightAfterAction;
        // Value-initialised, so an action that never fires leaves all-zero boards for the
        // comparisons to catch.
        PlaneCopy before{};
        PlaneCopy after{};
        bool watching = false;
        QString nextText;
        PlaneCopy nextBoard{};

        // What the next generation writes, with the board it has just committed.
        connect(Form1->EditIterations, &QLineEdit::textChanged, Form1, [&](const QString &text) {
            // Only the first text written after the action is kept; watching turns itself off so
            // that later generations do not overwrite it.
            if (!watching)
                return;
            watching = false;
            nextText = text;
            nextBoard = CopyOf(CurrentPlane);
        });
        When([] { return SimulationState.GenerationCount >= 6; }, [&] {
            countAtAction = SimulationState.GenerationCount;
            before = CopyOf(CurrentPlane);
            if (action == QLatin1String("PaintBox1"))
                QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(33, 44));
            else
                Click(Form1->findChild<QPushButton *>(action));
            after = CopyOf(CurrentPlane);
            textRightAfterAction = Form1->EditIterations->text();
            watching = true;
            // Counted from the count after the action: Dead, Alive and Random reset it to 0, so
            // the run stops at 4; a toggle keeps 6, so the run stops at 10.
            const int generationsBeforeStop = SimulationState.GenerationCount + 4;
            When([=] { return SimulationState.GenerationCount >= generationsBeforeStop; },
                 [] { Click(Form1->ButtonStop); });
        });

        QVERIFY(RunUntilStoppedWithin());

        QCOMPARE(countAtAction, 6);
        // The box keeps its number until the next generation writes it.
        QCOMPARE(textRightAfterAction, QStringLiteral("6"));
        if (countRestarts) {
            QCOMPARE(nextText, QStringLiteral("1"));
            QCOMPARE(SimulationState.GenerationCount, 4);
        } else {
            // Exactly the toggled cell changed, and it took part.
            PlaneCopy toggled = before;
            // The index x * PlaneSize + y, the layout the board copies use throughout these tests.
            toggled[33 * PlaneSize + 44] ^= 1;
            QVERIFY(after == toggled);
            QCOMPARE(nextText, QStringLiteral("7"));
            QCOMPARE(SimulationState.GenerationCount, 10);
        }
        // The run went on from the changed board.
        QVERIFY(nextBoard == ReferenceGenerations(after, 1));
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(after, 4));
        QVERIFY(!IsRunning());
        const PlaneCopy board = CopyOf(CurrentPlane);
        // The final board is also checked on screen, cell by cell, in plain colours.
        const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(board, x, y); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void sliderSetsPause_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("delay");

        // From the middle of the range.
        QTest::newRow("End: the longest pause") << int(Qt::Key_End) << 200;
        QTest::newRow("Home: no pause") << int(Qt::Key_Home) << 0;
        QTest::newRow("Right arrow: one more") << int(Qt::Key_Right) << 101;
        QTest::newRow("Left arrow: one less") << int(Qt::Key_Left) << 99;
        QTest::newRow("Page Up: two more") << int(Qt::Key_PageUp) << 102;
        QTest::newRow("Page Down: two less") << int(Qt::Key_PageDown) << 98;
    }

    void sliderSetsPause()
    {
        QFETCH(int, key);
        QFETCH(int, delay);

        Form1->TrackBar1->setValue(100);
        // setValue alone is enough to update the pause held in SimulationState.
        QCOMPARE(SimulationState.StepDelayMs, 100);
        QTest::keyClick(Form1->TrackBar1, Qt::Key(key));
        QCOMPARE(Form1->TrackBar1->value(), delay);
        QCOMPARE(SimulationState.StepDelayMs, delay);
    }

    void sliderMovedDuringRunChangesPause()
    {
        LayRandomBoard(6);
        CounterLog log;
        int countAtMove = -1;
        When([] { return SimulationState.GenerationCount >= 3; }, [&] {
            // The slider is moved to its End value between generations 3 and 4, while the run is
            // going.
            QTest::keyClick(Form1->TrackBar1, Qt::Key_End);
            countAtMove = SimulationState.GenerationCount;
            When([&] { return SimulationState.GenerationCount >= countAtMove + 3; },
                 [] { Click(Form1->ButtonStop); });
        });

        QVERIFY(RunUntilStoppedWithin());

        QCOMPARE(countAtMove, 3);
        QCOMPARE(SimulationState.StepDelayMs, PauseMs);
        QCOMPARE(SimulationState.GenerationCount, 6);
        // The log was made after Random, so it holds exactly the texts "1" through "6", one for
        // each generation.
        QCOMPARE(log.texts.size(), 6);
        // Generations 4, 5 and 6 each had the new pause after them; 4 and 5
        // are followed by the next one within the log.
        for (int generation = 4; generation < 6; ++generation) {
            // texts[i] is generation i + 1, so this gap runs from generation N's write to
            // generation N + 1's; generation 6 has no later entry to measure against.
            const qint64 gap = log.nanoseconds[generation] - log.nanoseconds[generation - 1];
            QVERIFY2(gap >= PauseNs, qPrintable(QStringLiteral("after generation %1: %2 ns").arg(generation).arg(gap)));
        }
    }
};

QTEST_MAIN(WindowGenerationsTest)
#include "tst_windowgenerations.moc"
