// Soak run: a million generations through the real cycle (compute, paint,
// flush, counter box, one pass over the pending events each) with the main
// window shown on the offscreen platform. Prints the pace and the resident
// memory at the start, at checkpoints and at the end; the memory must not
// grow. A random reset every 10,000 generations keeps the board busy, as a
// user clicking Random would.
//
//   brevanor_soak [generations]
#include "editing/Editing.h"
#include "control/Generations.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr long ResetEvery = 10'000;

// The process's resident set in kB, from /proc/self/status.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long generations = argc > 1 ? std::atol(argv[1]) : 1'000'000;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    QCoreApplication::processEvents();

    const long startKb = ResidentKb();
    std::printf("%10s %12s %12s\n", "generation", "gen/s", "VmRSS kB");
    std::printf("%10d %12s %12ld\n", 0, "-", startKb);
    std::fflush(stdout);

    QElapsedTimer total, stretch;
    total.start();
    stretch.start();
    const long checkpoint = generations >= 10 ? generations / 10 : 1;
    for (long i = 1; i <= generations; ++i) {
        RunOneGeneration();
        QCoreApplication::processEvents();
        if (i % ResetEvery == 0)
            FillBoard(FillRandom);
        if (i % checkpoint == 0) {
            std::printf("%10ld %12.0f %12ld\n", i, checkpoint * 1000.0 / std::max<qint64>(stretch.elapsed(), 1), ResidentKb());
            std::fflush(stdout);
            stretch.restart();
        }
    }
    const long endKb = ResidentKb();
    std::printf("total: %ld generations in %.1f s, %.0f gen/s; VmRSS %ld kB at start, %ld kB at end (%+ld kB)\n",
                generations, total.elapsed() / 1000.0, generations * 1000.0 / std::max<qint64>(total.elapsed(), 1),
                startKb, endKb, endKb - startKb);
    Form1 = nullptr;
    return 0;
}
