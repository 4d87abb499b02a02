// Tooltips: each control says what it does, in the description its layout
// gives it for assistive technologies; the slider says the pause it is set
// to, also while it is dragged, beside its handle; and the counter box says
// its whole number, which may be wider than the box.
#pragma once

#include <QList>
#include <QString>

class QLineEdit;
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

// "<description>: <text>", text without its leading and trailing blanks;
// just the description while text is blank.
QString TextToolTip(const QString &description, const QString &text);

// Answers each tooltip request over box with TextToolTip of its accessible
// description and its text at that moment. Nothing is done while the text
// changes, so that the box can be written at any rate for free.
void ShowTextAsToolTip(QLineEdit *box);
