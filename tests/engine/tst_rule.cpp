// The rule as a value: the notations read and refused, the one form each
// rule prints in, the common names, the bounded grids, and Hensel's classes
// of the eight neighbours.
#include "engine/Rule.h"

#include <QtTest>
#include <random>

namespace {

// A neighbourhood drawn as three rows of three around the cell, which is
// the middle character and ignored: "O.O/.../..." is NW and NE alive.
std::uint8_t Neighbourhood(const char *picture)
{
    // RuleTable bits by (column, row) of the picture.
    constexpr int Bits[3][3] = {{0, 1, 2}, {3, -1, 4}, {5, 6, 7}};
    std::uint8_t bits = 0;
    const QList<QByteArray> rows = QByteArray(picture).split('/');
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (rows[row][column] == 'O' && Bits[row][column] >= 0)
                bits |= std::uint8_t(1u << Bits[row][column]);
    return bits;
}

QString ErrorOf(const char *text)
{
    std::string error;
    const std::optional<Rule> rule = Rule::Parse(text, error);
    return rule ? QStringLiteral("accepted as %1").arg(QString::fromStdString(rule->ToString()))
                : QString::fromStdString(error);
}

// A MAP rule written here from the published encoding: configuration n,
// numbered by the 3 x 3 cells read row by row with weights 256 down to 1,
// is bit n of the string, six bits a base64 character, the first bit
// highest. outcome[n] is the next state of configuration n.
QString MapOf(const std::array<bool, 512> &outcome)
{
    const char *base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString text = QStringLiteral("MAP");
    for (int at = 0; at < 516; at += 6) {
        int sextet = 0;
        for (int n = at; n < at + 6; ++n)
            sextet = sextet * 2 + (n < 512 && outcome[std::size_t(n)]);
        text += QLatin1Char(base64[sextet]);
    }
    return text;
}

// The RuleTable index of MAP configuration n, from the picture in
// RuleTable.h: the picture's cells row by row, the centre its own bit.
int TableIndexOf(int configuration)
{
    constexpr int TableBit[9] = {0, 1, 2, 3, 8, 4, 5, 6, 7};
    int index = 0;
    for (int cell = 0; cell < 9; ++cell)
        if (configuration & (256 >> cell))
            index |= 1 << TableBit[cell];
    return index;
}

} // namespace

class RuleTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAndPrints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("name");

        QTest::newRow("Conway's rule") << "B3/S23" << "B3/S23" << "Life";
        QTest::newRow("lower case") << "b36/s23" << "B36/S23" << "HighLife";
        QTest::newRow("this board's grid") << "B36/S23:T100,100" << "B36/S23" << "HighLife";
        QTest::newRow("this board's grid, one side") << "B3/S23:T100" << "B3/S23" << "Life";
        QTest::newRow("survival first") << "23/36" << "B36/S23" << "HighLife";
        QTest::newRow("survivals before births") << "S23/B3" << "B3/S23" << "Life";
        QTest::newRow("no slash") << "B3S23" << "B3/S23" << "Life";
        QTest::newRow("Catagolue's form") << "b2-as12" << "B2-a/S12" << "";
        QTest::newRow("counts in any order, twice") << "B63/S323" << "B36/S23" << "HighLife";
        QTest::newRow("blanks around") << "  B3 / S23 " << "B3/S23" << "Life";
        QTest::newRow("no survivals") << "B2/S" << "B2/S" << "Seeds";
        QTest::newRow("births alone") << "B2" << "B2/S" << "Seeds";
        QTest::newRow("survivals alone") << "S23" << "B/S23" << "";
        QTest::newRow("births named, survivals by their place") << "B3/23" << "B3/S23" << "Life";
        QTest::newRow("births named after the survivals") << "23/B36" << "B36/S23" << "HighLife";
        QTest::newRow("an underscore for the slash") << "B2-a_S12" << "B2-a/S12" << "";
        QTest::newRow("blanks inside") << "B 3 6 / S 2 3" << "B36/S23" << "HighLife";
        QTest::newRow("survival form, no births") << "23/" << "B/S23" << "";
        QTest::newRow("B0 and S8") << "B0/S8" << "B0/S8" << "";
        QTest::newRow("Hensel, all but one letter") << "B2-a/S12" << "B2-a/S12" << "";
        QTest::newRow("Hensel, letters and all but") << "B37/S2-i34q" << "B37/S2-i34q" << "";
        QTest::newRow("tlife") << "B3/S2-i34q" << "B3/S2-i34q" << "tlife";
        QTest::newRow("letters in alphabetical order") << "B2ki/S3rja" << "B2ik/S3ajr" << "";
        QTest::newRow("seven letters of 4: the letters") << "B4-cetwyz/S" << "B4aijknqr/S" << "";
        QTest::newRow("eight letters of 4: all but") << "B4aijknqrt/S" << "B4-cewyz/S" << "";
        QTest::newRow("six letters of 3: all but") << "B3aceijk/S" << "B3-nqry/S" << "";
        QTest::newRow("five letters of 3: the letters") << "B3-aceij/S" << "B3knqry/S" << "";
        QTest::newRow("more than half the letters: all but") << "B2cekai/S" << "B2-n/S" << "";
        QTest::newRow("half the letters: the letters") << "B2-ain/S" << "B2cek/S" << "";
        QTest::newRow("every letter is the count") << "B2cekain/S4cekainyqjrtwz" << "B2/S4" << "";
        QTest::newRow("all but five: the one left")
            << "B3/S2-cekai" << "B3/S2n" << "";
        QTest::newRow("letters of every count")
            << "B2ci3ai4c8/S02ae3eijkq4iz5ar6i7e" << "B2ci3ai4c8/S02ae3eijkq4iz5ar6i7e" << "";
        QTest::newRow("a published long rule")
            << "B234-aceq5-jnq6-k78/S2ikn3aeknq4acetyz5aj6ak7c8"
            << "B234-aceq5-jnq6-k78/S2ikn3aeknq4acetyz5aj6ak7c8" << "";
        QTest::newRow("name, any case") << "highlife" << "B36/S23" << "HighLife";
        QTest::newRow("Day & Night") << "Day & Night" << "B3678/S34678" << "Day & Night";
        QTest::newRow("Day and Night") << "day and night" << "B3678/S34678" << "Day & Night";
        QTest::newRow("Seeds") << "Seeds" << "B2/S" << "Seeds";
        QTest::newRow("Life without Death") << "LIFE WITHOUT DEATH" << "B3/S012345678" << "Life without Death";
        QTest::newRow("Maze") << "Maze" << "B3/S12345" << "Maze";
        QTest::newRow("2x2") << "2x2" << "B36/S125" << "2x2";
        QTest::newRow("Morley") << "Morley" << "B368/S245" << "Morley";
        QTest::newRow("Anneal") << "Anneal" << "B4678/S35678" << "Anneal";
        QTest::newRow("Diamoeba") << "Diamoeba" << "B35678/S5678" << "Diamoeba";
        QTest::newRow("Replicator") << "Replicator" << "B1357/S1357" << "Replicator";
        QTest::newRow("a name with this board's grid") << "Life:T100,100" << "B3/S23" << "Life";
        QTest::newRow("MAP, Conway's Life") << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA" << "B3/S23" << "Life";
        QTest::newRow("MAP in lower case") << "mapARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA" << "B3/S23" << "Life";
        QTest::newRow("MAP with base64 padding") << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA==" << "B3/S23" << "Life";
        QTest::newRow("MAP with this board's grid") << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA:T100,100" << "B3/S23" << "Life";
        QTest::newRow("MAP, born of a north neighbour alone")
            << "MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" << "MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" << "";
    }

    void readsAndPrints()
    {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        QFETCH(QString, name);

        std::string error;
        const std::optional<Rule> rule = Rule::Parse(text.toStdString(), error);
        QVERIFY2(rule, error.c_str());
        QCOMPARE(QString::fromStdString(rule->ToString()), canonical);
        QCOMPARE(QString::fromStdString(rule->Name()), name);
        // The canonical form reads back as the same rule and prints alike.
        const std::optional<Rule> again = Rule::Parse(rule->ToString(), error);
        QVERIFY(again && *again == *rule);
        QCOMPARE(QString::fromStdString(again->ToString()), canonical);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");

        QTest::newRow("a count of 9") << "B9/S23" << "\"B9\" is not a neighbour count (0 to 8)";
        QTest::newRow("a count of 9 among survivals") << "B3/S239" << "\"S9\" is not a neighbour count (0 to 8)";
        QTest::newRow("a count of 9, survival form") << "239/3" << "\"9\" is not a neighbour count (0 to 8)";
        QTest::newRow("a letter of no count") << "B2x/S12"
                                              << "\"B2x\" is not a Hensel letter of 2 (its letters are cekain)";
        QTest::newRow("a letter of a higher count") << "B3/S2q"
                                                    << "\"S2q\" is not a Hensel letter of 2 (its letters are cekain)";
        QTest::newRow("a letter of 0") << "B0c/S"
                                       << "\"B0c\" is not a Hensel letter of 0 (0 neighbours have one shape, and no letter)";
        QTest::newRow("a minus with no letters") << "B2-/S12" << "\"B2-\" has no letters after its \"-\"";
        QTest::newRow("a minus after a letter")
            << "B2a-c/S" << "a \"-\" in \"B2a-c\" must stand right after a neighbour count, as in B2-a";
        QTest::newRow("a letter before any count")
            << "Bc3/S" << "the letter \"c\" in \"Bc3\" must follow a neighbour count, as in B2a";
        QTest::newRow("births twice") << "B3/B3" << "\"B3/B3\" names births twice";
        QTest::newRow("a stray character") << "B3/S2*3"
                                           << "\"*\" cannot stand in a rule; a rule is written as births and survivals, "
                                              "B3/S23 (or 23/3), or by a name such as HighLife";
        QTest::newRow("an unknown name")
            << "Lief" << "\"Lief\" is not a rule; a rule is written as births and survivals, B3/S23 (or 23/3), or by a "
                         "name such as HighLife";
        QTest::newRow("empty") << "  " << "the rule is empty; a rule is written as births and survivals, B3/S23 (or "
                                          "23/3), or by a name such as HighLife";
        const QString notMoore = QStringLiteral("it is not a two-state rule on the Moore neighbourhood (%1); "
                                                "Brevanor runs only those");
        QTest::newRow("Generations, B/S/C") << "B2/S/C3" << notMoore.arg("a Generations rule, of dying states");
        QTest::newRow("Generations, Golly's form") << "345/2/4" << notMoore.arg("a Generations rule, of dying states");
        QTest::newRow("Generations, Catagolue's form") << "g4b2s23" << notMoore.arg("a Generations rule, of dying states");
        QTest::newRow("Larger than Life")
            << "R2,C0,M1,S2..3,B3..3,NM" << notMoore.arg("a Larger than Life rule, of a larger neighbourhood");
        QTest::newRow("one dimension") << "W110" << notMoore.arg("a Wolfram rule, of one dimension");
        QTest::newRow("von Neumann") << "B2/S013V" << notMoore.arg("a von Neumann rule, of four neighbours");
        QTest::newRow("hexagonal") << "B2/S34H" << notMoore.arg("a hexagonal rule, of six neighbours");
        QTest::newRow("hexagonal with its own letters")
            << "B2o3-o4m/S12m3o4m5H" << notMoore.arg("a hexagonal rule, of six neighbours");
        QTest::newRow("MAP, a character short") << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAA"
                                                << "a MAP rule has 86 base64 characters after \"MAP\", not 85";
        QTest::newRow("MAP, a character too many") << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAAA"
                                                   << "a MAP rule has 86 base64 characters after \"MAP\", not 87";
        QTest::newRow("MAP alone") << "MAP" << "a MAP rule has 86 base64 characters after \"MAP\", not 0";
        QTest::newRow("MAP, a character outside base64")
            << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDog-AAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA"
            << "\"-\" cannot stand in a MAP rule, whose table is written in base64 (A-Z, a-z, 0-9, + and /)";
        QTest::newRow("MAP, one \"=\" of padding")
            << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA=" << "\"=\" cannot stand in a MAP rule, whose table is written in base64 (A-Z, a-z, 0-9, + and /)";
        QTest::newRow("MAP of the hexagonal neighbourhood")
            << "MAPFgFoF2gXgH5oF4B+gH4A6A" << notMoore.arg("a MAP rule of the hexagonal neighbourhood");
        QTest::newRow("MAP of the von Neumann neighbourhood")
            << "MAPHmlphg" << notMoore.arg("a MAP rule of the von Neumann neighbourhood");
        QTest::newRow("MAP with another grid") << "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA:T20,20"
                                               << "it is made for a 20 × 20 board that wraps around; this board is 100 × 100";
        QTest::newRow("multi-state by name") << "LifeHistory" << notMoore.arg("a rule of more than two states");
        QTest::newRow("multi-state by suffix") << "B3/S23Super" << notMoore.arg("a rule of more than two states");
        QTest::newRow("a smaller torus") << "B3/S23:T20,20"
                                         << "it is made for a 20 × 20 board that wraps around; this board is 100 × 100";
        QTest::newRow("this torus with a shift")
            << "B3/S23:T100+1,100" << "it is made for a 100 × 100 board that wraps around with a shift or a twist; "
                                      "this board is 100 × 100";
        QTest::newRow("an unbounded side") << "B3/S23:T0,100"
                                           << "it is made for a board of unbounded width that wraps around; this board "
                                              "is 100 × 100";
        QTest::newRow("a plane") << "B3/S23:P100,100"
                                 << "it is made for a 100 × 100 board whose edges end; this board is 100 × 100 and "
                                    "wraps around";
        QTest::newRow("a Klein bottle") << "B3/S23:K100*,100"
                                        << "it is made for a 100 × 100 board whose edges join as a Klein bottle; this "
                                           "board is 100 × 100 and wraps around";
        QTest::newRow("a sphere") << "B3/S23:S100" << "it is made for a 100 × 100 board whose edges join as a sphere; "
                                                       "this board is 100 × 100 and wraps around";
        QTest::newRow("a grid of no shape") << "B3/S23:Q5" << "\":Q5\" is not a bounded grid such as :T100,100";
        QTest::newRow("a grid with no size") << "B3/S23:T" << "\":T\" is not a bounded grid such as :T100,100";
        QTest::newRow("a grid with a stray end") << "B3/S23:T100,100x"
                                                 << "\":T100,100x\" is not a bounded grid such as :T100,100";
    }

    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(ErrorOf(text.toUtf8().constData()), error);
    }

    // Random tables written as MAP rules read into the same table, and print
    // as they were written (a random table is not isotropic).
    void mapRulesOfRandomTables()
    {
        std::mt19937 random(2026);
        std::bernoulli_distribution on(0.5);
        for (int round = 0; round < 20; ++round) {
            std::array<bool, 512> outcome;
            for (bool &bit : outcome)
                bit = on(random);
            const QString text = MapOf(outcome);
            std::string error;
            const std::optional<Rule> rule = Rule::Parse(text.toStdString(), error);
            QVERIFY2(rule, error.c_str());
            for (int n = 0; n < 512; ++n)
                QCOMPARE(rule->Table()[std::size_t(TableIndexOf(n))] != 0, outcome[std::size_t(n)]);
            QVERIFY(!rule->IsIsotropic() && !rule->IsTotalistic());
            QCOMPARE(QString::fromStdString(rule->ToString()), text);
            QCOMPARE(rule->ToString().size(), std::size_t(89));
            QVERIFY(*Rule::Parse(rule->ToString(), error) == *rule);
        }
    }

    // The published Life string's first 32 bits, 00000001000101100001011101111110:
    // configuration 7 (SW, S and SE, the cell dead) is a birth.
    void mapBitOrder()
    {
        std::string error;
        const std::optional<Rule> life = Rule::Parse(
            "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA", error);
        QVERIFY2(life, error.c_str());
        QVERIFY(life->Table() == ConwayRuleTable());
        QVERIFY(life->IsIsotropic() && life->IsTotalistic());
        QCOMPARE(life->Table()[std::size_t(TableIndexOf(7))], std::uint8_t(1));
        QCOMPARE(life->Table()[std::size_t(RuleTableIndex(false, Neighbourhood(".../.../OOO")))], std::uint8_t(1));
        QCOMPARE(life->Table()[std::size_t(TableIndexOf(16 | 7))], std::uint8_t(1));
        QCOMPARE(life->Table()[std::size_t(TableIndexOf(16 | 15))], std::uint8_t(0));
    }

    // A Hensel rule is isotropic, and prints as before whichever way it came.
    void isotropicMapPrintsAsHensel()
    {
        std::string error;
        const Rule hensel = *Rule::Parse("B2-a/S12", error);
        std::array<bool, 512> outcome;
        for (int n = 0; n < 512; ++n)
            outcome[std::size_t(n)] = hensel.Table()[std::size_t(TableIndexOf(n))] != 0;
        const std::optional<Rule> map = Rule::Parse(MapOf(outcome).toStdString(), error);
        QVERIFY2(map, error.c_str());
        QVERIFY(*map == hensel && map->IsIsotropic());
        QCOMPARE(QString::fromStdString(map->ToString()), QStringLiteral("B2-a/S12"));
    }

    void gridIsHandedBack()
    {
        std::string error;
        const std::optional<RuleLine> line = ParseRuleLine("B36/S23:T20,30", error);
        QVERIFY2(line, error.c_str());
        QCOMPARE(QString::fromStdString(line->Value.ToString()), QStringLiteral("B36/S23"));
        QVERIFY(line->Grid && !line->Grid->IsThisBoard());
        QCOMPARE(line->Grid->Width, 20);
        QCOMPARE(line->Grid->Height, 30);
        QCOMPARE(QString::fromStdString(line->Grid->Text), QStringLiteral("T20,30"));

        const std::optional<RuleLine> plain = ParseRuleLine("B36/S23", error);
        QVERIFY(plain && !plain->Grid);
        const std::optional<RuleLine> own = ParseRuleLine("b3/s23:t100,100", error);
        QVERIFY(own && own->Grid && own->Grid->IsThisBoard());
    }

    void conwayByDefault()
    {
        QVERIFY(Rule() == Rule::Conway());
        QVERIFY(Rule().IsConway() && Rule().IsTotalistic());
        QVERIFY(Rule().Table() == ConwayRuleTable());
        QCOMPARE(Rule().BirthCounts(), 1u << 3);
        QCOMPARE(Rule().SurvivalCounts(), (1u << 2) | (1u << 3));
    }

    // Two spellings of a rule are one value; a Hensel rule that names every
    // class of its counts is the totalistic one.
    void sameTransitionsAreEqual()
    {
        std::string error;
        QVERIFY(*Rule::Parse("B3/S23", error) == *Rule::Parse("23/3", error));
        QVERIFY(*Rule::Parse("B3/S2cekain3", error) == Rule::Conway());
        QVERIFY(*Rule::Parse("B2-a/S12", error) != *Rule::Parse("B2/S12", error));
        QVERIFY(!Rule::Parse("B2-a/S12", error)->IsTotalistic());
        QVERIFY(Rule::Parse("B3/S2cekain3", error)->IsTotalistic());
    }

    void everyNameReadsBack()
    {
        QVERIFY(RuleNames().size() >= 21);
        QCOMPARE(QString::fromStdString(RuleNames().front().Name), QStringLiteral("Life"));
        for (const NamedRule &named : RuleNames()) {
            std::string error;
            const std::optional<Rule> byName = Rule::Parse(named.Name, error);
            QVERIFY2(byName && *byName == named.Value, named.Name.c_str());
            QCOMPARE(QString::fromStdString(named.Value.Name()), QString::fromStdString(named.Name));
        }
    }

    // Hensel named 51 classes: 1, 2, 6, 10, 13, 10, 6, 2 and 1 for 0 to 8
    // neighbours, with the letters in the published order.
    void classCounts()
    {
        const char *letters[9] = {"", "ce", "cekain", "cekainyqjr", "cekainyqjrtwz", "cekainyqjr", "cekain", "ce", ""};
        QMap<int, QSet<QString>> classes;
        for (int neighbourhood = 0; neighbourhood < 256; ++neighbourhood) {
            const QString name = QString::fromStdString(HenselClassOf(std::uint8_t(neighbourhood)));
            classes[name.front().digitValue()].insert(name);
        }
        int total = 0;
        for (int count = 0; count <= 8; ++count) {
            QSet<QString> expected;
            if (*letters[count] == '\0')
                expected.insert(QString::number(count));
            for (const char *letter = letters[count]; *letter; ++letter)
                expected.insert(QString::number(count) + QChar::fromLatin1(*letter));
            QCOMPARE(classes[count], expected);
            total += int(expected.size());
        }
        QCOMPARE(total, 51);
    }

    // Pictures as published, each turned and mirrored: the class is the
    // same whichever way round.
    void classPictures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("name");

        QTest::newRow("1c, a corner") << "O../.../..." << "1c";
        QTest::newRow("1e, an edge") << ".O./.../..." << "1e";
        QTest::newRow("2c, two corners of a side") << "O.O/.../..." << "2c";
        QTest::newRow("2e, two edges at a corner") << ".O./O../..." << "2e";
        QTest::newRow("2k, a knight's move apart") << ".O./.../O.." << "2k";
        QTest::newRow("2a, adjacent") << "OO./.../..." << "2a";
        QTest::newRow("2i, opposite edges") << ".O./.../.O." << "2i";
        QTest::newRow("2n, opposite corners") << "O../.../..O" << "2n";
        QTest::newRow("3c, three corners") << "O.O/.../..O" << "3c";
        QTest::newRow("3e, three edges") << ".O./O.O/..." << "3e";
        QTest::newRow("3a, a corner and its edges") << "OO./O../..." << "3a";
        QTest::newRow("3i, a side") << "OOO/.../..." << "3i";
        QTest::newRow("3y, an edge and the far corners") << ".O./.../O.O" << "3y";
        QTest::newRow("3r, opposite edges and a corner") << "OO./.../.O." << "3r";
        QTest::newRow("4c, the corners") << "O.O/.../O.O" << "4c";
        QTest::newRow("4e, the edges") << ".O./O.O/.O." << "4e";
        QTest::newRow("4t, a side and the opposite edge") << "OOO/.../.O." << "4t";
        QTest::newRow("4z, opposite edges and opposite corners") << "OO./.../.OO" << "4z";
        QTest::newRow("5i, all but a side") << ".../OOO/OOO" << "5i";
        QTest::newRow("6n, all but opposite corners") << ".OO/O.O/OO." << "6n";
        QTest::newRow("7e, all but an edge") << "O.O/O.O/OOO" << "7e";
        QTest::newRow("8") << "OOO/O.O/OOO" << "8";
    }

    void classPictures()
    {
        QFETCH(QString, picture);
        QFETCH(QString, name);

        QStringList rows = picture.split(u'/');
        for (int turn = 0; turn < 4; ++turn) {
            for (const bool mirror : {false, true}) {
                QStringList drawn = rows;
                if (mirror)
                    for (QString &row : drawn)
                        std::reverse(row.begin(), row.end());
                const QByteArray text = drawn.join(u'/').toLatin1();
                QCOMPARE(QString::fromStdString(HenselClassOf(Neighbourhood(text.constData()))), name);
            }
            // A quarter turn clockwise: column c of the new picture is row
            // 2 - c of the old one.
            QStringList turned(3, QString(3, u'.'));
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    turned[row][column] = rows[2 - column][row];
            rows = turned;
        }
    }

    // How a rule with B0 is stored: without S8 every other board is the
    // complement, with S8 every board; other rules store the true board.
    void storedComplement_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("even");
        QTest::addColumn<bool>("odd");

        QTest::newRow("no B0") << "B3/S23" << false << false;
        QTest::newRow("no B0, with S8") << "B3/S238" << false << false;
        QTest::newRow("B0 without S8") << "B03/S23" << false << true;
        QTest::newRow("B0 with S8") << "B03/S238" << true << true;
    }

    void storedComplement()
    {
        QFETCH(QString, rule);
        QFETCH(bool, even);
        QFETCH(bool, odd);

        std::string error;
        const Rule value = *Rule::Parse(rule.toStdString(), error);
        QCOMPARE(value.StoredComplemented(0), even);
        QCOMPARE(value.StoredComplemented(2), even);
        QCOMPARE(value.StoredComplemented(-2147483647 - 1), even);
        QCOMPARE(value.StoredComplemented(1), odd);
        QCOMPARE(value.StoredComplemented(2147483647), odd);
        // The steps never give birth on an empty neighbourhood of a dead
        // cell: the background does not flash.
        QCOMPARE(value.StoredStep(0)[0], std::uint8_t(0));
        QCOMPARE(value.StoredStep(1)[0], std::uint8_t(0));
    }
};

QTEST_GUILESS_MAIN(RuleTest)
#include "tst_rule.moc"
