// The statistics window on the real main window: its key and menu entry,
// how it follows the board, "Stop when settled", and the CSV it saves.
// Boards are checked against the plain Life rule of FormDriver.h.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "app/StatisticsAccess.h"
#include "control/Generations.h"
#include "engine/Random.h"
#include "statisticsview/StatisticsWindow.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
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
        QCOMPARE(SaveStatisticsTo(path), QString());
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
        QVERIFY(!SaveStatisticsTo(blocked + QStringLiteral("/series.csv")).isEmpty());
        QVERIFY(!SaveStatisticsTo(folder.path()).isEmpty());
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("kept\n"));
    }
};

QTEST_MAIN(StatisticsWindowTest)
#include "tst_statisticswindow.moc"
