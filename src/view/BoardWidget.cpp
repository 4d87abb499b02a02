#include "BoardWidget.h"

#include "BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

BoardWidget::BoardWidget(QWidget *parent)
    : QWidget(parent)
{
    matchDevicePixelRatio();
    // The image covers every pixel, so nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(BoardPixels, BoardPixels);
}

bool BoardWidget::matchDevicePixelRatio()
{
    const qreal ratio = devicePixelRatioF();
    if (!Image.isNull() && Image.devicePixelRatio() == ratio)
        return false;
    for (int i = 0; i < int(Edge.size()); ++i)
        Edge[i] = static_cast<int>(std::lround(i * CellSize * ratio));
    Image = QImage(Edge.back(), Edge.back(), QImage::Format_RGB32);
    Image.setDevicePixelRatio(ratio);
    Image.fill(clBlack);
    Dirty = QRect();
    return true;
}

void BoardWidget::fillCell(int x, int y, QRgb colour)
{
    const int left = Edge[x];
    const int width = Edge[x + 1] - left;
    for (int row = Edge[y]; row < Edge[y + 1]; ++row)
        std::fill_n(reinterpret_cast<QRgb *>(Image.scanLine(row)) + left, width, colour);
    Dirty |= QRect(x * CellSize, y * CellSize, CellSize, CellSize);
}

void BoardWidget::flush()
{
    if (Dirty.isEmpty())
        return;
    // A repaint from inside a paint event would recurse: let it follow.
    if (Painting)
        update(Dirty);
    else
        repaint(Dirty);
    Dirty = QRect();
}

bool BoardWidget::event(QEvent *event)
{
    // Moving to a screen of another density: the whole board is painted
    // anew, as after any loss of the picture.
    bool densityEvent = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    densityEvent = densityEvent || event->type() == QEvent::DevicePixelRatioChange;
#endif
    if (densityEvent && matchDevicePixelRatio())
        PaintWholeBoard();
    return QWidget::event(event);
}

void BoardWidget::paintEvent(QPaintEvent *)
{
    // A density change that came without a screen change.
    if (matchDevicePixelRatio()) {
        const QScopedValueRollback painting(Painting, true);
        PaintWholeBoard();
    }
    // Image and widget share their device pixel ratio, so the image lands on
    // the device pixels 1:1 and the paint event's clip keeps it to the
    // region that needs it.
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), Image);
}

void BoardWidget::mousePressEvent(QMouseEvent *event)
{
    // Floor, not truncate: a press just left of the area lies at -1, not 0.
    const QPointF at = event->position();
    int x = static_cast<int>(std::floor(at.x()));
    int y = static_cast<int>(std::floor(at.y()));
    // On a scaled screen a press belongs to the cell painted under it, whose
    // device edges may lie a fraction of a pixel off 5x.
    const qreal ratio = Image.devicePixelRatio();
    const auto toCellPixel = [&](qreal logical, int &pixel) {
        const int device = static_cast<int>(std::floor(logical * ratio));
        if (device < 0 || device >= Edge.back())
            return;
        const int cell = int(std::upper_bound(Edge.begin(), Edge.end(), device) - Edge.begin()) - 1;
        pixel = cell * CellSize
              + std::min(CellSize - 1, static_cast<int>((device - Edge[cell]) / ratio));
    };
    if (ratio != 1) {
        toCellPixel(at.x(), x);
        toCellPixel(at.y(), y);
    }
    emit MouseDown(event->button(), event->modifiers(), x, y);
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}
