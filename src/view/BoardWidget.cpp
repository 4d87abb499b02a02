#include "BoardWidget.h"

#include "BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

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
    for (int row = top; row < top + CellSize; ++row) {
        auto *line = reinterpret_cast<QRgb *>(Image.scanLine(row)) + left;
        for (int column = 0; column < CellSize; ++column)
            line[column] = colour;
    }
    Dirty |= QRect(left, top, CellSize, CellSize);
}

void BoardWidget::flush()
{
    if (Dirty.isEmpty())
        return;
    repaint(Dirty);
    Dirty = QRect();
}

void BoardWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), Image, area);
}

namespace {

// Floor, not truncate: a press just left of the area lies at -1, not 0.
// Positions far off the area (or not numbers at all, which only synthetic
// events carry) become -1 or 500, still off the board, since converting them
// to int as they are would be undefined.
int PixelOf(qreal coordinate)
{
    if (!(coordinate >= -1.0))
        return -1;
    if (coordinate >= BoardPixels)
        return BoardPixels;
    return static_cast<int>(std::floor(coordinate));
}

} // namespace

void BoardWidget::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseDown(event->button(), event->modifiers(), PixelOf(at.x()), PixelOf(at.y()));
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}
