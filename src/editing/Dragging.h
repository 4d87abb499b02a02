// Drawing by dragging over the board. After a press has toggled its cell,
// moving the pointer with that button held gives every cell it passes over
// the state that cell took: a drag that starts on a dead cell draws live
// cells, one that starts on a live cell erases.
//
// One drag at a time for each BoardDrag: the state it draws, the button that
// draws it, and the cell the pointer was last reported on. Positions are
// pixels of the drawing area, as its presses report them; a position off the
// area lies on no cell but keeps its distance, so the line to it leaves the
// board where the pointer did, and a drag that leaves the board and comes
// back draws the cells its path crosses on the way. Between two reported
// positions the cells of the straight line count too (CellLine.h), so a fast
// drag leaves no gap. Each operation writes CurrentPlane, only the cells that
// change, and puts them on screen before it returns, in one flush.
#pragma once

#include "geometry/CellLine.h"

#include <cstdint>

// Mouse buttons as bits, one for each button, as the window reports them;
// a single button is one bit.
using MouseButtons = std::uint32_t;

class BoardDrag
{
public:
    // Starts a drag by button at pixel (X, Y), right after the press there
    // has toggled its cell: the drag draws the state that cell now holds. It
    // replaces any drag under way. A position on no cell starts nothing, and
    // a drag under way goes on.
    void Begin(MouseButtons button, std::int32_t X, std::int32_t Y);

    // The pointer is at pixel (X, Y) with buttons held: the cells of the line
    // from the last position to this one take the drag's state. Without a
    // drag, nothing happens; if the drag's button is no longer among buttons
    // (its release went elsewhere), the drag ends and draws nothing.
    void MoveTo(MouseButtons buttons, std::int32_t X, std::int32_t Y);

    // button was released at pixel (X, Y): if it is the drag's button, the
    // drag draws up to there and ends. Another button's release changes
    // nothing.
    void End(MouseButtons button, std::int32_t X, std::int32_t Y);

    bool IsDragging() const { return Button != 0; }

private:
    void DrawLineTo(CellPosition cell);

    // The button that draws; 0 while no drag is under way.
    MouseButtons Button = 0;
    std::uint8_t DrawnState = 0;
    // May lie off the board.
    CellPosition LastCell;
};
