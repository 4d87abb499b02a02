#include "BoardWidget.h"

#include "BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Grows area to take in the cell whose top left pixel is (left, top). Every
// painted cell joins the dirty rectangle, and QRect's union is a general,
// out-of-line call: this is a few comparisons.
inline void IncludeCell(QRect &area, int left, int top)
{
    if (area.isNull()) {
        area.setRect(left, top, CellSize, CellSize);
        return;
    }
    area.setLeft(std::min(area.left(), left));
    area.setTop(std::min(area.top(), top));
    area.setRight(std::max(area.right(), left + CellSize - 1));
    area.setBottom(std::max(area.bottom(), top + CellSize - 1));
}

} // namespace

BoardWidget::BoardWidget(QWidget *parent)
    : QWidget(parent)
    , Image(BoardPixels, BoardPixels, QImage::Format_RGB32)
{
    Image.fill(clBlack);
    // The image covers every pixel, so nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(BoardPixels, BoardPixels);
}

void BoardWidget::fillCell(int x, int y, QRgb colour)
{
    const int left = x * CellSize;
    const int top = y * CellSize;
    // One scanLine() call per cell: each call checks whether to detach.
    const qsizetype stride = Image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *line = reinterpret_cast<QRgb *>(Image.scanLine(top)) + left;
    for (int row = 0; row < CellSize; ++row, line += stride)
        for (int column = 0; column < CellSize; ++column)
            line[column] = colour;
    IncludeCell(Dirty, left, top);
}

bool BoardWidget::flush()
{
    if (Dirty.isEmpty())
        return false;
    repaint(Dirty);
    Dirty = QRect();
    return true;
}

void BoardWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), Image, area);
}

void BoardWidget::mousePressEvent(QMouseEvent *event)
{
    // Floor, not truncate: a press just left of the area lies at -1, not 0.
    const QPointF at = event->position();
    emit MouseDown(event->button(), event->modifiers(),
                   static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}
