// A board of the soup search: the same 100 x 100 torus as the window's, one
// bit a cell, so that a generation is a few thousand word operations rather
// than ten thousand neighbour counts.
//
// Row y is two 64-bit words: Low[y] holds the cells x = 0..63 in its bits
// 0..63, High[y] the cells x = 64..99 in its bits 0..35; the bits above
// stay 0. A generation adds up the neighbours of whole rows at once in
// bit-sliced counters, each row's horizontal sums once for the three rows
// they border:
//
//   each row once   P = left + right          (0..2, two bit planes)
//                   T = left + cell + right   (0..3)
//   neighbours      n = T(above) + P(row) + T(below)  (0..8, four planes)
//
// and applies the rule to the counters. Each step works on every row alike,
// so the compiler runs it over several rows at once (AVX2 where the
// processor has it). A rule that tells neighbourhoods of the same count
// apart (Hensel notation, any other table) is compiled once into a binary
// decision diagram (RuleDiagram.h), evaluated as one select a node over the
// nine shifted rows a cell reads:
//
//   row above   left  cell  right      NW  N  NE
//   row         left  cell  right  =   W   C  E
//   row below   left  cell  right      SW  S  SE
//
// Once the rule is made, nothing here allocates.
#pragma once

#include "engine/Board.h"
#include "engine/RuleTable.h"
#include "search/RuleDiagram.h"

#include <array>
#include <cstdint>
#include <optional>

struct PackedBoard {
    std::array<std::uint64_t, PlaneSize> Low{};
    std::array<std::uint64_t, PlaneSize> High{};

    bool Cell(int x, int y) const
    {
        return x < 64 ? (Low[std::size_t(y)] >> x) & 1 : (High[std::size_t(y)] >> (x - 64)) & 1;
    }
    void SetCell(int x, int y)
    {
        if (x < 64)
            Low[std::size_t(y)] |= std::uint64_t(1) << x;
        else
            High[std::size_t(y)] |= std::uint64_t(1) << (x - 64);
    }
    bool operator==(const PackedBoard &) const = default;
};

// The rule as the packed generation applies it: for an outer-totalistic
// table, which counts give birth and which survival; otherwise the table's
// diagram. Read-only once made, so workers may share one.
class PackedRule
{
public:
    explicit PackedRule(const RuleTable &table);

    // Whether the table depends only on the number of live neighbours.
    bool Totalistic() const { return Totalistic_; }
    const RuleTable &Table() const { return Table_; }
    // The nodes of the table's diagram; 0 for a totalistic table, which
    // needs none.
    int DiagramNodes() const { return Diagram ? int(Diagram->Nodes().size()) : 0; }

    // next from board, all cells at once. next and board must differ.
    void Advance(const PackedBoard &board, PackedBoard &next) const;

private:
    void AdvanceByDiagram(const PackedBoard &board, PackedBoard &next) const;

    RuleTable Table_;
    std::optional<RuleDiagram> Diagram; // only for a table that is not totalistic
    bool Totalistic_ = true;
    bool Conway = false;
    std::uint16_t Births = 0;    // bit k: a dead cell with k neighbours is born
    std::uint16_t Survivals = 0; // bit k: a live cell with k neighbours lives on
};

PackedBoard PackPlane(const Plane &plane);
void UnpackBoard(const PackedBoard &board, Plane &plane);

int LiveCells(const PackedBoard &board);

// A 64-bit hash of the cells: equal boards hash alike, and different ones
// collide with a chance of about 2^-64.
std::uint64_t HashBoard(const PackedBoard &board);
