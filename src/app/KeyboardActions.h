// The window's keys as actions: each key an action of the window, or of the
// one control it serves, on the platform's standard keys where it has them.
//
// An action of the window acts wherever the keyboard focus is in it, except
// where the focused control takes the key for itself first (through its
// shortcut override): a text box takes the editing keys for its own text,
// the read-only counter box only Copy.
//
// Qt's push buttons take Return only in dialogs; here Return and Enter (the
// keypad's) click a focused button, as Space does, and in a text box they
// click the button that acts on its text. One press gives one click: the
// key's auto-repeat while it is held adds none. Return with Ctrl, Alt or
// Shift, and every other key, keep Qt's meaning.
#pragma once

#include <QKeySequence>
#include <functional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QWidget;

// Adds action to window, calling act (its failures reported) each time it
// is triggered; returns action.
QAction *AddAction(QWidget *window, QAction *action, std::function<void()> act);

// A new action of window on the platform's keys for key, calling act (its
// failures reported); held down, a key acts once.
QAction *KeyAction(QWidget *window, QKeySequence::StandardKey key, std::function<void()> act);
// The same for keys the platform has no standard for.
QAction *KeyAction(QWidget *window, const QList<QKeySequence> &keys, std::function<void()> act);

// A new action of control on Return and Enter, while control has the focus:
// it clicks button (control itself, for a button), once a press.
QAction *ClickOnReturn(QWidget *control, QAbstractButton *button);

// Every key of redo, pressed in box, redoes the box's own typing: Qt's text
// box takes for itself only the platform's Redo keys (on X11 not Ctrl+Y),
// and would leave the others to redo.
void RedoTypingOnKeysOf(QLineEdit *box, const QAction *redo);
