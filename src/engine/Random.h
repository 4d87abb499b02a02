// The pseudo-random draws of the random reset.
//
// One generator with hidden state, seeded from the clock when the window is
// shown. Its values run from 0 to 2^31 - 1 and are evenly spread in every
// bit, the lowest included, since a random reset keeps only their parity.
#pragma once

#include <cstdint>

// Seeds the generator with the calendar time in whole seconds since 1970,
// taken as a 32-bit unsigned value.
void SeedRandomFromClock();

// Seeds the generator with a given value, for repeatable boards.
void SeedRandom(std::uint32_t seed);

// 0 for n == 0, without drawing. Otherwise draws one value v in 0..2^31 - 1
// and returns v % n (truncating toward zero): 0..n - 1 for n > 0, the parity
// of v for n == 2.
std::int32_t RandomBelow(std::int32_t n);
