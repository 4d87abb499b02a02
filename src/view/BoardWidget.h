// The drawing area: a 500 x 500 widget showing an off-screen image of the
// board, and reporting mouse presses in its own pixel coordinates.
//
// The image is painted by the board view (BoardView.h) and pushed to the
// screen synchronously, so a painted cell is visible before the painter's
// caller goes on. The widget draws nothing of its own.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class BoardWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BoardWidget(QWidget *parent = nullptr);

    // Fills the 25 pixels of cell (x, y), 0 <= x, y < 100, in the image; shown
    // at the next flush().
    void fillCell(int x, int y, QRgb colour);

    // Puts every cell filled since the last flush on screen now, painting
    // only their bounding rectangle and handling no other event. Returns
    // whether it repainted: a repaint also paints, in the same flush, every
    // update waiting elsewhere in the window.
    bool flush();

    const QImage &image() const { return Image; }

signals:
    // A press of any button, the second press of a double click included.
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage Image;
    QRect Dirty;
};
