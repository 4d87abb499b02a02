// Fast whole-plane figures for the statistics: a 64-bit hash that points at
// a board that may repeat an earlier one (never proves it), the live cells
// and the cells a generation turned on and off, and the plane packed one
// bit a cell.
#pragma once

#include "engine/Board.h"

#include <array>
#include <cstdint>

// Equal planes hash equal; different planes almost never do.
std::uint64_t HashPlane(const Plane &plane);

struct PlaneCounts {
    int Population = 0; // live cells of after
    int Births = 0;     // dead in before, alive in after
    int Deaths = 0;     // alive in before, dead in after
};

struct GenerationPass {
    PlaneCounts Counts;
    std::uint64_t AfterHash = 0; // HashPlane(after)
    bool BeforeWasRecorded = false; // before equals recorded as it was
};

// What a generation from before to after needs, in one pass over the
// three planes, after copied into recorded on the way.
GenerationPass PassOverGeneration(const Plane &before, const Plane &after, Plane &recorded);

inline constexpr int PackedPlaneBytes = PlaneCells / 8;
using PackedPlane = std::array<std::uint8_t, PackedPlaneBytes>;

// Byte i of the plane (x * 100 + y) is bit i % 8 of byte i / 8.
void PackPlane(const Plane &plane, PackedPlane &packed);
void UnpackPlane(const PackedPlane &packed, Plane &plane);
