// Text seeding on a recording surface: texts against the cursor they end on,
// every cell's value and colour, and that the whole pattern was on screen in
// one flush when the conversion returned. The expected boards are laid here
// from the codes given by hand in each row, by a plain walk over the cells in
// reading order. (The text box and a conversion during a run are tested
// through the window in tests/app/tst_windowseeding.cpp.)
#include "seeding/TextPattern.h"
#include "engine/Random.h"
#include "editing/Editing.h"
#include "support/QtWarnings.h"
#include "support/RecordingSurface.h"

#include <QtTest>
#include <limits>

namespace {

// One cell's value and the colour it shows.
struct CellLook {
    QPoint cell;
    int value;
    CellColour colour;
};

// A board laid from codes: each cell's value and colour, and the cursor
// where the laying stops.
struct Pattern {
    PlaneCopy values{};
    std::array<CellColour, PlaneCells> colours;
    qint64 cursor = 0;

    CellColour colourOf(int x, int y) const { return colours[x * PlaneSize + y]; }
};

// Seven low bits per code, least significant first, into cells in reading
// order; the text again and again, always to its end, until the cells run
// out. The first copy is lime and red, the others white and black.
Pattern LayCodes(const QByteArray &codes)
{
    Pattern pattern;
    pattern.colours.fill(clBlack);
    bool firstCopy = true;
    do {
        for (const char code : codes)
            for (int bit = 0; bit < 7; ++bit) {
                const int set = (static_cast<unsigned char>(code) >> bit) & 1;
                if (pattern.cursor < PlaneCells) {
                    const int x = pattern.cursor % PlaneSize;
                    const int y = pattern.cursor / PlaneSize;
                    pattern.values[x * PlaneSize + y] = set;
                    pattern.colours[x * PlaneSize + y] = firstCopy ? (set ? clLime : clRed) : (set ? clWhite : clBlack);
                }
                ++pattern.cursor;
            }
        firstCopy = false;
    } while (pattern.cursor < PlaneCells);
    return pattern;
}

// The seven cells of one code laid in a row from (x, y), as looks.
QList<CellLook> CodeAt(int x, int y, unsigned char code, bool firstCopy)
{
    QList<CellLook> looks;
    for (int bit = 0; bit < 7; ++bit) {
        const int set = (code >> bit) & 1;
        looks.append({QPoint(x + bit, y), set, firstCopy ? (set ? clLime : clRed) : (set ? clWhite : clBlack)});
    }
    return looks;
}

// Printable ASCII over and over: codes with every bit pattern in them.
QByteArray PrintableCodes(int length)
{
    QByteArray codes;
    for (int i = 0; i < length; ++i)
        codes.append(static_cast<char>(32 + i % 95));
    return codes;
}

QString CheckBoard(const Pattern &pattern, const RecordingSurface &surface)
{
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (CurrentPlane[x][y] != CellOf(pattern.values, x, y))
                return QStringLiteral("cell (%1,%2) holds %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(CurrentPlane[x][y])
                    .arg(CellOf(pattern.values, x, y));
    return surface.mismatch([&](int x, int y) { return pattern.colourOf(x, y); });
}

} // namespace

Q_DECLARE_METATYPE(QList<CellLook>)

class TextPatternTest : public QObject
{
    Q_OBJECT

private:
    RecordingSurface Surface;

private slots:
    void initTestCase() { FailOnWarnings(); }

    // A seeded random board at generation 2, painted, with the count shown,
    // and NextPlane holding the generation after it: a conversion must
    // touch neither the counter nor NextPlane.
    void init()
    {
        FailOnWarnings();
        SimulationState = TSimulationState();
        Surface.clear();
        SeedRandom(8128);
        FillBoard(FillRandom);
        SimulationState.GenerationCount = 2;
        ShowCount(2);
        ComputeNextGeneration();
        Surface.clearFlushes();
    }

    void convert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("codes");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QList<CellLook>>("looks");

        const CellColour lime = clLime, red = clRed, white = clWhite, black = clBlack;

        // 26 letters, 182 bits a pass: the first copy reaches (81, 1); the
        // 55th pass writes up to bit 3 of "y" into (99, 99).
        QList<CellLook> alphabet = CodeAt(0, 0, 'a', true);
        alphabet << CellLook{{81, 1}, 1, lime} << CellLook{{82, 1}, 1, white} << CellLook{{83, 1}, 0, black}
                 << CellLook{{99, 99}, 1, white};
        QTest::newRow("the 26 letters")
            << QStringLiteral("abcdefghijklmnopqrstuvwxyz") << QByteArray("abcdefghijklmnopqrstuvwxyz") << 10010 << alphabet;

        // Bit 3 of "a" is clear: 9,999 = 1,428 * 7 + 3.
        QTest::newRow("one character") << "a" << QByteArray("a") << 10003
                                       << (CodeAt(0, 0, 'a', true) + CodeAt(7, 0, 'a', false)
                                           + QList<CellLook>{{{99, 99}, 0, black}});

        // 9,996 cells in the first copy; bits 0 to 3 of "e" (1, 0, 1, 0) fill
        // the last four in white and black.
        const QByteArray codes1428 = "e" + PrintableCodes(1427);
        QTest::newRow("1,428 characters")
            << QString::fromLatin1(codes1428) << codes1428 << 19992
            << QList<CellLook>{{{95, 99}, 0, red}, {{96, 99}, 1, white}, {{97, 99}, 0, black},
                               {{98, 99}, 1, white}, {{99, 99}, 0, black}};

        // The first copy covers the board, the last cells from bits 0 to 3 of
        // its 1,429th character, '"' (0, 1, 0, 0); the cursor steps on to its end.
        const QByteArray codes1429 = "e" + PrintableCodes(1428);
        QTest::newRow("1,429 characters")
            << QString::fromLatin1(codes1429) << codes1429 << 10003
            << QList<CellLook>{{{0, 0}, 1, lime}, {{96, 99}, 0, red}, {{97, 99}, 1, lime},
                               {{98, 99}, 0, red}, {{99, 99}, 0, red}};

        QTest::newRow("i") << "i" << QByteArray("i") << 10003 << CodeAt(0, 0, 'i', true);
        QTest::newRow("e acute, code 233, laid as i")
            << QStringLiteral("\u00e9") << QByteArray("\xe9") << 10003 << CodeAt(0, 0, 'i', true);
        QTest::newRow("y diaeresis, code 255, lays seven set bits")
            << QStringLiteral("\u00ff") << QByteArray("\xff") << 10003 << CodeAt(0, 0, 0x7f, true);
        // 21 bits a pass, 477 passes.
        QTest::newRow("three spaces") << "   " << QByteArray("   ") << 10017
                                      << (CodeAt(0, 0, ' ', true) + CodeAt(7, 0, ' ', true)
                                          + CodeAt(14, 0, ' ', true) + CodeAt(21, 0, ' ', false));
        QTest::newRow("Cyrillic letter, outside ISO-8859-1, is a question mark")
            << QStringLiteral("\u0416") << QByteArray("?") << 10003 << CodeAt(0, 0, '?', true);
        QTest::newRow("emoji outside the BMP is one question mark")
            << QStringLiteral("\U0001F600") << QByteArray("?") << 10003 << CodeAt(0, 0, '?', true);
        QTest::newRow("emoji between letters")
            << QStringLiteral("a\U0001F600b") << QByteArray("a?b") << 10017
            << (CodeAt(0, 0, 'a', true) + CodeAt(7, 0, '?', true) + CodeAt(14, 0, 'b', true));
        QTest::newRow("lone surrogate is a question mark")
            << QString(QChar(0xD83D)) << QByteArray("?") << 10003 << CodeAt(0, 0, '?', true);
        // 6 codes, 42 bits a pass, 239 passes.
        QTest::newRow("Latin-1, space, Cyrillic and emoji mixed")
            << QStringLiteral("A\u00e9 \u0416\U0001F600z") << QByteArray("A\xe9 ??z") << 10038
            << (CodeAt(0, 0, 'A', true) + CodeAt(7, 0, 'i', true) + CodeAt(14, 0, ' ', true)
                + CodeAt(21, 0, '?', true) + CodeAt(28, 0, '?', true) + CodeAt(35, 0, 'z', true));

        // A million characters, a quarter of them outside the BMP.
        QString million;
        QByteArray millionCodes;
        million.reserve(1250000);
        millionCodes.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) {
            switch (i % 4) {
            case 0: million += QChar(u'A' + i % 26); millionCodes += char('A' + i % 26); break;
            case 1: million += QStringLiteral("\U0001F600"); millionCodes += '?'; break;
            case 2: million += QChar(0xE0 + i % 32); millionCodes += char(0xE0 + i % 32); break;
            default: million += QChar(0x0400 + i % 256); millionCodes += '?'; break;
            }
        }
        QTest::newRow("a million characters")
            << million << millionCodes << 7000000 << CodeAt(0, 0, 'A', true);
    }

    void convert()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, codes);
        QFETCH(int, cursor);
        QFETCH(QList<CellLook>, looks);

        const PlaneCopy next = CopyOf(NextPlane);
        ConvertTextToPattern(text);

        const Pattern expected = LayCodes(codes);
        QCOMPARE(expected.cursor, qint64(cursor));
        QCOMPARE(SimulationState.PatternCursor, cursor);
        QVERIFY(!SimulationState.PatternFirstPass);
        QCOMPARE(QByteArray::fromStdString(PatternText), codes);
        const QString wrong = CheckBoard(expected, Surface);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + QStringLiteral("\n") + Surface.picture(QRect(0, 0, 40, 3))));

        for (const CellLook &look : looks) {
            const QString where = QStringLiteral("cell (%1,%2)").arg(look.cell.x()).arg(look.cell.y());
            QVERIFY2(CurrentPlane[look.cell.x()][look.cell.y()] == look.value, qPrintable(where));
            const CellColour shown = Surface.colourOf(look.cell.x(), look.cell.y());
            QVERIFY2(shown == look.colour, qPrintable(where + QStringLiteral(" shows ") + ColourName(shown)));
        }

        // The board cleared and the whole pattern laid, on screen in one
        // flush before the conversion returned.
        QVERIFY(Surface.nothingWaiting());
        QCOMPARE(Surface.Flushes.size(), 1);
        QVERIFY(Surface.Flushes[0].WholeBoard);
        QVERIFY(!Surface.Flushes[0].Count);
        // A reset, as far as the count goes; the counter keeps its number.
        QCOMPARE(SimulationState.GenerationCount, 0);
        QCOMPARE(Surface.Count, 2);
        QVERIFY(CopyOf(NextPlane) == next);
    }

    void cursorStopsAtTheTopOfItsRange()
    {
        const PlaneCopy before = CopyOf(CurrentPlane);
        SimulationState.PatternCursor = std::numeric_limits<std::int32_t>::max() - 1;
        PlacePatternBit(1);
        PlacePatternBit(1);
        QCOMPARE(SimulationState.PatternCursor, std::numeric_limits<std::int32_t>::max());
        QVERIFY(CopyOf(CurrentPlane) == before); // past the board: no cell written
        QCOMPARE(Surface.Flushes.size(), 0);
        QVERIFY(Surface.nothingWaiting());
    }

    void emptyTextDoesNothing()
    {
        // A pattern whose lime and red outlive a generation, so that a
        // repaint would show.
        ConvertTextToPattern(u"Go!");
        ComputeNextGeneration();
        PaintChangedCells();
        CommitGeneration();
        SimulationState.GenerationCount = 1;
        ShowCount(1);
        Surface.clearFlushes();
        const PlaneCopy current = CopyOf(CurrentPlane);
        const PlaneCopy next = CopyOf(NextPlane);
        const auto colours = Surface.Colours;
        const TSimulationState state = SimulationState;
        const std::string text = PatternText;

        ConvertTextToPattern(QString());
        ConvertTextToPattern(u"");

        QVERIFY(CopyOf(CurrentPlane) == current);
        QVERIFY(CopyOf(NextPlane) == next);
        QVERIFY(Surface.Colours == colours);
        QCOMPARE(Surface.Flushes.size(), 0);
        QVERIFY(Surface.nothingWaiting());
        QCOMPARE(SimulationState.GenerationCount, 1);
        QCOMPARE(SimulationState.PatternCursor, state.PatternCursor);
        QCOMPARE(SimulationState.PatternFirstPass, state.PatternFirstPass);
        QCOMPARE(PatternText, text);
        QCOMPARE(Surface.Count, 1);
    }
};

QTEST_GUILESS_MAIN(TextPatternTest)
#include "tst_textpattern.moc"
