#include "statisticsview/StatisticsWindow.h"

#include "control/Generations.h"
#include "engine/Board.h"
#include "ruleview/RuleDialog.h"
#include "ruleview/RuleText.h"
#include "statistics/GenerationStatistics.h"
#include "statisticsview/CensusTable.h"
#include "statisticsview/PopulationCurve.h"
#include "statisticsview/ToolWindowPlacement.h"
#include "view/BoardView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The rate is measured over spans of at least this long.
constexpr qint64 RateSpanMs = 500;

const QString None = QStringLiteral("-");

// During a run the window is redrawn at most this often: its curve and
// fields change with every refresh, and under X11 each redraw makes the
// program wait for the X server, which is busy drawing the board, so that
// redraws at the frame rate slowed the cycle by up to a quarter.
constexpr int RunRefreshMs = 250;

QLineEdit *Field(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

void Show(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

StatisticsWindow::StatisticsWindow(GenerationStatistics &statistics, QWidget *owner)
    : QWidget(owner, Qt::Tool)
    , Statistics(statistics)
    , Generation(Field(this))
    , Population(Field(this))
    , Births(Field(this))
    , Deaths(Field(this))
    , Rate(Field(this))
    , Settled(Field(this))
    , RuleShown(Field(this))
    , Curve(new PopulationCurve(statistics.Series(), this))
    , Census(new CensusTable(this))
    , CensusNote(new QLabel(TurnsShareCodesNote(), this))
    , StopBox(new QCheckBox(QStringLiteral("Stop when settled"), this))
    , Save(new QPushButton(QStringLiteral("Save CSV..."), this))
    , RefreshTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Statistics"));
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Generation:"), Generation);
    fields->addRow(QStringLiteral("Population:"), Population);
    fields->addRow(QStringLiteral("Births:"), Births);
    fields->addRow(QStringLiteral("Deaths:"), Deaths);
    fields->addRow(QStringLiteral("Generations per second:"), Rate);
    fields->addRow(QStringLiteral("Settled:"), Settled);
    fields->addRow(QStringLiteral("Rule:"), RuleShown);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(StopBox);
    buttons->addStretch();
    buttons->addWidget(Save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Curve, 1);
    layout->addWidget(Census, 1);
    // Published codes are the same for every turn and mirror image of an
    // object, which only an isotropic rule treats alike.
    CensusNote->setWordWrap(true);
    CensusNote->hide();
    layout->addWidget(CensusNote);
    layout->addLayout(buttons);
    // The check box keeps the focus when the window shows; the table comes last.
    setTabOrder(Save, Census);

    Statistics.SetStopWhenSettled(false);
    connect(StopBox, &QCheckBox::toggled, this, [this](bool on) {
        Statistics.SetStopWhenSettled(on);
        // Ticked during a run whose series has settled already: its proof
        // has passed and will not come again, so the run stops now.
        if (on && IsRunning()) {
            Statistics.FollowBoardOnShow();
            if (Statistics.Series().Settled())
                SimulationState.StopRequested = true;
        }
    });
    connect(Save, &QPushButton::clicked, this, &StatisticsWindow::saveRequested);

    RefreshTimer->setSingleShot(true);
    RefreshTimer->setTimerType(Qt::PreciseTimer);
    connect(RefreshTimer, &QTimer::timeout, this, &StatisticsWindow::refreshDue);
    SinceRefresh.start();
}

StatisticsWindow::~StatisticsWindow()
{
    CallAfterEachFlush(nullptr);
}

bool StatisticsWindow::event(QEvent *event)
{
    // The main window's shortcuts stay active in its tool windows, and Save
    // there saves the board: here the key is taken before any shortcut.
    const auto type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Save)) {
        event->accept();
        if (type == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            emit saveRequested();
        return true;
    }
    return QWidget::event(event);
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placed at each show, since the main window may have moved meanwhile;
    // not when the window system shows it again (a restore).
    if (!event->spontaneous() && parentWidget())
        PlaceToolWindowBeside(this, parentWidget());
    // Followed only while shown: a hidden window costs the generations
    // nothing.
    CallAfterEachFlush([this] { scheduleRefresh(); });
    qApp->installEventFilter(this);
    refresh();
    emit visibilityChanged(true);
}

void StatisticsWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    CallAfterEachFlush(nullptr);
    qApp->removeEventFilter(this);
    RefreshTimer->stop();
    emit visibilityChanged(false);
}

bool StatisticsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    auto *closing = static_cast<QWidget *>(watched);
    QWidget *owner = parentWidget();
    // The keyboard is the dialog's, or already this window's (Qt can hand
    // it here while the dialog blocks the owner).
    const QWidget *active = QApplication::activeWindow();
    if (owner && closing->windowType() == Qt::Dialog && (active == closing || active == this)
        && closing->parentWidget() && closing->parentWidget()->window() == owner && owner->isVisible()) {
        // Once the dialog has gone: the window system moves the focus then.
        QTimer::singleShot(0, owner, [owner] { owner->activateWindow(); });
    }
    return false;
}

int StatisticsWindow::frameMs() const
{
    const qreal rate = screen() ? screen()->refreshRate() : 0;
    return rate >= 1 ? int(std::ceil(1000 / rate)) : 16;
}

void StatisticsWindow::scheduleRefresh()
{
    if (RefreshTimer->isActive())
        return;
    RefreshTimer->start(int(std::max<qint64>(0, frameMs() - SinceRefresh.elapsed())));
}

void StatisticsWindow::refreshDue()
{
    // During a run the timer keeps watching at the frame rate, so that the
    // run's end shows at its next frame, but draws only every RunRefreshMs.
    if (IsRunning() && ShownRunning && SinceRefresh.elapsed() < RunRefreshMs) {
        RefreshTimer->start(frameMs());
        return;
    }
    refresh();
}

void StatisticsWindow::refresh()
{
    RefreshTimer->stop();
    SinceRefresh.restart();
    // A change that was not a generation starts a series here, at once.
    Statistics.FollowBoardOnShow();
    const BoardSeries &series = Statistics.Series();
    const GenerationFigures last = series.Last();
    Show(Generation, QString::number(series.GenerationAt(series.Length() - 1)));
    Show(Population, QString::number(last.Population));
    const bool generations = series.Length() > 1;
    Show(Births, generations ? QString::number(last.Births) : None);
    Show(Deaths, generations ? QString::number(last.Deaths) : None);
    const auto settled = series.Settled();
    Show(Settled, settled ? QString::fromStdString(DescribeSettling(*settled)) : QStringLiteral("Not yet"));
    // A MAP rule's text is longer than the field: its start shown, all of it
    // in the tooltip.
    if (const QString rule = RuleDialog::Title(GenerationRule()); RuleShown->text() != rule) {
        RuleShown->setText(rule);
        RuleShown->setCursorPosition(0);
        RuleShown->setToolTip(GenerationRule().IsIsotropic() ? QString() : rule);
    }

    const bool running = IsRunning();
    if (!running) {
        Show(Rate, None);
    } else if (!ShownRunning) {
        RateSpan.start();
        RateFrom = Statistics.GenerationsRecorded();
    } else if (RateSpan.elapsed() >= RateSpanMs) {
        const double seconds = RateSpan.nsecsElapsed() / 1e9;
        Show(Rate, QString::number(std::llround((Statistics.GenerationsRecorded() - RateFrom) / seconds)));
        RateSpan.start();
        RateFrom = Statistics.GenerationsRecorded();
    }
    ShownRunning = running;
    Census->followBoard(running, GenerationRule().Table());
    CensusNote->setVisible(!GenerationRule().IsIsotropic());
    if (running)
        RefreshTimer->start(frameMs());
    if (series.Revision() != DrawnRevision) {
        DrawnRevision = series.Revision();
        Curve->update();
    }
}
