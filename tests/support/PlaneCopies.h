// Whole boards copied aside and compared, the colour a whole-board paint
// gives each cell, and an independent Life rule to check boards by. Needs no
// window: the layer tests and the window tests share it.
#pragma once

#include "engine/Board.h"
#include "view/BoardView.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

// A copy of one plane, to compare whole boards by.
using PlaneCopy = std::array<std::uint8_t, PlaneCells>;

inline PlaneCopy CopyOf(const Plane &plane)
{
    PlaneCopy copy;
    std::copy(&plane[0][0], &plane[0][0] + PlaneCells, copy.begin());
    return copy;
}

inline void Restore(Plane &plane, const PlaneCopy &copy)
{
    std::copy(copy.begin(), copy.end(), &plane[0][0]);
}

inline std::uint8_t CellOf(const PlaneCopy &copy, int x, int y)
{
    return copy[x * PlaneSize + y];
}

// Life on the 100 x 100 torus written the plain way, with modular
// arithmetic, so that the program's engine is checked against something
// it does not share.
inline PlaneCopy ReferenceGenerations(PlaneCopy board, int generations)
{
    for (int g = 0; g < generations; ++g) {
        PlaneCopy next{};
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y) {
                int live = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (dx != 0 || dy != 0)
                            live += CellOf(board, (x + dx + PlaneSize) % PlaneSize,
                                           (y + dy + PlaneSize) % PlaneSize);
                const bool alive = CellOf(board, x, y) != 0;
                next[x * PlaneSize + y] = (live == 3 || (alive && live == 2)) ? 1 : 0;
            }
        board = next;
    }
    return board;
}

// The colour a whole-board paint gives a cell of board.
inline CellColour PlainColour(const PlaneCopy &board, int x, int y)
{
    return CellOf(board, x, y) != 0 ? clWhite : clBlack;
}

// A board colour by name, anything else in hex; the alpha is not read.
inline QString ColourName(std::uint32_t colour)
{
    switch (colour & 0xFFFFFF) {
    case clBlack & 0xFFFFFF: return QStringLiteral("black");
    case clWhite & 0xFFFFFF: return QStringLiteral("white");
    case clLime & 0xFFFFFF: return QStringLiteral("lime");
    case clRed & 0xFFFFFF: return QStringLiteral("red");
    default: return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    }
}
