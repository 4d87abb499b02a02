#include "control/Generations.h"

#include "engine/Board.h"
#include "statistics/GenerationStatistics.h"
#include "view/BoardView.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QScopeGuard>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

bool RunLoopActive = false;
GenerationStatistics *Statistics = nullptr;
// PaintsOutsideGenerations() after the last generation; none at the start.
std::uint64_t PaintsAfterLastGeneration = ~std::uint64_t{0};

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

void RunOneGeneration()
{
    // Two's complement wrap, without signed overflow.
    SimulationState.GenerationCount =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(SimulationState.GenerationCount) + 1u);
    {
        // Every change of the board outside a generation is painted at once:
        // with no such paint since the last generation, the board is still
        // the one the statistics recorded, and they need not compare it.
        const bool boardUnchanged = PaintsOutsideGenerations() == PaintsAfterLastGeneration;
        // The changed cells and the count go on screen in one flush, when
        // the batch ends, before the pause.
        const PaintBatch batch;
        ComputeNextGeneration();
        PaintChangedCells();
        // A run stops at the generation that proves the board repeats, as
        // if Stop had been clicked during it.
        if (Statistics && Statistics->RecordGeneration(boardUnchanged))
            SimulationState.StopRequested = true;
        CommitGeneration();
        ShowCountInCounterBox();
    }
    PaintsAfterLastGeneration = PaintsOutsideGenerations();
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

void FeedGenerationStatistics(GenerationStatistics *statistics)
{
    Statistics = statistics;
}

void ShowCountInCounterBox()
{
    ShowCount(SimulationState.GenerationCount);
}
