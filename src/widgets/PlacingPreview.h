// A pattern held for placing, shown over the board: its cells drawn
// translucent over the ones they cover, on the same device pixels. It is a
// transparent child of the drawing area, on screen only, never in the
// board's image nor in the board; presses pass through it to the area.
// While it shows, every flush of the board goes through Qt, which draws it
// over the cells it flushes.
#pragma once

#include <QWidget>

#include <utility>
#include <vector>

class BoardWidget;

class PlacingPreview : public QWidget
{
    Q_OBJECT

public:
    // Over board, of its size, beneath the area's other children; hidden
    // until there are cells to show.
    explicit PlacingPreview(BoardWidget *board);

    // Shows cells (x, y), each 0 <= x, y < 100, in place of any shown
    // before, at the next paint; none hides the preview.
    void showCells(std::vector<std::pair<int, int>> cells);
    // Takes the preview off the screen now.
    void clear();

    // The preview's colour, drawn over the cells it covers.
    static constexpr QRgb Colour = 0x960090ff; // 0xAARRGGBB

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoardWidget *Board;
    std::vector<std::pair<int, int>> Cells;
};
