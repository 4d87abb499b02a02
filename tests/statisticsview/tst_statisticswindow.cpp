// The statistics window on the real main window: its key and menu entry,
// how it follows the board, "Stop when settled", and the CSV it saves.
// Boards are checked against the plain Life rule of FormDriver.h.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "app/StatisticsAccess.h"
#include "control/Generations.h"
#include "engine/Random.h"
#include "statisticsview/PopulationCurve.h"
#include "statisticsview/StatisticsWindow.h"
#include "statisticsview/ToolWindowPlacement.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDialog>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>


namespace {

StatisticsWindow *Window()
{
    return Form1->findChild<StatisticsWindow *>();
}

void OpenWindow()
{
    ActivateForm1();
    QTest::keyClick(Form1, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
}

// Lays board as a load does: the board replaced, the count at 0.
void LayBoard(const PlaneCopy &board)
{
    Restore(CurrentPlane, board);
    SimulationState.GenerationCount = 0;
    PaintWholeBoard();
}

// Whether the main window's frame leaves room for the statistics window at
// its smallest on its left or its right.
bool RoomBeside(const StatisticsWindow *window)
{
    const QRect area = Form1->screen()->availableGeometry();
    const QRect main = Form1->frameGeometry();
    const QMargins margins = Form1->windowHandle()->frameMargins();
    const int needed = window->minimumSizeHint().width() + margins.left() + margins.right() + ToolWindowGap;
    return area.right() - main.right() >= needed || main.left() - area.left() >= needed;
}

QString PlacementProblem(const StatisticsWindow *window)
{
    const QRect area = Form1->screen()->availableGeometry();
    const QRect main = Form1->frameGeometry();
    const QRect frame = window->frameGeometry();
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (frame.intersects(main))
        return QStringLiteral("the statistics window %1 covers the main window %2").arg(text(frame), text(main));
    if (!area.contains(frame))
        return QStringLiteral("the statistics window %1 crosses the screen's area %2").arg(text(frame), text(area));
    return {};
}

// The columns of the curve's lowest strip (its generation labels) that
// hold anything but the background.
QList<int> InkedLabelColumns(PopulationCurve *curve)
{
    const QImage picture = curve->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const QRgb base = curve->palette().base().color().rgb();
    const int strip = int(curve->fontMetrics().height() * ratio);
    QList<int> columns;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = picture.height() - strip; y < picture.height(); ++y)
            if (picture.pixel(x, y) != base) {
                columns << x;
                break;
            }
    return columns;
}

} // namespace

class StatisticsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(OpenFreshForm1());
    }

    void cleanup()
    {
        QVERIFY(!IsRunning());
        CloseForm1();
    }

    // Ctrl+I from either window, and the entry at the end of the counter
    // box's own menu; a tool window that leaves the main window alone.
    void keyAndMenuOpenAndClose()
    {
        const QRect mainGeometry = Form1->geometry();
        StatisticsWindow *window = Window();
        QVERIFY(!window->isVisible());
        OpenWindow();
        QVERIFY(window->isWindow());
        QVERIFY(window->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!window->isModal());
        QVERIFY(!window->stopWhenSettledBox()->isChecked());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(!window->isVisible());

        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    Form1->EditIterations->mapToGlobal(QPoint(5, 5)));
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
        QCoreApplication::sendEvent(Form1->EditIterations, &menuEvent);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        const QList<QAction *> actions = menu->actions();
        QVERIFY(std::any_of(actions.begin(), actions.end(),
                            [](QAction *action) { return action->text().startsWith(QStringLiteral("&Copy")); }));
        QCOMPARE(actions.last()->text(), QStringLiteral("Statistics"));
        QVERIFY(!actions.last()->isChecked());
        actions.last()->trigger();
        menu->close();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(Form1->geometry(), mainGeometry);
    }

    // Each time it shows, beside the main window where it stands then, on
    // the screen and narrower where the room is short. Run on small and
    // scaled screens too (see CMakeLists.txt).
    void placedBesideTheMainWindow()
    {
        StatisticsWindow *window = Window();
        if (!RoomBeside(window)) {
            // Over the main window, then, but at its smallest and on the
            // screen (where it covers the least: tst_toolwindowplacement).
            OpenWindow();
            QVERIFY(Form1->screen()->availableGeometry().contains(window->frameGeometry()));
            QCOMPARE(window->size(), window->minimumSizeHint());
            return;
        }
        OpenWindow();
        QVERIFY2(PlacementProblem(window).isEmpty(), qPrintable(PlacementProblem(window)));
        QVERIFY(window->width() >= window->minimumSizeHint().width());

        // Hidden, the main window moved to the screen's other side, and
        // shown again.
        QTest::keyClick(Form1, Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(!window->isVisible());
        const QRect area = Form1->screen()->availableGeometry();
        const QRect main = Form1->frameGeometry();
        const bool wasRight = window->frameGeometry().left() > main.right();
        const QPoint to(wasRight ? area.right() + 1 - main.width() : area.left(), main.top());
        Form1->move(to);
        QTRY_COMPARE(Form1->frameGeometry().topLeft(), to);
        QVERIFY(RoomBeside(window));
        OpenWindow();
        QVERIFY2(PlacementProblem(window).isEmpty(), qPrintable(PlacementProblem(window)));
        QCOMPARE(window->frameGeometry().left() > Form1->frameGeometry().right(), !wasRight);
    }

    // A box or dialog that the main window opens gives the keyboard back to
    // it when it closes, not to the statistics window.
    void focusBackToTheMainWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("the help box") << int(Qt::Key_F1) << int(Qt::NoModifier);
        QTest::newRow("the open dialog") << int(Qt::Key_O) << int(Qt::ControlModifier);
    }

    void focusBackToTheMainWindow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        OpenWindow();
        ActivateForm1();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QDialog *shown = nullptr;
        When([&] { return (shown = qobject_cast<QDialog *>(QApplication::activeModalWidget())); },
             [&] { shown->reject(); });
        QTest::keyClick(Form1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(shown);
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
        QTest::qWait(100);
        QCOMPARE(QApplication::activeWindow(), Form1);
    }

    // Ctrl+S in the statistics window asks for its save, not the board's.
    void saveKeyInTheWindow()
    {
        OpenWindow();
        StatisticsWindow *window = Window();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QSignalSpy saves(window, &StatisticsWindow::saveRequested);
        // Heard without the dialog that the window opens on it.
        QObject::disconnect(window, &StatisticsWindow::saveRequested, window, nullptr);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saves.size(), 1);
    }

    // Every change shows at once: a reset, a press, generations, an undo;
    // and while nothing changes, nothing is due.
    void followsTheBoardAtOnce()
    {
        OpenWindow();
        StatisticsWindow *window = Window();
        Click(Form1->ButtonDead);
        QTRY_COMPARE(window->populationField()->text(), QStringLiteral("0"));
        QCOMPARE(window->generationField()->text(), QStringLiteral("0"));
        QCOMPARE(window->settledField()->text(), QStringLiteral("Not yet"));
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(10, 10));
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(11, 10));
        QTRY_COMPARE(window->populationField()->text(), QStringLiteral("2"));
        QCOMPARE(window->birthsField()->text(), QStringLiteral("-"));
        Click(Form1->ButtonStep);
        QTRY_COMPARE(window->generationField()->text(), QStringLiteral("1"));
        QCOMPARE(window->populationField()->text(), QStringLiteral("0"));
        QCOMPARE(window->birthsField()->text(), QStringLiteral("0"));
        QCOMPARE(window->deathsField()->text(), QStringLiteral("2"));
        QCOMPARE(window->settledField()->text(), QStringLiteral("Not yet"));
        Click(Form1->ButtonStep);
        QTRY_COMPARE(window->settledField()->text(), QStringLiteral("Died out at generation 1"));
        // An undo starts a series from the board it brings back.
        ActivateForm1();
        QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(window->settledField()->text(), QStringLiteral("Not yet"));
        QCOMPARE(window->generationField()->text(), QStringLiteral("1"));
        QCOMPARE(window->deathsField()->text(), QStringLiteral("-"));

        auto *due = window->findChild<QTimer *>();
        QVERIFY(due);
        QTRY_VERIFY(!due->isActive());
        QTest::qWait(100);
        QVERIFY(!due->isActive());
        QCOMPARE(window->rateField()->text(), QStringLiteral("-"));
    }

    // With the box on, a run stops at the first generation whose board
    // equals an earlier one, as a Stop clicked then would; Run again goes on.
    void stopWhenSettled_data()
    {
        QTest::addColumn<int>("seed"); // 0: a glider
        QTest::newRow("a glider") << 0;
        QTest::newRow("a soup") << 11;
    }

    void stopWhenSettled()
    {
        QFETCH(int, seed);
        if (seed == 0) {
            LayPicture(QStringLiteral(".O./..O/OOO"), {40, 60});
            LayBoard(CopyOf(CurrentPlane));
        } else {
            SeedRandom(std::uint32_t(seed));
            Click(Form1->ButtonRandom);
        }
        const PlaneCopy start = CopyOf(CurrentPlane);
        const FirstRepetition first = FindFirstRepetition(start);
        if (seed == 0)
            QCOMPARE(first.Period, 400);
        const int stopsAt = first.Start + first.Period;

        OpenWindow();
        StatisticsWindow *window = Window();
        Click(window->stopWhenSettledBox());
        QVERIFY(window->stopWhenSettledBox()->isChecked());
        QVERIFY(RunUntilStoppedWithin(60000));
        QCOMPARE(SimulationState.GenerationCount, stopsAt);
        QCOMPARE(Form1->EditIterations->text(), QString::number(stopsAt));
        QVERIFY(CopyOf(CurrentPlane) == ReferenceGenerations(start, stopsAt));
        QTRY_COMPARE(window->generationField()->text(), QString::number(stopsAt));
        QCOMPARE(window->populationField()->text(), QString::number(LiveCells(CopyOf(CurrentPlane))));
        const QString settled = window->settledField()->text();
        QVERIFY2(settled.endsWith(QStringLiteral(" from generation %1").arg(first.Start))
                     || settled == QStringLiteral("Died out at generation %1").arg(first.Start),
                 qPrintable(settled));
        // The proof comes once: a Step and a second run go on past it.
        Click(Form1->ButtonStep);
        QCOMPARE(SimulationState.GenerationCount, stopsAt + 1);
        At(200, [] { Click(Form1->ButtonStop); });
        QVERIFY(RunUntilStoppedWithin());
        QVERIFY(SimulationState.GenerationCount > stopsAt + 2);
    }

    // Ticked while a run goes on over a series that has settled already, the
    // box stops the run at once.
    void stopWhenTickedAfterSettling()
    {
        LayPicture(QStringLiteral(".O./..O/OOO"), {40, 60});
        LayBoard(CopyOf(CurrentPlane));
        OpenWindow();
        StatisticsWindow *window = Window();
        QVERIFY(!window->stopWhenSettledBox()->isChecked());
        // The glider repeats from generation 400 on.
        std::int32_t tickedAt = -1;
        When([] { return SimulationState.GenerationCount >= 450; },
             [&] {
                 tickedAt = SimulationState.GenerationCount;
                 Click(window->stopWhenSettledBox());
             });
        QVERIFY2(RunUntilStoppedWithin(), "the run stopped when the box was ticked");
        QCOMPARE(SimulationState.GenerationCount, tickedAt);
        QVERIFY(window->stopWhenSettledBox()->isChecked());
    }

    // The generation labels are drawn whole, the last one at the window's
    // edge too: "500000" at the series' end.
    void generationLabelsWhole()
    {
        LayPicture(QStringLiteral(".O./..O/OOO"), {40, 60});
        Restore(CurrentPlane, CopyOf(CurrentPlane));
        SimulationState.GenerationCount = 499990;
        PaintWholeBoard();
        for (int i = 0; i < 10; ++i)
            Click(Form1->ButtonStep);
        OpenWindow();
        PopulationCurve *curve = Window()->curve();
        QTRY_COMPARE(Window()->generationField()->text(), QStringLiteral("500000"));
        const QList<int> columns = InkedLabelColumns(curve);
        QVERIFY(!columns.isEmpty());
        const int width = int(curve->width() * curve->devicePixelRatioF());
        QVERIFY2(columns.last() < width - 1, "the last label ends inside the window");
        // The last label's ink, from its last column back to a gap wider
        // than a glyph's, as wide as the number drawn alone.
        int first = columns.size() - 1;
        while (first > 0 && columns[first] - columns[first - 1] <= 3)
            --first;
        QImage alone(curve->fontMetrics().horizontalAdvance(QStringLiteral("500000")) * 2 + 8,
                     curve->fontMetrics().height() * 2, QImage::Format_RGB32);
        alone.setDevicePixelRatio(curve->devicePixelRatioF());
        alone.fill(curve->palette().base().color());
        {
            QPainter painter(&alone);
            painter.setFont(curve->font());
            painter.setPen(curve->palette().color(QPalette::Text));
            painter.drawText(QRect(4, 0, alone.width(), curve->fontMetrics().height()), Qt::AlignLeft,
                             QStringLiteral("500000"));
        }
        int left = alone.width(), right = -1;
        for (int x = 0; x < alone.width(); ++x)
            for (int y = 0; y < alone.height(); ++y)
                if (alone.pixel(x, y) != alone.pixel(0, 0)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Smoothed edges may differ by a column with the place.
        const int inked = columns.last() - columns[first];
        QVERIFY2(std::abs(inked - (right - left)) <= 1,
                 qPrintable(QStringLiteral("%1 columns inked, %2 alone").arg(inked).arg(right - left)));
    }

    // The CSV: a header and one line a generation from the start board,
    // each as a replay of the generations finds it; a file that cannot be
    // written is left as it was.
    void csvMatchesReplay()
    {
        SeedRandom(5);
        Click(Form1->ButtonRandom);
        const PlaneCopy start = CopyOf(CurrentPlane);
        for (int i = 0; i < 30; ++i)
            Click(Form1->ButtonStep);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("series.csv"));
        QCOMPARE(Form1->statistics()->saveTo(path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n');
        QCOMPARE(lines.size(), 1 + 31 + 1);
        QCOMPARE(lines.first(), QStringLiteral("generation,population,births,deaths"));
        QCOMPARE(lines.last(), QString());
        PlaneCopy board = start;
        for (int generation = 0; generation <= 30; ++generation) {
            BirthsAndDeaths change;
            if (generation > 0) {
                const PlaneCopy next = ReferenceGeneration(board);
                change = ChangeBetween(board, next);
                board = next;
            }
            QCOMPARE(lines[1 + generation], QStringLiteral("%1,%2,%3,%4")
                                                .arg(generation)
                                                .arg(LiveCells(board))
                                                .arg(change.Births)
                                                .arg(change.Deaths));
        }

        const QString blocked = folder.filePath(QStringLiteral("file"));
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("kept\n");
        blocker.close();
        QVERIFY(!Form1->statistics()->saveTo(blocked + QStringLiteral("/series.csv")).isEmpty());
        QVERIFY(!Form1->statistics()->saveTo(folder.path()).isEmpty());
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("kept\n"));
    }
};

QTEST_MAIN(StatisticsWindowTest)
#include "tst_statisticswindow.moc"
