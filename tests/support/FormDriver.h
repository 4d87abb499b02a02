// Driving the real main window in a test: opening it, reading what the
// drawing area shows, and scheduling a user's clicks for while generations
// run. Copies of the planes and the reference rule are in PlaneCopies.h and PlaneCopy.h.
#pragma once

#include "engine/Board.h"
#include "view/BoardView.h"
#include "support/PlaneCopies.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QtTest>
#include <functional>

// Creates the main window as the program does, makes it Form1 and shows it
// (which lays a random board). Returns false when it never got exposed.
inline bool OpenForm1()
{
    Form1 = new TForm1;
    Form1->show();
    return QTest::qWaitForWindowExposed(Form1);
}

// A test's usual start: warnings fail it, the simulation state is as at
// program start, and the main window is open.
inline bool OpenFreshForm1()
{
    FailOnWarnings();
    SimulationState = TSimulationState();
    return OpenForm1();
}

inline void CloseForm1()
{
    delete Form1;
    Form1 = nullptr;
}

// Makes the main window the active one, as a user's click on it does.
inline void ActivateForm1()
{
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

// A user's key press where the focus is now (on the window when nothing has
// it), with Ctrl unless other modifiers are given.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : Form1, key, modifiers);
}

// What the drawing area shows now.
inline QImage BoardOnScreen()
{
    return Form1->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first cell of picture whose 25 pixels are not all of the colour that
// expected(x, y) gives, described for a failure message; empty when every
// cell matches.
inline QString FirstWrongCell(const QImage &picture, const std::function<QRgb(int, int)> &expected)
{
    if (picture.size() != QSize(BoardPixels, BoardPixels))
        return QStringLiteral("the drawing area measures %1 x %2")
            .arg(picture.width())
            .arg(picture.height());
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y) {
            const QRgb want = expected(x, y);
            for (int px = x * CellSize; px < (x + 1) * CellSize; ++px)
                for (int py = y * CellSize; py < (y + 1) * CellSize; ++py) {
                    const QRgb got = picture.pixel(px, py);
                    if ((got & 0xFFFFFF) != (want & 0xFFFFFF))
                        return QStringLiteral("cell (%1,%2) pixel (%3,%4) is %5, expected %6")
                            .arg(x)
                            .arg(y)
                            .arg(px)
                            .arg(py)
                            .arg(ColourName(got), ColourName(want));
                }
        }
    return {};
}

// The centre pixel of cell (x, y) in the drawing area's coordinates.
inline QPoint CellCentre(int x, int y)
{
    return {x * CellSize + CellSize / 2, y * CellSize + CellSize / 2};
}

// Runs action once the event loop has run for ms milliseconds: the way a
// user's click arrives while generations run. Schedule before the Run click.
inline void At(int ms, std::function<void()> action)
{
    QTimer::singleShot(ms, Form1, std::move(action));
}

// Runs action once, at the first event pass in which condition holds: a
// user's click that waits for something on screen, such as the counter.
// Schedule before the Run click.
inline void When(std::function<bool()> condition, std::function<void()> action)
{
    auto *poll = new QTimer(Form1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, condition = std::move(condition), action = std::move(action)] {
        if (!condition())
            return;
        // The action may let events through; keep it off the timer's frame.
        const std::function<void()> run = action;
        poll->stop();
        poll->deleteLater();
        run();
    });
    poll->start(0);
}

inline void Click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks Run and returns when the run has ended. A run that nothing stops
// within limitMs is stopped here, and the return value says so.
inline bool RunUntilStoppedWithin(int limitMs = 10000)
{
    bool stoppedByWatchdog = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stoppedByWatchdog = true;
        SimulationState.StopRequested = true;
    });
    watchdog.start(limitMs);
    Click(Form1->ButtonRun);
    return !stoppedByWatchdog;
}
