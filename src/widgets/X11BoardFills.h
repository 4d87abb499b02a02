// The board's changed cells filled straight into its window on an X
// server (X11CellFills.h), skipping Qt's backing store: where the window is
// exposed and nothing is drawn over the cells.
//
// The fills stay within what the window showed of the area at its last
// paint, and are made once for each native window the area is shown in; a
// window whose server cannot take them (another platform, another visual)
// is not asked again.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class BoardWidget;
class X11CellFills;

class X11BoardFills
{
public:
    explicit X11BoardFills(const BoardWidget *board);
    ~X11BoardFills();
    X11BoardFills(const X11BoardFills &) = delete;
    X11BoardFills &operator=(const X11BoardFills &) = delete;

    // The window's fills, clipped to what the window shows of the area, if
    // cells can go straight into it now; else none, and the flush goes
    // through Qt.
    X11CellFills *ready();

private:
    const BoardWidget *Board;
    std::unique_ptr<X11CellFills> Fills;
    // The window the fills were last made for, or tried for in vain.
    QPointer<QWidget> TriedFor;
};
