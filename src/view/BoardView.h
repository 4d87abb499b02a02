// Board painting: cells as 5 x 5 squares in four colours on the drawing
// area, and the generation count beside them.
//
// Painting is immediate: when an operation returns, every cell it painted
// and the count it showed are on screen. Operations that paint many cells
// put them on screen with one flush; a PaintBatch widens that to a whole
// caller's operation. Everything is drawn through the attached surface
// (BoardSurface.h); before one is attached, painting does nothing.
#pragma once

#include "view/BoardSurface.h"

#include <cstdint>
#include <functional>

inline constexpr int CellSize = 5;
inline constexpr int BoardPixels = 100 * CellSize;

inline constexpr CellColour clBlack = 0xff000000; // dead cell
inline constexpr CellColour clWhite = 0xffffffff; // live cell
inline constexpr CellColour clLime = 0xff00ff00;  // set bit of a text's first copy
inline constexpr CellColour clRed = 0xffff0000;   // clear bit of a text's first copy

// Makes surface the one that the operations below draw on (null: none).
void AttachBoardSurface(BoardSurface *surface);

// Paints cell (x, y), 0 <= x, y < 100, in colour: pixels 5x..5x+4 across and
// 5y..5y+4 down. Reads no board value.
void PaintCell(int x, int y, CellColour colour);

// Paints all cells from CurrentPlane: 0 black, anything else white.
void PaintWholeBoard();

// Paints, in the colour of its NextPlane value, every cell whose value
// differs between the planes; touches no other cell. Call it between
// ComputeNextGeneration and CommitGeneration.
void PaintChangedCells();

// Shows count in the counter box, in the same flush as the cells painted
// with it: at once outside a PaintBatch, when the outermost batch ends
// inside one.
void ShowCount(std::int32_t count);

// The calls of PaintCell and PaintWholeBoard so far, with a surface or
// without. Every change of the board other than a generation calls one of
// them at once: while the count stands still, only generations have changed
// the board.
std::uint64_t PaintsOutsideGenerations();

// Calls listener after each flush to the surface (empty: none). Every
// change of the board is painted at once, so each one ends in a flush.
void CallAfterEachFlush(std::function<void()> listener);

// While one exists, painted cells and the count wait and go on screen
// together when the outermost batch ends.
class PaintBatch
{
public:
    PaintBatch();
    ~PaintBatch();
    PaintBatch(const PaintBatch &) = delete;
    PaintBatch &operator=(const PaintBatch &) = delete;
};
