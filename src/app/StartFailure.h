// A start that fails says why. Qt connects to the window system while the
// application object is being constructed; when no platform plugin can be
// started (no display to reach, or no plugin installed) it ends the process
// through a fatal message, an abort with a core dump, after a note of its own
// on each plugin it tried. The program instead prints what is missing and
// how to get it, in two lines on standard error, and exits with code 1: a
// start that never happened must neither report success nor look like a
// crash.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What went wrong with one platform plugin that Qt tried.
enum class PlatformProblem {
    NotInstalled,       // no plugin of that name
    DisplayUnreachable, // installed, but it could not open its display
    FailedToStart,      // installed, but it could not start for another reason
};

struct PlatformAttempt {
    QString plugin;
    PlatformProblem problem = PlatformProblem::NotInstalled;

    friend bool operator==(const PlatformAttempt &, const PlatformAttempt &) = default;
};

// What Qt said while it tried to open the window system, read from its
// messages, and the settings that chose the plugin and its display.
struct StartReport {
    QList<PlatformAttempt> attempts; // in the order tried
    QString fatalMessage;            // the first line of Qt's fatal message
    QString x11Display;              // DISPLAY
    QString waylandDisplay;          // WAYLAND_DISPLAY
    QString runtimeDirectory;        // XDG_RUNTIME_DIR, where Wayland displays live
    bool platformNamed = false;      // QT_QPA_PLATFORM was set

    // Takes the settings from the environment.
    static StartReport FromEnvironment();

    // Reads one message of Qt's. A plugin that could not be loaded counts
    // as one whose display could not be opened when it is an X11 or Wayland
    // plugin and Qt's messages since the previous plugin mention a display.
    void note(QtMsgType type, const char *category, const QString &message);

private:
    bool displayMentioned = false;
};

// The two lines (without line ends) that say why no window could be opened:
// "<program>: cannot open a window: <what is missing>." and how to get it.
// Problems and remedies that several attempts share are said once.
QStringList ExplainStartFailure(const StartReport &report, const QString &programName);

// From its construction to its destruction, holds back Qt's messages. A fatal
// message meanwhile prints ExplainStartFailure's lines (after the messages
// held back when QT_DEBUG_PLUGINS is set) and ends the process at once with
// exit code 1. Otherwise the destructor restores the previous message handler
// and passes the messages on to it, in order. One guard at a time.
class StartFailureGuard
{
public:
    explicit StartFailureGuard(const char *programName);
    ~StartFailureGuard();
    StartFailureGuard(const StartFailureGuard &) = delete;
    StartFailureGuard &operator=(const StartFailureGuard &) = delete;
};
