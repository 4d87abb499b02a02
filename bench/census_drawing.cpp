// Drawing on a boiling board with the statistics window open: the real main
// window (offscreen unless QT_QPA_PLATFORM says otherwise), the statistics
// window shown, the soup of seed 1 at generation 100 laid, then a drag with
// the left button held that moves one cell a frame along a row through the
// soup. Prints how long each refresh of the statistics window keeps the
// user-interface thread, how late a timer of the window fires (how long a
// click would wait) while the drag goes on, and how long after the drag's
// release the census of the final board is shown.
//
//   brevanor_census_drawing [frames]
#include "app/Unit1.h"
#include "engine/PlaneRule.h"
#include "statisticsview/CensusTable.h"
#include "statisticsview/StatisticsWindow.h"
#include "view/BoardView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int FrameMs = 16;
constexpr int TickMs = 4;
constexpr int SoupAge = 100;
constexpr int DragRow = 50;

void LaySoup()
{
    std::mt19937 random(1);
    for (auto &column : CurrentPlane)
        for (auto &cell : column)
            cell = random() % 2;
    Plane next;
    for (int generation = 0; generation < SoupAge; ++generation) {
        AdvancePlane(CurrentPlane, next, Rule::Conway(), generation);
        std::memcpy(CurrentPlane, next, sizeof next);
    }
    SimulationState.GenerationCount = 0;
    PaintWholeBoard();
}

void SendMouse(QEvent::Type type, int cellX, Qt::MouseButtons buttons)
{
    QWidget *area = Form1->PaintBox1;
    const QPointF at(cellX * CellSize + CellSize / 2.0, DragRow * CellSize + CellSize / 2.0);
    QMouseEvent event(type, at, area->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

// Times the refreshes of the statistics window: from the delivery of its
// refresh timer's event to the end of the refresh, which runs in a slot
// connected before the one that stops the clock.
class RefreshClock : public QObject
{
public:
    explicit RefreshClock(QTimer *timer)
    {
        timer->installEventFilter(this);
        connect(timer, &QTimer::timeout, this, [this] { Ms.push_back(Started.nsecsElapsed() / 1e6); });
    }

    std::vector<double> Ms;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            Started.start();
        return false;
    }

private:
    QElapsedTimer Started;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Max(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void Settle(int ms)
{
    QElapsedTimer waiting;
    waiting.start();
    while (waiting.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 90;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    Form1 = new TForm1;
    Form1->show();
    QElapsedTimer waiting;
    waiting.start();
    while (!Form1->windowHandle()->isExposed() && waiting.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (QAction *action : Form1->actions())
        if (action->text() == QLatin1String("Statistics"))
            action->trigger();
    auto *statistics = Form1->findChild<StatisticsWindow *>();
    if (!statistics || !statistics->isVisible()) {
        std::fprintf(stderr, "brevanor_census_drawing: the statistics window did not show\n");
        return 1;
    }
    auto *refreshTimer = statistics->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    if (!refreshTimer) {
        std::fprintf(stderr, "brevanor_census_drawing: no refresh timer\n");
        return 1;
    }
    LaySoup();
    Settle(300);

    RefreshClock refreshes(refreshTimer);
    std::vector<double> lateness;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (sinceTick.isValid())
            lateness.push_back(std::max(0.0, sinceTick.nsecsElapsed() / 1e6 - TickMs));
        sinceTick.restart();
    });
    ticks.start(TickMs);

    int frame = 0;
    QTimer moves;
    moves.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceRelease;
    QObject::connect(&moves, &QTimer::timeout, [&] {
        ++frame;
        if (frame < frames) {
            SendMouse(QEvent::MouseMove, frame % PlaneSize, Qt::LeftButton);
            return;
        }
        SendMouse(QEvent::MouseButtonRelease, frame % PlaneSize, Qt::NoButton);
        moves.stop();
        sinceRelease.start();
    });
    SendMouse(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    moves.start(FrameMs);
    while (moves.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ticks.stop();

    // The census of the board the drag ended on.
    CensusTable *table = statistics->censusTable();
    Plane drawn;
    std::memcpy(drawn, CurrentPlane, sizeof drawn);
    const Census expected = TakeCensus(drawn);
    while ((table->counting() || table->census().Objects.size() != expected.Objects.size())
           && sinceRelease.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double shownMs = sinceRelease.nsecsElapsed() / 1e6;

    std::printf("frames %d\nlive-cells %d\n", frame, CountLiveCells(CurrentPlane));
    std::printf("refreshes %zu\nrefresh-ms-median %.2f\nrefresh-ms-max %.2f\n", refreshes.Ms.size(),
                Median(refreshes.Ms), Max(refreshes.Ms));
    std::printf("answer-ms-median %.2f\nanswer-ms-max %.2f\n", Median(lateness), Max(lateness));
    std::printf("census-shown-after-release-ms %.1f\n", shownMs);
    delete Form1;
    Form1 = nullptr;
    return 0;
}
