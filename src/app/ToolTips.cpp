#include "app/ToolTips.h"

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
