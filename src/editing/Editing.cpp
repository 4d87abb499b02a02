#include "editing/Editing.h"

#include "view/BoardView.h"

void FillBoard(FillKind kind)
{
    FillCells(kind);
    PaintWholeBoard();
}

void ToggleCellAt(std::int32_t X, std::int32_t Y)
{
    constexpr std::int32_t AreaSize = PlaneSize * CellSize;
    if (X < 0 || X >= AreaSize || Y < 0 || Y >= AreaSize)
        return;
    const int x = X / CellSize;
    const int y = Y / CellSize;
    PaintCell(x, y, FlipCell(x, y) != 0 ? clWhite : clBlack);
}
