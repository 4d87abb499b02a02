// The limit on the time the process takes to end: a process stuck past it
// ends with the given code and what it had written; one that gets past in
// time goes on undisturbed. Each case runs this test program again as the
// process under the limit.
#include "platform/ExitDeadline.h"

#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The process under the limit: "stuck" waits past a 200 ms limit, "in-time"
// gets past a 10 s one at once and goes on.
int RunUnderDeadline(const char *how)
{
    std::printf("before\n"); // buffered: written only by a flush
    if (std::strcmp(how, "stuck") == 0) {
        const ExitDeadline deadline(200ms, 5);
        std::this_thread::sleep_for(60s);
    } else {
        {
            const ExitDeadline deadline(10s, 5);
        }
        std::this_thread::sleep_for(300ms);
        std::printf("after\n");
    }
    return 7;
}

} // namespace

class ExitDeadlineTest : public QObject
{
    Q_OBJECT

private slots:
    void endsOnlyAStuckProcess_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("stuck past the limit: ended with its code") << "stuck" << 5 << "before\n";
        QTest::newRow("past the limit in time: goes on") << "in-time" << 7 << "before\nafter\n";
    }

    void endsOnlyAStuckProcess()
    {
        QFETCH(QString, how);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--under-deadline"), how});
        // Far beyond either case; only a limit that never fires reaches it.
        QVERIFY(process.waitForFinished(30'000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), output);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--under-deadline") == 0)
        return RunUnderDeadline(argv[2]);
    QCoreApplication application(argc, argv);
    ExitDeadlineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exitdeadline.moc"
