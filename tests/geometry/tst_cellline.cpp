// The cells of a line between two cell positions: every direction, short
// moves, long jumps, and ends off the grid, checked against a line built
// here from its definition (the cell nearest the exact line at each step of
// the longer axis, halves farther along).
#include "geometry/CellLine.h"

#include <QtTest>
#include <climits>
#include <cstdlib>
#include <vector>

Q_DECLARE_METATYPE(CellPosition)

namespace {

using Cells = std::vector<CellPosition>;

Cells LineCells(CellPosition from, CellPosition to, int width = 100, int height = 100)
{
    Cells cells;
    ForEachLineCell(from, to, width, height, [&](CellPosition cell) { cells.push_back(cell); });
    return cells;
}

// The line by its definition, whole, then cut to the grid. For ends within a
// few thousand cells of each other.
Cells ReferenceCells(CellPosition from, CellPosition to, int width = 100, int height = 100)
{
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = alongX ? dx : dy;
    const std::int64_t minor = alongX ? dy : dx;
    const std::int64_t steps = std::llabs(major);
    Cells cells;
    for (std::int64_t i = 0; i <= steps; ++i) {
        // The exact line's minor offset at step i is i * |minor| / steps;
        // of the two cells around it, the nearer, the farther one on a tie.
        std::int64_t offset = 0;
        if (steps != 0) {
            const std::int64_t below = i * std::llabs(minor) / steps;
            const std::int64_t missBelow = i * std::llabs(minor) - below * steps;
            const std::int64_t missAbove = (below + 1) * steps - i * std::llabs(minor);
            offset = missAbove <= missBelow ? below + 1 : below;
        }
        const std::int64_t a = (alongX ? from.x : from.y) + (major < 0 ? -i : i);
        const std::int64_t b = (alongX ? from.y : from.x) + (minor < 0 ? -offset : offset);
        const std::int64_t x = alongX ? a : b;
        const std::int64_t y = alongX ? b : a;
        if (x >= 0 && x < width && y >= 0 && y < height)
            cells.push_back({std::int32_t(x), std::int32_t(y)});
    }
    return cells;
}

QString Describe(const Cells &cells)
{
    QStringList parts;
    for (const CellPosition &cell : cells)
        parts << QStringLiteral("(%1,%2)").arg(cell.x).arg(cell.y);
    return parts.join(u' ');
}

// What every line's cells hold to: on the grid, and each the 8-neighbour of
// the one before (the grid is convex, so the part of a line on it has no gap).
QString Flaw(const Cells &cells, int width = 100, int height = 100)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellPosition cell = cells[i];
        if (cell.x < 0 || cell.x >= width || cell.y < 0 || cell.y >= height)
            return QStringLiteral("cell %1 lies off the grid").arg(i);
        if (i > 0) {
            const CellPosition before = cells[i - 1];
            const int stepX = std::abs(cell.x - before.x);
            const int stepY = std::abs(cell.y - before.y);
            if (stepX > 1 || stepY > 1 || (stepX == 0 && stepY == 0))
                return QStringLiteral("cell %1 does not follow the one before").arg(i);
        }
    }
    return {};
}

} // namespace

class CellLineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void lineBetweenNearbyCells_data()
    {
        QTest::addColumn<CellPosition>("from");
        QTest::addColumn<CellPosition>("to");
        QTest::addColumn<QString>("cells");

        // One row per octant, each a step of 5 along the longer axis and 2
        // along the other, from (50, 50).
        QTest::newRow("east, a little down") << CellPosition{50, 50} << CellPosition{55, 52}
                                             << "(50,50) (51,50) (52,51) (53,51) (54,52) (55,52)";
        QTest::newRow("south, a little right") << CellPosition{50, 50} << CellPosition{52, 55}
                                               << "(50,50) (50,51) (51,52) (51,53) (52,54) (52,55)";
        QTest::newRow("south, a little left") << CellPosition{50, 50} << CellPosition{48, 55}
                                              << "(50,50) (50,51) (49,52) (49,53) (48,54) (48,55)";
        QTest::newRow("west, a little down") << CellPosition{50, 50} << CellPosition{45, 52}
                                             << "(50,50) (49,50) (48,51) (47,51) (46,52) (45,52)";
        QTest::newRow("west, a little up") << CellPosition{50, 50} << CellPosition{45, 48}
                                           << "(50,50) (49,50) (48,49) (47,49) (46,48) (45,48)";
        QTest::newRow("north, a little left") << CellPosition{50, 50} << CellPosition{48, 45}
                                              << "(50,50) (50,49) (49,48) (49,47) (48,46) (48,45)";
        QTest::newRow("north, a little right") << CellPosition{50, 50} << CellPosition{52, 45}
                                               << "(50,50) (50,49) (51,48) (51,47) (52,46) (52,45)";
        QTest::newRow("east, a little up") << CellPosition{50, 50} << CellPosition{55, 48}
                                           << "(50,50) (51,50) (52,49) (53,49) (54,48) (55,48)";
        // The axes and diagonals between the octants.
        QTest::newRow("straight right") << CellPosition{10, 7} << CellPosition{14, 7}
                                        << "(10,7) (11,7) (12,7) (13,7) (14,7)";
        QTest::newRow("straight up") << CellPosition{3, 9} << CellPosition{3, 6} << "(3,9) (3,8) (3,7) (3,6)";
        QTest::newRow("diagonal down-left") << CellPosition{20, 20} << CellPosition{17, 23}
                                            << "(20,20) (19,21) (18,22) (17,23)";
        QTest::newRow("diagonal up-right") << CellPosition{0, 99} << CellPosition{3, 96}
                                           << "(0,99) (1,98) (2,97) (3,96)";
        // A move to a neighbour, the pointer's commonest step.
        QTest::newRow("one cell right") << CellPosition{50, 50} << CellPosition{51, 50} << "(50,50) (51,50)";
        QTest::newRow("one cell left") << CellPosition{50, 50} << CellPosition{49, 50} << "(50,50) (49,50)";
        QTest::newRow("one cell down") << CellPosition{50, 50} << CellPosition{50, 51} << "(50,50) (50,51)";
        QTest::newRow("one cell up") << CellPosition{50, 50} << CellPosition{50, 49} << "(50,50) (50,49)";
        QTest::newRow("one cell down-right") << CellPosition{50, 50} << CellPosition{51, 51} << "(50,50) (51,51)";
        QTest::newRow("one cell up-left") << CellPosition{50, 50} << CellPosition{49, 49} << "(50,50) (49,49)";
        QTest::newRow("one cell up-right") << CellPosition{0, 0} << CellPosition{1, -1} << "(0,0)";
        QTest::newRow("one cell down-left") << CellPosition{99, 99} << CellPosition{98, 100} << "(99,99)";
        QTest::newRow("no move") << CellPosition{42, 17} << CellPosition{42, 17} << "(42,17)";
        QTest::newRow("no move, off the grid") << CellPosition{100, 17} << CellPosition{100, 17} << "";
        // Where the exact line passes midway between two cells, the one
        // farther along is taken, whichever way the line runs.
        QTest::newRow("halves, rightwards") << CellPosition{0, 0} << CellPosition{2, 1} << "(0,0) (1,1) (2,1)";
        QTest::newRow("halves, leftwards") << CellPosition{2, 1} << CellPosition{0, 0} << "(2,1) (1,0) (0,0)";
        QTest::newRow("halves, downwards") << CellPosition{5, 5} << CellPosition{4, 7} << "(5,5) (4,6) (4,7)";
        QTest::newRow("the picture in the header") << CellPosition{0, 0} << CellPosition{7, 3}
                                                   << "(0,0) (1,0) (2,1) (3,1) (4,2) (5,2) (6,3) (7,3)";
    }

    void lineBetweenNearbyCells()
    {
        QFETCH(CellPosition, from);
        QFETCH(CellPosition, to);
        QFETCH(QString, cells);

        const Cells line = LineCells(from, to);
        QCOMPARE(Describe(line), cells);
        QCOMPARE(Describe(line), Describe(ReferenceCells(from, to)));
        const QString flaw = Flaw(line);
        QVERIFY2(flaw.isEmpty(), qPrintable(flaw));
    }

    void lineCutToTheGrid_data()
    {
        QTest::addColumn<CellPosition>("from");
        QTest::addColumn<CellPosition>("to");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count"); // cells on the grid, checked besides the reference

        QTest::newRow("long jump across the board") << CellPosition{0, 3} << CellPosition{99, 96} << 100 << 100 << 100;
        QTest::newRow("long jump, steep") << CellPosition{98, 0} << CellPosition{1, 99} << 100 << 100 << 100;
        QTest::newRow("corner to corner") << CellPosition{99, 99} << CellPosition{0, 0} << 100 << 100 << 100;
        QTest::newRow("leaving the board right") << CellPosition{90, 50} << CellPosition{130, 60} << 100 << 100 << 10;
        QTest::newRow("leaving the board up") << CellPosition{50, 5} << CellPosition{47, -30} << 100 << 100 << 6;
        QTest::newRow("coming back from the left") << CellPosition{-7, 20} << CellPosition{3, 25} << 100 << 100 << 4;
        QTest::newRow("coming back from below") << CellPosition{60, 140} << CellPosition{10, 90} << 100 << 100 << 10;
        QTest::newRow("both ends off, crossing the board")
            << CellPosition{-50, -20} << CellPosition{150, 130} << 100 << 100 << 100;
        QTest::newRow("both ends off, across a corner") << CellPosition{-3, 5} << CellPosition{5, -3} << 100 << 100 << 3;
        QTest::newRow("both ends off, missing the board") << CellPosition{-10, 5} << CellPosition{5, -10} << 100 << 100 << 0;
        QTest::newRow("both ends off, along the edge") << CellPosition{-5, 99} << CellPosition{200, 99} << 100 << 100 << 100;
        QTest::newRow("just outside the edge") << CellPosition{-1, -5} << CellPosition{-1, 105} << 100 << 100 << 0;
        QTest::newRow("far ends, thousands of cells away")
            << CellPosition{-4000, -1234} << CellPosition{5000, 3111} << 100 << 100 << -1;
        QTest::newRow("a grid wider than tall") << CellPosition{-2, 0} << CellPosition{12, 3} << 10 << 3 << 10;
        QTest::newRow("a grid of one cell") << CellPosition{-1, -1} << CellPosition{1, 1} << 1 << 1 << 1;
        QTest::newRow("a grid of no cells") << CellPosition{0, 0} << CellPosition{5, 5} << 0 << 10 << 0;
    }

    void lineCutToTheGrid()
    {
        QFETCH(CellPosition, from);
        QFETCH(CellPosition, to);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, count);

        const Cells line = LineCells(from, to, width, height);
        QCOMPARE(Describe(line), Describe(ReferenceCells(from, to, width, height)));
        if (count >= 0)
            QCOMPARE(int(line.size()), count);
        const QString flaw = Flaw(line, width, height);
        QVERIFY2(flaw.isEmpty(), qPrintable(flaw));
    }

    void endsAtTheLimitsOfTheirRange_data()
    {
        QTest::addColumn<CellPosition>("from");
        QTest::addColumn<CellPosition>("to");
        QTest::addColumn<QString>("cells");

        QStringList diagonal;
        QStringList row;
        for (int i = 0; i < 100; ++i) {
            diagonal << QStringLiteral("(%1,%1)").arg(i);
            row << QStringLiteral("(%1,42)").arg(i);
        }
        QStringList backwards = diagonal;
        std::reverse(backwards.begin(), backwards.end());
        QTest::newRow("the whole diagonal") << CellPosition{INT_MIN, INT_MIN} << CellPosition{INT_MAX, INT_MAX}
                                            << diagonal.join(u' ');
        QTest::newRow("the whole diagonal, back") << CellPosition{INT_MAX, INT_MAX} << CellPosition{INT_MIN, INT_MIN}
                                                  << backwards.join(u' ');
        QTest::newRow("the whole row") << CellPosition{INT_MIN, 42} << CellPosition{INT_MAX, 42} << row.join(u' ');
        // x + y = -1 all along: no cell of it lies on the grid.
        QTest::newRow("the other diagonal, off the grid") << CellPosition{INT_MIN, INT_MAX}
                                                          << CellPosition{INT_MAX, INT_MIN} << "";
        // Four rows up over 2^32 columns: it passes row 0 at column 0, and
        // rises by far less than half a cell across the grid.
        QStringList flat;
        for (int i = 0; i < 100; ++i)
            flat << QStringLiteral("(%1,0)").arg(i);
        QTest::newRow("nearly flat over the whole range")
            << CellPosition{INT_MIN, -2} << CellPosition{INT_MAX, 2} << flat.join(u' ');
        QTest::newRow("from far off to a cell") << CellPosition{INT_MIN, 3} << CellPosition{2, 3} << "(0,3) (1,3) (2,3)";
        QTest::newRow("from a cell to far off") << CellPosition{97, 3} << CellPosition{INT_MAX, 3}
                                                << "(97,3) (98,3) (99,3)";
    }

    void endsAtTheLimitsOfTheirRange()
    {
        QFETCH(CellPosition, from);
        QFETCH(CellPosition, to);
        QFETCH(QString, cells);

        const Cells line = LineCells(from, to);
        QCOMPARE(Describe(line), cells);
        const QString flaw = Flaw(line);
        QVERIFY2(flaw.isEmpty(), qPrintable(flaw));
    }

    void everyDirectionAgreesWithTheDefinition()
    {
        // Every line from the centre of an 11 x 11 grid to each cell within
        // 7 of it (ends off the grid included), and back.
        for (int dx = -7; dx <= 7; ++dx)
            for (int dy = -7; dy <= 7; ++dy)
                for (const bool back : {false, true}) {
                    const CellPosition centre{5, 5};
                    const CellPosition other{5 + dx, 5 + dy};
                    const CellPosition from = back ? other : centre;
                    const CellPosition to = back ? centre : other;
                    const Cells line = LineCells(from, to, 11, 11);
                    const QString what = QStringLiteral("from (%1,%2) to (%3,%4)")
                                             .arg(from.x).arg(from.y).arg(to.x).arg(to.y);
                    QVERIFY2(Describe(line) == Describe(ReferenceCells(from, to, 11, 11)), qPrintable(what));
                    QVERIFY2(Flaw(line, 11, 11).isEmpty(), qPrintable(what));
                }
    }
};

QTEST_GUILESS_MAIN(CellLineTest)
#include "tst_cellline.moc"
