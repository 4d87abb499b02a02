// Where the main window opens: at its stored position when its frame (title
// bar and borders included) fits the available area of the screen there;
// otherwise moved by the least distance that makes it fit; and on an axis
// along which the frame is larger than the area, at the area's edge (its
// left, or its top), so that the title bar and the board's corner stay in
// reach.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner for frame within available, each axis on its own:
// frame's own when it fits there, else the nearest one that fits, else the
// area's left or top edge. available must not be empty.
QPoint FittedPosition(const QRect &frame, const QRect &available);

// Keeps window's frame in the available area of the screen at its position,
// as FittedPosition gives. It applies when window is first shown, with the
// frame known then, and again at its first expose, once the window system
// has put its frame around it (on X11 the frame is known only then). Later
// moves and resizes by the user are left as they are. Does nothing on
// Wayland, where the compositor places windows.
void KeepOnScreen(QWidget *window);
