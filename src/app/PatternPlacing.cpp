#include "app/PatternPlacing.h"

#include "app/ExceptionReport.h"
#include "engine/Board.h"
#include "history/History.h"
#include "widgets/BoardWidget.h"
#include "widgets/PlacingPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// While a pattern is held, the text box leaves the placing keys (plain
// letters, which it would otherwise type) to the window's actions.
class LeavePlacingKeys : public QObject
{
public:
    LeavePlacingKeys(QLineEdit *box, const PatternPlacing *placing)
        : QObject(box)
        , Placing(placing)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!Placing->isPlacing() || event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool placingKey = (key->key() == Qt::Key_R && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier))
            || ((key->key() == Qt::Key_M || key->key() == Qt::Key_F) && modifiers == Qt::NoModifier);
        // Not accepted: the shortcut goes to the window's action.
        return placingKey;
    }

private:
    const PatternPlacing *Placing;
};

} // namespace

PatternPlacing::PatternPlacing(BoardWidget *board, QLineEdit *textBox, BoardHistory &history, QWidget *parent)
    : QObject(parent)
    , Board(board)
    , History(history)
    , Preview(new PlacingPreview(board))
    , Parent(parent)
{
    connect(board, &BoardWidget::PressDiverted, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        ReportExceptions([&] { placeHeldAt(x, y); });
    });
    connect(board, &BoardWidget::PointerOver, this, [this](int x, int y) { ReportExceptions([&] { follow(x, y); }); });
    new LeavePlacingKeys(textBox, this);
}

void PatternPlacing::showHeld()
{
    Preview->showCells(PlacedCells(*Held, AtX, AtY));
}

void PatternPlacing::placeHeldAt(int x, int y)
{
    if (!Held)
        return;
    const PlacingPattern pattern = std::move(*Held);
    cancel();
    History.RecordStep(QStringLiteral("Place Pattern"), [&] { PlacePattern(pattern, x, y); });
}

void PatternPlacing::follow(int x, int y)
{
    if (!Held)
        return;
    AtX = x;
    AtY = y;
    showHeld();
}

bool PatternPlacing::begin(const std::string &patternText)
{
    PlacingPattern pattern;
    const PatternReadResult result = ReadPlacingPattern(patternText, pattern);
    if (!result.Accepted) {
        QMessageBox::warning(Parent, QStringLiteral("Brevanor"), QString::fromStdString(result.Message));
        return false;
    }
    begin(pattern);
    return true;
}

void PatternPlacing::begin(const PlacingPattern &pattern)
{
    if (!Held) {
        const std::optional<QPoint> over = Board->cellAt(Board->mapFromGlobal(QCursor::pos()));
        AtX = over ? over->x() : PlaneSize / 2;
        AtY = over ? over->y() : PlaneSize / 2;
    }
    Held = pattern;
    Board->divertPresses(true);
    Board->setMouseTracking(true);
    showHeld();
}

void PatternPlacing::beginFromClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        QMessageBox::warning(Parent, QStringLiteral("Brevanor"),
                             QStringLiteral("The clipboard holds no text to read as a pattern."));
        return;
    }
    begin(text.toStdString());
}

bool PatternPlacing::change(HeldChange change)
{
    if (!Held)
        return false;
    switch (change) {
    case HeldChange::TurnClockwise: Held = TurnedClockwise(*Held); break;
    case HeldChange::TurnAnticlockwise: Held = TurnedAnticlockwise(*Held); break;
    case HeldChange::MirrorLeftRight: Held = MirroredLeftRight(*Held); break;
    case HeldChange::MirrorTopBottom: Held = MirroredTopBottom(*Held); break;
    }
    showHeld();
    return true;
}

void PatternPlacing::cancel()
{
    if (!Held)
        return;
    Held.reset();
    Board->divertPresses(false);
    Board->setMouseTracking(false);
    Preview->clear();
}
