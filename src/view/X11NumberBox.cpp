#include "X11NumberBox.h"

#include "X11CellFills.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QTimer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *ConnectionOf(void *connection)
{
    return static_cast<xcb_connection_t *>(connection);
}

// Whether the server takes a QImage::Format_RGB32 scan line, as it lies in
// memory, for a depth-24 image.
bool TakesRgb32Lines(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (lsbFirst != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN))
        return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
        if (format.data->depth == 24)
            return format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    return false;
}

// The first column in which image differs from empty, or empty's width.
int FirstInkColumn(const QImage &image, const QImage &empty)
{
    int first = empty.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const auto *blank = reinterpret_cast<const QRgb *>(empty.constScanLine(y));
        for (int x = 0; x < first; ++x)
            if (line[x] != blank[x])
                first = x;
    }
    return first;
}

// Columns [fromX, fromX + width) of from's rows [fromY, fromY + height)
// into image to at (toX, toY).
void CopyColumns(const QImage &from, int fromX, int fromY, QImage &to, int toX, int toY, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(from.constScanLine(fromY + y)) + fromX, width,
                    reinterpret_cast<QRgb *>(to.scanLine(toY + y)) + toX);
}

// Digits a and b in turn, length of them, a first.
QString TwoDigitsInTurn(int a, int b, int length)
{
    QString digits;
    for (int k = 0; k < length; ++k)
        digits += QChar(u'0' + (k % 2 == 0 ? a : b));
    return digits;
}

bool IsNumber(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool X11NumberBox::Look::operator==(const Look &other) const
{
    return Size == other.Size && Ratio == other.Ratio && Font == other.Font && Palette == other.Palette
        && Colours == other.Colours && Style == other.Style && Frame == other.Frame
        && Alignment == other.Alignment && Margins == other.Margins && Direction == other.Direction;
}

std::unique_ptr<X11NumberBox> X11NumberBox::Create(QLineEdit *box, const X11CellFills &fills)
{
    auto *connection = static_cast<xcb_connection_t *>(fills.connection());
    if (!box || !TakesRgb32Lines(connection))
        return nullptr;
    std::unique_ptr<X11NumberBox> number(new X11NumberBox);
    number->Box = box;
    number->Connection = connection;
    number->Window = std::uint32_t(fills.window());
    number->Gc = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, number->Gc, number->Window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return number;
}

X11NumberBox::~X11NumberBox()
{
    xcb_connection_t *connection = ConnectionOf(Connection);
    if (DigitsPixmap)
        xcb_free_pixmap(connection, DigitsPixmap);
    if (StripsPixmap)
        xcb_free_pixmap(connection, StripsPixmap);
    xcb_free_gc(connection, Gc);
}

bool X11NumberBox::showable() const
{
    // A focused box may show a cursor, a selection shows highlighted; a box
    // partly covered or scrolled away would need a clip.
    if (!Box->isVisible() || Box->hasFocus() || Box->hasSelectedText())
        return false;
    const QWidget *top = Box->window();
    if (!top->windowHandle() || top->windowHandle()->winId() != Window)
        return false;
    return Box->visibleRegion() == QRegion(Box->rect());
}

QImage X11NumberBox::render(QLineEdit &box) const
{
    QImage image((QSizeF(Prepared.Size) * Prepared.Ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(Prepared.Ratio);
    image.fill(0);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

std::unique_ptr<QLineEdit> X11NumberBox::twin() const
{
    // A box that is never shown, painting as the box does: its colours are
    // those of the group the box paints in now, in every group, since the
    // twin's window is never active.
    auto twin = std::make_unique<QLineEdit>();
    twin->setAttribute(Qt::WA_DontShowOnScreen);
    twin->setStyle(Box->style());
    twin->setFont(Box->font());
    QPalette palette = Box->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::ColorRole(role), QColor::fromRgba(Prepared.Colours[role]));
    twin->setPalette(palette);
    twin->setEnabled(Box->isEnabled());
    twin->setReadOnly(Box->isReadOnly());
    twin->setFrame(Box->hasFrame());
    twin->setAlignment(Box->alignment());
    twin->setTextMargins(Box->textMargins());
    twin->setContentsMargins(Box->contentsMargins());
    twin->setLayoutDirection(Box->layoutDirection());
    twin->setBackgroundRole(Box->backgroundRole());
    twin->setAutoFillBackground(Box->autoFillBackground());
    twin->setFixedSize(Box->size());
    return twin;
}

void X11NumberBox::placeCells(qreal advance, qreal offset, int stripWidth)
{
    const int width = Empty.width();
    StripWidth = stripWidth;
    // Every digit's ink starts at or after the first place's start.
    int first = width;
    for (int d = 0; d < 10; ++d)
        first = std::min(first, FirstInkColumn(Alternating[d * 10 + d], Empty));
    Bounds[0] = first;
    PlaceCount = 0;
    while (PlaceCount < MaxPlaces && Bounds[PlaceCount] < width) {
        ++PlaceCount;
        Bounds[PlaceCount] = std::min(width, first + int(std::floor(PlaceCount * advance + offset)));
    }
}

const QImage &X11NumberBox::stripSource(int before, int digit, int place) const
{
    if (digit == Nothing)
        return Tails[before][place];
    // abab... holds a after b in its even places.
    return place % 2 == 1 ? Alternating[before * 10 + digit] : Alternating[digit * 10 + before];
}

void X11NumberBox::copyEmpty(int fromColumn, int toColumn, QImage *image) const
{
    toColumn = std::min(toColumn, Empty.width());
    if (toColumn <= fromColumn)
        return;
    const int height = Empty.height();
    if (image)
        CopyColumns(Empty, fromColumn, 0, *image, fromColumn, 0, toColumn - fromColumn, height);
    else
        xcb_copy_area(ConnectionOf(Connection), DigitsPixmap, Window, Gc, std::int16_t(fromColumn),
                      std::int16_t(10 * height), std::int16_t(X + fromColumn), std::int16_t(Y),
                      std::uint16_t(toColumn - fromColumn), std::uint16_t(height));
}

void X11NumberBox::copyInner(int digit, int place, QImage *image) const
{
    const int from = place == 0 ? Bounds[0] : Bounds[place] + StripWidth;
    const int to = Bounds[place + 1];
    if (to <= from)
        return;
    const int height = Empty.height();
    if (image)
        CopyColumns(Alternating[digit * 10 + digit], from, 0, *image, from, 0, to - from, height);
    else
        xcb_copy_area(ConnectionOf(Connection), DigitsPixmap, Window, Gc, std::int16_t(from),
                      std::int16_t(digit * height), std::int16_t(X + from), std::int16_t(Y), std::uint16_t(to - from),
                      std::uint16_t(height));
}

void X11NumberBox::copyStrip(int before, int digit, int place, QImage *image) const
{
    const int from = Bounds[place];
    const int width = std::min(StripWidth, Empty.width() - from);
    if (width <= 0)
        return;
    const int height = Empty.height();
    if (image)
        CopyColumns(stripSource(before, digit, place), from, 0, *image, from, 0, width, height);
    else
        xcb_copy_area(ConnectionOf(Connection), StripsPixmap, Window, Gc, std::int16_t((place - 1) * StripWidth),
                      std::int16_t((before * 11 + digit) * height), std::int16_t(X + from), std::int16_t(Y),
                      std::uint16_t(width), std::uint16_t(height));
}

void X11NumberBox::drawOver(const QString *shown, const QString &text, QImage *image) const
{
    const auto digit = [](const QString &number, qsizetype k) { return int(number[k].unicode() - u'0'); };
    const qsizetype length = text.size();
    qsizetype from = 0;
    if (!shown) {
        copyEmpty(0, Empty.width(), image);
    } else {
        while (from < length && from < shown->size() && text[from] == (*shown)[from])
            ++from;
        if (from == length && shown->size() == length)
            return;
    }
    for (qsizetype k = from; k < length && k < PlaceCount; ++k) {
        if (k > 0)
            copyStrip(digit(text, k - 1), digit(text, k), int(k), image);
        copyInner(digit(text, k), int(k), image);
    }
    // The last digit's edge may reach into the next place's strip.
    if (length > 0 && length <= PlaceCount)
        copyStrip(digit(text, length - 1), Nothing, int(length), image);
    if (shown && shown->size() > length) {
        const int end = shown->size() < PlaceCount ? Bounds[shown->size()] + StripWidth : Empty.width();
        copyEmpty(length == 0 ? Bounds[0] : Bounds[length] + StripWidth, end, image);
    }
}

QImage X11NumberBox::compose(const QString &text) const
{
    QImage image = Empty.copy();
    drawOver(nullptr, text, &image);
    return image;
}

bool X11NumberBox::prepare()
{
    const QSizeF device = QSizeF(Prepared.Size) * Prepared.Ratio;
    if (device.width() != std::round(device.width()) || device.height() != std::round(device.height()))
        return false;
    // Glyphs may stand at fractions of a pixel: the digits must advance
    // alike, so that every place has one fraction whatever the digits.
    const QFontMetricsF metrics(Box->font());
    const qreal advance = metrics.horizontalAdvance(QChar(u'0')) * Prepared.Ratio;
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) * Prepared.Ratio != advance)
            return false;
    if (advance < 2)
        return false;

    // The numbers are rendered by a twin of the box, which must paint the
    // box's own text as the box does; the box itself is left alone.
    const std::unique_ptr<QLineEdit> renderer = twin();
    const auto render = [&](const QString &number) {
        renderer->setText(number);
        renderer->setCursorPosition(0);
        return this->render(*renderer);
    };
    const QString text = Box->text();
    const QImage own = render(text);
    if (own != this->render(*Box))
        return false;
    Empty = render(QString());
    for (int i = 0; i < 100; ++i)
        Alternating[i] = render(TwoDigitsInTurn(i / 10, i % 10, MaxPlaces));
    for (int d = 0; d < 10; ++d)
        for (int k = 1; k <= MaxPlaces; ++k)
            Tails[d][k] = render(QString(k, QChar(u'0' + d)));

    // Numbers put together from the pieces must be the renderings: every
    // pair of digits side by side in every place, every digit last in every
    // place, and the box's own text. Where a place starts is the whole
    // pixel near its glyph's fractional start that fits them all.
    for (const int stripWidth : {1, 2}) {
        for (const qreal offset : {0.0, 0.25, 0.5, 0.75}) {
            placeCells(advance, offset, stripWidth);
            bool fits = PlaceCount > 0 && Bounds[0] < Empty.width();
            for (int k = 1; fits && k < PlaceCount; ++k)
                fits = Bounds[k] + StripWidth <= Bounds[k + 1];
            for (int i = 0; fits && i < 100; ++i)
                fits = compose(TwoDigitsInTurn(i / 10, i % 10, MaxPlaces)) == Alternating[i];
            for (int d = 0; fits && d < 10; ++d)
                for (int k = 1; fits && k <= MaxPlaces; ++k)
                    fits = compose(QString(k, QChar(u'0' + d))) == Tails[d][k];
            if (fits && IsNumber(text))
                fits = compose(text) == own;
            if (fits)
                return true;
        }
    }
    return false;
}

void X11NumberBox::upload()
{
    xcb_connection_t *connection = ConnectionOf(Connection);
    const int width = Empty.width();
    const int height = Empty.height();
    QImage digits(width, 11 * height, QImage::Format_RGB32);
    for (int d = 0; d <= 10; ++d)
        CopyColumns(d < 10 ? Alternating[d * 10 + d] : Empty, 0, 0, digits, 0, d * height, width, height);
    const int stripsWidth = std::max(1, PlaceCount * StripWidth);
    QImage strips(stripsWidth, 110 * height, QImage::Format_RGB32);
    strips.fill(0);
    for (int before = 0; before < 10; ++before)
        for (int digit = 0; digit <= Nothing; ++digit)
            for (int place = 1; place <= PlaceCount; ++place)
                CopyColumns(stripSource(before, digit, place), Bounds[place], 0, strips, (place - 1) * StripWidth,
                            (before * 11 + digit) * height, std::max(0, std::min(StripWidth, width - Bounds[place])),
                            height);

    const auto put = [connection, this](std::uint32_t &pixmap, const QImage &image) {
        if (pixmap)
            xcb_free_pixmap(connection, pixmap);
        pixmap = xcb_generate_id(connection);
        xcb_create_pixmap(connection, 24, pixmap, Window, std::uint16_t(image.width()), std::uint16_t(image.height()));
        // In requests of at most the server's maximum length (in 4-byte
        // units), less room for the request's own header.
        const auto lineBytes = std::uint32_t(image.bytesPerLine());
        const std::uint32_t maximum = xcb_get_maximum_request_length(connection) * 4 - 64;
        const int linesPerRequest = std::max<int>(1, int(maximum / lineBytes));
        for (int y = 0; y < image.height(); y += linesPerRequest) {
            const int lines = std::min(linesPerRequest, image.height() - y);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, Gc, std::uint16_t(image.width()),
                          std::uint16_t(lines), 0, std::int16_t(y), 0, 24, lineBytes * std::uint32_t(lines),
                          image.constScanLine(y));
        }
    };
    put(DigitsPixmap, digits);
    put(StripsPixmap, strips);
}

X11NumberBox::Look X11NumberBox::lookNow() const
{
    Look look;
    look.Size = Box->size();
    look.Ratio = Box->devicePixelRatioF();
    look.Font = Box->font();
    const QPalette &palette = Box->palette();
    look.Palette = palette.cacheKey();
    const QPalette::ColorGroup group =
        !Box->isEnabled() ? QPalette::Disabled : Box->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        look.Colours[role] = palette.color(group, QPalette::ColorRole(role)).rgba();
    look.Style = Box->style();
    look.Frame = Box->hasFrame();
    look.Alignment = int(Box->alignment());
    look.Margins = Box->textMargins();
    look.Direction = int(Box->layoutDirection());
    return look;
}

void X11NumberBox::prepareLater()
{
    if (PreparationDue)
        return;
    PreparationDue = true;
    // When the event loop is next idle: the count that asked for it, and
    // every other until then, go through Qt without delay.
    QTimer::singleShot(0, Context.get(), [this] {
        PreparationDue = false;
        if (!Box || !showable())
            return;
        Prepared = lookNow();
        Usable = prepare();
        if (Usable)
            upload();
        // Drawing needs only the pixmaps, and the empty box's size.
        Alternating.fill(QImage());
        for (auto &tails : Tails)
            tails.fill(QImage());
        forget();
    });
}

bool X11NumberBox::canDraw()
{
    if (!Box || !showable()) {
        forget();
        return false;
    }
    if (!(lookNow() == Prepared)) {
        prepareLater();
        forget();
        return false;
    }
    const QString text = Box->text();
    if (!Usable || !IsNumber(text) || text.size() > MaxPlaces) {
        forget();
        return false;
    }
    // Whole device pixels only: the pieces were rendered at (0, 0).
    const QPointF at = QPointF(Box->mapTo(Box->window(), QPoint(0, 0))) * Prepared.Ratio;
    if (at.x() != std::round(at.x()) || at.y() != std::round(at.y())) {
        forget();
        return false;
    }
    if (int(at.x()) != X || int(at.y()) != Y) {
        X = int(at.x());
        Y = int(at.y());
        forget();
    }
    return true;
}

void X11NumberBox::draw()
{
    const QString text = Box->text();
    drawOver(ShownValid ? &Shown : nullptr, text, nullptr);
    Shown = text;
    ShownValid = true;
}
