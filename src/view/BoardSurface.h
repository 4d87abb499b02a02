// The surface that board painting draws on: the drawing area of the window,
// or a recording of what was drawn in tests.
//
// Filled cells and a shown count wait until flush(), which puts all of them
// on screen together before it returns.
#pragma once

#include <cstdint>

// A colour as 0xAARRGGBB, the alpha always opaque.
using CellColour = std::uint32_t;

class BoardSurface
{
public:
    virtual ~BoardSurface() = default;

    // Fills cell (x, y), 0 <= x, y < 100, in colour.
    virtual void fillCell(int x, int y, CellColour colour) = 0;

    // The cells filled until the next flush() are the whole board.
    virtual void fillingWholeBoard() = 0;

    // Shows count in the counter box, in decimal.
    virtual void showCount(std::int32_t count) = 0;

    // Puts every cell filled and the count shown since the last flush on
    // screen now, in one go, and handles no other event.
    virtual void flush() = 0;
};
