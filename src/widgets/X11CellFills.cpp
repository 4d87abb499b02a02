#include "widgets/X11CellFills.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *ConnectionOf(void *connection)
{
    return static_cast<xcb_connection_t *>(connection);
}

// Whether visual, of the window's screen, takes pixels as 0xRRGGBB at depth 24.
bool TakesRgbPixels(xcb_connection_t *connection, xcb_visualid_t visual)
{
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
            for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem; xcb_visualtype_next(&type))
                if (type.data->visual_id == visual)
                    return depth.data->depth == 24 && type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                           && type.data->red_mask == 0xff0000 && type.data->green_mask == 0x00ff00
                           && type.data->blue_mask == 0x0000ff;
    return false;
}

} // namespace

std::unique_ptr<X11CellFills> X11CellFills::Create(QWidget *window)
{
    // The offscreen platform answers for X11 too, with no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window || !window->windowHandle())
        return nullptr;
    const auto windowId = static_cast<xcb_window_t>(window->windowHandle()->winId());
    // One round trip, once per window.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, windowId), nullptr);
    if (!attributes)
        return nullptr;
    const bool rgb = TakesRgbPixels(connection, attributes->visual);
    std::free(attributes);
    if (!rgb)
        return nullptr;
    std::unique_ptr<X11CellFills> fills(new X11CellFills);
    fills->Connection = connection;
    fills->Window = windowId;
    fills->Gc = xcb_generate_id(connection);
    const std::uint32_t values[] = {0, 0}; // foreground black, no graphics exposures
    xcb_create_gc(connection, fills->Gc, windowId, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    fills->CopyGc = xcb_generate_id(connection);
    xcb_create_gc(connection, fills->CopyGc, windowId, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    fills->UploadGc = xcb_generate_id(connection);
    xcb_create_gc(connection, fills->UploadGc, windowId, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    return fills;
}

X11CellFills::~X11CellFills()
{
    forgetPictures();
    xcb_free_gc(ConnectionOf(Connection), UploadGc);
    xcb_free_gc(ConnectionOf(Connection), CopyGc);
    xcb_free_gc(ConnectionOf(Connection), Gc);
}

void X11CellFills::copyPicture(const QPixmap &picture, QPoint at, const QRect &clip)
{
    xcb_connection_t *connection = ConnectionOf(Connection);
    auto found = Pictures.find(picture.cacheKey());
    if (found == Pictures.end()) {
        const QImage pixels = picture.toImage().convertToFormat(QImage::Format_RGB32);
        const std::uint32_t pixmap = xcb_generate_id(connection);
        xcb_create_pixmap(connection, 24, pixmap, Window, std::uint16_t(pixels.width()), std::uint16_t(pixels.height()));
        // 32 bits a pixel, rows padded to 32 bits: QImage's RGB32 as it is.
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, UploadGc, std::uint16_t(pixels.width()),
                      std::uint16_t(pixels.height()), 0, 0, 0, 24, std::uint32_t(pixels.sizeInBytes()),
                      pixels.constBits());
        found = Pictures.insert(picture.cacheKey(), pixmap);
    }
    if (clip != CopyClip) {
        CopyClip = clip;
        const xcb_rectangle_t rect{std::int16_t(clip.x()), std::int16_t(clip.y()), std::uint16_t(clip.width()),
                                   std::uint16_t(clip.height())};
        xcb_set_clip_rectangles(connection, XCB_CLIP_ORDERING_UNSORTED, CopyGc, 0, 0, 1, &rect);
    }
    const QSize size = picture.size();
    xcb_copy_area(connection, *found, Window, CopyGc, 0, 0, std::int16_t(at.x()), std::int16_t(at.y()),
                  std::uint16_t(size.width()), std::uint16_t(size.height()));
}

void X11CellFills::forgetPictures()
{
    for (const std::uint32_t pixmap : std::as_const(Pictures))
        xcb_free_pixmap(ConnectionOf(Connection), pixmap);
    Pictures.clear();
}

void X11CellFills::add(const QRect &area, QRgb colour)
{
    colour &= 0xffffff;
    int slot = 0;
    while (slot < ColoursUsed && Colours[slot].Rgb != colour)
        ++slot;
    if (slot == int(Colours.size())) {
        send();
        slot = 0;
    }
    if (slot == ColoursUsed) {
        Colours[slot].Rgb = colour;
        ++ColoursUsed;
    }
    auto &rects = Colours[slot].Rects;
    rects.insert(rects.end(), {std::int16_t(area.x()), std::int16_t(area.y()), std::int16_t(area.width()),
                               std::int16_t(area.height())});
}

void X11CellFills::setClip(const QRect &clip)
{
    if (clip == Clip)
        return;
    Clip = clip;
    const xcb_rectangle_t rect{std::int16_t(clip.x()), std::int16_t(clip.y()), std::uint16_t(clip.width()),
                               std::uint16_t(clip.height())};
    xcb_set_clip_rectangles(ConnectionOf(Connection), XCB_CLIP_ORDERING_UNSORTED, Gc, 0, 0, 1, &rect);
}

void X11CellFills::send()
{
    xcb_connection_t *connection = ConnectionOf(Connection);
    for (int slot = 0; slot < ColoursUsed; ++slot) {
        Colour &colour = Colours[slot];
        if (colour.Rects.empty())
            continue;
        // The window's visual takes 0xRRGGBB as it stands.
        if (colour.Rgb != Foreground) {
            Foreground = colour.Rgb;
            xcb_change_gc(connection, Gc, XCB_GC_FOREGROUND, &Foreground);
        }
        xcb_poly_fill_rectangle(connection, Window, Gc, std::uint32_t(colour.Rects.size() / 4),
                                reinterpret_cast<const xcb_rectangle_t *>(colour.Rects.data()));
        colour.Rects.clear();
    }
    ColoursUsed = 0;
}

void X11CellFills::flush()
{
    xcb_flush(ConnectionOf(Connection));
}
