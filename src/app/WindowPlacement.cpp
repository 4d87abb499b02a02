#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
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

void Fit(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    const QRect frame = handle ? handle->frameGeometry() : window->frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = window->screen();
    if (!screen || screen->availableGeometry().isEmpty())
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
    explicit PlacementWatch(QWidget *window)
        : QObject(window), Window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Window && event->type() == QEvent::Show && !event->spontaneous() && !Shown) {
            // Sent before the window is mapped: a move now is not seen.
            Shown = true;
            Fit(Window);
            if (QWindow *handle = Window->windowHandle())
                handle->installEventFilter(this);
        } else if (watched == Window->windowHandle() && event->type() == QEvent::Expose
                   && Window->windowHandle()->isExposed()) {
            Window->windowHandle()->removeEventFilter(this);
            Window->removeEventFilter(this);
            Fit(Window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *Window;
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

void KeepOnScreen(QWidget *window)
{
    // A Wayland compositor places windows itself and ignores positions.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    new PlacementWatch(window);
}
