#include "BoardView.h"

#include "Board.h"
#include "BoardWidget.h"

#include <QWidget>

namespace {

BoardWidget *Surface = nullptr;
int OpenBatches = 0;
// Another control, repainted with the outermost batch's flush.
QWidget *AlongWidget = nullptr;

inline QRgb ColourOf(std::uint8_t value) { return value != 0 ? clWhite : clBlack; }

} // namespace

void AttachBoardView(BoardWidget *area)
{
    Surface = area;
}

PaintBatch::PaintBatch()
{
    ++OpenBatches;
}

PaintBatch::~PaintBatch()
{
    if (--OpenBatches > 0)
        return;
    const bool flushed = Surface && Surface->flush();
    // The board's flush painted the update waiting in the other control;
    // without one, that control goes on screen by itself.
    if (AlongWidget && !flushed)
        AlongWidget->repaint();
    AlongWidget = nullptr;
}

void PaintAlongWithBoard(QWidget *widget)
{
    if (OpenBatches == 0 || (AlongWidget && AlongWidget != widget)) {
        widget->repaint();
        return;
    }
    widget->update();
    AlongWidget = widget;
}

void PaintCell(int x, int y, QRgb colour)
{
    if (!Surface)
        return;
    Surface->fillCell(x, y, colour);
    if (OpenBatches == 0)
        Surface->flush();
}

void PaintWholeBoard()
{
    const PaintBatch batch;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            PaintCell(x, y, ColourOf(CurrentPlane[x][y]));
}

void PaintChangedCells()
{
    const PaintBatch batch;
    ForEachChangedCell([](int x, int y) { PaintCell(x, y, ColourOf(NextPlane[x][y])); });
}
