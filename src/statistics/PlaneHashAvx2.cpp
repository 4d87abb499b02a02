// FollowGeneration's walk for processors with AVX2, chosen by PlaneHash.cpp
// when the processor has it. Everything defined here is compiled for such
// processors; the library headers come first, so that what they define
// stays as it is for every processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

#include "statistics/PlaneHash.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <immintrin.h>

#pragma GCC target("avx2,popcnt,bmi")
#define BREVANOR_WALK_AVX2 1

namespace {
#include "statistics/PlaneWalk.inl"
} // namespace

bool FollowGenerationAvx2(FollowedPlane &followed, const Plane *before, const Plane &after, GenerationChange &change)
{
    return WalkGeneration(followed, before, after, change);
}

#endif
