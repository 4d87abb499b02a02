// The soup search against plain simulations written here: the packed
// generation cell for cell, each soup's settling generation and period
// against a search that keeps every board, the same soups from one worker
// and from two, and a stop that loses nothing it counted.
#include "engine/Rule.h"
#include "search/SoupSearch.h"
#include "support/ParsedRule.h"

#include <QtTest>

#include <map>
#include <random>
#include <sstream>

namespace {

using Cells = std::array<std::uint8_t, PlaneCells>;

// A rule table from the counts that give birth and survival.
RuleTable TotalisticTable(std::initializer_list<int> births, std::initializer_list<int> survivals)
{
    // Index bit 8 is the cell itself and bits 0 to 7 are its neighbours. For example, index 263
    // (256 | 7) is a live cell with three live neighbours, so its entry is looked up in survivals.
    // An empty list, as in Seeds' survival, turns every such entry off.
    RuleTable table{};
    for (int index = 0; index < 512; ++index) {
        const int count = std::popcount(unsigned(index & 0xFF));
        const bool alive = index & 256;
        const auto &counts = alive ? survivals : births;
        table[std::size_t(index)] = std::find(counts.begin(), counts.end(), count) != counts.end();
    }
    return table;
}

// The generation written the plain way: every cell's neighbourhood gathered
// with modular arithmetic and looked up in the table.
Cells ReferenceStep(const Cells &board, const RuleTable &table)
{
    Cells next{};
    // Adding PlaneSize before the modulo wraps -1 to PlaneSize - 1, so the board is a torus. Cells
    // are stored at x * PlaneSize + y.
    const auto at = [&](int x, int y) {
        return board[std::size_t(((x + PlaneSize) % PlaneSize) * PlaneSize + (y + PlaneSize) % PlaneSize)];
    };
    // This order fixes which neighbour each index bit stands for: bit 0 is (-1,-1), bit 3 is west
    // and bit 7 is (1,1).
    static constexpr int Offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y) {
            int neighbourhood = 0;
            for (int bit = 0; bit < 8; ++bit)
                neighbourhood |= at(x + Offsets[bit][0], y + Offsets[bit][1]) << bit;
            // A live cell whose only live neighbour is west (bit 3) reads entry 256 | 8 = 264.
            next[std::size_t(x * PlaneSize + y)] = table[std::size_t(at(x, y) << 8 | neighbourhood)];
        }
    return next;
}

RuleTable TableOf(const char *rule)
{
    return Parsed(rule).Table();
}

// Half the entries on, at random; entry 0 as asked (1: B0).
RuleTable RandomTable(unsigned seed, bool bornOnNothing)
{
    // Entry 0 is written after the random fill, so it always takes the asked value.
    RuleTable table{};
    std::mt19937 random(seed);
    for (auto &entry : table)
        entry = random() % 2;
    table[0] = bornOnNothing;
    return table;
}

// Only the cells by the seams of the packing and of the torus: columns
// 0, 63, 64 and 99 and the rows 0 and 99, with their neighbours inside.
PackedBoard SeamsOnly(const PackedBoard &board)
{
    // Columns 63 and 64 are where a row moves from one 64-bit word to the next. Together with the
    // torus edges, these are where shifts and wrapping are easiest to get wrong.
    PackedBoard seams;
    const auto nearSeam = [](int v, std::initializer_list<int> seams) {
        // Within one of a seam keeps both sides of it. For example, x = 1 and x = 98 are kept for
        // the seams at 0 and 99.
        return std::any_of(seams.begin(), seams.end(), [v](int seam) { return std::abs(v - seam) <= 1; });
    };
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (board.Cell(x, y) && (nearSeam(x, {0, 63, 64, PlaneSize - 1}) || nearSeam(y, {0, PlaneSize - 1})))
                seams.SetCell(x, y);
    return seams;
}

Cells CellsOf(const PackedBoard &board)
{
    Plane plane;
    UnpackBoard(board, plane);
    Cells cells;
    // Reads PlaneCells cells in a row starting from the plane's first cell, flattening it into the
    // same layout ReferenceStep indexes.
    std::copy(&plane[0][0], &plane[0][0] + PlaneCells, cells.begin());
    return cells;
}

// The first repetition found by keeping every board whole.
struct Settling {
    bool Settled = false;
    std::int64_t At = 0, Period = 0;
};

// Every board is kept in a map together with the generation it first appeared. The first board
// that comes back gives At as that first generation and Period as the gap. For example, a still
// life reached at generation 5 is seen again at 6, giving At 5 and Period 1. If nothing repeats
// within the limit, the result is left unsettled.
Settling ReferenceSettling(Cells board, const RuleTable &table, std::int64_t limit)
{
    std::map<Cells, std::int64_t> seen{{board, 0}};
    for (std::int64_t generation = 1; generation <= limit; ++generation) {
        board = ReferenceStep(board, table);
        const auto [where, fresh] = seen.emplace(board, generation);
        if (!fresh)
            return {true, where->second, generation - where->second};
    }
    return {};
}

// A census that only counts cells, so that the tally's sums can be checked.
std::vector<ObjectCount> CountCells(const Plane &board, const RuleTable &)
{
    std::int64_t live = 0;
    for (const auto &column : board)
        for (const std::uint8_t cell : column)
            live += cell;
    return {{"cells", live}};
}

std::string CsvOf(const SoupSearch &search)
{
    std::string csv;
    // The writer takes each chunk and returns true to go on. If WriteCsv reports failure, the
    // result is "failed", which no real comparison will match.
    const bool ok = search.WriteCsv([&](const char *data, std::size_t size) {
        csv.append(data, size);
        return true;
    });
    return ok ? csv : "failed";
}

void WaitUntilEnded(const SoupSearch &search)
{
    // Polls with events processed for up to 120 seconds before failing.
    QTRY_VERIFY_WITH_TIMEOUT(!search.Running(), 120000);
}

} // namespace

class TestSoupSearch : public QObject
{
    Q_OBJECT

private slots:
    void packedGenerations_data();
    void packedGenerations();
    void soupsSettleAsAPlainSimulationSays_data();
    void soupsSettleAsAPlainSimulationSays();
    void soupsAreTheSameEverywhere();
    void sameSoupsWithOneWorkerAndTwo();
    void stopLosesNothingCounted();
    void generationLimit();
};

void TestSoupSearch::packedGenerations_data()
{
    QTest::addColumn<RuleTable>("table");
    QTest::addColumn<double>("density");
    QTest::addColumn<bool>("seams");
    QTest::newRow("Conway from a soup") << ConwayRuleTable() << 0.5 << false;
    QTest::newRow("Conway from a sparse board") << ConwayRuleTable() << 0.08 << false;
    QTest::newRow("Conway by the seams") << ConwayRuleTable() << 0.5 << true;
    QTest::newRow("HighLife") << TotalisticTable({3, 6}, {2, 3}) << 0.4 << false;
    QTest::newRow("Seeds") << TotalisticTable({2}, {}) << 0.05 << false;
    QTest::newRow("Day & Night") << TotalisticTable({3, 6, 7, 8}, {3, 4, 6, 7, 8}) << 0.5 << false;
    QTest::newRow("birth on 0, survival on 8") << TotalisticTable({0, 1}, {8}) << 0.5 << false;
    QTest::newRow("every count of both") << TotalisticTable({0, 2, 4, 6, 8}, {1, 3, 5, 7}) << 0.5 << false;
    // Not totalistic: the rule's diagram.
    RuleTable arbitrary{};
    std::mt19937 random(7);
    for (auto &entry : arbitrary)
        entry = random() % 2;
    QTest::newRow("a table that tells neighbourhoods apart") << arbitrary << 0.5 << false;
    QTest::newRow("tlife") << TableOf("B3/S2-i34q") << 0.5 << false;
    QTest::newRow("tlife by the seams") << TableOf("B3/S2-i34q") << 0.5 << true;
    QTest::newRow("B2-a/S12") << TableOf("B2-a/S12") << 0.3 << false;
    QTest::newRow("B2-a/S12 by the seams") << TableOf("B2-a/S12") << 0.3 << true;
    QTest::newRow("a rule of many classes")
        << TableOf("B2ce3aeijr4-acjk5ceiq6n7c/S1e2-ak3cny4aeqz5-ekr6ac7e8") << 0.4 << false;
    QTest::newRow("a rule telling apart 4 only") << TableOf("B34w/S4-t") << 0.5 << false;
    for (const unsigned seed : {7u, 11u, 2026u}) {
        const QByteArray row = "random table, seed " + QByteArray::number(seed);
        QTest::newRow(row) << RandomTable(seed, false) << 0.5 << false;
        QTest::newRow(row + ", by the seams") << RandomTable(seed, false) << 0.5 << true;
        QTest::newRow(row + ", born on nothing") << RandomTable(seed, true) << 0.5 << false;
    }
    QTest::newRow("random table, born on nothing, sparse") << RandomTable(99, true) << 0.02 << false;
    // B0 rules as the window steps them, the board stored complemented.
    for (const char *text : {"B0123478/S01234678", "B03/S23", "B0/S8", "B02c3-a/S1e2-k8"}) {
        std::string error;
        const Rule rule = *Rule::Parse(text, error);
        for (const std::int32_t generation : {0, 1}) {
            const QByteArray row = QByteArray(text) + " stored, from generation " + QByteArray::number(generation);
            QTest::newRow(row) << rule.StoredStep(generation) << 0.5 << false;
        }
    }
}

void TestSoupSearch::packedGenerations()
{
    QFETCH(RuleTable, table);
    QFETCH(double, density);
    QFETCH(bool, seams);
    const PackedRule rule(table);
    // The packed rule must build a diagram exactly when the table is not totalistic.
    QCOMPARE(rule.DiagramNodes() > 0, !rule.Totalistic());
    // Soup 3 of seed "cells" is the same on every run, so a failing generation can be reproduced.
    PackedBoard board = SoupSource("cells", density).Soup(3);
    if (seams)
        board = SeamsOnly(board);
    Cells reference = CellsOf(board);
    for (int generation = 1; generation <= 30; ++generation) {
        PackedBoard next;
        // The result goes to a separate board, which then replaces the old one.
        rule.Advance(board, next);
        board = next;
        reference = ReferenceStep(reference, table);
        QVERIFY2(CellsOf(board) == reference, qPrintable(QString("generation %1").arg(generation)));
        // Nothing past column 99.
        for (const std::uint64_t high : board.High)
            QCOMPARE(high >> (PlaneSize - 64), std::uint64_t(0));
    }
}

void TestSoupSearch::soupsSettleAsAPlainSimulationSays_data()
{
    QTest::addColumn<RuleTable>("table");
    QTest::addColumn<double>("density");
    QTest::addColumn<int>("soups");
    // The reference keeps every board until one repeats, so each row runs only a few soups.
    QTest::newRow("Conway at 50 %") << ConwayRuleTable() << 0.5 << 3;
    QTest::newRow("Conway at 10 %") << ConwayRuleTable() << 0.1 << 3;
    QTest::newRow("HighLife at 30 %") << TotalisticTable({3, 6}, {2, 3}) << 0.3 << 2;
    QTest::newRow("2x2 at 40 %") << TotalisticTable({3, 6}, {1, 2, 5}) << 0.4 << 2;
    QTest::newRow("tlife at 50 %") << TableOf("B3/S2-i34q") << 0.5 << 2;
}

// The single runner is reused for every soup. Each soup's record must match the full-board
// reference in settling generation and period.
void TestSoupSearch::soupsSettleAsAPlainSimulationSays()
{
    QFETCH(RuleTable, table);
    QFETCH(double, density);
    QFETCH(int, soups);
    const SoupSource source("settling", density);
    const PackedRule rule(table);
    SoupRunner runner;
    constexpr std::int64_t Limit = 20000;
    for (int index = 0; index < soups; ++index) {
        const std::optional<SoupRecord> record = SoupSearch::RunSoup(source, index, rule, Limit, CountCells, runner);
        QVERIFY(record);
        const Settling expected = ReferenceSettling(CellsOf(source.Soup(index)), table, Limit);
        const QString soup = QString("soup %1").arg(index);
        // Without this check, two unsettled results would compare equal and prove nothing.
        QVERIFY2(expected.Settled, qPrintable(soup + " settles within the limit"));
        QCOMPARE(record->Settled, expected.Settled);
        QCOMPARE(record->SettledAt, expected.At);
        QCOMPARE(record->Period, expected.Period);
        QCOMPARE(record->Objects.size(), std::size_t(1));
        // With CountCells as the census, the only object's count must equal the record's
        // Population.
        QCOMPARE(record->Objects[0].Count, std::int64_t(record->Population));
    }
}

void TestSoupSearch::soupsAreTheSameEverywhere()
{
    // A soup depends only on seed, density and index. The seed is case sensitive, and densities 0
    // and 1 give an empty and a full plane.
    const SoupSource source("Brevanor", 0.5);
    QCOMPARE(source.Soup(5), SoupSource("Brevanor", 0.5).Soup(5));
    QVERIFY(!(source.Soup(5) == source.Soup(6)));
    QVERIFY(!(source.Soup(5) == SoupSource("brevanor", 0.5).Soup(5)));
    QCOMPARE(LiveCells(SoupSource("x", 0).Soup(0)), 0);
    QCOMPARE(LiveCells(SoupSource("x", 1).Soup(0)), PlaneCells);
    // The documented generator, pinned: soup 0 of "Brevanor" at 50 %.
    const int live = LiveCells(source.Soup(0));
    // A band around half the plane, for a soup drawn at 50 %.
    QVERIFY2(live > 4700 && live < 5300, qPrintable(QString::number(live)));
    // A std::string seed must give the same soup as the same text passed as a C string.
    QCOMPARE(HashBoard(source.Soup(0)), HashBoard(SoupSource(std::string("Brevanor"), 0.5).Soup(0)));
}

void TestSoupSearch::sameSoupsWithOneWorkerAndTwo()
{
    SearchSettings settings;
    settings.Seed = "workers";
    settings.Soups = 40;
    settings.GenerationLimit = 6000;
    std::string csv[2];
    SearchTally tallies[2];
    // A fresh search runs the same 40 soups, once with one worker and once with two. The tallies
    // and the CSV must not depend on how the work was shared.
    for (int workers = 1; workers <= 2; ++workers) {
        SoupSearch search(CountCells);
        settings.Workers = workers;
        search.Start(settings);
        WaitUntilEnded(search);
        tallies[workers - 1] = search.Snapshot();
        csv[workers - 1] = CsvOf(search);
    }
    QCOMPARE(tallies[0].SoupsDone, std::int64_t(40));
    QCOMPARE(tallies[1].SoupsDone, std::int64_t(40));
    QCOMPARE(tallies[0].Histogram, tallies[1].Histogram);
    QCOMPARE(tallies[0].Objects, tallies[1].Objects);
    QCOMPARE(tallies[0].NotSettled, tallies[1].NotSettled);
    // The list of longest soups is full, and its entries are matched by index.
    QCOMPARE(tallies[0].Longest.size(), std::size_t(SearchTally::LongestKept));
    for (std::size_t i = 0; i < tallies[0].Longest.size(); ++i) {
        QCOMPARE(tallies[0].Longest[i].Index, tallies[1].Longest[i].Index);
        // Settled entries come in order of settling generation, longest first.
        if (i > 0 && tallies[0].Longest[i].Settled)
            QVERIFY(tallies[0].Longest[i - 1].SettledAt >= tallies[0].Longest[i].SettledAt);
    }
    QCOMPARE(csv[0], csv[1]);
    // Header and one line a soup, in index order.
    std::istringstream lines(csv[0]);
    std::string line;
    std::getline(lines, line);
    QCOMPARE(line, std::string(SoupSearch::CsvHeader()));
    // After the header, each line starts with its soup's index: 0, 1, 2 and on. Lines are
    // therefore written in index order, whichever worker finished first.
    for (int index = 0; std::getline(lines, line); ++index)
        QCOMPARE(line.substr(0, line.find(',')), std::to_string(index));
}

void TestSoupSearch::stopLosesNothingCounted()
{
    SoupSearch search(CountCells);
    SearchSettings settings;
    settings.Seed = "stop";
    settings.Workers = 2;
    search.Start(settings);
    // No soup count is set, so the search runs until stopped. The test waits for at least 10 soups
    // to be done.
    QTRY_VERIFY_WITH_TIMEOUT(search.Snapshot().SoupsDone >= 10, 120000);
    search.Stop();
    // Running is already false as Stop returns, so the workers have finished by then.
    QVERIFY(!search.Running());
    const SearchTally tally = search.Snapshot();
    const std::string csv = CsvOf(search);
    // Every soup counted has its line, and each line is what that soup gives.
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    // The source and rule are rebuilt from the same default settings the search used, so each soup
    // can be run again here alone.
    const SoupSource source(settings.Seed, settings.Density);
    const PackedRule rule(settings.Rule);
    SoupRunner runner;
    std::int64_t count = 0, settled = 0;
    while (std::getline(lines, line)) {
        ++count;
        const std::int64_t index = std::stoll(line.substr(0, line.find(',')));
        const auto record = SoupSearch::RunSoup(source, index, rule, settings.GenerationLimit, CountCells, runner);
        // Each line must be exactly the line its soup gives when run again.
        QCOMPARE(line, SoupSearch::CsvLine(*record));
        settled += record->Settled;
    }
    // The line count must equal SoupsDone, and the unsettled lines must equal NotSettled.
    QCOMPARE(count, tally.SoupsDone);
    QCOMPARE(count - settled, tally.NotSettled);
    // A stopped search stays stopped.
    QCOMPARE(search.Snapshot().SoupsDone, tally.SoupsDone);
}

void TestSoupSearch::generationLimit()
{
    // With a limit of 10 generations and default settings otherwise, the three soups are expected
    // never to settle.
    SoupSearch search(CountCells);
    SearchSettings settings;
    settings.Soups = 3;
    settings.GenerationLimit = 10;
    search.Start(settings);
    WaitUntilEnded(search);
    const SearchTally tally = search.Snapshot();
    QCOMPARE(tally.SoupsDone, std::int64_t(3));
    QCOMPARE(tally.NotSettled, std::int64_t(3));
    QCOMPARE(tally.ObjectsTotal, std::int64_t(0));
    // Soup 0's line holds its index, two empty fields, a number, and an empty last field.
    QVERIFY(QString::fromStdString(CsvOf(search)).contains(QRegularExpression("\n0,,,\\d+,\n")));
}

// QTEST_GUILESS_MAIN creates an application without widgets, whose event loop the QTRY waits use.
QTEST_GUILESS_MAIN(TestSoupSearch)
#include "tst_soupsearch.moc"
