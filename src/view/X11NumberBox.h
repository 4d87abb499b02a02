// A line edit's number drawn straight into its window on an X server.
//
// Showing a new count through Qt costs a paint of the whole box into the
// backing store and a copy of its pixels to the server, every generation.
// Here the box's look is rendered once, for each digit in each place the
// box shows, and kept on the server in pixmaps; a new count then costs a
// few copies within the server, for the digits that changed.
//
// Glyphs stand at fractions of a pixel, and two neighbours' antialiased
// edges may share a column. So each place has a strip of columns at its
// start, where the glyph before it may reach, kept for every pair of digits
// (or digit and nothing) that can meet there, and an inner part that only
// its own digit draws.
//
// The pixels are Qt's own: every piece comes from the rendering of a hidden
// twin of the box, which must first render the box's text exactly as the
// box does; and before any piece is used, numbers put together from pieces
// are compared with the twin's rendering of the same numbers, pixel for
// pixel: every pair of digits in every place, and every digit last in every
// place. A font whose digits do not advance alike, a fractional device
// position, a focused box, a selection, a minus sign: then canDraw() says
// no and the box is painted through Qt as before.
//
// The copies go into the window's own pixels: Qt's backing store keeps the
// box as Qt last painted it, so whoever uses this must have Qt repaint the
// box before Qt shows its backing store again (an expose, a scroll).
#pragma once

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QLineEdit;
class QStyle;
class X11CellFills;

class X11NumberBox
{
public:
    // For box, in the window that fills draw into; nothing if the server
    // takes no images in the window's pixel layout.
    static std::unique_ptr<X11NumberBox> Create(QLineEdit *box, const X11CellFills &fills);
    ~X11NumberBox();
    X11NumberBox(const X11NumberBox &) = delete;
    X11NumberBox &operator=(const X11NumberBox &) = delete;

    QLineEdit *box() const { return Box; }
    quintptr window() const { return Window; }

    // Whether draw() can show the box's text now; false where the box must
    // be painted through Qt. For a look of the box not met before, it says
    // no, and the pieces are made when the event loop is next idle (tens of
    // milliseconds, once a look): no count waits for them.
    bool canDraw();
    // Queues the copies that show the box's text in the window, as Qt
    // would paint it, once canDraw() said so; sent with the next xcb flush.
    void draw();
    // Whether the window shows a count drawn here, which Qt's backing store
    // does not hold, since Qt last painted the box (forget()).
    bool drawn() const { return ShownValid; }
    // The window shows the box as Qt painted it: the next draw() draws it
    // whole.
    void forget() { ShownValid = false; }

    // What decides the box's pixels, but for its text.
    struct Look
    {
        QSize Size;
        qreal Ratio = 0;
        QFont Font;
        qint64 Palette = 0;
        // The colours of the group the box paints in: an active and an
        // inactive window most often paint alike.
        std::array<QRgb, QPalette::NColorRoles> Colours{};
        const QStyle *Style = nullptr;
        bool Frame = false;
        int Alignment = 0;
        QMargins Margins;
        int Direction = 0;
        bool operator==(const Look &other) const;
    };

private:
    static constexpr int MaxPlaces = 10; // the digits of the widest count
    static constexpr int Nothing = 10;   // no digit, in a strip's pair

    X11NumberBox() = default;

    bool showable() const;
    Look lookNow() const;
    void prepareLater();
    // Box's rendering, at the look's density.
    QImage render(QLineEdit &box) const;
    // A hidden box that renders as Box does now.
    std::unique_ptr<QLineEdit> twin() const;
    // Renders the pieces for the look and finds where places start; false
    // if numbers put together from them are not what the box paints.
    bool prepare();
    // Places glyphs that advance by advance device pixels, each place
    // starting with a strip of stripWidth columns, at phase offset.
    void placeCells(qreal advance, qreal offset, int stripWidth);
    // The box showing text, put together from the renderings.
    QImage compose(const QString &text) const;
    void upload();

    // Shows text in place of shown (whole if shown is null), into image,
    // from the renderings, or, if image is null, into the window, from the
    // pixmaps.
    void drawOver(const QString *shown, const QString &text, QImage *image) const;
    // Where the pieces come from, and go.
    const QImage &stripSource(int before, int digit, int place) const;
    void copyInner(int digit, int place, QImage *image) const;
    void copyStrip(int before, int digit, int place, QImage *image) const;
    void copyEmpty(int fromColumn, int toColumn, QImage *image) const;

    QPointer<QLineEdit> Box;
    void *Connection = nullptr; // xcb_connection_t
    std::uint32_t Window = 0;
    std::uint32_t Gc = 0;

    // The look the pieces were made for; none yet while its Ratio is 0.
    Look Prepared;
    bool Usable = false;
    bool PreparationDue = false;
    // Ends a preparation still due with this object.
    std::unique_ptr<QObject> Context = std::make_unique<QObject>();
    // The box's renderings: empty; two digits alternating in every place
    // (Alternating[a * 10 + b] shows abab...); and each digit in the first
    // k places (Tails[d][k]). All but the empty box's are dropped once the
    // pieces are on the server.
    QImage Empty;
    std::array<QImage, 100> Alternating;
    std::array<std::array<QImage, MaxPlaces + 1>, 10> Tails;
    // Place k spans device columns [Bounds[k], Bounds[k + 1]); every place
    // but the first starts with a strip of StripWidth columns. PlaceCount
    // places start inside the box.
    std::array<int, MaxPlaces + 1> Bounds{};
    int PlaceCount = 0;
    int StripWidth = 1;
    // On the server: rows of the box's height, a digit in every place for
    // each digit, then the empty box; and a row of strips for each pair
    // (before, digit), place k's at (k - 1) * StripWidth.
    std::uint32_t DigitsPixmap = 0;
    std::uint32_t StripsPixmap = 0;

    // The box's top-left device pixel in the window, and the text the
    // window shows there, as drawn last.
    int X = 0;
    int Y = 0;
    QString Shown;
    bool ShownValid = false;
};
