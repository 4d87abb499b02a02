#include "app/PatternPlacing.h"

#include "app/ExceptionReport.h"
#include "engine/Board.h"
#include "history/History.h"
#include "placing/Placing.h"
#include "app/Unit1.h"
#include "view/BoardView.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <optional>

namespace {

std::optional<PlacingPattern> Held;
// The cell that the held pattern's middle stands on.
int AtX = 0;
int AtY = 0;

void ShowHeld()
{
    Form1->PaintBox1->showPreview(PlacedCells(*Held, AtX, AtY));
}


// While a pattern is held, the text box leaves the placing keys (plain
// letters, which it would otherwise type) to the window's actions.
class LeavePlacingKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!Held || event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool placingKey = (key->key() == Qt::Key_R && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier))
            || ((key->key() == Qt::Key_M || key->key() == Qt::Key_F) && modifiers == Qt::NoModifier);
        // Not accepted: the shortcut goes to the window's action.
        return placingKey;
    }
};

void PlaceHeldAt(int X, int Y)
{
    if (!Held || X < 0 || X >= BoardPixels || Y < 0 || Y >= BoardPixels)
        return;
    const PlacingPattern pattern = std::move(*Held);
    CancelPlacing();
    RecordStep([&] { PlacePattern(pattern, X / CellSize, Y / CellSize); });
}

void Follow(int X, int Y)
{
    if (!Held || X < 0 || X >= BoardPixels || Y < 0 || Y >= BoardPixels)
        return;
    AtX = X / CellSize;
    AtY = Y / CellSize;
    ShowHeld();
}

} // namespace

void AttachPatternPlacing(TForm1 *form)
{
    QObject::connect(form->PaintBox1, &BoardWidget::PressDiverted, form,
                     [](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
                         ReportExceptions([&] { PlaceHeldAt(X, Y); });
                     });
    QObject::connect(form->PaintBox1, &BoardWidget::PointerOver, form,
                     [](int X, int Y) { ReportExceptions([&] { Follow(X, Y); }); });
    form->EditTextEntered->installEventFilter(new LeavePlacingKeys(form->EditTextEntered));
    // A window made anew starts with nothing in hand.
    QObject::connect(form, &QObject::destroyed, [] { Held.reset(); });
}

bool BeginPlacing(const std::string &patternText)
{
    PlacingPattern pattern;
    const PatternReadResult result = ReadPlacingPattern(patternText, pattern);
    if (!result.Accepted) {
        QMessageBox::warning(Form1, QStringLiteral("Brevanor"), QString::fromStdString(result.Message));
        return false;
    }
    BeginPlacing(pattern);
    return true;
}

void BeginPlacing(const PlacingPattern &pattern)
{
    BoardWidget *board = Form1->PaintBox1;
    if (!Held) {
        const QPoint pointer = board->mapFromGlobal(QCursor::pos());
        const bool over = board->rect().contains(pointer);
        AtX = over ? pointer.x() / CellSize : PlaneSize / 2;
        AtY = over ? pointer.y() / CellSize : PlaneSize / 2;
    }
    Held = pattern;
    board->divertPresses(true);
    board->setMouseTracking(true);
    ShowHeld();
}

void BeginPlacingFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        QMessageBox::warning(Form1, QStringLiteral("Brevanor"),
                             QStringLiteral("The clipboard holds no text to read as a pattern."));
        return;
    }
    BeginPlacing(text.toStdString());
}

bool ChangeHeldPattern(HeldChange change)
{
    if (!Held)
        return false;
    switch (change) {
    case HeldChange::TurnClockwise: Held = TurnedClockwise(*Held); break;
    case HeldChange::TurnAnticlockwise: Held = TurnedAnticlockwise(*Held); break;
    case HeldChange::MirrorLeftRight: Held = MirroredLeftRight(*Held); break;
    case HeldChange::MirrorTopBottom: Held = MirroredTopBottom(*Held); break;
    }
    ShowHeld();
    return true;
}

bool IsPlacing()
{
    return Held.has_value();
}

void CancelPlacing()
{
    if (!Held)
        return;
    Held.reset();
    BoardWidget *board = Form1->PaintBox1;
    board->divertPresses(false);
    board->setMouseTracking(false);
    board->hidePreview();
}
