// The count-indexed rule sixteen cells at a time, for processors with SSSE3
// (chosen by PlaneRule.cpp when the processor has it): the eight neighbours
// are added as bytes, and one byte shuffle looks the sums up in the table.
// Everything defined here is compiled for such processors; the library
// headers come first, so that what they define stays as it is for every
// processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

#include "engine/PlaneColumns.h"

#include <cstdint>
#include <immintrin.h>

#pragma GCC target("ssse3")

namespace {

constexpr int Last = PlaneSize - 1;

inline __m128i Load(const std::uint8_t *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// The live neighbours of the sixteen cells of rows y to y + 15 in the
// middle column, as bytes.
inline __m128i NeighbourSums(const PlaneColumns &columns, int y)
{
    __m128i sum = _mm_add_epi8(Load(columns.West + y - 1), Load(columns.West + y));
    sum = _mm_add_epi8(sum, Load(columns.West + y + 1));
    sum = _mm_add_epi8(sum, Load(columns.Middle + y - 1));
    sum = _mm_add_epi8(sum, Load(columns.Middle + y + 1));
    sum = _mm_add_epi8(sum, Load(columns.East + y - 1));
    sum = _mm_add_epi8(sum, Load(columns.East + y));
    return _mm_add_epi8(sum, Load(columns.East + y + 1));
}

// Rows 1 to 98 in vectors of 16; the last one overlaps the one before,
// which writes the same values again.
constexpr int Starts[] = {1, 17, 33, 49, 65, 81, Last - 16};

} // namespace

// byCount[n]: bit 0 for a birth on n live neighbours, bit 1 for a survival.
void AdvanceByCountSsse3(const Plane &current, Plane &next, const std::uint8_t *byCount)
{
    const __m128i table = Load(byCount);
    const __m128i one = _mm_set1_epi8(1);
    for (int x = 0; x < PlaneSize; ++x) {
        const PlaneColumns columns(current, x);
        std::uint8_t *column = next[x];
        for (const int y : Starts) {
            const __m128i entry = _mm_shuffle_epi8(table, NeighbourSums(columns, y));
            // The entry's bit 0 for a dead cell, bit 1 for a live one.
            const __m128i wanted = _mm_add_epi8(Load(columns.Middle + y), one);
            const __m128i alive = _mm_min_epu8(_mm_and_si128(entry, wanted), one);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(column + y), alive);
        }
        // The first and last rows, with their neighbours across the edge.
        for (const int y : {0, Last}) {
            const int up = y == 0 ? Last : y - 1, down = y == Last ? 0 : y + 1;
            column[y] = (byCount[columns.Count(up, y, down)] >> columns.Middle[y]) & 1;
        }
    }
}

// A Hensel rule the same way, for the counts whose classes go all one way;
// a cell whose count has classes both ways (byCount bit 2 for a dead cell,
// bit 3 for a live one) is looked up by its nine cells in byRows, as
// PlaneRule.cpp's AdvanceByRows does. Most cells need no look-up.
void AdvanceByClassSsse3(const Plane &current, Plane &next, const std::uint8_t *byCount, const std::uint8_t *byRows)
{
    const __m128i table = Load(byCount);
    const __m128i one = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < PlaneSize; ++x) {
        const PlaneColumns columns(current, x);
        std::uint8_t *column = next[x];
        auto lookUp = [&](int y) {
            const int up = y == 0 ? Last : y - 1, down = y == Last ? 0 : y + 1;
            column[y] = byRows[columns.Row(up) | columns.Row(y) << 3 | columns.Row(down) << 6];
        };
        for (const int y : Starts) {
            const __m128i entry = _mm_shuffle_epi8(table, NeighbourSums(columns, y));
            const __m128i wanted = _mm_add_epi8(Load(columns.Middle + y), one);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(column + y), _mm_min_epu8(_mm_and_si128(entry, wanted), one));
            // wanted is 1 or 2 in each byte: shifted by 2, bit 2 or 3.
            const __m128i mixed = _mm_and_si128(entry, _mm_slli_epi16(wanted, 2));
            unsigned mask = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(mixed, zero))) & 0xFFFFu;
            while (mask != 0) {
                lookUp(y + __builtin_ctz(mask));
                mask &= mask - 1;
            }
        }
        lookUp(0);
        lookUp(Last);
    }
}

#endif
