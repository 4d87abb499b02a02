#include "widgets/BoardWidget.h"

#include "view/BoardView.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

BoardWidget::BoardWidget(QWidget *parent)
    : QWidget(parent)
{
    matchDeviceGrid();
    // The image covers every pixel, so nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(BoardPixels, BoardPixels);
    CellsNotInImage.reserve(NotInImage.size());
}

BoardWidget::~BoardWidget() = default;

BoardWidget::DeviceAxis BoardWidget::AxisAt(int origin, qreal ratio)
{
    // The rounding of Qt's own clip for a widget's paint.
    DeviceAxis axis;
    axis.Origin = origin;
    axis.First = qRound(origin * ratio);
    for (int i = 0; i < int(axis.Edge.size()); ++i)
        axis.Edge[i] = qRound((origin + i * CellSize) * ratio) - axis.First;
    return axis;
}

bool BoardWidget::matchDeviceGrid()
{
    const qreal ratio = devicePixelRatioF();
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    if (!Image.isNull() && ratio == Ratio && origin == QPoint(Across.Origin, Down.Origin))
        return false;
    const DeviceAxis across = AxisAt(origin.x(), ratio);
    const DeviceAxis down = AxisAt(origin.y(), ratio);
    // A move by whole device pixels keeps every cell's shape: the image
    // stays as it is and is only drawn elsewhere.
    const bool sameCells = !Image.isNull() && ratio == Ratio && across.Edge == Across.Edge && down.Edge == Down.Edge;
    Ratio = ratio;
    Across = across;
    Down = down;
    if (sameCells)
        return false;
    Image = QImage(Across.Edge.back(), Down.Edge.back(), QImage::Format_RGB32);
    Image.setDevicePixelRatio(ratio);
    Image.fill(clBlack);
    return true;
}

void BoardWidget::writeCellsIntoImage() const
{
    if (CellsNotInImage.empty())
        return;
    // One scanLine() call per cell: each call checks whether to detach.
    const qsizetype stride = Image.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (const int cell : CellsNotInImage) {
        NotInImage[cell] = false;
        const int x = cell / PlaneSize;
        const int y = cell % PlaneSize;
        const QRgb colour = CellColours[cell];
        const int left = Across.Edge[x];
        const int width = Across.Edge[x + 1] - left;
        auto *line = reinterpret_cast<QRgb *>(Image.scanLine(Down.Edge[y])) + left;
        for (int row = Down.Edge[y]; row < Down.Edge[y + 1]; ++row, line += stride)
            for (int column = 0; column < width; ++column)
                line[column] = colour;
    }
    CellsNotInImage.clear();
}

bool BoardWidget::event(QEvent *event)
{
    // Presses that Qt hands to the window or a control around the area
    // reach the window last, unless taken on the way.
    if (event->type() == QEvent::Show && Window != window()) {
        if (Window)
            Window->removeEventFilter(this);
        Window = window();
        Window->installEventFilter(this);
        followScreenOf(Window);
    }
    // While a box blocked the window, its input went to the box: the
    // buttons released meanwhile are up.
    if (event->type() == QEvent::WindowUnblocked)
        keepHeld(QGuiApplication::mouseButtons());
    return QWidget::event(event);
}

void BoardWidget::followScreenOf(QWidget *top)
{
    // Moving to a screen of another density: the whole board is painted
    // anew, as after any loss of the picture. (Qt 6.6 tells every widget
    // of this with a DevicePixelRatioChange event.)
    top->winId();
    if (QWindow *handle = top->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &BoardWidget::followDeviceGrid, Qt::UniqueConnection);
}

void BoardWidget::paintEvent(QPaintEvent *event)
{
    // A density change that came without a screen change, or a move of the
    // area by a fraction of a device pixel (a scroll).
    if (matchDeviceGrid()) {
        const QScopedValueRollback painting(Painting, true);
        PaintWholeBoard();
    }
    // Direct fills stay within what the window shows of the area, which
    // only changes with a paint of the area (a scroll, a resize).
    const QRect visible = visibleRegion().boundingRect();
    VisibleDevice = visible.isEmpty()
        ? QRect(0, 0, 0, 0)
        : QRect(QPoint(qRound((Across.Origin + visible.left()) * Ratio), qRound((Down.Origin + visible.top()) * Ratio)),
                QPoint(qRound((Across.Origin + visible.left() + visible.width()) * Ratio) - 1,
                       qRound((Down.Origin + visible.top() + visible.height()) * Ratio) - 1));
    writeCellsIntoImage();
    QPainter painter(this);
    const QPointF imageAt = imageOrigin(painter);
    // Copies the device pixels under each rectangle of the paint event, with
    // one more on each side that the clip cuts off: source and target meet
    // 1:1, so no pixel is blended or left out at a fractional edge.
    const auto deviceSpan = [this](const DeviceAxis &axis, int from, int to) {
        return std::pair(qRound((axis.Origin + from) * Ratio) - axis.First - 1,
                         qRound((axis.Origin + to) * Ratio) - axis.First + 1);
    };
    for (const QRect &area : event->region()) {
        const auto [left, right] = deviceSpan(Across, area.left(), area.left() + area.width());
        const auto [top, bottom] = deviceSpan(Down, area.top(), area.top() + area.height());
        const QRect device = QRect(left, top, right - left, bottom - top) & Image.rect();
        painter.drawImage(QRectF(imageAt + QPointF(device.topLeft()) / Ratio, QSizeF(device.size()) / Ratio), Image,
                          QRectF(device));
    }
}

QPointF BoardWidget::imageOrigin(const QPainter &painter) const
{
    // Image pixel (0, 0) goes on the whole device pixel of cell 0, whatever
    // the painter's device: the window, or the picture of a grab.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF first(qRound(toDevice.dx()), qRound(toDevice.dy()));
    return (first - QPointF(toDevice.dx(), toDevice.dy())) / Ratio;
}

QRectF BoardWidget::cellArea(const QPainter &painter, int x, int y) const
{
    const QRectF device(Across.Edge[x], Down.Edge[y], Across.Edge[x + 1] - Across.Edge[x],
                        Down.Edge[y + 1] - Down.Edge[y]);
    return QRectF(imageOrigin(painter) + device.topLeft() / Ratio, device.size() / Ratio);
}

int BoardWidget::pixelUnder(qreal inWindow, const DeviceAxis &axis) const
{
    // Positions farther off than any screen reaches, or not numbers at all
    // (only synthetic events carry them), stop at that distance: converting
    // them to int as they are would be undefined.
    constexpr int FarOff = 1 << 20;
    const qreal logical = inWindow - axis.Origin;
    if (!(logical > -FarOff))
        return -FarOff;
    if (!(logical < FarOff))
        return FarOff;
    // The window's device pixel under the press. The platform's positions
    // are whole device pixels or a fraction of one, which Qt divides by the
    // screen's ratio. The window's own ratio is rounded to 1/65536 (1.1
    // becomes 1.0999908): with it, a press on device pixel 29 would land on
    // 28.9998, in the pixel before. Multiplied back by the screen's ratio, a
    // position may still lie a hair below a whole pixel.
    const qreal scale = screen() ? screen()->devicePixelRatio() : Ratio;
    const int device = static_cast<int>(std::floor(inWindow * scale + 1e-6)) - axis.First;
    if (device < 0)
        return static_cast<int>(std::floor(device / Ratio));
    if (device >= axis.Edge.back())
        return BoardPixels + static_cast<int>((device - axis.Edge.back()) / Ratio);
    const int cell = int(std::upper_bound(axis.Edge.begin(), axis.Edge.end(), device) - axis.Edge.begin()) - 1;
    return cell * CellSize + std::min(CellSize - 1, static_cast<int>((device - axis.Edge[cell]) / Ratio));
}

QPointF BoardWidget::PositionInWindow(const QMouseEvent *event, QPointF offset)
{
    // Qt hands a widget its position rounded to whole logical pixels, and
    // the exact one in the window as the scene position. A press made by
    // hand and sent to a widget has its own position there instead.
    const QPointF mapped = event->position() + offset;
    const QPointF scene = event->scenePosition();
    const bool sceneInWindow = std::abs(scene.x() - mapped.x()) <= 1 && std::abs(scene.y() - mapped.y()) <= 1;
    return sceneInWindow ? scene : mapped;
}

bool BoardWidget::OnArea(int X, int Y)
{
    return X >= 0 && X < BoardPixels && Y >= 0 && Y < BoardPixels;
}

std::optional<QPoint> BoardWidget::cellAt(QPoint point) const
{
    if (!OnArea(point.x(), point.y()))
        return std::nullopt;
    return QPoint(point.x() / CellSize, point.y() / CellSize);
}

void BoardWidget::keepHeld(Qt::MouseButtons down)
{
    if (Held && !(Held &= down))
        emit AllButtonsUp();
}

void BoardWidget::reportPress(QPointF inWindow, const QMouseEvent *event)
{
    // A press also tells which buttons are down: one released elsewhere is not.
    keepHeld(event->buttons() & ~event->button());
    // Qt gives the focus itself only to a press on the area, not to one on
    // its edge that comes by way of the window.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    const int x = pixelUnder(inWindow.x(), Across);
    const int y = pixelUnder(inWindow.y(), Down);
    if (Diverting) {
        if (OnArea(x, y))
            emit PressDiverted(event->button(), event->modifiers(), x / CellSize, y / CellSize);
        return;
    }
    Held |= event->button();
    emit MouseDown(event->button(), event->modifiers(), x, y);
}

void BoardWidget::reportPointer(QPointF inWindow, const QMouseEvent *event)
{
    const int x = pixelUnder(inWindow.x(), Across);
    const int y = pixelUnder(inWindow.y(), Down);
    if (event->type() == QEvent::MouseMove) {
        // A release that went elsewhere (to a box shown meanwhile) ended a
        // button's hold as well.
        keepHeld(event->buttons());
        if (Held)
            emit MouseMove(event->buttons(), event->modifiers(), x, y);
        else if (OnArea(x, y))
            emit PointerOver(x / CellSize, y / CellSize);
    } else if (Held.testFlag(event->button())) {
        Held.setFlag(event->button(), false);
        emit MouseUp(event->button(), event->modifiers(), x, y);
        if (!Held)
            emit AllButtonsUp();
    }
}

void BoardWidget::followDeviceGrid()
{
    // The cells must lie where a press is mapped.
    if (matchDeviceGrid())
        PaintWholeBoard();
}

void BoardWidget::mousePressEvent(QMouseEvent *event)
{
    followDeviceGrid();
    reportPress(PositionInWindow(event, QPointF(Across.Origin, Down.Origin)), event);
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void BoardWidget::mouseMoveEvent(QMouseEvent *event)
{
    followDeviceGrid();
    reportPointer(PositionInWindow(event, QPointF(Across.Origin, Down.Origin)), event);
}

void BoardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release goes the way of a move: reportPointer tells them apart.
    mouseMoveEvent(event);
}

// The focus shows nowhere on the area: it need not be repainted.
void BoardWidget::focusInEvent(QFocusEvent *)
{
}

void BoardWidget::focusOutEvent(QFocusEvent *)
{
}

bool BoardWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool pointer = type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (!(press || pointer) || watched != Window || !isVisible())
        return false;
    // The moves and releases after a press taken here go where Qt sent that
    // press, and reach the window last. (After a press on the area itself
    // the area has them first, and keeps them.)
    if (pointer) {
        if (!Held)
            return false;
        followDeviceGrid();
        reportPointer(PositionInWindow(static_cast<QMouseEvent *>(event), QPointF(0, 0)),
                      static_cast<QMouseEvent *>(event));
        return true;
    }
    // A press on the cells drawn on the area's outermost device pixels, that
    // Qt hands to what lies beside the area.
    followDeviceGrid();
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF at = PositionInWindow(mouse, QPointF(0, 0));
    const int x = pixelUnder(at.x(), Across);
    const int y = pixelUnder(at.y(), Down);
    if (x < 0 || x >= BoardPixels || y < 0 || y >= BoardPixels) {
        // A button pressed again off the area was released since the area's
        // press, where the area did not see it.
        keepHeld(mouse->buttons() & ~mouse->button());
        return false;
    }
    reportPress(at, mouse);
    return true;
}
