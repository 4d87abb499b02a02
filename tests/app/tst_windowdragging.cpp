// Drawing by dragging as the window delivers the pointer: presses, moves and
// releases as the window system sends them, fractions of a pixel and
// positions off the area included, the area's own reports, double clicks,
// a press the window takes for the area, and a drag during a run; what the
// board then holds, what the drawing area shows and what the window's
// backing store holds. The drag itself is tested on a recording surface in
// tests/editing.
#include "support/BoardPicture.h"
#include "geometry/CellLine.h"
#include "editing/Dragging.h"
#include "support/FormDriver.h"

#include <QBackingStore>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {

// The pointer over the main window, driven as the window system drives it:
// positions are pixels of the drawing area, fractions allowed, off it too.
class Pointer
{
public:
    void press(Qt::MouseButton button, QPointF pixel)
    {
        Buttons |= button;
        send(QEvent::MouseButtonPress, button, pixel);
    }

    void moveTo(QPointF pixel) { send(QEvent::MouseMove, Qt::NoButton, pixel); }

    void release(Qt::MouseButton button, QPointF pixel)
    {
        Buttons.setFlag(button, false);
        send(QEvent::MouseButtonRelease, button, pixel);
    }

    // The button goes up where the window never sees it (a box shown
    // meanwhile took the release).
    void releaseElsewhere(Qt::MouseButton button) { Buttons.setFlag(button, false); }

    void forgetButtons() { Buttons = {}; }

    // Press, moves through each of pixels, release where the last one is.
    void drag(Qt::MouseButton button, const QList<QPointF> &pixels)
    {
        press(button, pixels.first());
        for (qsizetype i = 1; i < pixels.size(); ++i)
            moveTo(pixels[i]);
        release(button, pixels.last());
    }

private:
    void send(QEvent::Type type, Qt::MouseButton button, QPointF pixel)
    {
        // Presses far apart in time: never a double click.
        Time += 1000;
        QWindow *window = Form1->windowHandle();
        const QPointF at = QPointF(Form1->PaintBox1->mapTo(Form1, QPoint(0, 0))) + pixel;
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), Buttons, button, type, Qt::NoModifier, Time);
    }

    Qt::MouseButtons Buttons;
    int Time = 0;
};

// The centre of cell (x, y), which may lie off the board.
QPointF Centre(int x, int y)
{
    return {x * CellSize + 2.5, y * CellSize + 2.5};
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

// The board as the window's backing store holds it: what the window system
// is given to show, which only the program's own flushes write to.
QImage BoardInBackingStore()
{
    const auto *store = dynamic_cast<QImage *>(Form1->backingStore()->paintDevice());
    if (!store)
        return {};
    const QPoint at = Form1->PaintBox1->mapTo(Form1, QPoint(0, 0));
    return store->copy(QRect(at, QSize(BoardPixels, BoardPixels))).convertToFormat(QImage::Format_RGB32);
}

QString ScreenMismatch(const QImage &picture)
{
    const PlaneCopy board = CopyOf(CurrentPlane);
    return FirstWrongCell(picture, [&](int x, int y) { return PlainColour(board, x, y); });
}

} // namespace

Q_DECLARE_METATYPE(Qt::MouseButton)

class WindowDraggingTest : public QObject
{
    Q_OBJECT

private:
    Pointer Mouse;

    // Checks the board against expected (a picture, see BoardPicture.h, laid
    // at (0, 0)), and both the drawing area and the screen against the board.
    void checkBoard(const QString &expected)
    {
        QCOMPARE(LiveCells(), LiveCellsOf(expected, QPoint(0, 0)));
        const QString grabbed = ScreenMismatch(BoardOnScreen());
        QVERIFY2(grabbed.isEmpty(), qPrintable(grabbed));
        const QString shown = ScreenMismatch(BoardInBackingStore());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    }

    void layBoard(const QString &picture)
    {
        LayPicture(picture, QPoint(0, 0));
        PaintWholeBoard();
    }

private slots:
    void initTestCase() { FailOnWarnings(); }

    void init()
    {
        QVERIFY(OpenFreshForm1());
        Click(Form1->ButtonDead);
        Click(Form1->ButtonStep);
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("1"));
        QVERIFY(!Form1->drag().IsDragging());
    }

    void cleanup()
    {
        Mouse.forgetButtons();
        CloseForm1();
    }

    void dragDrawsTheStateOfItsFirstCell_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<QPointF>>("path");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("after");

        QTest::newRow("from a dead cell, live cells drawn")
            << QString("......./......./......./.......")
            << QList<QPointF>{Centre(1, 1), Centre(2, 1), Centre(3, 1), Centre(3, 2)} << Qt::LeftButton
            << QString("......./.OOO.../...O.../.......");
        QTest::newRow("from a live cell, cells erased")
            << QString("OOOOOOO/OOOOOOO/OOOOOOO/OOOOOOO")
            << QList<QPointF>{Centre(1, 1), Centre(2, 1), Centre(3, 1), Centre(3, 2)} << Qt::LeftButton
            << QString("OOOOOOO/O...OOO/OOO.OOO/OOOOOOO");
        QTest::newRow("a mixed row, drawn live") << QString("......./.O.O.O./.......")
                                                 << QList<QPointF>{Centre(0, 1), Centre(6, 1)} << Qt::LeftButton
                                                 << QString("......./OOOOOOO/.......");
        QTest::newRow("a mixed row, erased") << QString("......./OO.O.O./.......")
                                             << QList<QPointF>{Centre(0, 1), Centre(6, 1)} << Qt::LeftButton
                                             << QString("......./......./.......");
        QTest::newRow("the right button draws too") << QString("....../....../......")
                                                    << QList<QPointF>{Centre(5, 0), Centre(5, 2)} << Qt::RightButton
                                                    << QString(".....O/.....O/.....O");
        QTest::newRow("and the middle one") << QString("OOO/OOO/OOO") << QList<QPointF>{Centre(0, 0), Centre(2, 2)}
                                            << Qt::MiddleButton << QString(".OO/O.O/OO.");
        QTest::newRow("moves within the first cell draw nothing more")
            << QString("...../.....")
            << QList<QPointF>{QPointF(5, 5), QPointF(9.9, 5), QPointF(9.9, 9.9), QPointF(5, 9.9)} << Qt::LeftButton
            << QString("...../.O...");
        QTest::newRow("back over cells already drawn")
            << QString("......./.......")
            << QList<QPointF>{Centre(1, 1), Centre(5, 1), Centre(2, 1), Centre(6, 1)} << Qt::LeftButton
            << QString("......./.OOOOOO");
        QTest::newRow("one fast move: the line between, no gap")
            << QString("") << QList<QPointF>{Centre(2, 3), Centre(17, 9)} << Qt::LeftButton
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
            << QString("") << QList<QPointF>{QPointF(0, 499), QPointF(499, 499.9), QPointF(499.9, 490)}
            << Qt::LeftButton << QString();
    }

    void dragDrawsTheStateOfItsFirstCell()
    {
        QFETCH(QString, before);
        QFETCH(QList<QPointF>, path);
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
        QSignalSpy ups(Form1->PaintBox1, &BoardWidget::MouseUp);
        Mouse.drag(button, path);
        checkBoard(after);
        QVERIFY(!Form1->drag().IsDragging());
        QCOMPARE(ups.size(), 1);
        QCOMPARE(ups.first().at(0).value<Qt::MouseButton>(), button);
        // A drag changes the cells and nothing else.
        QVERIFY(CopyOf(NextPlane) == next);
        QCOMPARE(SimulationState.GenerationCount, 1);
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("1"));
    }

    void eachMoveIsOnScreenBeforeItsHandlerReturns()
    {
        // Read at the drawing area's own report of the move, after the
        // window's handler: every cell drawn so far is in the backing store.
        QStringList seen;
        connect(Form1->PaintBox1, &BoardWidget::MouseMove, Form1, [&] {
            const QString wrong = ScreenMismatch(BoardInBackingStore());
            seen << (wrong.isEmpty() ? QStringLiteral("drawn") : wrong);
        });
        Mouse.press(Qt::LeftButton, Centre(10, 10));
        Mouse.moveTo(Centre(20, 10));
        Mouse.moveTo(Centre(20, 30));
        Mouse.moveTo(Centre(40, 60));
        Mouse.release(Qt::LeftButton, Centre(40, 60));
        QCOMPARE(seen, QStringList(3, QStringLiteral("drawn")));
        QCOMPARE(int(CurrentPlane[40][60]), 1);
    }

    void dragLeavesTheBoardAndComesBack_data()
    {
        QTest::addColumn<QList<QPointF>>("path");
        // Lines of cells, by their ends, which may lie off the board: the
        // cells the pointer's path crosses on the board.
        QTest::addColumn<QList<QPoint>>("drawn");

        // Out at the left edge on row 50, back in on row 60: nothing is
        // drawn along the edge between, where an outside position clamped
        // onto the edge would draw.
        QTest::newRow("out and back at the left")
            << QList<QPointF>{Centre(5, 50), QPointF(-40, 252), QPointF(-40, 302), Centre(10, 60)}
            << QList<QPoint>{{5, 50}, {-8, 50}, {-8, 60}, {10, 60}};
        QTest::newRow("out and back at the right")
            << QList<QPointF>{Centre(95, 20), QPointF(560, 102), QPointF(560, 402), Centre(90, 80)}
            << QList<QPoint>{{95, 20}, {112, 20}, {112, 80}, {90, 80}};
        QTest::newRow("out at the top, back at the bottom")
            << QList<QPointF>{Centre(30, 2), QPointF(152, -80), QPointF(800, -80), QPointF(800, 900),
                              Centre(60, 97)}
            << QList<QPoint>{{30, 2}, {30, -16}, {160, 180}, {60, 97}};
        // Off past a corner and back in along another line: the cells of
        // those lines on the board, not of lines to the corner.
        QTest::newRow("off past a corner and back")
            << QList<QPointF>{Centre(3, 3), QPointF(-100, -20), Centre(6, 1)}
            << QList<QPoint>{{3, 3}, {-20, -4}, {-20, -4}, {6, 1}};
        // From far off to far off across the board: the cells it crosses.
        QTest::newRow("across the board from outside")
            << QList<QPointF>{Centre(50, 50), QPointF(-100, 250), QPointF(600, 250)}
            << QList<QPoint>{{50, 50}, {-20, 50}, {-20, 50}, {120, 50}};
    }

    void dragLeavesTheBoardAndComesBack()
    {
        QFETCH(QList<QPointF>, path);
        QFETCH(QList<QPoint>, drawn);

        Mouse.drag(Qt::LeftButton, path);
        QStringList rows(PlaneSize, QString(PlaneSize, u'.'));
        for (qsizetype i = 0; i + 1 < drawn.size(); i += 2)
            for (const QPoint cell : LineOnBoard(drawn[i], drawn[i + 1]))
                rows[cell.y()][cell.x()] = u'O';
        checkBoard(rows.join(u'/'));
    }

    void dragGoesOnDuringARun()
    {
        // Between generations, each part of the drag draws: the press, then a
        // move a few generations later, then the release.
        QStringList checks;
        int pressedAt = 0;
        const auto check = [&](const char *what, QPoint from, QPoint to) {
            bool drawn = true;
            for (const QPoint cell : LineOnBoard(from, to))
                drawn = drawn && CurrentPlane[cell.x()][cell.y()] == 1;
            const QString wrong = ScreenMismatch(BoardInBackingStore());
            checks << QStringLiteral("%1: %2").arg(what, drawn && wrong.isEmpty() ? QStringLiteral("drawn") : wrong);
        };
        When([] { return SimulationState.GenerationCount >= 3; }, [&] {
            Mouse.press(Qt::LeftButton, Centre(20, 20));
            pressedAt = SimulationState.GenerationCount;
            check("press", {20, 20}, {20, 20});
            When([&] { return SimulationState.GenerationCount >= pressedAt + 3; }, [&] {
                Mouse.moveTo(Centre(60, 20));
                check("move", {21, 20}, {60, 20});
                When([&] { return SimulationState.GenerationCount >= pressedAt + 6; }, [&] {
                    Mouse.release(Qt::LeftButton, Centre(60, 70));
                    check("release", {60, 21}, {60, 70});
                    SimulationState.StopRequested = true;
                });
            });
        });
        QVERIFY(RunUntilStoppedWithin());
        QCOMPARE(checks, QStringList({"press: drawn", "move: drawn", "release: drawn"}));
        QVERIFY(!Form1->drag().IsDragging());
        QVERIFY(SimulationState.GenerationCount >= pressedAt + 6);
    }

    void releaseEndsTheDrag()
    {
        QSignalSpy downs(Form1->PaintBox1, &BoardWidget::MouseDown);
        QSignalSpy ups(Form1->PaintBox1, &BoardWidget::MouseUp);
        Mouse.drag(Qt::LeftButton, {Centre(1, 1), Centre(3, 1)});
        QVERIFY(!Form1->drag().IsDragging());
        // A move reported now, as if the button were still down, draws nothing.
        emit Form1->PaintBox1->MouseMove(Qt::LeftButton, Qt::NoModifier, 40, 40);
        // A press then goes on toggling a single cell, and starts a drag of its own.
        Mouse.press(Qt::LeftButton, Centre(2, 1));
        checkBoard(QStringLiteral("/.O.O"));
        Mouse.release(Qt::LeftButton, Centre(2, 1));
        QCOMPARE(downs.size(), 2);
        QCOMPARE(ups.size(), 2);
        // A move that finds the drag's button up (its release went
        // elsewhere) ends the drag without drawing.
        Mouse.press(Qt::LeftButton, Centre(8, 8));
        emit Form1->PaintBox1->MouseMove(Qt::RightButton, Qt::NoModifier, 60, 40);
        QVERIFY(!Form1->drag().IsDragging());
        checkBoard(QStringLiteral("/.O.O///////........O"));
        Mouse.release(Qt::LeftButton, Centre(8, 8));
    }

    void releaseTheAreaNeverSaw()
    {
        // The release went elsewhere; the same button then pressed beside
        // the board and dragged over it draws nothing.
        Mouse.press(Qt::LeftButton, Centre(5, 5));
        Mouse.releaseElsewhere(Qt::LeftButton);
        const QPointF beside(-8, 250);
        QVERIFY(Form1->childAt(Form1->PaintBox1->mapTo(Form1, beside.toPoint())) != Form1->PaintBox1);
        Mouse.drag(Qt::LeftButton, {beside, Centre(20, 50), Centre(30, 60)});
        checkBoard(QStringLiteral("/////.....O"));
    }

    void pressesToggleAsBefore()
    {
        // Clicks and a double click, with the drag's reports in between:
        // a click toggles its cell once, a double click twice.
        Mouse.press(Qt::LeftButton, Centre(10, 10));
        Mouse.release(Qt::LeftButton, Centre(10, 10));
        Mouse.press(Qt::RightButton, Centre(12, 10));
        Mouse.release(Qt::RightButton, Centre(12, 10));
        checkBoard(QStringLiteral("//////////..........O.O"));
        QTest::mouseDClick(Form1->windowHandle(), Qt::LeftButton, {},
                           Form1->PaintBox1->mapTo(Form1, Centre(12, 10).toPoint()));
        checkBoard(QStringLiteral("//////////..........O.O"));
        QVERIFY(!Form1->drag().IsDragging());
        // The same straight to the drawing area, as QTest sends a widget's.
        QSignalSpy downs(Form1->PaintBox1, &BoardWidget::MouseDown);
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, Centre(12, 10).toPoint());
        checkBoard(QStringLiteral("//////////..........O..."));
        QTest::mouseClick(Form1->PaintBox1, Qt::RightButton, {}, Centre(10, 10).toPoint());
        QTest::mouseDClick(Form1->PaintBox1, Qt::RightButton, {}, Centre(10, 10).toPoint());
        QTest::mouseRelease(Form1->PaintBox1, Qt::RightButton, {}, Centre(10, 10).toPoint());
        QCOMPARE(downs.size(), 3);
        checkBoard(QStringLiteral("//////////..........O..."));
        QVERIFY(!Form1->drag().IsDragging());
    }

    void dragAfterAPressTheWindowTookForTheArea()
    {
        // A press on the area's last pixel column, at 515.6 in the window:
        // Qt hands it to the widget under 516, beside the area, and the area
        // takes it from the window. The moves and the release, which Qt sends
        // after it, still draw and end the drag.
        const QPoint origin = Form1->PaintBox1->mapTo(Form1, QPoint(0, 0));
        QVERIFY(Form1->childAt(origin + QPoint(BoardPixels, 250)) != Form1->PaintBox1);
        QSignalSpy ups(Form1->PaintBox1, &BoardWidget::MouseUp);
        Mouse.press(Qt::LeftButton, QPointF(499.6, 252));
        Mouse.moveTo(QPointF(499.6, 262));
        Mouse.moveTo(QPointF(480, 262));
        Mouse.release(Qt::LeftButton, QPointF(480, 272));
        QVERIFY(!Form1->drag().IsDragging());
        QCOMPARE(ups.size(), 1);
        QStringList rows(PlaneSize, QString(PlaneSize, u'.'));
        for (const auto &[from, to] : {std::pair(QPoint(99, 50), QPoint(99, 52)), std::pair(QPoint(99, 52), QPoint(96, 52)),
                                       std::pair(QPoint(96, 52), QPoint(96, 54))})
            for (const QPoint cell : LineOnBoard(from, to))
                rows[cell.y()][cell.x()] = u'O';
        checkBoard(rows.join(u'/'));
    }
};

QTEST_MAIN(WindowDraggingTest)
#include "tst_windowdragging.moc"
