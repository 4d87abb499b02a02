// The resets and the toggling of a cell, on a recording surface: what the
// board holds afterwards, what was painted, and that it was on screen, in
// one flush, before the operation returned. (Presses delivered by the
// window are tested in tests/app/tst_windowoperations.cpp.)
#include "editing/Editing.h"
#include "engine/Random.h"
#include "support/QtWarnings.h"
#include "support/RecordingSurface.h"

#include <QtTest>
#include <climits>

class EditingTest : public QObject
{
    Q_OBJECT

private:
    RecordingSurface Surface;

private slots:
    void initTestCase() { FailOnWarnings(); }

    // A seeded random board, painted whole, at generation 2 with the count
    // shown, and NextPlane holding the generation after it: a reset or a
    // toggle must touch neither the count nor NextPlane.
    void init()
    {
        FailOnWarnings();
        SimulationState = TSimulationState();
        Surface.clear();
        SeedRandom(20240611);
        FillBoard(FillRandom);
        SimulationState.GenerationCount = 2;
        ShowCount(2);
        ComputeNextGeneration();
        QVERIFY(CopyOf(NextPlane) != CopyOf(CurrentPlane));
        Surface.clearFlushes();
    }

    void toggleTheCellUnderThePixel_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("cell");

        QTest::newRow("top-left pixel") << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("bottom pixel of the first column") << QPoint(4, 499) << QPoint(0, 99);
        QTest::newRow("right pixel of the second row") << QPoint(499, 5) << QPoint(99, 1);
        QTest::newRow("first column of cell (1,1), last row of it") << QPoint(5, 9) << QPoint(1, 1);
        QTest::newRow("last pixel of cell (0,0)") << QPoint(4, 4) << QPoint(0, 0);
        QTest::newRow("first pixel of cell (1,1)") << QPoint(5, 5) << QPoint(1, 1);
        QTest::newRow("bottom-right pixel") << QPoint(499, 499) << QPoint(99, 99);
        QTest::newRow("the middle") << QPoint(250, 250) << QPoint(50, 50);
        QTest::newRow("inside a cell") << QPoint(123, 77) << QPoint(24, 15);
        QTest::newRow("top row") << QPoint(300, 12) << QPoint(60, 2);
        QTest::newRow("bottom rows") << QPoint(17, 488) << QPoint(3, 97);
        QTest::newRow("last column, first row") << QPoint(498, 0) << QPoint(99, 0);
        QTest::newRow("anywhere") << QPoint(212, 88) << QPoint(42, 17);
    }

    void toggleTheCellUnderThePixel()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, cell);

        const PlaneCopy next = CopyOf(NextPlane);
        PlaneCopy expected = CopyOf(CurrentPlane);
        std::uint8_t &toggled = expected[cell.x() * PlaneSize + cell.y()];
        // Both ways: from whatever the cell held, and back.
        for (int press = 0; press < 2; ++press) {
            toggled = toggled != 0 ? 0 : 1;
            Surface.clearFlushes();
            ToggleCellAt(pixel.x(), pixel.y());
            QVERIFY(CopyOf(CurrentPlane) == expected);
            QCOMPARE(ColourName(Surface.colourOf(cell.x(), cell.y())),
                     ColourName(toggled != 0 ? clWhite : clBlack));
            QVERIFY(Surface.nothingWaiting());
            QCOMPARE(Surface.Flushes.size(), 1);
            QCOMPARE(Surface.Flushes[0].Cells, QList<QPoint>{cell});
            QVERIFY(!Surface.Flushes[0].WholeBoard);
            QVERIFY(!Surface.Flushes[0].Count);
            const QString wrong = Surface.mismatchWithBoard();
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }

        QVERIFY(CopyOf(NextPlane) == next);
        QCOMPARE(SimulationState.GenerationCount, 2);
        QCOMPARE(Surface.Count, 2);
    }

    void toggleOffTheAreaTouchesNothing_data()
    {
        QTest::addColumn<int>("X");
        QTest::addColumn<int>("Y");

        QTest::newRow("just left") << -1 << 250;
        QTest::newRow("just right") << 500 << 250;
        QTest::newRow("just above") << 250 << -1;
        QTest::newRow("just below") << 250 << 500;
        QTest::newRow("far left") << INT_MIN << 0;
        QTest::newRow("far right") << INT_MAX << 499;
        QTest::newRow("far above") << 499 << INT_MIN;
        QTest::newRow("far below") << 0 << INT_MAX;
        QTest::newRow("off both axes, near") << -1 << 500;
        QTest::newRow("off both axes, far") << INT_MAX << INT_MIN;
        QTest::newRow("below the last row, first column") << 0 << 500;
        QTest::newRow("right of the last column, first row") << 500 << 0;
    }

    void toggleOffTheAreaTouchesNothing()
    {
        QFETCH(int, X);
        QFETCH(int, Y);

        const PlaneCopy current = CopyOf(CurrentPlane);
        const PlaneCopy next = CopyOf(NextPlane);
        const auto colours = Surface.Colours;
        const TSimulationState state = SimulationState;

        ToggleCellAt(X, Y);

        QVERIFY(CopyOf(CurrentPlane) == current);
        QVERIFY(CopyOf(NextPlane) == next);
        QVERIFY(Surface.Colours == colours);
        QVERIFY(Surface.nothingWaiting());
        QCOMPARE(Surface.Flushes.size(), 0);
        QCOMPARE(SimulationState.GenerationCount, state.GenerationCount);
        QCOMPARE(SimulationState.PatternCursor, state.PatternCursor);
        QCOMPARE(Surface.Count, 2);
    }

    void fillBoard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value"); // -1: each cell 0 or 1 at random

        QTest::newRow("Dead") << int(FillDead) << 0;
        QTest::newRow("Alive") << int(FillAlive) << 1;
        QTest::newRow("Random") << int(FillRandom) << -1;
    }

    void fillBoard()
    {
        QFETCH(int, kind);
        QFETCH(int, value);

        const PlaneCopy next = CopyOf(NextPlane);
        FillBoard(FillKind(kind));

        int live = 0;
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y) {
                const int cell = CurrentPlane[x][y];
                if (value >= 0)
                    QCOMPARE(cell, value);
                else
                    QVERIFY(cell == 0 || cell == 1);
                live += cell;
            }
        if (value < 0) {
            // 10,000 fair draws: 5,000 live, give or take 50 (one standard
            // deviation); a stuck or biased lowest bit lands far outside.
            QVERIFY2(live > 4000 && live < 6000, qPrintable(QString::number(live)));
        }

        // The whole board, every cell once, in one flush, without a count.
        QVERIFY(Surface.nothingWaiting());
        QCOMPARE(Surface.Flushes.size(), 1);
        QVERIFY(Surface.Flushes[0].WholeBoard);
        QCOMPARE(Surface.Flushes[0].Cells.size(), PlaneCells);
        QVERIFY(!Surface.Flushes[0].Count);
        const QString wrong = Surface.mismatchWithBoard();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The count starts again from 0; the counter keeps its number.
        QCOMPARE(SimulationState.GenerationCount, 0);
        QCOMPARE(Surface.Count, 2);
        QVERIFY(CopyOf(NextPlane) == next);

        // Generations go on from the new board.
        const PlaneCopy board = CopyOf(CurrentPlane);
        ComputeNextGeneration();
        CommitGeneration();
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(board, 1));
    }

    void successiveRandomBoardsDiffer()
    {
        FillBoard(FillRandom);
        const PlaneCopy first = CopyOf(CurrentPlane);
        FillBoard(FillRandom);
        const PlaneCopy second = CopyOf(CurrentPlane);
        FillBoard(FillRandom);
        QVERIFY(first != second);
        QVERIFY(CopyOf(CurrentPlane) != second);
        QVERIFY(CopyOf(CurrentPlane) != first);
    }
};

QTEST_GUILESS_MAIN(EditingTest)
#include "tst_editing.moc"
