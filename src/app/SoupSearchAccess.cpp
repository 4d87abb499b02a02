#include "app/SoupSearchAccess.h"

#include "app/ExceptionReport.h"
#include "app/Unit1.h"
#include "census/Census.h"
#include "engine/Board.h"
#include "engine/Rule.h"
#include "history/History.h"
#include "searchview/SoupSearchWindow.h"
#include "statisticsview/ToolWindowPlacement.h"
#include "seeding/PatternLoading.h"

#include <QAction>
#include <QEvent>
#include <QUndoStack>

std::vector<ObjectCount> CensusOfSoup(const Plane &board, const RuleTable &rule)
{
    std::vector<ObjectCount> objects;
    for (const CensusEntry &entry : TakeCensus(board, rule).Entries)
        objects.push_back({entry.Apgcode.empty() ? std::string("unsettled") : entry.Apgcode, entry.Count});
    return objects;
}

SoupSearchAccess::SoupSearchAccess(TForm1 *form, BoardHistory &history)
    : QObject(form)
    , Form(form)
    , History(history)
    , Toggle(new QAction(QStringLiteral("Soup Search"), form))
{
    Toggle->setCheckable(true);
    // Its key, given by the window's list of actions, works in both windows.
    Toggle->setShortcutContext(Qt::WindowShortcut);
    Toggle->setAutoRepeat(false);
    form->addAction(Toggle);
    connect(Toggle, &QAction::triggered, this, [this](bool shown) { ReportExceptions([&] { show(shown); }); });
}

SoupSearchWindow *SoupSearchAccess::window()
{
    if (!Window) {
        Window = new SoupSearchWindow(Form, CensusOfSoup, [](const std::string &code) {
            return QString::fromStdString(CommonName(code));
        });
        Window->addAction(Toggle);
        Window->setRuleSource([] { return GenerationRule(); });
        // Every change of rule is a step of the history, or its undo or redo.
        connect(History.Stack(), &QUndoStack::indexChanged, Window, &SoupSearchWindow::showRule);
        connect(Window, &SoupSearchWindow::soupChosen, this,
                [this](std::int64_t index) { ReportExceptions([&] { loadSoup(index); }); });
        Window->installEventFilter(this);
    }
    return Window;
}

void SoupSearchAccess::show(bool shown)
{
    SoupSearchWindow *search = window();
    if (!shown) {
        search->hide();
        return;
    }
    // Beside the main window, clear of it where the screen has room, as the
    // statistics window: placed at each show, since either may have moved.
    if (!search->isVisible())
        PlaceToolWindowBeside(search, Form);
    search->show();
    search->raise();
    search->activateWindow();
}

bool SoupSearchAccess::eventFilter(QObject *watched, QEvent *event)
{
    // The key's check follows the window, closed by its own title bar too.
    if (watched == Window && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        Toggle->setChecked(event->type() == QEvent::Show);
    return QObject::eventFilter(watched, event);
}

void SoupSearchAccess::loadSoup(std::int64_t index)
{
    Plane board;
    Window->soupBoard(index, board);
    // The soup runs again under the rule it was searched under.
    const Rule searched = Window->searchedRule();
    History.RecordStep([&] {
        if (GenerationRule() != searched)
            SetGenerationRule(searched);
        LoadBoard(board);
    });
}
