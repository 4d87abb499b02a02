// Whole boards copied aside and compared (PlaneCopy.h), and the colour a
// whole-board paint gives each cell. Needs no window: the layer tests and
// the window tests share it.
#pragma once

#include "engine/Board.h"
#include "support/PlaneCopy.h"
#include "view/BoardView.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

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
