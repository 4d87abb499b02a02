#include "BoardWidget.h"

#include "BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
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
    DirtyTiles.fill(0);
    return true;
}

void BoardWidget::fillCell(int x, int y, QRgb colour)
{
    const int left = Edge[x];
    const int width = Edge[x + 1] - left;
    // One scanLine() call per cell: each call checks whether to detach.
    const qsizetype stride = Image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *line = reinterpret_cast<QRgb *>(Image.scanLine(Edge[y])) + left;
    for (int row = Edge[y]; row < Edge[y + 1]; ++row, line += stride)
        for (int column = 0; column < width; ++column)
            line[column] = colour;
    DirtyTiles[y / TileCells] |= std::uint64_t(1) << (x / TileCells);
}

bool BoardWidget::flush()
{
    // The dirty tiles as a region in Qt's banded form: runs of tiles across,
    // and rows of tiles with the same runs merged into one band.
    // At most every other tile of a row starts a run.
    std::array<QRect, TilesPerSide * ((TilesPerSide + 1) / 2)> runs;
    int count = 0;
    for (int row = 0; row < TilesPerSide;) {
        const std::uint64_t mask = DirtyTiles[row];
        int bandEnd = row + 1;
        while (bandEnd < TilesPerSide && DirtyTiles[bandEnd] == mask)
            ++bandEnd;
        for (int column = 0; column < TilesPerSide;) {
            if ((mask >> column & 1u) == 0) {
                ++column;
                continue;
            }
            int runEnd = column + 1;
            while (runEnd < TilesPerSide && (mask >> runEnd & 1u) != 0)
                ++runEnd;
            runs[count++] = QRect(column * TilePixels, row * TilePixels, (runEnd - column) * TilePixels,
                                  (bandEnd - row) * TilePixels);
            column = runEnd;
        }
        row = bandEnd;
    }
    if (count == 0)
        return false;
    DirtyTiles.fill(0);
    QRegion dirty;
    dirty.setRects(runs.data(), count);
    // A repaint from inside a paint event would recurse: let it follow.
    if (Painting)
        update(dirty);
    else
        repaint(dirty);
    return true;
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
    // Copies the whole device pixels under each rectangle of the paint
    // event: image and widget share their device pixel ratio, so source and
    // target meet 1:1 and no pixel is blended or left out at a fractional edge.
    const qreal ratio = Image.devicePixelRatio();
    const auto down = [ratio](int logical) { return int(std::floor(logical * ratio)); };
    const auto up = [ratio](int logical) { return int(std::ceil(logical * ratio)); };
    QPainter painter(this);
    for (const QRect &area : event->region()) {
        const QRect device = QRect(down(area.left()), down(area.top()), up(area.left() + area.width()) - down(area.left()),
                                   up(area.top() + area.height()) - down(area.top()))
                           & Image.rect();
        painter.drawImage(QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio), Image,
                          QRectF(device));
    }
}

int BoardWidget::pixelUnder(qreal logical) const
{
    // Positions far off the area, or not numbers at all (only synthetic
    // events carry them), stay off it: converting them to int as they are
    // would be undefined.
    if (!(logical >= -1))
        return -1;
    if (logical >= BoardPixels)
        return BoardPixels;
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
