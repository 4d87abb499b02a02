#include "widgets/WindowSurface.h"

#include "widgets/BoardWidget.h"
#include "widgets/CounterBox.h"
#if BREVANOR_X11_FAST_PATH
#include "widgets/X11BoardFills.h"
#include "widgets/X11CellFills.h"
#endif

#include <QRegion>
#include <utility>

WindowSurface::WindowSurface(BoardWidget *board, CounterBox *counter)
    : QObject(board)
    , Board(board)
    , Counter(counter)
#if BREVANOR_X11_FAST_PATH
    , Direct(std::make_unique<X11BoardFills>(board))
#endif
{
    PendingCells.reserve(Pending.size());
}

WindowSurface::~WindowSurface() = default;

void WindowSurface::fillCell(int x, int y, CellColour colour)
{
    Board->setCell(x, y, colour);
    const int cell = x * PlaneSize + y;
    if (!WholeBoard && !Pending[cell]) {
        Pending[cell] = true;
        PendingCells.push_back(cell);
    }
}

void WindowSurface::showCount(std::int32_t count)
{
    Counter->setCount(count);
    CountShown = true;
}

void WindowSurface::flush()
{
    const bool count = std::exchange(CountShown, false);
#if BREVANOR_X11_FAST_PATH
    if (X11CellFills *fills = WholeBoard ? nullptr : Direct->ready()) {
        // The cells as rectangles into the window, then the count, both
        // sent to the server in this order.
        if (PendingCells.empty() && !count)
            return;
        for (const int cell : PendingCells) {
            Pending[cell] = false;
            const int x = cell / PlaneSize;
            const int y = cell % PlaneSize;
            fills->add(Board->cellInWindow(x, y), Board->shownColour(x, y));
        }
        PendingCells.clear();
        fills->send();
        if (count && !Counter->drawInto(*fills))
            Counter->repaintThroughQt();
        fills->flush();
        return;
    }
#endif
    // The tiles that hold the cells filled since the last flush: every
    // tile for a whole board, whose cells are not queued.
    TileRows tiles{};
    if (WholeBoard)
        tiles.fill((std::uint64_t(1) << TilesPerSide) - 1);
    WholeBoard = false;
    for (const int cell : PendingCells) {
        Pending[cell] = false;
        tiles[cell % PlaneSize / TileCells] |= std::uint64_t(1) << (cell / PlaneSize / TileCells);
    }
    PendingCells.clear();
    // A count drawn straight into the window is not in Qt's copy of it,
    // which Qt may show again after this: the box goes with the board.
    flushThroughQt(tiles, count || Counter->drawnOutsideQt());
}

void WindowSurface::flushThroughQt(const TileRows &tiles, bool withCounter)
{
    // The dirty tiles as a region in Qt's banded form: runs of tiles across,
    // and rows of tiles with the same runs merged into one band.
    // At most every other tile of a row starts a run.
    std::array<QRect, TilesPerSide * ((TilesPerSide + 1) / 2)> runs;
    int count = 0;
    for (int row = 0; row < TilesPerSide;) {
        const std::uint64_t mask = tiles[row];
        int bandEnd = row + 1;
        while (bandEnd < TilesPerSide && tiles[bandEnd] == mask)
            ++bandEnd;
        for (int column = 0; column < TilesPerSide;) {
            if ((mask >> column & 1u) == 0) {
                ++column;
                continue;
            }
            int runEnd = column + 1;
            while (runEnd < TilesPerSide && (mask >> runEnd & 1u) != 0)
                ++runEnd;
            runs[count++] = QRect(column * TilePixels, row * TilePixels, (runEnd - column) * TilePixels,
                                  (bandEnd - row) * TilePixels);
            column = runEnd;
        }
        row = bandEnd;
    }
    if (count == 0) {
        if (withCounter)
            Counter->repaintThroughQt();
        return;
    }
    QRegion dirty;
    dirty.setRects(runs.data(), count);
    // The counter's update waits for the board's repaint, which paints
    // every update waiting in the window, in the same flush. (A repaint of
    // the window itself would leave out the opaque controls.)
    if (withCounter)
        Counter->updateThroughQt();
    // A repaint from inside the area's paint would recurse: let it follow.
    if (Board->isPainting())
        Board->update(dirty);
    else
        Board->repaint(dirty);
}
