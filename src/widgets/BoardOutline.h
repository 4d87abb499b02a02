// An outline drawn over the board: a line around chosen cells, one cell out
// from them, so that the cells themselves stay as the board shows them. It
// is a transparent child of the drawing area, on screen only, never in the
// board's image nor in the board; presses pass through it to the area.
//
// The outline follows the torus: cells on an edge are outlined on both
// sides of the board, the line ending where the board does.
//
//   . . . . . .      the region is the cells within one cell of the chosen
//   . +-----+ .      ones (O); the line runs along its border
//   . | O O | .
//   . | O O | .
//   . +-----+ .
#pragma once

#include "engine/Board.h"

#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class BoardWidget;

class BoardOutline : public QWidget
{
    Q_OBJECT

public:
    // Over board, of its size, hidden until there is something to outline.
    explicit BoardOutline(BoardWidget *board);

    // Outlines cells (x, y), each 0 <= x, y < 100, in place of any outlined
    // before; none hides the outline.
    void showCells(const std::vector<std::pair<int, int>> &cells);
    bool inRegion(int x, int y) const { return Region[std::size_t(x * PlaneSize + y)]; }

    static constexpr QRgb LineColour = 0xffff9900;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<bool, PlaneCells> Region{};
};
