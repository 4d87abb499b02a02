// Board painting: cells as 5 x 5 squares in four colours on the drawing area.
//
// Painting is immediate: when an operation returns, every cell it painted is
// on screen. Operations that paint many cells put them on screen with one
// flush; a PaintBatch widens that to a whole caller's operation. Before a
// drawing area is attached, painting does nothing.
#pragma once

#include <QRgb>

class BoardWidget;
class QWidget;

inline constexpr int CellSize = 5;
inline constexpr int BoardPixels = 100 * CellSize;

inline constexpr QRgb clBlack = qRgb(0, 0, 0);      // dead cell
inline constexpr QRgb clWhite = qRgb(255, 255, 255); // live cell
inline constexpr QRgb clLime = qRgb(0, 255, 0);      // set bit of a text's first copy
inline constexpr QRgb clRed = qRgb(255, 0, 0);       // clear bit of a text's first copy

// Makes area the surface that the operations below paint on.
void AttachBoardView(BoardWidget *area);

// Paints cell (x, y), 0 <= x, y < 100, in colour: pixels 5x..5x+4 across and
// 5y..5y+4 down. Reads no board value.
void PaintCell(int x, int y, QRgb colour);

// Paints all cells from CurrentPlane: 0 black, anything else white.
void PaintWholeBoard();

// Paints, in the colour of its NextPlane value, every cell whose value
// differs between the planes; touches no other cell. Call it between
// ComputeNextGeneration and CommitGeneration.
void PaintChangedCells();

// Repaints widget, another control of the window, in the same flush as the
// board's cells: at once outside a PaintBatch, and inside one when the
// outermost batch ends. So a generation's cells and its count reach the
// screen together, in one flush. Marks nothing dirty in the meantime: a
// change to widget made with its updates held off shows with this paint.
void PaintAlongWithBoard(QWidget *widget);

// While one exists, painted cells wait and go on screen together when the
// outermost batch ends.
class PaintBatch
{
public:
    PaintBatch();
    ~PaintBatch();
    PaintBatch(const PaintBatch &) = delete;
    PaintBatch &operator=(const PaintBatch &) = delete;
};
