// Cells filled, and pictures copied, straight into a window on an X server,
// as core X requests.
//
// Qt sends a widget's pixels to an X server as images: every pixel of every
// changed area goes through Qt's backing store and the socket, in writes of
// at most xcb's 16 KiB buffer, so a generation of a running soup cost four
// or five writes and as many polls. A filled rectangle is 8 bytes, and the
// server fills it without reading pixels. The rectangles go into the
// window's own pixels on the server: Qt's backing store does not see them,
// so whoever uses this must repaint through Qt whatever Qt may show again
// from its backing store (an expose, a scroll).
//
// Only for a window whose visual takes pixels as 0xRRGGBB at depth 24 (the
// usual TrueColor visual); Create returns nothing otherwise, and nothing on
// any other platform than xcb.
#pragma once

#include <QHash>
#include <QRect>
#include <QRgb>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPixmap;
class QWidget;

class X11CellFills
{
public:
    // For the native window of top-level widget window, once it exists.
    static std::unique_ptr<X11CellFills> Create(QWidget *window);
    ~X11CellFills();
    X11CellFills(const X11CellFills &) = delete;
    X11CellFills &operator=(const X11CellFills &) = delete;

    // Queues device rectangle area of the window, in colour, until send().
    // Each area is filled once, so the areas of one send() must not overlap.
    void add(const QRect &area, QRgb colour);
    // Limits the fills to clip, in the window's device pixels.
    void setClip(const QRect &clip);
    // Writes the queued fills into xcb's output buffer, one request per
    // colour; sent to the server at the next xcb flush (Qt's, or flush()).
    void send();
    // Copies picture (whose pixels are device pixels) to device position at
    // in the window, only within clip. The picture goes to the server the
    // first time, and is kept there, by its cacheKey, until
    // forgetPictures().
    void copyPicture(const QPixmap &picture, QPoint at, const QRect &clip);
    void forgetPictures();
    // Sends xcb's output buffer to the server now.
    void flush();
    // The native window the fills go into, and its connection (an
    // xcb_connection_t).
    quintptr window() const { return Window; }
    void *connection() const { return Connection; }

private:
    X11CellFills() = default;

    struct Colour
    {
        QRgb Rgb = 0;
        std::vector<std::int16_t> Rects; // x, y, width, height: xcb_rectangle_t
    };

    void *Connection = nullptr; // xcb_connection_t
    std::uint32_t Window = 0;
    std::uint32_t Gc = 0;
    QRect Clip;
    std::uint32_t Foreground = 0;
    // The pictures on the server, and the context that copies them.
    QHash<qint64, std::uint32_t> Pictures;
    std::uint32_t CopyGc = 0;
    std::uint32_t UploadGc = 0; // unclipped
    QRect CopyClip;
    // The program paints in four colours; a fifth first sends the four.
    std::array<Colour, 4> Colours;
    int ColoursUsed = 0;
};
