#include "app/StartFailure.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

enum class Family { X11, Wayland, Other };

Family FamilyOf(const QString &plugin)
{
    if (plugin == u"xcb")
        return Family::X11;
    return plugin.startsWith(u"wayland") ? Family::Wayland : Family::Other;
}

const QString ChoosePlatform =
    QStringLiteral("unset QT_QPA_PLATFORM, or set it to xcb (X11) or wayland (Wayland)");
const QString OpenDisplay = QStringLiteral(
    "start it from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display");

// The command as root, however the user becomes root: a minimal system has
// no sudo, and a root shell needs none.
QString Install(const char *package)
{
    return QStringLiteral("install %1 (run \"apt install %1\" as root)").arg(QLatin1String(package));
}

QString Reinstall(const char *package)
{
    return QStringLiteral("reinstall %1 (run \"apt install --reinstall %1\" as root)").arg(QLatin1String(package));
}

QString DescribeProblem(const PlatformAttempt &attempt, const StartReport &report)
{
    const Family family = FamilyOf(attempt.plugin);
    switch (attempt.problem) {
    case PlatformProblem::NotInstalled:
        if (family == Family::X11)
            return QStringLiteral("Qt's X11 platform plugin (xcb) is not installed");
        if (family == Family::Wayland)
            return QStringLiteral("Qt's Wayland platform plugin (%1) is not installed").arg(attempt.plugin);
        return QStringLiteral("Qt has no platform plugin \"%1\" (named by QT_QPA_PLATFORM)").arg(attempt.plugin);
    case PlatformProblem::DisplayUnreachable:
        if (family == Family::X11) {
            if (report.x11Display.isEmpty() && report.waylandDisplay.isEmpty())
                return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY names a display");
            if (report.x11Display.isEmpty())
                return QStringLiteral("no X display is set (DISPLAY)");
            return QStringLiteral("the X display \"%1\" (DISPLAY) cannot be opened").arg(report.x11Display);
        }
        {
            QString problem = report.waylandDisplay.isEmpty()
                ? QStringLiteral("the default Wayland display \"wayland-0\" cannot be opened (WAYLAND_DISPLAY is not set)")
                : QStringLiteral("the Wayland display \"%1\" (WAYLAND_DISPLAY) cannot be opened").arg(report.waylandDisplay);
            // libwayland then says so on its own line too.
            if (report.runtimeDirectory.isEmpty())
                problem += QStringLiteral(", nor looked for, as XDG_RUNTIME_DIR is not set");
            return problem;
        }
    case PlatformProblem::FailedToStart:
        break;
    }
    return QStringLiteral("Qt's platform plugin \"%1\" could not start").arg(attempt.plugin);
}

QString DescribeRemedy(const PlatformAttempt &attempt)
{
    const Family family = FamilyOf(attempt.plugin);
    switch (attempt.problem) {
    case PlatformProblem::NotInstalled:
        if (family == Family::X11)
            return Install("qt6-qpa-plugins");
        return family == Family::Wayland ? Install("qt6-wayland") : ChoosePlatform;
    case PlatformProblem::DisplayUnreachable:
        return OpenDisplay;
    case PlatformProblem::FailedToStart:
        break;
    }
    if (family == Family::X11)
        return Reinstall("qt6-qpa-plugins");
    return family == Family::Wayland ? Reinstall("qt6-wayland") : ChoosePlatform;
}

QString Sentence(const QStringList &parts, const QString &separator)
{
    QString text = parts.join(separator);
    while (text.endsWith(u'.') || text.endsWith(u'!'))
        text.chop(1);
    return text + u'.';
}

// Qt's messages are held back, and read, while a guard lives.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

struct GuardState {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
    StartReport report;
    QString programName;
};

// Never destroyed: a message from another thread may still arrive while the
// guard ends.
GuardState &Guard()
{
    static auto *state = new GuardState;
    return *state;
}

const char *OrNull(const QByteArray &bytes)
{
    return bytes.isNull() ? nullptr : bytes.constData();
}

void PassOn(QtMessageHandler handler, const HeldMessage &message)
{
    const QMessageLogContext context(OrNull(message.file), message.line, OrNull(message.function),
                                     OrNull(message.category));
    handler(message.type, context, message.text);
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    GuardState &state = Guard();
    std::lock_guard lock(state.mutex);
    state.report.note(type, context.category, text);
    if (type != QtFatalMsg) {
        state.held.push_back({type, QByteArray(context.file), QByteArray(context.function),
                              QByteArray(context.category), context.line, text});
        return;
    }
    if (qEnvironmentVariableIntValue("QT_DEBUG_PLUGINS") > 0) {
        for (const HeldMessage &message : state.held)
            PassOn(state.previous, message);
    }
    for (const QString &line : ExplainStartFailure(state.report, state.programName))
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    // Qt would abort once this handler returns; nothing of the program has
    // run yet, so there is nothing to finish either.
    std::_Exit(1);
}

} // namespace

StartReport StartReport::FromEnvironment()
{
    StartReport report;
    report.x11Display = qEnvironmentVariable("DISPLAY");
    report.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    report.runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    report.platformNamed = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    return report;
}

void StartReport::note(QtMsgType type, const char *category, const QString &message)
{
    if (type == QtFatalMsg) {
        fatalMessage = message.section(u'\n', 0, 0).trimmed();
        return;
    }
    // Qt's note on each plugin it tried and could not use:
    //   Could not find the Qt platform plugin "bogus" in ""
    //   Could not load the Qt platform plugin "xcb" in "" even though it was found.
    static const QRegularExpression pluginNote(
        QStringLiteral("^Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    if (qstrcmp(category, "qt.qpa.plugin") == 0) {
        if (const QRegularExpressionMatch match = pluginNote.match(message); match.hasMatch()) {
            PlatformAttempt attempt{match.captured(2), PlatformProblem::NotInstalled};
            if (match.captured(1) == u"load") {
                const bool drawsOnDisplay = FamilyOf(attempt.plugin) != Family::Other;
                attempt.problem = drawsOnDisplay && displayMentioned ? PlatformProblem::DisplayUnreachable
                                                                      : PlatformProblem::FailedToStart;
            }
            attempts.append(attempt);
            displayMentioned = false;
        }
        return;
    }
    // What a plugin says as it fails: "could not connect to display :1",
    // "Failed to create wl_display (No such file or directory)".
    if (message.contains(u"display", Qt::CaseInsensitive))
        displayMentioned = true;
}

QStringList ExplainStartFailure(const StartReport &report, const QString &programName)
{
    QStringList problems, remedies;
    for (const PlatformAttempt &attempt : report.attempts) {
        if (const QString problem = DescribeProblem(attempt, report); !problems.contains(problem))
            problems.append(problem);
        if (const QString remedy = DescribeRemedy(attempt); !remedies.contains(remedy))
            remedies.append(remedy);
    }
    if (problems.isEmpty()) {
        // A plugin that was loaded gave up with a message of its own.
        problems.append(report.fatalMessage.isEmpty() ? QStringLiteral("Qt could not start a platform plugin")
                                                      : QStringLiteral("Qt says \"%1\"").arg(report.fatalMessage));
        remedies.append(report.platformNamed ? ChoosePlatform : OpenDisplay);
    }
    QString howToGetIt = Sentence(remedies, QStringLiteral("; or "));
    howToGetIt[0] = howToGetIt[0].toUpper();
    return {QStringLiteral("%1: cannot open a window: %2").arg(programName, Sentence(problems, QStringLiteral("; "))),
            howToGetIt};
}

StartFailureGuard::StartFailureGuard(const char *programName)
{
    GuardState &state = Guard();
    std::lock_guard lock(state.mutex);
    state.held.clear();
    state.report = StartReport::FromEnvironment();
    state.programName = QFileInfo(QString::fromLocal8Bit(programName)).fileName();
    state.previous = qInstallMessageHandler(HoldMessage);
}

StartFailureGuard::~StartFailureGuard()
{
    GuardState &state = Guard();
    std::vector<HeldMessage> held;
    {
        std::lock_guard lock(state.mutex);
        qInstallMessageHandler(state.previous);
        held.swap(state.held);
    }
    for (const HeldMessage &message : held)
        PassOn(state.previous, message);
}
