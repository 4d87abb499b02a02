// Text seeding: a line of text laid into the board as bits.
//
// Each character becomes one 8-bit code, whose seven low bits are written
// into consecutive cells in reading order, least significant bit first. The
// text is repeated until all 10,000 cells are written; the first copy is
// painted lime (set bit) and red (clear bit), later copies white and black.
//
//   cursor v -> cell (v % 100, v / 100)
//
//     0   1   2  ...  99      <- row 0, left to right
//   100 101 102  ... 199      <- row 1
//   ...
//   9900         ... 9999     <- row 99
#pragma once

#include <QStringView>
#include <bitset>
#include <cstdint>
#include <string>

// The codes of the text being laid, kept after each conversion.
extern std::string PatternText;

// The code of the character being laid.
extern std::bitset<8> PatternBits;

// One 8-bit code per code point: its ISO-8859-1 code where it has one, and
// '?' (63) for everything else, unpaired surrogates included.
std::string ToPatternCodes(QStringView text);

// Clears the board (GenerationCount 0, all cells black), then lays the codes
// of text pass after pass until the cursor has passed the last cell; a pass
// always runs to the end of the text, so the cursor ends at p * 7 * L. An
// empty text does nothing at all. The cells are on screen when it returns.
void ConvertTextToPattern(QStringView text);

// Writes bit (0 clear, anything else set) into the cell under PatternCursor
// and paints it, then moves the cursor on; past the last cell only the
// cursor moves, and it stops at 2147483647 rather than overflow.
void PlacePatternBit(std::int32_t bit);
