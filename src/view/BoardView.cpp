#include "view/BoardView.h"

#include "engine/Board.h"

namespace {

BoardSurface *Surface = nullptr;
int OpenBatches = 0;

inline CellColour ColourOf(std::uint8_t value) { return value != 0 ? clWhite : clBlack; }

void FlushOutsideBatch()
{
    if (OpenBatches == 0)
        Surface->flush();
}

} // namespace

void AttachBoardSurface(BoardSurface *surface)
{
    Surface = surface;
}

PaintBatch::PaintBatch()
{
    ++OpenBatches;
}

PaintBatch::~PaintBatch()
{
    if (--OpenBatches == 0 && Surface)
        Surface->flush();
}

void PaintCell(int x, int y, CellColour colour)
{
    if (!Surface)
        return;
    Surface->fillCell(x, y, colour);
    FlushOutsideBatch();
}

void PaintWholeBoard()
{
    if (!Surface)
        return;
    const PaintBatch batch;
    Surface->fillingWholeBoard();
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            Surface->fillCell(x, y, ColourOf(CurrentPlane[x][y]));
}

void PaintChangedCells()
{
    if (!Surface)
        return;
    const PaintBatch batch;
    ForEachChangedCell([](int x, int y) { Surface->fillCell(x, y, ColourOf(NextPlane[x][y])); });
}

void ShowCount(std::int32_t count)
{
    if (!Surface)
        return;
    Surface->showCount(count);
    FlushOutsideBatch();
}
