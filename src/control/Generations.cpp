#include "Generations.h"

#include "Board.h"
#include "BoardView.h"
#include "CachedPanelStyle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

QLineEdit *CounterBox = nullptr;
bool RunLoopActive = false;

void PauseAfterGeneration()
{
    // Qt's Wayland client keeps its requests, the generation's commit
    // among them, until the event loop wakes: the signal that it woke has
    // them sent now, and the generation shows during the pause, not after.
    // (It handles no event; under X the paint has already been sent.)
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        emit dispatcher->awake();
    if (SimulationState.StepDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(SimulationState.StepDelayMs));
    else
        std::this_thread::yield();
}

} // namespace

void AttachCounterBox(QLineEdit *box)
{
    CounterBox = box;
    // Repainted after every generation: filling its own background, in the
    // colour of the group box around it, makes it opaque, so that the group
    // box is not repainted beneath it each time; and over that known
    // background its panel can come from a picture.
    box->setBackgroundRole(QPalette::Window);
    box->setAutoFillBackground(true);
    auto *style = new CachedPanelStyle;
    style->setParent(box);
    box->setStyle(style);
}

void RunOneGeneration()
{
    // Two's complement wrap, without signed overflow.
    SimulationState.GenerationCount =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(SimulationState.GenerationCount) + 1u);
    {
        // The changed cells and the count go on screen in one flush, when
        // the batch ends, before the pause.
        const PaintBatch batch;
        ComputeNextGeneration();
        PaintChangedCells();
        CommitGeneration();
        ShowCountInCounterBox();
    }
    PauseAfterGeneration();
}

void RunUntilStopped()
{
    if (RunLoopActive)
        return;
    RunLoopActive = true;
    const auto leaveRunning = qScopeGuard([] { RunLoopActive = false; });
    while (!SimulationState.StopRequested) {
        RunOneGeneration();
        QCoreApplication::processEvents();
    }
}

bool IsRunning()
{
    return RunLoopActive;
}

void ShowCountInCounterBox()
{
    if (!CounterBox)
        return;
    {
        // The box is repainted with the board below; its own update would
        // post a request to the event loop and wake it, every generation.
        const bool held = CounterBox->testAttribute(Qt::WA_UpdatesDisabled);
        CounterBox->setAttribute(Qt::WA_UpdatesDisabled, true);
        const auto release = qScopeGuard([held] { CounterBox->setAttribute(Qt::WA_UpdatesDisabled, held); });
        CounterBox->setText(QString::number(SimulationState.GenerationCount));
        // setText leaves the cursor at the end, and a line edit scrolls to
        // show its cursor: a count wider than the box would lose its first
        // digits.
        CounterBox->setCursorPosition(0);
    }
    // A line edit paints at the next event pass, after the pause; keep the
    // count on screen together with the board it counts.
    PaintAlongWithBoard(CounterBox);
}
