// Scrolling as a repaint by the window system.
//
// When the window is smaller than its content, a scroll moves the client
// area under its viewport: Qt moves the pixels already shown and paints only
// the strip uncovered, and the window system raises no expose. The window
// treats a scroll like an expose all the same, and repaints the whole board.
#pragma once

#include <functional>

class QAbstractScrollArea;
class QObject;

// Calls repaint after every scroll of area, across or down, once the
// contents stand at their new place. Bound to context's lifetime.
void CallOnScroll(QAbstractScrollArea *area, QObject *context, const std::function<void()> &repaint);
