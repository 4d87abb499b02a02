// The board of the Game of Life and the rule that advances it.
//
// Two byte planes of 100 x 100 cells on a torus: CurrentPlane holds the
// generation on show, NextPlane the one being computed. Both are indexed
// plane[x][y], x the column from the left and y the row from the top, so the
// 100 cells of one column lie next to each other (byte x * 100 + y). A cell
// holds 0 (dead) or 1 (alive); every writer writes only these two values.
//
// One generation is ComputeNextGeneration, then whatever needs to look at
// the cells that change (CellChanged), then CommitGeneration. Nothing here
// allocates, and nothing here knows about the window.
#pragma once

#include "engine/PlaneScans.h"
#include "engine/Rule.h"

#include <cstdint>

// Bounds and stride of the planes. The wrap-around reads SimulationState's
// BoardSize instead; the two are one number.
inline constexpr int PlaneSize = 100;
inline constexpr int PlaneCells = PlaneSize * PlaneSize;

using Plane = std::uint8_t[PlaneSize][PlaneSize];

extern Plane CurrentPlane;
extern Plane NextPlane;

// Settings and cursors shared by the subsystems, all alive for the process.
struct TSimulationState {
    std::int32_t BoardSize = PlaneSize;  // never changed
    bool StopRequested = false;          // set by Step and Stop, cleared by Run
    std::int32_t GenerationCount = 0;    // generations since the last reset
    std::int32_t StepDelayMs = 0;        // pause after each generation, 0..200
    std::int32_t PatternCursor = 0;      // next cell of a text seeding
    bool PatternFirstPass = false;       // first pass of a text seeding
};
extern TSimulationState SimulationState;

// Position of the generation scan. ComputeNextGeneration moves it over the
// board and CountNeighbours counts around it; nothing else uses it.
extern std::int32_t ScanColumn;
extern std::int32_t ScanRow;

// One step off the board wraps to the far edge: -1 gives BoardSize - 1, and
// BoardSize gives 0. Other indices stay.
inline int WrapIndex(int index)
{
    const int size = SimulationState.BoardSize;
    return index < 0 ? size - 1 : index >= size ? 0 : index;
}

// Live neighbours (0..8) of the cell at (ScanColumn, ScanRow) on the torus.
// Reads CurrentPlane only; the scan position must lie on the board.
//
// Inline, so that the generation scan compiles it into its own loop: away
// from the edges it is eight loads and adds with no branch, which the
// compiler can run over many rows at once.
//
//        c-1     c     c+1
//   r-1   #      #      #
//   r     #    (cell)   #
//   r+1   #      #      #
inline std::int32_t CountNeighbours()
{
    const int column = ScanColumn;
    const int row = ScanRow;
    int left = column - 1, right = column + 1, up = row - 1, down = row + 1;
    // Only a cell on an edge has neighbours across it.
    if (column == 0 || column == PlaneSize - 1 || row == 0 || row == PlaneSize - 1) {
        left = WrapIndex(left);
        right = WrapIndex(right);
        up = WrapIndex(up);
        down = WrapIndex(down);
    }
    const std::uint8_t *west = CurrentPlane[left];
    const std::uint8_t *middle = CurrentPlane[column];
    const std::uint8_t *east = CurrentPlane[right];
    // Cells hold only 0 or 1, so adding the bytes counts the live ones, and
    // the sum (at most 8) fits a byte: the compiler may add 16 cells at once.
    const std::uint8_t count = west[up] + west[row] + west[down]
                             + middle[up] + middle[down]
                             + east[up] + east[row] + east[down];
    return count;
}

// The rule that ComputeNextGeneration applies: Conway's B3/S23 at start,
// stepped by the scans given (PlaneScans.h). Set and read on the
// user-interface thread; work beside it takes a copy.
void SetGenerationRule(const Rule &rule, PlaneScans scans = PlaneScans::Fastest);
const Rule &GenerationRule();

// Fills all of NextPlane from CurrentPlane by GenerationRule(): with B3/S23,
// a dead cell with exactly 3 live neighbours is born, a live one with 2 or 3
// survives. CurrentPlane is not written, so every cell sees the whole old
// generation. NextPlane is the board stored at generation GenerationCount
// (the cycle counts before it computes), which a rule with B0 needs to know
// (Rule::StoredStep); any other rule ignores the count.
void ComputeNextGeneration();

// Copies NextPlane into CurrentPlane; afterwards both hold the same
// generation, and no cell passes CellChanged.
void CommitGeneration();

// True when cell (x, y) differs between CurrentPlane and NextPlane: between
// ComputeNextGeneration and CommitGeneration, the cells the generation
// changes. 0 <= x, y < 100.
inline bool CellChanged(int x, int y) { return CurrentPlane[x][y] != NextPlane[x][y]; }

// Calls visit(x, y) for every cell that passes CellChanged, column by column
// and each column top to bottom. Compares eight cells at a time, so the
// stretches that do not change cost almost nothing.
template <typename Visit>
void ForEachChangedCell(Visit &&visit);

// The kinds of whole-board reset.
enum FillKind : std::int32_t { FillDead = 0, FillAlive = 1, FillRandom = 2 };

// Sets GenerationCount to 0 and every cell of CurrentPlane by kind, column by
// column (x outer, y inner); FillRandom makes exactly one RandomBelow(2) draw
// per cell in that order. Paints nothing: see FillBoard.
void FillCells(FillKind kind);

// Flips cell (x, y) of CurrentPlane: 0 becomes 1, anything else 0. Returns
// the new value. 0 <= x, y < 100.
std::uint8_t FlipCell(int x, int y);

#include "engine/Board.inl"
