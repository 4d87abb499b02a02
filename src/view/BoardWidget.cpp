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

void BoardWidget::paintEvent(QPaintEvent *event)
{
    // A density change that came without a screen change.
    if (matchDevicePixelRatio()) {
        const QScopedValueRollback painting(Painting, true);
        PaintWholeBoard();
    }
    // Copies the whole device pixels under the paint event's rectangle:
    // image and widget share their device pixel ratio, so source and target
    // meet 1:1 and no pixel is blended or left out at a fractional edge.
    const qreal ratio = Image.devicePixelRatio();
    const QRect area = event->rect();
    const auto down = [ratio](int logical) { return int(std::floor(logical * ratio)); };
    const auto up = [ratio](int logical) { return int(std::ceil(logical * ratio)); };
    const QRect device = QRect(down(area.left()), down(area.top()), up(area.left() + area.width()) - down(area.left()),
                               up(area.top() + area.height()) - down(area.top()))
                       & Image.rect();
    QPainter painter(this);
    painter.drawImage(QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio), Image,
                      QRectF(device));
}

int BoardWidget::pixelUnder(qreal logical) const
{
    // Floor, not truncate: a press just left of the area lies at -1, not 0.
    const int pixel = static_cast<int>(std::floor(logical));
    const qreal ratio = Image.devicePixelRatio();
    const int device = static_cast<int>(std::floor(logical * ratio));
    if (ratio == 1 || device < 0 || device >= Edge.back())
        return pixel;
    // On a scaled screen a press belongs to the cell painted under it, whose
    // device edges may lie a fraction of a logical pixel off 5x.
    const int cell = int(std::upper_bound(Edge.begin(), Edge.end(), device) - Edge.begin()) - 1;
    return cell * CellSize + std::min(CellSize - 1, static_cast<int>((device - Edge[cell]) / ratio));
}

void BoardWidget::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    emit MouseDown(event->button(), event->modifiers(), pixelUnder(at.x()), pixelUnder(at.y()));
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}
