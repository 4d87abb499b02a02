// Patterns placed into the engine's board: read, turned, mirrored, laid
// over the wrap-around edges beside the cells already there, and painted.
#include "engine/Board.h"
#include "placing/Placing.h"
#include "support/BoardPicture.h"
#include "support/QtWarnings.h"
#include "view/BoardView.h"

#include <QtTest>
#include <map>

namespace {

// A picture as plaintext, the way a user's pattern file holds it.
std::string PlaintextOf(const QString &picture)
{
    QString text = QStringLiteral("!Name: placed\n");
    for (const QString &row : picture.split(u'/'))
        text += row + u'\n';
    return text.toStdString();
}

// Adds picture's live cells to CurrentPlane with its top-left corner at
// origin, around the torus (negative origins too).
void AddPicture(const QString &picture, QPoint origin)
{
    const QStringList rows = picture.split(u'/');
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] == u'O')
                CurrentPlane[(origin.x() + column + PlaneSize) % PlaneSize][(origin.y() + row + PlaneSize) % PlaneSize] = 1;
}

PlacingPattern Transformed(PlacingPattern pattern, const QString &keys)
{
    for (const QChar key : keys) {
        switch (key.unicode()) {
        case u'R': pattern = TurnedClockwise(pattern); break;
        case u'r': pattern = TurnedAnticlockwise(pattern); break;
        case u'M': pattern = MirroredLeftRight(pattern); break;
        case u'F': pattern = MirroredTopBottom(pattern); break;
        default: qFatal("unknown transform");
        }
    }
    return pattern;
}

// What painting drew, cell by cell, and how many flushes put it on screen.
class RecordingSurface : public BoardSurface
{
public:
    void fillCell(int x, int y, CellColour colour) override { Filled[{x, y}] = colour; }
    void fillingWholeBoard() override { WholeBoard = true; }
    void showCount(std::int32_t) override { CountShown = true; }
    void flush() override { ++Flushes; }

    std::map<std::pair<int, int>, CellColour> Filled;
    bool WholeBoard = false;
    bool CountShown = false;
    int Flushes = 0;
};

const QString Ell = QStringLiteral("OOO/O.."); // 3 x 2, middle (1, 1)
const QString Glider = QStringLiteral(".O./..O/OOO");

} // namespace

class PlacingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FailOnWarnings();
        LayPicture(QString(), QPoint());
        SimulationState = TSimulationState();
    }

    void placing_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("keys");       // R, r: turns; M, F: mirrors; in order
        QTest::addColumn<QString>("before");     // the board before, laid at beforeAt
        QTest::addColumn<QPoint>("beforeAt");
        QTest::addColumn<QPoint>("at");          // the cell the middle is placed on
        QTest::addColumn<QString>("placed");     // what lands, with its top-left corner at placedAt
        QTest::addColumn<QPoint>("placedAt");

        const QString none;
        const QPoint nowhere(0, 0);
        QTest::newRow("as read, middle on the cell") << Ell << none << none << nowhere << QPoint(50, 50) << Ell << QPoint(49, 49);
        QTest::newRow("a quarter turn clockwise") << Ell << "R" << none << nowhere << QPoint(50, 50) << "OO/.O/.O" << QPoint(49, 49);
        QTest::newRow("a quarter turn anticlockwise") << Ell << "r" << none << nowhere << QPoint(50, 50) << "O./O./OO" << QPoint(49, 49);
        QTest::newRow("half a turn") << Ell << "RR" << none << nowhere << QPoint(50, 50) << "..O/OOO" << QPoint(49, 49);
        QTest::newRow("four turns give it back") << Ell << "RRRR" << none << nowhere << QPoint(50, 50) << Ell << QPoint(49, 49);
        QTest::newRow("a turn each way gives it back") << Ell << "Rr" << none << nowhere << QPoint(50, 50) << Ell << QPoint(49, 49);
        QTest::newRow("mirrored left to right") << Ell << "M" << none << nowhere << QPoint(50, 50) << "OOO/..O" << QPoint(49, 49);
        QTest::newRow("mirrored top to bottom") << Ell << "F" << none << nowhere << QPoint(50, 50) << "O../OOO" << QPoint(49, 49);
        QTest::newRow("both mirrors are half a turn") << Ell << "MF" << none << nowhere << QPoint(50, 50) << "..O/OOO" << QPoint(49, 49);
        QTest::newRow("turned, then mirrored") << Ell << "RM" << none << nowhere << QPoint(50, 50) << "OO/O./O." << QPoint(49, 49);
        QTest::newRow("the glider turned clockwise heads down-left") << Glider << "R" << none << nowhere << QPoint(10, 20) << "O../O.O/OO." << QPoint(9, 19);
        QTest::newRow("across the left edge") << Glider << none << none << nowhere << QPoint(0, 50) << Glider << QPoint(-1, 49);
        QTest::newRow("across the right edge") << Glider << none << none << nowhere << QPoint(99, 50) << Glider << QPoint(98, 49);
        QTest::newRow("across the top edge") << Ell << "R" << none << nowhere << QPoint(30, 0) << "OO/.O/.O" << QPoint(29, -1);
        QTest::newRow("across the bottom edge") << Ell << "R" << none << nowhere << QPoint(30, 99) << "OO/.O/.O" << QPoint(29, 98);
        QTest::newRow("across the top-left corner") << Glider << none << none << nowhere << QPoint(0, 0) << Glider << QPoint(-1, -1);
        QTest::newRow("across the bottom-right corner") << Glider << "F" << none << nowhere << QPoint(99, 99) << "OOO/..O/.O." << QPoint(98, 98);
        QTest::newRow("beside what is there") << Glider << none << "OO/OO" << QPoint(10, 10) << QPoint(50, 50) << Glider << QPoint(49, 49);
        QTest::newRow("over cells already alive, which stay alive") << Ell << none << "OOOO/OOOO" << QPoint(48, 49) << QPoint(50, 50) << Ell << QPoint(49, 49);
        QTest::newRow("a row of 100 wraps onto itself whole") << QString(100, u'O') << none << "O" << QPoint(0, 7) << QPoint(3, 7) << QString(100, u'O') << QPoint(0, 7);
    }

    void placing()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, keys);
        QFETCH(QString, before);
        QFETCH(QPoint, beforeAt);
        QFETCH(QPoint, at);
        QFETCH(QString, placed);
        QFETCH(QPoint, placedAt);

        PlacingPattern read;
        const PatternReadResult result = ReadPlacingPattern(PlaintextOf(pattern), read);
        QVERIFY2(result.Accepted, result.Message.c_str());
        const PlacingPattern held = Transformed(read, keys);

        LayPicture(QString(), QPoint());
        AddPicture(before, beforeAt);
        AddPicture(placed, placedAt);
        const QString expected = LiveCells();

        LayPicture(QString(), QPoint());
        AddPicture(before, beforeAt);
        SimulationState.GenerationCount = 17;
        PlacePattern(held, at.x(), at.y());
        QCOMPARE(LiveCells(), expected);
        QCOMPARE(SimulationState.GenerationCount, 17);
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                QVERIFY(CurrentPlane[x][y] <= 1);
    }

    // What a file or the clipboard gives: the rectangle around the live
    // cells, whatever area the pattern declares; and what is refused.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        QTest::newRow("RLE glider") << "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n" << true << 3 << 3;
        QTest::newRow("a declared area larger than the cells") << "x = 7, y = 5\n2$3bo$4bo!\n" << true << 2 << 2;
        QTest::newRow("Life 1.06") << "#Life 1.06\n0 0\n5 -2\n" << true << 6 << 3;
        QTest::newRow("malformed") << "x = 3, y = 3\nbo$2bo$3*!\n" << false << 0 << 0;
        QTest::newRow("wider than the board") << "x = 101, y = 1\n101o!\n" << false << 0 << 0;
        QTest::newRow("no live cell") << "x = 4, y = 4\n!\n" << false << 0 << 0;
        QTest::newRow("no pattern at all") << "hello" << false << 0 << 0;
    }

    void reading()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(int, width);
        QFETCH(int, height);

        const PlacingPattern untouched{1, 1, {1}};
        PlacingPattern pattern = untouched;
        const PatternReadResult result = ReadPlacingPattern(text.toStdString(), pattern);
        QCOMPARE(result.Accepted, accepted);
        if (!accepted) {
            QVERIFY(!result.Message.empty());
            QCOMPARE(pattern, untouched);
            return;
        }
        QCOMPARE(pattern.Width, width);
        QCOMPARE(pattern.Height, height);
        QCOMPARE(int(pattern.Cells.size()), width * height);
        // The rectangle is tight: each edge holds a live cell.
        bool left = false, right = false, top = false, bottom = false;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (pattern.alive(x, y)) {
                    left |= x == 0;
                    right |= x == width - 1;
                    top |= y == 0;
                    bottom |= y == height - 1;
                }
        QVERIFY(left && right && top && bottom);
    }

    // Only the cells that come alive are painted, white, in one flush; the
    // cells already alive keep whatever colour they show.
    void paintsTheNewCellsInOneFlush()
    {
        RecordingSurface surface;
        AttachBoardSurface(&surface);
        LayPicture(QStringLiteral("OO"), QPoint(49, 49));
        PlacingPattern pattern;
        QVERIFY(ReadPlacingPattern(PlaintextOf(Ell), pattern).Accepted);
        PlacePattern(pattern, 50, 50);
        AttachBoardSurface(nullptr);

        const std::map<std::pair<int, int>, CellColour> expected = {
            {{51, 49}, clWhite}, {{49, 50}, clWhite}};
        QCOMPARE(surface.Filled, expected);
        QCOMPARE(surface.Flushes, 1);
        QVERIFY(!surface.WholeBoard);
        QVERIFY(!surface.CountShown);
    }
};

QTEST_GUILESS_MAIN(PlacingTest)
#include "tst_placing.moc"
