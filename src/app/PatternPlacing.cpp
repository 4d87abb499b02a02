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
#include <QShortcut>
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

enum class PlacingKey { None, TurnClockwise, TurnAnticlockwise, MirrorLeftRight, MirrorTopBottom, LetGo };

PlacingKey KeyOf(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    if (modifiers != Qt::NoModifier && !shift)
        return PlacingKey::None;
    switch (key->key()) {
    case Qt::Key_R:
        return shift ? PlacingKey::TurnAnticlockwise : PlacingKey::TurnClockwise;
    case Qt::Key_M:
        return shift ? PlacingKey::None : PlacingKey::MirrorLeftRight;
    case Qt::Key_F:
        return shift ? PlacingKey::None : PlacingKey::MirrorTopBottom;
    case Qt::Key_Escape:
        return shift ? PlacingKey::None : PlacingKey::LetGo;
    default:
        return PlacingKey::None;
    }
}

void Act(PlacingKey key)
{
    switch (key) {
    case PlacingKey::TurnClockwise:
        Held = TurnedClockwise(*Held);
        break;
    case PlacingKey::TurnAnticlockwise:
        Held = TurnedAnticlockwise(*Held);
        break;
    case PlacingKey::MirrorLeftRight:
        Held = MirroredLeftRight(*Held);
        break;
    case PlacingKey::MirrorTopBottom:
        Held = MirroredTopBottom(*Held);
        break;
    case PlacingKey::LetGo:
        CancelPlacing();
        return;
    case PlacingKey::None:
        return;
    }
    ShowHeld();
}

// While a pattern is held, takes its keys from every control of the window
// before the control's own handling and the window's shortcuts: a text box
// would type them, and Escape would click Stop.
class PlacingKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!Held || (type != QEvent::ShortcutOverride && type != QEvent::KeyPress))
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != Form1)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const PlacingKey placing = KeyOf(key);
        if (placing == PlacingKey::None)
            return false;
        // Accepting the override keeps the shortcuts from the key, which then
        // comes as a press.
        event->accept();
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            ReportExceptions([placing] { Act(placing); });
        return true;
    }
};

QPointer<PlacingKeys> Keys;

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
    auto *fromClipboard = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), form,
                                        [] { ReportExceptions([] { BeginPlacingFromClipboard(); }); });
    fromClipboard->setAutoRepeat(false);
    QObject::connect(form->PaintBox1, &BoardWidget::PressDiverted, form,
                     [](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
                         ReportExceptions([&] { PlaceHeldAt(X, Y); });
                     });
    QObject::connect(form->PaintBox1, &BoardWidget::PointerOver, form,
                     [](int X, int Y) { ReportExceptions([&] { Follow(X, Y); }); });
    Keys = new PlacingKeys(form);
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
    if (Keys)
        qApp->installEventFilter(Keys);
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

bool IsPlacing()
{
    return Held.has_value();
}

void CancelPlacing()
{
    if (!Held)
        return;
    Held.reset();
    if (Keys)
        qApp->removeEventFilter(Keys);
    BoardWidget *board = Form1->PaintBox1;
    board->divertPresses(false);
    board->setMouseTracking(false);
    board->hidePreview();
}
