// Tooltips: each control says what it does, in the description its layout
// gives it for assistive technologies; the slider says the pause it is set
// to, also while it is dragged, beside its handle. (The counter box builds
// its own, with its whole number: widgets/CounterBox.h.)
#pragma once

#include <QList>
#include <QString>

class QSlider;
class QWidget;

// Gives every widget inside window that has an accessible description that
// description as its tooltip, except the widgets in without (the drawing
// area, where a tooltip would get in the way of editing).
void ShowDescriptionsAsToolTips(QWidget *window, const QList<QWidget *> &without);

// "Pause after each generation: <ms> ms".
QString PauseToolTip(int ms);

// Keeps slider's tooltip at PauseToolTip of its value, and shows it beside
// the handle whenever the value changes while the handle is held down, so
// that it follows a drag. Touches nothing else the slider's value drives.
void ShowPauseAsToolTip(QSlider *slider);
