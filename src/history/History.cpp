#include "history/History.h"

#include "view/BoardView.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>
#include <optional>
#include <utility>

namespace {

// Puts state on the board and on screen, the count in the counter box, all
// in one flush, and makes its rule the generations' rule.
void ShowState(const BoardState &state)
{
    if (state.Rule != GenerationRule().ToString()) {
        std::string error;
        // Only canonical texts of rules are recorded, so this always reads.
        if (const std::optional<Rule> rule = Rule::Parse(state.Rule, error))
            SetGenerationRule(*rule);
    }
    UnpackPlane(reinterpret_cast<const std::uint8_t *>(state.Cells.constData()), CurrentPlane);
    SimulationState.GenerationCount = state.GenerationCount;
    const PaintBatch batch;
    PaintWholeBoard();
    ShowCount(SimulationState.GenerationCount);
}

// Steps that meet at one board hold it once: equal cells share held's bytes.
void HoldOnce(QByteArray &cells, const QByteArray &held)
{
    if (cells == held)
        cells = held;
}

// The names the Undo and Redo actions show for the kinds of step.
const QString PressName = QStringLiteral("Drawing");
const QString RunName = QStringLiteral("Run");

// An action that the stack made, on keys, whose enabled state and text
// follow the stack; its triggered is for UndoStep or RedoStep instead.
QAction *StackKeyAction(QUndoStack *stack, QAction *action, void (QUndoStack::*act)(), const QList<QKeySequence> &keys)
{
    QObject::disconnect(action, &QAction::triggered, stack, act);
    action->setShortcuts(keys);
    return action;
}

} // namespace

class BoardHistory::Step : public QUndoCommand
{
public:
    Step(BoardHistory &history, const QString &name, BoardState before, BoardState after)
        : History(history), Before(std::move(before)), After(std::move(after))
    {
        setText(name);
    }

    // A run's step, on the stack while the run goes on, so that Undo acts on
    // it then too: its end is the board as it is when it ends.
    static Step *Live(BoardHistory &history, const QString &name, const BoardState &now)
    {
        auto *step = new Step(history, name, now, now);
        step->Ongoing = true;
        return step;
    }

    // Ends a live step at now; an unchanged one is made obsolete.
    void end(BoardState now)
    {
        Ongoing = false;
        After = std::move(now);
        HoldOnce(After.Cells, Before.Cells);
        setObsolete(After == Before);
    }

    bool isOpen() const { return Ongoing; }

    void undo() override
    {
        if (isObsolete())
            return;
        if (Ongoing) {
            // Undo during the run: the run stops where it is, and its
            // stretch is taken back now, between two generations.
            end(CurrentBoardState());
            History.RunStepUndone();
            if (isObsolete())
                return;
        }
        Show(Before);
    }

    void redo() override
    {
        // The stack redoes a step as it takes it in, when the board already
        // shows it.
        if (Pushed)
            Show(After);
        Pushed = true;
    }

    const BoardState &after() const { return After; }

private:
    void Show(const BoardState &state) noexcept
    {
        try {
            ShowState(state);
        } catch (...) {
            History.ShowFailure = std::current_exception();
        }
    }

    BoardHistory &History;
    BoardState Before;
    BoardState After;
    bool Pushed = false;
    bool Ongoing = false;
};

BoardState CurrentBoardState()
{
    QByteArray packed(PackedPlaneBytes, Qt::Uninitialized);
    PackPlane(CurrentPlane, reinterpret_cast<std::uint8_t *>(packed.data()));
    return {packed, SimulationState.GenerationCount, GenerationRule().ToString()};
}

BoardHistory::BoardHistory(QObject *owner)
    : QObject(owner)
    , Steps(new QUndoStack(this))
{
    Steps->setUndoLimit(HistoryLimit);
}

void BoardHistory::OpenNow(OpenStep kind)
{
    OpenedWith = CurrentBoardState();
    Open = kind;
    if (kind == OpenStep::Run) {
        RunStep = Step::Live(*this, RunName, OpenedWith);
        Steps->push(RunStep);
    }
}

void BoardHistory::Record(const QString &name, BoardState before, BoardState after)
{
    if (before == after)
        return;
    // Consecutive steps meet at one board: hold it once.
    if (Steps->index() > 0) {
        const auto *previous = static_cast<const Step *>(Steps->command(Steps->index() - 1));
        HoldOnce(before.Cells, previous->after().Cells);
    }
    HoldOnce(after.Cells, before.Cells);
    Steps->push(new Step(*this, name, std::move(before), std::move(after)));
}

void BoardHistory::CloseOpenStep()
{
    const OpenStep closed = std::exchange(Open, OpenStep::None);
    BoardState before = std::exchange(OpenedWith, {});
    if (closed == OpenStep::Run) {
        Step *step = std::exchange(RunStep, nullptr);
        if (!step || !step->isOpen())
            return;
        step->end(CurrentBoardState());
        // A stretch that changed nothing leaves the stack again.
        if (step->isObsolete())
            Steps->undo();
        return;
    }
    Record(closed == OpenStep::Press ? PressName : OpenName, std::move(before), CurrentBoardState());
}

// A press or a run that goes on after another step goes on as a step of its
// own; a press held takes what changes before a run's next generation.
void BoardHistory::ResumeInterrupted()
{
    if (Open != OpenStep::None)
        return;
    if (PressHeld)
        OpenNow(OpenStep::Press);
    else if (RunGoing && !RunStopped)
        OpenNow(OpenStep::Run);
}

void BoardHistory::RunStepUndone()
{
    Open = OpenStep::None;
    RunStep = nullptr;
    OpenedWith = {};
    RunStopped = true;
    SimulationState.StopRequested = true;
}

void BoardHistory::Act(void (QUndoStack::*act)())
{
    // Undo or Redo during a run stops it.
    if (RunGoing) {
        RunStopped = true;
        SimulationState.StopRequested = true;
    }
    if (Open == OpenStep::Press)
        CloseOpenStep();
    (Steps->*act)();
    if (ShowFailure)
        std::rethrow_exception(std::exchange(ShowFailure, nullptr));
    ResumeInterrupted();
}

QAction *BoardHistory::CreateUndoAction(QObject *parent)
{
    return StackKeyAction(Steps, Steps->createUndoAction(parent), &QUndoStack::undo,
                          QKeySequence::keyBindings(QKeySequence::Undo));
}

QAction *BoardHistory::CreateRedoAction(QObject *parent)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!keys.contains(key))
            keys << key;
    return StackKeyAction(Steps, Steps->createRedoAction(parent), &QUndoStack::redo, keys);
}

void BoardHistory::BeginPressStep()
{
    // The last press's buttons are all up, its step not yet closed.
    if (Open == OpenStep::Press && !PressHeld)
        CloseOpenStep();
    PressHeld = true;
    // A press during a run ends the run's step: the run goes on as a step
    // of its own once the press is over.
    if (Open == OpenStep::Run)
        CloseOpenStep();
    if (Open == OpenStep::None)
        OpenNow(OpenStep::Press);
}

void BoardHistory::ReleasePress()
{
    PressHeld = false;
}

void BoardHistory::EndPressStep()
{
    if (!PressHeld && Open == OpenStep::Press) {
        CloseOpenStep();
        ResumeInterrupted();
    }
}

void BoardHistory::UndoStep()
{
    Act(&QUndoStack::undo);
}

void BoardHistory::RedoStep()
{
    Act(&QUndoStack::redo);
}

bool BoardHistory::BeginStep(const QString &name)
{
    if (Open == OpenStep::Operation)
        return false;
    if (Open != OpenStep::None)
        CloseOpenStep();
    OpenName = name;
    OpenNow(OpenStep::Operation);
    return true;
}

void BoardHistory::EndStep()
{
    CloseOpenStep();
    ResumeInterrupted();
}

bool BoardHistory::BeginGeneration()
{
    return !RunGoing && BeginStep(QStringLiteral("Step"));
}

bool BoardHistory::BeginRun()
{
    if (RunGoing || Open == OpenStep::Operation)
        return false;
    if (Open == OpenStep::Press)
        CloseOpenStep();
    RunGoing = true;
    RunStopped = false;
    OpenNow(OpenStep::Run);
    return true;
}

void BoardHistory::EndRun()
{
    RunGoing = false;
    RunStopped = false;
    // A press still held stays open as the press's own step.
    if (Open == OpenStep::Run)
        CloseOpenStep();
    ResumeInterrupted();
}
