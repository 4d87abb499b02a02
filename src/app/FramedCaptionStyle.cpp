#include "FramedCaptionStyle.h"

#include <QGroupBox>
#include <QStyleOption>

// QCommonStyle, the base of every proxy, already lays a group box out this
// way when the caption is centred on the frame's top line: its frame starts
// at half the caption's height, its caption stands 8 pixels in from the left
// edge, and the frame is clipped around the caption. The proxy routes the
// group box to that code instead of the proxied style's.

int FramedCaptionStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const
{
    if (hint == SH_GroupBox_TextLabelVerticalAlignment)
        return Qt::AlignVCenter;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect FramedCaptionStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                         SubControl part, const QWidget *widget) const
{
    if (control == CC_GroupBox)
        return QCommonStyle::subControlRect(control, option, part, widget);
    return QProxyStyle::subControlRect(control, option, part, widget);
}

void FramedCaptionStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                            QPainter *painter, const QWidget *widget) const
{
    if (control == CC_GroupBox) {
        QCommonStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void FramedCaptionStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    // Some styles draw the group box frame lower than the rectangle they are
    // given; the common one draws it on that rectangle's edge.
    if (element == PE_FrameGroupBox) {
        QCommonStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SetCaptionIntoFrame(QGroupBox *box)
{
    auto *style = new FramedCaptionStyle;
    style->setParent(box);
    box->setStyle(style);
}
