// Any rule through the engine: the window's generation (ComputeNextGeneration
// with SetGenerationRule) and planes of one's own (AdvancePlane), against a
// cell-by-cell evaluation written here from the published pictures of
// Hensel's classes, over random boards on which every class occurs; MAP
// rules that tell directions apart, against their published encoding; and
// the rules with B0, stored so that the background does not flash.
#include "engine/Board.h"
#include "engine/PlaneRule.h"
#include "engine/Rule.h"

#include <QtTest>
#include <random>

namespace {

// The published picture of each class of 1 to 4 neighbours, the cell in the
// middle; 5 to 7 are the complements of 3 to 1, letter for letter.
const char *const Pictures[][2] = {
    {"1c", "O../.../..."}, {"1e", ".O./.../..."}, {"2c", "O.O/.../..."}, {"2e", ".O./O../..."},
    {"2k", ".O./.../..O"}, {"2a", "OO./.../..."}, {"2i", ".O./.../.O."}, {"2n", "O../.../..O"},
    {"3c", "O.O/.../..O"}, {"3e", ".O./O.O/..."}, {"3k", ".O./O../..O"}, {"3a", "OO./O../..."},
    {"3i", "O../O../O.."}, {"3n", "O.O/O../..."}, {"3y", "O.O/.../.O."}, {"3q", "O../O../..O"},
    {"3j", "..O/..O/.O."}, {"3r", ".OO/.../.O."}, {"4c", "O.O/.../O.O"}, {"4e", ".O./O.O/.O."},
    {"4k", ".OO/O../..O"}, {"4a", "O../O../OO."}, {"4i", "O.O/O.O/..."}, {"4n", "O../O../O.O"},
    {"4y", "O.O/.../OO."}, {"4q", "OO./O../..O"}, {"4j", "..O/O.O/.O."}, {"4r", ".OO/..O/.O."},
    {"4t", "OOO/.../.O."}, {"4w", "O../O../.OO"}, {"4z", "OO./.../.OO"},
};

// A neighbourhood as nine bits, row by row from the top left, the cell
// itself (bit 4) left out.
using Grid = std::array<std::array<bool, 3>, 3>;

int KeyOf(const Grid &grid)
{
    int key = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (grid[row][column] && !(row == 1 && column == 1))
                key |= 1 << (row * 3 + column);
    return key;
}

// The class name of every neighbourhood, from the pictures turned and
// mirrored in the plane.
const QHash<int, QString> &ClassByKey()
{
    static const QHash<int, QString> classes = [] {
        QHash<int, QString> map;
        auto add = [&](Grid grid, const QString &name) {
            for (int turn = 0; turn < 4; ++turn) {
                Grid mirrored = grid;
                for (auto &row : mirrored)
                    std::swap(row[0], row[2]);
                map.insert(KeyOf(grid), name);
                map.insert(KeyOf(mirrored), name);
                Grid turned{};
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 3; ++column)
                        turned[row][column] = grid[2 - column][row];
                grid = turned;
            }
        };
        add(Grid{}, QStringLiteral("0"));
        Grid full{};
        for (auto &row : full)
            row.fill(true);
        add(full, QStringLiteral("8"));
        for (const auto &picture : Pictures) {
            const QString name = QString::fromLatin1(picture[0]);
            Grid grid{}, complement{};
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column) {
                    grid[row][column] = picture[1][row * 4 + column] == 'O';
                    complement[row][column] = !grid[row][column];
                }
            add(grid, name);
            if (name[0] != u'4')
                add(complement, QString::number(8 - name[0].digitValue()) + name[1]);
        }
        return map;
    }();
    return classes;
}

QSet<QString> ClassesOfCount(int count)
{
    QSet<QString> classes;
    for (const QString &name : ClassByKey())
        if (name[0].digitValue() == count)
            classes.insert(name);
    return classes;
}

// The classes a part of a rule names: digits, each alone (all its classes)
// or with letters, or with "-" and the letters it leaves out.
QSet<QString> ClassesOfPart(const QString &part)
{
    QSet<QString> on;
    for (int at = 0; at < part.size();) {
        const int count = part[at++].digitValue();
        const bool minus = at < part.size() && part[at] == u'-';
        at += minus;
        QSet<QString> letters;
        while (at < part.size() && part[at].isLetter())
            letters.insert(QString::number(count) + part[at++]);
        on |= letters.isEmpty() ? ClassesOfCount(count) : minus ? ClassesOfCount(count) - letters : letters;
    }
    return on;
}

struct Expected {
    QSet<QString> Births, Survivals;
};

// "B.../S..." in the test's own reading.
Expected ExpectedOf(const QString &rule)
{
    const QStringList parts = rule.split(u'/');
    return {ClassesOfPart(parts[0].mid(1)), ClassesOfPart(parts[1].mid(1))};
}

QString ClassAt(const Plane &plane, int x, int y)
{
    Grid grid{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid[row][column] =
                plane[(x + column - 1 + PlaneSize) % PlaneSize][(y + row - 1 + PlaneSize) % PlaneSize] != 0;
    return ClassByKey().value(KeyOf(grid));
}

// One generation of the true rule, cell by cell.
void Evaluate(const Expected &rule, const Plane &current, Plane &next)
{
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            next[x][y] = (current[x][y] ? rule.Survivals : rule.Births).contains(ClassAt(current, x, y));
}

void RandomPlane(Plane &plane, std::mt19937 &random, double density)
{
    std::bernoulli_distribution alive(density);
    for (auto &column : plane)
        for (auto &cell : column)
            cell = alive(random);
}

bool SamePlane(const Plane &a, const Plane &b)
{
    return std::memcmp(a, b, sizeof(Plane)) == 0;
}

void Complement(const Plane &plane, Plane &complement)
{
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            complement[x][y] = plane[x][y] ^ 1;
}

// A rule of random births and survivals on every class (none on 0
// neighbours, so no B0), written with every letter spelled out.
QString RandomRule(std::mt19937 &random)
{
    std::bernoulli_distribution on(0.5), whole(0.2);
    QString text;
    for (const QString &part : {QStringLiteral("B"), QStringLiteral("S")}) {
        text += part;
        for (int count = 0; count <= 8; ++count) {
            if (count == 0 && part == u'B')
                continue;
            QStringList letters;
            for (const QString &name : ClassesOfCount(count))
                if (on(random))
                    letters << name.mid(1);
            if (whole(random))
                letters = {QString()};
            if (letters.isEmpty())
                continue;
            letters.sort();
            text += QString::number(count) + letters.join(QString());
        }
        if (part == u'B')
            text += u'/';
    }
    return text;
}

QString Named(const char *rule)
{
    return QString::fromLatin1(rule);
}

// A MAP rule's outcomes by configuration: the 3 x 3 cells read row by row
// from the top left, weights 256 down to 1, the cell itself 16.
using MapOutcomes = std::array<bool, 512>;

int ConfigurationAt(const Plane &plane, int x, int y)
{
    int configuration = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            configuration = configuration * 2 +
                            plane[(x + column - 1 + PlaneSize) % PlaneSize][(y + row - 1 + PlaneSize) % PlaneSize];
    return configuration;
}

void EvaluateMap(const MapOutcomes &outcomes, const Plane &current, Plane &next)
{
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            next[x][y] = outcomes[std::size_t(ConfigurationAt(current, x, y))];
}

// The published encoding: bit n of the string is configuration n, six bits
// a base64 character, the first bit highest.
std::string MapText(const MapOutcomes &outcomes)
{
    const char *base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text = "MAP";
    for (int at = 0; at < 516; at += 6) {
        int sextet = 0;
        for (int n = at; n < at + 6; ++n)
            sextet = sextet * 2 + (n < 512 && outcomes[std::size_t(n)]);
        text += base64[sextet];
    }
    return text;
}

// Random outcomes, with birth on no neighbours and survival on eight as
// asked.
MapOutcomes RandomMap(std::mt19937 &random, bool birthOnZero, bool survivalOnEight)
{
    std::bernoulli_distribution on(0.5);
    MapOutcomes outcomes;
    for (bool &outcome : outcomes)
        outcome = on(random);
    outcomes[0] = birthOnZero;
    outcomes[511] = survivalOnEight;
    return outcomes;
}

// Runs rule from start, the board stored at generation 0, for generations
// generations, by the window's generation and on planes of one's own, both
// with the scans given: each
// stored board must be the true one that evaluate(current, next) leads to,
// complemented where Rule::StoredComplemented says.
template <typename Evaluate>
void FollowStoredBoards(const Rule &rule, PlaneScans scans, const Plane &start, int generations, Evaluate &&evaluate)
{
    SetGenerationRule(rule, scans);
    SimulationState = TSimulationState();
    std::memcpy(CurrentPlane, start, sizeof CurrentPlane);
    Plane truth, own;
    if (rule.StoredComplemented(0))
        Complement(start, truth);
    else
        std::memcpy(truth, start, sizeof truth);
    std::memcpy(own, start, sizeof own);
    for (int generation = 1; generation <= generations; ++generation) {
        Plane next, shown, ownNext;
        evaluate(truth, next);
        std::memcpy(truth, next, sizeof truth);
        if (rule.StoredComplemented(generation))
            Complement(truth, shown);
        else
            std::memcpy(shown, truth, sizeof shown);
        ++SimulationState.GenerationCount;
        ComputeNextGeneration();
        CommitGeneration();
        QVERIFY2(SamePlane(CurrentPlane, shown), qPrintable(QStringLiteral("generation %1").arg(generation)));
        AdvancePlane(own, ownNext, rule, generation - 1, scans);
        std::memcpy(own, ownNext, sizeof own);
        QVERIFY(SamePlane(own, shown));
    }
}

} // namespace

class GenerationRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetGenerationRule(Rule::Conway());
        SimulationState = TSimulationState();
    }

    void everyClassIsTested()
    {
        QCOMPARE(int(ClassByKey().size()), 256);
        int classes = 0;
        for (int count = 0; count <= 8; ++count)
            classes += int(ClassesOfCount(count).size());
        QCOMPARE(classes, 51);
    }

    void rulesAgainstCellByCell_data()
    {
        QTest::addColumn<QString>("rule");

        for (const char *rule : {"B3/S23", "B36/S23", "B3678/S34678", "B2/S", "B3/S012345678", "B1357/S1357",
                                 "B35678/S5678", "B2-a/S12", "B37/S2-i34q", "B3/S2-i34q", "B2ci3ai4c8/S02ae3eijkq4iz5ar6i7e"})
            QTest::newRow(rule) << Named(rule);
        std::mt19937 random(2026);
        for (int i = 0; i < 24; ++i) {
            const QString rule = RandomRule(random);
            QTest::addRow("random rule %d: %s", i, qPrintable(rule)) << rule;
        }
    }

    // Births and survivals of every class, on random boards of several
    // densities, by the window's generation and on planes of one's own.
    void rulesAgainstCellByCell()
    {
        QFETCH(QString, rule);

        std::string error;
        const std::optional<Rule> value = Rule::Parse(rule.toStdString(), error);
        QVERIFY2(value, error.c_str());
        const Expected expected = ExpectedOf(rule);
        SetGenerationRule(*value);
        QVERIFY(GenerationRule() == *value);

        std::mt19937 random(qHash(rule));
        QSet<QString> seen;
        for (const double density : {0.2, 0.5, 0.8}) {
            RandomPlane(CurrentPlane, random, density);
            for (int x = 0; x < PlaneSize; ++x)
                for (int y = 0; y < PlaneSize; ++y)
                    seen.insert(ClassAt(CurrentPlane, x, y) + (CurrentPlane[x][y] ? u'+' : u'-'));
            Plane evaluated, own;
            Evaluate(expected, CurrentPlane, evaluated);
            // With the processor's vector scans, and with the portable ones.
            for (const PlaneScans scans : {PlaneScans::Fastest, PlaneScans::Portable}) {
                SetGenerationRule(*value, scans);
                SimulationState.GenerationCount = 1;
                ComputeNextGeneration();
                QVERIFY(SamePlane(NextPlane, evaluated));
                AdvancePlane(CurrentPlane, own, *value, 0, scans);
                QVERIFY(SamePlane(own, evaluated));
            }
        }
        // Each class, for a dead cell and a live one.
        QCOMPARE(int(seen.size()), 102);
    }

    // Over the random rules, every class is both on and off for births and
    // for survivals, so that each is exercised both ways.
    void randomRulesTurnEveryClassBothWays()
    {
        std::mt19937 random(2026);
        QHash<QString, int> on;
        for (int i = 0; i < 24; ++i) {
            const Expected expected = ExpectedOf(RandomRule(random));
            for (const QString &name : expected.Births)
                ++on[u'B' + name];
            for (const QString &name : expected.Survivals)
                ++on[u'S' + name];
        }
        for (const QString &name : ClassByKey()) {
            if (name != u'0')
                QVERIFY2(on.value(u'B' + name) > 0 && on.value(u'B' + name) < 24, qPrintable(name));
            QVERIFY2(on.value(u'S' + name) > 0 && on.value(u'S' + name) < 24, qPrintable(name));
        }
    }

    void withBirthOnZero_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("survivalOnEight");

        QTest::newRow("B0/S: flashes in truth") << Named("B0/S") << false;
        QTest::newRow("B03/S23") << Named("B03/S23") << false;
        QTest::newRow("B02-a/S1c3") << Named("B02-a/S1c3") << false;
        QTest::newRow("B0/S8") << Named("B0/S8") << true;
        QTest::newRow("B0123478/S01234678: Conway's complement") << Named("B0123478/S01234678") << true;
        QTest::newRow("B012-k/S4-a678") << Named("B012-k/S4-a678") << true;
    }

    // As the generation cycle runs it (count, compute, commit), the board
    // stored is the true board at even generations and its complement at
    // odd ones without S8; with S8 always its complement.
    void withBirthOnZero()
    {
        QFETCH(QString, rule);
        QFETCH(bool, survivalOnEight);

        std::string error;
        const std::optional<Rule> value = Rule::Parse(rule.toStdString(), error);
        QVERIFY2(value, error.c_str());
        const Expected expected = ExpectedOf(rule);
        for (int generation = 0; generation <= 12; ++generation)
            QCOMPARE(value->StoredComplemented(generation), survivalOnEight || generation % 2 == 1);
        std::mt19937 random(qHash(rule));
        Plane start;
        RandomPlane(start, random, 0.3);
        FollowStoredBoards(*value, PlaneScans::Fastest, start, 12,
                           [&](const Plane &current, Plane &next) { Evaluate(expected, current, next); });
    }

    void mapRulesAgainstCellByCell_data()
    {
        QTest::addColumn<bool>("birthOnZero");
        QTest::addColumn<bool>("survivalOnEight");
        QTest::addColumn<int>("seed");

        for (int seed = 1; seed <= 6; ++seed)
            QTest::addRow("random MAP rule %d", seed) << false << (seed % 2 == 0) << seed;
        QTest::newRow("B0 without S8") << true << false << 7;
        QTest::newRow("B0 without S8, another") << true << false << 8;
        QTest::newRow("B0 with S8") << true << true << 9;
        QTest::newRow("B0 with S8, another") << true << true << 10;
    }

    // Rules that tell directions apart, over generations on a random board,
    // by the window's generation and on planes of one's own, with the
    // vector scans and the portable ones; a B0 rule stored as the
    // complement where Rule::StoredComplemented says.
    void mapRulesAgainstCellByCell()
    {
        QFETCH(bool, birthOnZero);
        QFETCH(bool, survivalOnEight);
        QFETCH(int, seed);

        std::mt19937 random{std::uint32_t(seed)};
        const MapOutcomes outcomes = RandomMap(random, birthOnZero, survivalOnEight);
        std::string error;
        const std::optional<Rule> value = Rule::Parse(MapText(outcomes), error);
        QVERIFY2(value, error.c_str());
        QVERIFY(!value->IsIsotropic());
        Plane start;
        RandomPlane(start, random, 0.4);
        for (const PlaneScans scans : {PlaneScans::Fastest, PlaneScans::Portable}) {
            FollowStoredBoards(*value, scans, start, 6,
                               [&](const Plane &current, Plane &next) { EvaluateMap(outcomes, current, next); });
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Born of a north neighbour alone, nothing surviving: a cell moves one
    // cell south (y grows downwards) each generation, across the wrap.
    void northBirthMovesSouth()
    {
        MapOutcomes outcomes{};
        outcomes[128] = true;
        std::string error;
        SetGenerationRule(*Rule::Parse(MapText(outcomes), error));
        std::memset(CurrentPlane, 0, sizeof CurrentPlane);
        CurrentPlane[30][97] = 1;
        for (int generation = 1; generation <= 5; ++generation) {
            ++SimulationState.GenerationCount;
            ComputeNextGeneration();
            CommitGeneration();
            QCOMPARE(CountLiveCells(CurrentPlane), 1);
            QCOMPARE(CurrentPlane[30][(97 + generation) % PlaneSize], std::uint8_t(1));
        }
    }

    // An empty board under B0 without S8 alternates in truth between empty
    // and full; as stored, it stays empty.
    void emptyBackgroundDoesNotFlash()
    {
        std::string error;
        SetGenerationRule(*Rule::Parse("B0/S", error));
        std::memset(CurrentPlane, 0, sizeof CurrentPlane);
        for (int generation = 1; generation <= 4; ++generation) {
            ++SimulationState.GenerationCount;
            ComputeNextGeneration();
            int live = 0;
            for (int x = 0; x < PlaneSize; ++x)
                for (int y = 0; y < PlaneSize; ++y)
                    live += NextPlane[x][y];
            QCOMPARE(live, 0);
            CommitGeneration();
        }
    }

    // The count wraps from 2147483647 to -2147483648: the parity still
    // alternates.
    void parityAcrossTheWrap()
    {
        std::string error;
        const Rule rule = *Rule::Parse("B03/S23", error);
        SetGenerationRule(rule);
        std::mt19937 random(7);
        RandomPlane(CurrentPlane, random, 0.3);
        Plane own;
        SimulationState.GenerationCount = -2147483647 - 1; // NextPlane stored at an even generation
        AdvancePlane(CurrentPlane, own, rule, 2147483647);
        ComputeNextGeneration();
        QVERIFY(SamePlane(NextPlane, own));
    }
};

QTEST_GUILESS_MAIN(GenerationRuleTest)
#include "tst_generationrule.moc"
