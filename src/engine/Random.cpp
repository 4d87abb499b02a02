#include "engine/Random.h"

#include <ctime>
#include <random>

namespace {

// The Mersenne twister, unlike a power-of-two linear congruential generator,
// keeps its lowest bit as random as the others.
std::mt19937 Generator;

} // namespace

void SeedRandomFromClock()
{
    SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
}

void SeedRandom(std::uint32_t seed)
{
    Generator.seed(seed);
}

std::int32_t RandomBelow(std::int32_t n)
{
    if (n == 0)
        return 0;
    // Drop one of the 32 bits to stay within 0..2^31 - 1.
    const auto value = static_cast<std::int32_t>(Generator() >> 1);
    return value % n;
}
