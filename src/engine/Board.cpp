#include "Board.h"

#include "Random.h"

Plane CurrentPlane = {};
Plane NextPlane = {};
TSimulationState SimulationState;
std::int32_t ScanColumn = 0;
std::int32_t ScanRow = 0;

namespace {

// One step off the board wraps to the far edge: -1 -> 99 and 100 -> 0.
inline int Wrap(int index)
{
    const int size = SimulationState.BoardSize;
    return index < 0 ? size - 1 : index >= size ? 0 : index;
}

} // namespace

// The eight neighbours of (c, r), the columns of the torus wrapped:
//
//        c-1     c     c+1
//   r-1   #      #      #
//   r     #    (cell)   #
//   r+1   #      #      #
//
// Cells hold only 0 or 1, so adding the bytes counts the live ones.
std::int32_t CountNeighbours()
{
    const int column = ScanColumn;
    const int row = ScanRow;
    const int up = Wrap(row - 1);
    const int down = Wrap(row + 1);
    const std::uint8_t *left = CurrentPlane[Wrap(column - 1)];
    const std::uint8_t *middle = CurrentPlane[column];
    const std::uint8_t *right = CurrentPlane[Wrap(column + 1)];
    return left[up] + left[row] + left[down]
         + middle[up] + middle[down]
         + right[up] + right[row] + right[down];
}

void ComputeNextGeneration()
{
    for (ScanColumn = 0; ScanColumn < PlaneSize; ++ScanColumn) {
        for (ScanRow = 0; ScanRow < PlaneSize; ++ScanRow) {
            const std::int32_t neighbours = CountNeighbours();
            const bool alive = CurrentPlane[ScanColumn][ScanRow] != 0;
            NextPlane[ScanColumn][ScanRow] = neighbours == 3 || (alive && neighbours == 2);
        }
    }
}

void CommitGeneration()
{
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            CurrentPlane[x][y] = NextPlane[x][y];
}

void FillCells(FillKind kind)
{
    SimulationState.GenerationCount = 0;
    for (int x = 0; x < PlaneSize; ++x) {
        for (int y = 0; y < PlaneSize; ++y) {
            switch (kind) {
            case FillRandom: CurrentPlane[x][y] = RandomBelow(2) != 0; break;
            case FillAlive: CurrentPlane[x][y] = 1; break;
            case FillDead: CurrentPlane[x][y] = 0; break;
            }
        }
    }
}

std::uint8_t FlipCell(int x, int y)
{
    std::uint8_t &cell = CurrentPlane[x][y];
    cell = cell == 0 ? 1 : 0;
    return cell;
}
