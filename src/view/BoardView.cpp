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
    QWidget *along = AlongWidget;
    AlongWidget = nullptr;
    if (Surface)
        Surface->flush(along);
    else if (along)
        along->repaint();
}

void PaintAlongWithBoard(QWidget *widget)
{
    if (OpenBatches == 0 || (AlongWidget && AlongWidget != widget)) {
        widget->repaint();
        return;
    }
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
    // Through Qt, so that its copy of the window is whole again after the
    // cells filled into the window alone.
    if (Surface)
        Surface->fillingWholeBoard();
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            PaintCell(x, y, ColourOf(CurrentPlane[x][y]));
}

void PaintChangedCells()
{
    const PaintBatch batch;
    ForEachChangedCell([](int x, int y) { PaintCell(x, y, ColourOf(NextPlane[x][y])); });
}
