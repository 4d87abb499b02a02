#include "gallery/PatternListModel.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {

// The board's own colours, and a ground that sets the area off from the
// list's background.
constexpr QRgb DeadColour = qRgb(0, 0, 0);
constexpr QRgb LiveColour = qRgb(255, 255, 255);
constexpr QRgb GroundColour = qRgb(128, 128, 128);

QString SizeText(const CataloguePattern &pattern)
{
    return QStringLiteral("%1 × %2 cells, %3 alive").arg(pattern.Width).arg(pattern.Height).arg(pattern.LiveCells);
}

QString ToolTip(const CataloguePattern &pattern)
{
    QString html = QStringLiteral("<b>%1</b>").arg(QString::fromStdString(pattern.Name).toHtmlEscaped());
    if (!pattern.Readable)
        return html + QStringLiteral("<br>Cannot be loaded: %1")
                          .arg(QString::fromStdString(pattern.Problem).toHtmlEscaped());
    html += QStringLiteral("<br>%1").arg(SizeText(pattern));
    if (!pattern.Description.empty())
        html += QStringLiteral("<br>%1").arg(QString::fromStdString(pattern.Description).toHtmlEscaped());
    if (!pattern.Author.empty())
        html += QStringLiteral("<br><i>%1</i>").arg(QString::fromStdString(pattern.Author).toHtmlEscaped());
    // Rich text wraps a long description at the tooltip's width.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(html);
}

} // namespace

QImage PatternPreview(const CataloguePattern &pattern, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(GroundColour);
    QPainter painter(&image);
    if (!pattern.Readable || pattern.Width == 0 || pattern.Height == 0) {
        painter.setPen(QPen(QColor(220, 0, 0), 4));
        painter.drawLine(side / 4, side / 4, side * 3 / 4, side * 3 / 4);
        painter.drawLine(side * 3 / 4, side / 4, side / 4, side * 3 / 4);
        return image;
    }
    // A margin of a pixel each side; a cell of at most 8 pixels, at least
    // one, and where even that does not fit, several cells to a pixel.
    const int room = side - 2;
    const int longest = std::max(pattern.Width, pattern.Height);
    const int cell = std::clamp(room / longest, 1, 8);
    const double scale = longest * cell > room ? double(room) / longest : cell;
    const int width = std::max(1, int(pattern.Width * scale)), height = std::max(1, int(pattern.Height * scale));
    const int left = (side - width) / 2, top = (side - height) / 2;
    painter.fillRect(left, top, width, height, QColor(DeadColour));
    for (int y = 0; y < pattern.Height; ++y)
        for (int x = 0; x < pattern.Width; ++x)
            if (pattern.Alive(x, y)) {
                const int px = left + int(x * scale), py = top + int(y * scale);
                painter.fillRect(px, py, std::max(1, int((x + 1) * scale) - int(x * scale)),
                                 std::max(1, int((y + 1) * scale) - int(y * scale)), QColor(LiveColour));
            }
    return image;
}

void PatternListModel::SetPatterns(std::vector<CataloguePattern> patterns)
{
    beginResetModel();
    Items.clear();
    Items.reserve(patterns.size());
    for (CataloguePattern &pattern : patterns) {
        QIcon preview(QPixmap::fromImage(PatternPreview(pattern)));
        Items.push_back({std::move(pattern), preview});
    }
    endResetModel();
}

int PatternListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Items.size());
}

QVariant PatternListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(Items.size()))
        return {};
    const Item &item = Items[std::size_t(index.row())];
    const CataloguePattern &pattern = item.Pattern;
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("%1\n%2").arg(QString::fromStdString(pattern.Name), QString::fromStdString(pattern.Kind));
    case Qt::DecorationRole:
        return item.Preview;
    case Qt::ToolTipRole:
        return ToolTip(pattern);
    case Qt::AccessibleDescriptionRole:
        return pattern.Readable ? SizeText(pattern) + QStringLiteral(". ") + QString::fromStdString(pattern.Description)
                                : QString::fromStdString(pattern.Problem);
    case NameRole:
        return QString::fromStdString(pattern.Name);
    case KindRole:
        return QString::fromStdString(pattern.Kind);
    case PathRole:
        return QString::fromStdString(pattern.Path.string());
    case SortRole:
        // Kinds in their own order; names as people sort them.
        return QStringLiteral("%1 %2").arg(pattern.KindOrder, 4, 10, QLatin1Char('0'))
            .arg(QString::fromStdString(pattern.Name).toCaseFolded());
    default:
        return {};
    }
}
