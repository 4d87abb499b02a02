#include "engine/PlaneRule.h"

#include "engine/PlaneColumns.h"

#include <bit>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BREVANOR_COUNTS_SSSE3 1
// PlaneRuleSsse3.cpp: only for a processor with SSSE3.
void AdvanceByCountSsse3(const Plane &current, Plane &next, const std::uint8_t *byCount);
void AdvanceByClassSsse3(const Plane &current, Plane &next, const std::uint8_t *byCount, const std::uint8_t *byRows);
#endif

namespace {

constexpr int Last = PlaneSize - 1;

void AdvanceConway(const Plane &current, Plane &next)
{
    for (int x = 0; x < PlaneSize; ++x) {
        const PlaneColumns columns(current, x);
        for (int y = 0; y < PlaneSize; ++y) {
            const int neighbours = columns.Count(y == 0 ? Last : y - 1, y, y == Last ? 0 : y + 1);
            next[x][y] = (neighbours | columns.Middle[y]) == 3;
        }
    }
}

// Each cell's nine bits, row by row, from the three-cell rows of its
// column: the row above, its own and the row below.
//
//   bits 0 1 2   row y-1
//        3 4 5   row y      (4: the cell)
//        6 7 8   row y+1
//
// The rows and the indices are made for a whole column at once, which the
// compiler turns into vector code; only the table look-up goes cell by cell.
void AdvanceByRows(const Plane &current, Plane &next, const std::uint8_t *byRows)
{
    // rows[y + 1]: the three cells of row y, west in bit 0; rows[0] and
    // rows[101] are the rows across the top and bottom edges.
    alignas(16) std::uint8_t rows[PlaneSize + 2];
    alignas(16) std::uint16_t windows[PlaneSize];
    for (int x = 0; x < PlaneSize; ++x) {
        const PlaneColumns columns(current, x);
        for (int y = 0; y < PlaneSize; ++y)
            rows[y + 1] = std::uint8_t(columns.Row(y));
        rows[0] = rows[PlaneSize];
        rows[PlaneSize + 1] = rows[1];
        for (int y = 0; y < PlaneSize; ++y)
            windows[y] = std::uint16_t(rows[y] | rows[y + 1] << 3 | rows[y + 2] << 6);
        std::uint8_t *column = next[x];
        for (int y = 0; y < PlaneSize; y += 4) {
            column[y] = byRows[windows[y]];
            column[y + 1] = byRows[windows[y + 1]];
            column[y + 2] = byRows[windows[y + 2]];
            column[y + 3] = byRows[windows[y + 3]];
        }
    }
}

// The RuleTable index of a row-by-row window (see PlaneStepper::ByRows).
int TableIndexOfRows(unsigned rows)
{
    const unsigned above = rows & 7, own = rows >> 3 & 7, below = rows >> 6 & 7;
    // Own row: west is bit 3 in both, the cell goes to bit 8, east to bit 4.
    return int(above | (own & 1) << 3 | (own >> 2 & 1) << 4 | below << 5 | (own >> 1 & 1) << 8);
}

} // namespace

PlaneStepper::PlaneStepper(const RuleTable &table, PlaneScans scans)
{
#ifdef BREVANOR_COUNTS_SSSE3
    Vector = scans == PlaneScans::Fastest && __builtin_cpu_supports("ssse3");
#else
    (void)scans;
#endif
    static constexpr RuleTable Conway = ConwayRuleTable();
    if (table == Conway)
        return;
    // For each count and state: whether some class is on, and some off.
    std::array<bool, 18> on{}, off{};
    for (int index = 0; index < int(table.size()); ++index) {
        const std::size_t key = std::size_t(std::popcount(unsigned(index & 0xFF)) + ((index & RuleTableAliveBit) ? 9 : 0));
        (table[std::size_t(index)] ? on : off)[key] = true;
    }
    bool totalistic = true;
    for (int count = 0; count <= 8; ++count) {
        const std::size_t dead = std::size_t(count), alive = std::size_t(count + 9);
        const bool deadMixed = on[dead] && off[dead], aliveMixed = on[alive] && off[alive];
        totalistic = totalistic && !deadMixed && !aliveMixed;
        ByCount[dead] = std::uint8_t((on[dead] && !deadMixed) | (on[alive] && !aliveMixed) << 1 | deadMixed << 2 |
                                     aliveMixed << 3);
    }
    // The rows serve every table, and a totalistic one where the processor
    // has no byte shuffle.
    Kind = totalistic ? Kinds::Counts : Kinds::Neighbourhood;
    for (unsigned rows = 0; rows < ByRows.size(); ++rows)
        ByRows[rows] = table[std::size_t(TableIndexOfRows(rows))];
}

void PlaneStepper::Advance(const Plane &current, Plane &next) const
{
    switch (Kind) {
    case Kinds::Conway:
        AdvanceConway(current, next);
        break;
    case Kinds::Counts:
    case Kinds::Neighbourhood:
#ifdef BREVANOR_COUNTS_SSSE3
        if (Vector) {
            if (Kind == Kinds::Counts)
                AdvanceByCountSsse3(current, next, ByCount.data());
            else
                AdvanceByClassSsse3(current, next, ByCount.data(), ByRows.data());
            break;
        }
#endif
        AdvanceByRows(current, next, ByRows.data());
        break;
    }
}

void AdvancePlane(const Plane &current, Plane &next, const Rule &rule, std::int32_t generation, PlaneScans scans)
{
    PlaneStepper(rule.StoredStep(generation), scans).Advance(current, next);
}

int CountLiveCells(const Plane &plane)
{
    int live = 0;
    for (const auto &column : plane)
        for (const std::uint8_t cell : column)
            live += cell != 0;
    return live;
}
