#include "widgets/PlacingPreview.h"

#include "widgets/BoardWidget.h"

#include <QPaintEvent>
#include <QPainter>

PlacingPreview::PlacingPreview(BoardWidget *board)
    : QWidget(board)
    , Board(board)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The area never changes its size.
    setGeometry(board->rect());
    // As if drawn by the area itself: under an outline shown over it.
    lower();
    hide();
}

void PlacingPreview::showCells(std::vector<std::pair<int, int>> cells)
{
    if (cells == Cells)
        return;
    Cells = std::move(cells);
    setVisible(!Cells.empty());
    update();
}

void PlacingPreview::clear()
{
    if (Cells.empty())
        return;
    Cells.clear();
    hide();
    // A repaint from inside the area's paint would recurse: let it follow.
    if (Board->isPainting())
        Board->update();
    else
        Board->repaint();
}

void PlacingPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // A generation's flush paints a few tiles, not the whole preview.
    const QRectF painted = event->rect().adjusted(-1, -1, 1, 1);
    for (const auto &[x, y] : Cells) {
        const QRectF cell = Board->cellArea(painter, x, y);
        if (cell.intersects(painted))
            painter.fillRect(cell, QColor::fromRgba(Colour));
    }
}
