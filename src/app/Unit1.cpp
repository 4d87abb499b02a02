#include "app/Unit1.h"

#include "view/BoardView.h"
#include "platform/EdgePresses.h"
#include "editing/Editing.h"
#include "app/AboutBox.h"
#include "app/BoardPictures.h"
#include "app/ExceptionReport.h"
#include "app/FramedCaptionStyle.h"
#include "app/GalleryAccess.h"
#include "control/Generations.h"
#include "app/HelpBox.h"
#include "history/History.h"
#include "app/KeyboardActions.h"
#include "app/PatternFiles.h"
#include "app/PatternPlacing.h"
#include "app/PatternTransfer.h"
#include "app/RuleChoice.h"
#include "engine/Random.h"
#include "app/ScrollRepaint.h"
#include "seeding/TextPattern.h"
#include "app/SoupSearchAccess.h"
#include "app/StatisticsAccess.h"
#include "app/ToolTips.h"
#include "app/WindowMenu.h"
#include "platform/WindowPlacement.h"
#include "platform/WindowSize.h"
#include "widgets/WindowSurface.h"

#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
#include <QFont>
#include <QWindow>

TForm1 *Form1 = nullptr;

void SubstituteLayoutFont()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    // After the layout's connection of MouseDown, so that a drag starts from
    // the state its press has given the cell.
    connect(PaintBox1, &BoardWidget::MouseDown, this, &TForm1::PaintBox1BeginDrag);
    connect(PaintBox1, &BoardWidget::MouseMove, this, &TForm1::PaintBox1MouseMove);
    connect(PaintBox1, &BoardWidget::MouseUp, this, &TForm1::PaintBox1MouseUp);
    connect(PaintBox1, &BoardWidget::AllButtonsUp, this, &TForm1::PaintBox1AllButtonsUp);
    move(249, 128);
    KeepOnScreen(this);
    AttachBoardSurface(new WindowSurface(PaintBox1, EditIterations));
    SetCaptionIntoFrame(GroupBoxReset);
    SetCaptionIntoFrame(GroupBoxControl);
    ShowDescriptionsAsToolTips(this, {PaintBox1});
    ShowPauseAsToolTip(TrackBar1);
    History = new BoardHistory(this);
    Transfer = new PatternTransfer(*History, this);
    new PatternDrops(PaintBox1, *Transfer);
    Pictures = new BoardPictures(PaintBox1, this);
    Files = new PatternFiles(*Transfer, *Pictures, this);
    Placing = new PatternPlacing(PaintBox1, EditTextEntered, *History, this);
    Gallery = new GalleryAccess(this, *Transfer, *Placing);
    Statistics = new StatisticsAccess(this);
    SoupSearch = new SoupSearchAccess(this, *History);
    Rules = new RuleChoice(this, EditIterations, *History);
    CallOnScroll(ClientScroller, this, [this] { FormPaint(); });
    createActions(Statistics->toggleAction());
}

// Every action of the window, with its menu entry, its keys and its help,
// then the menu button that lists them. An action of the window acts
// wherever the focus is, but where the focused control takes its key first:
// the text box its editing keys, the counter box Copy (KeyboardActions.h).
void TForm1::createActions(QAction *statistics)
{
    Actions = new WindowActions(this);
    WindowActions &list = *Actions;
    using enum ActionGroup;
    list.add(File, "Open...", QKeySequence::Open, "opens a pattern file", [this] { Files->open(); });
    list.add(File, "Save...", QKeySequence::Save, "saves: .rle, .cells or .png", [this] { Files->save(); });
    list.add(File, "Save Animation...", Qt::CTRL | Qt::SHIFT | Qt::Key_S, "saves generations as a GIF",
             [this] { Pictures->saveAnimation(); });
    list.add(File, "Copy Picture", Qt::CTRL | Qt::SHIFT | Qt::Key_C, "copies a picture of the board",
             [this] { Pictures->copyPicture(); });
    list.add(Edit, History->CreateUndoAction(this), "undoes the last change", [this] { History->UndoStep(); });
    const QAction *redo = list.add(Edit, History->CreateRedoAction(this), "redoes it", [this] { History->RedoStep(); });
    list.add(Edit, "Copy", QKeySequence::Copy, "copies the board as RLE", [this] { Transfer->copyBoard(); });
    list.add(Edit, "Paste", QKeySequence::Paste, "loads the clipboard's pattern", [this] { Transfer->pastePattern(); });
    list.add(Edit, "Place", Qt::CTRL | Qt::SHIFT | Qt::Key_V, "holds the clipboard's pattern",
             [this] { Placing->beginFromClipboard(); });
    list.add(Board, "Gallery", Qt::CTRL | Qt::Key_G, "opens the pattern gallery", [this] { Gallery->show(); });
    list.add(Board, statistics, Qt::CTRL | Qt::Key_I, "statistics (or counter's menu)");
    list.add(Board, SoupSearch->toggleAction(), Qt::CTRL | Qt::Key_F, "the soup search");
    list.add(Board, "Rule...", Qt::CTRL | Qt::Key_R, "chooses the rule", [this] { Rules->Choose(); });
    list.add(Help, "Keys and Help", QKeySequence::HelpContents, "shows this help", [this] { ShowHelpBox(this, *Actions); });
    list.add(Help, "About Brevanor", {}, "the version and the licences", [this] { ShowAboutBox(this); });
    list.add(Held, "Turn", Qt::Key_R, "turns it a quarter turn", [this] { Placing->change(HeldChange::TurnClockwise); });
    list.add(Held, "Turn Back", Qt::SHIFT | Qt::Key_R, "turns it back",
             [this] { Placing->change(HeldChange::TurnAnticlockwise); });
    list.add(Held, "Mirror", Qt::Key_M, "mirrors it left to right", [this] { Placing->change(HeldChange::MirrorLeftRight); });
    list.add(Held, "Flip", Qt::Key_F, "mirrors it top to bottom", [this] { Placing->change(HeldChange::MirrorTopBottom); });
    // Escape lets go of a pattern held for placing, and else stops a run.
    list.add(Held, "Let Go", QKeySequence::Cancel, "lets it go, or stops a run",
             [this] { Placing->isPlacing() ? Placing->cancel() : ButtonStop->click(); });
    AddMenuButton(ClientArea, list);
    for (QPushButton *button : findChildren<QPushButton *>())
        ClickOnReturn(button, button);
    ClickOnReturn(EditTextEntered, ButtonConvertToBitPattern);
    RedoTypingOnKeysOf(EditTextEntered, redo);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A restore from the minimised state is a spontaneous show: the board
    // stays as it is, and the expose that follows repaints it.
    if (event->spontaneous())
        return;
    // Only the window system's own exposes mean the screen lost the board;
    // the program's flushes never raise one.
    windowHandle()->installEventFilter(this);
    KeepWindowSize(this, ClientArea->size());
    CorrectEdgePresses(this, PaintBox1);
    FormShow();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The window stays on screen until the process ends. During a run the
    // main loop is not reached until the run stops, and only then does the
    // program end.
    event->ignore();
    QCoreApplication::exit(0);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        FormPaint();
    return QWidget::eventFilter(watched, event);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    ReportExceptions([&] {
        History->BeginPressStep();
        ToggleCellAt(X, Y);
    });
}

void TForm1::ButtonRunClick()
{
    ReportExceptions([this] {
        History->RecordRun([] {
            SimulationState.StopRequested = false;
            RunUntilStopped();
        });
    });
}

void TForm1::ButtonStepClick()
{
    ReportExceptions([this] {
        History->RecordGeneration([] {
            SimulationState.StopRequested = true;
            RunOneGeneration();
        });
    });
}

void TForm1::ButtonStopClick()
{
    SimulationState.StopRequested = true;
}

void TForm1::FormPaint()
{
    ReportExceptions([] { PaintWholeBoard(); });
}

void TForm1::FormShow()
{
    ReportExceptions([] {
        SeedRandomFromClock();
        FillBoard(FillRandom);
    });
}

void TForm1::ButtonRandomClick()
{
    ReportExceptions([this] { History->RecordStep(QStringLiteral("Reset"), [] { FillBoard(FillRandom); }); });
}

void TForm1::ButtonDeadClick()
{
    ReportExceptions([this] { History->RecordStep(QStringLiteral("Reset"), [] { FillBoard(FillDead); }); });
}

void TForm1::ButtonAliveClick()
{
    ReportExceptions([this] { History->RecordStep(QStringLiteral("Reset"), [] { FillBoard(FillAlive); }); });
}

void TForm1::TrackBar1Change()
{
    SimulationState.StepDelayMs = TrackBar1->value();
}

void TForm1::ButtonConvertToBitPatternClick()
{
    ReportExceptions([this] {
        History->RecordStep(QStringLiteral("Text Pattern"), [this] { ConvertTextToPattern(EditTextEntered->text()); });
    });
}

void TForm1::PaintBox1BeginDrag(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    ReportExceptions([&] { Drag.Begin(Button, X, Y); });
}

void TForm1::PaintBox1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers, int X, int Y)
{
    ReportExceptions([&] { Drag.MoveTo(Buttons.toInt(), X, Y); });
}

void TForm1::PaintBox1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    ReportExceptions([&] { Drag.End(Button, X, Y); });
}

void TForm1::PaintBox1AllButtonsUp()
{
    ReportExceptions([this] {
        History->ReleasePress();
        History->EndPressStep();
    });
}
