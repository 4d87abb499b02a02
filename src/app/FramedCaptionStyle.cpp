#include "app/FramedCaptionStyle.h"

#include <QEvent>
#include <QGroupBox>
#include <QPainter>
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

namespace {

// Paints its group box with its own style, as QGroupBox::paintEvent does
// with the box's.
class CaptionIntoFramePainter : public QObject
{
public:
    explicit CaptionIntoFramePainter(QGroupBox *box)
        : QObject(box)
    {
        Style.setParent(this);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const auto *box = static_cast<QGroupBox *>(watched);
        // The option as QGroupBox::initStyleOption fills it for a box that is
        // neither checkable nor flat.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame;
        if (!option.text.isEmpty())
            option.subControls |= QStyle::SC_GroupBoxLabel;
        option.textColor = QColor(QRgb(Style.styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, box, nullptr)));
        QPainter painter(static_cast<QWidget *>(watched));
        Style.drawComplexControl(QStyle::CC_GroupBox, &option, &painter, box);
        return true;
    }

private:
    FramedCaptionStyle Style;
};

} // namespace

void SetCaptionIntoFrame(QGroupBox *box)
{
    new CaptionIntoFramePainter(box);
}
