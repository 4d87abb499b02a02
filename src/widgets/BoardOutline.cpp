#include "widgets/BoardOutline.h"

#include "view/BoardView.h"
#include "widgets/BoardWidget.h"

#include <QPainter>

namespace {

int Wrap(int index)
{
    return (index + PlaneSize) % PlaneSize;
}

} // namespace

BoardOutline::BoardOutline(BoardWidget *board)
    : QWidget(board)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The area never changes its size.
    setGeometry(board->rect());
    hide();
}

void BoardOutline::showCells(const std::vector<std::pair<int, int>> &cells)
{
    std::array<bool, PlaneCells> region{};
    for (const auto &[x, y] : cells)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                region[std::size_t(Wrap(x + dx) * PlaneSize + Wrap(y + dy))] = true;
    if (region == Region && isVisible() == !cells.empty())
        return;
    Region = region;
    setVisible(!cells.empty());
    update();
}

void BoardOutline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const QColor colour = QColor::fromRgba(LineColour);
    // A border where a region cell meets one outside it, drawn on the
    // region's side; at the board's edge the neighbour is across the torus.
    const auto outside = [this](int x, int y) { return !Region[std::size_t(Wrap(x) * PlaneSize + Wrap(y))]; };
    for (int x = 0; x < PlaneSize; ++x) {
        for (int y = 0; y < PlaneSize; ++y) {
            if (!Region[std::size_t(x * PlaneSize + y)])
                continue;
            const int left = x * CellSize, top = y * CellSize;
            if (outside(x - 1, y))
                painter.fillRect(left, top, 1, CellSize, colour);
            if (outside(x + 1, y))
                painter.fillRect(left + CellSize - 1, top, 1, CellSize, colour);
            if (outside(x, y - 1))
                painter.fillRect(left, top, CellSize, 1, colour);
            if (outside(x, y + 1))
                painter.fillRect(left, top + CellSize - 1, CellSize, 1, colour);
        }
    }
}
