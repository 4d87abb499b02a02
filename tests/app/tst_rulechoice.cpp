// The rule through the real window: the rule dialog on Ctrl+R, a change of
// rule as one step of the history, the rule shown in the counter box's
// tooltip and the statistics window, patterns that bring their rule (a
// paste, a file as Open, a drop and the gallery load it) and those whose
// rule is refused, the rule written into copies and saves, and placing,
// which leaves the rule alone. Boards are checked against published
// behaviour (the HighLife replicator's copy after 12 generations, the Seeds
// ship one cell on each generation), not against the engine.
#include "support/ParsedRule.h"
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "support/MessageBoxes.h"
#include "app/HelpBox.h"
#include "app/PatternFiles.h"
#include "app/GalleryAccess.h"
#include "app/PatternPlacing.h"
#include "app/PatternTransfer.h"
#include "app/RuleChoice.h"
#include "app/StatisticsAccess.h"
#include "control/Generations.h"
#include "gallery/GalleryWindow.h"
#include "history/History.h"
#include "ruleview/RuleDialog.h"
#include "statisticsview/StatisticsWindow.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>
#include <QtTest>
#include <functional>

namespace {

const QByteArray ReplicatorRle = "#N Replicator\nx = 5, y = 5, rule = B36/S23\n2b3o$bo2bo$o3bo$o2bo$3o!\n";
const QString Replicator = QStringLiteral("..OOO/.O..O/O...O/O..O./OOO..");
// The replicator and its copy, 12 generations on: two cells up and left,
// and two down and right.
const QString ReplicatorTwice = QStringLiteral(
    "..OOO..../.O..O..../O...O..../O..O...../OOO...OOO/.....O..O/....O...O/....O..O./....OOO..");
constexpr QPoint Centred5(47, 47);

const QString SeedsShip = QStringLiteral(".OO./...O/O...");
constexpr QPoint Centred4x3(48, 48);

// What a rule change must leave as it was, or bring back.
struct Held {
    PlaneCopy Board;
    std::int32_t Count;
    Rule InForce;

    static Held Now() { return {CopyOf(CurrentPlane), SimulationState.GenerationCount, GenerationRule()}; }
};

void VerifyHolds(const Held &held, const QString &when)
{
    QVERIFY2(CopyOf(CurrentPlane) == held.Board, qPrintable(when + QStringLiteral(": the board differs")));
    QCOMPARE(SimulationState.GenerationCount, held.Count);
    QVERIFY2(GenerationRule() == held.InForce,
             qPrintable(when + QStringLiteral(": the rule is ") + QString::fromStdString(GenerationRule().ToString())));
}

int StepsHeld()
{
    QCoreApplication::processEvents();
    return Form1->history().Stack()->count();
}

// Ctrl+R from the main window, with act run on the dialog once it shows and
// holds the keyboard (keys before would reach the main window's focused
// button); returns once it has closed (act closes it, or it is cancelled
// after).
void WithRuleDialog(const std::function<void(RuleDialog &)> &act)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<RuleDialog *>(QApplication::activeModalWidget());
        if (shown || !dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog)
            return;
        shown = true;
        poll.stop();
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    ActivateForm1();
    PressKey(Qt::Key_R);
    QVERIFY2(shown, "Ctrl+R opens the rule dialog");
    // The keys that follow are for the main window again.
    ActivateForm1();
}

// The rule typed into the dialog and taken with Return, as a user does.
void ChooseRule(const QString &typed)
{
    WithRuleDialog([&](RuleDialog &dialog) {
        dialog.RuleField()->selectAll();
        QTest::keyClicks(dialog.RuleField(), typed);
        QTest::keyClick(dialog.RuleField(), Qt::Key_Return);
    });
}

QString CounterTip()
{
    QLineEdit *box = Form1->EditIterations;
    const QPoint middle = box->rect().center();
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, middle, box->mapToGlobal(middle));
    QCoreApplication::sendEvent(box, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

void Paste(const QByteArray &text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    ActivateForm1();
    PressKey(Qt::Key_V);
}

void LayBoard(const QString &picture, QPoint origin)
{
    Form1->history().RecordStep([&] {
        LayPicture(picture, origin);
        SimulationState.GenerationCount = 0;
        PaintWholeBoard();
    });
}

// Born of a north neighbour alone, nothing surviving: a rule that tells
// directions apart, under which cells two apart in a row move south.
const QString NorthBirth =
    QStringLiteral("MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");

} // namespace

class RuleChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(OpenFreshForm1());
        // As the program starts: nothing here has set a rule yet.
        QVERIFY(GenerationRule().IsConway());
    }

    void init()
    {
        FailOnWarnings();
        SetGenerationRule(Rule::Conway());
        SimulationState.StopRequested = false;
        Form1->ButtonRandom->click();
    }

    void cleanupTestCase() { CloseForm1(); }

    void theHelpBoxShowsTheKey() { QVERIFY(HelpText(Form1->windowActions()).contains(QStringLiteral("Ctrl+R"))); }

    void cancelChangesNothing()
    {
        const Held before = Held::Now();
        const int steps = StepsHeld();
        WithRuleDialog([](RuleDialog &dialog) {
            QCOMPARE(dialog.RuleField()->text(), QStringLiteral("B3/S23"));
            dialog.RuleField()->setText(QStringLiteral("B36/S23"));
            QTest::keyClick(dialog.RuleField(), Qt::Key_Escape);
        });
        VerifyHolds(before, QStringLiteral("cancelled"));
        QCOMPARE(StepsHeld(), steps);
    }

    void aBadRuleCannotBeTaken()
    {
        const Held before = Held::Now();
        WithRuleDialog([](RuleDialog &dialog) {
            dialog.RuleField()->selectAll();
            QTest::keyClicks(dialog.RuleField(), QStringLiteral("B9/S23"));
            QVERIFY(!dialog.OkButton()->isEnabled());
            QVERIFY(!dialog.ProblemLabel()->text().isEmpty());
            QTest::keyClick(dialog.RuleField(), Qt::Key_Return);
            QVERIFY(dialog.isVisible());
        });
        VerifyHolds(before, QStringLiteral("a bad rule typed"));
    }

    void aChangeOfRuleIsOneStepAndTheBoardStays()
    {
        const Held before = Held::Now();
        const int steps = StepsHeld();
        ChooseRule(QStringLiteral("highlife"));
        const Held after{before.Board, before.Count, Parsed("B36/S23")};
        VerifyHolds(after, QStringLiteral("chosen"));
        QCOMPARE(StepsHeld(), steps + 1);
        PressKey(Qt::Key_Z);
        VerifyHolds(before, QStringLiteral("undone"));
        PressKey(Qt::Key_Y);
        VerifyHolds(after, QStringLiteral("redone"));
        // The same rule again is no change.
        ChooseRule(QStringLiteral("B36/S23"));
        QCOMPARE(StepsHeld(), steps + 1);
    }

    void generationsRunUnderTheRuleChosenAndUndoBringsBothBack()
    {
        LayBoard(Replicator, Centred5);
        const Held laid = Held::Now();
        ChooseRule(QStringLiteral("B36/S23"));
        for (int g = 0; g < 12; ++g)
            Click(Form1->ButtonStep);
        QCOMPARE(LiveCells(), LiveCellsOf(ReplicatorTwice, Centred5 - QPoint(2, 2)));
        // Twelve Steps, then the rule: thirteen undos back to the laid board.
        for (int g = 0; g < 12; ++g)
            PressKey(Qt::Key_Z);
        VerifyHolds({laid.Board, laid.Count, Parsed("B36/S23")}, QStringLiteral("steps undone"));
        PressKey(Qt::Key_Z);
        VerifyHolds(laid, QStringLiteral("the rule undone"));
    }

    void theRulesLastUsedAreOffered()
    {
        ChooseRule(QStringLiteral("B36/S23"));
        ChooseRule(QStringLiteral("B2/S"));
        WithRuleDialog([](RuleDialog &dialog) {
            QListWidget *recent = dialog.RecentList();
            QVERIFY(recent->count() >= 3);
            QCOMPARE(recent->item(0)->text(), RuleDialog::Title(Parsed("B2/S")));
            QCOMPARE(recent->item(1)->text(), RuleDialog::Title(Parsed("B36/S23")));
            QCOMPARE(recent->item(2)->text(), RuleDialog::Title(Rule::Conway()));
            // A named rule chosen from the list and taken.
            QListWidget *named = dialog.NamedList();
            for (int row = 0; row < named->count(); ++row)
                if (named->item(row)->data(Qt::UserRole).toString() == u"B3678/S34678") {
                    named->scrollToItem(named->item(row));
                    QTest::mouseClick(named->viewport(), Qt::LeftButton, {}, named->visualItemRect(named->item(row)).center());
                }
            QCOMPARE(dialog.RuleField()->text(), QStringLiteral("B3678/S34678"));
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
        QVERIFY(GenerationRule() == Parsed("B3678/S34678"));
        // Nothing of it is kept for the next start.
        for (const QString &key : QSettings().allKeys())
            QVERIFY2(!key.contains(QStringLiteral("rule"), Qt::CaseInsensitive), qPrintable(key));
    }

    void theRuleIsShownWhereTheUserLooks()
    {
        QVERIFY2(CounterTip().endsWith(QStringLiteral("\nRule: ") + RuleDialog::Title(Rule::Conway())), qPrintable(CounterTip()));
        ChooseRule(QStringLiteral("B3/S2-i34q"));
        QVERIFY2(CounterTip().endsWith(QStringLiteral("\nRule: B3/S2-i34q")) || CounterTip().contains(QStringLiteral("(B3/S2-i34q)")),
                 qPrintable(CounterTip()));
        ActivateForm1();
        PressKey(Qt::Key_I);
        auto *statistics = Form1->findChild<StatisticsWindow *>();
        QVERIFY(statistics);
        QVERIFY(QTest::qWaitForWindowExposed(statistics));
        QTRY_COMPARE(statistics->ruleField()->text(), RuleDialog::Title(Parsed("B3/S2-i34q")));
        PressKey(Qt::Key_Z);
        QTRY_COMPARE(statistics->ruleField()->text(), RuleDialog::Title(Rule::Conway()));
        statistics->hide();
        // The caption stays as it is.
        QCOMPARE(Form1->windowTitle(), QStringLiteral(" Brevanor"));
    }

    // A MAP rule chosen runs as written, is shown cut short where a line
    // has no room for it and whole in the tooltips, widens neither window,
    // and goes into copies and the history whole.
    void aMapRuleIsShownWithoutWideningAWindow()
    {
        ActivateForm1();
        PressKey(Qt::Key_I);
        auto *statistics = Form1->findChild<StatisticsWindow *>();
        QVERIFY(QTest::qWaitForWindowExposed(statistics));
        QTRY_VERIFY(!statistics->censusNote()->isVisible());
        const int mainWidth = Form1->width(), statisticsWidth = statistics->width();
        const int statisticsLeast = statistics->minimumSizeHint().width();

        ChooseRule(NorthBirth);
        QVERIFY(GenerationRule() == Parsed(NorthBirth.toLatin1().constData()));
        QVERIFY2(CounterTip().endsWith(QStringLiteral("\nRule: ") + NorthBirth), qPrintable(CounterTip()));
        QTRY_COMPARE(statistics->ruleField()->text(), NorthBirth);
        QCOMPARE(statistics->ruleField()->toolTip(), NorthBirth);
        QCOMPARE(statistics->ruleField()->cursorPosition(), 0);
        QTRY_VERIFY(statistics->censusNote()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(Form1->width(), mainWidth);
        QCOMPARE(statistics->width(), statisticsWidth);
        QVERIFY(statistics->minimumSizeHint().width() <= statisticsLeast);

        LayBoard(QStringLiteral("O.O"), QPoint(40, 98));
        Click(Form1->ButtonStep);
        Click(Form1->ButtonStep);
        QCOMPARE(LiveCells(), LiveCellsOf(QStringLiteral("O.O"), QPoint(40, 0)));
        ActivateForm1();
        PressKey(Qt::Key_C);
        QVERIFY2(QGuiApplication::clipboard()->text().contains(QStringLiteral("rule = ") + NorthBirth + u':'),
                 qPrintable(QGuiApplication::clipboard()->text()));

        // Two Steps and the board laid undone, then the rule; and redone.
        for (int step = 0; step < 4; ++step)
            PressKey(Qt::Key_Z);
        QVERIFY(GenerationRule().IsConway());
        QTRY_VERIFY(!statistics->censusNote()->isVisible());
        PressKey(Qt::Key_Y);
        QVERIFY(GenerationRule() == Parsed(NorthBirth.toLatin1().constData()));
        statistics->hide();
        SetGenerationRule(Rule::Conway());
    }

    void aPatternBringsItsRuleAsOneStep_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("rule");
        QTest::newRow("RLE rule line") << ReplicatorRle << "B36/S23";
        QTest::newRow("RLE in the old survival/birth form") << QByteArray("x = 5, y = 5, rule = 23/36\n2b3o$bo2bo$o3bo$o2bo$3o!\n")
                                                         << "B36/S23";
        QTest::newRow("RLE with this board's own grid")
            << QByteArray("x = 5, y = 5, rule = B36/S23:T100,100\n2b3o$bo2bo$o3bo$o2bo$3o!\n") << "B36/S23";
        QTest::newRow("Life 1.05 #R line") << QByteArray("#Life 1.05\n#R 23/36\n#P -2 -2\n..***\n.*..*\n*...*\n*..*.\n***..\n")
                                          << "B36/S23";
        QTest::newRow("a Hensel rule") << QByteArray("x = 5, y = 5, rule = B3/S2-i34q\n2b3o$bo2bo$o3bo$o2bo$3o!\n")
                                      << "B3/S2-i34q";
        QTest::newRow("no rule: Conway's") << QByteArray("x = 5, y = 5\n2b3o$bo2bo$o3bo$o2bo$3o!\n") << "B3/S23";
        QTest::newRow("plaintext: Conway's") << QByteArray("!Name: replicator\n..OOO\n.O..O\nO...O\nO..O.\nOOO..\n")
                                            << "B3/S23";
    }

    void aPatternBringsItsRuleAsOneStep()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, rule);
        // From a rule of its own, so that even Conway's is a change.
        ChooseRule(QStringLiteral("B2/S"));
        const Held before = Held::Now();
        const int steps = StepsHeld();
        MessageBoxes warnings;
        Paste(text);
        QCOMPARE(warnings.Texts, QStringList());
        QCOMPARE(LiveCells(), LiveCellsOf(Replicator, Centred5));
        QCOMPARE(QString::fromStdString(GenerationRule().ToString()), rule);
        QCOMPARE(StepsHeld(), steps + 1);
        PressKey(Qt::Key_Z);
        VerifyHolds(before, QStringLiteral("one undo"));
    }

    void aFileOrTheGalleryBringsItsRule()
    {
        // The road of Open, of a file dropped and of the gallery.
        const Held before = Held::Now();
        MessageBoxes warnings;
        Form1->transfer()->loadFile(QStringLiteral(BREVANOR_PATTERNS_FOLDER "/other-rules/seeds-c1-ship.rle"));
        QCOMPARE(warnings.Texts, QStringList());
        QVERIFY(GenerationRule() == Parsed("B2/S"));
        QCOMPARE(LiveCells(), LiveCellsOf(SeedsShip, Centred4x3));
        Click(Form1->ButtonStep);
        QCOMPARE(LiveCells(), LiveCellsOf(SeedsShip, Centred4x3 - QPoint(0, 1)));
        PressKey(Qt::Key_Z);
        PressKey(Qt::Key_Z);
        VerifyHolds(before, QStringLiteral("step and load undone"));
    }

    void aPatternChosenInTheGalleryBringsItsRule()
    {
        const Held before = Held::Now();
        ActivateForm1();
        PressKey(Qt::Key_G);
        QVERIFY(Form1->gallery()->window());
        QTRY_COMPARE(QApplication::focusWidget(), Form1->gallery()->window()->FindBox());
        QTest::keyClicks(Form1->gallery()->window()->FindBox(), QStringLiteral("Seeds c/1"));
        QVERIFY(Form1->gallery()->window()->CurrentPath().endsWith("/other-rules/seeds-c1-ship.rle"));
        QTest::keyClick(Form1->gallery()->window()->FindBox(), Qt::Key_Return);
        QVERIFY(!Form1->gallery()->window()->isVisible());
        QVERIFY(GenerationRule() == Parsed("B2/S"));
        QCOMPARE(LiveCells(), LiveCellsOf(SeedsShip, Centred4x3));
        ActivateForm1();
        PressKey(Qt::Key_Z);
        VerifyHolds(before, QStringLiteral("the gallery's load undone"));
    }

    void aRuleOfAnotherKindOrBoardIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("named"); // what the message names
        QTest::newRow("Generations") << QByteArray("x = 2, y = 1, rule = 23/3/8\n2o!\n") << "23/3/8";
        QTest::newRow("Generations in B/S/C") << QByteArray("x = 2, y = 1, rule = B2/S/C3\n2o!\n") << "B2/S/C3";
        QTest::newRow("von Neumann") << QByteArray("x = 2, y = 1, rule = B2/S1V\n2o!\n") << "B2/S1V";
        QTest::newRow("hexagonal") << QByteArray("x = 2, y = 1, rule = B2/S34H\n2o!\n") << "B2/S34H";
        QTest::newRow("Larger than Life") << QByteArray("x = 2, y = 1, rule = R5,C0,M1,S34..58,B34..45,NM\n2o!\n")
                                         << "R5,C0,M1,S34..58,B34..45,NM";
        QTest::newRow("another board") << QByteArray("x = 2, y = 1, rule = B3/S23:T20,20\n2o!\n")
                                       << "made for a 20 × 20 board that wraps around; this board is 100 × 100";
        QTest::newRow("a plane without edges") << QByteArray("x = 2, y = 1, rule = B3/S23:P30,30\n2o!\n") << "B3/S23:P30,30";
    }

    void aRuleOfAnotherKindOrBoardIsRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, named);
        ChooseRule(QStringLiteral("B36/S23"));
        const Held before = Held::Now();
        const int steps = StepsHeld();
        MessageBoxes warnings;
        Paste(text);
        QCOMPARE(warnings.Texts.size(), 1);
        QVERIFY2(warnings.Texts.first().contains(named), qPrintable(warnings.Texts.first()));
        VerifyHolds(before, QStringLiteral("refused"));
        QCOMPARE(StepsHeld(), steps);
    }

    void copiesAndSavesWriteTheRule()
    {
        Paste(ReplicatorRle);
        for (int g = 0; g < 12; ++g)
            Click(Form1->ButtonStep);
        const Held run = Held::Now();
        ActivateForm1();
        PressKey(Qt::Key_C);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.contains(QStringLiteral("rule = B36/S23")), qPrintable(copied));
        // Back under another rule, the copy brings its own.
        ChooseRule(QStringLiteral("B3/S23"));
        Form1->ButtonDead->click();
        PressKey(Qt::Key_V);
        QVERIFY(CopyOf(CurrentPlane) == run.Board);
        QVERIFY(GenerationRule() == run.InForce);

        QTemporaryDir folder;
        for (const char *name : {"board.rle", "board.cells", "board.rle.gz"}) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            QCOMPARE(SaveBoardTo(path), QString());
            ChooseRule(QStringLiteral("B3/S23"));
            Form1->transfer()->loadFile(path);
            QVERIFY2(CopyOf(CurrentPlane) == run.Board, name);
            QVERIFY2(GenerationRule() == run.InForce, name);
        }
        QFile plaintext(folder.filePath(QStringLiteral("board.cells")));
        QVERIFY(plaintext.open(QIODevice::ReadOnly));
        const QByteArray written = plaintext.readAll();
        QVERIFY2(written.startsWith("!") && written.left(written.indexOf(".")).contains("B36/S23"), written.left(200).constData());
    }

    void placingLeavesTheRuleAsItIs()
    {
        ChooseRule(QStringLiteral("B36/S23"));
        Form1->ButtonDead->click();
        ActivateForm1();
        QVERIFY(Form1->placing()->begin("x = 3, y = 3, rule = B2/S\nbo$2bo$3o!\n"));
        QVERIFY(Form1->placing()->isPlacing());
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(50, 50));
        QVERIFY(!Form1->placing()->isPlacing());
        QCOMPARE(LiveCells().count(u'('), 5);
        QVERIFY(GenerationRule() == Parsed("B36/S23"));
    }
};

QTEST_MAIN(RuleChoiceTest)
#include "tst_rulechoice.moc"
