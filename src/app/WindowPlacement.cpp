#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

int FittedStart(int start, int size, int areaStart, int areaSize)
{
    if (size > areaSize)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaSize - size);
}

void Fit(QWidget *window)
{
    const QRect frame = window->windowHandle() ? window->windowHandle()->frameGeometry()
                                               : window->frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = window->screen();
    if (!screen || screen->availableGeometry().isEmpty())
        return;
    const QPoint fitted = FittedPosition(frame, screen->availableGeometry());
    if (fitted == frame.topLeft())
        return;
    // Before the window is mapped, showing it applies the widget's own
    // position; once mapped, the widget's record of its frame may lag behind
    // the window system's, and the handle places the frame it reports.
    QWindow *handle = window->windowHandle();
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

void KeepOnScreen(QWidget *window)
{
    // A Wayland compositor places windows itself and ignores positions.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    new PlacementWatch(window);
}
