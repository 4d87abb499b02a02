// The soup search window on the real main window: its key, a search run to
// its end and shown, a soup loaded into the board as one step, a stop that
// ends a search, and the CSV saved whole or not at all.
#include "support/FormDriver.h"
#include "support/ParsedRule.h"
#include "app/SoupSearchAccess.h"
#include "control/Generations.h"
#include "engine/Rule.h"
#include "history/History.h"
#include "search/SoupSearch.h"
#include "searchview/SettlingHistogram.h"
#include "searchview/SoupSearchWindow.h"
#include "view/BoardView.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

SoupSearchWindow *Window()
{
    return Form1->soupSearch()->window();
}

void OpenWindow()
{
    ActivateForm1();
    QTest::keyClick(Form1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
}

void RunSearch(int soups, const QString &seed)
{
    Window()->soupsBox()->setValue(soups);
    Window()->seedField()->setText(seed);
    QTest::mouseClick(Window()->startButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Window()->startButton()->isEnabled(), 120000);
    QTRY_VERIFY(Window()->progressLabel()->text().contains("ended"));
}

std::int64_t TableNumber(QTableWidget *table, int row, int column)
{
    return QLocale().toLongLong(table->item(row, column)->text());
}

} // namespace

class SoupSearchWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        SetGenerationRule(Rule::Conway());
        QVERIFY(OpenFreshForm1());
    }

    void cleanup()
    {
        QVERIFY(!IsRunning());
        CloseForm1();
    }

    void keyShowsAndHidesIt()
    {
        OpenWindow();
        QVERIFY(Window()->isVisible());
        QVERIFY(Form1->soupSearch()->toggleAction()->isChecked());
        QTest::keyClick(Window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(!Window()->isVisible());
        QVERIFY(!Form1->soupSearch()->toggleAction()->isChecked());
    }

    void searchShowsItsTally()
    {
        OpenWindow();
        RunSearch(30, "window");
        const SearchTally tally = Window()->search().Snapshot();
        QCOMPARE(tally.SoupsDone, std::int64_t(30));
        QVERIFY(Window()->progressLabel()->text().startsWith("30 soups"));
        // The longest-lived, longest first, as the tally has them.
        QTableWidget *longest = Window()->longestTable();
        QCOMPARE(longest->rowCount(), SearchTally::LongestKept);
        for (int row = 0; row < longest->rowCount(); ++row) {
            const SoupRecord &soup = tally.Longest[std::size_t(row)];
            QCOMPARE(TableNumber(longest, row, 0), soup.Index);
            QCOMPARE(TableNumber(longest, row, 1), soup.SettledAt);
            QCOMPARE(TableNumber(longest, row, 2), soup.Period);
        }
        // Every settled soup in one bar of the histogram.
        std::int64_t barred = 0;
        for (const SettlingHistogram::Bar &bar : Window()->histogram()->bars())
            barred += bar.Soups;
        QCOMPARE(barred, tally.SoupsDone - tally.NotSettled);
    }

    void tablesShowEveryColumn_data()
    {
        QTest::addColumn<bool>("objects");
        QTest::newRow("objects found: object, code, count, share") << true;
        QTest::newRow("longest-lived soups: soup, settled at, period") << false;
    }

    void tablesShowEveryColumn()
    {
        QFETCH(bool, objects);
        OpenWindow();
        RunSearch(200, "columns");
        QTableWidget *table = objects ? Window()->objectsTable() : Window()->longestTable();
        QVERIFY(table->rowCount() > 0);
        // At the window's own size no column hides behind a scroll.
        for (int column = 0; column < table->columnCount(); ++column) {
            QHeaderView *header = table->horizontalHeader();
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column)
                         <= table->viewport()->width(),
                     qPrintable(table->horizontalHeaderItem(column)->text()));
        }
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    }

    void soupLoadsAsOneStep()
    {
        OpenWindow();
        RunSearch(25, "load");
        const int stepsBefore = Form1->history().Stack()->count();
        const PlaneCopy before = CopyOf(CurrentPlane);
        QTableWidget *longest = Window()->longestTable();
        longest->selectRow(3);
        const std::int64_t index = TableNumber(longest, 3, 0);
        QVERIFY(Window()->loadButton()->isEnabled());
        QTest::mouseClick(Window()->loadButton(), Qt::LeftButton);
        // The soup's start board, as the documented generator makes it.
        const PackedBoard soup = SoupSource("load", 0.5).Soup(index);
        Plane expected;
        UnpackBoard(soup, expected);
        QCOMPARE(CopyOf(CurrentPlane), CopyOf(expected));
        QCOMPARE(SimulationState.GenerationCount, 0);
        const PlaneCopy cells = CopyOf(expected);
        const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) {
            return CellOf(cells, x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(Form1->history().Stack()->count(), stepsBefore + 1);
        ActivateForm1();
        PressKey(Qt::Key_Z);
        QCOMPARE(CopyOf(CurrentPlane), before);
    }

    void stopEndsASearch()
    {
        OpenWindow();
        Window()->soupsBox()->setValue(0); // until stopped
        QTest::mouseClick(Window()->startButton(), Qt::LeftButton);
        QVERIFY(Window()->stopButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(Window()->search().Snapshot().SoupsDone > 5, 60000);
        QTest::mouseClick(Window()->stopButton(), Qt::LeftButton);
        QVERIFY(!Window()->search().Running());
        QVERIFY(Window()->startButton()->isEnabled());
        QVERIFY(!Window()->stopButton()->isEnabled());
        const std::int64_t done = Window()->search().Snapshot().SoupsDone;
        QCOMPARE(Window()->search().Snapshot().SoupsDone, done);
    }

    // The rule shown follows a change made in the main window while this
    // window stays open behind it, and its undo.
    void ruleShownFollowsTheBoard()
    {
        std::string error;
        const std::optional<Rule> highLife = Rule::Parse("HighLife", error);
        QVERIFY(highLife);
        OpenWindow();
        QCOMPARE(Window()->ruleLabel()->text(), QStringLiteral("B3/S23"));
        ActivateForm1();
        Form1->history().RecordStep([&] {
            SetGenerationRule(*highLife);
            PaintWholeBoard();
        });
        QTRY_COMPARE(Window()->ruleLabel()->text(), QStringLiteral("B36/S23"));
        QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(Window()->ruleLabel()->text(), QStringLiteral("B3/S23"));
        QVERIFY(Window()->isVisible());
    }

    // A MAP rule's 89 characters are cut short in the label, whole in its
    // tooltip, and the window keeps its width; the search takes it whole,
    // and says under its objects that their codes lump turns together.
    void aMapRuleIsShownCutShort()
    {
        const char *northBirth =
            "MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
        OpenWindow();
        const int width = Window()->width(), least = Window()->minimumSizeHint().width();
        ActivateForm1();
        Form1->history().RecordStep([&] {
            SetGenerationRule(Parsed(northBirth));
            PaintWholeBoard();
        });
        Window()->activateWindow();
        QTRY_COMPARE(Window()->ruleLabel()->text(), QStringLiteral("MAPAAAAAAAA\u2026"));
        QCOMPARE(Window()->ruleLabel()->toolTip(), QString::fromLatin1(northBirth));
        QCoreApplication::processEvents();
        QCOMPARE(Window()->width(), width);
        QCOMPARE(Window()->minimumSizeHint().width(), least);
        QVERIFY(!Window()->objectsNote()->isVisible());
        RunSearch(2, "map");
        QCOMPARE(QString::fromStdString(Window()->searchedRule().ToString()), QString::fromLatin1(northBirth));
        QVERIFY(Window()->search().Settings().Rule == Parsed(northBirth).Table());
        // Its objects' codes lump turns together, and the window says so.
        QVERIFY(Window()->objectsNote()->isVisible());
        QCOMPARE(Window()->width(), width);
        SetGenerationRule(Rule::Conway());
        RunSearch(1, "life");
        QVERIFY(!Window()->objectsNote()->isVisible());
    }

    // The search runs the board's rule as it is at Start, and shows it.
    void searchRunsTheBoardsRule()
    {
        const Rule highLife = Parsed("HighLife");
        SetGenerationRule(highLife);
        OpenWindow();
        QCOMPARE(Window()->ruleLabel()->text(), QStringLiteral("B36/S23"));
        RunSearch(6, "rule");
        SetGenerationRule(Rule::Conway());
        QVERIFY(Window()->search().Settings().Rule == highLife.Table());
        QCOMPARE(Window()->ruleLabel()->text(), QStringLiteral("B36/S23"));
        // Each soup as a search of HighLife alone gives it.
        const SoupSource source("rule", 0.5);
        const PackedRule rule(highLife.Table());
        SoupRunner runner;
        for (const SoupRecord &soup : Window()->search().Snapshot().Longest) {
            const auto alone = SoupSearch::RunSoup(source, soup.Index, rule, 100000, {}, runner);
            QCOMPARE(soup.SettledAt, alone->SettledAt);
            QCOMPARE(soup.Period, alone->Period);
        }
    }

    void csvSavedWholeOrNotAtAll()
    {
        OpenWindow();
        RunSearch(12, "csv");
        QTemporaryDir folder;
        const QString path = folder.filePath("soups.csv");
        QCOMPARE(Window()->saveCsvTo(path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.first(), QByteArray(SoupSearch::CsvHeader()));
        QCOMPARE(lines.size(), 12 + 2); // header, soups, and the last line's end
        // A folder that is not there: a reason, and no file.
        const QString missing = folder.filePath("none/soups.csv");
        QVERIFY(!Window()->saveCsvTo(missing).isEmpty());
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_MAIN(SoupSearchWindowTest)
#include "tst_soupsearchwindow.moc"
