// Keys of the main window beyond Qt's own: Return and Enter act on the focused
// control, and one key stops a run from anywhere in the window.
//
// Qt's push buttons take Return only in dialogs; here Return and Enter (the
// keypad's) click a focused button, as Space does, and in a text box they
// click the button that acts on its text. One press gives one click: the
// key's auto-repeat while it is held adds none. Return with Ctrl, Alt or
// Shift, and every other key, keep Qt's meaning.
#pragma once

class QAbstractButton;
class QWidget;

// Return or Enter on control clicks button (control itself, for a button).
void ClickOnReturn(QWidget *control, QAbstractButton *button);

// Return or Enter on every push button within window clicks that button.
void ClickButtonsOnReturn(QWidget *window);

// Escape anywhere in window, whichever control has the focus, clicks button.
// The click runs also while generations run, at their next pass over the
// window's events.
void ClickOnEscape(QWidget *window, QAbstractButton *button);
