// The 8-bit codes that a text seeding lays, worked out independently of the
// seeding itself, for tests to compare the board against.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// One code per code point: its Latin-1 code where it has one, else '?'. An
// unpaired surrogate is a code point of its own.
inline std::vector<unsigned char> PatternCodesOf(const QString &text)
{
    std::vector<unsigned char> codes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            codes.push_back('?');
            ++i;
        } else {
            codes.push_back(unit <= 0xFF ? static_cast<unsigned char>(unit) : '?');
        }
    }
    return codes;
}

// Where a seeding of codes leaves the cursor: p x 7 x L, p the fewest
// passes over the text that reach all 10,000 cells.
inline std::int64_t PatternCursorAfter(const std::vector<unsigned char> &codes)
{
    const std::int64_t bitsPerPass = std::int64_t(codes.size()) * 7;
    const std::int64_t passes = (10'000 + bitsPerPass - 1) / bitsPerPass;
    return passes * bitsPerPass;
}

// The value of cell v (reading order) after a seeding of codes, and whether
// it was written in the first pass.
inline bool PatternBitAt(const std::vector<unsigned char> &codes, int v, bool *firstPass = nullptr)
{
    const std::int64_t bitsPerPass = std::int64_t(codes.size()) * 7;
    const std::int64_t bit = v % bitsPerPass;
    if (firstPass)
        *firstPass = v < bitsPerPass;
    return (codes[bit / 7] >> (bit % 7)) & 1;
}
