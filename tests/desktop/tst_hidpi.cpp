// The window on a scaled screen (QT_SCALE_FACTOR): the layout keeps its
// logical geometry, and every cell of the board is a sharp single-colour
// rectangle of device pixels, the colour that was painted, with no blending
// or seam at its edges. Run once per scale factor.
#include "support/BoardPicture.h"
#include "view/BoardView.h"
#include "editing/Dragging.h"
#include "editing/Editing.h"
#include "control/Generations.h"
#include "seeding/TextPattern.h"
#include "support/FormDriver.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"
#include "widgets/BoardWidget.h"
#include "widgets/PlacingPreview.h"

#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <cmath>
#include <functional>

namespace {

using CellColours = std::array<QRgb, PlaneSize * PlaneSize>;

QRgb ColourOfPlane(int x, int y)
{
    return CurrentPlane[x][y] != 0 ? clWhite : clBlack;
}

CellColours PaintEach(const std::function<QRgb(int, int)> &colourOf, bool batched)
{
    CellColours colours{};
    const auto paint = [&] {
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                PaintCell(x, y, colours[x * PlaneSize + y] = colourOf(x, y));
    };
    if (batched) {
        const PaintBatch batch;
        paint();
    } else {
        paint();
    }
    return colours;
}

CellColours ColoursOfPlane()
{
    CellColours colours{};
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            colours[x * PlaneSize + y] = ColourOfPlane(x, y);
    return colours;
}

// The colours that seeding with text leaves: the first copy in lime and red,
// later copies in white and black, seven bits a code, reading order.
CellColours ColoursOfText(const std::string &codes)
{
    CellColours colours{};
    const int firstCopy = 7 * int(codes.size());
    for (int cursor = 0; cursor < PlaneSize * PlaneSize; ++cursor) {
        const bool set = (std::uint8_t(codes[(cursor / 7) % codes.size()]) >> (cursor % 7)) & 1;
        const QRgb colour = cursor < firstCopy ? (set ? clLime : clRed) : (set ? clWhite : clBlack);
        colours[(cursor % PlaneSize) * PlaneSize + cursor / PlaneSize] = colour;
    }
    return colours;
}

// The first device pixel of cell column (or row) cell from the board's
// first: the area's edges and the cells' on the window's device pixels whose
// centres they hold. The area stands at 16 in the window.
int DeviceEdge(int cell, qreal ratio)
{
    return qRound((16 + cell * CellSize) * ratio) - qRound(16 * ratio);
}

// Checks that picture (the board in device pixels) is cell by cell one solid
// rectangle of the expected colour, cell x covering the device columns
// DeviceEdge(x) to DeviceEdge(x + 1) - 1. Reports the first wrong pixel.
void CompareCells(const QImage &picture, const CellColours &expected, qreal ratio, const char *what)
{
    const int side = DeviceEdge(PlaneSize, ratio);
    QVERIFY2(picture.size() == QSize(side, side),
             qPrintable(QStringLiteral("%1 measures %2 x %3 device pixels, not %4")
                            .arg(what).arg(picture.width()).arg(picture.height()).arg(side)));
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            for (int row = DeviceEdge(y, ratio); row < DeviceEdge(y + 1, ratio); ++row)
                for (int column = DeviceEdge(x, ratio); column < DeviceEdge(x + 1, ratio); ++column) {
                    const QRgb seen = rgb.pixel(column, row) | 0xff000000;
                    if (seen != expected[x * PlaneSize + y])
                        QFAIL(qPrintable(QStringLiteral("%1: device pixel (%2, %3) of cell (%4, %5) "
                                                        "is #%6, not #%7")
                                             .arg(what).arg(column).arg(row).arg(x).arg(y)
                                             .arg(seen & 0xffffff, 6, 16, QLatin1Char('0'))
                                             .arg(expected[x * PlaneSize + y] & 0xffffff, 6, 16,
                                                  QLatin1Char('0'))));
                }
}

// The board as the window shows it along one line of device pixels: for
// each pixel, the cell drawn there, or -1 off the board. Read from a
// checkerboard, whose colour changes from each cell to the next.
QList<int> CellsAlong(const QImage &shown, QPoint from, QPoint step, int length)
{
    QList<int> cells;
    int cell = -1;
    QRgb previous = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb colour = shown.pixel(from + i * step) & RGB_MASK;
        const bool onBoard = colour == (clBlack & RGB_MASK) || colour == (clWhite & RGB_MASK);
        if (!onBoard)
            cell = cell < 0 ? -1 : PlaneSize; // past the board stays past it
        else if (cell < 0 || colour != previous)
            ++cell;
        previous = colour;
        cells << (onBoard ? cell : -1);
    }
    return cells;
}

// A press at position (device pixels of the window, a fraction of a pixel
// allowed) as the window system delivers it: Qt divides it by the screen's
// ratio, which the window's own ratio only approaches (1.1 and 1.0999908).
void PressAtDevice(QPointF position)
{
    const qreal ratio = Form1->screen()->devicePixelRatio();
    static int time = 0;
    time += 1000; // never a double click
    QWindow *window = Form1->windowHandle();
    const QPointF at = position / ratio;
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, time);
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, time + 10);
}

// colour with the placing preview drawn over it, as Qt blends it.
QRgb UnderPreview(QRgb colour)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(colour);
    QPainter(&pixel).fillRect(0, 0, 1, 1, QColor::fromRgba(PlacingPreview::Colour));
    return pixel.pixel(0, 0) | 0xff000000;
}

using CellList = std::vector<std::pair<int, int>>;

enum class Line { Row, Column };

} // namespace

Q_DECLARE_METATYPE(Line)
Q_DECLARE_METATYPE(CellList)

class HiDpiTest : public QObject
{
    Q_OBJECT

private:
    qreal Ratio = 1;

    void checkBoard(const CellColours &expected)
    {
        // What the widget paints ...
        const QImage grabbed = Form1->PaintBox1->grab().toImage();
        QCOMPARE(grabbed.devicePixelRatio(), Ratio);
        CompareCells(grabbed, expected, Ratio, "the grabbed board");
        if (QTest::currentTestFailed())
            return;

        // ... and what the window's backing store holds after the program's
        // own flushes: what the platform puts on screen. (The offscreen
        // platform's grabWindow cuts a scaled window to its logical size.)
        const QPoint at = Form1->PaintBox1->mapTo(Form1, QPoint(0, 0));
        const auto *store = dynamic_cast<QImage *>(Form1->backingStore()->paintDevice());
        QVERIFY(store);
        const QImage &shown = *store;
        const int left = qRound(at.x() * Ratio);
        const int top = qRound(at.y() * Ratio);
        const int side = DeviceEdge(PlaneSize, Ratio);
        CompareCells(shown.copy(left, top, side, side), expected, Ratio, "the board on screen");
    }

private slots:
    void initTestCase()
    {
        FailOnWarnings();
        QVERIFY(OpenForm1());
        Ratio = Form1->PaintBox1->devicePixelRatioF();
        bool given = false;
        const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
        // Qt keeps a factor such as 1.1 only to about five digits.
        QVERIFY2(std::abs(Ratio - (given ? factor : 1.0)) < 1e-4, qPrintable(QString::number(Ratio)));
    }

    void cleanupTestCase()
    {
        CloseForm1();
    }

    void layoutKeepsLogicalGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");

        QTest::newRow("board") << "PaintBox1" << QRect(16, 16, 500, 500);
        QTest::newRow("reset group") << "GroupBoxReset" << QRect(536, 16, 185, 161);
        QTest::newRow("Random") << "ButtonRandom" << QRect(16, 16, 70, 25);
        QTest::newRow("Dead") << "ButtonDead" << QRect(96, 16, 70, 25);
        QTest::newRow("Alive") << "ButtonAlive" << QRect(16, 48, 70, 25);
        QTest::newRow("text box") << "EditTextEntered" << QRect(16, 88, 153, 25);
        QTest::newRow("Convert") << "ButtonConvertToBitPattern" << QRect(16, 120, 153, 25);
        QTest::newRow("control group") << "GroupBoxControl" << QRect(536, 216, 177, 129);
        QTest::newRow("Run") << "ButtonRun" << QRect(14, 16, 70, 25);
        QTest::newRow("Step") << "ButtonStep" << QRect(94, 16, 70, 25);
        QTest::newRow("Stop") << "ButtonStop" << QRect(14, 48, 70, 25);
        QTest::newRow("counter") << "EditIterations" << QRect(104, 50, 49, 21);
        QTest::newRow("slider") << "TrackBar1" << QRect(8, 84, 153, 29);
    }

    void layoutKeepsLogicalGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const auto *control = Form1->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void cellsAreSharpSquares_data()
    {
        QTest::addColumn<std::function<CellColours()>>("paint");

        QTest::newRow("black and white checkerboard, cell by cell") << std::function([] {
            return PaintEach([](int x, int y) { return (x + y) % 2 ? clWhite : clBlack; }, false);
        });
        QTest::newRow("lime and red checkerboard, cell by cell") << std::function([] {
            return PaintEach([](int x, int y) { return (x + y) % 2 ? clLime : clRed; }, false);
        });
        QTest::newRow("four colours, one flush") << std::function([] {
            constexpr QRgb colours[] = {clBlack, clWhite, clLime, clRed};
            return PaintEach([&](int x, int y) { return colours[(x + 3 * y + x / 7) % 4]; }, true);
        });
        QTest::newRow("random board") << std::function([] {
            FillBoard(FillRandom);
            return ColoursOfPlane();
        });
        QTest::newRow("changes of a generation") << std::function([] {
            FillBoard(FillRandom);
            RunOneGeneration();
            return ColoursOfPlane();
        });
        QTest::newRow("text seeding") << std::function([] {
            const QString text = Form1->EditTextEntered->text();
            ConvertTextToPattern(text);
            return ColoursOfText(ToPatternCodes(text));
        });
    }

    void cellsAreSharpSquares()
    {
        QFETCH(std::function<CellColours()>, paint);
        checkBoard(paint());
    }

    void previewCoversJustItsCells_data()
    {
        QTest::addColumn<CellList>("cells");
        QTest::addColumn<bool>("generation"); // one runs under the preview

        const CellList glider{{31, 40}, {32, 41}, {30, 42}, {31, 42}, {32, 42}};
        const CellList edges{{0, 0}, {1, 0}, {99, 0}, {0, 99}, {99, 99}, {50, 0}, {0, 50}, {99, 50}, {50, 99}};
        QTest::newRow("a glider over a checkerboard") << glider << false;
        QTest::newRow("cells on the board's four edges") << edges << false;
        QTest::newRow("a generation's tiles flushed under it") << glider << true;
    }

    // The preview of a pattern held for placing: each of its cells blended
    // over the cell beneath, on just that cell's device pixels; let go, the
    // board is plain on screen before the caller goes on.
    void previewCoversJustItsCells()
    {
        QFETCH(CellList, cells);
        QFETCH(bool, generation);
        auto *preview = Form1->PaintBox1->findChild<PlacingPreview *>();
        QVERIFY(preview);
        CellColours plain = PaintEach([](int x, int y) { return (x + y) % 2 ? clWhite : clBlack; }, true);
        if (generation) {
            FillBoard(FillRandom);
            plain = ColoursOfPlane();
        }
        preview->showCells(cells);
        QCoreApplication::processEvents();
        if (generation) {
            RunOneGeneration();
            plain = ColoursOfPlane();
        }
        CellColours covered = plain;
        for (const auto &[x, y] : cells)
            covered[x * PlaneSize + y] = UnderPreview(plain[x * PlaneSize + y]);
        checkBoard(covered);
        preview->clear();
        checkBoard(plain);
    }

    void pressHitsTheCellPaintedUnderIt()
    {
        // Presses on the first and the last device pixel of every cell of the
        // diagonal, delivered at the logical position of that pixel's centre.
        QSignalSpy presses(Form1->PaintBox1, &BoardWidget::MouseDown);
        for (int cell = 0; cell < PlaneSize; ++cell) {
            for (const int device : {DeviceEdge(cell, Ratio), DeviceEdge(cell + 1, Ratio) - 1}) {
                const QPointF at((device + 0.5) / Ratio, (device + 0.5) / Ratio);
                QMouseEvent press(QEvent::MouseButtonPress, at, Form1->PaintBox1->mapToGlobal(at),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(Form1->PaintBox1, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, Form1->PaintBox1->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(Form1->PaintBox1, &release);
                QVERIFY(!presses.isEmpty());
                const QList<QVariant> args = presses.takeLast();
                const int x = args.at(2).toInt();
                const int y = args.at(3).toInt();
                QVERIFY2(x / CellSize == cell && y / CellSize == cell && x >= 0 && y >= 0,
                         qPrintable(QStringLiteral("device pixel %1 of cell %2 reported as (%3, %4)")
                                        .arg(device).arg(cell).arg(x).arg(y)));
            }
        }
    }

    void pressTogglesTheCellDrawnUnderIt_data()
    {
        QTest::addColumn<Line>("line");
        QTest::addColumn<int>("at"); // device pixel from the board's first (-1: its last)
        QTest::addColumn<int>("scrolled"); // logical pixels the window is scrolled across
        QTest::newRow("first device row") << Line::Row << 0 << 0;
        QTest::newRow("device row 11") << Line::Row << 11 << 0;
        QTest::newRow("device row 22") << Line::Row << 22 << 0;
        QTest::newRow("last device row") << Line::Row << -1 << 0;
        QTest::newRow("first device column") << Line::Column << 0 << 0;
        QTest::newRow("device column 11") << Line::Column << 11 << 0;
        QTest::newRow("device column 22") << Line::Column << 22 << 0;
        QTest::newRow("last device column") << Line::Column << -1 << 0;
        // The board's left edge at 13 in the window: 14.3 device pixels at
        // 1.1, 19.5 at 1.5.
        QTest::newRow("scrolled by 3: device row 11") << Line::Row << 11 << 3;
        QTest::newRow("scrolled by 3: first device column") << Line::Column << 0 << 3;
        QTest::newRow("scrolled by 3: device column 11") << Line::Column << 11 << 3;
        QTest::newRow("scrolled by 3: last device column") << Line::Column << -1 << 3;
    }

    void pressTogglesTheCellDrawnUnderIt()
    {
        // Every device pixel of the line, and three beside the board at each
        // end, pressed at its corner (as X delivers a press) and at its
        // centre; the press toggles the cell drawn on that pixel, or none.
        QFETCH(Line, line);
        QFETCH(int, at);
        QFETCH(int, scrolled);
        const auto restore = qScopeGuard([] {
            Form1->resize(721, 516);
            QCoreApplication::processEvents();
        });
        if (scrolled != 0) {
            // Narrower than the content, tall enough for the whole board.
            Form1->resize(710, 540);
            QCoreApplication::processEvents();
            Form1->ClientScroller->horizontalScrollBar()->setValue(scrolled);
            QCoreApplication::processEvents();
        }
        const QPoint origin = Form1->PaintBox1->mapTo(Form1, QPoint(0, 0));
        QCOMPARE(origin, QPoint(16 - scrolled, 16));
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                CurrentPlane[x][y] = (x + y) % 2;
        PaintWholeBoard();
        const auto *store = dynamic_cast<QImage *>(Form1->backingStore()->paintDevice());
        QVERIFY(store);
        const QImage shown = store->copy();
        // The board's cells across and down, read through its middle.
        const int middle = int((16 + BoardPixels / 2) * Ratio);
        const int reach = int((16 + BoardPixels + 10) * Ratio);
        const QList<int> across = CellsAlong(shown, QPoint(0, middle), QPoint(1, 0), reach);
        const QList<int> down = CellsAlong(shown, QPoint(middle, 0), QPoint(0, 1), reach);
        for (const auto &[cells, edge] : {std::pair(across, origin.x()), std::pair(down, origin.y())}) {
            const int first = int(cells.indexOf(0));
            const int last = int(cells.lastIndexOf(PlaneSize - 1));
            // Cells on whole device pixels, where the area lies.
            QVERIFY2(first >= std::floor(edge * Ratio) && first <= std::ceil(edge * Ratio),
                     qPrintable(QString::number(first)));
            QVERIFY2(std::abs(last + 1 - first - BoardPixels * Ratio) <= 1, qPrintable(QString::number(last)));
            for (int cell = 0; cell < PlaneSize; ++cell) {
                const int width = int(cells.count(cell));
                QVERIFY2(width == std::floor(CellSize * Ratio) || width == std::ceil(CellSize * Ratio),
                         qPrintable(QStringLiteral("cell %1 is %2 device pixels wide").arg(cell).arg(width)));
            }
        }
        const int top = int(down.indexOf(0));
        const int left = int(across.indexOf(0));
        const int bottom = int(down.lastIndexOf(PlaneSize - 1));
        const int right = int(across.lastIndexOf(PlaneSize - 1));
        const int fixed = line == Line::Row ? (at < 0 ? bottom : top + at) : (at < 0 ? right : left + at);
        const int from = (line == Line::Row ? left : top) - 3;
        const int to = (line == Line::Row ? right : bottom) + 3;

        QSignalSpy presses(Form1->PaintBox1, &BoardWidget::MouseDown);
        for (int moving = from; moving <= to; ++moving) {
            const QPoint device = line == Line::Row ? QPoint(moving, fixed) : QPoint(fixed, moving);
            const int cellX = across.value(device.x(), -1);
            const int cellY = down.value(device.y(), -1);
            const bool onBoard = cellX >= 0 && cellX < PlaneSize && cellY >= 0 && cellY < PlaneSize;
            if (onBoard) // the picture is one checkerboard of these cells
                QCOMPARE(shown.pixel(device) & RGB_MASK,
                         ((cellX + cellY) % 2 ? clWhite : clBlack) & RGB_MASK);
            for (const qreal fraction : {0.0, 0.5}) {
                presses.clear();
                PressAtDevice(QPointF(device) + QPointF(fraction, fraction));
                const QString where = QStringLiteral("press at window device pixel (%1, %2) + %3, drawn as %4")
                                          .arg(device.x()).arg(device.y()).arg(fraction)
                                          .arg(onBoard ? QStringLiteral("cell (%1, %2)").arg(cellX).arg(cellY)
                                                       : QStringLiteral("no cell"));
                int toggledX = -1;
                int toggledY = -1;
                for (const QList<QVariant> &press : presses) {
                    const int x = press.at(2).toInt();
                    const int y = press.at(3).toInt();
                    if (x >= 0 && x < BoardPixels && y >= 0 && y < BoardPixels) {
                        QVERIFY2(toggledX < 0, qPrintable(where + QStringLiteral(": toggled twice")));
                        toggledX = x / CellSize;
                        toggledY = y / CellSize;
                    }
                }
                if (onBoard) {
                    QVERIFY2(toggledX == cellX && toggledY == cellY,
                             qPrintable(where + QStringLiteral(": toggled (%1, %2)").arg(toggledX).arg(toggledY)));
                    QCOMPARE(int(CurrentPlane[cellX][cellY]), 1 - (cellX + cellY) % 2);
                    CurrentPlane[cellX][cellY] = (cellX + cellY) % 2;
                } else {
                    QVERIFY2(toggledX < 0, qPrintable(where + QStringLiteral(": toggled (%1, %2)")
                                                                 .arg(toggledX).arg(toggledY)));
                }
            }
        }
    }

    void dragDrawsTheCellsDrawnUnderThePointer()
    {
        // A press on the board's last device column, which at a scale of 2
        // and more Qt hands to the window beside the board; then the pointer
        // jumps to the first device pixel of cell (60, 50), then of (60, 80),
        // and is released there, each position at a device pixel's corner
        // as X delivers it. The cells of the path are drawn, and only those.
        FillBoard(FillDead);
        const qreal ratio = Form1->screen()->devicePixelRatio();
        QWindow *window = Form1->windowHandle();
        const int first = qRound(16 * Ratio); // the board's first device pixel in the window
        const auto at = [&](int deviceX, int deviceY) { return QPointF(first + deviceX, first + deviceY) / ratio; };
        const auto send = [&](QPointF position, Qt::MouseButtons buttons, QEvent::Type type) {
            static int time = 0;
            time += 1000;
            qt_handleMouseEvent(window, position, window->mapToGlobal(position), buttons, Qt::LeftButton, type,
                                Qt::NoModifier, time);
        };
        send(at(DeviceEdge(PlaneSize, Ratio) - 1, DeviceEdge(50, Ratio)), Qt::LeftButton, QEvent::MouseButtonPress);
        QVERIFY(Form1->drag().IsDragging());
        send(at(DeviceEdge(60, Ratio), DeviceEdge(50, Ratio)), Qt::LeftButton, QEvent::MouseMove);
        send(at(DeviceEdge(60, Ratio), DeviceEdge(80, Ratio)), Qt::LeftButton, QEvent::MouseMove);
        send(at(DeviceEdge(60, Ratio), DeviceEdge(80, Ratio)), Qt::NoButton, QEvent::MouseButtonRelease);
        QVERIFY(!Form1->drag().IsDragging());
        QStringList rows(PlaneSize, QString(PlaneSize, u'.'));
        for (int x = 60; x < PlaneSize; ++x)
            rows[50][x] = u'O';
        for (int y = 50; y <= 80; ++y)
            rows[y][60] = u'O';
        QCOMPARE(LiveCells(), LiveCellsOf(rows.join(u'/'), QPoint(0, 0)));
        checkBoard(ColoursOfPlane());
    }

    // Runs last: it moves the window to the denser screen, when there is one.
    void screenOfOtherDensityGetsTheBoardRepainted()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        const auto denser = std::find_if(screens.begin(), screens.end(), [&](QScreen *screen) {
            return screen->devicePixelRatio() > Ratio + 1e-3;
        });
        if (denser == screens.end())
            QSKIP("no screen of a higher density (QT_SCREEN_SCALE_FACTORS)");
        FillBoard(FillRandom);
        PaintCell(0, 0, clLime); // not on the plane: the move repaints from the plane
        Form1->windowHandle()->setScreen(*denser);
        QCOMPARE(Form1->PaintBox1->devicePixelRatioF(), (*denser)->devicePixelRatio());
        Ratio = (*denser)->devicePixelRatio();
        checkBoard(ColoursOfPlane());
    }
};

QTEST_MAIN(HiDpiTest)
#include "tst_hidpi.moc"
