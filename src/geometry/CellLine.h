// The cells of a straight line on a grid of cells: what a drag over the board
// passes between two pointer positions, so that a fast drag leaves no gap.
//
// Plain C++: no Qt, no allocation. The ends may lie anywhere in the range of
// a 32-bit integer, far off the grid too; only the cells on the grid are
// visited, so a line between two far ends costs no more than one across it.
//
// The line steps one cell at a time along its longer axis and takes, on the
// other, the cell whose centre lies nearest the exact line (the one farther
// along where it passes exactly between two): 8-connected, one cell per
// column when it is wider than tall, one per row otherwise. From (0, 0) to
// (7, 3):
//
//        x  0 1 2 3 4 5 6 7
//     y  0  # #
//        1      # #
//        2          # #
//        3              # #
#pragma once

#include <cstdint>
#include <type_traits>

struct CellPosition
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(CellPosition, CellPosition) = default;
};

using CellVisitor = void (*)(CellPosition cell, void *context);

// Calls visit(cell, context) for each cell of the line from `from` to `to`,
// both ends included, in order from `from`, that lies on the grid
// (0 <= x < width, 0 <= y < height); cells off the grid are left out. Equal
// ends give that one cell; a grid with no cells gives none. Swapping the ends
// gives the same cells in reverse order, except where the line passes exactly
// midway between two.
void VisitLineCells(CellPosition from, CellPosition to, std::int32_t width, std::int32_t height,
                    CellVisitor visit, void *context);

// VisitLineCells with any callable visit(CellPosition).
template <typename Visit>
void ForEachLineCell(CellPosition from, CellPosition to, std::int32_t width, std::int32_t height, Visit &&visit)
{
    using Callable = std::remove_reference_t<Visit>;
    VisitLineCells(
        from, to, width, height, [](CellPosition cell, void *context) { (*static_cast<Callable *>(context))(cell); },
        const_cast<void *>(static_cast<const void *>(&visit)));
}
