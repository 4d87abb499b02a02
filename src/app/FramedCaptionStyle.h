// Group boxes with the caption set into the frame's top line, as the
// layout's coordinates assume: the frame's top runs at half the caption's
// height, broken where the caption stands, and the controls the layout
// places from 16 pixels down lie inside the frame. Many styles (Fusion among
// them) draw the caption above a frame that starts a whole caption lower,
// straight through the top row of buttons.
//
// A proxy of the application's style that changes the group box alone: its
// frame and caption rectangles and its frame line, an etched line in the
// palette's dark and light colours. It paints the group boxes only and is set
// on no widget: a widget of a style other than the application's costs every
// repaint of a control inside it (the counter box, at each generation) many
// times over, so the boxes and their children keep the application's style.
#pragma once

#include <QProxyStyle>

class QGroupBox;

class FramedCaptionStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};

// Has box painted by a FramedCaptionStyle (owned by box) in place of its
// own style.
void SetCaptionIntoFrame(QGroupBox *box);
