// The rule diagram against its table: every entry, the reduction (no node
// testing an input both ways alike, no two nodes alike), and an order no
// worse than any other tried, with as many nodes as the search promised.
#include "engine/Rule.h"
#include "search/RuleDiagram.h"
#include "support/ParsedRule.h"

#include <QtTest>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

Q_DECLARE_METATYPE(RuleTable)

namespace {

RuleTable TableOf(const char *rule)
{
    return Parsed(rule).Table();
}

RuleTable RandomTable(unsigned seed, int percentOn)
{
    RuleTable table{};
    std::mt19937 random(seed);
    for (auto &entry : table)
        entry = int(random() % 100) < percentOn;
    return table;
}

// A function of the cell and its west neighbour only: two nodes at most in
// any order, whatever the other seven inputs are.
RuleTable CellXorWest()
{
    RuleTable table{};
    for (int index = 0; index < 512; ++index)
        table[std::size_t(index)] = ((index >> 8) ^ (index >> 3)) & 1;
    return table;
}

// Any of the four pairs of opposite neighbours both alive: eight nodes
// with each pair tested together, many more with the pairs apart.
RuleTable OppositePairs()
{
    RuleTable table{};
    for (int index = 0; index < 512; ++index) {
        const auto on = [index](int bit) { return (index >> bit) & 1; };
        table[std::size_t(index)] = (on(0) & on(7)) | (on(1) & on(6)) | (on(2) & on(5)) | (on(3) & on(4));
    }
    return table;
}

} // namespace

class TestRuleDiagram : public QObject
{
    Q_OBJECT

private slots:
    void diagramIsItsTable_data();
    void diagramIsItsTable();
    void orderIsTheBest_data();
    void orderIsTheBest();
};

void TestRuleDiagram::diagramIsItsTable_data()
{
    QTest::addColumn<RuleTable>("table");
    QTest::newRow("Conway") << ConwayRuleTable();
    QTest::newRow("tlife") << TableOf("B3/S2-i34q");
    QTest::newRow("B2-a/S12") << TableOf("B2-a/S12");
    QTest::newRow("a rule of many classes") << TableOf("B2ce3aeijr4-acjk5ceiq6n7c/S1e2-ak3cny4aeqz5-ekr6ac7e8");
    QTest::newRow("the cell and its west neighbour") << CellXorWest();
    QTest::newRow("opposite pairs") << OppositePairs();
    QTest::newRow("nothing lives") << RuleTable{};
    RuleTable all;
    all.fill(1);
    QTest::newRow("everything lives") << all;
    for (const unsigned seed : {1u, 5u, 77u})
        QTest::newRow(qPrintable(QString("random half, seed %1").arg(seed))) << RandomTable(seed, 50);
    QTest::newRow("random, mostly off") << RandomTable(3, 10);
    QTest::newRow("random, mostly on") << RandomTable(4, 90);
}

void TestRuleDiagram::diagramIsItsTable()
{
    QFETCH(RuleTable, table);
    const RuleDiagram diagram(table);
    for (int index = 0; index < 512; ++index)
        QVERIFY2(diagram.Evaluate(index) == bool(table[std::size_t(index)]), qPrintable(QString::number(index)));
    const auto &nodes = diagram.Nodes();
    QVERIFY(int(nodes.size()) <= RuleDiagram::MaxNodes);
    std::set<std::tuple<int, int, int>> seen;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const DiagramNode &node = nodes[k];
        const int slot = int(k) + RuleDiagram::ConstantSlots;
        QVERIFY(node.Input < RuleDiagram::InputCount);
        QVERIFY(node.Low != node.High);
        QVERIFY(node.Low < slot && node.High < slot); // children first
        QVERIFY(seen.emplace(node.Input, node.Low, node.High).second);
    }
    // The inputs along every path come in the diagram's order.
    const auto &order = diagram.InputOrder();
    const auto level = [&](int input) { return int(std::find(order.begin(), order.end(), input) - order.begin()); };
    for (const DiagramNode &node : nodes)
        for (const int child : {node.Low, node.High})
            if (child >= RuleDiagram::ConstantSlots)
                QVERIFY(level(nodes[std::size_t(child - RuleDiagram::ConstantSlots)].Input) > level(node.Input));
}

void TestRuleDiagram::orderIsTheBest_data()
{
    QTest::addColumn<RuleTable>("table");
    QTest::addColumn<int>("fewest"); // -1: not known here
    QTest::newRow("Conway") << ConwayRuleTable() << -1;
    QTest::newRow("tlife") << TableOf("B3/S2-i34q") << -1;
    QTest::newRow("a rule of many classes")
        << TableOf("B2ce3aeijr4-acjk5ceiq6n7c/S1e2-ak3cny4aeqz5-ekr6ac7e8") << -1;
    QTest::newRow("the cell and its west neighbour") << CellXorWest() << 3;
    QTest::newRow("opposite pairs") << OppositePairs() << 8;
    QTest::newRow("nothing lives") << RuleTable{} << 0;
    QTest::newRow("random half") << RandomTable(5, 50) << -1;
    QTest::newRow("random, mostly off") << RandomTable(3, 10) << -1;
}

void TestRuleDiagram::orderIsTheBest()
{
    QFETCH(RuleTable, table);
    QFETCH(int, fewest);
    int promised = -1;
    const RuleDiagram::Order best = RuleDiagram::BestOrder(table, &promised);
    const int nodes = int(RuleDiagram(table, best).Nodes().size());
    QCOMPARE(nodes, promised);
    if (fewest >= 0)
        QCOMPARE(nodes, fewest);
    QCOMPARE(int(RuleDiagram(table).Nodes().size()), nodes);
    RuleDiagram::Order order{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::mt19937 random(12);
    for (int trial = 0; trial < 200; ++trial) {
        const RuleDiagram other(table, order);
        QVERIFY2(int(other.Nodes().size()) >= nodes, qPrintable(QString("trial %1").arg(trial)));
        for (int index = 0; index < 512; index += 37)
            QCOMPARE(other.Evaluate(index), bool(table[std::size_t(index)]));
        std::shuffle(order.begin(), order.end(), random);
    }
}

QTEST_GUILESS_MAIN(TestRuleDiagram)
#include "tst_rulediagram.moc"
