// Pattern loading on a recording surface: an accepted pattern replaces the
// board, laid centred, starts the count again and is painted whole in one
// flush, leaving the counter alone; a refused one changes nothing and paints
// nothing. (The formats themselves are tested in tests/formats; where the
// texts come from, the clipboard, drops and files, in tests/app.)
#include "seeding/PatternLoading.h"
#include "editing/Editing.h"
#include "engine/Random.h"
#include "support/BoardPicture.h"
#include "support/QtWarnings.h"
#include "support/RecordingSurface.h"

#include <QtTest>

// Each test starts from the board init lays down, and Surface records the colours, flushes and
// count that the code paints, so a test can check exactly what reached the screen.
class PatternLoadingTest : public QObject
{
    Q_OBJECT

private:
    // A member kept across test functions; init clears it before each row so nothing recorded
    // earlier is counted.
    RecordingSurface Surface;

private slots:
    void initTestCase() { FailOnWarnings(); }

    // A seeded random board at generation 7, painted, with the count shown,
    // and NextPlane holding the generation after it.
    void init()
    {
        FailOnWarnings();
        // Resetting SimulationState first keeps the PatternCursor and count left by an earlier row
        // out of this one.
        SimulationState = TSimulationState();
        SetGenerationRule(Rule::Conway());
        Surface.clear();
        // A fixed seed gives FillRandom the same board on every run, so a refused load can be
        // compared with it cell for cell.
        SeedRandom(1105);
        FillBoard(FillRandom);
        SimulationState.GenerationCount = 7;
        ShowCount(7);
        // Filling NextPlane here lets accepted and refused check that loading leaves it alone; the
        // flushes are cleared after it, so Flushes holds only what the load paints.
        ComputeNextGeneration();
        Surface.clearFlushes();
    }

    void accepted_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("picture"); // its top-left corner at origin
        QTest::addColumn<QPoint>("origin");

        // Centring on the 100-cell board rounds down: (100 - 3) / 2 = 48 on both axes.
        QTest::newRow("RLE glider, 3 x 3 declared")
            << QByteArray("x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n") << ".O./..O/OOO" << QPoint(48, 48);
        // Here x = (100 - 4) / 2 = 48 and y = (100 - 2) / 2 = 49.
        QTest::newRow("RLE, 4 x 2 declared: the odd half to the left and top")
            << QByteArray("x = 4, y = 2\no2bo$b2o!\n") << "O..O/.OO." << QPoint(48, 49);
        QTest::newRow("plaintext blinker") << QByteArray("!Name: blinker\n.O.\n.O.\n.O.\n") << ".O./.O./.O."
                                           << QPoint(48, 48);
        QTest::newRow("Life 1.05") << QByteArray("#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n") << ".O./..O/OOO"
                                   << QPoint(48, 48);
        QTest::newRow("Life 1.06") << QByteArray("#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n") << ".O./..O/OOO"
                                   << QPoint(48, 48);
        // An empty picture gives no live cells, so acceptance must leave the whole board dead.
        QTest::newRow("an empty pattern clears the board") << QByteArray("x = 0, y = 0\n!\n") << "" << QPoint(50, 50);
        // The picture is built in accepted, since it runs to 100 rows; "98$" skips from row 1 down
        // to row 99.
        QTest::newRow("the whole board, the corners alive")
            << QByteArray("x = 100, y = 100\no98bo$98$o98bo!\n") << "" << QPoint(0, 0);
    }

    void accepted()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, picture);
        QFETCH(QPoint, origin);
        // Only this row gets its picture built here; every other row uses the picture from its
        // data.
        if (QTest::currentDataTag() == QByteArray("the whole board, the corners alive")) {
            QStringList rows(PlaneSize, QString(PlaneSize, u'.'));
            rows[0][0] = rows[0][99] = rows[99][0] = rows[99][99] = u'O';
            picture = rows.join(u'/');
        }
        // Snapshots taken before the load, to show it leaves NextPlane and the text-seeding cursor
        // as they were.
        const PlaneCopy next = CopyOf(NextPlane);
        const std::int32_t cursor = SimulationState.PatternCursor;

        const PatternReadResult result = LoadPattern(text.toStdString());

        // The loader's message is printed if it refuses.
        QVERIFY2(result.Accepted, result.Message.c_str());
        // LiveCellsOf lays the picture with its top-left corner at origin, so the comparison
        // checks centring as well as shape.
        QCOMPARE(LiveCells(), LiveCellsOf(picture, origin));
        QCOMPARE(SimulationState.GenerationCount, 0);
        // The whole board, in white and black, in one flush without a count.
        QVERIFY(Surface.nothingWaiting());
        QCOMPARE(Surface.Flushes.size(), 1);
        QVERIFY(Surface.Flushes[0].WholeBoard);
        QCOMPARE(Surface.Flushes[0].Cells.size(), PlaneCells);
        // No count in the flush: GenerationCount drops to 0, yet Surface.Count still shows the 7
        // from init.
        QVERIFY(!Surface.Flushes[0].Count);
        const QString wrong = Surface.mismatchWithBoard();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // The counter keeps its number until the next generation.
        QCOMPARE(Surface.Count, 7);
        QVERIFY(CopyOf(NextPlane) == next);
        QCOMPARE(SimulationState.PatternCursor, cursor);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("text");

        // Each row fails in a different way: no text, no known format, a bad RLE character, a
        // width over 100, and a run count too big to hold.
        QTest::newRow("empty text") << QByteArray();
        QTest::newRow("text in none of the formats") << QByteArray("hello, world\n");
        QTest::newRow("malformed RLE") << QByteArray("x = 3, y = 3\nbo$2bo$3*!\n");
        QTest::newRow("pattern wider than the board") << QByteArray("x = 101, y = 1\n101o!\n");
        QTest::newRow("count that overflows") << QByteArray("x = 3, y = 3\n99999999999999999999o!\n");
    }

    void refused()
    {
        QFETCH(QByteArray, text);
        const PlaneCopy current = CopyOf(CurrentPlane);
        const PlaneCopy next = CopyOf(NextPlane);
        // The colours are copied so the test can show a refusal paints nothing.
        const auto colours = Surface.Colours;

        const PatternReadResult result = LoadPattern(text.toStdString());

        QVERIFY(!result.Accepted);
        QVERIFY(!result.Message.empty());
        QVERIFY(CopyOf(CurrentPlane) == current);
        QVERIFY(CopyOf(NextPlane) == next);
        // A refusal does not reset the count the way an accepted load does.
        QCOMPARE(SimulationState.GenerationCount, 7);
        QVERIFY(Surface.Colours == colours);
        QCOMPARE(Surface.Flushes.size(), 0);
        QVERIFY(Surface.nothingWaiting());
        QCOMPARE(Surface.Count, 7);
    }

    void savedBoardLoadsBackUnchanged_data()
    {
        // Both formats, and rules beyond B3/S23, including a Hensel rule written as plaintext.
        QTest::addColumn<bool>("asRle");
        QTest::addColumn<QString>("rule");
        QTest::newRow("RLE") << true << "B3/S23";
        QTest::newRow("plaintext") << false << "B3/S23";
        QTest::newRow("RLE under HighLife") << true << "B36/S23";
        QTest::newRow("plaintext under a Hensel rule") << false << "B2-a/S12";
    }

    // With the rule of the generation, which the result names again.
    void savedBoardLoadsBackUnchanged()
    {
        QFETCH(bool, asRle);
        QFETCH(QString, rule);
        std::string error;
        SetGenerationRule(*Rule::Parse(rule.toStdString(), error));
        const PlaneCopy board = CopyOf(CurrentPlane);
        // Saving must neither change the board nor paint anything, as the next two checks show.
        const std::string text = asRle ? BoardAsRle() : BoardAsPlaintext("board");
        QVERIFY(CopyOf(CurrentPlane) == board);
        QCOMPARE(Surface.Flushes.size(), 0);

        // Clearing first means a match can only come from the cells the load lays.
        FillBoard(FillDead);
        const PatternReadResult result = LoadPattern(text);
        QVERIFY(result.Accepted);
        QVERIFY(CopyOf(CurrentPlane) == board);
        // With value_or, a text that names no rule passes only when the generation rule is Conway.
        QVERIFY(result.PatternRule.value_or(Rule::Conway()) == GenerationRule());
    }
    void savedBoardRunsOnAsTheBoardDid_data()
    {
        QTest::addColumn<bool>("asRle");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("generation");
        // Rules with B0, with and without S8, at odd and even generations; -3 checks an odd
        // generation below zero.
        QTest::newRow("B0 without S8, odd generation") << true << "B0/S2" << 7;
        QTest::newRow("B0 without S8, even generation") << true << "B0/S2" << 8;
        QTest::newRow("B0 without S8, odd generation, plaintext") << false << "B01/S3" << -3;
        QTest::newRow("B0 with S8, odd generation") << true << "B0123478/S34678" << 7;
        QTest::newRow("B0 with S8, even generation") << false << "B0123478/S34678" << 8;
    }

    // Under a B0 rule the board is stored as the complement at some
    // generations; what is saved, loaded at generation 0, is the same true
    // board and runs on to the same true boards.
    void savedBoardRunsOnAsTheBoardDid()
    {
        QFETCH(bool, asRle);
        QFETCH(QString, rule);
        QFETCH(int, generation);
        std::string error;
        SetGenerationRule(*Rule::Parse(rule.toStdString(), error));
        // trueBoard flips every cell at generations where the rule stores the complement, giving
        // the board as it is meant to look.
        const auto trueBoard = [](const Plane &stored, std::int32_t at) {
            PlaneCopy board = CopyOf(stored);
            if (GenerationRule().StoredComplemented(at))
                for (std::uint8_t &cell : board)
                    cell ^= 1;
            return board;
        };
        // The count is set before saving, so the saver knows which stored form CurrentPlane holds.
        SimulationState.GenerationCount = generation;
        const PlaneCopy before = trueBoard(CurrentPlane, generation);
        const std::string text = asRle ? BoardAsRle() : BoardAsPlaintext("board");
        // Stepping to generation + 1 puts the next true board, read as at that generation, into
        // NextPlane.
        SimulationState.GenerationCount = generation + 1;
        ComputeNextGeneration();
        const PlaneCopy after = trueBoard(NextPlane, generation + 1);

        // The loaded board stands at generation 0, so both it and its successor are read as at
        // generations 0 and 1.
        FillBoard(FillDead);
        QVERIFY(LoadPattern(text).Accepted);
        QVERIFY(trueBoard(CurrentPlane, 0) == before);
        SimulationState.GenerationCount = 1;
        ComputeNextGeneration();
        QVERIFY(trueBoard(NextPlane, 1) == after);
    }
};

// The test runs without a window; everything painted goes through Surface.
QTEST_GUILESS_MAIN(PatternLoadingTest)
#include "tst_patternloading.moc"
