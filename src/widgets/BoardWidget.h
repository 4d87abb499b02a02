// The drawing area: a 500 x 500 widget showing an off-screen image of the
// board, and reporting mouse presses in its own pixel coordinates.
//
// It holds the colour of each cell as last set and draws them; the window's
// surface (widgets/WindowSurface.h) sets them and decides when and how they
// go on screen. The widget draws nothing of its own: what shows over the
// cells (a placing preview, an outline) are children of it.
//
// On a scaled screen the image holds device pixels, drawn 1:1 onto whole
// device pixels of the window, so cells stay sharp single-colour rectangles.
// Qt paints a widget on the window's device pixels whose centres lie inside
// it: from round(left * ratio) to round(right * ratio), in the window's
// logical coordinates. The cells follow the same rule, so that cell x spans
// the device columns from round((origin + 5x) * ratio) up to, not including,
// round((origin + 5(x + 1)) * ratio), origin being the area's left edge in
// the window; rows likewise. At a fractional ratio neighbouring cells may
// differ by one device pixel, and where the area stands in the window decides
// which ones do.
//
// At 1.1, with the area at 16 (device 17.6) in the window:
//
//      window device pixel:     17 | 18 19 20 21 22 | 23 24 25 26 27 28 | 29
//      cell 0 (17.6 to 23.1):      | 18 ....... 22 |
//      cell 1 (23.1 to 28.6):                       | 23 .......... 28 |
//
// A press toggles the cell drawn on the device pixel under it. Qt hands a
// press to the widget under the position rounded to whole logical pixels,
// which may be a neighbour for a press on the area's first or last device
// pixels: the area takes those from the window too, and with them the moves
// and releases that follow, which Qt sends where it sent the press.
//
// After a press, the moves with a button held and each button's release are
// reported in the same pixels, also off the area: there the pixels go on
// counting past its edges (-1 just before it, 500 just after), unclamped.
//
// With a focus policy of Qt::ClickFocus, a press takes the keyboard focus,
// edge presses included, so that the keys act on the board rather than on
// the control focused before, and Tab passes the area by. Nothing on the
// area shows the focus.
#pragma once

#include "engine/Board.h"
#include "view/BoardSurface.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QPainter;

class BoardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BoardWidget(QWidget *parent = nullptr);
    ~BoardWidget() override;

    // Sets cell (x, y), 0 <= x, y < 100, to colour in the image; drawn at
    // the next paint. The pixels are written when the image is next read: a
    // running board drawn straight into the window goes without them.
    void setCell(int x, int y, CellColour colour)
    {
        const int cell = x * PlaneSize + y;
        CellColours[cell] = colour;
        if (!NotInImage[cell]) {
            NotInImage[cell] = true;
            CellsNotInImage.push_back(cell);
        }
    }

    const QImage &image() const
    {
        writeCellsIntoImage();
        return Image;
    }

    // The colour cell (x, y), 0 <= x, y < 100, was last set to: what the
    // window shows there, but for what the area's children draw over it.
    CellColour shownColour(int x, int y) const { return CellColours[x * PlaneSize + y]; }

    // Where cell (x, y), 0 <= x, y < 100, is drawn on the device pixels of
    // painter, which paints the area or a child lying at its origin: the
    // rectangle, in painter's logical coordinates, that covers just those.
    QRectF cellArea(const QPainter &painter, int x, int y) const;
    // The device pixels of the window that cell (x, y) is drawn on.
    QRect cellInWindow(int x, int y) const
    {
        return QRect(Across.First + Across.Edge[x], Down.First + Down.Edge[y], Across.Edge[x + 1] - Across.Edge[x],
                     Down.Edge[y + 1] - Down.Edge[y]);
    }
    // What the window shows of the area, not covered nor scrolled away, in
    // its device pixels, as of the area's last paint; empty before one.
    QRect visibleInWindow() const { return VisibleDevice; }
    // The window the area was last shown in.
    QWidget *shownIn() const { return Window; }
    // Whether the area's own paint is under way: a repaint now would recurse.
    bool isPainting() const { return Painting; }

    // The cell under point, in the area's logical pixels, or nothing off
    // the area.
    std::optional<QPoint> cellAt(QPoint point) const;

    // While presses are diverted (a pattern held for placing), a press on
    // the area is reported as PressDiverted instead of MouseDown, and no
    // move nor release follows it.
    void divertPresses(bool divert) { Diverting = divert; }

signals:
    // A press of any button, the second press of a double click included.
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // A move of the pointer while a button pressed on the area is held;
    // Buttons are all those held.
    void MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    // The release of a button whose press the area reported.
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Every button whose press the area reported is up: after the MouseUp of
    // the last one, or, for a release that went elsewhere (to a box shown
    // meanwhile), as soon as the area learns of it: when its window is no
    // longer blocked by the box, or at its next mouse event.
    void AllButtonsUp();
    // A press on cell (x, y) while presses are diverted.
    void PressDiverted(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y);
    // A move of the pointer over cell (x, y) with no press reported held:
    // with mouse tracking on, the pointer passing over the board.
    void PointerOver(int x, int y);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the cells lie on one axis of the window's device pixels.
    struct DeviceAxis
    {
        // The area's edge in the window's logical coordinates.
        int Origin = 0;
        // The window's device pixel where cell 0 starts.
        int First = 0;
        // Edge[i]: the first device pixel of cell i, counted from First;
        // Edge[100] is the image's side.
        std::array<int, PlaneSize + 1> Edge{};
    };

    static DeviceAxis AxisAt(int origin, qreal ratio);

    // Fits the image to the window's device pixels as the area now stands:
    // its ratio and its place in the window. True if the cells moved on the
    // device grid: the image is then rebuilt all black.
    bool matchDeviceGrid();
    // matchDeviceGrid, then the whole board repainted if the cells moved.
    void followDeviceGrid();

    // The pixel, along one axis, that a press at inWindow (the window's
    // logical coordinates) reports: a pixel of the cell drawn on the device
    // pixel there; off the board, the logical pixels counted on from its
    // edge: -1 the one before it, 500 the one after.
    int pixelUnder(qreal inWindow, const DeviceAxis &axis) const;

    // The position of a press in the window's logical coordinates, offset
    // being where the receiver lies in the window.
    static QPointF PositionInWindow(const QMouseEvent *event, QPointF offset);
    // Whether pixel (X, Y) of the area lies on it.
    static bool OnArea(int X, int Y);

    void reportPress(QPointF inWindow, const QMouseEvent *event);
    // Keeps of the buttons held only those still down, and reports when
    // none is left.
    void keepHeld(Qt::MouseButtons down);
    // A move or a release, after a press that the area reported.
    void reportPointer(QPointF inWindow, const QMouseEvent *event);

    // Follows the window to a screen of another density.
    void followScreenOf(QWidget *top);

    // Where image pixel (0, 0) goes for painter, in its logical coordinates.
    QPointF imageOrigin(const QPainter &painter) const;

    // The cells set since the image was last written, once each, with
    // their last colour.
    void writeCellsIntoImage() const;

    mutable QImage Image;
    std::array<CellColour, PlaneCells> CellColours{};
    mutable std::array<bool, PlaneCells> NotInImage{};
    mutable std::vector<int> CellsNotInImage;
    qreal Ratio = 1;
    DeviceAxis Across;
    DeviceAxis Down;
    // The window whose presses the area watches.
    QPointer<QWidget> Window;
    // The buttons whose presses the area reported and that are still down.
    Qt::MouseButtons Held;
    bool Painting = false;

    // The area's part of the window that is not covered or scrolled away,
    // in the window's device pixels, as of the last paint.
    QRect VisibleDevice;
    bool Diverting = false;
};
