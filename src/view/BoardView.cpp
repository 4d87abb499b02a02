#include "view/BoardView.h"

#include "engine/Board.h"

namespace {

BoardSurface *Surface = nullptr;
int OpenBatches = 0;
std::function<void()> FlushListener;
std::uint64_t Paints = 0;

void Flush()
{
    Surface->flush();
    if (FlushListener)
        FlushListener();
}

inline CellColour ColourOf(std::uint8_t value) { return value != 0 ? clWhite : clBlack; }

void FlushOutsideBatch()
{
    if (OpenBatches == 0)
        Flush();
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
        Flush();
}

std::uint64_t PaintsOutsideGenerations()
{
    return Paints;
}

void CallAfterEachFlush(std::function<void()> listener)
{
    FlushListener = std::move(listener);
}

void PaintCell(int x, int y, CellColour colour)
{
    ++Paints;
    if (!Surface)
        return;
    Surface->fillCell(x, y, colour);
    FlushOutsideBatch();
}

void PaintWholeBoard()
{
    ++Paints;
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
