#include "app/ToolTips.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWidget>

namespace {

// Where the handle's centre lies across the slider, as the style places it.
int HandleCentre(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    const int length = slider->style()->pixelMetric(QStyle::PM_SliderLength, &option, slider);
    const bool horizontal = slider->orientation() == Qt::Horizontal;
    const int span = (horizontal ? slider->width() : slider->height()) - length;
    return QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), slider->sliderPosition(), span,
                                           horizontal && slider->layoutDirection() == Qt::RightToLeft)
        + length / 2;
}

void FollowHandle(QSlider *slider)
{
    const QPoint below = slider->orientation() == Qt::Horizontal
        ? QPoint(HandleCentre(slider), slider->height())
        : QPoint(slider->width(), HandleCentre(slider));
    QToolTip::showText(slider->mapToGlobal(below), slider->toolTip(), slider);
}

// Builds box's tooltip when it is asked for.
class TextTips : public QObject
{
public:
    explicit TextTips(QLineEdit *box)
        : QObject(box), Box(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        // Hidden again once the pointer leaves the box.
        QToolTip::showText(help->globalPos(), TextToolTip(Box->accessibleDescription(), Box->text()), Box,
                           Box->rect());
        return true;
    }

private:
    QLineEdit *Box;
};

} // namespace

void ShowDescriptionsAsToolTips(QWidget *window, const QList<QWidget *> &without)
{
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (!widget->accessibleDescription().isEmpty() && !without.contains(widget))
            widget->setToolTip(widget->accessibleDescription());
}

QString PauseToolTip(int ms)
{
    return QStringLiteral("Pause after each generation: %1 ms").arg(ms);
}

void ShowPauseAsToolTip(QSlider *slider)
{
    slider->setToolTip(PauseToolTip(slider->value()));
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider](int value) {
        slider->setToolTip(PauseToolTip(value));
        if (slider->isSliderDown())
            FollowHandle(slider);
    });
    QObject::connect(slider, &QSlider::sliderPressed, slider, [slider] { FollowHandle(slider); });
}

QString TextToolTip(const QString &description, const QString &text)
{
    const QString shown = text.trimmed();
    if (shown.isEmpty())
        return description;
    return description.isEmpty() ? shown : description + QStringLiteral(": ") + shown;
}

void ShowTextAsToolTip(QLineEdit *box)
{
    new TextTips(box);
}
