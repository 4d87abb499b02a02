// One generation, the run loop and the count, on a recording surface with
// only an event loop of QtCore: Step and Run as their buttons do them, stops
// and Steps scheduled before the run arriving between generations. Every
// run's board is checked against an independent Life rule advanced by the
// count shown, and every generation against what it put on screen. (The
// counter box, the slider and clicks during a run are tested through the
// window in tests/app/tst_windowgenerations.cpp.)
#include "control/Generations.h"
#include "engine/PlaneRule.h"
#include "engine/Random.h"
#include "statistics/GenerationStatistics.h"
#include "support/BoardPicture.h"
#include "support/QtWarnings.h"
#include "support/RecordingSurface.h"
#include "support/RunDriver.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>

// Registers the cell list type with the meta-type system so QTest::addColumn and QFETCH can carry
// whole patterns as data columns in stepWhileIdle_data.
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// The pause the timing tests write into SimulationState.StepDelayMs, 200 ms.
constexpr int PauseMs = 200;
// The same pause in nanoseconds, 200 * 1000 * 1000 = 200000000, to compare with
// QElapsedTimer::nsecsElapsed; the first factor is widened to qint64 so the product is computed at
// 64 bits.
constexpr qint64 PauseNs = qint64(PauseMs) * 1000 * 1000;

// A random board from seed, painted whole, as the Random button lays it.
void LayRandomBoard(std::uint32_t seed)
{
    // Seeding comes before the fill, which draws from it, so a given seed always lays the board
    // the reference run starts from.
    SeedRandom(seed);
    FillCells(FillRandom);
    // Painting the whole board makes the surface agree with the board before any generation, which
    // checkBoardOnSurface and the per-generation flush checks take as their starting point.
    PaintWholeBoard();
}

// Turns a cell list into text in a fixed order, so comparing with LiveCells() does not depend on
// the order in which a data row lists its cells.
QString LiveCellsAt(const QList<QPoint> &cells)
{
    QStringList names;
    QList<QPoint> sorted = cells;
    // Sorts by column, then by row: {(1,40), (0,41), (0,39)} becomes "(0,39) (0,41) (1,40)".
    std::sort(sorted.begin(), sorted.end(), [](QPoint a, QPoint b) {
        return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
    });
    for (const QPoint cell : sorted)
        names << QStringLiteral("(%1,%2)").arg(cell.x()).arg(cell.y());
    return names.join(u' ');
}

// The cells that differ between two boards, column by column.
QList<QPoint> CellsBetween(const PlaneCopy &from, const PlaneCopy &to)
{
    // The loop runs x outermost, so the list is built column by column; comparing it with a
    // flush's Cells expects the surface to record changed cells in that same order.
    QList<QPoint> cells;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (CellOf(from, x, y) != CellOf(to, x, y))
                cells << QPoint(x, y);
    return cells;
}

// A recording surface that also notes when each count went on screen.
class ClockedSurface : public RecordingSurface
{
public:
    // The clock starts when the surface is built, and only differences between CountTimes are
    // used, so its origin does not matter.
    ClockedSurface() { Clock.start(); }

    // Records the flush in the base class first, then logs its count and the time it went on
    // screen.
    void flush() override
    {
        RecordingSurface::flush();
        // A flush without a count adds nothing, so Counts and CountTimes hold only flushes that
        // showed a count.
        if (Flushes.last().Count) {
            Counts << *Flushes.last().Count;
            CountTimes << Clock.nsecsElapsed();
        }
    }

    QElapsedTimer Clock;
    // Counts and CountTimes run in parallel: entry i of one belongs to entry i of the other.
    // Surface.clear() is not relied on to empty them, so init and the pause tests clear both by
    // hand.
    QList<std::int32_t> Counts;
    QList<qint64> CountTimes;
};

} // namespace

class GenerationsTest : public QObject
{
    Q_OBJECT

private:
    // One surface serves every test function; init clears its flushes, its count and both logs.
    ClockedSurface Surface;
    // Fed to the generation cycle once in initTestCase. statisticsFedAreTheOnesRecorded swaps in
    // others for a while and then feeds this one back.
    GenerationStatistics Statistics;
    // Owns the timers a test schedules, so that none outlives it.
    std::unique_ptr<QObject> Timers;

    // Each flush is one generation: the cells it changed, and the count it
    // reached in the same flush, from first onwards.
    void checkGenerationFlushes(std::int32_t first)
    {
        // Flush i must carry count first + i. The sum is taken in quint32, so it wraps past the
        // largest int32 instead of overflowing: first 2147483647 with i = 1 gives 2147483648u,
        // which reads back as -2147483648.
        for (qsizetype i = 0; i < Surface.Flushes.size(); ++i) {
            const RecordedFlush &flush = Surface.Flushes[i];
            // A generation repaints only cells, never the whole board.
            QVERIFY(!flush.WholeBoard);
            QCOMPARE(flush.Count, std::int32_t(quint32(first) + quint32(i)));
        }
        QVERIFY(Surface.nothingWaiting());
    }

    void checkBoardOnSurface()
    {
        // An empty string means every cell on the surface matches the board; otherwise the text
        // names what differs and is printed with the failure.
        const QString wrong = Surface.mismatchWithBoard();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

private slots:
    void initTestCase()
    {
        FailOnWarnings();
        // cleanupTestCase feeds nullptr so the cycle keeps no pointer to this member after the
        // test case ends.
        FeedGenerationStatistics(&Statistics);
    }

    void cleanupTestCase() { FeedGenerationStatistics(nullptr); }

    void init()
    {
        FailOnWarnings();
        // Resets the shared state, so every test starts at count 0 with no stop request and no
        // pause carried over from a pause test. The board itself is not reset here; each test lays
        // its own.
        SimulationState = TSimulationState();
        Surface.clear();
        Surface.Counts.clear();
        Surface.CountTimes.clear();
        // A fresh parent for this test's timers; cleanup destroys it, so a timer that never fired
        // cannot fire during the next test.
        Timers = std::make_unique<QObject>();
    }

    void cleanup()
    {
        // Every test must end with no run in progress.
        QVERIFY(!IsRunning());
        Timers.reset();
    }

    void countShown_data()
    {
        QTest::addColumn<int>("startCount");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("text"); // null: no count shown

        // A null text means no step is taken and no count is ever shown.
        QTest::newRow("at start, none") << 0 << 0 << QString();
        QTest::newRow("first generation") << 0 << 1 << "1";
        QTest::newRow("second generation") << 0 << 2 << "2";
        QTest::newRow("twelfth generation") << 0 << 12 << "12";
        // The count is an int32 that wraps: 2147483647 + 1 shows as -2147483648.
        QTest::newRow("wraps past the largest count") << 2147483647 << 1 << "-2147483648";
        QTest::newRow("counts on after the wrap") << 2147483647 << 2 << "-2147483647";
        QTest::newRow("minus one to zero") << -1 << 1 << "0";
    }

    void countShown()
    {
        QFETCH(int, startCount);
        QFETCH(int, steps);
        QFETCH(QString, text);

        // Setting the count directly lets a row start just below the wrap without taking two
        // billion steps.
        SimulationState.GenerationCount = startCount;
        for (int step = 0; step < steps; ++step)
            Step();
        if (text.isNull()) {
            // With no step taken, the surface's optional count was never set.
            QVERIFY(!Surface.Count);
            return;
        }
        QCOMPARE(QString::number(*Surface.Count), text);
        QCOMPARE(QString::number(SimulationState.GenerationCount), text);
        // One flush per step, the first carrying startCount + 1. That sum is again taken unsigned,
        // so the wrap rows expect -2147483648 first.
        QCOMPARE(Surface.Flushes.size(), steps);
        checkGenerationFlushes(std::int32_t(quint32(startCount) + 1u));
    }

    void stepWhileIdle_data()
    {
        QTest::addColumn<QList<QPoint>>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QList<QPoint>>("end");

        // The board wraps: column 99 neighbours column 0, so this horizontal blinker, centred on
        // (0,40), turns vertical at column 0.
        const QList<QPoint> edgeBlinker{{99, 40}, {0, 40}, {1, 40}};
        QTest::newRow("blinker across the left and right edges turns")
            << edgeBlinker << 1 << QList<QPoint>{{0, 39}, {0, 40}, {0, 41}};
        QTest::newRow("blinker across the left and right edges turns back") << edgeBlinker << 2 << edgeBlinker;
        // Rows 98, 99 and 0 form a vertical line centred on (0,99); it turns horizontal along row
        // 99 across columns 99, 0 and 1.
        QTest::newRow("line across the top and bottom edges turns")
            << QList<QPoint>{{0, 98}, {0, 99}, {0, 0}} << 1 << QList<QPoint>{{99, 99}, {0, 99}, {1, 99}};
        // Across both wraps the four corner cells are one 2x2 block, so they never change.
        QTest::newRow("corners are a still life")
            << QList<QPoint>{{0, 0}, {99, 0}, {0, 99}, {99, 99}} << 3
            << QList<QPoint>{{0, 0}, {99, 0}, {0, 99}, {99, 99}};
        // A glider has period four and moves one cell diagonally each period.
        QTest::newRow("glider moves one cell down and right in four")
            << QList<QPoint>{{11, 10}, {12, 11}, {10, 12}, {11, 12}, {12, 12}} << 4
            << QList<QPoint>{{12, 11}, {13, 12}, {11, 13}, {12, 13}, {13, 13}};
        QTest::newRow("lone cell dies") << QList<QPoint>{{50, 50}} << 1 << QList<QPoint>{};
        QTest::newRow("L of three gives a block") << QList<QPoint>{{30, 30}, {31, 30}, {30, 31}} << 1
                                                  << QList<QPoint>{{30, 30}, {31, 30}, {30, 31}, {31, 31}};
    }

    void stepWhileIdle()
    {
        QFETCH(QList<QPoint>, start);
        QFETCH(int, steps);
        QFETCH(QList<QPoint>, end);

        FillCells(FillDead);
        PaintWholeBoard();
        // Each cell is written to the board and also painted. Writing only CurrentPlane would
        // leave the surface behind, and checkBoardOnSurface at the end would fail.
        for (const QPoint cell : start) {
            CurrentPlane[cell.x()][cell.y()] = 1;
            PaintCell(cell.x(), cell.y(), clWhite);
        }
        QCOMPARE(LiveCells(), LiveCellsAt(start));

        for (int step = 1; step <= steps; ++step) {
            // A copy of the board before the step; comparing it with the board after gives the
            // cells the flush must have painted.
            const PlaneCopy before = CopyOf(CurrentPlane);
            // Clearing before each Step leaves only this step's flush at index 0, which is why
            // checkGenerationFlushes is given step as its first count.
            Surface.clearFlushes();
            Step();
            // One flush: the cells the generation changed, and its count.
            QCOMPARE(Surface.Flushes.size(), 1);
            QCOMPARE(Surface.Flushes[0].Cells, CellsBetween(before, CopyOf(CurrentPlane)));
            checkGenerationFlushes(step);
            // A Step taken while idle leaves the stop flag set and no run going.
            QVERIFY(SimulationState.StopRequested);
            QVERIFY(!IsRunning());
        }
        QCOMPARE(LiveCells(), LiveCellsAt(end));
        checkBoardOnSurface();
    }

    void stepFollowsReferenceOnRandomBoard()
    {
        LayRandomBoard(12345);
        PlaneCopy expected = CopyOf(CurrentPlane);
        for (int step = 1; step <= 8; ++step) {
            Step();
            // The reference advances one generation per loop and is compared after every Step, so
            // a failure names the first generation that diverged.
            expected = ReferenceGenerations(expected, 1);
            QVERIFY2(CopyOf(CurrentPlane) == expected, qPrintable(QStringLiteral("generation %1").arg(step)));
            // Only the changed cells are painted, yet the surface shows the board.
            const QString wrong = Surface.mismatch([&](int x, int y) { return PlainColour(expected, x, y); });
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

    // The statistics follow the generations, and a change of the board
    // between two, painted as every change is, starts their series again
    // from the changed board, however the count stands.
    void statisticsSeeEveryChange_data()
    {
        // 0 leaves the board alone, 1 toggles one cell, 2 writes the whole board while the count
        // stays at 2.
        QTest::addColumn<int>("change"); // 0 none, 1 a cell, 2 the whole board
        QTest::newRow("nothing between generations") << 0;
        QTest::newRow("a cell toggled") << 1;
        QTest::newRow("the whole board written, the count kept") << 2;
    }

    void statisticsSeeEveryChange()
    {
        QFETCH(int, change);
        LayRandomBoard(5);
        Step();
        Step();
        const BoardSeries &series = Statistics.Series();
        // The laid board plus two generations make three entries.
        QCOMPARE(series.Length(), 3);
        if (change == 1) {
            // FlipCell's result gives the cell's new state: nonzero is painted white, zero black.
            // The paint is how the statistics learn of the change.
            PaintCell(17, 23, FlipCell(17, 23) != 0 ? clWhite : clBlack);
        } else if (change == 2) {
            // Transposes the board (x and y swapped) into a copy first, because transposing in
            // place would read cells that were already overwritten.
            Plane rotated;
            for (int x = 0; x < PlaneSize; ++x)
                for (int y = 0; y < PlaneSize; ++y)
                    rotated[x][y] = CurrentPlane[y][x];
            std::memcpy(CurrentPlane, rotated, sizeof rotated);
            PaintWholeBoard();
        }
        Plane before;
        // The board the third generation starts from, after any change.
        std::memcpy(before, CurrentPlane, sizeof before);
        Step();
        // Unchanged, the series grows to 4: the laid board and generations 1 to 3. After a change
        // it restarts at the changed board, so it holds that board and generation 3, which makes
        // 2.
        QCOMPARE(series.Length(), change == 0 ? 4 : 2);
        // The series goes by the count, which a change does not reset, so its last entry is
        // generation 3 either way.
        QCOMPARE(series.GenerationAt(series.Length() - 1), 3);
        if (change != 0)
            QCOMPARE(int(series.At(0).Population), CountLiveCells(before));
        // Births and deaths counted cell by cell from the board before the step to the board after
        // it; the last statistics entry must agree.
        int births = 0, deaths = 0;
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y) {
                births += !before[x][y] && CurrentPlane[x][y];
                deaths += before[x][y] && !CurrentPlane[x][y];
            }
        QCOMPARE(int(series.Last().Population), CountLiveCells(CurrentPlane));
        QCOMPARE(int(series.Last().Births), births);
        QCOMPARE(int(series.Last().Deaths), deaths);
        QVERIFY(series.IsLastRecorded(CurrentPlane, 3));
    }

    // Generations go only to the statistics fed, and with none fed the
    // cycle runs as before.
    void statisticsFedAreTheOnesRecorded()
    {
        LayRandomBoard(7);
        Step();
        // After one Step the fed statistics have recorded some number of generations; no later
        // step may add to it.
        const std::uint64_t recorded = Statistics.GenerationsRecorded();
        GenerationStatistics other;
        FeedGenerationStatistics(&other);
        Step();
        Step();
        FeedGenerationStatistics(nullptr);
        // A Step with nothing fed still runs a generation: the count reaches 4 from four Steps,
        // while other saw only the two made while it was fed.
        Step();
        FeedGenerationStatistics(&Statistics);
        QCOMPARE(Statistics.GenerationsRecorded(), recorded);
        QCOMPARE(other.GenerationsRecorded(), std::uint64_t(2));
        // other's last entry is generation 3, the second of its two, because the series follows
        // the count.
        QCOMPARE(other.Series().GenerationAt(other.Series().Length() - 1), 3);
        QCOMPARE(SimulationState.GenerationCount, 4);
        checkBoardOnSurface();
    }

    void runAfterAStopWhileIdle()
    {
        LayRandomBoard(99);
        Step();
        const PlaneCopy board = CopyOf(CurrentPlane);
        QVERIFY(SimulationState.StopRequested);

        // Run clears the flag and runs.
        When(Timers.get(), [] { return SimulationState.GenerationCount >= 4; },
             [] { SimulationState.StopRequested = true; });
        QVERIFY(RunUntilStoppedWithin());
        // The run went from count 1 to 4, three generations, which matches the reference advanced
        // three times from the board after the Step. The stop fired at 4 and no generation
        // followed it.
        QCOMPARE(SimulationState.GenerationCount, 4);
        QCOMPARE(Surface.Count, 4);
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(board, 3));
    }

    void runUntilStop_data()
    {
        // Exactly one of the two columns is used per row; the other is -1.
        QTest::addColumn<int>("stopAfterMs");    // -1: stop by the count instead
        QTest::addColumn<int>("stopAfterCount"); // -1: stop by the time instead

        // A timer at 0 ms fires in the first event pass, after the run's first generation, so the
        // count stops at 1.
        QTest::newRow("Stop already waiting: one generation") << 0 << -1;
        QTest::newRow("Stop after 50 ms") << 50 << -1;
        QTest::newRow("Stop once 25 is shown") << -1 << 25;
    }

    void runUntilStop()
    {
        QFETCH(int, stopAfterMs);
        QFETCH(int, stopAfterCount);

        LayRandomBoard(4242);
        // Flushes are cleared after the whole-board paint, so every flush left over from here on
        // belongs to a generation.
        Surface.clearFlushes();
        const PlaneCopy start = CopyOf(CurrentPlane);
        int countAtStop = -1;
        bool runningAtStop = false;
        // Notes whether a run was going when the stop came, then reads the count after raising the
        // flag. The test then checks that the count never moved past it.
        const auto stop = [&] {
            runningAtStop = IsRunning();
            SimulationState.StopRequested = true;
            countAtStop = SimulationState.GenerationCount;
        };
        if (stopAfterMs >= 0)
            At(Timers.get(), stopAfterMs, stop);
        else
            When(Timers.get(), [&] { return SimulationState.GenerationCount >= stopAfterCount; }, stop);

        QVERIFY(RunUntilStoppedWithin());

        QVERIFY(runningAtStop);
        QVERIFY(!IsRunning());
        // No generation after the stop was handled.
        QCOMPARE(SimulationState.GenerationCount, countAtStop);
        // Even with the stop pending almost at once, the run takes at least one generation first.
        QVERIFY(countAtStop >= 1);
        if (stopAfterMs == 0)
            QCOMPARE(countAtStop, 1);
        if (stopAfterCount > 0)
            QCOMPARE(countAtStop, stopAfterCount);
        // One flush a generation, each with its count.
        QCOMPARE(Surface.Flushes.size(), countAtStop);
        checkGenerationFlushes(1);
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(start, countAtStop));
        checkBoardOnSurface();
    }

    void stepWhileRunning()
    {
        LayRandomBoard(777);
        const PlaneCopy start = CopyOf(CurrentPlane);
        int countBeforeStep = -1;
        int countAfterStep = -1;
        // A Step taken inside a run's event pass adds exactly one generation and ends the run: the
        // count goes from 10 to 11, and nothing follows.
        When(Timers.get(), [] { return SimulationState.GenerationCount >= 10; }, [&] {
            countBeforeStep = SimulationState.GenerationCount;
            Step();
            countAfterStep = SimulationState.GenerationCount;
        });

        QVERIFY(RunUntilStoppedWithin());

        QCOMPARE(countBeforeStep, 10);
        QCOMPARE(countAfterStep, 11);
        QCOMPARE(SimulationState.GenerationCount, 11);
        QCOMPARE(Surface.Count, 11);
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
        // Run is called again from inside the running loop; with stopFirst the flag is raised just
        // before that call.
        When(Timers.get(), [] { return SimulationState.GenerationCount >= 5; }, [&] {
            runningAtSecondRun = IsRunning();
            if (stopFirst)
                SimulationState.StopRequested = true;
            // This nested Run must return at once without looping itself, leaving the count at 5.
            // In both rows generations then carry on to 15, so a Stop followed by Run in one pass
            // does not end the run.
            Run();
            secondRunReturned = true;
            countAfterSecondRun = SimulationState.GenerationCount;
        });
        bool runningAtStop = false;
        int countAtStop = -1;
        // The only stop that ends the run, at count 15.
        When(Timers.get(), [] { return SimulationState.GenerationCount >= 15; }, [&] {
            runningAtStop = IsRunning();
            SimulationState.StopRequested = true;
            countAtStop = SimulationState.GenerationCount;
        });

        QVERIFY(RunUntilStoppedWithin());

        QVERIFY(runningAtSecondRun);
        // The second run did not start a loop of its own.
        QVERIFY(secondRunReturned);
        QCOMPARE(countAfterSecondRun, 5);
        // Generations went on, and one stop ended the run.
        QVERIFY(runningAtStop);
        QCOMPARE(countAtStop, 15);
        QCOMPARE(SimulationState.GenerationCount, 15);
        QVERIFY(!IsRunning());
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(start, 15));
    }

    void pauseFollowsEveryGeneration()
    {
        // The pause is set before the board is laid, so the timed Step below includes it.
        SimulationState.StepDelayMs = PauseMs;
        LayRandomBoard(5);

        // Lower bounds only: the pause is a sleep of at least its length.
        QElapsedTimer clock;
        clock.start();
        Step();
        // A lone Step takes at least the pause, so the pause belongs to the generation and not
        // only to the run loop.
        QVERIFY2(clock.nsecsElapsed() >= PauseNs, qPrintable(QString::number(clock.elapsed())));

        // Emptying the logs keeps only the run's counts, 2, 3 and 4.
        Surface.Counts.clear();
        Surface.CountTimes.clear();
        When(Timers.get(), [] { return SimulationState.GenerationCount >= 4; },
             [] { SimulationState.StopRequested = true; });
        clock.restart();
        QVERIFY(RunUntilStoppedWithin());
        const qint64 runNs = clock.nsecsElapsed();

        QCOMPARE(Surface.Counts, (QList<std::int32_t>{2, 3, 4}));
        const QList<qint64> &times = Surface.CountTimes;
        // The three counts give two gaps, each of at least one pause.
        for (int i = 1; i < times.size(); ++i)
            QVERIFY2(times[i] - times[i - 1] >= PauseNs,
                     qPrintable(QStringLiteral("gap %1: %2 ns").arg(i).arg(times[i] - times[i - 1])));
        // Three generations, each followed by a pause, make at least 600000000 ns.
        QVERIFY(runNs >= 3 * PauseNs);
    }

    void pauseChangedDuringRun()
    {
        LayRandomBoard(6);
        int countAtChange = -1;
        // After generation 3 has shown, the pause is switched on from inside the run, and a second
        // trigger is set to stop three generations later, at 6.
        When(Timers.get(), [] { return SimulationState.GenerationCount >= 3; }, [&] {
            SimulationState.StepDelayMs = PauseMs;
            countAtChange = SimulationState.GenerationCount;
            When(Timers.get(), [&] { return SimulationState.GenerationCount >= countAtChange + 3; },
                 [] { SimulationState.StopRequested = true; });
        });

        QVERIFY(RunUntilStoppedWithin());

        QCOMPARE(countAtChange, 3);
        QCOMPARE(SimulationState.GenerationCount, 6);
        QCOMPARE(Surface.Counts, (QList<std::int32_t>{1, 2, 3, 4, 5, 6}));
        // Generations 4, 5 and 6 each had the new pause after them; 4 and 5
        // are followed by the next one within the log.
        const QList<qint64> &times = Surface.CountTimes;
        // times[i] is when count i + 1 showed, so times[4] - times[3] is the gap after generation
        // 4, and times[5] - times[4] is the gap after generation 5.
        for (int generation = 4; generation < 6; ++generation) {
            const qint64 gap = times[generation] - times[generation - 1];
            QVERIFY2(gap >= PauseNs, qPrintable(QStringLiteral("after generation %1: %2 ns").arg(generation).arg(gap)));
        }
    }
};

QTEST_GUILESS_MAIN(GenerationsTest)
#include "tst_generations.moc"
