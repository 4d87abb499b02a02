// What a start that cannot open a window says, from the messages Qt 6.4 gives
// as it tries its platform plugins (recorded from real failed starts), and the
// guard that holds Qt's messages back while the window system starts.
#include "app/StartFailure.h"

#include <QtTest>

namespace {

const QString NotLoaded = QStringLiteral("Could not load the Qt platform plugin \"%1\" in \"\" even though it was found.");
const QString NotFound = QStringLiteral("Could not find the Qt platform plugin \"%1\" in \"\"");
const QString QtGivesUp = QStringLiteral(
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb.\n");
const QString OpenDisplay = QStringLiteral(
    "Start it from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display.");

// One message as Qt gives it: its type, category and text.
struct Message {
    QtMsgType type;
    const char *category;
    QString text;
};

Message PluginNote(const QString &form, const char *plugin)
{
    return {form == NotFound ? QtWarningMsg : QtInfoMsg, "qt.qpa.plugin", form.arg(QLatin1String(plugin))};
}

const Message XcbNoDisplay{QtWarningMsg, "qt.qpa.xcb", QStringLiteral("could not connect to display :97")};
const Message WaylandNoDisplay{QtCriticalMsg, "", QStringLiteral("Failed to create wl_display (No such file or directory)")};
const Message Fatal{QtFatalMsg, "default", QtGivesUp};

Q_LOGGING_CATEGORY(PluginLoading, "qt.qpa.plugin")

// What reached the handler installed before a guard.
struct Seen {
    QtMsgType type;
    QByteArray category;
    QString text;

    friend bool operator==(const Seen &, const Seen &) = default;
};
QList<Seen> Received;
void Record(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Received.append({type, context.category, text});
}

} // namespace

Q_DECLARE_METATYPE(QList<Message>)

class StartFailureTest : public QObject
{
    Q_OBJECT

private slots:
    void explanation_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QList<Message>>("messages");
        QTest::addColumn<QString>("whatIsMissing");
        QTest::addColumn<QString>("howToGetIt");

        QTest::newRow("no display set at all")
            << QStringList{}
            << QList<Message>{{QtWarningMsg, "qt.qpa.xcb", QStringLiteral("could not connect to display ")},
                              PluginNote(NotLoaded, "xcb"), Fatal}
            << "neither DISPLAY nor WAYLAND_DISPLAY names a display." << OpenDisplay;
        QTest::newRow("X display that does not answer")
            << QStringList{"DISPLAY=:97"} << QList<Message>{XcbNoDisplay, PluginNote(NotLoaded, "xcb"), Fatal}
            << "the X display \":97\" (DISPLAY) cannot be opened." << OpenDisplay;
        QTest::newRow("X11 plugin not installed")
            << QStringList{"DISPLAY=:0"} << QList<Message>{PluginNote(NotFound, "xcb"), Fatal}
            << "Qt's X11 platform plugin (xcb) is not installed."
            << "Install qt6-qpa-plugins (run \"apt install qt6-qpa-plugins\" as root).";
        QTest::newRow("X11 plugin that fails without naming its display")
            << QStringList{"DISPLAY=:0"} << QList<Message>{PluginNote(NotLoaded, "xcb"), Fatal}
            << "Qt's platform plugin \"xcb\" could not start."
            << "Reinstall qt6-qpa-plugins (run \"apt install --reinstall qt6-qpa-plugins\" as root).";
        QTest::newRow("unknown plugin named by QT_QPA_PLATFORM")
            << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=bogus"}
            << QList<Message>{PluginNote(NotFound, "bogus"), Fatal}
            << "Qt has no platform plugin \"bogus\" (named by QT_QPA_PLATFORM)."
            << "Unset QT_QPA_PLATFORM, or set it to xcb (X11) or wayland (Wayland).";
        QTest::newRow("Wayland chosen without a Wayland display")
            << QStringList{"QT_QPA_PLATFORM=wayland"}
            << QList<Message>{WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), Fatal}
            << "the default Wayland display \"wayland-0\" cannot be opened (WAYLAND_DISPLAY is not set)."
            << OpenDisplay;
        QTest::newRow("Wayland display that does not answer, and no X display")
            << QStringList{"WAYLAND_DISPLAY=nowhere"}
            << QList<Message>{WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), XcbNoDisplay,
                              PluginNote(NotLoaded, "xcb"), Fatal}
            << "the Wayland display \"nowhere\" (WAYLAND_DISPLAY) cannot be opened; no X display is set (DISPLAY)."
            << OpenDisplay;
        QTest::newRow("Wayland display outside a session")
            << QStringList{"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR="}
            << QList<Message>{WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), XcbNoDisplay,
                              PluginNote(NotLoaded, "xcb"), Fatal}
            << "the Wayland display \"wayland-0\" (WAYLAND_DISPLAY) cannot be opened, nor looked for, as "
               "XDG_RUNTIME_DIR is not set; no X display is set (DISPLAY)."
            << OpenDisplay;
        QTest::newRow("Wayland plugin not installed, and no X display")
            << QStringList{"WAYLAND_DISPLAY=wayland-0"}
            << QList<Message>{PluginNote(NotFound, "wayland"), XcbNoDisplay, PluginNote(NotLoaded, "xcb"), Fatal}
            << "Qt's Wayland platform plugin (wayland) is not installed; no X display is set (DISPLAY)."
            << "Install qt6-wayland (run \"apt install qt6-wayland\" as root); or start it from a desktop session, or set "
               "DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display.";
        QTest::newRow("one plugin's display message does not count for the next")
            << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=nowhere"}
            << QList<Message>{WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), PluginNote(NotLoaded, "xcb"), Fatal}
            << "the Wayland display \"nowhere\" (WAYLAND_DISPLAY) cannot be opened; Qt's platform plugin \"xcb\" "
               "could not start."
            << "Start it from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running "
               "display; or reinstall qt6-qpa-plugins (run \"apt install --reinstall qt6-qpa-plugins\" as root).";
        QTest::newRow("plugin that gives up with a message of its own")
            << QStringList{"QT_QPA_PLATFORM=eglfs"}
            << QList<Message>{{QtWarningMsg, "default", QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")},
                              {QtFatalMsg, "default", QStringLiteral("Could not find DRM device!")}}
            << "Qt says \"Could not find DRM device!\"."
            << "Unset QT_QPA_PLATFORM, or set it to xcb (X11) or wayland (Wayland).";
        QTest::newRow("fatal message without any note from Qt")
            << QStringList{"DISPLAY=:0"} << QList<Message>{{QtFatalMsg, "default", QString()}}
            << "Qt could not start a platform plugin." << OpenDisplay;
    }

    // The first line names what is missing, the second how to get it. Each
    // case runs in a desktop session's environment (XDG_RUNTIME_DIR set) with
    // no display, plus the settings it names.
    void explanation()
    {
        QFETCH(QStringList, environment);
        QFETCH(QList<Message>, messages);
        QFETCH(QString, whatIsMissing);
        QFETCH(QString, howToGetIt);

        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            qunsetenv(name);
        qputenv("XDG_RUNTIME_DIR", "/run/user/1000");
        for (const QString &setting : environment)
            qputenv(setting.section(u'=', 0, 0).toLatin1(), setting.section(u'=', 1).toLocal8Bit());
        StartReport report = StartReport::FromEnvironment();
        for (const Message &message : messages)
            report.note(message.type, message.category, message.text);
        QCOMPARE(ExplainStartFailure(report, QStringLiteral("brevanor")),
                 (QStringList{"brevanor: cannot open a window: " + whatIsMissing, howToGetIt}));
    }

    void attemptsInOrder()
    {
        StartReport report;
        for (const Message &message : {WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), PluginNote(NotFound, "xcb")})
            report.note(message.type, message.category, message.text);
        QCOMPARE(report.attempts, (QList<PlatformAttempt>{{"wayland", PlatformProblem::DisplayUnreachable},
                                                          {"xcb", PlatformProblem::NotInstalled}}));
    }

    // While the window system starts well, Qt's messages wait; afterwards the
    // handler that was there before gets each of them, in order, as it was.
    void messagesHeldBackUntilTheGuardEnds()
    {
        Received.clear();
        const QtMessageHandler before = qInstallMessageHandler(Record);
        {
            StartFailureGuard guard("brevanor");
            qCWarning(PluginLoading, "first");
            qInfo("second");
            QVERIFY(Received.isEmpty());
        }
        qWarning("after the guard");
        qInstallMessageHandler(before);

        QCOMPARE(Received, (QList<Seen>{{QtWarningMsg, "qt.qpa.plugin", "first"},
                                        {QtInfoMsg, "default", "second"},
                                        {QtWarningMsg, "default", "after the guard"}}));
    }
};

QTEST_APPLESS_MAIN(StartFailureTest)
#include "tst_startfailure.moc"
