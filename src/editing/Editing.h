// Whole-board resets and the toggling of single cells, painted at once.
#pragma once

#include "engine/Board.h"

// Resets the board by kind (see FillCells) and repaints it whole. The counter
// box is left alone: it shows the last count until the next generation.
void FillBoard(FillKind kind);

// Toggles the cell under pixel (X, Y) of the drawing area and paints it, white
// when it now lives and black when not. Positions outside 0..499 on either
// axis, which a press can report while the area holds the mouse capture, lie
// on no cell and do nothing.
void ToggleCellAt(std::int32_t X, std::int32_t Y);
