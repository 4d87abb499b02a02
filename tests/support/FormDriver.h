// Driving the real main window in a test: opening it, reading what the
// drawing area shows, copying the planes, scheduling a user's clicks for
// while generations run, and an independent Life rule to check boards by.
#pragma once

#include "engine/Board.h"
#include "view/BoardView.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <functional>

// A copy of one plane, to compare whole boards by.
using PlaneCopy = std::array<std::uint8_t, PlaneCells>;

inline PlaneCopy CopyOf(const Plane &plane)
{
    PlaneCopy copy;
    std::copy(&plane[0][0], &plane[0][0] + PlaneCells, copy.begin());
    return copy;
}

inline void Restore(Plane &plane, const PlaneCopy &copy)
{
    std::copy(copy.begin(), copy.end(), &plane[0][0]);
}

inline std::uint8_t CellOf(const PlaneCopy &copy, int x, int y)
{
    return copy[x * PlaneSize + y];
}

// Life on the 100 x 100 torus written the plain way, with modular
// arithmetic, so that the program's engine is checked against something
// it does not share.
inline PlaneCopy ReferenceGenerations(PlaneCopy board, int generations)
{
    for (int g = 0; g < generations; ++g) {
        PlaneCopy next{};
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y) {
                int live = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (dx != 0 || dy != 0)
                            live += CellOf(board, (x + dx + PlaneSize) % PlaneSize,
                                           (y + dy + PlaneSize) % PlaneSize);
                const bool alive = CellOf(board, x, y) != 0;
                next[x * PlaneSize + y] = (live == 3 || (alive && live == 2)) ? 1 : 0;
            }
        board = next;
    }
    return board;
}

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

inline QString ColourName(QRgb colour)
{
    switch (colour & 0xFFFFFF) {
    case clBlack & 0xFFFFFF: return QStringLiteral("black");
    case clWhite & 0xFFFFFF: return QStringLiteral("white");
    case clLime & 0xFFFFFF: return QStringLiteral("lime");
    case clRed & 0xFFFFFF: return QStringLiteral("red");
    default: return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    }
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

// The colour a whole-board paint gives a cell of board.
inline QRgb PlainColour(const PlaneCopy &board, int x, int y)
{
    return CellOf(board, x, y) != 0 ? clWhite : clBlack;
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
