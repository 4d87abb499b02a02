// Undo and redo through the real window: which controls record a step
// (every button, presses and drags on the board, pastes and drops), where
// the window ends a press's step, the keys during a run, and which keys reach
// the history from which control. Each kind of step is taken back and made
// again, checked against a record of every board and count, on the board,
// on the screen and in the counter box. The history itself is tested over
// the operations on a recording surface in tests/history.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "support/MessageBoxes.h"
#include "control/Generations.h"
#include "history/History.h"
#include "engine/Random.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUndoStack>
#include <QtTest>
#include <vector>

namespace {

const QByteArray GliderRle = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
const QByteArray BlinkerRle = "x = 3, y = 1\n3o!\n";

// What the window holds after a step: the board and the count.
struct Recorded {
    PlaneCopy Board;
    std::int32_t Count;

    static Recorded Now() { return {CopyOf(CurrentPlane), SimulationState.GenerationCount}; }
    bool operator==(const Recorded &) const = default;
};

// The window shows recorded, as an undo or a redo shows it: the board in
// white and black, on the planes and on the screen, the count in the counter
// box as a generation writes it.
void VerifyShows(const Recorded &recorded, const QString &when)
{
    QVERIFY2(CopyOf(CurrentPlane) == recorded.Board, qPrintable(when + QStringLiteral(": the board differs")));
    QCOMPARE(SimulationState.GenerationCount, recorded.Count);
    QCOMPARE(Form1->EditIterations->text(), QString::number(recorded.Count));
    const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(recorded.Board, x, y); });
    QVERIFY2(wrong.isEmpty(), qPrintable(when + QStringLiteral(": ") + wrong));
}

void PressUndo()
{
    PressKey(Qt::Key_Z, Qt::ControlModifier);
}

// Both of the Redo keys, in turn.
void PressRedo()
{
    static bool shifted = false;
    shifted = !shifted;
    if (shifted)
        PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else
        PressKey(Qt::Key_Y, Qt::ControlModifier);
}

// The steps recorded once the events waiting have been handled: a press's
// step closes after its release has been delivered.
int StepsHeld()
{
    QCoreApplication::processEvents();
    return Form1->history().Stack()->count();
}

void PressCell(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Form1->PaintBox1, button, {}, CellCentre(x, y));
}

void DropText(const QByteArray &text)
{
    QMimeData data;
    data.setText(QString::fromUtf8(text));
    const QPoint position = Form1->PaintBox1->mapTo(Form1, QPoint(250, 250));
    const Qt::DropActions actions = Qt::CopyAction;
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1->windowHandle(), &enter);
    QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1->windowHandle(), &drop);
    QVERIFY(drop.isAccepted());
    // The drop is loaded once it has ended.
    QTest::qWait(20);
}

// Clicks Run and stops the run once it has computed generations more
// generations.
void RunFor(int generations)
{
    const std::int32_t until = SimulationState.GenerationCount + generations;
    When([until] { return SimulationState.GenerationCount >= until; }, [] { Click(Form1->ButtonStop); });
    QVERIFY(RunUntilStoppedWithin());
}

// Does one thing a user does, given as words: "press X Y", "right-press X Y",
// "Random", "Dead", "Alive", "Convert TEXT", "Paste RLE", "Drop RLE",
// "Place RLE X Y", "Step", "Run N", "Stop", "slider N".
void Perform(const QString &action)
{
    const QStringList words = action.split(u' ');
    const QString &what = words.first();
    if (what == u"press" || what == u"right-press") {
        PressCell(words[1].toInt(), words[2].toInt(), what == u"press" ? Qt::LeftButton : Qt::RightButton);
    } else if (what == u"Random") {
        Click(Form1->ButtonRandom);
    } else if (what == u"Dead") {
        Click(Form1->ButtonDead);
    } else if (what == u"Alive") {
        Click(Form1->ButtonAlive);
    } else if (what == u"Convert") {
        Form1->EditTextEntered->setText(words.mid(1).join(u' '));
        Click(Form1->ButtonConvertToBitPattern);
    } else if (what == u"Paste" || what == u"Drop") {
        const QByteArray pattern = words[1] == u"glider" ? GliderRle : words[1] == u"blinker" ? BlinkerRle : words[1].toUtf8();
        MessageBoxes boxes;
        if (what == u"Paste") {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(pattern));
            Form1->ButtonStep->setFocus();
            PressKey(Qt::Key_V, Qt::ControlModifier);
        } else {
            DropText(pattern);
        }
        // The window takes the keys again once a refusal's box has gone.
        if (boxes.Shown() > 0)
            ActivateForm1();
    } else if (what == u"Place") {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(words[1] == u"glider" ? GliderRle : BlinkerRle));
        PressKey(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        PressCell(words[2].toInt(), words[3].toInt());
    } else if (what == u"Step") {
        Click(Form1->ButtonStep);
    } else if (what == u"Run") {
        RunFor(words[1].toInt());
    } else if (what == u"Stop") {
        Click(Form1->ButtonStop);
    } else if (what == u"slider") {
        Form1->TrackBar1->setValue(words[1].toInt());
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
}

} // namespace

class WindowHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FailOnWarnings(); }

    void init()
    {
        QVERIFY(OpenFreshForm1());
        SeedRandom(17);
        QGuiApplication::clipboard()->clear();
        ActivateForm1();
        Form1->ButtonRandom->setFocus();
    }

    void cleanup()
    {
        QVERIFY(!IsRunning());
        CloseForm1();
    }

    // Every kind of step, alone and among others: the record of every board
    // and count is walked back by Undo and forward again by Redo, each
    // showing exactly as recorded. An action that changes neither the board
    // nor the count leaves no step.
    void undoneAndRedone_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("steps");
        QTest::newRow("a press") << QStringList{"press 10 20"} << 1;
        QTest::newRow("presses of any button, each a step")
            << QStringList{"press 0 0", "right-press 99 99", "press 0 0", "press 50 1"} << 4;
        QTest::newRow("Random") << QStringList{"Step", "Random"} << 2;
        QTest::newRow("Dead then Alive") << QStringList{"Step", "Dead", "Alive"} << 3;
        QTest::newRow("a conversion") << QStringList{"Step", "Step", "Convert Brevanor"} << 3;
        QTest::newRow("a pasted pattern") << QStringList{"Step", "Paste glider"} << 2;
        QTest::newRow("a dropped pattern") << QStringList{"Paste blinker", "Step", "Drop glider"} << 3;
        QTest::newRow("Steps") << QStringList{"Dead", "press 1 1", "press 2 1", "press 3 1", "Step", "Step", "Step"} << 7;
        QTest::newRow("a run") << QStringList{"Step", "Run 5", "press 3 3", "Run 3"} << 4;
        QTest::newRow("Dead on a dead board at generation 0 leaves no step")
            << QStringList{"Dead", "Dead", "press 5 5", "Dead", "Dead"} << 3;
        QTest::newRow("Dead on a dead board counted to 0 is a step") << QStringList{"Dead", "Step", "Dead"} << 3;
        QTest::newRow("an empty conversion leaves no step") << QStringList{"Step", "Convert", "Step"} << 2;
        QTest::newRow("a refused paste leaves no step") << QStringList{"Step", "Paste hello", "Step"} << 2;
        QTest::newRow("Stop and the slider leave no step") << QStringList{"Step", "Stop", "slider 3", "Step"} << 2;
        QTest::newRow("a pattern loaded twice is one step") << QStringList{"Paste glider", "Drop glider"} << 1;
        QTest::newRow("everything") << QStringList{"press 7 7", "Random", "Step", "Convert a", "Paste glider",
                                                   "Run 4", "Alive", "Step", "Drop blinker", "Dead", "right-press 1 2"}
                                    << 11;
    }

    void undoneAndRedone()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, steps);
        std::vector<Recorded> record{Recorded::Now()};
        for (const QString &action : actions) {
            Perform(action);
            if (Recorded::Now() != record.back())
                record.push_back(Recorded::Now());
        }
        QCOMPARE(int(record.size()) - 1, steps);
        QCOMPARE(StepsHeld(), steps);

        for (int i = steps - 1; i >= 0; --i) {
            PressUndo();
            VerifyShows(record[i], QStringLiteral("undo to %1").arg(i));
        }
        PressUndo();
        VerifyShows(record.front(), QStringLiteral("an undo with nothing left"));
        for (int i = 1; i <= steps; ++i) {
            PressRedo();
            VerifyShows(record[i], QStringLiteral("redo to %1").arg(i));
        }
        PressRedo();
        VerifyShows(record.back(), QStringLiteral("a redo with nothing left"));
        // And back once more, as a user goes to and fro.
        PressUndo();
        VerifyShows(record[steps - 1], QStringLiteral("undo after the redos"));
    }

    // A press with all it changes is one step, from the press to the
    // release of the last button; a second button pressed meanwhile adds to
    // it. Another step while the button is held ends the press step, and
    // what the press changes afterwards is a step of its own.
    void pressStepsEndAtTheLastRelease()
    {
        Perform(QStringLiteral("Dead"));
        const Recorded dead = Recorded::Now();
        QTest::mousePress(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(1, 1));
        QTest::mousePress(Form1->PaintBox1, Qt::RightButton, {}, CellCentre(2, 2));
        QTest::mouseRelease(Form1->PaintBox1, Qt::RightButton, {}, CellCentre(2, 2));
        QCOMPARE(StepsHeld(), 1); // the left button is still down
        QTest::mouseRelease(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(2, 2));
        QCOMPARE(StepsHeld(), 2);
        const Recorded twoCells = Recorded::Now();
        QCOMPARE(LiveCells(), QStringLiteral("(1,1) (2,2)"));

        // Held across a Step: the press ends at the Step, and the second
        // button's toggle after it is a step of its own.
        QTest::mousePress(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(3, 1));
        const Recorded threeCells = Recorded::Now();
        Perform(QStringLiteral("Step"));
        const Recorded stepped = Recorded::Now();
        QTest::mousePress(Form1->PaintBox1, Qt::RightButton, {}, CellCentre(40, 40));
        QTest::mouseRelease(Form1->PaintBox1, Qt::RightButton, {}, CellCentre(40, 40));
        QTest::mouseRelease(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(40, 40));
        QCOMPARE(StepsHeld(), 5);
        PressUndo();
        VerifyShows(stepped, QStringLiteral("undo of the press after the Step"));
        PressUndo();
        VerifyShows(threeCells, QStringLiteral("undo of the Step"));
        PressUndo();
        VerifyShows(twoCells, QStringLiteral("undo of the press held across the Step"));
        PressUndo();
        VerifyShows(dead, QStringLiteral("undo of the two-button press"));

        // Undo while the button is held takes back the press so far.
        QTest::mousePress(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(60, 60));
        PressUndo();
        VerifyShows(dead, QStringLiteral("undo during a press"));
        QTest::mouseRelease(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(60, 60));
        PressRedo();
        VerifyShows({[&] {
                         PlaneCopy board = dead.Board;
                         board[60 * PlaneSize + 60] = 1;
                         return board;
                     }(),
                     0},
                    QStringLiteral("redo of the press"));
    }

    // A drag draws up to where its button is released: those cells belong
    // to the press's step too.
    void aDragIsOneStepUpToItsRelease()
    {
        Perform(QStringLiteral("Dead"));
        const Recorded dead = Recorded::Now();
        QTest::mousePress(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(10, 10));
        QTest::mouseMove(Form1->PaintBox1, CellCentre(14, 10));
        QTest::mouseRelease(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(20, 10));
        QCOMPARE(LiveCells(), QStringLiteral("(10,10) (11,10) (12,10) (13,10) (14,10) (15,10) (16,10) (17,10) "
                                             "(18,10) (19,10) (20,10)"));
        const Recorded line = Recorded::Now();
        QTRY_COMPARE(StepsHeld(), 2);
        PressUndo();
        VerifyShows(dead, QStringLiteral("undo of the drag"));
        PressRedo();
        VerifyShows(line, QStringLiteral("redo of the drag"));
    }

    // A change between a run's generations is a step of its own, between
    // the run's stretch before it and the one after it: after Run, Random,
    // Stop, Undo shows the random board, and Redo brings it back.
    void changesDuringARunAreStepsOfTheirOwn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("Random") << "Random";
        QTest::newRow("Alive") << "Alive";
        QTest::newRow("a press") << "press 5 5";
        QTest::newRow("a pasted pattern") << "Paste glider";
        QTest::newRow("a dropped pattern") << "Drop blinker";
        QTest::newRow("a pattern placed") << "Place glider 30 30";
    }

    void changesDuringARunAreStepsOfTheirOwn()
    {
        QFETCH(QString, change);
        Perform(QStringLiteral("Step"));
        const Recorded beforeRun = Recorded::Now();
        Recorded beforeChange{};
        Recorded afterChange{};
        When([&] { return SimulationState.GenerationCount >= beforeRun.Count + 3; }, [&] {
            beforeChange = Recorded::Now();
            Perform(change);
            afterChange = Recorded::Now();
            When([&] { return SimulationState.GenerationCount >= afterChange.Count + 3; },
                 [] { Click(Form1->ButtonStop); });
        });
        Form1->ButtonRun->setFocus();
        QVERIFY(RunUntilStoppedWithin());
        const Recorded end = Recorded::Now();
        QVERIFY(beforeChange != afterChange);

        QCOMPARE(StepsHeld(), 4);
        PressUndo();
        VerifyShows(afterChange, QStringLiteral("the run after the change undone"));
        PressUndo();
        VerifyShows(beforeChange, QStringLiteral("the change undone"));
        PressUndo();
        VerifyShows(beforeRun, QStringLiteral("the run before the change undone"));
        PressRedo();
        PressRedo();
        VerifyShows(afterChange, QStringLiteral("the change redone"));
        PressRedo();
        VerifyShows(end, QStringLiteral("the run after the change redone"));
    }

    // Undo during a run stops it, then undoes it: the board that Run
    // started from comes back, with its count. The run, a new step, leaves
    // nothing to redo.
    void keysDuringARun_data()
    {
        QTest::addColumn<QStringList>("duringRun");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Undo") << QStringList{} << "undo" << "before the run";
        QTest::newRow("Undo twice") << QStringList{} << "undo undo" << "the start";
        // The run is the newest step: Redo has nothing to redo and is off,
        // so the run goes on until Undo.
        QTest::newRow("Redo, then Undo") << QStringList{} << "redo undo" << "before the run";
        QTest::newRow("Undo and Redo") << QStringList{} << "undo redo" << "where the run stopped";
        QTest::newRow("Step ends the run, then Undo") << QStringList{"Step"} << "undo" << "before the run";
    }

    void keysDuringARun()
    {
        QFETCH(QStringList, duringRun);
        QFETCH(QString, keys);
        QFETCH(QString, outcome);
        const Recorded start = Recorded::Now();
        Perform(QStringLiteral("Step"));
        const Recorded beforeRun = Recorded::Now();
        // A step to redo, which the run drops.
        Perform(QStringLiteral("Step"));
        PressUndo();
        QCOMPARE(Recorded::Now(), beforeRun);

        Recorded atKeys{};
        bool running = false;
        When([&] { return SimulationState.GenerationCount >= beforeRun.Count + 3; }, [&] {
            for (const QString &action : duringRun)
                Perform(action);
            atKeys = Recorded::Now();
            running = IsRunning();
            Form1->ButtonRandom->setFocus();
            for (const QString &key : keys.split(u' '))
                key == u"undo" ? PressUndo() : PressRedo();
        });
        QVERIFY(RunUntilStoppedWithin());
        QVERIFY(running);

        const Recorded expected = outcome == u"before the run" ? beforeRun : outcome == u"the start" ? start : atKeys;
        VerifyShows(expected, outcome);
        // The history holds the first Step and the run, and no more.
        QCOMPARE(Form1->history().Stack()->count(), 2);
        PressRedo();
        PressRedo();
        VerifyShows(atKeys, QStringLiteral("the run redone"));
        PressUndo();
        VerifyShows(beforeRun, QStringLiteral("the run undone"));
        PressUndo();
        VerifyShows(start, QStringLiteral("the first Step undone"));
    }

    // The Undo and Redo actions are the history's own: on or off, and named,
    // as the steps they would take back or make again.
    void actionsFollowTheHistory()
    {
        const auto actionOn = [](QKeySequence key) -> QAction * {
            for (QAction *action : Form1->findChildren<QAction *>())
                if (action->shortcuts().contains(key))
                    return action;
            return nullptr;
        };
        QAction *undo = actionOn(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QAction *redo = actionOn(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY(undo && redo);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        PressCell(4, 4);
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("Undo Drawing"));
        Perform(QStringLiteral("Alive"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Reset"));
        PressUndo();
        QVERIFY(redo->isEnabled());
        QCOMPARE(redo->text(), QStringLiteral("Redo Reset"));
        QCOMPARE(undo->text(), QStringLiteral("Undo Drawing"));
        PressUndo();
        QVERIFY(!undo->isEnabled());

        // During a run the run is the step to undo, and none is left to redo.
        QString duringRun;
        bool redoOff = false;
        When([] { return SimulationState.GenerationCount >= 2; }, [&] {
            duringRun = undo->isEnabled() ? undo->text() : QString();
            redoOff = !redo->isEnabled();
            Click(Form1->ButtonStop);
        });
        QVERIFY(RunUntilStoppedWithin());
        QCOMPARE(duringRun, QStringLiteral("Undo Run"));
        QVERIFY(redoOff);
    }

    // Which keys reach the history from where the focus is: every control
    // but the text box, the read-only counter box included, and the window
    // with no focus at all.
    void keysByFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("Random") << "ButtonRandom";
        QTest::newRow("Run") << "ButtonRun";
        QTest::newRow("the slider") << "TrackBar1";
        QTest::newRow("the read-only counter box") << "EditIterations";
        QTest::newRow("no focus") << "";
    }

    void keysByFocus()
    {
        QFETCH(QString, focus);
        const Recorded start = Recorded::Now();
        Perform(QStringLiteral("Step"));
        const Recorded stepped = Recorded::Now();
        Perform(QStringLiteral("Dead"));
        const Recorded dead = Recorded::Now();
        if (focus.isEmpty()) {
            QApplication::focusWidget()->clearFocus();
            QVERIFY(!QApplication::focusWidget());
        } else {
            Form1->findChild<QWidget *>(focus)->setFocus();
        }
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        VerifyShows(stepped, QStringLiteral("Ctrl+Z"));
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        VerifyShows(start, QStringLiteral("Ctrl+Z again"));
        PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        VerifyShows(stepped, QStringLiteral("Ctrl+Shift+Z"));
        PressKey(Qt::Key_Y, Qt::ControlModifier);
        VerifyShows(dead, QStringLiteral("Ctrl+Y"));
        QCOMPARE(QApplication::focusWidget(), focus.isEmpty() ? nullptr : Form1->findChild<QWidget *>(focus));
    }

    // The text box keeps Undo and Redo for its own text; the board's
    // history does not move.
    void textBoxKeepsItsOwnUndo()
    {
        Perform(QStringLiteral("Step"));
        Perform(QStringLiteral("Dead"));
        const Recorded dead = Recorded::Now();
        const QString counter = Form1->EditIterations->text();
        QLineEdit *box = Form1->EditTextEntered;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("xy"));
        QCOMPARE(box->text(), QStringLiteral("xy"));

        PressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), QStringLiteral("xy"));
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        PressKey(Qt::Key_Y, Qt::ControlModifier);
        PressKey(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("xy"));

        QCOMPARE(Recorded::Now(), dead);
        QCOMPARE(Form1->EditIterations->text(), counter);
        QCOMPARE(Form1->history().Stack()->index(), 2);
        QCOMPARE(Form1->history().Stack()->count(), 2);
        QCOMPARE(QApplication::focusWidget(), box);
    }
};

QTEST_MAIN(WindowHistoryTest)
#include "tst_windowhistory.moc"
