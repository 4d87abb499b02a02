#include "statistics/PlaneHash.h"

#include <cstring>

namespace {

constexpr int Words = PlaneCells / 8;
static_assert(PlaneCells % 8 == 0, "whole words");

inline std::uint64_t WordAt(const Plane &plane, int word)
{
    std::uint64_t value;
    std::memcpy(&value, &plane[0][0] + word * 8, sizeof value);
    return value;
}

inline std::uint64_t Mix(std::uint64_t value)
{
    value ^= value >> 31;
    value *= 0x7fb5d329728ea185ull;
    value ^= value >> 27;
    value *= 0x81dadef4bc2dd44dull;
    value ^= value >> 33;
    return value;
}

// The sum of the eight bytes of lanes, each at most 255.
inline int SumOfBytes(std::uint64_t lanes)
{
    const std::uint64_t pairs = (lanes & 0x00ff00ff00ff00ffull) + ((lanes >> 8) & 0x00ff00ff00ff00ffull);
    return static_cast<int>((pairs * 0x0001000100010001ull) >> 48);
}

} // namespace

std::uint64_t HashPlane(const Plane &plane)
{
    // Four independent lanes, so that the multiplications overlap.
    std::uint64_t lane[4] = {0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull,
                             0x2545f4914f6cdd1dull};
    int word = 0;
    for (; word + 4 <= Words; word += 4)
        for (int i = 0; i < 4; ++i)
            lane[i] = (lane[i] ^ WordAt(plane, word + i)) * 0x9fb21c651e98df25ull + (lane[i] >> 29);
    for (int i = 0; word < Words; ++word, ++i)
        lane[i] = (lane[i] ^ WordAt(plane, word)) * 0x9fb21c651e98df25ull + (lane[i] >> 29);
    return Mix(lane[0] ^ Mix(lane[1] ^ Mix(lane[2] ^ Mix(lane[3]))));
}

PlaneCounts CountGeneration(const Plane &before, const Plane &after)
{
    // Cells hold 0 or 1: a word's bytes are eight counters that take up to
    // 255 words before they must be summed.
    PlaneCounts counts;
    int word = 0;
    while (word < Words) {
        const int end = word + 255 < Words ? word + 255 : Words;
        std::uint64_t live = 0, born = 0, died = 0;
        for (; word < end; ++word) {
            const std::uint64_t old = WordAt(before, word);
            const std::uint64_t now = WordAt(after, word);
            live += now;
            born += now & ~old;
            died += old & ~now;
        }
        counts.Population += SumOfBytes(live);
        counts.Births += SumOfBytes(born);
        counts.Deaths += SumOfBytes(died);
    }
    return counts;
}

void PackPlane(const Plane &plane, PackedPlane &packed)
{
    const std::uint8_t *cells = &plane[0][0];
    for (int byte = 0; byte < PackedPlaneBytes; ++byte) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit)
            bits |= static_cast<std::uint8_t>((cells[byte * 8 + bit] != 0) << bit);
        packed[byte] = bits;
    }
}

void UnpackPlane(const PackedPlane &packed, Plane &plane)
{
    std::uint8_t *cells = &plane[0][0];
    for (int byte = 0; byte < PackedPlaneBytes; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            cells[byte * 8 + bit] = (packed[byte] >> bit) & 1;
}
