#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

int FittedStart(int start, int size, int areaStart, int areaSize)
{
    if (size > areaSize)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaSize - size);
}

// The most device pixels that a margin Qt reports as logical can stand for:
// Qt rounds device pixels to the nearest logical one, halves up.
int DeviceMarginAtMost(int logical, qreal ratio)
{
    return int(std::ceil((logical + 0.5) * ratio)) - 1;
}

// One axis of FittedDevicePosition, in logical pixels along it.
// frameStart is where Qt reports the frame to start, clientStart the window.
int FittedDeviceStart(int frameStart, int clientStart, int clientLength, int before, int after, int areaStart,
                      int areaLength, int origin, qreal ratio)
{
    // Where Qt puts a logical position on the device grid.
    const auto device = [origin, ratio](int logical) { return origin + qRound((logical - origin) * ratio); };
    const int length = qRound(clientLength * ratio) + before + after;
    const int start = device(clientStart) - before;
    const int areaFirst = device(areaStart);
    const int fitted = FittedStart(start, length, areaFirst, device(areaStart + areaLength) - areaFirst);
    if (fitted == start)
        return frameStart;
    if (fitted == areaFirst)
        return areaStart;
    // Moved back from the area's far edge: the last logical position whose
    // device pixel is not past it.
    int logical = origin + int(std::floor((fitted - origin) / ratio));
    while (device(logical + 1) <= fitted)
        ++logical;
    while (device(logical) > fitted)
        --logical;
    return logical;
}

// Where a logical position lies on the device grid, about origin.
int DevicePixel(int logical, int origin, qreal ratio)
{
    return origin + qRound((logical - origin) * ratio);
}

// One axis of FittedClientSize.
int FittedClientLength(int length, int before, int after, int areaStart, int areaLength, int origin, qreal ratio)
{
    const int room = DevicePixel(areaStart + areaLength, origin, ratio) - DevicePixel(areaStart, origin, ratio)
        - before - after;
    // The device pixels that Qt may give a logical length: rounded, or
    // rounded up (Wayland); and whether they end halfway in a pixel.
    const auto most = [ratio](int logical) { return int(std::ceil(logical * ratio - 1e-9)); };
    const auto halfway = [ratio](int logical) {
        const qreal scaled = logical * ratio;
        return std::abs(scaled - std::floor(scaled) - 0.5) < 1e-6;
    };
    if (most(length) <= room)
        return length;
    int fitted = std::max(0, int(std::floor(room / ratio)) + 1);
    while (fitted > 0 && (most(fitted) > room || halfway(fitted)))
        --fitted;
    return fitted;
}

// The screen that holds window's frame now (or the window's own).
QScreen *ScreenOf(const QWidget *window, const QRect &frame)
{
    QScreen *screen = QGuiApplication::screenAt(frame.topLeft());
    return screen ? screen : window->screen();
}

// Fits window, whose laid-out client area measures content, to the
// available area of its screen: its size, then unless place is false its
// position.
void Fit(QWidget *window, QSize content, bool place)
{
    QWindow *handle = window->windowHandle();
    QRect frame = handle ? handle->frameGeometry() : window->frameGeometry();
    QScreen *screen = ScreenOf(window, frame);
    if (!screen || screen->availableGeometry().isEmpty())
        return;
    // Only a window that does not fit is resized: one that does keeps any
    // room the platform needs beside its content (see WindowSize.h).
    if (LargestClientOnScreen(window, window->size()) != window->size()) {
        const QSize size = LargestClientOnScreen(window, content);
        window->resize(size);
        // On X11 the window manager keeps a window to its resize increments
        // counted from the base size (see WindowSize.cpp): from the size the
        // window now has.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            window->setBaseSize(size);
        frame = handle ? handle->frameGeometry() : window->frameGeometry();
    }
    if (!place)
        return;
    const QPoint fitted =
        handle ? FittedDevicePosition(handle->geometry(), handle->frameMargins(), screen->availableGeometry(),
                                      screen->geometry().topLeft(), handle->devicePixelRatio())
               : FittedPosition(frame, screen->availableGeometry());
    if (fitted == frame.topLeft())
        return;
    // Before the window is mapped, showing it applies the widget's own
    // position; once mapped, the widget's record of its frame may lag behind
    // the window system's, and the handle places the frame it reports.
    if (handle && handle->isExposed())
        handle->setFramePosition(fitted);
    else
        window->move(fitted);
}

// Fits the window when it is shown, then once more at its first expose, and
// leaves it alone from then on.
class PlacementWatch : public QObject
{
public:
    PlacementWatch(QWidget *window, bool place)
        : QObject(window), Window(window), Place(place)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Window && event->type() == QEvent::Show && !event->spontaneous() && !Shown) {
            // Sent before the window is mapped: a move now is not seen.
            Shown = true;
            Content = Window->size();
            Fit(Window, Content, Place);
            if (QWindow *handle = Window->windowHandle())
                handle->installEventFilter(this);
        } else if (watched == Window->windowHandle() && event->type() == QEvent::Expose
                   && Window->windowHandle()->isExposed()) {
            Window->windowHandle()->removeEventFilter(this);
            Window->removeEventFilter(this);
            Fit(Window, Content, Place);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *Window;
    bool Place; // false: the size alone
    QSize Content; // the size the window was shown at
    bool Shown = false;
};

} // namespace

QPoint FittedPosition(const QRect &frame, const QRect &available)
{
    return {FittedStart(frame.left(), frame.width(), available.left(), available.width()),
            FittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

QPoint FittedDevicePosition(const QRect &client, const QMargins &margins, const QRect &available, QPoint origin,
                            qreal ratio)
{
    const bool framed = !margins.isNull();
    const auto most = [framed, ratio](int logical) { return framed ? DeviceMarginAtMost(logical, ratio) : 0; };
    return {FittedDeviceStart(client.left() - margins.left(), client.left(), client.width(), most(margins.left()),
                              most(margins.right()), available.left(), available.width(), origin.x(), ratio),
            FittedDeviceStart(client.top() - margins.top(), client.top(), client.height(), most(margins.top()),
                              most(margins.bottom()), available.top(), available.height(), origin.y(), ratio)};
}

QSize FittedClientSize(const QRect &client, const QMargins &margins, const QRect &available, QPoint origin,
                       qreal ratio)
{
    const bool framed = !margins.isNull();
    const auto most = [framed, ratio](int logical) { return framed ? DeviceMarginAtMost(logical, ratio) : 0; };
    return {FittedClientLength(client.width(), most(margins.left()), most(margins.right()), available.left(),
                               available.width(), origin.x(), ratio),
            FittedClientLength(client.height(), most(margins.top()), most(margins.bottom()), available.top(),
                               available.height(), origin.y(), ratio)};
}

QSize LargestClientOnScreen(const QWidget *window, QSize size)
{
    const QWindow *handle = window->windowHandle();
    QScreen *screen = ScreenOf(window, handle ? handle->frameGeometry() : window->frameGeometry());
    if (!handle || !screen || screen->availableGeometry().isEmpty())
        return size;
    const auto fitted = [&](QSize wanted) {
        return FittedClientSize(QRect(handle->geometry().topLeft(), wanted), handle->frameMargins(),
                                screen->availableGeometry(), screen->geometry().topLeft(),
                                handle->devicePixelRatio());
    };
    QSize largest = fitted(size);
    // Cut along one axis only, the client area scrolls along it, and its
    // scroll bar takes room across the other: given that room, as far as
    // the screen holds it, the other needs no scroll bar of its own.
    const auto *area = window->findChild<QAbstractScrollArea *>();
    if (!area)
        return largest;
    if (largest.height() < size.height() && largest.width() == size.width())
        largest = fitted({size.width() + area->verticalScrollBar()->sizeHint().width(), largest.height()});
    else if (largest.width() < size.width() && largest.height() == size.height())
        largest = fitted({largest.width(), size.height() + area->horizontalScrollBar()->sizeHint().height()});
    return largest;
}

void KeepOnScreen(QWidget *window)
{
    // A Wayland compositor places windows itself and ignores positions.
    new PlacementWatch(window, !QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
}
