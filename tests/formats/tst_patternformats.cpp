// The pattern formats without a window: texts in each format against the
// board they lay, every refusal against its message and an untouched board,
// and boards written as RLE and read back.
//
// Expected boards are small pictures, rows separated by '/', 'O' alive and
// '.' dead; the picture's widest row by its number of rows is the declared
// area, laid centred as the reader lays it.
#include "support/PatternBoards.h"
#include "formats/PatternFormats.h"
#include "support/QtWarnings.h"

#include <QRegularExpression>
#include <QtTest>
#include <cstring>
#include <random>

namespace {

// The Gosper glider gun as LifeWiki draws it.
const QString GosperGun = QStringLiteral(
    "........................O.........../"
    "......................O.O.........../"
    "............OO......OO............OO/"
    "...........O...O....OO............OO/"
    "OO........O.....O...OO............../"
    "OO........O...O.OO....O.O.........../"
    "..........O.....O.......O.........../"
    "...........O...O..................../"
    "............OO......................");

// A three-by-three glider. It serves as an expected picture for the readers and, through BoardOf,
// as a board for the RLE writer; the RLE rows below spell it bo$2bo$3o, and Life 1.06 spells it as
// offsets around its middle cell.
const QString Glider = QStringLiteral(".O./..O/OOO");
// Three by three as well, so the RLE, plaintext and Life 1.06 spellings of it must all land on the
// same centred square.
const QString RPentomino = QStringLiteral(".OO/OO./.O.");

// Born of a north neighbour alone, nothing surviving: a rule that tells
// directions apart.
const QString NorthBirth =
    QStringLiteral("MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
// Each size refusal expected below is "The pattern is W x H" built from that row's own numbers,
// followed by this shared tail. The size messages use a plain "x", while the rule messages use the
// multiplication sign.
const QByteArray TooLargeEnd = " cells, larger than the board of 100 x 100 cells.";
// Sits between a quoted rule and the reason it is refused. The leading quote closes the rule text
// that each expected message opens with "the rule \"".
const QByteArray Refused = "\" is refused: ";
// %1 is filled per row with QByteArray::replace rather than QString::arg, because the expected
// messages are byte arrays that are only turned into a QString in the comparison.
const QByteArray NotMoore = "it is not a two-state rule on the Moore neighbourhood (%1); Brevanor runs only those.";
// Each expected RLE item refusal is "Line N: " plus the offending item (quoted, or "the byte 0x.."
// for a control byte), followed by this tail.
const QByteArray RleItems = " is not an item of a Life pattern in RLE (b or . is a dead cell, any other letter a live "
                            "cell, $ ends a row and ! the pattern).";
// Built the same way as the RLE item tail: the line, then the quoted cell, "a space", or the byte
// in hex.
const QByteArray PlaintextCells = " is not a cell of a plaintext pattern (. dead, O alive).";
// Expected whenever the text matches no format at all: prose, # comments with nothing after them,
// # comments followed by plaintext rows, or a leading NUL.
const QByteArray NotAPattern =
    "The text is not a Life pattern: patterns are read as RLE (a header \"x = width, y = height\"), "
    "plaintext (rows of . and O), Life 1.05 (\"#Life 1.05\" and blocks of . and * rows) "
    "or Life 1.06 (\"#Life 1.06\" and one \"x y\" per live cell).";

} // namespace

// Needed so Board can be the type of a QTest data column, as in roundTrips_data and
// writtenRle_data.
Q_DECLARE_METATYPE(Board)

class TestPatternFormats : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so FailOnWarnings is called afresh for each
    // one.
    void init() { FailOnWarnings(); }

    // Each _data slot builds the table that QtTest feeds, row by row, to the slot of the same name
    // without the suffix; they are paired by name alone.
    void acceptedPatterns_data();
    void acceptedPatterns();
    void refusedPatterns_data();
    void refusedPatterns();
    void roundTrips_data();
    void roundTrips();
    void writtenRle_data();
    void writtenRle();
    void patternRules_data();
    void patternRules();
    void rulesWrittenAndReadBack_data();
    void rulesWrittenAndReadBack();
};

// Each row pairs a text with the picture it must lay. Texts in RLE, plaintext and Life 1.06 are
// accepted with their published headers, comments, line ends, blanks and odd letters, and at the
// 100-cell limit on each side.
void TestPatternFormats::acceptedPatterns_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("picture");

    // RLE
    QTest::newRow("RLE: glider as published") << QByteArray("#N Glider\n#O Richard K. Guy\n"
                                                            "#C The smallest, most common, and first discovered spaceship.\n"
                                                            "#C www.conwaylife.com/wiki/index.php?title=Glider\n"
                                                            "x = 3, y = 3, rule = B3/S23\nbob$2bo$3o!\n")
                                              << Glider;
    // The run lines wrap between items ("8b" then "o3bo" on the next line), and the rows keep
    // their trailing dead runs; the reader must accept both.
    QTest::newRow("RLE: Gosper glider gun as published")
        << QByteArray("#N Gosper glider gun\n#O Bill Gosper\n#C A true period 30 glider gun.\n"
                      "x = 36, y = 9, rule = B3/S23\n"
                      "24bo11b$22bobo11b$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o14b$2o8b\n"
                      "o3bob2o4bobo11b$10bo5bo7bo11b$11bo3bo20b$12b2o22b!\n")
        << GosperGun;
    QTest::newRow("RLE: R-pentomino") << QByteArray("#N R-pentomino\nx = 3, y = 3, rule = B3/S23\nb2o$2o$bo!") << RPentomino;
    // The header needs only x and y; the rule item is optional.
    QTest::newRow("RLE: no rule") << QByteArray("x = 3, y = 3\nbo$2bo$3o!") << Glider;
    QTest::newRow("RLE: header without blanks") << QByteArray("x=3,y=3,rule=B3/S23\nbo$2bo$3o!") << Glider;
    QTest::newRow("RLE: header with extra blanks") << QByteArray("  x  =  3 ,\ty = 3 , rule =  B3/S23  \nbo$2bo$3o!")
                                                   << Glider;
    QTest::newRow("RLE: unknown header item ignored") << QByteArray("x = 3, y = 3, z = 7, rule = B3/S23\nbo$2bo$3o!")
                                                      << Glider;
    // Every spelling here is accepted and lays the same glider: B/S or S/B order, either letter
    // case, bare digits, the :T100,100 grid of this board, and rules other than Conway's, such as
    // B36/S23, B2-a/S12 and a named rule. addRow formats the row name with %s.
    for (const char *rule : {"b3/s23", "B3/S32", "S23/B3", "s23/b3", "23/3", "B3S23", "Life", "B3/S23:T100,100",
                             "b3/s23:t100", "23/3:T100,100", "B36/S23", "B2-a/S12", "Day & Night"})
        QTest::addRow("RLE: rule %s", rule) << "x = 3, y = 3, rule = " + QByteArray(rule) + "\nbo$2bo$3o!" << Glider;
    // A #r line before the header names the rule instead of the header's rule item.
    QTest::newRow("RLE: #r line naming Life") << QByteArray("#r 23/3\nx = 3, y = 3\nbo$2bo$3o!") << Glider;
    // The #P and #R corner lines give a position, yet the cells are still laid centred, exactly as
    // the glider picture is.
    QTest::newRow("RLE: #P and #R corners ignored") << QByteArray("#P -1 -1\n#R 5 5\nx = 3, y = 3\nbo$2bo$3o!") << Glider;
    QTest::newRow("RLE: # lines after the header")
        << QByteArray("x = 3, y = 3, rule = B3/S23\n#C made by hand\nbo$2bo$\n  #C indented, between rows\n3o!\n") << Glider;
    // The count 3 on one line is carried over the # line to the o on the next, so the count and
    // its tag still make one run.
    QTest::newRow("RLE: # line between a count and its tag") << QByteArray("x = 3, y = 3\nbo$2bo$3\n#N x\no!") << Glider;
    QTest::newRow("RLE: #r naming Life after the header") << QByteArray("x = 3, y = 3\n#r B3/S23\nbo$2bo$3o!") << Glider;
    // There is no closing "!", and the text ends on a # line with CRLF line ends; the items before
    // it still form the whole pattern.
    QTest::newRow("RLE: # line with CRLF, the last line") << QByteArray("x = 3, y = 3\r\nbo$2bo$3o\r\n#C end") << Glider;
    QTest::newRow("RLE: CRLF line ends") << QByteArray("#C one\r\nx = 3, y = 3\r\nbo$2bo$\r\n3o!\r\n") << Glider;
    // A lone CR counts as a line end, the same as LF and CRLF.
    QTest::newRow("RLE: lone CR line ends") << QByteArray("#C one\rx = 3, y = 3\rbo$2bo$\r3o!\r") << Glider;
    // The UTF-8 byte order mark is skipped before the header is looked for.
    QTest::newRow("RLE: UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBFx = 3, y = 3\nbo$2bo$3o!") << Glider;
    QTest::newRow("RLE: empty lines before the header") << QByteArray("\n\n#C c\n\nx = 3, y = 3\nbo$2bo$3o!") << Glider;
    QTest::newRow("RLE: indented lines, as pasted from a page")
        << QByteArray("    #N Glider\n    x = 3, y = 3\n    bo$2bo$\n    3o!\n") << Glider;
    // Blanks, tabs and line breaks may fall anywhere between items, including between a count and
    // its tag and before "!".
    QTest::newRow("RLE: blanks and line breaks between items")
        << QByteArray("x = 3, y = 3\n b o\tb $\n2b\no $ 3o \n !") << Glider;
    QTest::newRow("RLE: blank between a count and its tag") << QByteArray("x = 3, y = 3\nbo$2 bo$3\no!") << Glider;
    // The end of the text ends the pattern just as "!" would.
    QTest::newRow("RLE: no closing !") << QByteArray("x = 3, y = 3\nbo$2bo$3o") << Glider;
    // Nothing after "!" is read, so a q and a count far too large pass here, although both would
    // be refused among the items.
    QTest::newRow("RLE: text after ! ignored")
        << QByteArray("x = 3, y = 3\nbo$2bo$3o!\nA comment, with q and 99999999999o in it.") << Glider;
    // Traced: row 0 is "o", giving O....; the second $ leaves row 1 empty; row 2 is "2bo", giving
    // ..O..; row 3 is never written and stays dead. The area is still the header's 5 x 4.
    QTest::newRow("RLE: dead cells at row ends and empty rows at the end left out")
        << QByteArray("x = 5, y = 4\no$$2bo!") << QStringLiteral("O..../...../..O../.....");
    // "3$" ends row 0 and skips rows 1 and 2, so "bo" lands in row 3 at column 1.
    QTest::newRow("RLE: a count before $ skips rows") << QByteArray("x = 2, y = 4\no3$bo!") << QStringLiteral("O./../../.O");
    QTest::newRow("RLE: explicit count of 1") << QByteArray("x = 3, y = 1\n1o1b1o!") << QStringLiteral("O.O");
    // One rule for every cell: b and . dead, every other letter alive.
    QTest::newRow("RLE: . and A, the multi-state spellings") << QByteArray("x = 3, y = 1\nA.A!") << QStringLiteral("O.O");
    // Any letter other than b counts as alive, whatever state it would name in a multi-state rule.
    QTest::newRow("RLE: marked live cells x, y, z") << QByteArray("x = 3, y = 1\nxyz!") << QStringLiteral("OOO");
    QTest::newRow("RLE: z among b and o") << QByteArray("x = 3, y = 3\nbzo$2bo$3o!") << QStringLiteral(".OO/..O/OOO");
    QTest::newRow("RLE: runs of z and of A") << QByteArray("x = 3, y = 2\n3z$3A!") << QStringLiteral("OOO/OOO");
    QTest::newRow("RLE: q, a letter of no usual meaning") << QByteArray("x = 3, y = 3\nbo$2bo$3q!") << Glider;
    QTest::newRow("RLE: upper-case B, state 2 of a multi-state rule") << QByteArray("x = 3, y = 1\n3B!")
                                                                      << QStringLiteral("OOO");
    // Traced: row 0 has the 24 lower-case letters other than b and o, all alive, then 28 dead
    // cells up to width 52. Row 1 has 26 upper-case letters alive, then b and . dead and o alive,
    // then 23 dead.
    QTest::newRow("RLE: every letter but b") << QByteArray("x = 52, y = 2\nacdefghijklmnpqrstuvwxyz$ABCDEFGHIJKLMNOPQRSTUVWXYZb.o!")
                                             << QStringLiteral("%1/%2").arg(QString(24, u'O') + QString(28, u'.'), QString(26, u'O') + QStringLiteral("..O") + QString(23, u'.'));
    // A dead run may pass the declared width, since only live cells are checked against the area.
    // "2o2000000000$" fills row 1, and the trailing "$" steps to a row past the height that holds
    // nothing. The same run of live cells is refused.
    QTest::newRow("RLE: a dead run of 2,000,000,000 past the width")
        << QByteArray("x = 2, y = 2\n2000000000b$2o2000000000$!") << QStringLiteral("../OO");
    // A zero-by-zero area holds no cells, so the board is expected to have no live cell, just as
    // in the plaintext and Life 1.06 rows that hold none.
    QTest::newRow("RLE: an empty 0 x 0 pattern") << QByteArray("x = 0, y = 0, rule = B3/S23\n!") << QString();
    QTest::newRow("RLE: an empty area") << QByteArray("x = 4, y = 2\n!") << QStringLiteral("..../....");
    // Text and picture share the 1 x 2 area, so the reader must round an odd side's centring the
    // same way BoardOf does; otherwise the cell moves by one.
    QTest::newRow("RLE: 1 x 2, the odd side half a cell left of centre")
        << QByteArray("x = 1, y = 2\no!") << QStringLiteral("O/.");
    // Exactly at the limit; the same row at 101 is refused as too large.
    QTest::newRow("RLE: a full row of 100") << QByteArray("x = 100, y = 1\n100o!") << QString(100, u'O');

    // Plaintext
    QTest::newRow("plaintext: glider as published") << QByteArray("!Name: Glider\n!\n.O.\n..O\nOOO\n") << Glider;
    // The text is made from the picture: '/' becomes a line end, and toLatin1 turns it into the
    // bytes the column holds.
    QTest::newRow("plaintext: Gosper glider gun as published")
        << ("!Name: Gosper glider gun\n!\n" + GosperGun.toLatin1().replace('/', '\n') + "\n") << GosperGun;
    QTest::newRow("plaintext: R-pentomino") << QByteArray("!Name: R-pentomino\n!\n.OO\nOO.\n.O.\n") << RPentomino;
    QTest::newRow("plaintext: no comments") << QByteArray(".O.\n..O\nOOO") << Glider;
    // '*' is accepted as alive alongside 'O'.
    QTest::newRow("plaintext: * for alive") << QByteArray("!\n.*.\n..*\n***\n") << Glider;
    // The width is taken from the longest row. Shorter rows are filled with dead cells, and an
    // empty line between rows is a dead row.
    QTest::newRow("plaintext: short rows and an empty line for a dead row")
        << QByteArray("!Name: spaced\nO\n\n..O\n") << QStringLiteral("O../.../..O");
    // Only the lines from the first row to the last count, so the area here is 2 x 2 and not 2 x
    // 7.
    QTest::newRow("plaintext: empty lines before and after do not count")
        << QByteArray("!c\n\n\n.O\nO\n\n\n\n") << QStringLiteral(".O/O.");
    // Blanks at the end of a row are dropped; a blank inside a row is refused.
    QTest::newRow("plaintext: blanks at the ends of rows") << QByteArray(".O. \n..O\t\nOOO  \n") << Glider;
    // "!" lines are skipped wherever they fall, not only before the first row.
    QTest::newRow("plaintext: comment lines between rows") << QByteArray(".O.\n!between\n..O\nOOO") << Glider;
    QTest::newRow("plaintext: CRLF line ends") << QByteArray("!Name: Glider\r\n.O.\r\n..O\r\nOOO\r\n") << Glider;
    QTest::newRow("plaintext: byte order mark") << QByteArray("\xEF\xBB\xBF!Name: Glider\n.O.\n..O\nOOO") << Glider;
    // With no rows the pattern is empty, not refused.
    QTest::newRow("plaintext: comments only, an empty pattern") << QByteArray("!Name: nothing\n!\n") << QString();
    // At the limit on both sides; chopped(1) drops the '/' that repeated leaves after the last
    // row.
    QTest::newRow("plaintext: 100 rows of 100") << QByteArray(("O" + QByteArray(99, '.') + "\n").repeated(100))
                                                << ("O" + QString(99, u'.') + "/").repeated(100).chopped(1);

    // Life 1.06
    QTest::newRow("Life 1.06: glider as published") << QByteArray("#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n") << Glider;
    // The same shape shifted by whole cells gives the same bounding box, so it lands in the same
    // place.
    QTest::newRow("Life 1.06: glider, the other published form") << QByteArray("#Life 1.06\n0 2\n1 0\n1 2\n2 1\n2 2\n")
                                                                 << QStringLiteral(".O./..O/OOO");
    QTest::newRow("Life 1.06: R-pentomino") << QByteArray("#Life 1.06\n1 0\n2 0\n0 1\n1 1\n1 2\n") << RPentomino;
    // Traced: x runs from -1000000 to -999998 and y from -1000000 to -999999, a 3 x 2 box. The
    // cells fall at box positions (0,0), (1,0) and (2,1).
    QTest::newRow("Life 1.06: far from the origin")
        << QByteArray("#Life 1.06\n-1000000 -1000000\n-999999 -1000000\n-999998 -999999\n") << QStringLiteral("OO./..O");
    // A single cell at 10^18 in each direction is accepted; 10^18 + 1 is refused as too large.
    QTest::newRow("Life 1.06: coordinates of a billion billion")
        << QByteArray("#Life 1.06\n1000000000000000000 -1000000000000000000\n") << QStringLiteral("O");
    // A cell listed twice counts once, a leading '+' is read, and tabs and blanks separate or
    // surround the numbers. The box spans x 0 to 2, which gives O.O.
    QTest::newRow("Life 1.06: repeated cells, tabs, blanks, + signs")
        << QByteArray("#Life 1.06\n  0\t0  \n0 0\n+2 0\n") << QStringLiteral("O.O");
    QTest::newRow("Life 1.06: # lines and empty lines skipped")
        << QByteArray("#Life 1.06\n#D glider\n\n0 -1\n#N\n1 0\n-1 1\n0 1\n1 1\n\n") << Glider;
    // Traced: cells at (0,0) and (1,1) make a 2 x 2 box with one live cell in each row.
    QTest::newRow("Life 1.06: CRLF, byte order mark") << QByteArray("\xEF\xBB\xBF#Life 1.06\r\n0 0\r\n1 1\r\n")
                                                      << QStringLiteral("O./.O");
    QTest::newRow("Life 1.06: no cells, an empty pattern") << QByteArray("#Life 1.06\n") << QString();
    // From -50 to 49 is exactly 100 cells on each side. The picture is a live top-left corner, 98
    // dead rows, and a live bottom-right corner; -50 to 50 would be refused as 101 wide.
    QTest::newRow("Life 1.06: a box of 100 x 100")
        << QByteArray("#Life 1.06\n-50 -50\n49 49\n")
        << "O" + QString(99, u'.') + "/" + (QString(100, u'.') + "/").repeated(98) + QString(99, u'.') + "O";
}

// An accepted text writes every cell: the board starts all alive, so a cell
// the reader forgot to clear shows.
void TestPatternFormats::acceptedPatterns()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, picture);
    // The board starts all alive, so a dead cell the reader forgets to write shows up as a
    // difference.
    Board board = FilledBoard(1);
    // The explicit size keeps every byte of the text, including any NUL that the data rows
    // contain.
    const PatternReadResult result = ReadPattern(std::string_view(text.constData(), text.size()), board.Cells);
    // The message is compared first, so a wrongly refused row prints the reader's own reason; an
    // accepted text carries an empty message.
    QCOMPARE(QString::fromStdString(result.Message), QString());
    QVERIFY(result.Accepted);
    // Every cell must match the picture as BoardOf lays it, including the dead cells that started
    // alive.
    QCOMPARE(CellsOf(board.Cells), CellsOf(BoardOf(picture).Cells));
}

// Each row pairs a refused text with its exact message. Errors that belong to a place in the text
// start with "Line N:", counting lines from 1 across LF, CRLF and lone CR.
void TestPatternFormats::refusedPatterns_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("message");

    // Empty or in no format
    QTest::newRow("empty text") << QByteArray() << QByteArray("The text is empty: there is no pattern to load.");
    // Blanks, line ends and the byte order mark alone count as empty text, which gets its own
    // message and not the no-format one.
    QTest::newRow("blanks and line ends only") << QByteArray(" \n\t\r\n ") << QByteArray("The text is empty: there is no pattern to load.");
    QTest::newRow("a byte order mark only") << QByteArray("\xEF\xBB\xBF") << QByteArray("The text is empty: there is no pattern to load.");
    QTest::newRow("prose") << QByteArray("hello, world") << NotAPattern;
    QTest::newRow("comment lines only") << QByteArray("#C nothing else\n#N name\n") << NotAPattern;
    // A # comment followed by rows of . and O is not read as plaintext; the whole text is refused
    // as being in no format.
    QTest::newRow("comment lines, then plaintext rows") << QByteArray("#C c\n.O.\n") << NotAPattern;
    // The length of 5 is given explicitly, so the NUL and the bytes after it stay in the text.
    QTest::newRow("a NUL byte") << QByteArray("\0x = 1", 5) << NotAPattern;
    // Items alone are recognised as RLE but refused for lacking their header.
    QTest::newRow("RLE without its header") << QByteArray("bo$2bo$3o!")
                                            << QByteArray("The text looks like RLE but has no header line \"x = width, y = height\" before its cells.");
    // A header naming a Life version other than 1.05 or 1.06 is refused with that version quoted.
    QTest::newRow("Life 1.07") << QByteArray("#Life 1.07\n0 0\n")
                               << QByteArray("The format \"#Life 1.07\" is not read; patterns are read as RLE (a header \"x = width, "
                                  "y = height\"), plaintext (rows of . and O), Life 1.05 (\"#Life 1.05\" and blocks of . and * "
                                  "rows) or Life 1.06 (\"#Life 1.06\" and one \"x y\" per live cell).");

    // Too large
    QTest::newRow("RLE 101 wide") << QByteArray("x = 101, y = 1\n101o!") << "The pattern is 101 x 1" + TooLargeEnd;
    QTest::newRow("RLE 101 tall") << QByteArray("x = 1, y = 101\no!") << "The pattern is 1 x 101" + TooLargeEnd;
    // The leading zeros are dropped, and the 29 nines left are cut to 24 followed by "..." in the
    // message; the value itself is too large for any integer.
    QTest::newRow("RLE of a size too large for any integer")
        << QByteArray("x = 3, y = 000099999999999999999999999999999\n!")
        << "The pattern is 3 x " + QByteArray(24, '9') + "..." + TooLargeEnd;
    // The width is the 101-character row. The "!" line does not count as a row, so there are 2
    // rows.
    QTest::newRow("plaintext 101 wide") << ("!\n" + QByteArray(101, '.') + "\nO") << "The pattern is 101 x 2" + TooLargeEnd;
    QTest::newRow("plaintext 101 tall") << QByteArray("O\n").repeated(101) << "The pattern is 1 x 101" + TooLargeEnd;
    // From -50 to 50 is 101 cells, one past the limit that -50 to 49 keeps.
    QTest::newRow("Life 1.06 101 wide") << QByteArray("#Life 1.06\n-50 0\n50 0\n") << "The pattern is 101 x 1" + TooLargeEnd;
    // The span of 2 x 10^18 + 1 is printed in full, even though it far exceeds the board.
    QTest::newRow("Life 1.06 spanning two billion billion")
        << QByteArray("#Life 1.06\n0 -1000000000000000000\n0 1000000000000000000\n")
        << "The pattern is 1 x 2000000000000000001" + TooLargeEnd;

    // Rules
    QTest::newRow("rule with a digit 9") << QByteArray("x = 1, y = 1, rule = B39/S23\no!")
                                         << "Line 1: the rule \"B39/S23" + Refused + "\"B9\" is not a neighbour count (0 to 8).";
    QTest::newRow("rule with a letter of no count")
        << QByteArray("#C c\nx = 1, y = 1, rule = B2x/S12\no!")
        << "Line 2: the rule \"B2x/S12" + Refused + "\"B2x\" is not a Hensel letter of 2 (its letters are cekain).";
    QTest::newRow("rule of Generations") << QByteArray("x = 1, y = 1, rule = 23/3/3\no!")
                                         << "Line 1: the rule \"23/3/3" + Refused + QByteArray(NotMoore).replace("%1", "a Generations rule, of dying states");
    QTest::newRow("rule of von Neumann") << QByteArray("x = 1, y = 1, rule = B2/S013V\no!")
                                         << "Line 1: the rule \"B2/S013V" + Refused +
                                                QByteArray(NotMoore).replace("%1", "a von Neumann rule, of four neighbours");
    QTest::newRow("rule by name") << QByteArray("x = 1, y = 1, rule = LifeHistory\no!")
                                  << "Line 1: the rule \"LifeHistory" + Refused +
                                         QByteArray(NotMoore).replace("%1", "a rule of more than two states");
    QTest::newRow("rule with an unknown grid") << QByteArray("x = 1, y = 1, rule = B3/S23:Q5\no!")
                                               << "Line 1: the rule \"B3/S23:Q5" + Refused +
                                                      "\":Q5\" is not a bounded grid such as :T100,100.";
    // The length of 32 covers the whole text, including the NUL after the colon. The NUL is shown
    // as '?' both in the rule and in the quoted grid.
    QTest::newRow("rule with a NUL for its grid") << QByteArray("x = 1, y = 1, rule = B3/S23:\0\no!", 32)
                                                  << "Line 1: the rule \"B3/S23:?" + Refused +
                                                         "\":?\" is not a bounded grid such as :T100,100.";
    // Only a torus of 100 x 100 is accepted; a torus of another size is refused with both sizes
    // named.
    QTest::newRow("rule made for a smaller torus")
        << QByteArray("x = 1, y = 1, rule = B36/S23:T20,20\no!")
        << "Line 1: the rule \"B36/S23:T20,20" + Refused +
               "it is made for a 20 \u00d7 20 board that wraps around; this board is 100 \u00d7 100.";
    QTest::newRow("rule made for a plane") << QByteArray("x = 1, y = 1, rule = B3/S23:P50,40\no!")
                                           << "Line 1: the rule \"B3/S23:P50,40" + Refused +
                                                  "it is made for a 50 \u00d7 40 board whose edges end; this board is "
                                                  "100 \u00d7 100 and wraps around.";
    // A zero size means an unbounded torus, which is refused as well; the lower-case spelling is
    // recognised.
    QTest::newRow("rule made for an unbounded board") << QByteArray("x = 1, y = 1, rule = b3/s23:t0,0\no!")
                                                      << "Line 1: the rule \"b3/s23:t0,0" + Refused +
                                                             "it is made for a board of unbounded size that wraps "
                                                             "around; this board is 100 \u00d7 100.";
    // The rule is quoted with its first 40 characters followed by "...". The reason counts the
    // base64 characters after MAP: this one has 85 where 86 are needed.
    QTest::newRow("MAP rule a character short")
        << QByteArray("x = 1, y = 1, rule = MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAA\no!")
        << "Line 1: the rule \"MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDog..." + Refused + "a MAP rule has 86 base64 characters after \"MAP\", not 85.";
    // A rule on a #r line is checked like the header's rule and reported at the line of the #r.
    QTest::newRow("rule on a #r line") << QByteArray("#r 34/34/5\nx = 1, y = 1\no!")
                                       << "Line 1: the rule \"34/34/5" + Refused +
                                              QByteArray(NotMoore).replace("%1", "a Generations rule, of dying states");

    // Malformed RLE
    QTest::newRow("RLE: an asterisk") << QByteArray("x = 3, y = 3\nbo$2bo$3*!") << "Line 2: \"*\"" + RleItems;
    // q and B are accepted as live cells, so the refusal falls on the '?' after them.
    QTest::newRow("RLE: a question mark after letters") << QByteArray("x = 3, y = 1\nqB?!") << "Line 2: \"?\"" + RleItems;
    // A non-ASCII character is quoted whole, as its UTF-8 bytes.
    QTest::newRow("RLE: a non-ASCII character")
        << QByteArray("x = 3, y = 1\n\xC3\xA9!") << "Line 2: \"\xC3\xA9\"" + RleItems;
    // A control byte is not quoted but named in hex.
    QTest::newRow("RLE: a control character") << QByteArray("x = 3, y = 1\n\x01!") << "Line 2: the byte 0x01" + RleItems;
    QTest::newRow("RLE: line counted after CRLF and lone CR")
        << QByteArray("#C\r\nx = 3, y = 3\r\nbo$\r\n2bo$\r3o#!") << "Line 5: \"#\"" + RleItems;
    // A # line is skipped only when # starts the line; inside a line of items it is refused.
    QTest::newRow("RLE: # inside a line of items") << QByteArray("x = 3, y = 3\nbo$2bo#C\n$3o!")
                                                   << "Line 2: \"#\"" + RleItems;
    QTest::newRow("RLE: garbage after a # line, its line counted")
        << QByteArray("x = 3, y = 3\r\n#C c\r\nbo$2bo$3?!") << "Line 3: \"?\"" + RleItems;
    // A #r after the header is refused with its own line number, 2.
    QTest::newRow("RLE: #r naming a refused rule after the header")
        << QByteArray("x = 1, y = 1\n#r 34/34/5\no!")
        << "Line 2: the rule \"34/34/5" + Refused + QByteArray(NotMoore).replace("%1", "a Generations rule, of dying states");
    QTest::newRow("RLE: a count of 0") << QByteArray("x = 3, y = 1\n0o!") << QByteArray("Line 2: a run count of 0; counts start at 1.");
    // This count is refused while a run of 2,000,000,000 elsewhere in the table is accepted, so
    // the limit lies between the two.
    QTest::newRow("RLE: a count that overflows") << QByteArray("x = 3, y = 1\n99999999999o!")
                                                 << QByteArray("Line 2: the run count \"99999999999\" is too large.");
    QTest::newRow("RLE: a count past any integer")
        << QByteArray("x = 3, y = 1\n\n") + QByteArray(100, '9') + "$!"
        << "Line 3: the run count \"" + QByteArray(40, '9') + "...\" is too large.";
    // A count must be followed by a letter or $; the count 3 before "!" is reported at its own
    // line, 3.
    QTest::newRow("RLE: a count before !") << QByteArray("x = 3, y = 1\n3o\n3!")
                                           << QByteArray("Line 3: the count 3 is not followed by a letter or $.");
    // A count that the end of the text cuts off is refused the same way.
    QTest::newRow("RLE: a count at the end") << QByteArray("x = 3, y = 1\n3o2")
                                             << QByteArray("Line 2: the count 2 is not followed by a letter or $.");
    // A blank ends a count, so "2 3" is two counts and not 23.
    QTest::newRow("RLE: two counts") << QByteArray("x = 3, y = 1\n2 3o!")
                                     << QByteArray("Line 2: a count is followed by a second count instead of a letter or $.");
    QTest::newRow("RLE: live cells past the width") << QByteArray("x = 2, y = 1\n3o!")
                                                    << QByteArray("Line 2: live cells lie outside the 2 x 1 area that the header declares.");
    QTest::newRow("RLE: live cells past the height") << QByteArray("x = 1, y = 2\no$o$\no!")
                                                     << QByteArray("Line 3: live cells lie outside the 1 x 2 area that the header declares.");
    // The run is refused for reaching past the width, not as an overflow.
    QTest::newRow("RLE: a live run of 2,000,000,000") << QByteArray("x = 3, y = 1\n2000000000o!")
                                                      << QByteArray("Line 2: live cells lie outside the 3 x 1 area that the header declares.");
    // Width and height must be whole numbers of 0 or more. Letters, a minus sign and a fraction
    // are each refused with the value quoted.
    QTest::newRow("RLE: a width that is not a number") << QByteArray("x = a, y = 1\no!")
                                                       << QByteArray("Line 1: the width must be a whole number of 0 or more, not \"a\".");
    QTest::newRow("RLE: a negative width") << QByteArray("x = -5, y = 1\no!")
                                           << QByteArray("Line 1: the width must be a whole number of 0 or more, not \"-5\".");
    QTest::newRow("RLE: a negative height") << QByteArray("x = 1, y = -1\no!")
                                            << QByteArray("Line 1: the height must be a whole number of 0 or more, not \"-1\".");
    QTest::newRow("RLE: a fractional height") << QByteArray("x = 1, y = 1.5\no!")
                                              << QByteArray("Line 1: the height must be a whole number of 0 or more, not \"1.5\".");
    QTest::newRow("RLE: a header without height") << QByteArray("#C c\nx = 3\n3o!")
                                                  << QByteArray("Line 2: the header must read \"x = width, y = height\", then optionally \", rule = ...\".");
    QTest::newRow("RLE: a header item without =") << QByteArray("x = 3, y\n3o!")
                                                  << QByteArray("Line 1: the header must read \"x = width, y = height\", then optionally \", rule = ...\".");

    // Malformed plaintext
    QTest::newRow("plaintext: a letter") << QByteArray("!Name: x\n.O.\n..X\n") << "Line 3: \"X\"" + PlaintextCells;
    // Plaintext accepts only '.', 'O' and '*'. A lower-case o is refused here, although any letter
    // is alive in RLE.
    QTest::newRow("plaintext: lower-case o") << QByteArray(".o.\n") << "Line 1: \"o\"" + PlaintextCells;
    // A blank inside a row is named as "a space"; trailing blanks would have been dropped.
    QTest::newRow("plaintext: a blank inside a row") << QByteArray("O O\n") << "Line 1: a space" + PlaintextCells;
    QTest::newRow("plaintext: a non-ASCII character") << QByteArray("..\nO\xE2\x97\x8F\n") << "Line 2: \"\xE2\x97\x8F\"" + PlaintextCells;
    // A byte that starts no valid UTF-8 character is named in hex instead of being quoted.
    QTest::newRow("plaintext: a broken UTF-8 byte") << QByteArray("O\xFF\n") << "Line 1: the byte 0xFF" + PlaintextCells;

    // Malformed Life 1.06
    QTest::newRow("Life 1.06: one number") << QByteArray("#Life 1.06\n0 0\n1\n")
                                           << QByteArray("Line 3: \"1\" is not a live cell's two whole numbers \"x y\".");
    QTest::newRow("Life 1.06: three numbers") << QByteArray("#Life 1.06\n1 2 3\n")
                                              << QByteArray("Line 2: \"1 2 3\" is not a live cell's two whole numbers \"x y\".");
    QTest::newRow("Life 1.06: letters") << QByteArray("#Life 1.06\r\n\r\na b\r\n")
                                        << QByteArray("Line 3: \"a b\" is not a live cell's two whole numbers \"x y\".");
    QTest::newRow("Life 1.06: a fraction") << QByteArray("#Life 1.06\n1.5 2\n")
                                           << QByteArray("Line 2: \"1.5 2\" is not a live cell's two whole numbers \"x y\".");
    QTest::newRow("Life 1.06: a lone sign") << QByteArray("#Life 1.06\n- 2\n")
                                            << QByteArray("Line 2: \"- 2\" is not a live cell's two whole numbers \"x y\".");
    // This is one below the smallest 64-bit signed integer. Such coordinates are refused as too
    // large, not as malformed.
    QTest::newRow("Life 1.06: a coordinate that overflows")
        << QByteArray("#Life 1.06\n0 -9223372036854775809\n")
        << QByteArray("Line 2: the coordinates \"0 -9223372036854775809\" are too large.");
    // One past the 10^18 that is accepted elsewhere: coordinates are bounded by 10^18 in size.
    QTest::newRow("Life 1.06: just past a billion billion")
        << QByteArray("#Life 1.06\n1000000000000000001 0\n")
        << QByteArray("Line 2: the coordinates \"1000000000000000001 0\" are too large.");
}

// A refusal says why and leaves every byte of the board as it was.
void TestPatternFormats::refusedPatterns()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);
    // The board is random, so any cell a refused read overwrites shows up in the byte comparison
    // below.
    const Board before = RandomBoard(7, 40);
    Board board = before;
    const PatternReadResult result = ReadPattern(std::string_view(text.constData(), text.size()), board.Cells);
    QCOMPARE(QString::fromStdString(result.Message), QString::fromUtf8(message));
    QVERIFY(!result.Accepted);
    // The whole cell array is compared byte for byte with its copy from before the read.
    QVERIFY(std::memcmp(board.Cells, before.Cells, sizeof board.Cells) == 0);
}

// Boards for the write-then-read round trip: uniform boards, random boards at four densities and
// two seeds, and boards shaped to stress the run encoding.
void TestPatternFormats::roundTrips_data()
{
    QTest::addColumn<Board>("board");

    QTest::newRow("all dead") << FilledBoard(0);
    QTest::newRow("all alive") << FilledBoard(1);
    for (const int density : {2, 30, 50, 90})
        for (const unsigned seed : {1u, 2u})
            QTest::addRow("random, %d %% alive, seed %u", density, seed) << RandomBoard(seed, density);
    Board corners{};
    // Cells is indexed [x][y], so these are the four corners: top-left, top-right, bottom-left and
    // bottom-right.
    corners.Cells[0][0] = corners.Cells[99][0] = corners.Cells[0][99] = corners.Cells[99][99] = 1;
    QTest::newRow("the four corners") << corners;
    // (x + y) % 2 alternates with every step along a row, so every run has length 1 and the text
    // is as long as it can get.
    Board checkerboard{};
    for (int x = 0; x < PatternBoardSize; ++x)
        for (int y = 0; y < PatternBoardSize; ++y)
            checkerboard.Cells[x][y] = (x + y) % 2;
    QTest::newRow("checkerboard, the most runs") << checkerboard;
    Board lastRow{};
    // Cells at x = 0, 3, …, 99 in row 99 only. The writer must open with a count of empty rows and
    // end the text without a row end.
    for (int x = 0; x < PatternBoardSize; x += 3)
        lastRow.Cells[x][99] = 1;
    QTest::newRow("only the last row") << lastRow;
}

// Whatever the board, its RLE reads back to the same 100 x 100 board, in
// the same place, and keeps to the format: lines of at most 70 characters,
// no dead run before a row end or the end, no row end before the end.
void TestPatternFormats::roundTrips()
{
    QFETCH(Board, board);
    const std::string rle = WriteRle(board.Cells);
    // The text ends with a line end, so the split leaves an empty last element, which the next
    // check requires.
    const QStringList lines = QString::fromStdString(rle).split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("x = 100, y = 100, rule = B3/S23:T100,100"));
    QCOMPARE(lines.last(), QString());
    // The second-to-last element is the final line of items, and it must close with "!".
    QVERIFY(lines.at(lines.size() - 2).endsWith(u'!'));
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 70, qPrintable(line));
    // The line breaks are removed before the regular expression is run, so a dead run followed by
    // $ or ! is still caught when a line break falls between them.
    const QString body = lines.mid(1).join(QString());
    // "b[$!]" matches a dead run just before a row end or the end; "\$!" matches a row end just
    // before the end.
    QVERIFY2(!body.contains(QRegularExpression(QStringLiteral("b[$!]|\\$!"))), qPrintable(body));

    // The board read into starts random, so a cell the reader fails to write shows in the
    // comparison.
    Board read = RandomBoard(3, 50);
    const PatternReadResult result = ReadPattern(rle, read.Cells);
    QCOMPARE(QString::fromStdString(result.Message), QString());
    QVERIFY(result.Accepted);
    // The same cells in the same place: a 100 x 100 text fills the board exactly, so there is no
    // centring offset.
    QCOMPARE(CellsOf(read.Cells), CellsOf(board.Cells));
}

void TestPatternFormats::writtenRle_data()
{
    QTest::addColumn<Board>("board");
    QTest::addColumn<QByteArray>("rle");

    // The header carries the size of this board, Conway's rule and the 100 x 100 torus grid.
    const QByteArray header = "x = 100, y = 100, rule = B3/S23:T100,100\n";
    QTest::newRow("all dead: the header and !") << FilledBoard(0) << header + "!\n";
    // Traced: the glider's box is laid at column and row 48, since (100 - 3) / 2 rounds down to
    // 48. "48$" skips rows 0 to 47; row 48 is "49bo", row 49 "50bo", and row 50 "48b3o".
    QTest::newRow("a glider, centred") << BoardOf(Glider) << header + "48$49bo$50bo$48b3o!\n";
    Board corners{};
    corners.Cells[0][0] = corners.Cells[99][99] = 1;
    // Traced: "o" is cell (0,0), "99$" moves to row 99, and "99bo" places the cell at column 99.
    QTest::newRow("opposite corners") << corners << header + "o99$99bo!\n";
    QByteArray alive = header;
    // Fourteen "100o$" tokens of five characters fill a line of 70.
    for (int row = 0; row < 100; ++row)
        alive += "100o" + QByteArray(row < 99 ? "$" : "!") + QByteArray(row % 14 == 13 || row == 99 ? "\n" : "");
    QTest::newRow("all alive: lines of exactly 70") << FilledBoard(1) << alive;
}

void TestPatternFormats::writtenRle()
{
    QFETCH(Board, board);
    QFETCH(QByteArray, rle);
    // The whole text is compared byte for byte, line breaks and spacing included.
    QCOMPARE(QByteArray::fromStdString(WriteRle(board.Cells)), rle);
}

// The rule a pattern names comes with its cells; "" where it names none.
void TestPatternFormats::patternRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("rule");

    // A text with no rule leaves PatternRule empty, which the test turns into an empty string.
    QTest::newRow("RLE without a rule") << QByteArray("x = 3, y = 3\nbo$2bo$3o!") << QString();
    QTest::newRow("RLE with an empty rule") << QByteArray("x = 3, y = 3, rule =\nbo$2bo$3o!") << QString();
    QTest::newRow("RLE, Conway's rule") << QByteArray("x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!") << "B3/S23";
    QTest::newRow("RLE, HighLife on this board")
        << QByteArray("x = 3, y = 3, rule = B36/S23:T100,100\nbo$2bo$3o!") << "B36/S23";
    QTest::newRow("RLE, a Hensel rule") << QByteArray("x = 3, y = 3, rule = B37/S2-i34q\nbo$2bo$3o!") << "B37/S2-i34q";
    // A named rule is given back in B/S form.
    QTest::newRow("RLE, by name") << QByteArray("x = 3, y = 3, rule = Day & Night\nbo$2bo$3o!") << "B3678/S34678";
    // Bare digits are read as survival/birth, so "34/34" is B34/S34.
    QTest::newRow("RLE, a #r line") << QByteArray("#r 34/34\nx = 3, y = 3\nbo$2bo$3o!") << "B34/S34";
    // The header's rule item wins over a #r line before it.
    QTest::newRow("RLE, the header's rule over an earlier #r")
        << QByteArray("#r 34/34\nx = 3, y = 3, rule = B2/S\nbo$2bo$3o!") << "B2/S";
    // #R 23/36 is read survival first, which gives B36/S23.
    QTest::newRow("Life 1.05, #R") << QByteArray("#Life 1.05\n#R 23/36\n#P 0 0\n*\n") << "B36/S23";
    // #N names the usual rule, Conway's.
    QTest::newRow("Life 1.05, #N") << QByteArray("#Life 1.05\n#N\n#P 0 0\n*\n") << "B3/S23";
    QTest::newRow("Life 1.05 without either") << QByteArray("#Life 1.05\n#P 0 0\n*\n") << QString();
    QTest::newRow("plaintext, a rule line") << QByteArray("!Name: x\n!Rule: B2-a/S12\n.O\n") << "B2-a/S12";
    QTest::newRow("plaintext without one") << QByteArray("!Name: x\n.O\n") << QString();
    // Life 1.06 never names a rule.
    QTest::newRow("Life 1.06") << QByteArray("#Life 1.06\n0 0\n") << QString();
    // The expected value is written as B3/S23, so a MAP rule that gives the same births and
    // survivals is printed in B/S form. This string has the 86 base64 characters that the refused
    // row lacked.
    QTest::newRow("RLE, Conway's rule as MAP")
        << QByteArray("x = 3, y = 3, rule = MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA\nbo$2bo$3o!") << "B3/S23";
    // The :T100,100 grid is dropped from the rule that is handed back, just as for HighLife above.
    QTest::newRow("RLE, a MAP rule on this board")
        << QByteArray("x = 3, y = 3, rule = MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA:T100,100\nbo$2bo$3o!") << NorthBirth;
    QTest::newRow("RLE, a MAP rule on a #r line") << QByteArray("#r MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\nx = 3, y = 3\nbo$2bo$3o!") << NorthBirth;
    QTest::newRow("Life 1.05, #R of a MAP rule") << QByteArray("#Life 1.05\n#R MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n#P 0 0\n*\n") << NorthBirth;
    QTest::newRow("plaintext, a MAP rule") << QByteArray("!Name: x\n!Rule: MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n.O\n") << NorthBirth;
}

void TestPatternFormats::patternRules()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, rule);
    Board board;
    const PatternReadResult result = ReadPattern(std::string_view(text.constData(), text.size()), board.Cells);
    // On a refusal the reader's message is printed as the reason for failure.
    QVERIFY2(result.Accepted, result.Message.c_str());
    // PatternRule is optional; an absent rule is compared as an empty string.
    QCOMPARE(result.PatternRule ? QString::fromStdString(result.PatternRule->ToString()) : QString(), rule);
}

void TestPatternFormats::rulesWrittenAndReadBack_data()
{
    QTest::addColumn<QString>("rule");
    // Each B/S rule names its own row. B2/S has no survival counts at all.
    for (const char *rule : {"B3/S23", "B36/S23", "B2-a/S12", "B3/S2-i34q", "B0/S8", "B2/S"})
        QTest::newRow(rule) << QString::fromLatin1(rule);
    QTest::newRow("a MAP rule") << NorthBirth;
    // B0 without S8, told apart by direction: born on nothing or on a west
    // neighbour alone.
    QTest::newRow("a MAP rule with B0") << QStringLiteral("MAPgAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
}

// Copies and saves write the rule: RLE in its header, plaintext in a "!Rule:"
// line for any rule but Conway's; both read back as the same board and rule.
void TestPatternFormats::rulesWrittenAndReadBack()
{
    QFETCH(QString, rule);
    std::string error;
    // Every rule in the table parses, so the result is dereferenced directly.
    const Rule value = *Rule::Parse(rule.toStdString(), error);
    const Board board = RandomBoard(11, 30);

    const std::string rle = WriteRle(board.Cells, value);
    // section takes the first line, the header, which must carry the rule followed by this board's
    // grid.
    QCOMPARE(QString::fromStdString(rle).section(u'\n', 0, 0),
             QStringLiteral("x = 100, y = 100, rule = %1:T100,100").arg(rule));
    // "board" is the name the writer puts after "!Name:" on the first line.
    const std::string plaintext = WritePlaintext(board.Cells, "board", value);
    const QStringList lines = QString::fromStdString(plaintext).split(u'\n');
    QCOMPARE(lines[0], QStringLiteral("!Name: board"));
    // For Conway's rule no "!Rule:" line is written, so the second line is already a row of cells.
    if (value.IsConway())
        QVERIFY(!lines[1].startsWith(u'!'));
    else
        QCOMPARE(lines[1], QStringLiteral("!Rule: %1").arg(rule));

    // Both texts are read back the same way: the cells must match, and so must the rule.
    for (const std::string &text : {rle, plaintext}) {
        Board read;
        const PatternReadResult result = ReadPattern(text, read.Cells);
        QVERIFY2(result.Accepted, result.Message.c_str());
        QCOMPARE(CellsOf(read.Cells), CellsOf(board.Cells));
        // Plaintext names no rule for Conway's, which is the default.
        QVERIFY(result.PatternRule.value_or(Rule::Conway()) == value);
    }
}

// Runs the tests with a QCoreApplication and no GUI. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPatternFormats)
#include "tst_patternformats.moc"
