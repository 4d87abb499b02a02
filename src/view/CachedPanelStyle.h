// A proxy of the application's style that draws line edit panels from a
// picture it keeps, rather than anew on every paint.
//
// The counter box is repainted after every generation, and a line edit
// repaints its whole panel even when only its text changed: the framed,
// anti-aliased panel costs more than the rest of the box's paint. A widget
// that fills its own background (autoFillBackground) always has the same
// pixels beneath its panel, so the picture of background and panel, drawn
// once for each size, state and palette, gives exactly the pixels that
// drawing them anew would.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

class CachedPanelStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;

private:
    // What the picture depends on.
    struct PanelKey {
        QSize size;
        int state = 0;
        qint64 palette = 0;
        qreal ratio = 0;
        bool operator==(const PanelKey &) const = default;
    };
    mutable QPixmap Panel;
    mutable PanelKey PanelDrawn;
};
