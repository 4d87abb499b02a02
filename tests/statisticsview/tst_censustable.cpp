// The census table of the statistics window on the real main window: its
// rows as Ctrl+C copies them, refreshed after an edit and after a run, the
// outline of a row's objects drawn over the board, never into it, and the
// census taken on a worker, held back here to see what the window does
// meanwhile.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "control/Generations.h"
#include "engine/PlaneRule.h"
#include "engine/Rule.h"
#include "statisticsview/CensusTable.h"
#include "statisticsview/StatisticsWindow.h"
#include "widgets/BoardOutline.h"
#include "widgets/BoardWidget.h"

#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThreadPool>
#include <QtTest>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

StatisticsWindow *Window()
{
    return Form1->findChild<StatisticsWindow *>();
}

BoardOutline *Outline()
{
    return Form1->PaintBox1->findChild<BoardOutline *>();
}

// Lays pictures (rows "/"-separated, 'O' alive) at their origins, as a load
// does, and shows the statistics window.
void LayAndOpen(const std::vector<std::pair<QString, QPoint>> &pictures)
{
    for (auto &column : CurrentPlane)
        for (auto &cell : column)
            cell = 0;
    for (const auto &[picture, origin] : pictures) {
        const QStringList rows = picture.split(u'/');
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                if (rows[row][column] == u'O')
                    CurrentPlane[(origin.x() + column) % PlaneSize][(origin.y() + row) % PlaneSize] = 1;
    }
    SimulationState.GenerationCount = 0;
    PaintWholeBoard();
    ActivateForm1();
    QTest::keyClick(Form1, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
}

// A block across the corner (its cells at 99 and 0 both ways), another in
// the open, a beehive, a blinker, and a glider across the right edge.
const std::vector<std::pair<QString, QPoint>> Objects = {
    {QStringLiteral("OO/OO"), QPoint(99, 99)},
    {QStringLiteral("OO/OO"), QPoint(20, 20)},
    {QStringLiteral(".OO./O..O/.OO."), QPoint(40, 60)},
    {QStringLiteral("OOO"), QPoint(70, 30)},
    {QStringLiteral(".O./..O/OOO"), QPoint(98, 50)},
};

const QString ObjectsText = QStringLiteral("Name\tapgcode\tCount\tCells\n"
                                           "block\txs4_33\t2\t8\n"
                                           "blinker\txp2_7\t1\t3\n"
                                           "glider\txq4_153\t1\t5\n"
                                           "beehive\txs6_696\t1\t6\n");

// The objects and a lone cell far from them, and with a second one.
const QString OneMoreText = ObjectsText + QStringLiteral("unsettled\t\t1\t1\n");
const QString TwoMoreText = QStringLiteral("Name\tapgcode\tCount\tCells\n"
                                           "block\txs4_33\t2\t8\n"
                                           "unsettled\t\t2\t2\n"
                                           "blinker\txp2_7\t1\t3\n"
                                           "glider\txq4_153\t1\t5\n"
                                           "beehive\txs6_696\t1\t6\n");

// Holds every census on its worker until opened, then lets them all pass.
// Shared with the takers, so that a worker still held when the table has
// gone finds it there.
class CensusGate
{
public:
    static std::shared_ptr<CensusGate> On(CensusTable *table)
    {
        auto gate = std::make_shared<CensusGate>();
        table->setCensusTaker([gate](const Plane &board, const RuleTable &rule) {
            std::unique_lock lock(gate->Lock);
            ++gate->Held;
            gate->Changed.wait(lock, [&] { return gate->Opened; });
            lock.unlock();
            return TakeCensus(board, rule);
        });
        return gate;
    }

    // Censuses that have reached the gate, held or let through.
    int held()
    {
        std::lock_guard lock(Lock);
        return Held;
    }

    void open()
    {
        std::lock_guard lock(Lock);
        Opened = true;
        Changed.notify_all();
    }

private:
    std::mutex Lock;
    std::condition_variable Changed;
    int Held = 0;
    bool Opened = false;
};

// A census as the table copies it.
QString TextOf(const Census &census)
{
    QString text = QStringLiteral("Name\tapgcode\tCount\tCells\n");
    for (const CensusEntry &entry : census.Entries)
        text += QStringLiteral("%1\t%2\t%3\t%4\n")
                    .arg(QString::fromStdString(entry.Name), QString::fromStdString(entry.Apgcode))
                    .arg(entry.Count)
                    .arg(entry.Cells);
    return text;
}

// The texts of the censuses the table has shown, as it showed them.
QStringList *ShownTexts(CensusTable *table)
{
    auto *texts = new QStringList;
    QObject::connect(table, &CensusTable::censusShown, table, [table, texts] { *texts << table->copiedText(); });
    QObject::connect(table, &QObject::destroyed, [texts] { delete texts; });
    return texts;
}

int RowOf(CensusTable *table, const QString &code)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 1)->text() == code)
            return row;
    return -1;
}

} // namespace

class CensusTableTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(OpenFreshForm1());
    }

    void cleanup()
    {
        QVERIFY(!IsRunning());
        CloseForm1();
    }

    // The rows by count, as the table shows them and Ctrl+C copies them,
    // with the main window's copy of the board kept out.
    void copiesItsRows()
    {
        LayAndOpen(Objects);
        CensusTable *table = Window()->censusTable();
        QTRY_COMPARE(table->copiedText(), ObjectsText);
        QApplication::clipboard()->clear();
        Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), ObjectsText);
    }

    // The check box, not the table, has the focus when the window shows:
    // its keys are worked from there, and Tab reaches the table last.
    void theCheckBoxKeepsTheFocus()
    {
        LayAndOpen(Objects);
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Window()->stopWhenSettledBox()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Window()->censusTable()));
    }

    // A press on the board is an edit: a lone cell far from the rest
    // appears as an unsettled object at once.
    void followsAnEdit()
    {
        LayAndOpen(Objects);
        CensusTable *table = Window()->censusTable();
        QTRY_COMPARE(table->copiedText(), ObjectsText);
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(60, 90));
        QTRY_COMPARE(table->copiedText(), ObjectsText + QStringLiteral("unsettled\t\t1\t1\n"));
    }

    // A selected row outlines its objects one cell out, over the board:
    // the grab shows the line, the board's own image does not; the cells
    // stay as they were. Pointing at another row outlines that one instead.
    void outlinesARow()
    {
        LayAndOpen(Objects);
        CensusTable *table = Window()->censusTable();
        QTRY_COMPARE(table->copiedText(), ObjectsText);
        BoardOutline *outline = Outline();
        QVERIFY(!outline->isVisible());

        table->selectRow(RowOf(table, QStringLiteral("xq4_153")));
        QTRY_VERIFY(outline->isVisible());
        // The glider at (98, 50), across the right edge: its region is one
        // cell around it, on both sides of the board.
        QVERIFY(outline->inRegion(98, 49));
        QVERIFY(outline->inRegion(97, 53));
        QVERIFY(outline->inRegion(1, 53));
        QVERIFY(!outline->inRegion(97, 49));
        QVERIFY(!outline->inRegion(20, 20));
        QVERIFY(!outline->inRegion(2, 50));
        const QImage shown = BoardOnScreen();
        // The line on the region's left border, at cell (97, 52)'s left pixel.
        QCOMPARE(shown.pixel(97 * 5, 52 * 5 + 2) & 0xFFFFFF, BoardOutline::LineColour & 0xFFFFFF);
        // A live cell of the glider stays white, and the board's own image
        // holds no line.
        QCOMPARE(shown.pixel(99 * 5 + 2, 50 * 5 + 2) & 0xFFFFFF, 0xFFFFFFu);
        const QImage image = Form1->PaintBox1->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.pixel(97 * 5, 52 * 5 + 2) & 0xFFFFFF, 0u);
        QCOMPARE(CurrentPlane[97][52], std::uint8_t(0));

        const QRect blockRow = table->visualRect(table->model()->index(RowOf(table, QStringLiteral("xs4_33")), 0));
        // The pointer passing over the row, buttons up.
        QMouseEvent move(QEvent::MouseMove, blockRow.center(), table->viewport()->mapToGlobal(blockRow.center()),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &move);
        QTRY_VERIFY(outline->inRegion(19, 19));
        QVERIFY(outline->inRegion(98, 98));
        QVERIFY(!outline->inRegion(98, 49));

        Window()->hide();
        QTRY_VERIFY(!outline->isVisible());
        // Shown again over the same board: the row still selected is
        // outlined again.
        Window()->show();
        QTRY_VERIFY(outline->isVisible());
        QVERIFY(outline->inRegion(98, 49));
        QVERIFY(!outline->inRegion(19, 19));
    }

    // During a run the table is greyed and outlines nothing; after Stop it
    // shows the census of the board the run ended on.
    void waitsForTheRunsEnd()
    {
        LayAndOpen(Objects);
        CensusTable *table = Window()->censusTable();
        QTRY_COMPARE(table->copiedText(), ObjectsText);
        table->selectRow(0);
        QTRY_VERIFY(Outline()->isVisible());
        bool greyed = false, outlined = true;
        // The first refresh of the run greys the table.
        When([table] { return !table->isEnabled(); }, [&] {
            greyed = true;
            outlined = Outline()->isVisible();
            Click(Form1->ButtonStop);
        });
        QVERIFY(RunUntilStoppedWithin());
        QVERIFY(greyed);
        QVERIFY(!outlined);
        QTRY_VERIFY(table->isEnabled());
        QTRY_VERIFY(!table->counting());
        QCOMPARE(table->census().Objects.size(), std::size_t(5));
        QTRY_VERIFY(Outline()->isVisible());
    }

    void neverShowsACensusTheBoardHasLeft_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("the board followed again while it was counted") << "board followed";
        QTest::newRow("the board changed, its refresh still to come") << "board changed";
        QTest::newRow("the rule changed while it was counted") << "rule changed";
        QTest::newRow("a run started while it was counted") << "run started";
    }

    // A change while the census of an edit is taken: that census never
    // shows, nor outlines its objects; the census of what followed does.
    void neverShowsACensusTheBoardHasLeft()
    {
        QFETCH(QString, change);
        LayAndOpen(Objects);
        CensusTable *table = Window()->censusTable();
        QTRY_COMPARE(table->copiedText(), ObjectsText);
        table->selectRow(RowOf(table, QStringLiteral("xs4_33")));
        QTRY_VERIFY(Outline()->isVisible());
        const auto gate = CensusGate::On(table);
        const QStringList *shown = ShownTexts(table);

        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(60, 90));
        QTRY_COMPARE(gate->held(), 1);
        QVERIFY(table->counting());
        QCOMPARE(table->copiedText(), ObjectsText);
        QVERIFY(!Outline()->isVisible());

        std::string error;
        const Rule highLife = *Rule::Parse("B36/S23", error);
        QString expected = TwoMoreText;
        if (change.startsWith(QLatin1String("board")))
            CurrentPlane[10][90] = 1;
        if (change == QLatin1String("board followed"))
            table->followBoard(false);
        if (change == QLatin1String("rule changed")) {
            table->followBoard(false, highLife.Table());
            expected = TextOf(TakeCensus(CurrentPlane, highLife.Table()));
            QVERIFY(expected != OneMoreText);
        }
        if (change == QLatin1String("run started")) {
            table->followBoard(true);
            expected = OneMoreText;
        }
        gate->open();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::sendPostedEvents();
        if (change == QLatin1String("board changed") || change == QLatin1String("run started")) {
            QCOMPARE(*shown, QStringList());
            QCOMPARE(table->counting(), change == QLatin1String("board changed"));
            QVERIFY(!Outline()->isVisible());
            // The board painted, as an edit paints it, or the run's end:
            // the board is followed again.
            if (change == QLatin1String("board changed"))
                PaintWholeBoard();
            else
                table->followBoard(false);
        }
        QTRY_COMPARE(*shown, QStringList{expected});
        QVERIFY(!table->counting());
        // The block's row stays selected across censuses, and outlined.
        if (change != QLatin1String("rule changed")) {
            QVERIFY(Outline()->isVisible());
            QVERIFY(Outline()->inRegion(19, 19));
        }
    }

    // While a census is held on its worker, the window goes on: a Step
    // runs and the fields follow it, the table says it is counting, and a
    // Ctrl+C there copies the census of the board on show once it comes.
    void answersWhileCounting()
    {
        LayAndOpen(Objects);
        CensusTable *table = Window()->censusTable();
        QTRY_COMPARE(table->copiedText(), ObjectsText);
        const auto gate = CensusGate::On(table);
        auto *note = table->viewport()->findChild<QLabel *>();
        QVERIFY(note);
        QVERIFY(!note->isVisible());

        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(60, 90));
        QTRY_COMPARE(gate->held(), 1);
        // The lone cell dies; another is drawn.
        Click(Form1->ButtonStep);
        QCOMPARE(SimulationState.GenerationCount, 1);
        QTRY_COMPARE(Window()->generationField()->text(), QStringLiteral("1"));
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(10, 90));
        QTRY_COMPARE(Window()->populationField()->text(), QString::number(CountLiveCells(CurrentPlane)));
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(table->copiedText(), ObjectsText);

        QApplication::clipboard()->clear();
        Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString());

        gate->open();
        QTRY_VERIFY(!table->counting());
        QVERIFY(!note->isVisible());
        QCOMPARE(table->copiedText(), OneMoreText);
        QCOMPARE(QApplication::clipboard()->text(), OneMoreText);
    }

    void closedWhileCounting_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("the statistics window hidden") << false;
        QTest::newRow("the main window destroyed") << true;
    }

    // The window hidden while a census is held: it comes, outlining
    // nothing. The window destroyed: the worker finishes on its own copies
    // and its result goes nowhere (the sanitizer build sees any use of
    // what has gone).
    void closedWhileCounting()
    {
        QFETCH(bool, destroyed);
        LayAndOpen(Objects);
        CensusTable *table = Window()->censusTable();
        QTRY_COMPARE(table->copiedText(), ObjectsText);
        table->selectRow(0);
        QTRY_VERIFY(Outline()->isVisible());
        const auto gate = CensusGate::On(table);
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(60, 90));
        QTRY_COMPARE(gate->held(), 1);

        if (destroyed) {
            CloseForm1();
            gate->open();
            QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
            QCoreApplication::sendPostedEvents();
            QVERIFY(OpenFreshForm1());
            return;
        }
        BoardOutline *outline = Outline();
        Window()->hide();
        QTRY_VERIFY(!outline->isVisible());
        gate->open();
        QTRY_VERIFY(!table->counting());
        QCOMPARE(table->copiedText(), OneMoreText);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!outline->isVisible());
    }
};

QTEST_MAIN(CensusTableTest)
#include "tst_censustable.moc"
