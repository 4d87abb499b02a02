#include "editing/Dragging.h"

#include "engine/Board.h"
#include "view/BoardView.h"
#include "geometry/CellLine.h"

namespace {

// The cell under pixel (X, Y), counted on past the board's edges: pixels -5
// to -1 lie in cell -1.
std::int32_t CellAlong(std::int32_t pixel)
{
    const std::int64_t at = pixel;
    return std::int32_t((at < 0 ? at - (CellSize - 1) : at) / CellSize);
}

CellPosition CellUnder(std::int32_t X, std::int32_t Y)
{
    return {CellAlong(X), CellAlong(Y)};
}

bool OnBoard(CellPosition cell)
{
    return cell.x >= 0 && cell.x < PlaneSize && cell.y >= 0 && cell.y < PlaneSize;
}

} // namespace

void BoardDrag::DrawLineTo(CellPosition cell)
{
    if (cell == LastCell)
        return;
    const PaintBatch batch;
    // The line's first cell is the last one drawn (or off the board): a
    // generation may have changed it since, and the pointer has left it.
    ForEachLineCell(LastCell, cell, PlaneSize, PlaneSize, [this](CellPosition on) {
        if (on == LastCell || CurrentPlane[on.x][on.y] == DrawnState)
            return;
        CurrentPlane[on.x][on.y] = DrawnState;
        PaintCell(on.x, on.y, DrawnState != 0 ? clWhite : clBlack);
    });
    LastCell = cell;
}

void BoardDrag::Begin(MouseButtons button, std::int32_t X, std::int32_t Y)
{
    const CellPosition cell = CellUnder(X, Y);
    if (!OnBoard(cell))
        return;
    Button = button;
    DrawnState = CurrentPlane[cell.x][cell.y] != 0 ? 1 : 0;
    LastCell = cell;
}

void BoardDrag::MoveTo(MouseButtons buttons, std::int32_t X, std::int32_t Y)
{
    if (Button == 0)
        return;
    if ((buttons & Button) == 0) {
        Button = 0;
        return;
    }
    DrawLineTo(CellUnder(X, Y));
}

void BoardDrag::End(MouseButtons button, std::int32_t X, std::int32_t Y)
{
    if (Button == 0 || button != Button)
        return;
    DrawLineTo(CellUnder(X, Y));
    Button = 0;
}
