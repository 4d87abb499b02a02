// The catalogue's reading of pattern files and folders: the comments it
// takes, the area and cells, refused files still listed, the order of kinds
// and names, and the names it gives a pattern saved by the user.
#include "catalogue/PatternCatalogue.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

namespace {

void Write(const std::filesystem::path &path, const std::string &text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

QString Cells(const CataloguePattern &pattern)
{
    QStringList rows;
    for (int y = 0; y < pattern.Height; ++y) {
        QString row;
        for (int x = 0; x < pattern.Width; ++x)
            row += pattern.Alive(x, y) ? u'O' : u'.';
        rows << row;
    }
    return rows.join(u'/');
}

QStringList Names(const std::vector<CataloguePattern> &patterns)
{
    QStringList names;
    for (const CataloguePattern &pattern : patterns)
        names << QString::fromStdString(pattern.Kind + ": " + pattern.Name);
    return names;
}

} // namespace

class PatternCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void readsCommentsAreaAndCells_data();
    void readsCommentsAreaAndCells();
    void foldersInOrderOfKindThenName();
    void refusedAndOversizedFilesAreListedWithTheReason();
    void missingFoldersGiveNothing();
    void namedPatternText();
    void fileNames_data();
    void fileNames();
};

void PatternCatalogueTest::readsCommentsAreaAndCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("cells");

    QTest::newRow("RLE with every comment")
        << "#N Glider\r\n#O Richard K. Guy, 1969\r\n#C Speed c/4 diagonal.\r\n#C   Period 4.  \r\n"
           "x = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n"
        << "Glider" << "Richard K. Guy, 1969" << "Speed c/4 diagonal. Period 4." << ".O./..O/OOO";
    QTest::newRow("RLE area wider than its cells keeps the area")
        << "#N Blinker\nx = 5, y = 2\n3o!\n" << "Blinker" << "" << "" << "OOO../.....";
    QTest::newRow("RLE without comments") << "x = 2, y = 2\n2o$2o!\n" << "" << "" << "" << "OO/OO";
    QTest::newRow("plaintext: name, and the live cells' box")
        << "!Name: Boat\n!\n.....\n.OO..\n.O.O.\n..O..\n" << "Boat" << "" << "" << "OO./O.O/.O.";
    QTest::newRow("Life 1.05's description lines")
        << "#Life 1.05\n#D A tub\n#N\n#P 0 0\n.*.\n*.*\n.*.\n" << "" << "" << "A tub" << ".O./O.O/.O.";
}

void PatternCatalogueTest::readsCommentsAreaAndCells()
{
    QFETCH(QString, text);
    const CataloguePattern pattern = ReadCataloguePattern(text.toStdString());
    QVERIFY2(pattern.Readable, pattern.Problem.c_str());
    QTEST(QString::fromStdString(pattern.Name), "name");
    QTEST(QString::fromStdString(pattern.Author), "author");
    QTEST(QString::fromStdString(pattern.Description), "description");
    QFETCH(QString, cells);
    QCOMPARE(Cells(pattern), cells);
    QCOMPARE(pattern.LiveCells, int(cells.count(u'O')));
}

void PatternCatalogueTest::foldersInOrderOfKindThenName()
{
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    Write(root / "spaceships" / "glider.rle", "#N glider\nx = 3, y = 3\nbo$2bo$3o!\n");
    Write(root / "still-lifes" / "tub.rle", "#N Tub\nx = 3, y = 3\nbo$obo$bo!\n");
    Write(root / "still-lifes" / "block.cells", "!Name: Block\nOO\nOO\n");
    Write(root / "still-lifes" / "notes.txt", "not a pattern file\n");
    Write(root / "zoo" / "beehive.RLE", "x = 4, y = 3\nb2o$o2bo$b2o!\n");
    Write(root / "oscillators" / "deeper" / "blinker.rle", "x = 3, y = 1\n3o!\n");
    QCOMPARE(Names(ReadCatalogue(root)),
             QStringList({"Still lifes: Block", "Still lifes: Tub", "Spaceships: glider", "zoo: beehive"}));

    Write(root / "mine" / "b.rle", "#N b\nx = 1, y = 1\no!\n");
    Write(root / "mine" / "A.rle", "#N A\nx = 1, y = 1\no!\n");
    const std::vector<CataloguePattern> yours = ReadUserPatterns(root / "mine");
    QCOMPARE(Names(yours), QStringList({"Yours: A", "Yours: b"}));
    QCOMPARE(yours.front().Path, root / "mine" / "A.rle");
    QVERIFY(yours.front().KindOrder > ReadCatalogue(root).back().KindOrder);
}

void PatternCatalogueTest::refusedAndOversizedFilesAreListedWithTheReason()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    Write(folder / "broken.rle", "#N Broken\nx = 2, y = 2\n2o$2%!\n");
    Write(folder / "huge.rle", "#N Huge\nx = 1, y = 1\no!\n" + std::string(MaxCatalogueFileBytes, '\n'));
    Write(folder / "wide.rle", "#N Wide\nx = 101, y = 1\no!\n");
    const std::vector<CataloguePattern> patterns = ReadUserPatterns(folder);
    QCOMPARE(Names(patterns), QStringList({"Yours: Broken", "Yours: huge", "Yours: Wide"}));
    for (const CataloguePattern &pattern : patterns) {
        QVERIFY(!pattern.Readable);
        QVERIFY(!pattern.Problem.empty());
        QCOMPARE(pattern.Width * pattern.Height, 0);
        QVERIFY(pattern.Cells.empty());
    }
    QVERIFY2(patterns[0].Problem.find("Line 3") != std::string::npos, patterns[0].Problem.c_str());
    QVERIFY2(patterns[1].Problem.find("1 MiB") != std::string::npos, patterns[1].Problem.c_str());
}

void PatternCatalogueTest::missingFoldersGiveNothing()
{
    QTemporaryDir dir;
    const std::filesystem::path missing = std::filesystem::path(dir.path().toStdString()) / "nowhere";
    QVERIFY(ReadCatalogue(missing).empty());
    QVERIFY(ReadUserPatterns(missing).empty());
}

void PatternCatalogueTest::namedPatternText()
{
    const std::string text = NamedPatternText("  My\tboard\n ", "x = 100, y = 100\no!\n");
    QCOMPARE(QString::fromStdString(text), QStringLiteral("#N My?board\nx = 100, y = 100\no!\n"));
    QCOMPARE(QString::fromStdString(ReadCataloguePattern(text).Name), QStringLiteral("My?board"));
}

void PatternCatalogueTest::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("words") << "My glider gun" << "My-glider-gun.rle";
    QTest::newRow("separators and dots") << "../a/b\\c: d." << "a-b-c-d.rle";
    QTest::newRow("letters beyond ASCII") << "Spiel über 2 Tage" << "Spiel-über-2-Tage.rle";
    QTest::newRow("nothing left") << " ./* " << "pattern.rle";
    QTest::newRow("cut short at a character") << QString(99, u'a') + QStringLiteral("éé") << QString(99, u'a') + ".rle";
}

void PatternCatalogueTest::fileNames()
{
    QFETCH(QString, name);
    QTEST(QString::fromStdString(PatternFileNameFor(name.toStdString())), "file");
}

QTEST_GUILESS_MAIN(PatternCatalogueTest)
#include "tst_patterncatalogue.moc"
