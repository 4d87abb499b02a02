#include "editing/Dragging.h"

#include "engine/Board.h"
#include "view/BoardView.h"
#include "geometry/CellLine.h"

namespace {

// The button that draws; 0 while no drag is under way.
MouseButtons DragButton = 0;
std::uint8_t DrawnState = 0;
// May lie off the board.
CellPosition LastCell;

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

void DrawLineTo(CellPosition cell)
{
    if (cell == LastCell)
        return;
    const PaintBatch batch;
    // The line's first cell is the last one drawn (or off the board): a
    // generation may have changed it since, and the pointer has left it.
    ForEachLineCell(LastCell, cell, PlaneSize, PlaneSize, [](CellPosition on) {
        if (on == LastCell || CurrentPlane[on.x][on.y] == DrawnState)
            return;
        CurrentPlane[on.x][on.y] = DrawnState;
        PaintCell(on.x, on.y, DrawnState != 0 ? clWhite : clBlack);
    });
    LastCell = cell;
}

} // namespace

void BeginDrag(MouseButtons button, std::int32_t X, std::int32_t Y)
{
    const CellPosition cell = CellUnder(X, Y);
    if (!OnBoard(cell))
        return;
    DragButton = button;
    DrawnState = CurrentPlane[cell.x][cell.y] != 0 ? 1 : 0;
    LastCell = cell;
}

void DragTo(MouseButtons buttons, std::int32_t X, std::int32_t Y)
{
    if (DragButton == 0)
        return;
    if ((buttons & DragButton) == 0) {
        DragButton = 0;
        return;
    }
    DrawLineTo(CellUnder(X, Y));
}

void EndDrag(MouseButtons button, std::int32_t X, std::int32_t Y)
{
    if (DragButton == 0 || button != DragButton)
        return;
    DrawLineTo(CellUnder(X, Y));
    DragButton = 0;
}

bool IsDragging()
{
    return DragButton != 0;
}
