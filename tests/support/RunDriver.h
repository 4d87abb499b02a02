// Driving generations without a window: Step and Run as their buttons do
// them, and actions for while a run goes on. An action meant for a running
// loop is scheduled before the run starts and arrives through the event
// passes between generations, as a user's click does.
#pragma once

#include "control/Generations.h"
#include "engine/Board.h"

#include <QObject>
#include <QTimer>
#include <functional>

// One generation, ending any run, as the Step button does it.
inline void Step()
{
    SimulationState.StopRequested = true;
    RunOneGeneration();
}

// Generations until a stop, as the Run button does it.
inline void Run()
{
    SimulationState.StopRequested = false;
    RunUntilStopped();
}

// Runs action once the event loop has run for ms milliseconds. Timers die
// with context.
inline void At(QObject *context, int ms, std::function<void()> action)
{
    QTimer::singleShot(ms, context, std::move(action));
}

// Runs action once, at the first event pass in which condition holds.
inline void When(QObject *context, std::function<bool()> condition, std::function<void()> action)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, condition = std::move(condition), action = std::move(action)] {
        if (!condition())
            return;
        // The action may run generations; keep it off the timer's frame.
        const std::function<void()> run = action;
        poll->stop();
        poll->deleteLater();
        run();
    });
    poll->start(0);
}

// Calls run (Run unless told) and returns when it has returned. A run that
// nothing stops within limitMs is stopped here, and the return value says so.
inline bool RunUntilStoppedWithin(int limitMs = 10000, const std::function<void()> &run = Run)
{
    bool stoppedByWatchdog = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stoppedByWatchdog = true;
        SimulationState.StopRequested = true;
    });
    watchdog.start(limitMs);
    run();
    return !stoppedByWatchdog;
}
