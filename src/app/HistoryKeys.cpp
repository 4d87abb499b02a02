#include "app/HistoryKeys.h"

#include "app/ExceptionReport.h"
#include "history/History.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>

namespace {

// A writable text box takes Undo and Redo for its own text through its
// shortcut override, but only in the forms the platform names: Ctrl+Y,
// which X11 leaves out, would reach the board's Redo from there.
bool FocusInTextBox()
{
    const auto *box = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
    return box && !box->isReadOnly();
}

QList<QKeySequence> RedoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!keys.contains(key))
            keys << key;
    return keys;
}

void Bind(TForm1 *form, const QList<QKeySequence> &keys, void (*act)())
{
    auto *shortcut = new QShortcut(form);
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, form, [act] {
        if (!FocusInTextBox())
            ReportExceptions(act);
    });
}

// Ends a press step when no mouse button is held any more, wherever the
// release goes: the board, or whatever holds the mouse by then. The step
// closes once the release has been delivered, so that the cells a drag draws
// up to the release point are part of it.
class ReleaseWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
            ReleasePress();
            QTimer::singleShot(0, this, [] { ReportExceptions([] { EndPressStep(); }); });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void AttachHistoryKeys(TForm1 *form)
{
    AttachHistory(form);
    Bind(form, QKeySequence::keyBindings(QKeySequence::Undo), UndoStep);
    Bind(form, RedoKeys(), RedoStep);
    qApp->installEventFilter(new ReleaseWatch(form));
}
