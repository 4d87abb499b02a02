// The memory that the board's history takes when it is full: HistoryLimit
// steps recorded as the window records them (around the operations that
// change the board), then as many again, which must drop the oldest and leave
// the figure where it was. Prints the heap bytes in use (glibc's mallinfo2)
// that the history adds, in all and per step.
//
// Two kinds of history: steps that follow each other, as every step of the
// program does (each begins from the board the one before it ended with, so
// the two hold that board once), and, as an upper bound, steps whose boards
// are all different (changed between the steps, outside the history).
//
//   brevanor_history_memory
#include "engine/Board.h"
#include "history/History.h"
#include "engine/Random.h"

#include <QUndoStack>
#include <cstdio>
#include <malloc.h>

namespace {

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// One change of each kind in turn: a random reset, a cell toggled, a generation.
void Change(int i)
{
    switch (i % 3) {
    case 0:
        FillCells(FillRandom);
        break;
    case 1:
        FlipCell(i % PlaneSize, (i / PlaneSize) % PlaneSize);
        break;
    default:
        ComputeNextGeneration();
        CommitGeneration();
        ++SimulationState.GenerationCount;
        break;
    }
}

void Measure(const char *kind, bool changedBetweenSteps)
{
    SeedRandom(1);
    FillCells(FillRandom);
    const std::size_t before = HeapInUse();
    BoardHistory history;
    std::printf("%s:\n", kind);
    for (int i = 1; i <= 2 * HistoryLimit; ++i) {
        if (changedBetweenSteps)
            FlipCell((i * 7) % PlaneSize, (i * 13) % PlaneSize);
        history.RecordStep([i] { Change(i); });
        if (i == HistoryLimit || i == 2 * HistoryLimit) {
            const double bytes = double(HeapInUse() - before);
            std::printf("  after %5d steps: %d held, %10.0f bytes = %6.2f MiB, %6.0f bytes a step\n", i,
                        history.Stack()->count(), bytes, bytes / (1024.0 * 1024.0), bytes / history.Stack()->count());
        }
    }
}

} // namespace

int main()
{
    std::printf("The board's history, %d steps kept, a board packed in %d bytes (limit: 16 MiB)\n", HistoryLimit,
                PackedPlaneBytes);
    Measure("steps that follow each other, as in the program", false);
    Measure("every board different (upper bound)", true);
    return 0;
}
