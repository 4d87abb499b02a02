/*
 * Draws a line edit panel that covers the whole of a widget filling its own background from one
 * kept pixmap, redrawing the pixmap only when size, state, palette or pixel ratio change; any
 * other case goes straight to the base style.
 */
#include "CachedPanelStyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    // Only a panel over a background of the widget's own is known beneath.
    if (element != PE_PanelLineEdit || !widget || !widget->autoFillBackground()
        || painter->device() != widget || option->rect != widget->rect()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const PanelKey key{option->rect.size(), int(option->state), option->palette.cacheKey(), ratio};
    if (!(key == PanelDrawn)) {
        // Device pixels: a 100 x 20 panel at ratio 1.5 gets a 150 x 30 pixmap.
        Panel = QPixmap(option->rect.size() * ratio);
        Panel.setDevicePixelRatio(ratio);
        // The panel's anti-aliased edges blend over this fill, as they would over the widget.
        Panel.fill(widget->palette().color(widget->backgroundRole()));
        QPainter panelPainter(&Panel);
        QProxyStyle::drawPrimitive(element, option, &panelPainter, widget);
        PanelDrawn = key;
    }
    painter->drawPixmap(option->rect.topLeft(), Panel);
}
