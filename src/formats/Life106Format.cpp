// Life 1.06, read.
//
//   #Life 1.06
//   0 -1                       one live cell per line, "x y", y downwards,
//   1 0                        relative to any origin
//   -1 1
//
// The area is the bounding box of the live cells; no cells is an empty area.
// Coordinates may be separated by any blanks; further "#" lines (#D, #N, as
// some programs write them) and empty lines are skipped. Coordinates beyond
// a billion billion are refused as overflowing, so the box's sides are always
// computed inside 64 bits.
#include "formats/PatternText.h"

#include <algorithm>

namespace {

// Calls visit(x, y) for each cell after the header line; stops at the first
// malformed line with its refusal.
template <typename Visit>
std::string ForEachCell(std::string_view text, Visit visit)
{
    TextLines lines(text);
    std::string_view line;
    lines.Next(line);
    while (lines.Next(line)) {
        std::string_view rest = TrimBlanks(line);
        if (rest.empty() || rest.front() == '#')
            continue;
        const std::string_view written = rest;
        std::int64_t x = 0, y = 0;
        bool overflowX = false, overflowY = false;
        const bool read = ReadSignedDigits(rest, x, overflowX) && !rest.empty() && IsBlank(rest.front()) &&
                          ReadSignedDigits(rest = TrimBlanks(rest), y, overflowY) && rest.empty();
        if (!read)
            return LineMessage(lines.Number(), QuoteForMessage(written) +
                                                   " is not a live cell's two whole numbers \"x y\".");
        if (overflowX || overflowY)
            return LineMessage(lines.Number(), "the coordinates " + QuoteForMessage(written) + " are too large.");
        visit(x, y);
    }
    return {};
}

} // namespace

std::string ReadLife106(std::string_view text, PatternStage &stage)
{
    bool any = false;
    std::int64_t left = 0, right = 0, top = 0, bottom = 0;
    std::string refusal = ForEachCell(text, [&](std::int64_t x, std::int64_t y) {
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, x) : x;
        top = any ? std::min(top, y) : y;
        bottom = any ? std::max(bottom, y) : y;
        any = true;
    });
    if (!refusal.empty())
        return refusal;
    const std::int64_t width = any ? right - left + 1 : 0;
    const std::int64_t height = any ? bottom - top + 1 : 0;
    if (width > PatternBoardSize || height > PatternBoardSize)
        return TooLargeMessage(std::to_string(width), std::to_string(height));

    stage.Centre(int(width), int(height));
    return ForEachCell(text, [&](std::int64_t x, std::int64_t y) { stage.SetAlive(int(x - left), int(y - top)); });
}
