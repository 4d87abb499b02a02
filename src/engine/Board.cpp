#include "engine/Board.h"

#include "engine/PlaneRule.h"
#include "engine/Random.h"

#include <cstring>

Plane CurrentPlane = {};
Plane NextPlane = {};
TSimulationState SimulationState;
std::int32_t ScanColumn = 0;
std::int32_t ScanRow = 0;

namespace {

// The rule of the generation, and how it steps a board stored at an even
// and at an odd generation (they differ only for a rule with B0).
struct GenerationSteps {
    Rule Value;
    PlaneStepper FromEven{Value.StoredStep(0)};
    PlaneStepper FromOdd{Value.StoredStep(1)};
    // Both parities step by Conway's rule: the scan of CountNeighbours below.
    bool IsConway() const { return FromEven.IsConway() && FromOdd.IsConway(); }
};

GenerationSteps &Steps()
{
    static GenerationSteps steps;
    return steps;
}

// The life rule without a branch. With alive 0 or 1, (neighbours | alive) is 3
// for a birth (3 | 0) and a survival (2 | 1, 3 | 1), and for nothing else.
inline std::uint8_t NextState(std::uint8_t alive, std::int32_t neighbours)
{
    return (neighbours | alive) == 3;
}

// Advances the cell at (column, row), through the scan position that
// CountNeighbours reads. The loops below keep the position in locals, which
// the compiler can reason about, and store it for each cell.
inline void AdvanceCell(int column, int row)
{
    ScanColumn = column;
    ScanRow = row;
    NextPlane[column][row] = NextState(CurrentPlane[column][row], CountNeighbours());
}

// Advances one column top to bottom. Its first and last row are taken apart
// from the rows between, and the first and last column are scanned apart from
// the columns between, so that in the 98 x 98 cells away from the edges the
// compiler sees no wrap and runs down each column over whole vectors.
inline void AdvanceColumn(int column)
{
    AdvanceCell(column, 0);
    for (int row = 1; row < PlaneSize - 1; ++row)
        AdvanceCell(column, row);
    AdvanceCell(column, PlaneSize - 1);
}

} // namespace

void SetGenerationRule(const Rule &rule, PlaneScans scans)
{
    GenerationSteps &steps = Steps();
    steps.Value = rule;
    steps.FromEven = PlaneStepper(rule.StoredStep(0), scans);
    steps.FromOdd = PlaneStepper(rule.StoredStep(1), scans);
}

const Rule &GenerationRule()
{
    return Steps().Value;
}

void ComputeNextGeneration()
{
    const GenerationSteps &steps = Steps();
    if (!steps.IsConway()) {
        // NextPlane is generation GenerationCount, so CurrentPlane is stored
        // at the other parity.
        const PlaneStepper &step = (SimulationState.GenerationCount & 1) != 0 ? steps.FromEven : steps.FromOdd;
        step.Advance(CurrentPlane, NextPlane);
        ScanColumn = ScanRow = PlaneSize - 1;
        return;
    }
    AdvanceColumn(0);
    for (int column = 1; column < PlaneSize - 1; ++column)
        AdvanceColumn(column);
    AdvanceColumn(PlaneSize - 1);
}

// Both planes are laid out alike, column after column: one block copy.
void CommitGeneration()
{
    std::memcpy(CurrentPlane, NextPlane, sizeof CurrentPlane);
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
