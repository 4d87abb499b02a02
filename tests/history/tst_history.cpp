// Undo and redo over the operations they are recorded around, on a
// recording surface: each kind of step taken back and made again, checked
// against a record of every board and count, on the board and on the
// surface, in one flush with the count; steps that change nothing; the redo
// steps that a new step drops; the limit of the history; presses and drags as
// steps; Undo and Redo during a run. The operations are called as the
// window's handlers call them. (Which controls and keys reach the history is
// tested through the window in tests/app/tst_windowhistory.cpp.)
#include "history/History.h"
#include "editing/Dragging.h"
#include "editing/Editing.h"
#include "engine/Random.h"
#include "seeding/PatternLoading.h"
#include "seeding/TextPattern.h"
#include "support/BoardPicture.h"
#include "support/QtWarnings.h"
#include "support/RecordingSurface.h"
#include "support/RunDriver.h"

#include <QUndoStack>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

const QByteArray GliderRle = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
const QByteArray BlinkerRle = "x = 3, y = 1\n3o!\n";
const QByteArray ReplicatorRle = "x = 5, y = 5, rule = B36/S23\n2b3o$bo2bo$o3bo$o2bo$3o!\n";

// What the board holds after a step: the cells, the count and the rule.
struct Recorded {
    PlaneCopy Board;
    std::int32_t Count;
    std::string RuleText = Rule::Conway().ToString();

    static Recorded Now() { return {CopyOf(CurrentPlane), SimulationState.GenerationCount, GenerationRule().ToString()}; }
    bool operator==(const Recorded &) const = default;
};

// The pointer on the board as the window reports it: a press begins a press
// step and toggles its cell, then begins a drag; the release of the last
// button held ends the press step, once the drag has drawn up to it.
class Pointer
{
public:
    explicit Pointer(BoardHistory *history = nullptr) : History(history) {}

    void press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        Buttons |= button;
        History->BeginPressStep();
        ToggleCellAt(x * CellSize + 2, y * CellSize + 2);
        Drag.Begin(button, x * CellSize + 2, y * CellSize + 2);
    }

    void moveTo(int x, int y) { Drag.MoveTo(Buttons, x * CellSize + 2, y * CellSize + 2); }

    void release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        Buttons &= ~MouseButtons(button);
        Drag.End(button, x * CellSize + 2, y * CellSize + 2);
        if (Buttons == 0) {
            History->ReleasePress();
            History->EndPressStep();
        }
    }

    void click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        press(x, y, button);
        release(x, y, button);
    }

private:
    BoardHistory *History;
    MouseButtons Buttons = 0;
    BoardDrag Drag;
};

} // namespace

class HistoryTest : public QObject
{
    Q_OBJECT

private:
    RecordingSurface Surface;
    // Owns the history and the timers a test schedules.
    std::unique_ptr<QObject> Owner;
    BoardHistory *History = nullptr;
    Pointer Mouse;

    // The board, the count and the surface show recorded, as an undo or a
    // redo shows it: the whole board in white and black, the count with it,
    // all on screen.
    void verifyShows(const Recorded &recorded, const QString &when)
    {
        QVERIFY2(CopyOf(CurrentPlane) == recorded.Board, qPrintable(when + QStringLiteral(": the board differs")));
        QCOMPARE(SimulationState.GenerationCount, recorded.Count);
        QCOMPARE(GenerationRule().ToString(), recorded.RuleText);
        QCOMPARE(Surface.Count, recorded.Count);
        const QString wrong = Surface.mismatch([&](int x, int y) { return PlainColour(recorded.Board, x, y); });
        QVERIFY2(wrong.isEmpty(), qPrintable(when + QStringLiteral(": ") + wrong));
        QVERIFY2(Surface.nothingWaiting(), qPrintable(when));
    }

    // Runs, as the Run button does, until generations more generations have
    // been computed.
    void runFor(int generations)
    {
        const std::int32_t until = SimulationState.GenerationCount + generations;
        When(Owner.get(), [until] { return SimulationState.GenerationCount >= until; },
             [] { SimulationState.StopRequested = true; });
        QVERIFY(RunUntilStoppedWithin(10000, [this] { History->RecordRun(Run); }));
    }

    // Does one thing a user does, given as words, as the window's handler
    // does it: "press X Y", "right-press X Y", "Random", "Dead", "Alive",
    // "Convert TEXT", "Load RLE" (a paste, a drop or an opened file),
    // "Step", "Run N", "Stop", "slider N", "Rule R" (a rule chosen).
    void perform(const QString &action)
    {
        const QStringList words = action.split(u' ');
        const QString &what = words.first();
        if (what == u"press" || what == u"right-press") {
            Mouse.click(words[1].toInt(), words[2].toInt(), what == u"press" ? Qt::LeftButton : Qt::RightButton);
        } else if (what == u"Random") {
            History->RecordStep([] { FillBoard(FillRandom); });
        } else if (what == u"Dead") {
            History->RecordStep([] { FillBoard(FillDead); });
        } else if (what == u"Alive") {
            History->RecordStep([] { FillBoard(FillAlive); });
        } else if (what == u"Convert") {
            const QString text = words.mid(1).join(u' ');
            History->RecordStep([&] { ConvertTextToPattern(text); });
        } else if (what == u"Load") {
            const QByteArray pattern = words[1] == u"glider"       ? GliderRle
                                       : words[1] == u"blinker"    ? BlinkerRle
                                       : words[1] == u"replicator" ? ReplicatorRle
                                                                   : words[1].toUtf8();
            History->RecordStep([&] { LoadPattern(pattern.toStdString()); });
        } else if (what == u"Step") {
            History->RecordGeneration(Step);
        } else if (what == u"Run") {
            runFor(words[1].toInt());
        } else if (what == u"Stop") {
            SimulationState.StopRequested = true;
        } else if (what == u"Rule") {
            std::string error;
            const std::optional<Rule> rule = Rule::Parse(words[1].toStdString(), error);
            QVERIFY2(rule, error.c_str());
            History->RecordStep([&] { SetGenerationRule(*rule); });
        } else if (what == u"slider") {
            SimulationState.StepDelayMs = words[1].toInt();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
        }
    }

private slots:
    void initTestCase() { FailOnWarnings(); }

    // A random board at generation 0, as the window opens, and an empty history.
    void init()
    {
        FailOnWarnings();
        SimulationState = TSimulationState();
        SetGenerationRule(Rule::Conway());
        Surface.clear();
        Owner = std::make_unique<QObject>();
        History = new BoardHistory(Owner.get());
        Mouse = Pointer(History);
        SeedRandom(17);
        FillBoard(FillRandom);
    }

    void cleanup()
    {
        QVERIFY(!IsRunning());
        Mouse = Pointer();
        Owner.reset();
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
        QTest::newRow("a loaded pattern") << QStringList{"Step", "Load glider"} << 2;
        QTest::newRow("a pattern loaded over another") << QStringList{"Load blinker", "Step", "Load glider"} << 3;
        QTest::newRow("Steps") << QStringList{"Dead", "press 1 1", "press 2 1", "press 3 1", "Step", "Step", "Step"} << 7;
        QTest::newRow("a run") << QStringList{"Step", "Run 5", "press 3 3", "Run 3"} << 4;
        QTest::newRow("Dead on a dead board at generation 0 leaves no step")
            << QStringList{"Dead", "Dead", "press 5 5", "Dead", "Dead"} << 3;
        QTest::newRow("Dead on a dead board counted to 0 is a step") << QStringList{"Dead", "Step", "Dead"} << 3;
        QTest::newRow("an empty conversion leaves no step") << QStringList{"Step", "Convert", "Step"} << 2;
        QTest::newRow("a refused pattern leaves no step") << QStringList{"Step", "Load hello", "Step"} << 2;
        QTest::newRow("Stop and the pause leave no step") << QStringList{"Step", "Stop", "slider 3", "Step"} << 2;
        QTest::newRow("a pattern loaded twice is one step") << QStringList{"Load glider", "Load glider"} << 1;
        QTest::newRow("a change of rule") << QStringList{"Step", "Rule B36/S23"} << 2;
        QTest::newRow("steps under a rule, then another rule")
            << QStringList{"Rule B2/S", "Step", "Step", "Rule B3/S2-i34q", "Step"} << 5;
        QTest::newRow("the rule in force again leaves no step") << QStringList{"Step", "Rule B3/S23", "Step"} << 2;
        QTest::newRow("a pattern with its rule") << QStringList{"Rule B2/S", "Step", "Load replicator", "Step"} << 4;
        QTest::newRow("a pattern without one, back to Life") << QStringList{"Load replicator", "Load blinker"} << 2;
        QTest::newRow("everything") << QStringList{"press 7 7", "Random", "Step", "Convert a", "Load glider",
                                                   "Run 4", "Alive", "Step", "Load blinker", "Dead", "right-press 1 2"}
                                    << 11;
    }

    void undoneAndRedone()
    {
        QFETCH(QStringList, actions);
        QFETCH(int, steps);
        std::vector<Recorded> record{Recorded::Now()};
        for (const QString &action : actions) {
            perform(action);
            if (Recorded::Now() != record.back())
                record.push_back(Recorded::Now());
        }
        QCOMPARE(int(record.size()) - 1, steps);
        QCOMPARE(History->Stack()->count(), steps);

        for (int i = steps - 1; i >= 0; --i) {
            History->UndoStep();
            verifyShows(record[i], QStringLiteral("undo to %1").arg(i));
        }
        Surface.clearFlushes();
        History->UndoStep();
        verifyShows(record.front(), QStringLiteral("an undo with nothing left"));
        QCOMPARE(Surface.Flushes.size(), 0);
        for (int i = 1; i <= steps; ++i) {
            History->RedoStep();
            verifyShows(record[i], QStringLiteral("redo to %1").arg(i));
        }
        Surface.clearFlushes();
        History->RedoStep();
        verifyShows(record.back(), QStringLiteral("a redo with nothing left"));
        QCOMPARE(Surface.Flushes.size(), 0);
        // And back once more, as a user goes to and fro.
        History->UndoStep();
        verifyShows(record[steps - 1], QStringLiteral("undo after the redos"));
    }

    // An undo and a redo each paint the whole board with the count, in one
    // flush, before they return.
    void undoAndRedoAreOneFlush()
    {
        perform(QStringLiteral("Step"));
        perform(QStringLiteral("Step"));
        const auto checkOneFlush = [&](std::int32_t count) {
            QVERIFY(Surface.nothingWaiting());
            QCOMPARE(Surface.Flushes.size(), 1);
            QVERIFY(Surface.Flushes[0].WholeBoard);
            QCOMPARE(Surface.Flushes[0].Cells.size(), PlaneCells);
            QCOMPARE(Surface.Flushes[0].Count, count);
        };
        Surface.clearFlushes();
        History->UndoStep();
        checkOneFlush(1);
        Surface.clearFlushes();
        History->RedoStep();
        checkOneFlush(2);
    }

    // Generations go on from an undone board and its count, and a new step
    // after some undos drops the steps that could have been redone.
    void newStepDropsTheRedoSteps()
    {
        perform(QStringLiteral("Dead"));
        perform(QStringLiteral("press 10 10"));
        perform(QStringLiteral("press 11 10"));
        const Recorded twoCells = Recorded::Now();
        perform(QStringLiteral("press 12 10"));
        perform(QStringLiteral("Step"));
        perform(QStringLiteral("Step"));
        QCOMPARE(History->Stack()->count(), 6);
        History->UndoStep();
        History->UndoStep();
        History->UndoStep();
        verifyShows(twoCells, QStringLiteral("three undos"));

        perform(QStringLiteral("press 10 11"));
        PlaneCopy expected = twoCells.Board;
        expected[10 * PlaneSize + 11] = 1;
        const Recorded threeCells{expected, 0};
        verifyShows(threeCells, QStringLiteral("the new press"));
        QCOMPARE(History->Stack()->count(), 4);
        QCOMPARE(History->Stack()->index(), 4);
        History->RedoStep();
        verifyShows(threeCells, QStringLiteral("no redo after a new step"));

        perform(QStringLiteral("Step"));
        verifyShows({ReferenceGenerations(expected, 1), 1}, QStringLiteral("a Step from the new board"));
        History->UndoStep();
        History->UndoStep();
        verifyShows(twoCells, QStringLiteral("undo of the Step and of the new press"));
    }

    // The newest HistoryLimit steps are kept and the oldest dropped.
    void oldestStepsDroppedBeyondTheLimit()
    {
        perform(QStringLiteral("Dead"));
        std::vector<Recorded> record{Recorded::Now()};
        const int extra = 5;
        for (int i = 0; i < HistoryLimit + extra - 1; ++i) {
            Mouse.click(i % PlaneSize, i / PlaneSize);
            record.push_back(Recorded::Now());
        }
        QCOMPARE(History->Stack()->count(), HistoryLimit);
        for (int i = 0; i < HistoryLimit; ++i)
            History->UndoStep();
        // The Dead and the first presses are gone.
        verifyShows(record[extra - 1], QStringLiteral("after %1 undos").arg(HistoryLimit));
        History->UndoStep();
        verifyShows(record[extra - 1], QStringLiteral("one undo more"));
        for (int i = 0; i < HistoryLimit; ++i)
            History->RedoStep();
        verifyShows(record.back(), QStringLiteral("after as many redos"));
    }

    // A press with all it changes is one step, from the press to the
    // release of the last button; a second button pressed meanwhile adds to
    // it. Another step while the button is held ends the press step, and
    // what the press changes afterwards is a step of its own.
    void pressStepsEndAtTheLastRelease()
    {
        perform(QStringLiteral("Dead"));
        const Recorded dead = Recorded::Now();
        Mouse.press(1, 1);
        Mouse.press(2, 2, Qt::RightButton);
        Mouse.release(2, 2, Qt::RightButton);
        QCOMPARE(History->Stack()->count(), 1); // the left button is still down
        Mouse.release(2, 2);
        QCOMPARE(History->Stack()->count(), 2);
        const Recorded twoCells = Recorded::Now();
        QCOMPARE(LiveCells(), QStringLiteral("(1,1) (2,2)"));

        // Held across a Step: the press ends at the Step, and the second
        // button's toggle after it is a step of its own.
        Mouse.press(3, 1);
        const Recorded threeCells = Recorded::Now();
        perform(QStringLiteral("Step"));
        const Recorded stepped = Recorded::Now();
        Mouse.press(40, 40, Qt::RightButton);
        Mouse.release(40, 40, Qt::RightButton);
        Mouse.release(40, 40);
        QCOMPARE(History->Stack()->count(), 5);
        History->UndoStep();
        verifyShows(stepped, QStringLiteral("undo of the press after the Step"));
        History->UndoStep();
        verifyShows(threeCells, QStringLiteral("undo of the Step"));
        History->UndoStep();
        verifyShows(twoCells, QStringLiteral("undo of the press held across the Step"));
        History->UndoStep();
        verifyShows(dead, QStringLiteral("undo of the two-button press"));

        // Undo while the button is held takes back the press so far.
        Mouse.press(60, 60);
        History->UndoStep();
        verifyShows(dead, QStringLiteral("undo during a press"));
        Mouse.release(60, 60);
        History->RedoStep();
        PlaneCopy board = dead.Board;
        board[60 * PlaneSize + 60] = 1;
        verifyShows({board, 0}, QStringLiteral("redo of the press"));
    }

    // A drag draws up to where its button is released: those cells belong
    // to the press's step too.
    void aDragIsOneStepUpToItsRelease()
    {
        perform(QStringLiteral("Dead"));
        const Recorded dead = Recorded::Now();
        Mouse.press(10, 10);
        Mouse.moveTo(14, 10);
        Mouse.release(20, 10);
        QCOMPARE(LiveCells(), QStringLiteral("(10,10) (11,10) (12,10) (13,10) (14,10) (15,10) (16,10) (17,10) "
                                             "(18,10) (19,10) (20,10)"));
        const Recorded line = Recorded::Now();
        QCOMPARE(History->Stack()->count(), 2);
        History->UndoStep();
        verifyShows(dead, QStringLiteral("undo of the drag"));
        History->RedoStep();
        verifyShows(line, QStringLiteral("redo of the drag"));
    }

    // A change between a run's generations is a step of its own: the run's
    // step ends where it begins, and the run after it is a new step.
    void changesDuringARunAreStepsOfTheirOwn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a reset") << "Random";
        QTest::newRow("a press") << "press 5 5";
        QTest::newRow("a conversion") << "Convert Brevanor";
        QTest::newRow("a pattern loaded") << "Load glider";
    }

    void changesDuringARunAreStepsOfTheirOwn()
    {
        QFETCH(QString, change);
        perform(QStringLiteral("Step"));
        const Recorded beforeRun = Recorded::Now();
        Recorded beforeChange{};
        Recorded afterChange{};
        When(Owner.get(), [&] { return SimulationState.GenerationCount >= beforeRun.Count + 3; }, [&] {
            beforeChange = Recorded::Now();
            perform(change);
            afterChange = Recorded::Now();
            When(Owner.get(), [&] { return SimulationState.GenerationCount >= afterChange.Count + 3; },
                 [] { SimulationState.StopRequested = true; });
        });
        QVERIFY(RunUntilStoppedWithin(10000, [this] { History->RecordRun(Run); }));
        const Recorded end = Recorded::Now();
        QVERIFY(beforeChange != afterChange);

        QCOMPARE(History->Stack()->count(), 4);
        History->UndoStep();
        verifyShows(afterChange, QStringLiteral("the run after the change undone"));
        History->UndoStep();
        verifyShows(beforeChange, QStringLiteral("the change undone"));
        History->UndoStep();
        verifyShows(beforeRun, QStringLiteral("the run before the change undone"));
        History->RedoStep();
        History->RedoStep();
        verifyShows(afterChange, QStringLiteral("the change redone"));
        History->RedoStep();
        verifyShows(end, QStringLiteral("the run after the change redone"));
    }

    // A run stopped together with a change ends at the change: no empty
    // stretch follows it, and the steps are the run and the change.
    void aRunStoppedAtAChange()
    {
        perform(QStringLiteral("Step"));
        const Recorded beforeRun = Recorded::Now();
        Recorded beforeChange{};
        When(Owner.get(), [&] { return SimulationState.GenerationCount >= beforeRun.Count + 3; }, [&] {
            beforeChange = Recorded::Now();
            perform(QStringLiteral("Dead"));
            SimulationState.StopRequested = true;
        });
        QVERIFY(RunUntilStoppedWithin(10000, [this] { History->RecordRun(Run); }));
        const Recorded dead = Recorded::Now();
        QCOMPARE(History->Stack()->count(), 3);
        QCOMPARE(History->Stack()->undoText(), QStringLiteral("Change"));
        History->UndoStep();
        verifyShows(beforeChange, QStringLiteral("the change undone"));
        History->UndoStep();
        verifyShows(beforeRun, QStringLiteral("the run undone"));
        History->RedoStep();
        History->RedoStep();
        verifyShows(dead, QStringLiteral("both redone"));
        History->RedoStep();
        verifyShows(dead, QStringLiteral("nothing more to redo"));
    }

    // A press held during a run is one step up to its release, and Undo
    // meanwhile stops the run and takes the press back.
    void aPressHeldDuringARun()
    {
        perform(QStringLiteral("Step"));
        const Recorded beforeRun = Recorded::Now();
        Recorded beforePress{};
        When(Owner.get(), [&] { return SimulationState.GenerationCount >= beforeRun.Count + 3; }, [&] {
            beforePress = Recorded::Now();
            Mouse.press(5, 5);
            History->UndoStep();
        });
        QVERIFY(RunUntilStoppedWithin(10000, [this] { History->RecordRun(Run); }));
        verifyShows(beforePress, QStringLiteral("the press undone"));
        Mouse.release(5, 5);
        History->UndoStep();
        verifyShows(beforeRun, QStringLiteral("the run undone"));
        QCOMPARE(History->Stack()->count(), 3);
    }

    // Undo during a run stops it, then undoes it: the board that Run
    // started from comes back, with its count. Redo during a run stops it
    // too; the run, a new step, leaves nothing to redo.
    void undoAndRedoDuringARun_data()
    {
        QTest::addColumn<QStringList>("duringRun");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("Undo") << QStringList{} << "undo" << "before the run";
        QTest::newRow("Undo twice") << QStringList{} << "undo undo" << "the start";
        QTest::newRow("Redo") << QStringList{} << "redo" << "where the run stopped";
        QTest::newRow("Undo and Redo") << QStringList{} << "undo redo" << "where the run stopped";
        QTest::newRow("Step ends the run, then Undo") << QStringList{"Step"} << "undo" << "before the run";
    }

    void undoAndRedoDuringARun()
    {
        QFETCH(QStringList, duringRun);
        QFETCH(QString, keys);
        QFETCH(QString, outcome);
        const Recorded start = Recorded::Now();
        perform(QStringLiteral("Step"));
        const Recorded beforeRun = Recorded::Now();
        // A step to redo, which the run drops.
        perform(QStringLiteral("Step"));
        History->UndoStep();
        QCOMPARE(Recorded::Now(), beforeRun);

        Recorded atKeys{};
        bool running = false;
        When(Owner.get(), [&] { return SimulationState.GenerationCount >= beforeRun.Count + 3; }, [&] {
            for (const QString &action : duringRun)
                perform(action);
            atKeys = Recorded::Now();
            running = IsRunning();
            for (const QString &key : keys.split(u' '))
                key == u"undo" ? History->UndoStep() : History->RedoStep();
        });
        QVERIFY(RunUntilStoppedWithin(10000, [this] { History->RecordRun(Run); }));
        QVERIFY(running);

        const Recorded expected = outcome == u"before the run" ? beforeRun : outcome == u"the start" ? start : atKeys;
        verifyShows(expected, outcome);
        // The history holds the first Step and the run, and no more.
        QCOMPARE(History->Stack()->count(), 2);
        History->RedoStep();
        History->RedoStep();
        verifyShows(atKeys, QStringLiteral("the run redone"));
        History->UndoStep();
        verifyShows(beforeRun, QStringLiteral("the run undone"));
        History->UndoStep();
        verifyShows(start, QStringLiteral("the first Step undone"));
    }
};

QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
