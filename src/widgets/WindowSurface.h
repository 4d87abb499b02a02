// The window's board surface (view/BoardSurface.h): the cells painted go
// into the drawing area, the count into the counter box, and each flush
// puts both on screen together before it returns, handling no other event.
//
// On an X server the changed cells of a flush that is not a whole board's
// are filled straight into the window, as rectangles, and the count drawn
// there after them (X11BoardFills.h); elsewhere, or while something is drawn
// over the cells, only the tiles of 2 x 2 cells that hold them are
// repainted through Qt, with the counter box in the same repaint.
#pragma once

#include "engine/Board.h"
#include "view/BoardSurface.h"
#include "view/BoardView.h"

#include <QObject>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BoardWidget;
class CounterBox;
class X11BoardFills;

class WindowSurface : public QObject, public BoardSurface
{
public:
    // Shows cells on board, which owns it, and counts in counter.
    WindowSurface(BoardWidget *board, CounterBox *counter);
    ~WindowSurface() override;

    void fillCell(int x, int y, CellColour colour) override;
    // The cells filled until the next flush() go on screen through Qt's
    // backing store, which they bring up to date.
    void fillingWholeBoard() override { WholeBoard = true; }
    // The counter box shows count, repainted with the next flush().
    void showCount(std::int32_t count) override;
    // A repaint through Qt also paints every update waiting elsewhere in
    // the window.
    void flush() override;

private:
    // The board is flushed in tiles of TileCells x TileCells cells: cells
    // changed far apart cost a few small tiles, not the rectangle spanning
    // them, which the window system would copy whole. Smaller tiles send
    // fewer pixels, but every run of them is one more rectangle to paint and
    // send; on a running soup 2 x 2 cells did best of 1, 2, 4, 5 and 10.
    static constexpr int TileCells = 2;
    static constexpr int TilesPerSide = PlaneSize / TileCells;
    static constexpr int TilePixels = TileCells * CellSize;
    static_assert(TilesPerSide <= 64, "a row of tiles is one 64-bit mask");
    // Per row of tiles, one bit per column of tiles.
    using TileRows = std::array<std::uint64_t, TilesPerSide>;

    // Puts tiles on screen through Qt, and with them the counter box.
    void flushThroughQt(const TileRows &tiles, bool withCounter);

    BoardWidget *Board;
    CounterBox *Counter;
    // The cells filled since the last flush, once each: for direct fills,
    // and the tiles they lie in for a flush through Qt.
    std::array<bool, PlaneCells> Pending{};
    std::vector<int> PendingCells;
    bool WholeBoard = false;
    bool CountShown = false;
#if BREVANOR_X11_FAST_PATH
    std::unique_ptr<X11BoardFills> Direct;
#endif
};
