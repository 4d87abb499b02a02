// The rule over planes: how a RuleTable advances a whole board, for the
// window's generation (Board.cpp) and for whatever looks ahead or back on
// planes of its own without touching CurrentPlane, NextPlane or the scan
// position (an animation's frames, the proof that a board repeats an
// earlier one).
//
// Three ways, chosen once for a table, all over the same byte planes:
//   Conway's B3/S23     the branch-free sum of the eight neighbours
//   any other count     the sum, then a 16-entry table by the count, sixteen
//   rule (totalistic)   cells at a time where the processor has SSSE3
//   a Hensel rule       the same for the counts whose classes all go one
//                       way, and for the cells of the other counts, the
//                       cell's nine bits index a 512-entry table
// Without SSSE3 both of the last two take the portable row scan: each
// column's three-cell rows make every cell's nine bits in vector code, and
// each cell is looked up in the 512-entry table.
#pragma once

#include "engine/Board.h"
#include "engine/PlaneScans.h"
#include "engine/RuleTable.h"

#include <array>
#include <cstdint>

class PlaneStepper {
public:
    // table: the transitions to apply, indexed as RuleTable.h says.
    explicit PlaneStepper(const RuleTable &table, PlaneScans scans = PlaneScans::Fastest);

    bool IsConway() const { return Kind == Kinds::Conway; }

    // Fills all of next from current by the table on the 100 x 100 torus.
    // current and next must be different planes.
    void Advance(const Plane &current, Plane &next) const;

private:
    enum class Kinds { Conway, Counts, Neighbourhood };
    Kinds Kind = Kinds::Conway;
    // SSSE3 allowed and present.
    bool Vector = false;
    // By the live neighbours: bit 0 set for a birth, bit 1 for a survival,
    // of every class; bit 2 for births, bit 3 for survivals, of some.
    alignas(16) std::array<std::uint8_t, 16> ByCount{};
    // By the nine cells row by row: bits 0-2 the row above (west to east),
    // 3-5 the cell's own row, 6-8 the row below; the cell itself is bit 4.
    std::array<std::uint8_t, 512> ByRows{};
};

// Fills next from current by rule, as the window's generation does for a
// board stored at generation (see Rule::StoredStep): the same cells, the
// same result. current and next must be different planes.
void AdvancePlane(const Plane &current, Plane &next, const Rule &rule, std::int32_t generation,
                  PlaneScans scans = PlaneScans::Fastest);

// The number of live cells of plane.
int CountLiveCells(const Plane &plane);
