#include "app/ScrollRepaint.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

void CallOnScroll(QAbstractScrollArea *area, QObject *context, const std::function<void()> &repaint)
{
    // The area moves its contents from its own connection to each scroll
    // bar, made when the bar was created: this later one runs after it.
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, context, repaint);
}
