// The census: published codes and names of known objects in every phase and
// orientation, anywhere on the board and across its edges; boards of several
// objects, touching and apart; every live cell of settled soups in exactly
// one object; other rules.
#include "census/Apgcode.h"
#include "census/Census.h"
#include "engine/PlaneRule.h"

#include <QtTest>

#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <string>

namespace {

// Pictures as "rows/rows", 'O' alive: the cells, turned by orientation 0..7
// (the eight turns and mirrors) and moved to start at (0, 0).
CellSet PictureCells(const QString &picture, int orientation = 0)
{
    CellSet cells;
    const QStringList rows = picture.split(u'/');
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == u'O') {
                const int a = orientation & 1 ? -x : x, b = orientation & 2 ? -y : y;
                cells.push_back(orientation & 4 ? Cell{b, a} : Cell{a, b});
            }
    std::sort(cells.begin(), cells.end());
    return Normalised(cells);
}

void Clear(Plane &board)
{
    std::memset(board, 0, sizeof board);
}

// Lays cells with their bounds' corner at (x, y), wrapping around the edges.
void Lay(Plane &board, const CellSet &cells, int x, int y)
{
    for (const Cell &cell : cells)
        board[(x + cell.X) % PlaneSize][(y + cell.Y) % PlaneSize] = 1;
}

void Advance(Plane &board, int generations)
{
    static Plane next;
    for (int i = 0; i < generations; ++i) {
        AdvancePlane(board, next, Rule::Conway(), 0);
        std::memcpy(board, next, sizeof next);
    }
}

// The tally as "name code count, ..." in the census's order.
QString Tally(const Census &census)
{
    QStringList lines;
    for (const CensusEntry &entry : census.Entries)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(QString::fromStdString(entry.Name), QString::fromStdString(entry.Apgcode))
                     .arg(entry.Count);
    return lines.join(QStringLiteral(", "));
}

void SeedSoup(Plane &board, unsigned seed)
{
    std::mt19937 random(seed);
    for (auto &column : board)
        for (auto &cell : column)
            cell = random() % 2;
}

// Conway's rule with birth also on six neighbours: HighLife, B36/S23.
RuleTable HighLifeTable()
{
    RuleTable table = ConwayRuleTable();
    for (int index = 0; index < RuleTableAliveBit; ++index)
        if (std::popcount(unsigned(index)) == 6)
            table[std::size_t(index)] = 1;
    return table;
}

} // namespace

class CensusTest : public QObject
{
    Q_OBJECT

private slots:
    // The codes are LifeWiki's, as its object pages and its list of common
    // still lifes give them; each picture is one phase in one orientation.
    void publishedCodes_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("apgcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("period");

        QTest::newRow("block") << "OO/OO" << "xs4_33" << "block" << 1;
        QTest::newRow("beehive") << ".OO./O..O/.OO." << "xs6_696" << "beehive" << 1;
        QTest::newRow("loaf") << ".OO./O..O/.O.O/..O." << "xs7_2596" << "loaf" << 1;
        QTest::newRow("boat") << "OO./O.O/.O." << "xs5_253" << "boat" << 1;
        QTest::newRow("ship") << "OO./O.O/.OO" << "xs6_356" << "ship" << 1;
        QTest::newRow("tub") << ".O./O.O/.O." << "xs4_252" << "tub" << 1;
        QTest::newRow("pond") << ".OO./O..O/O..O/.OO." << "xs8_6996" << "pond" << 1;
        QTest::newRow("long boat") << "OO../O.O./.O.O/..O." << "xs7_25ac" << "long boat" << 1;
        QTest::newRow("barge") << ".O../O.O./.O.O/..O." << "xs6_25a4" << "barge" << 1;
        QTest::newRow("mango") << ".OO../O..O./.O..O/..OO." << "xs8_69ic" << "mango" << 1;
        QTest::newRow("eater 1") << "OO../O.O./..O./..OO" << "xs7_178c" << "eater 1" << 1;
        QTest::newRow("long barge") << ".O.../O.O../.O.O./..O.O/...O." << "xs8_25ak8" << "long barge" << 1;
        QTest::newRow("aircraft carrier") << "OO../O..O/..OO" << "xs6_39c" << "aircraft carrier" << 1;
        QTest::newRow("long ship") << "OO../O.O./.O.O/..OO" << "xs8_35ac" << "long ship" << 1;
        QTest::newRow("snake") << "OO.O/O.OO" << "xs6_bd" << "snake" << 1;
        QTest::newRow("integral sign") << "...OO/..O.O/..O../O.O../OO..." << "xs9_31ego" << "integral sign" << 1;
        QTest::newRow("hat") << "..O../.O.O./.O.O./OO.OO" << "xs9_4aar" << "hat" << 1;
        QTest::newRow("ship-tie") << "OO..../O.O.../.OO.../...OO./...O.O/....OO"
                                  << "xs12_g8o653z11" << "ship-tie" << 1;
        QTest::newRow("boat-tie") << ".O..../O.O.../.OO.../...OO./...O.O/....O." << "xs10_g8o652z01" << "boat-tie" << 1;
        QTest::newRow("clock") << "..O./O.O./.O.O/.O.." << "xp2_2a54" << "clock" << 2;
        QTest::newRow("bipole") << "OO.../O.O../...../..O.O/...OO" << "xp2_31ago" << "bipole" << 2;
        QTest::newRow("blinker") << "OOO" << "xp2_7" << "blinker" << 2;
        QTest::newRow("toad") << ".OOO/OOO." << "xp2_7e" << "toad" << 2;
        QTest::newRow("beacon, 8 cells") << "OO../OO../..OO/..OO" << "xp2_318c" << "beacon" << 2;
        QTest::newRow("beacon, 6 cells") << "OO../O.../...O/..OO" << "xp2_318c" << "beacon" << 2;
        QTest::newRow("pulsar")
            << "..OOO...OOO../............./O....O.O....O/O....O.O....O/O....O.O....O/..OOO...OOO../"
               "............./..OOO...OOO../O....O.O....O/O....O.O....O/O....O.O....O/............./"
               "..OOO...OOO.."
            << "xp3_co9nas0san9oczgoldlo0oldlogz1047210127401" << "pulsar" << 3;
        QTest::newRow("pentadecathlon") << "..O....O../OO.OOOO.OO/..O....O.." << "xp15_4r4z4r4" << "pentadecathlon"
                                        << 15;
        QTest::newRow("glider") << ".O./..O/OOO" << "xq4_153" << "glider" << 4;
        QTest::newRow("lightweight spaceship") << ".O..O/O..../O...O/OOOO." << "xq4_6frc"
                                               << "lightweight spaceship" << 4;
        QTest::newRow("middleweight spaceship") << "...O../.O...O/O...../O....O/OOOOO." << "xq4_27dee6"
                                                << "middleweight spaceship" << 4;
        QTest::newRow("heavyweight spaceship") << "...OO../.O....O/O....../O.....O/OOOOOO." << "xq4_27deee6"
                                               << "heavyweight spaceship" << 4;
    }

    // In each orientation and in every phase, in the middle of the board
    // and across its corner, the object is one object of its code.
    void publishedCodes()
    {
        QFETCH(QString, picture);
        QFETCH(QString, apgcode);
        QFETCH(QString, name);
        QFETCH(int, period);

        Plane board;
        for (int orientation = 0; orientation < 8; ++orientation) {
            Clear(board);
            // Odd orientations straddle the corner, where all four edges meet.
            if (orientation % 2 == 0)
                Lay(board, PictureCells(picture, orientation), 30 + orientation, 60);
            else
                Lay(board, PictureCells(picture, orientation), 97, 98);
            for (int phase = 0; phase < period; ++phase) {
                const Census census = TakeCensus(board);
                const QString where = QStringLiteral("orientation %1, phase %2").arg(orientation).arg(phase);
                QVERIFY2(census.Objects.size() == 1, qPrintable(where + ": " + Tally(census)));
                QCOMPARE(QString::fromStdString(census.Objects[0].Apgcode), apgcode);
                QCOMPARE(QString::fromStdString(census.Entries[0].Name), name);
                QCOMPARE(int(census.Objects[0].Cells.size()), CountLiveCells(board));
                QCOMPARE(census.Objects[0].Period, period);
                Advance(board, 1);
            }
        }
    }

    // Boards of several objects: the tally, most frequent first.
    void boards_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("tally");

        // Two blocks one cell apart: each is stable alone, so two objects.
        QTest::newRow("bi-block") << "OO.OO/OO.OO" << QPoint(10, 10) << "block xs4_33 2";
        QTest::newRow("bi-block across the right edge") << "OO.OO/OO.OO" << QPoint(97, 50) << "block xs4_33 2";
        QTest::newRow("block across the corner") << "OO/OO" << QPoint(99, 99) << "block xs4_33 1";
        QTest::newRow("block beside a beehive, diagonally two apart")
            << "OO...../OO...../....OO./...O..O/....OO." << QPoint(40, 40) << "block xs4_33 1, beehive xs6_696 1";
        QTest::newRow("blinker and block apart")
            << "OOO..../......./......./....OO./....OO." << QPoint(0, 0) << "blinker xp2_7 1, block xs4_33 1";
        QTest::newRow("two gliders across the bottom edge")
            << ".O.....O./..O.....O/OOO...OOO" << QPoint(20, 98) << "glider xq4_153 2";
        QTest::newRow("a beacon and its blocks' neighbour")
            << "OO....../O......./...O..../..OO..../......OO/......OO" << QPoint(60, 5)
            << "beacon xp2_318c 1, block xs4_33 1";
        // A lone cell dies: not periodic, and apart from the block.
        QTest::newRow("block and a lone cell") << "OO../OO../..../...O" << QPoint(5, 70)
                                                << "block xs4_33 1, unsettled  1";
        // A still life that is no common one gets its description.
        QTest::newRow("unnamed still life, 14 cells")
            << "OO...OO/O.O.O.O/..O.O../.OO.OO." << QPoint(50, 50) << "still life, 14 cells xs14_39e0e93 1";
        QTest::newRow("empty board") << "" << QPoint(0, 0) << "";
    }

    void boards()
    {
        QFETCH(QString, picture);
        QFETCH(QPoint, at);
        QFETCH(QString, tally);

        Plane board;
        Clear(board);
        Lay(board, PictureCells(picture), at.x(), at.y());
        const Census census = TakeCensus(board);
        QCOMPARE(Tally(census), tally);
    }

    // Every live cell of a settled soup belongs to exactly one object, and a
    // board of only still lifes and oscillators comes back after the least
    // common multiple of their periods.
    void settledSoups_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::addRow("soup %u", seed) << seed;
    }

    void settledSoups()
    {
        QFETCH(unsigned, seed);
        Plane board;
        SeedSoup(board, seed);
        Advance(board, 3000);
        const Census census = TakeCensus(board);

        Plane owned;
        Clear(owned);
        int cells = 0;
        for (const CensusObject &object : census.Objects) {
            for (const Cell &cell : object.Cells) {
                QVERIFY(board[cell.X][cell.Y] == 1);
                QCOMPARE(int(owned[cell.X][cell.Y]), 0);
                owned[cell.X][cell.Y] = 1;
            }
            cells += int(object.Cells.size());
        }
        QCOMPARE(cells, CountLiveCells(board));
        const int tallied = std::accumulate(census.Entries.begin(), census.Entries.end(), 0,
                                            [](int sum, const CensusEntry &entry) { return sum + entry.Cells; });
        QCOMPARE(tallied, cells);

        int period = 1;
        bool stays = true;
        for (const CensusObject &object : census.Objects) {
            stays = stays && (object.Kind == ObjectKind::StillLife || object.Kind == ObjectKind::Oscillator);
            if (object.Period > 0)
                period = std::lcm(period, object.Period);
        }
        if (stays) {
            Plane later;
            std::memcpy(later, board, sizeof board);
            Advance(later, period);
            QVERIFY(std::memcmp(later, board, sizeof board) == 0);
        }
        QVERIFY(census.Entries.size() > 0);
    }

    // A still life wider than the 40 x 40 box gets the oversized code of its
    // class: a barge drawn out along the diagonal to 45 x 45 cells,
    //
    //   . O . . .
    //   O . O . .
    //   . O . O .     88 cells on two neighbouring diagonals
    //   . . O . O
    //   . . . O .
    void oversizedStillLife()
    {
        Plane board;
        Clear(board);
        for (int i = 0; i < 44; ++i) {
            board[(80 + i + 1) % PlaneSize][(10 + i) % PlaneSize] = 1;
            board[(80 + i) % PlaneSize][(10 + i + 1) % PlaneSize] = 1;
        }
        QCOMPARE(Tally(TakeCensus(board)), QStringLiteral("still life, 88 cells ov_s88 1"));
    }

    // Another rule: codes, no names; a rule with birth on no neighbours
    // separates nothing.
    void otherRules()
    {
        Plane board;
        Clear(board);
        Lay(board, PictureCells("OO/OO"), 10, 10);
        Lay(board, PictureCells("OOO"), 50, 50);
        QCOMPARE(Tally(TakeCensus(board, HighLifeTable())),
                 QStringLiteral("oscillator, period 2 xp2_7 1, still life, 4 cells xs4_33 1"));

        RuleTable birthOnNothing = ConwayRuleTable();
        birthOnNothing[0] = 1;
        const Census census = TakeCensus(board, birthOnNothing);
        QCOMPARE(census.Objects.size(), std::size_t(1));
        QCOMPARE(census.Objects[0].Cells.size(), std::size_t(7));
        QCOMPARE(census.Objects[0].Kind, ObjectKind::Unsettled);
    }

    // A rule that tells directions apart (born of a north neighbour alone,
    // nothing surviving): a cell moves south, one cell a generation, and
    // two in a row two apart are two such ships; two in a column, the
    // same shape turned, are one object that is no ship.
    void directionalRule()
    {
        RuleTable northBirth{};
        northBirth[std::size_t(RuleTableIndex(false, 1u << 1))] = 1;
        Plane board;
        Clear(board);
        Lay(board, PictureCells("O.O"), 10, 10);
        Census census = TakeCensus(board, northBirth);
        QCOMPARE(census.Objects.size(), std::size_t(2));
        for (const CensusObject &object : census.Objects) {
            QCOMPARE(object.Kind, ObjectKind::Spaceship);
            QCOMPARE(object.Period, 1);
            QCOMPARE(object.Dx, 0);
            QCOMPARE(object.Dy, 1);
        }

        Clear(board);
        Lay(board, PictureCells("O/./O"), 10, 10);
        census = TakeCensus(board, northBirth);
        QCOMPARE(census.Objects.size(), std::size_t(1));
        QVERIFY(census.Objects[0].Kind != ObjectKind::Spaceship);
    }

    // What an object without a common name is called; a speed is its move
    // in one period over the period, reduced.
    void descriptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("period");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("description");
        QTest::newRow("still life") << int(ObjectKind::StillLife) << 1 << QPoint() << 14 << "still life, 14 cells";
        QTest::newRow("one cell") << int(ObjectKind::StillLife) << 1 << QPoint() << 1 << "still life, 1 cell";
        QTest::newRow("oscillator") << int(ObjectKind::Oscillator) << 3 << QPoint() << 16 << "oscillator, period 3";
        QTest::newRow("diagonal") << int(ObjectKind::Spaceship) << 4 << QPoint(1, -1) << 5
                                  << "spaceship, period 4, c/4 diagonal";
        QTest::newRow("orthogonal, reduced") << int(ObjectKind::Spaceship) << 4 << QPoint(0, 2) << 9
                                             << "spaceship, period 4, c/2 orthogonal";
        QTest::newRow("light speed") << int(ObjectKind::Spaceship) << 1 << QPoint(-1, 0) << 2
                                     << "spaceship, period 1, c orthogonal";
        QTest::newRow("two cells in three") << int(ObjectKind::Spaceship) << 3 << QPoint(2, 0) << 20
                                            << "spaceship, period 3, 2c/3 orthogonal";
        QTest::newRow("oblique") << int(ObjectKind::Spaceship) << 6 << QPoint(2, 1) << 30
                                 << "spaceship, period 6, (2,1)c/6 oblique";
        QTest::newRow("unsettled") << int(ObjectKind::Unsettled) << 0 << QPoint() << 7 << "unsettled";
    }

    void descriptions()
    {
        QFETCH(int, kind);
        QFETCH(int, period);
        QFETCH(QPoint, move);
        QFETCH(int, cells);
        QFETCH(QString, description);
        QCOMPARE(QString::fromStdString(DescribeObject(ObjectKind(kind), period, move.x(), move.y(), cells)),
                 description);
    }

    // The format's corners: empty strips, runs of zeros, trailing zeros.
    void extendedWechsler_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("code");
        QTest::newRow("one cell") << "O" << "1";
        QTest::newRow("a column of five") << "O/O/O/O/O" << "v";
        QTest::newRow("two strips") << "O/./././././O" << "1z2";
        QTest::newRow("an empty strip between") << "O/././././././././././O" << "1zz2";
        QTest::newRow("gaps of one to four") << "O.O..O...O....O" << "101w1x1y01";
        QTest::newRow("trailing zeros left out") << "O...../././././.....O" << "1zy11";
    }

    void extendedWechsler()
    {
        QFETCH(QString, picture);
        QFETCH(QString, code);
        QCOMPARE(QString::fromStdString(ExtendedWechsler(PictureCells(picture))), code);
    }
};

QTEST_GUILESS_MAIN(CensusTest)
#include "tst_census.moc"
