// Where the main window opens: at its stored position when its frame (title
// bar and borders included) fits the available area of the screen there;
// otherwise moved by the least distance that makes it fit; and on an axis
// along which the frame is larger than the area, at the area's edge (its
// left, or its top), so that the title bar and the board's corner stay in
// reach.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner for frame within available, each axis on its own:
// frame's own when it fits there, else the nearest one that fits, else the
// area's left or top edge. available must not be empty.
QPoint FittedPosition(const QRect &frame, const QRect &available);

// FittedPosition where Qt scales, done in device pixels: Qt reports the
// frame's margins and the area in logical pixels rounded from device ones
// (past a scale of 2 a one-pixel border reads 0), and places a logical
// position on the device pixel nearest it, so a frame fitted in logical
// pixels could cross the area's edge by a device pixel or two. client is
// the window's logical geometry, margins its frame's logical margins,
// origin the screen's top-left corner, about which Qt scales positions.
// Each margin is taken at the most device pixels it can stand for (none
// where no margin is reported), the area's edges at the device pixels
// nearest them. At a ratio of 1 this is FittedPosition.
QPoint FittedDevicePosition(const QRect &client, const QMargins &margins, const QRect &available, QPoint origin,
                            qreal ratio);

// Keeps window's frame in the available area of the screen at its position,
// as FittedPosition gives. It applies when window is first shown, with the
// frame known then, and again at its first expose, once the window system
// has put its frame around it (on X11 the frame is known only then). Later
// moves and resizes by the user are left as they are. Does nothing on
// Wayland, where the compositor places windows.
void KeepOnScreen(QWidget *window);
