// libFuzzer target: text seedings of any code units, code points or bytes
// (0 to 100,000 characters) and presses at any 32-bit position, each
// followed by generations, on the real main window (offscreen platform).
//
// After every step it checks that every cell holds 0 or 1 and shows a colour
// that agrees with it, that a seeding leaves the cursor at p x 7 x L and the
// cells as the text's bits say, and that a press changes at most the one cell
// under it. Reads or writes outside the board are AddressSanitizer's to find.
//
// Input: a sequence of steps, each a step kind followed by its data:
//   0  UTF-16 code units     1  code points (any 32-bit value)
//   2  UTF-8 bytes           3  a press at (int32 X, int32 Y)
//   4  generations only
// A text is a chunk of the input repeated to a chosen length.
#include "engine/Board.h"
#include "view/BoardView.h"
#include "control/Generations.h"
#include "support/PatternCodes.h"
#include "seeding/TextPattern.h"
#include "app/Unit1.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

constexpr int MaxTextLength = 100'000;
constexpr int MaxSteps = 12;

[[noreturn]] void Fail(const char *what, int x = -1, int y = -1)
{
    std::fprintf(stderr, "invariant broken: %s at (%d, %d)\n", what, x, y);
    std::abort();
}

QRgb ShownColour(int x, int y)
{
    return Form1->PaintBox1->image().pixel(x * CellSize, y * CellSize);
}

void CheckBoard()
{
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) {
            const std::uint8_t cell = CurrentPlane[x][y];
            if (cell > 1)
                Fail("cell neither 0 nor 1", x, y);
            const QRgb colour = ShownColour(x, y);
            const bool shownAlive = colour == clWhite || colour == clLime;
            const bool shownDead = colour == clBlack || colour == clRed;
            if (cell ? !shownAlive : !shownDead)
                Fail("cell shown in the wrong colour", x, y);
        }
}

QString TextFrom(FuzzedDataProvider &data, int kind)
{
    const int length = data.ConsumeIntegralInRange<int>(0, MaxTextLength);
    const bool repeat = data.ConsumeBool();
    const size_t chunkLength = data.ConsumeIntegralInRange<size_t>(0, 256);
    QString chunk;
    switch (kind) {
    case 0: {
        std::vector<char16_t> units;
        for (size_t i = 0; i < chunkLength && data.remaining_bytes() > 0; ++i)
            units.push_back(data.ConsumeIntegral<char16_t>());
        chunk = QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
        break;
    }
    case 1: {
        std::vector<char32_t> points;
        for (size_t i = 0; i < chunkLength && data.remaining_bytes() > 0; ++i)
            points.push_back(data.ConsumeIntegral<char32_t>());
        chunk = QString::fromUcs4(points.data(), qsizetype(points.size()));
        break;
    }
    default: {
        const std::vector<char> bytes = data.ConsumeBytes<char>(chunkLength);
        chunk = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        break;
    }
    }
    if (!repeat || chunk.isEmpty())
        return chunk;
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += chunk;
    text.truncate(length);
    return text;
}

void SeedFromText(const QString &text)
{
    const std::vector<std::uint8_t> before(&CurrentPlane[0][0], &CurrentPlane[0][0] + PlaneCells);
    const std::int32_t cursorBefore = SimulationState.PatternCursor;
    ConvertTextToPattern(text);
    if (text.isEmpty()) {
        if (std::memcmp(before.data(), CurrentPlane, PlaneCells) != 0 || SimulationState.PatternCursor != cursorBefore)
            Fail("an empty text changed something");
        return;
    }
    const std::vector<unsigned char> codes = PatternCodesOf(text);
    if (SimulationState.PatternCursor != PatternCursorAfter(codes))
        Fail("cursor does not end at p x 7 x L");
    if (SimulationState.PatternFirstPass || SimulationState.GenerationCount != 0)
        Fail("seeding left the first-pass flag or the count");
    for (int v = 0; v < PlaneCells; ++v) {
        bool firstPass = false;
        const bool set = PatternBitAt(codes, v, &firstPass);
        const int x = v % 100, y = v / 100;
        const QRgb colour = firstPass ? (set ? clLime : clRed) : (set ? clWhite : clBlack);
        if (CurrentPlane[x][y] != set || ShownColour(x, y) != colour)
            Fail("cell differs from the text's bit", x, y);
    }
}

void PressAt(std::int32_t X, std::int32_t Y)
{
    std::vector<std::uint8_t> expected(&CurrentPlane[0][0], &CurrentPlane[0][0] + PlaneCells);
    if (X >= 0 && X < BoardPixels && Y >= 0 && Y < BoardPixels)
        expected[(X / CellSize) * 100 + Y / CellSize] ^= 1;
    Form1->PaintBox1MouseDown(Qt::LeftButton, Qt::NoModifier, X, Y);
    if (std::memcmp(expected.data(), CurrentPlane, PlaneCells) != 0)
        Fail("a press changed the wrong cells", X, Y);
}

void RunGenerations(int count)
{
    for (int i = 0; i < count; ++i) {
        const std::int32_t before = SimulationState.GenerationCount;
        RunOneGeneration();
        if (SimulationState.GenerationCount != before + 1)
            Fail("generation not counted");
    }
    CheckBoard();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    new QApplication(qtArgc, qtArgv);
    Form1 = new TForm1;
    Form1->show();
    QCoreApplication::processEvents();
    // Fonts and caches load on the first counter text, not in a fuzzed input.
    RunOneGeneration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    for (int step = 0; step < MaxSteps && data.remaining_bytes() > 0; ++step) {
        const int kind = data.ConsumeIntegralInRange<int>(0, 4);
        if (kind <= 2) {
            SeedFromText(TextFrom(data, kind));
        } else if (kind == 3) {
            const auto X = data.ConsumeIntegral<std::int32_t>();
            const auto Y = data.ConsumeIntegral<std::int32_t>();
            PressAt(X, Y);
        }
        RunGenerations(data.ConsumeIntegralInRange<int>(1, 4));
    }
    return 0;
}
