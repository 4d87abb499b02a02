// Painting of the board on the real drawing area of a shown main window:
// cell geometry and colours, what a generation paints, which repaints restore
// the board from CurrentPlane, and how often the area is flushed to the screen.
#include "engine/Board.h"
#include "support/BoardPicture.h"
#include "view/BoardView.h"
#include "widgets/BoardWidget.h"
#include "editing/Editing.h"
#include "control/Generations.h"
#include "engine/Random.h"
#include "seeding/TextPattern.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QExposeEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <QtTest>

namespace {

// Pixel size of the drawing area, BoardPixels on each side; the board is expected to fill it from
// (0, 0), and BoardMismatch reports any image of another size instead of comparing it.
constexpr QSize BoardArea(BoardPixels, BoardPixels);

// Gives a readable name for a pixel in failure messages; the alpha byte is masked off, so a pixel
// read back from a grabbed image matches the named constant whatever its alpha. An unnamed colour
// prints as six zero-padded hex digits, e.g. an rgb of 0x80 prints "#000080".
QString ColourName(QRgb colour)
{
    // The case labels are masked as well as the value, so a constant that carries an alpha byte
    // still matches its masked pixel.
    switch (colour & RGB_MASK) {
    case clBlack & RGB_MASK: return QStringLiteral("black");
    case clWhite & RGB_MASK: return QStringLiteral("white");
    case clLime & RGB_MASK: return QStringLiteral("lime");
    case clRed & RGB_MASK: return QStringLiteral("red");
    default: return QStringLiteral("#%1").arg(colour & RGB_MASK, 6, 16, QLatin1Char('0'));
    }
}

// True only for the four colours the board paints; boardEndsAt500 uses it to show that the margin
// beside the board is none of them.
bool IsBoardColour(QRgb colour)
{
    const QRgb rgb = colour & RGB_MASK;
    return rgb == (clBlack & RGB_MASK) || rgb == (clWhite & RGB_MASK) || rgb == (clLime & RGB_MASK)
        || rgb == (clRed & RGB_MASK);
}

// Any nonzero cell value counts as alive and shows white, not only 1; zero shows black.
QRgb ColourOfValue(std::uint8_t value)
{
    return value != 0 ? clWhite : clBlack;
}

// Pixel rectangle of cell (x, y); boardEndsAt500 expects cell 99 to cover pixels 495..499 on each
// axis.
QRect CellRect(int x, int y)
{
    return QRect(x * CellSize, y * CellSize, CellSize, CellSize);
}

// The drawing area as it paints itself.
QImage BoardImage()
{
    // grab() renders the widget through its own paint path rather than reading the screen, so this
    // is what PaintBox1 would draw now; converting to RGB32 keeps pixel() comparisons independent
    // of the grabbed format.
    return Form1->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The drawing area's part of what the window system shows, without letting
// any event through: what is on screen now.
QImage BoardOnScreen()
{
    // The window is grabbed from the screen and then cropped at PaintBox1's top left, mapped into
    // Form1 coordinates, to one BoardArea square.
    const QImage window = Form1->screen()->grabWindow(Form1->winId()).toImage();
    return window.copy(QRect(Form1->PaintBox1->mapTo(Form1, QPoint(0, 0)), BoardArea))
        .convertToFormat(QImage::Format_RGB32);
}

// Empty when every pixel of a 500 x 500 board image has the colour that
// expected(x, y) gives for the cell it lies in; else the first pixel that
// does not, column by column.
template <typename Expected>
QString BoardMismatch(const QImage &image, Expected expected)
{
    // Checked first because the loops below index the full BoardPixels square.
    if (image.size() != BoardArea)
        return QStringLiteral("image is %1 x %2").arg(image.width()).arg(image.height());
    for (int px = 0; px < BoardPixels; ++px) {
        for (int py = 0; py < BoardPixels; ++py) {
            // Integer division maps each pixel to its cell, so every pixel of one cell is checked
            // against the same expected colour.
            const QRgb want = expected(px / CellSize, py / CellSize);
            const QRgb got = image.pixel(px, py);
            // Only the rgb bits are compared; alpha differs between grabbed images and the
            // constants.
            if ((got & RGB_MASK) != (want & RGB_MASK))
                return QStringLiteral("pixel (%1, %2) of cell (%3, %4) is %5, expected %6")
                    .arg(px).arg(py).arg(px / CellSize).arg(py / CellSize)
                    .arg(ColourName(got), ColourName(want));
        }
    }
    // An empty result means a match; tests compare it with QString(), so a failure prints the
    // mismatch text.
    return QString();
}

// Expected colour of a cell as CurrentPlane holds it; passed as the Expected of BoardMismatch when
// the board should show the model.
QRgb CurrentColour(int x, int y)
{
    return ColourOfValue(CurrentPlane[x][y]);
}

// Counts the paint events of the drawing area: each is one flush to the screen.
class PaintCounter : public QObject
{
public:
    // Paints counts Paint events and Painted is the union of their regions, so tests can check
    // both how many flushes happen and what area they cover.
    int Paints = 0;
    QRegion Painted;

    // Called after set-up painting, so that only the operation under test is counted.
    void reset()
    {
        Paints = 0;
        Painted = QRegion();
    }

protected:
    // Installed on PaintBox1 in initTestCase; returning false lets every event reach the widget,
    // so the filter only observes and painting goes on as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++Paints;
            Painted |= static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// Paints every cell in one colour inside a PaintBatch; batchDefersToItsEnd shows that a batch
// holds the flush until it ends, so the whole overpaint gives one flush instead of one per cell.
void OverpaintAll(QRgb colour)
{
    const PaintBatch batch;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            PaintCell(x, y, colour);
}

// Delivers an expose event straight to the window's QWindow, as the platform does when part of the
// window is uncovered; sendEvent is synchronous, so its effect is done on return.
void SendExpose(const QRect &rect)
{
    QExposeEvent expose{QRegion(rect)};
    QCoreApplication::sendEvent(Form1->windowHandle(), &expose);
}

// Board contents for wholeBoard; Random leaves the cells that FillCells(FillRandom) laid.
enum class Layout { Dead, Alive, Checkerboard, Random, Columns };

// Things that might repaint the drawing area in platformRepaint; each data row says whether the
// action restores the board from CurrentPlane and whether it paints the area at all.
enum class Action {
    ExposeWindow,
    ExposeOffBoard,
    ExposeOnePixel,
    ResizeWindow,
    PaintCellElsewhere,
    RepaintArea,
    UpdateAndEventPass,
    RepaintClientArea,
    GrabWindow,
    Generation,
    StepClick,
};

// The part of the board that the scrolled window shows, as the window
// system shows it, compared with expected: empty when it matches.
template <typename Expected>
QString VisibleBoardMismatch(QScrollArea *scroller, Expected expected)
{
    // Grabbed from the screen, so this shows what the window system holds after scrolling.
    const QImage window = Form1->screen()->grabWindow(Form1->winId()).toImage();
    // The part of the viewport where the board lies: the viewport rectangle intersected with the
    // board rectangle mapped into viewport coordinates.
    const QRect visible = QRect(QPoint(0, 0), scroller->viewport()->size())
        .intersected(QRect(Form1->PaintBox1->mapTo(scroller->viewport(), QPoint(0, 0)), BoardArea));
    if (visible.isEmpty())
        return QStringLiteral("no part of the board is in view");
    const QPoint boardOrigin = Form1->PaintBox1->mapTo(Form1, QPoint(0, 0));
    const QPoint viewportOrigin = scroller->viewport()->mapTo(Form1, QPoint(0, 0));
    // Each viewport point is moved into window coordinates and then into board coordinates;
    // scrolled 37 pixels across, the board origin moves 37 pixels left, so the same viewport point
    // lands 37 pixels further into the board.
    for (int x = visible.left(); x <= visible.right(); ++x)
        for (int y = visible.top(); y <= visible.bottom(); ++y) {
            const QPoint inWindow = viewportOrigin + QPoint(x, y);
            const QPoint inBoard = inWindow - boardOrigin;
            const QRgb want = expected(inBoard.x() / CellSize, inBoard.y() / CellSize);
            if ((window.pixel(inWindow) & RGB_MASK) != (want & RGB_MASK))
                return QStringLiteral("board pixel (%1, %2) is %3 on screen, expected %4")
                    .arg(inBoard.x()).arg(inBoard.y()).arg(ColourName(window.pixel(inWindow)), ColourName(want));
        }
    return QString();
}

// The operations of oneFlushPerOperation, each expected to give exactly one Paint event.
enum class Operation { PaintCell, PaintWholeBoard, FillBoardRandom, ToggleCell, PaintChangedCells, Generation };

} // namespace

// Registers the enums as metatypes so QTest::addColumn and QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Operation)

class PaintingTest : public QObject
{
    Q_OBJECT

    TForm1 *Window = nullptr;
    // One counter for the whole run; initTestCase installs it once, and init and the tests reset
    // it.
    PaintCounter Counter;

private slots:
    // Form1 is set because the helpers above reach the window through it; waiting for the window
    // to be exposed makes the screen grabs show the board.
    void initTestCase()
    {
        FailOnWarnings();
        Window = new TForm1;
        Form1 = Window;
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window));
        Window->PaintBox1->installEventFilter(&Counter);
    }

    // Form1 is cleared after the delete, so the global no longer points at the freed window.
    void cleanupTestCase()
    {
        delete Window;
        Form1 = nullptr;
    }

    void init()
    {
        // Warnings fail each test, not only the set-up.
        FailOnWarnings();
        // Each test starts from a fresh simulation state, an all-zero NextPlane and a dead board.
        SimulationState = TSimulationState();
        // NextPlane is filled as one contiguous run of PlaneCells bytes starting at its first
        // element.
        std::fill(&NextPlane[0][0], &NextPlane[0][0] + PlaneCells, std::uint8_t(0));
        // A fixed size gives every test the same layout; boardEndsAt500 relies on the board's
        // origin being (16, 16).
        Window->resize(721, 516);
        FillBoard(FillDead);
        // Drains the paint events left by the set-up, so none of them is counted by the test that
        // follows.
        QCoreApplication::processEvents();
        Counter.reset();
    }

    void wholeBoard_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::newRow("dead board is one black square") << Layout::Dead;
        QTest::newRow("live board is one white square") << Layout::Alive;
        QTest::newRow("checkerboard") << Layout::Checkerboard;
        QTest::newRow("random board") << Layout::Random;
        QTest::newRow("alternate columns") << Layout::Columns;
    }

    void wholeBoard()
    {
        QFETCH(Layout, layout);
        // A fixed seed makes the Random row lay the same board on every run.
        SeedRandom(2024);
        FillCells(FillRandom);
        for (int x = 0; x < PlaneSize; ++x) {
            for (int y = 0; y < PlaneSize; ++y) {
                switch (layout) {
                case Layout::Dead: CurrentPlane[x][y] = 0; break;
                case Layout::Alive: CurrentPlane[x][y] = 1; break;
                // Neighbours differ: (0, 0) gives 0 (black) and (1, 0) gives 1 (white).
                case Layout::Checkerboard: CurrentPlane[x][y] = (x + y) % 2; break;
                case Layout::Random: break;
                case Layout::Columns: CurrentPlane[x][y] = x % 2; break;
                }
            }
        }
        // Paint the opposite first, so that every pixel has to change.
        OverpaintAll(clRed);
        Counter.reset();

        PaintWholeBoard();

        // A whole-board repaint must flush once, and exactly the board's square.
        QCOMPARE(Counter.Paints, 1);
        QCOMPARE(Counter.Painted, QRegion(QRect(QPoint(0, 0), BoardArea)));
        // Both the widget's own render and the screen must show CurrentPlane.
        QCOMPARE(BoardMismatch(BoardImage(), CurrentColour), QString());
        QCOMPARE(BoardMismatch(BoardOnScreen(), CurrentColour), QString());
    }

    void cellTiling_data()
    {
        // Cell (x, y) takes colours[x % 2 + 2 * (y % 2)], so every cell
        // differs from its four neighbours in the patterns below.
        QTest::addColumn<QList<QRgb>>("colours");
        QTest::newRow("black and white checkerboard") << QList<QRgb>{clBlack, clWhite, clWhite, clBlack};
        QTest::newRow("lime and red checkerboard") << QList<QRgb>{clLime, clRed, clRed, clLime};
        QTest::newRow("four colours in 2 x 2 tiles") << QList<QRgb>{clBlack, clWhite, clLime, clRed};
        QTest::newRow("four colours, other way round") << QList<QRgb>{clRed, clLime, clWhite, clBlack};
    }

    void cellTiling()
    {
        QFETCH(QList<QRgb>, colours);
        // For the four-colour row, cell (3, 4) takes colours[1 + 2 * 0], which is white.
        const auto colourOf = [&](int x, int y) { return colours[x % 2 + 2 * (y % 2)]; };
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                PaintCell(x, y, colourOf(x, y));
        QCOMPARE(BoardMismatch(BoardImage(), colourOf), QString());
        QCOMPARE(BoardMismatch(BoardOnScreen(), colourOf), QString());
    }

    // Each colour sits on a background that differs from it: black on white, the others on black;
    // five cells (four corners and one inside) with four colours give twenty rows.
    void singleCell_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QRgb>("background");
        const QList<QPair<const char *, QRgb>> colours{
            {"black", clBlack}, {"white", clWhite}, {"lime", clLime}, {"red", clRed}};
        const QList<QPoint> cells{{0, 0}, {99, 0}, {0, 99}, {99, 99}, {37, 62}};
        for (const auto &[name, colour] : colours) {
            const QRgb background = colour == clBlack ? clWhite : clBlack;
            for (const QPoint cell : cells)
                QTest::addRow("%s at (%d, %d)", name, cell.x(), cell.y()) << cell << colour << background;
        }
    }

    void singleCell()
    {
        QFETCH(QPoint, cell);
        QFETCH(QRgb, colour);
        QFETCH(QRgb, background);
        OverpaintAll(background);
        Counter.reset();

        PaintCell(cell.x(), cell.y(), colour);

        QCOMPARE(Counter.Paints, 1);
        // Only the bounding rectangle has to contain the cell, since a flush may cover more than
        // one cell.
        QVERIFY(Counter.Painted.boundingRect().contains(CellRect(cell.x(), cell.y())));
        const auto expected = [&](int x, int y) { return QPoint(x, y) == cell ? colour : background; };
        QCOMPARE(BoardMismatch(BoardImage(), expected), QString());
        QCOMPARE(BoardMismatch(BoardOnScreen(), expected), QString());
    }

    void boardEndsAt500_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRgb>("lastCellColour");
        QTest::newRow("white last cell on a dead board") << int(FillDead) << clWhite;
        QTest::newRow("black last cell on a live board") << int(FillAlive) << clBlack;
        QTest::newRow("lime last cell on a dead board") << int(FillDead) << clLime;
    }

    void boardEndsAt500()
    {
        QFETCH(int, kind);
        QFETCH(QRgb, lastCellColour);
        // Enlarged, the window has something below the board too. The resize
        // repaints the board, so paint the last cell afterwards.
        Window->resize(800, 600);
        QCoreApplication::processEvents();
        FillBoard(static_cast<FillKind>(kind));
        // The data rows use only FillDead and FillAlive, so the board is black or white.
        const QRgb board = kind == FillDead ? clBlack : clWhite;
        PaintCell(99, 99, lastCellColour);

        // Pixels 495..499 in both directions, and not one more.
        const QImage image = BoardImage();
        // Pixels 490..499 along row and column 497 span the last two cells, so the border between
        // cell 98 and cell 99 falls exactly at 495.
        for (int p = 490; p < BoardPixels; ++p) {
            const QRgb want = p >= 495 ? lastCellColour : board;
            QCOMPARE(ColourName(image.pixel(p, 497)), ColourName(want));
            QCOMPARE(ColourName(image.pixel(497, p)), ColourName(want));
        }

        // In the window, the pixel at 500 on either axis is the window's own
        // background, like the margin left of the board.
        const QImage window = Window->grab().toImage();
        const QPoint origin = Window->PaintBox1->mapTo(Window, QPoint(0, 0));
        QCOMPARE(origin, QPoint(16, 16));
        // A pixel 8 to the left of the board at mid height, inside the window's margin, used as
        // the window's background colour.
        const QRgb margin = window.pixel(origin + QPoint(-8, 250));
        QVERIFY2(!IsBoardColour(margin), qPrintable(ColourName(margin)));
        for (int p = 0; p < BoardPixels; p += 1) {
            QCOMPARE(ColourName(window.pixel(origin + QPoint(BoardPixels, p))), ColourName(margin));
            QCOMPARE(ColourName(window.pixel(origin + QPoint(p, BoardPixels))), ColourName(margin));
        }
        // The diagonal corner just past the board must be margin too, while 499, 499 is still the
        // last cell.
        QCOMPARE(ColourName(window.pixel(origin + QPoint(BoardPixels, BoardPixels))), ColourName(margin));
        QCOMPARE(ColourName(window.pixel(origin + QPoint(499, 499))), ColourName(lastCellColour));
    }

    // anyChange says whether the generation changes any cell; the block is a still life, while the
    // blinker and the glider change cells.
    void unchangedCellsKeepTheirColour_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("marked");
        QTest::addColumn<QRgb>("mark");
        QTest::addColumn<bool>("anyChange");
        QTest::newRow("lime on a block") << "OO/OO" << QPoint(10, 10) << QPoint(10, 10) << clLime << false;
        QTest::newRow("red beside a block") << "OO/OO" << QPoint(10, 10) << QPoint(12, 10) << clRed << false;
        QTest::newRow("red on an empty board") << "" << QPoint(0, 0) << QPoint(0, 0) << clRed << false;
        // Laid at (99, 99), the block wraps onto the four corners, and the mark falls on the
        // corner cell (99, 0).
        QTest::newRow("lime on the four corners") << "OO/OO" << QPoint(99, 99) << QPoint(99, 0) << clLime << false;
        QTest::newRow("lime on a blinker's centre") << "OOO" << QPoint(40, 40) << QPoint(41, 40) << clLime << true;
        QTest::newRow("red far from a glider") << ".O./..O/OOO" << QPoint(5, 5) << QPoint(70, 70) << clRed << true;
    }

    void unchangedCellsKeepTheirColour()
    {
        QFETCH(QString, picture);
        QFETCH(QPoint, at);
        QFETCH(QPoint, marked);
        QFETCH(QRgb, mark);
        QFETCH(bool, anyChange);
        // The marked cell is painted after the whole board, so its colour differs from what
        // CurrentPlane gives.
        LayPicture(picture, at);
        PaintWholeBoard();
        PaintCell(marked.x(), marked.y(), mark);
        Counter.reset();

        // Compute, then paint the changed cells, then commit: the same order a generation uses in
        // platformRepaint.
        ComputeNextGeneration();
        PaintChangedCells();
        CommitGeneration();

        // Nothing changed: not even a flush of nothing.
        QCOMPARE(Counter.Paints, anyChange ? 1 : 0);
        // The mark survives because only changed cells are repainted; every other cell shows the
        // committed plane.
        const auto expected = [&](int x, int y) { return QPoint(x, y) == marked ? mark : CurrentColour(x, y); };
        QCOMPARE(BoardMismatch(BoardImage(), expected), QString());
        QCOMPARE(BoardMismatch(BoardOnScreen(), expected), QString());
    }

    void changedCellsOnly_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("allAlive");
        QTest::addColumn<int>("changes");
        // A glider's step changes four cells: two die and two are born; a blinker's step also
        // changes four.
        QTest::newRow("glider") << ".O./..O/OOO" << QPoint(30, 60) << false << 4;
        QTest::newRow("glider across the corner") << ".O./..O/OOO" << QPoint(98, 98) << false << 4;
        QTest::newRow("blinker across the edge") << "OOO" << QPoint(99, 50) << false << 4;
        QTest::newRow("all alive all die") << "" << QPoint() << true << PlaneCells;
        // The second blinker starts at x = 2 + 3 + 90 = 95 and spans 95..97, so the two sets of
        // changes lie far apart and a single rectangle spanning them would fail the check against
        // nearChangedCells.
        QTest::newRow("blinkers far apart") << QString("OOO" + QString(90, u'.') + "OOO") << QPoint(2, 1) << false << 8;
        QTest::newRow("block changes nothing") << "OO/OO" << QPoint(0, 0) << false << 0;
    }

    void changedCellsOnly()
    {
        QFETCH(QString, picture);
        QFETCH(QPoint, at);
        QFETCH(bool, allAlive);
        QFETCH(int, changes);
        LayPicture(picture, at);
        if (allAlive)
            FillCells(FillAlive);
        // Red marks every cell that the generation leaves untouched.
        OverpaintAll(clRed);
        // NextPlane has to be computed before CellChanged can tell which cells differ.
        ComputeNextGeneration();
        QRegion changedCells;
        // The flush may round out to neighbouring cells, but must not span
        // the gaps between changes far apart (or across the wrap).
        QRegion nearChangedCells;
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                if (CellChanged(x, y)) {
                    changedCells |= CellRect(x, y);
                    // Each changed cell grown by one cell on every side: the largest area the
                    // flush may cover around it.
                    nearChangedCells |= CellRect(x, y).adjusted(-CellSize, -CellSize, CellSize, CellSize);
                }
        Counter.reset();

        PaintChangedCells();

        QCOMPARE(Counter.Paints, changes > 0 ? 1 : 0);
        // The union adds nothing only when every changed cell is already inside the painted
        // region.
        QCOMPARE(Counter.Painted.united(changedCells), Counter.Painted); // covers every changed cell
        // Nothing may be painted outside the one-cell margin around the changes.
        QCOMPARE(Counter.Painted.subtracted(nearChangedCells), QRegion());
        int changed = 0;
        const auto expected = [&](int x, int y) {
            return CellChanged(x, y) ? ColourOfValue(NextPlane[x][y]) : clRed;
        };
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                changed += CellChanged(x, y);
        QCOMPARE(changed, changes);
        QCOMPARE(BoardMismatch(BoardImage(), expected), QString());
        QCOMPARE(BoardMismatch(BoardOnScreen(), expected), QString());
        // Committed only after the checks, since expected reads CellChanged and NextPlane, which
        // must still differ from the current plane.
        CommitGeneration();
    }

    // restoresBoard means the lime and red marks are gone and the board matches CurrentPlane;
    // paintsArea means at least one Paint event reached the drawing area.
    void platformRepaint_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("restoresBoard");
        QTest::addColumn<bool>("paintsArea"); // the action does paint the drawing area
        QTest::newRow("platform expose of the whole window") << Action::ExposeWindow << true << true;
        QTest::newRow("platform expose beside the board") << Action::ExposeOffBoard << true << true;
        QTest::newRow("platform expose of one pixel") << Action::ExposeOnePixel << true << true;
        QTest::newRow("window resize") << Action::ResizeWindow << true << true;
        QTest::newRow("own PaintCell elsewhere") << Action::PaintCellElsewhere << false << true;
        QTest::newRow("own repaint of the drawing area") << Action::RepaintArea << false << true;
        QTest::newRow("own update and event pass") << Action::UpdateAndEventPass << false << true;
        // Qt repaints the controls around the board here, not the board.
        QTest::newRow("own repaint of the client area") << Action::RepaintClientArea << false << false;
        QTest::newRow("own grab of the window") << Action::GrabWindow << false << true;
        QTest::newRow("own generation") << Action::Generation << false << false;
        QTest::newRow("Step click") << Action::StepClick << false << false;
    }

    void platformRepaint()
    {
        QFETCH(Action, action);
        QFETCH(bool, restoresBoard);
        QFETCH(bool, paintsArea);
        // A block (a still life) with one lime cell, and a red dead cell, as
        // the first copy of a text leaves them.
        LayPicture(QStringLiteral("OO/OO"), QPoint(3, 3));
        PaintWholeBoard();
        PaintCell(3, 3, clLime);
        PaintCell(60, 70, clRed);
        // The expose rows depend on the window being exposed; a hidden window is the subject of
        // exposeOfHiddenWindowIsSkipped.
        QVERIFY(Window->windowHandle()->isExposed());
        Counter.reset();

        switch (action) {
        case Action::ExposeWindow: SendExpose(Window->rect()); break;
        // A 10 x 10 square inside GroupBoxControl, away from the board.
        case Action::ExposeOffBoard: SendExpose(QRect(Window->GroupBoxControl->mapTo(Window, QPoint(2, 2)), QSize(10, 10))); break;
        // A single pixel at the window's corner; the check after the switch still wants the whole
        // board repainted.
        case Action::ExposeOnePixel: SendExpose(QRect(0, 0, 1, 1)); break;
        case Action::ResizeWindow:
            Window->resize(760, 540);
            QCoreApplication::processEvents();
            break;
        case Action::PaintCellElsewhere: PaintCell(90, 90, clWhite); break;
        // repaint() paints at once, without an event pass.
        case Action::RepaintArea: Window->PaintBox1->repaint(); break;
        case Action::UpdateAndEventPass:
            Window->ClientArea->update();
            Window->PaintBox1->update();
            QCoreApplication::processEvents();
            break;
        case Action::RepaintClientArea: Window->ClientArea->repaint(); break;
        // A grab renders the widget and counts as a Paint event, yet the marks have to stay.
        case Action::GrabWindow: Window->grab(); break;
        case Action::Generation:
            ComputeNextGeneration();
            PaintChangedCells();
            CommitGeneration();
            break;
        case Action::StepClick: QTest::mouseClick(Window->ButtonStep, Qt::LeftButton); break;
        }

        QCOMPARE(Counter.Paints > 0, paintsArea);
        const auto expected = [&](int x, int y) {
            if (!restoresBoard && x == 3 && y == 3)
                return clLime;
            if (!restoresBoard && x == 60 && y == 70)
                return clRed;
            // Only this row paints (90, 90) white; in every other row the cell keeps the colour
            // CurrentPlane gives it.
            if (action == Action::PaintCellElsewhere && x == 90 && y == 90)
                return clWhite;
            return CurrentColour(x, y);
        };
        QCOMPARE(BoardMismatch(BoardImage(), expected), QString());
        QCOMPARE(BoardMismatch(BoardOnScreen(), expected), QString());
        if (restoresBoard) // the whole board, whatever part was exposed
            QVERIFY(Counter.Painted.contains(QRect(QPoint(0, 0), BoardArea)));
    }

    void scrolledBoardOnScreen()
    {
        // The window is shrunk below the board's size, so the board can only be seen by scrolling.
        SeedRandom(5);
        FillBoard(FillRandom);
        Window->resize(300, 250);
        QCoreApplication::processEvents();
        auto *scroller = Window->findChild<QScrollArea *>();
        // The widget's own render serves as the reference that each scrolled view has to match on
        // screen.
        const QImage painted = BoardImage();
        // Scroll bars clamp values past their range, so (300, 290) scrolls as far as the size
        // allows; the last offset returns to the start.
        for (const QPoint offset : {QPoint(37, 0), QPoint(37, 111), QPoint(300, 290), QPoint(0, 0)}) {
            scroller->horizontalScrollBar()->setValue(offset.x());
            scroller->verticalScrollBar()->setValue(offset.y());
            QCoreApplication::processEvents();
            const QImage window = Window->screen()->grabWindow(Window->winId()).toImage();
            const QRect visible = QRect(QPoint(0, 0), scroller->viewport()->size())
                .intersected(QRect(Window->PaintBox1->mapTo(scroller->viewport(), QPoint(0, 0)), BoardArea));
            QVERIFY(!visible.isEmpty());
            const QPoint boardOrigin = Window->PaintBox1->mapTo(Window, QPoint(0, 0));
            const QPoint viewportOrigin = scroller->viewport()->mapTo(Window, QPoint(0, 0));
            for (int x = visible.left(); x <= visible.right(); ++x)
                for (int y = visible.top(); y <= visible.bottom(); ++y) {
                    const QPoint inWindow = viewportOrigin + QPoint(x, y);
                    const QPoint inBoard = inWindow - boardOrigin;
                    // The screen pixel is compared with the same board pixel in the reference
                    // render.
                    if ((window.pixel(inWindow) & RGB_MASK) != (painted.pixel(inBoard) & RGB_MASK))
                        QFAIL(qPrintable(QStringLiteral("scrolled by (%1, %2): board pixel (%3, %4) is %5 on screen")
                                             .arg(offset.x()).arg(offset.y()).arg(inBoard.x()).arg(inBoard.y())
                                             .arg(ColourName(window.pixel(inWindow)))));
                }
        }
    }

    void scrollIsAPlatformRepaint_data()
    {
        using Scroll = std::function<void(QScrollArea *)>;
        QTest::addColumn<Scroll>("scroll");
        QTest::addColumn<bool>("restoresBoard");
        QTest::newRow("across by the scroll bar") << Scroll([](QScrollArea *area) {
            area->horizontalScrollBar()->setValue(37);
        }) << true;
        QTest::newRow("down by the scroll bar") << Scroll([](QScrollArea *area) {
            area->verticalScrollBar()->setValue(111);
        }) << true;
        QTest::newRow("down by the mouse wheel") << Scroll([](QScrollArea *area) {
            const QPointF at(50, 50);
            // An angle delta of -120 is one wheel notch towards the user, which scrolls the view
            // down.
            QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(area->viewport(), &wheel);
        }) << true;
        QTest::newRow("to a control out of view") << Scroll([](QScrollArea *area) {
            // Scrolls until the button is in view, which moves the board as well.
            area->ensureWidgetVisible(Form1->ButtonConvertToBitPattern);
        }) << true;
        QTest::newRow("back to the start") << Scroll([](QScrollArea *area) {
            area->horizontalScrollBar()->setValue(0);
        }) << true;
        QTest::newRow("scroll bar set where it stands") << Scroll([](QScrollArea *area) {
            // Setting a scroll bar to its own value does not emit valueChanged, so nothing
            // scrolls, and the converted colours have to stay.
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value());
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->value());
        }) << false;
    }

    void scrollIsAPlatformRepaint()
    {
        QFETCH(std::function<void(QScrollArea *)>, scroll);
        QFETCH(bool, restoresBoard);
        auto *scroller = Window->findChild<QScrollArea *>();
        Window->resize(300, 250);
        QCoreApplication::processEvents();
        // Starting 20 pixels across makes even "back to the start" a real scroll.
        scroller->horizontalScrollBar()->setValue(20);
        QCoreApplication::processEvents();
        // The first copy of the text in lime and red, left by the
        // program's own painting.
        ConvertTextToPattern(Window->EditTextEntered->text());
        // The board as converted; rows that do not restore the board expect each cell to keep this
        // image's colour at the cell centre.
        const QImage converted = BoardImage();
        QCOMPARE(converted.pixel(CellRect(0, 0).center()) & RGB_MASK, clLime & RGB_MASK);
        Counter.reset();

        scroll(scroller);
        QCoreApplication::processEvents();

        const auto expected = [&](int x, int y) {
            return restoresBoard ? CurrentColour(x, y) : converted.pixel(CellRect(x, y).center());
        };
        QCOMPARE(BoardMismatch(BoardImage(), expected), QString());
        QCOMPARE(VisibleBoardMismatch(scroller, expected), QString());
        if (restoresBoard) // the whole board, whatever part came into view
            QVERIFY(Counter.Painted.contains(QRect(QPoint(0, 0), BoardArea)));
    }

    void oneFlushPerOperation_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("PaintCell") << Operation::PaintCell;
        QTest::newRow("PaintWholeBoard") << Operation::PaintWholeBoard;
        QTest::newRow("random reset") << Operation::FillBoardRandom;
        QTest::newRow("toggle of a cell") << Operation::ToggleCell;
        QTest::newRow("PaintChangedCells of a random board") << Operation::PaintChangedCells;
        QTest::newRow("one generation of a random board") << Operation::Generation;
    }

    void oneFlushPerOperation()
    {
        QFETCH(Operation, operation);
        SeedRandom(99);
        FillBoard(FillRandom);
        Counter.reset();

        switch (operation) {
        case Operation::PaintCell: PaintCell(12, 34, clLime); break;
        case Operation::PaintWholeBoard: PaintWholeBoard(); break;
        case Operation::FillBoardRandom: FillBoard(FillRandom); break;
        case Operation::ToggleCell: ToggleCellAt(250, 250); break;
        case Operation::PaintChangedCells:
            ComputeNextGeneration();
            PaintChangedCells();
            break;
        case Operation::Generation: RunOneGeneration(); break;
        }

        // Every operation, whatever number of cells it touches, has to flush exactly once.
        QCOMPARE(Counter.Paints, 1);
        // Already on screen: no event has been let through since.
        const QImage painted = BoardImage();
        // Checked right after the operation, without processing events, so the flush must already
        // have reached the screen.
        QCOMPARE(BoardMismatch(BoardOnScreen(), [&](int x, int y) { return painted.pixel(CellRect(x, y).center()); }),
                 QString());
    }

    void batchDefersToItsEnd()
    {
        const QImage before = BoardOnScreen();
        {
            const PaintBatch outer;
            PaintCell(1, 1, clWhite);
            {
                // Nested inside outer: the checks below show that ending inner does not flush.
                const PaintBatch inner;
                PaintCell(98, 2, clLime);
                // Repaints from CurrentPlane, which init left dead, so (1, 1) and (98, 2) turn
                // black again; only the cells painted after it keep their colours.
                PaintWholeBoard(); // ends a batch of its own inside
                PaintCell(50, 97, clRed);
            }
            PaintCell(2, 1, clWhite);
            QCOMPARE(Counter.Paints, 0);
            // Nothing may reach the screen while outer is open.
            QCOMPARE(BoardOnScreen(), before);
        }
        // One flush at the end of the outermost batch carries every change made inside it.
        QCOMPARE(Counter.Paints, 1);
        const auto expected = [](int x, int y) {
            if (x == 50 && y == 97)
                return clRed;
            return (x == 2 && y == 1) ? clWhite : clBlack;
        };
        QCOMPARE(BoardMismatch(BoardOnScreen(), expected), QString());
        QCOMPARE(BoardMismatch(BoardImage(), expected), QString());
    }

    void countGoesWithTheBoard_data()
    {
        QTest::addColumn<bool>("still"); // the generation changes no cell
        QTest::addColumn<bool>("wholeBoard");
        // Each row has its own count, so text left over from an earlier row cannot pass.
        QTest::addColumn<int>("count"); // another in each row, to show
        QTest::newRow("a generation that changes cells") << false << false << 42;
        QTest::newRow("a generation that changes none") << true << false << 53;
        QTest::newRow("a whole board with its count") << false << true << 64;
    }

    // The counter box is on screen with the cells of the same flush, before
    // any event is let through.
    void countGoesWithTheBoard()
    {
        QFETCH(bool, still);
        QFETCH(bool, wholeBoard);
        QFETCH(int, count);
        if (!still) {
            SeedRandom(7);
            FillBoard(FillRandom);
        }
        // Drains the events from the fill, so that what follows is shown without an event pass.
        QCoreApplication::processEvents();
        SimulationState.StepDelayMs = 0;
        // A generation is expected to raise the count by one, so 42 is shown after starting at 41;
        // the whole-board row shows the count as set.
        SimulationState.GenerationCount = wholeBoard ? count : count - 1;
        if (wholeBoard) {
            // The batch puts the board and the counter box into the same flush.
            const PaintBatch batch;
            PaintWholeBoard();
            ShowCountInCounterBox();
        } else {
            RunOneGeneration();
        }
        QLineEdit *box = Window->EditIterations;
        QCOMPARE(box->text(), QString::number(count));
        const QImage window = Window->screen()->grabWindow(Window->winId()).toImage();
        // The box as it is on screen must equal the box's own render, so the new text was flushed
        // together with the cells.
        const QImage shown = window.copy(QRect(box->mapTo(Window, QPoint(0, 0)), box->size()));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), box->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // Last: it hides the window, which the tests above need shown.
    void exposeOfHiddenWindowIsSkipped()
    {
        LayPicture(QStringLiteral("OO/OO"), QPoint(3, 3));
        PaintWholeBoard();
        Window->hide();
        // Hiding takes effect asynchronously, so the test waits until the window is no longer
        // exposed.
        QTRY_VERIFY(!Window->windowHandle()->isExposed());
        PaintCell(3, 3, clLime);
        // While the window is hidden the expose is skipped, so the board is not restored and the
        // lime cell stays.
        SendExpose(Window->rect());
        QCOMPARE(ColourName(BoardImage().pixel(CellRect(3, 3).center())), QStringLiteral("lime"));

        // Shown again, the window lays a new random board and shows all of it.
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window));
        // After being shown, the board shows CurrentPlane again, both in its own render and on
        // screen.
        QCOMPARE(BoardMismatch(BoardImage(), CurrentColour), QString());
        QCOMPARE(BoardMismatch(BoardOnScreen(), CurrentColour), QString());
    }
};

// Creates the application and runs every private slot in order; the moc include is needed because
// the class uses Q_OBJECT inside this .cpp file.
QTEST_MAIN(PaintingTest)
#include "tst_painting.moc"
