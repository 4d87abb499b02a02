// Drawing by dragging over the board, on a recording surface: presses, moves
// and releases as the window reports them to the drag, in pixels of the
// drawing area; what the board then holds, what was painted, and that every
// cell drawn was on screen before the operation returned. (How the window
// delivers the pointer is tested in tests/app/tst_windowoperations.cpp.)
#include "editing/Dragging.h"
#include "editing/Editing.h"
#include "geometry/CellLine.h"
#include "support/BoardPicture.h"
#include "support/QtWarnings.h"
#include "support/RecordingSurface.h"

#include <QtTest>

namespace {

// The pointer as the window reports it: a press toggles its cell and begins
// a drag there, a move reports every button held, a release ends the drag
// where it happens.
class Pointer
{
public:
    void press(Qt::MouseButton button, QPoint pixel)
    {
        Buttons |= button;
        ToggleCellAt(pixel.x(), pixel.y());
        Drag.Begin(button, pixel.x(), pixel.y());
    }

    void moveTo(QPoint pixel) { Drag.MoveTo(Buttons, pixel.x(), pixel.y()); }

    void release(Qt::MouseButton button, QPoint pixel)
    {
        Buttons &= ~MouseButtons(button);
        Drag.End(button, pixel.x(), pixel.y());
    }

    // The button goes up where the board never sees it (a box shown
    // meanwhile took the release).
    void releaseElsewhere(Qt::MouseButton button) { Buttons &= ~MouseButtons(button); }

    void forgetButtons() { Buttons = 0; }

    BoardDrag Drag;

    // Press, moves through each of pixels, release where the last one is.
    void drag(Qt::MouseButton button, const QList<QPoint> &pixels)
    {
        press(button, pixels.first());
        for (qsizetype i = 1; i < pixels.size(); ++i)
            moveTo(pixels[i]);
        release(button, pixels.last());
    }

private:
    MouseButtons Buttons = 0;
};

// A pixel near the centre of cell (x, y), which may lie off the board.
QPoint Centre(int x, int y)
{
    return {x * CellSize + CellSize / 2, y * CellSize + CellSize / 2};
}

// The cells of the straight line from one cell to another that lie on the
// board (the line itself is tested on its own).
QList<QPoint> LineOnBoard(QPoint from, QPoint to)
{
    QList<QPoint> cells;
    ForEachLineCell({from.x(), from.y()}, {to.x(), to.y()}, PlaneSize, PlaneSize,
                    [&](CellPosition cell) { cells << QPoint(cell.x, cell.y); });
    return cells;
}

} // namespace

Q_DECLARE_METATYPE(Qt::MouseButton)

class DraggingTest : public QObject
{
    Q_OBJECT

private:
    RecordingSurface Surface;
    Pointer Mouse;

    // Checks the board against expected (a picture, see BoardPicture.h, laid
    // at (0, 0)), and that the surface shows the board, all of it on screen.
    void checkBoard(const QString &expected)
    {
        QCOMPARE(LiveCells(), LiveCellsOf(expected, QPoint(0, 0)));
        const QString wrong = Surface.mismatchWithBoard();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + QStringLiteral("\n") + Surface.picture(QRect(0, 0, 20, 12))));
        QVERIFY(Surface.nothingWaiting());
    }

    void layBoard(const QString &picture)
    {
        LayPicture(picture, QPoint(0, 0));
        PaintWholeBoard();
        Surface.clearFlushes();
    }

private slots:
    void initTestCase() { FailOnWarnings(); }

    // A dead board at generation 1, with its count shown.
    void init()
    {
        FailOnWarnings();
        SimulationState = TSimulationState();
        Surface.clear();
        FillBoard(FillDead);
        SimulationState.GenerationCount = 1;
        ShowCount(1);
        Surface.clearFlushes();
        QVERIFY(!Mouse.Drag.IsDragging());
    }

    void cleanup()
    {
        // A drag that a test left under way ends without drawing.
        Mouse = Pointer();
    }

    void dragDrawsTheStateOfItsFirstCell_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("after");

        QTest::newRow("from a dead cell, live cells drawn")
            << QString("......./......./......./.......")
            << QList<QPoint>{Centre(1, 1), Centre(2, 1), Centre(3, 1), Centre(3, 2)} << Qt::LeftButton
            << QString("......./.OOO.../...O.../.......");
        QTest::newRow("from a live cell, cells erased")
            << QString("OOOOOOO/OOOOOOO/OOOOOOO/OOOOOOO")
            << QList<QPoint>{Centre(1, 1), Centre(2, 1), Centre(3, 1), Centre(3, 2)} << Qt::LeftButton
            << QString("OOOOOOO/O...OOO/OOO.OOO/OOOOOOO");
        QTest::newRow("a mixed row, drawn live") << QString("......./.O.O.O./.......")
                                                 << QList<QPoint>{Centre(0, 1), Centre(6, 1)} << Qt::LeftButton
                                                 << QString("......./OOOOOOO/.......");
        QTest::newRow("a mixed row, erased") << QString("......./OO.O.O./.......")
                                             << QList<QPoint>{Centre(0, 1), Centre(6, 1)} << Qt::LeftButton
                                             << QString("......./......./.......");
        QTest::newRow("the right button draws too") << QString("....../....../......")
                                                    << QList<QPoint>{Centre(5, 0), Centre(5, 2)} << Qt::RightButton
                                                    << QString(".....O/.....O/.....O");
        QTest::newRow("and the middle one") << QString("OOO/OOO/OOO") << QList<QPoint>{Centre(0, 0), Centre(2, 2)}
                                            << Qt::MiddleButton << QString(".OO/O.O/OO.");
        QTest::newRow("moves within the first cell draw nothing more")
            << QString("...../.....")
            << QList<QPoint>{QPoint(5, 5), QPoint(9, 5), QPoint(9, 9), QPoint(5, 9)} << Qt::LeftButton
            << QString("...../.O...");
        QTest::newRow("back over cells already drawn")
            << QString("......./.......")
            << QList<QPoint>{Centre(1, 1), Centre(5, 1), Centre(2, 1), Centre(6, 1)} << Qt::LeftButton
            << QString("......./.OOOOOO");
        QTest::newRow("one fast move: the line between, no gap")
            << QString("") << QList<QPoint>{Centre(2, 3), Centre(17, 9)} << Qt::LeftButton
            << QString("/"
                       "/"
                       "/"
                       "..OO/"
                       "....OO/"
                       "......OOO/"
                       ".........OO/"
                       "...........OOO/"
                       "..............OO/"
                       "................OO");
        QTest::newRow("along the last row and column")
            << QString("") << QList<QPoint>{QPoint(0, 499), QPoint(499, 499), QPoint(499, 490)}
            << Qt::LeftButton << QString();
    }

    void dragDrawsTheStateOfItsFirstCell()
    {
        QFETCH(QString, before);
        QFETCH(QList<QPoint>, path);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, after);
        if (QTest::currentDataTag() == QByteArray("along the last row and column")) {
            // The whole bottom row, then up the right column to row 98.
            QStringList rows(100, QString(100, u'.'));
            rows[99] = QString(100, u'O');
            rows[98][99] = u'O';
            after = rows.join(u'/');
        }

        layBoard(before);
        const PlaneCopy next = CopyOf(NextPlane);
        Mouse.drag(button, path);
        checkBoard(after);
        QVERIFY(!Mouse.Drag.IsDragging());
        // A drag changes the cells and nothing else: no whole board, no count.
        for (const RecordedFlush &flush : Surface.Flushes) {
            QVERIFY(!flush.WholeBoard);
            QVERIFY(!flush.Count);
        }
        QVERIFY(CopyOf(NextPlane) == next);
        QCOMPARE(SimulationState.GenerationCount, 1);
        QCOMPARE(Surface.Count, 1);
    }

    void cellsAlreadyInTheStateAreLeftAlone()
    {
        // Cells painted lime but live on the board: a drag that draws live
        // cells over them leaves them as they are, lime, while the dead cells
        // between them are painted white.
        layBoard(QStringLiteral("......../.O.O.O.O"));
        for (const int x : {1, 3, 5, 7})
            PaintCell(x, 1, clLime);
        Surface.clearFlushes();
        Mouse.drag(Qt::LeftButton, {Centre(0, 1), Centre(7, 1)});
        QCOMPARE(LiveCells(), LiveCellsOf(QStringLiteral("......../OOOOOOOO"), QPoint(0, 0)));
        QCOMPARE(Surface.picture(QRect(0, 0, 8, 3)), QStringLiteral("......../OLOLOLOL/........"));
        QVERIFY(Surface.nothingWaiting());
        // Only the dead cells were painted.
        QList<QPoint> painted;
        for (const RecordedFlush &flush : Surface.Flushes)
            painted << flush.Cells;
        QCOMPARE(painted, (QList<QPoint>{{0, 1}, {2, 1}, {4, 1}, {6, 1}}));
    }

    void eachMoveIsOnScreenInOneFlushBeforeItReturns()
    {
        // After each operation, every cell drawn so far is on screen, the
        // cells of one move in one flush.
        Mouse.press(Qt::LeftButton, Centre(10, 10));
        QVERIFY(Surface.nothingWaiting());
        QCOMPARE(Surface.Flushes.size(), 1);
        QCOMPARE(Surface.Flushes[0].Cells, QList<QPoint>{QPoint(10, 10)});
        const QList<QPair<QPoint, QPoint>> moves{
            {{20, 10}, {11, 10}}, {{20, 30}, {20, 11}}, {{40, 60}, {21, 31}}};
        for (const auto &[to, first] : moves) {
            Surface.clearFlushes();
            Mouse.moveTo(Centre(to.x(), to.y()));
            QVERIFY(Surface.nothingWaiting());
            QCOMPARE(Surface.Flushes.size(), 1);
            QCOMPARE(Surface.Flushes[0].Cells.first(), first);
            QCOMPARE(Surface.Flushes[0].Cells.last(), to);
            const QString wrong = Surface.mismatchWithBoard();
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        // A release where the last move ended draws nothing more.
        Surface.clearFlushes();
        Mouse.release(Qt::LeftButton, Centre(40, 60));
        QCOMPARE(Surface.Flushes.size(), 0);
        QCOMPARE(int(CurrentPlane[40][60]), 1);
    }

    void dragLeavesTheBoardAndComesBack_data()
    {
        QTest::addColumn<QList<QPoint>>("path");
        // Lines of cells, by their ends, which may lie off the board: the
        // cells the pointer's path crosses on the board.
        QTest::addColumn<QList<QPoint>>("drawn");

        // Out at the left edge on row 50, back in on row 60: nothing is
        // drawn along the edge between, where an outside position clamped
        // onto the edge would draw.
        QTest::newRow("out and back at the left")
            << QList<QPoint>{Centre(5, 50), QPoint(-40, 252), QPoint(-40, 302), Centre(10, 60)}
            << QList<QPoint>{{5, 50}, {-8, 50}, {-8, 60}, {10, 60}};
        QTest::newRow("out and back at the right")
            << QList<QPoint>{Centre(95, 20), QPoint(560, 102), QPoint(560, 402), Centre(90, 80)}
            << QList<QPoint>{{95, 20}, {112, 20}, {112, 80}, {90, 80}};
        QTest::newRow("out at the top, back at the bottom")
            << QList<QPoint>{Centre(30, 2), QPoint(152, -80), QPoint(800, -80), QPoint(800, 900), Centre(60, 97)}
            << QList<QPoint>{{30, 2}, {30, -16}, {160, 180}, {60, 97}};
        // Off past a corner and back in along another line: the cells of
        // those lines on the board, not of lines to the corner.
        QTest::newRow("off past a corner and back")
            << QList<QPoint>{Centre(3, 3), QPoint(-100, -20), Centre(6, 1)}
            << QList<QPoint>{{3, 3}, {-20, -4}, {-20, -4}, {6, 1}};
        // From far off to far off across the board: the cells it crosses.
        QTest::newRow("across the board from outside")
            << QList<QPoint>{Centre(50, 50), QPoint(-100, 250), QPoint(600, 250)}
            << QList<QPoint>{{50, 50}, {-20, 50}, {-20, 50}, {120, 50}};
    }

    void dragLeavesTheBoardAndComesBack()
    {
        QFETCH(QList<QPoint>, path);
        QFETCH(QList<QPoint>, drawn);

        Mouse.drag(Qt::LeftButton, path);
        QStringList rows(PlaneSize, QString(PlaneSize, u'.'));
        for (qsizetype i = 0; i + 1 < drawn.size(); i += 2)
            for (const QPoint cell : LineOnBoard(drawn[i], drawn[i + 1]))
                rows[cell.y()][cell.x()] = u'O';
        checkBoard(rows.join(u'/'));
    }

    void dragGoesOnAcrossGenerations()
    {
        // A generation between two reports changes cells the drag has drawn
        // or will cross: the drag goes on with its own state, drawing only
        // the cells the generation left in the other one.
        Mouse.press(Qt::LeftButton, Centre(20, 20));
        Mouse.moveTo(Centre(24, 20));
        checkBoard(QStringLiteral("////////////////////....................OOOOO"));
        ComputeNextGeneration(); // the line's ends die, cells above and below are born
        CommitGeneration();
        PaintWholeBoard();
        Surface.clearFlushes();
        Mouse.moveTo(Centre(28, 20));
        Mouse.release(Qt::LeftButton, Centre(28, 20));
        // The pointer has left (24, 20): it stays as the generation left it.
        checkBoard(QStringLiteral("///////////////////"
                                  ".....................OOO/"
                                  ".....................OOO.OOOO/"
                                  ".....................OOO"));
        QVERIFY(!Mouse.Drag.IsDragging());
    }

    void secondButtonDuringADrag()
    {
        // Left draws live cells; a right press toggles its cell as any press
        // does and the drag goes on from there with the right button and
        // that cell's new state; the left button's release no longer ends it.
        layBoard(QStringLiteral("......../......../OOOOOOOO"));
        Mouse.press(Qt::LeftButton, Centre(0, 0));
        Mouse.moveTo(Centre(4, 0));
        checkBoard(QStringLiteral("OOOOO.../......../OOOOOOOO"));
        Mouse.press(Qt::RightButton, Centre(4, 0)); // live, toggled dead: erases
        Mouse.moveTo(Centre(2, 0));
        checkBoard(QStringLiteral("OO....../......../OOOOOOOO"));
        Mouse.release(Qt::LeftButton, Centre(2, 0));
        QVERIFY(Mouse.Drag.IsDragging());
        Mouse.moveTo(Centre(2, 2));
        Mouse.moveTo(Centre(7, 2));
        checkBoard(QStringLiteral("OO....../......../OO......"));
        Mouse.release(Qt::RightButton, Centre(7, 2));
        QVERIFY(!Mouse.Drag.IsDragging());

        // A second press off the board toggles nothing and the drag goes on.
        Mouse.press(Qt::LeftButton, Centre(0, 5));
        Mouse.moveTo(QPoint(-30, 27));
        Mouse.press(Qt::MiddleButton, QPoint(-30, 27));
        Mouse.moveTo(Centre(3, 5));
        Mouse.release(Qt::MiddleButton, Centre(3, 5));
        QVERIFY(Mouse.Drag.IsDragging());
        Mouse.release(Qt::LeftButton, Centre(3, 5));
        QVERIFY(!Mouse.Drag.IsDragging());
        checkBoard(QStringLiteral("OO....../......../OO....../......../......../OOOO"));
    }

    void releaseEndsTheDrag()
    {
        Mouse.drag(Qt::LeftButton, {Centre(1, 1), Centre(3, 1)});
        QVERIFY(!Mouse.Drag.IsDragging());
        // A move reported now, as if the button were still down, draws nothing.
        Surface.clearFlushes();
        Mouse.Drag.MoveTo(MouseButtons(Qt::LeftButton), 40, 40);
        QCOMPARE(Surface.Flushes.size(), 0);
        // A press then goes on toggling a single cell, and starts a drag of its own.
        Mouse.press(Qt::LeftButton, Centre(2, 1));
        checkBoard(QStringLiteral("/.O.O"));
        QVERIFY(Mouse.Drag.IsDragging());
        Mouse.release(Qt::LeftButton, Centre(2, 1));
        // A move that finds the drag's button up (its release went
        // elsewhere) ends the drag without drawing.
        Mouse.press(Qt::LeftButton, Centre(8, 8));
        Mouse.Drag.MoveTo(MouseButtons(Qt::RightButton), 60, 40);
        QVERIFY(!Mouse.Drag.IsDragging());
        checkBoard(QStringLiteral("/.O.O///////........O"));
        // Nor does the release that follows.
        Mouse.release(Qt::LeftButton, Centre(12, 8));
        checkBoard(QStringLiteral("/.O.O///////........O"));
    }

    void anotherButtonsReleaseChangesNothing()
    {
        Mouse.press(Qt::LeftButton, Centre(1, 1));
        Mouse.Drag.End(MouseButtons(Qt::RightButton), Centre(5, 1).x(), Centre(5, 1).y());
        QVERIFY(Mouse.Drag.IsDragging());
        checkBoard(QStringLiteral("/.O"));
        Mouse.release(Qt::LeftButton, Centre(3, 1));
        checkBoard(QStringLiteral("/.OOO"));
    }

    void pressOffTheBoardStartsNoDrag()
    {
        Mouse.press(Qt::LeftButton, QPoint(-1, 250));
        QVERIFY(!Mouse.Drag.IsDragging());
        Mouse.moveTo(Centre(5, 50));
        Mouse.release(Qt::LeftButton, Centre(9, 50));
        checkBoard(QString());
        QCOMPARE(Surface.Flushes.size(), 0);
    }

    void releaseTheBoardNeverSaw()
    {
        // The release went elsewhere; the next report with the button up
        // ends the drag, and later moves draw nothing.
        Mouse.press(Qt::LeftButton, Centre(5, 5));
        Mouse.releaseElsewhere(Qt::LeftButton);
        Mouse.moveTo(Centre(20, 50));
        QVERIFY(!Mouse.Drag.IsDragging());
        Mouse.Drag.MoveTo(MouseButtons(Qt::LeftButton), Centre(30, 60).x(), Centre(30, 60).y());
        checkBoard(QStringLiteral("/////.....O"));
    }
};

QTEST_GUILESS_MAIN(DraggingTest)
#include "tst_dragging.moc"
