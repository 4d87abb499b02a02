// The drawing area: a 500 x 500 widget showing an off-screen image of the
// board, and reporting mouse presses in its own pixel coordinates.
//
// The image is painted by the board view (BoardView.h) and pushed to the
// screen synchronously, so a painted cell is visible before the painter's
// caller goes on. The widget draws nothing of its own.
//
// On a scaled screen the image holds device pixels, drawn 1:1, so cells stay
// sharp single-colour rectangles: cell x spans the device columns
// round(5x * ratio) to round(5(x + 1) * ratio) - 1, and rows likewise. At a
// fractional ratio neighbouring cells may differ by one device pixel.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>

class BoardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BoardWidget(QWidget *parent = nullptr);

    // Fills the device pixels of cell (x, y), 0 <= x, y < 100, in the image;
    // shown at the next flush().
    void fillCell(int x, int y, QRgb colour);

    // Puts every cell filled since the last flush on screen now, painting
    // only the tiles of 2 x 2 cells that hold them and handling no other
    // event. Returns whether it repainted: a repaint also paints, in the same
    // flush, every update waiting elsewhere in the window.
    bool flush();

    const QImage &image() const { return Image; }

signals:
    // A press of any button, the second press of a double click included.
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Rebuilds the image for the widget's current device pixel ratio; true
    // if it changed, and the image is then all black.
    bool matchDevicePixelRatio();

    // The pixel, along one axis, that a press at logical position reports:
    // its floor, or on a scaled screen a pixel of the cell painted there.
    int pixelUnder(qreal logical) const;

    // The board is flushed in tiles of TileCells x TileCells cells: cells
    // changed far apart cost a few small tiles, not the rectangle spanning
    // them, which the window system would copy whole. Smaller tiles send
    // fewer pixels, but every run of them is one more rectangle to paint and
    // send; on a running soup 2 x 2 cells did best of 1, 2, 4, 5 and 10.
    static constexpr int TileCells = 2;
    static constexpr int TilesPerSide = 100 / TileCells;
    static constexpr int TilePixels = TileCells * 5;

    QImage Image;
    // Per row of tiles, one bit per column of tiles holding a filled cell.
    std::array<std::uint64_t, TilesPerSide> DirtyTiles{};
    static_assert(TilesPerSide <= 64, "a row of tiles is one 64-bit mask");
    // Edge[i]: the first device pixel of cell column (or row) i; Edge[100]
    // is the image's side.
    std::array<int, 101> Edge{};
    bool Painting = false;
};
