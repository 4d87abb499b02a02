// Inline part of Board.h: the word-wise walk over the changed cells.
#pragma once

#include <bit>
#include <cstring>

namespace BoardDetail {

// Calls visit for every cell whose byte differs in diff, the XOR of the eight
// bytes from cell offset on; lowest byte first, the order of the cells in
// memory.
template <typename Visit>
inline void VisitChangedBytes(int offset, std::uint64_t diff, Visit &visit)
{
    static_assert(std::endian::native == std::endian::little, "bytes are read lowest first");
    while (diff != 0) {
        const int bit = std::countr_zero(diff);
        const int cell = offset + bit / 8;
        visit(cell / PlaneSize, cell % PlaneSize);
        // Clear the whole byte: a value other than 0 or 1 may differ in more bits.
        diff &= ~(std::uint64_t{0xFF} << (bit & ~7));
    }
}

} // namespace BoardDetail

template <typename Visit>
void ForEachChangedCell(Visit &&visit)
{
    // Sixteen cells per step, as two words: an unchanged stretch costs two
    // loads, an XOR and a test per word.
    constexpr int Step = 2 * sizeof(std::uint64_t);
    static_assert(PlaneCells % Step == 0);
    const std::uint8_t *current = &CurrentPlane[0][0];
    const std::uint8_t *next = &NextPlane[0][0];
    for (int offset = 0; offset < PlaneCells; offset += Step) {
        std::uint64_t a[2], b[2];
        std::memcpy(a, current + offset, sizeof a);
        std::memcpy(b, next + offset, sizeof b);
        const std::uint64_t low = a[0] ^ b[0];
        const std::uint64_t high = a[1] ^ b[1];
        if ((low | high) == 0)
            continue;
        BoardDetail::VisitChangedBytes(offset, low, visit);
        BoardDetail::VisitChangedBytes(offset + int(sizeof(std::uint64_t)), high, visit);
    }
}
