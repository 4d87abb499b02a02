#include "seeding/TextPattern.h"

#include "view/BoardView.h"
#include "editing/Editing.h"

#include <QList>
#include <QString>
#include <limits>

std::string PatternText;
std::bitset<8> PatternBits;

namespace {

constexpr int BitsPerCharacter = 7;
constexpr char UnmappableCode = '?';

} // namespace

std::string ToPatternCodes(QStringView text)
{
    std::string codes;
    codes.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4())
        codes.push_back(codePoint <= 0xFF ? static_cast<char>(codePoint) : UnmappableCode);
    return codes;
}

void ConvertTextToPattern(QStringView text)
{
    if (text.isEmpty())
        return;
    // One flush when the whole pattern is laid: no event is handled in between.
    const PaintBatch batch;
    FillBoard(FillDead);
    SimulationState.PatternCursor = 0;
    SimulationState.PatternFirstPass = true;
    PatternText = ToPatternCodes(text);
    do {
        for (const char code : PatternText) {
            PatternBits = static_cast<unsigned char>(code);
            for (int bit = 0; bit < BitsPerCharacter; ++bit)
                PlacePatternBit(PatternBits[bit]);
        }
        SimulationState.PatternFirstPass = false;
    } while (SimulationState.PatternCursor < PlaneCells);
}

void PlacePatternBit(std::int32_t bit)
{
    const std::int32_t cursor = SimulationState.PatternCursor;
    if (cursor < PlaneCells) {
        const int x = cursor % PlaneSize;
        const int y = cursor / PlaneSize % PlaneSize;
        CurrentPlane[x][y] = bit != 0;
        const CellColour colour = SimulationState.PatternFirstPass ? (bit != 0 ? clLime : clRed)
                                                           : (bit != 0 ? clWhite : clBlack);
        PaintCell(x, y, colour);
    }
    // Past the board the cursor only counts. A text of over 306,783,378
    // characters would carry it beyond the 32-bit range: it stops at the
    // top instead, still past the board, so the conversion ends all the same.
    if (cursor < std::numeric_limits<std::int32_t>::max())
        SimulationState.PatternCursor = cursor + 1;
}
