// The board's undo history: each change a user makes is one step, which Undo
// takes back and Redo makes again.
//
// The window owns one BoardHistory, and hands it to each feature that
// changes the board. Steps are recorded around the operations that change
// the board, which stay as they are: the board (one bit a cell),
// GenerationCount and the rule are read when a step begins and when it
// ends, and a step that changed none of them is not kept. Undo puts back
// the board, the count and the rule from before the step, Redo those from
// after it, each painted as a whole-board reset paints (PaintWholeBoard)
// with the count in the counter box as a generation writes it. The last
// HistoryLimit steps are kept, older ones dropped; a new step drops the
// steps that could have been redone.
//
// The kinds of step:
//   - one operation (a reset, a conversion, a load, a pattern placed, a
//     change of rule): RecordStep around it;
//   - a Step: RecordGeneration around it, a step of its own, or during a
//     run the generation that ends the run, part of the run's step;
//   - a press on the board with whatever its drag changes: from
//     BeginPressStep, before the press toggles its cell, to EndPressStep at
//     the release of the last mouse button, or to the beginning of another
//     step (if the button is still held then, a new press step follows it);
//   - a run, from Run to the generation it stopped at: RecordRun around the
//     run loop. A change between its generations (a reset, a press, a
//     pattern loaded or placed) ends the run's step where it begins and is a
//     step of its own; the run after it is a new step. A press held during
//     a run is one step up to its last release, with the generations
//     computed while it is held.
//
// Steps go onto the stack as they end, but for a run's stretch, which is on
// it from its beginning, so that the Undo action acts on it during the run:
// Undo or Redo during a run stops the run, and Undo takes back its stretch
// up to there at once, so Undo brings back the board that the stretch
// started from. (Redo has nothing to redo during a run, the run having
// dropped the steps it could have redone.)
//
// Everything runs on the user-interface thread; only the run loop lets other
// handlers in, between two generations.
#pragma once

#include "engine/Board.h"
#include "engine/PackedPlane.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

class QAction;
class QUndoStack;

// The number of steps kept.
inline constexpr int HistoryLimit = 1000;

// A board, its generation count and its rule, as a step holds them.
struct BoardState {
    // PackedPlaneBytes bytes, packed by PackPlane.
    QByteArray Cells;
    std::int32_t GenerationCount = 0;
    // GenerationRule() in its canonical form: a few bytes, where the Rule
    // with its tables would take kilobytes a step.
    std::string Rule;

    bool operator==(const BoardState &other) const = default;
};

// The board, the count and the rule as they are now.
BoardState CurrentBoardState();

class BoardHistory : public QObject
{
public:
    // An empty history, owned by owner.
    explicit BoardHistory(QObject *owner = nullptr);

    // The stack of steps, to read how many it holds.
    const QUndoStack *Stack() const { return Steps; }

    // The Undo and Redo keys' actions, made by the history's stack, owned by
    // parent: Undo on the platform's Undo keys, Redo on its Redo keys and
    // Ctrl+Shift+Z and Ctrl+Y beside them. Held down, they repeat, one step a
    // repeat. Their enabled state and text follow the stack ("Undo Drawing");
    // triggered is left for UndoStep and RedoStep, which end an open press
    // step first (and may throw, so are to be called where failures are
    // reported).
    QAction *CreateUndoAction(QObject *parent);
    QAction *CreateRedoAction(QObject *parent);

    // A press on the board, before it toggles its cell: begins a press step,
    // unless a step is already open (another button of the same press, or a
    // run, which takes the press into its own step).
    void BeginPressStep();

    // The last mouse button released: the press is over, and a press after it
    // begins a step of its own. Its step stays open for EndPressStep, to be
    // called once the release itself has been handled, since the board draws
    // a drag's last stretch from the release.
    void ReleasePress();

    // Ends an open press step whose buttons have all been released.
    void EndPressStep();

    // Takes back the newest step that has not been taken back: the board and
    // the count from before it, painted, the count in the counter box. Ends
    // an open press step first, so that a press still held is undone as
    // well. During a run it stops the run, and takes back the run's stretch
    // up to now. Nothing to undo: nothing happens.
    void UndoStep();

    // Makes again the oldest step taken back: the board and the count from
    // after it. During a run it stops the run. Nothing to redo: nothing
    // happens.
    void RedoStep();

    // Runs body, one operation that changes the board, as one step named name
    // ("Undo Reset"). An open press step or run step ends first, and goes on
    // as a new step afterwards.
    template <typename Body>
    void RecordStep(const QString &name, Body &&body)
    {
        RecordIfBegun(BeginStep(name), &BoardHistory::EndStep, body);
    }
    template <typename Body>
    void RecordStep(Body &&body)
    {
        RecordStep(QStringLiteral("Change"), body);
    }

    // Runs body, the Step button's generation, as RecordStep does, but during
    // a run as part of the run's step.
    template <typename Body>
    void RecordGeneration(Body &&body)
    {
        RecordIfBegun(BeginGeneration(), &BoardHistory::EndStep, body);
    }

    // Runs body, the run loop, as a step, or as several where changes between
    // its generations interrupt it. Inside a run that is already recorded
    // (Run clicked during a run) body just runs.
    template <typename Body>
    void RecordRun(Body &&body)
    {
        RecordIfBegun(BeginRun(), &BoardHistory::EndRun, body);
    }

private:
    class Step;
    enum class OpenStep { None, Operation, Press, Run };

    // Runs body, then end if a step was begun for it.
    template <typename Body>
    void RecordIfBegun(bool begun, void (BoardHistory::*end)(), Body &&body)
    {
        if (!begun) {
            body();
            return;
        }
        try {
            body();
        } catch (...) {
            // What changed before the failure is still a change to take back.
            (this->*end)();
            throw;
        }
        (this->*end)();
    }

    bool BeginStep(const QString &name);
    bool BeginGeneration();
    void EndStep();
    bool BeginRun();
    void EndRun();

    void OpenNow(OpenStep kind);
    void Record(const QString &name, BoardState before, BoardState after);
    void CloseOpenStep();
    void ResumeInterrupted();
    void RunStepUndone();
    void Act(void (QUndoStack::*act)());

    QUndoStack *Steps;
    OpenStep Open = OpenStep::None;
    // The name of the open operation step.
    QString OpenName;
    // Between the beginning and the end of a recorded run loop, whatever step
    // is open: a change between its generations interrupts the run's step,
    // which goes on as a new one after it.
    bool RunGoing = false;
    // An Undo or Redo during the run stopped it: no stretch of it follows.
    bool RunStopped = false;
    // The run's open step, on the stack.
    Step *RunStep = nullptr;
    // The board and count when the open step began.
    BoardState OpenedWith;
    // A press on the board whose last button is still held.
    bool PressHeld = false;
    // QtGui is built without exception tables, so nothing may be thrown
    // through QUndoStack: a failure to show a state waits here and is thrown
    // again once the stack has returned.
    std::exception_ptr ShowFailure;
};
