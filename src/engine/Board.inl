// Inline part of Board.h: the word-wise walk over the changed cells.
#pragma once

#include <cstring>

template <typename Visit>
void ForEachChangedCell(Visit &&visit)
{
    static_assert(PlaneCells % sizeof(std::uint64_t) == 0);
    const std::uint8_t *current = &CurrentPlane[0][0];
    const std::uint8_t *next = &NextPlane[0][0];
    for (int offset = 0; offset < PlaneCells; offset += sizeof(std::uint64_t)) {
        std::uint64_t a, b;
        std::memcpy(&a, current + offset, sizeof a);
        std::memcpy(&b, next + offset, sizeof b);
        if (a == b)
            continue;
        for (int i = 0; i < int(sizeof(std::uint64_t)); ++i) {
            const int cell = offset + i;
            if (current[cell] != next[cell])
                visit(cell / PlaneSize, cell % PlaneSize);
        }
    }
}
