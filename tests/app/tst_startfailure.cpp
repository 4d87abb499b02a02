// What a start that cannot open a window says, from the messages Qt 6.4 gives
// as it tries its platform plugins (recorded from real failed starts), and the
// guard that holds Qt's messages back while the window system starts.
#include "StartFailure.h"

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
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<bool>("platformNamed");
        QTest::addColumn<QList<Message>>("messages");
        QTest::addColumn<QString>("whatIsMissing");
        QTest::addColumn<QString>("howToGetIt");

        QTest::newRow("no display set at all")
            << QString() << QString() << false
            << QList<Message>{{QtWarningMsg, "qt.qpa.xcb", QStringLiteral("could not connect to display ")},
                              PluginNote(NotLoaded, "xcb"), Fatal}
            << "neither DISPLAY nor WAYLAND_DISPLAY names a display." << OpenDisplay;
        QTest::newRow("X display that does not answer")
            << ":97" << QString() << false << QList<Message>{XcbNoDisplay, PluginNote(NotLoaded, "xcb"), Fatal}
            << "the X display \":97\" (DISPLAY) cannot be opened." << OpenDisplay;
        QTest::newRow("X11 plugin not installed")
            << ":0" << QString() << false << QList<Message>{PluginNote(NotFound, "xcb"), Fatal}
            << "Qt's X11 platform plugin (xcb) is not installed."
            << "Install qt6-qpa-plugins (sudo apt install qt6-qpa-plugins).";
        QTest::newRow("X11 plugin that fails without naming its display")
            << ":0" << QString() << false << QList<Message>{PluginNote(NotLoaded, "xcb"), Fatal}
            << "Qt's platform plugin \"xcb\" could not start."
            << "Reinstall qt6-qpa-plugins (sudo apt install --reinstall qt6-qpa-plugins).";
        QTest::newRow("unknown plugin named by QT_QPA_PLATFORM")
            << ":0" << QString() << true << QList<Message>{PluginNote(NotFound, "bogus"), Fatal}
            << "Qt has no platform plugin \"bogus\" (named by QT_QPA_PLATFORM)."
            << "Unset QT_QPA_PLATFORM, or set it to xcb (X11) or wayland (Wayland).";
        QTest::newRow("Wayland chosen without a Wayland display")
            << QString() << QString() << true << QList<Message>{WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), Fatal}
            << "the default Wayland display \"wayland-0\" cannot be opened (WAYLAND_DISPLAY is not set)."
            << OpenDisplay;
        QTest::newRow("Wayland display that does not answer, and no X display")
            << QString() << "nowhere" << false
            << QList<Message>{WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), XcbNoDisplay,
                              PluginNote(NotLoaded, "xcb"), Fatal}
            << "the Wayland display \"nowhere\" (WAYLAND_DISPLAY) cannot be opened; no X display is set (DISPLAY)."
            << OpenDisplay;
        QTest::newRow("Wayland plugin not installed, and no X display")
            << QString() << "wayland-0" << false
            << QList<Message>{PluginNote(NotFound, "wayland"), XcbNoDisplay, PluginNote(NotLoaded, "xcb"), Fatal}
            << "Qt's Wayland platform plugin (wayland) is not installed; no X display is set (DISPLAY)."
            << "Install qt6-wayland (sudo apt install qt6-wayland); or start it from a desktop session, or set "
               "DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running display.";
        QTest::newRow("one plugin's display message does not count for the next")
            << ":0" << "nowhere" << false
            << QList<Message>{WaylandNoDisplay, PluginNote(NotLoaded, "wayland"), PluginNote(NotLoaded, "xcb"), Fatal}
            << "the Wayland display \"nowhere\" (WAYLAND_DISPLAY) cannot be opened; Qt's platform plugin \"xcb\" "
               "could not start."
            << "Start it from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running "
               "display; or reinstall qt6-qpa-plugins (sudo apt install --reinstall qt6-qpa-plugins).";
        QTest::newRow("plugin that gives up with a message of its own")
            << QString() << QString() << true
            << QList<Message>{{QtWarningMsg, "default", QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")},
                              {QtFatalMsg, "default", QStringLiteral("Could not find DRM device!")}}
            << "Qt says \"Could not find DRM device!\"."
            << "Unset QT_QPA_PLATFORM, or set it to xcb (X11) or wayland (Wayland).";
        QTest::newRow("fatal message without any note from Qt")
            << ":0" << QString() << false << QList<Message>{{QtFatalMsg, "default", QString()}}
            << "Qt could not start a platform plugin." << OpenDisplay;
    }

    // The first line names what is missing, the second how to get it.
    void explanation()
    {
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(bool, platformNamed);
        QFETCH(QList<Message>, messages);
        QFETCH(QString, whatIsMissing);
        QFETCH(QString, howToGetIt);

        StartReport report;
        report.x11Display = display;
        report.waylandDisplay = waylandDisplay;
        report.platformNamed = platformNamed;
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
