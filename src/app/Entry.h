// The process entry: the application object, the main window and the event
// loop, inside one exception guard.
#pragma once

#include <functional>

// Settings of the window system's Qt backend, made before the application
// object exists. Under X, Qt's shared-memory backing store waits for a round
// trip to the server before repainting any area the server may still be
// reading. The board and the counter repaint the same places at every
// generation, so the program has its pixels sent in ordinary requests,
// which never wait: a generation's paint then costs a third of the time.
void PrepareWindowSystem();

// Settings of the process, made first. A write past the process's file size
// limit (ulimit -f) raises SIGXFSZ, whose default ends the process at once,
// and the board and its history with it: ignored, the write fails with
// EFBIG instead, and a save reports it as it reports a full disk.
void PrepareProcess();

// Runs the program and returns its exit code: 0 for every run whose window
// came up, however it ends (only a display that goes away mid-run ends the
// process otherwise, through Qt's own exit with code 1). When no window can
// be opened (no display reachable, no usable platform plugin), the process
// instead prints why on standard error, in two lines, and ends at once with
// exit code 1 (see StartFailure.h). The command line is ignored: Qt sees
// programName alone, whose file name begins those two lines. afterShow, when
// given, runs inside the exception guard once the window is shown and before
// the event loop starts; tests use it to drive the running program. An
// exception that escapes the window's creation, afterShow or the event loop
// is reported with the standard report.
int RunBrevanor(char *programName, const std::function<void()> &afterShow = {});
