#include "widgets/X11BoardFills.h"

#include "widgets/BoardWidget.h"
#include "widgets/X11CellFills.h"

#include <QWindow>

X11BoardFills::X11BoardFills(const BoardWidget *board)
    : Board(board)
{
}

X11BoardFills::~X11BoardFills() = default;

X11CellFills *X11BoardFills::ready()
{
    // Inside a paint event the backing store is being painted: the cells
    // go there. A child drawn over the area (a preview, an outline) is
    // drawn over the cells only by a paint.
    if (Board->isPainting() || Board->visibleInWindow().isNull())
        return nullptr;
    for (const QObject *child : Board->children())
        if (child->isWidgetType() && static_cast<const QWidget *>(child)->isVisible())
            return nullptr;
    QWidget *top = Board->window();
    if (top != Board->shownIn() || !top->windowHandle() || !top->windowHandle()->isExposed())
        return nullptr;
    // Shown in another window, or a native window made anew (new window
    // flags), which has another id.
    if (top != TriedFor || (Fills && Fills->window() != top->windowHandle()->winId())) {
        TriedFor = top;
        Fills = X11CellFills::Create(top);
    }
    if (Fills)
        Fills->setClip(Board->visibleInWindow());
    return Fills.get();
}
