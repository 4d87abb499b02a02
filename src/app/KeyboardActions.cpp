#include "app/KeyboardActions.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace {

bool IsPlainReturn(const QKeyEvent *key)
{
    // The keypad's Enter carries the keypad modifier; anything more is
    // another shortcut.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Watches one control and clicks its button on a plain Return press.
class ReturnClicks : public QObject
{
public:
    ReturnClicks(QWidget *control, QAbstractButton *button)
        : QObject(control), Button(button)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if ((!press && event->type() != QEvent::KeyRelease) || !IsPlainReturn(static_cast<QKeyEvent *>(event)))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!press) {
            LastRelease = key->timestamp();
            return false;
        }
        // X repeats a held key as a release and a press of the same time.
        // Qt marks the press as a repeat only when both are already queued
        // together, which a busy program can miss.
        const bool repeat = key->isAutoRepeat() || (key->timestamp() != 0 && key->timestamp() == LastRelease);
        // The press is taken whole, its repeats included, so that neither a
        // button's nor a text box's own handling of Return adds to the click.
        if (!repeat && Button)
            Button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> Button;
    // The time of the last release of Return or Enter here (0: none yet).
    quint64 LastRelease = 0;
};

} // namespace

void ClickOnReturn(QWidget *control, QAbstractButton *button)
{
    new ReturnClicks(control, button);
}

void ClickButtonsOnReturn(QWidget *window)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        ClickOnReturn(button, button);
}

void ClickOnEscape(QWidget *window, QAbstractButton *button)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}
