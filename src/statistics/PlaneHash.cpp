#include "statistics/PlaneHash.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BREVANOR_AVX2 1
#endif

namespace {

static_assert(PlaneCells % HashBlockCells == 0, "whole blocks");

#if defined(__SSE2__)
// Which of 32 blocks differ between the bits of now and old, a bit each:
// eight blocks a comparison.
inline std::uint32_t DifferentBlocks(const std::uint16_t *now, const std::uint16_t *old)
{
    std::uint32_t different = 0;
    for (int group = 0; group < HashRunBlocks / 8; ++group) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + 8 * group));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(old + 8 * group));
        const __m128i equal = _mm_cmpeq_epi16(a, b);
        // One byte a block, all ones where equal.
        const auto same = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(equal, equal)) & 0xFF);
        different |= (~same & 0xFFu) << (8 * group);
    }
    return different;
}

// The 16 cells from cells on, one bit each: a cell's 1 moved to the top of
// its byte, where the byte mask picks it up.
inline std::uint16_t BlockBits(const std::uint8_t *cells)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cells));
    return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_slli_epi64(block, 7)));
}

#else
inline std::uint64_t WordAt(const std::uint8_t *cells, int word)
{
    std::uint64_t value;
    std::memcpy(&value, cells + word * 8, sizeof value);
    return value;
}

// Eight bytes of 0 or 1, bits 0, 8, ..., 56, gathered by the multiplication
// into bits 56 to 63 with no carries between them.
inline unsigned BitsOfWord(std::uint64_t cells)
{
    return static_cast<unsigned>((cells * 0x0102040810204080ull) >> 56);
}

inline std::uint16_t BlockBits(const std::uint8_t *cells)
{
    return static_cast<std::uint16_t>(BitsOfWord(WordAt(cells, 0)) | BitsOfWord(WordAt(cells, 1)) << 8);
}

inline std::uint32_t DifferentBlocks(const std::uint16_t *now, const std::uint16_t *old)
{
    std::uint32_t different = 0;
    for (int i = 0; i < HashRunBlocks; ++i)
        different |= std::uint32_t{now[i] != old[i]} << i;
    return different;
}
#endif

// The bits of blocks blocks from cells on, into bits.
void RunBitsPortable(const std::uint8_t *cells, std::uint16_t *bits, int blocks)
{
    for (int i = 0; i < blocks; ++i)
        bits[i] = BlockBits(cells + i * HashBlockCells);
}

#if defined(BREVANOR_AVX2)
// The same two blocks at a time, where the processor has AVX2.
__attribute__((target("avx2"))) void RunBitsAvx2(const std::uint8_t *cells, std::uint16_t *bits, int blocks)
{
    int i = 0;
    for (; i + 2 <= blocks; i += 2) {
        const __m256i pair = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(cells + i * HashBlockCells));
        const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi64(pair, 7)));
        std::memcpy(bits + i, &mask, sizeof mask);
    }
    RunBitsPortable(cells + i * HashBlockCells, bits + i, blocks - i);
}
#endif

constexpr std::array<std::uint8_t, 256> MakeBitCounts()
{
    std::array<std::uint8_t, 256> counts{};
    for (int value = 1; value < 256; ++value)
        counts[value] = static_cast<std::uint8_t>(counts[value / 2] + value % 2);
    return counts;
}

// Without a population count instruction in the baseline processor.
constexpr std::array<std::uint8_t, 256> BitCounts = MakeBitCounts();

inline int CountBits(unsigned bits16)
{
    return BitCounts[bits16 & 0xFF] + BitCounts[bits16 >> 8];
}

// MurmurHash3's finaliser: a bijection that spreads every bit of value.
constexpr std::uint64_t Mix(std::uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    return value ^ (value >> 33);
}

constexpr std::array<std::uint64_t, HashBlocks> MakeBlockKeys()
{
    std::array<std::uint64_t, HashBlocks> keys{};
    for (int block = 0; block < HashBlocks; ++block)
        keys[block] = Mix(0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(block + 1)) | 1;
    return keys;
}

// Odd, so that a block's change of at most 16 bits, times its key, is never
// 0 modulo 2^64.
constexpr std::array<std::uint64_t, HashBlocks> BlockKeys = MakeBlockKeys();

} // namespace

std::uint64_t FollowedPlane::Hash() const
{
    return Mix(Sum);
}

void FollowPlane(FollowedPlane &followed, const Plane &board)
{
    followed.Sum = 0;
    followed.Population = 0;
    for (int block = 0; block < HashBlocks; ++block) {
        const std::uint16_t bits = BlockBits(&board[0][0] + block * HashBlockCells);
        followed.Bits[block] = bits;
        followed.Sum += bits * BlockKeys[block];
        followed.Population += CountBits(bits);
    }
}

bool IsFollowed(const FollowedPlane &followed, const Plane &board)
{
    for (int block = 0; block < HashBlocks; ++block)
        if (BlockBits(&board[0][0] + block * HashBlockCells) != followed.Bits[block])
            return false;
    return true;
}

namespace {

// The walk over a generation, for processors with AVX2 and a population
// count, and for any.
template <bool Avx2>
[[gnu::always_inline]] inline bool FollowGenerationOn(FollowedPlane &followed, const Plane &before,
                                                      const Plane &after, GenerationChange &change)
{
    const auto runBits = [](const Plane &plane, int first, std::uint16_t *bits, int blocks) {
        const std::uint8_t *const cells = &plane[0][0] + first * HashBlockCells;
#if defined(BREVANOR_AVX2)
        if constexpr (Avx2)
            return RunBitsAvx2(cells, bits, blocks);
#endif
        RunBitsPortable(cells, bits, blocks);
    };
    const auto countBits = [](unsigned bits) {
        if constexpr (Avx2)
            return std::popcount(bits);
        else
            return CountBits(bits);
    };
    change = {};
    std::uint32_t edited = 0;
    // The changed blocks of a run are found first, without a branch, and
    // then visited: a branch a block would be mispredicted at about every
    // changed block.
    for (int first = 0; first < PaddedHashBlocks; first += HashRunBlocks) {
        const int blocks = std::min(HashRunBlocks, HashBlocks - first);
        std::uint16_t was[HashRunBlocks] = {};
        std::uint16_t bits[HashRunBlocks] = {};
        runBits(before, first, was, blocks);
        runBits(after, first, bits, blocks);
        edited |= DifferentBlocks(was, &followed.Bits[first]);
        std::uint32_t changed = DifferentBlocks(bits, &followed.Bits[first]);
        for (; changed != 0; changed &= changed - 1) {
            const int i = std::countr_zero(changed);
            const int block = first + i;
            const unsigned old = followed.Bits[block];
            const unsigned now = bits[i];
            change.Births += countBits(now & ~old);
            change.Deaths += countBits(old & ~now);
            // Unsigned, so that a fall wraps as the sum does.
            followed.Sum += (std::uint64_t{now} - old) * BlockKeys[block];
            followed.Bits[block] = static_cast<std::uint16_t>(now);
        }
    }
    followed.Population += change.Births - change.Deaths;
    return edited == 0;
}

#if defined(BREVANOR_AVX2)
__attribute__((target("avx2,popcnt,bmi"))) bool FollowGenerationAvx2(FollowedPlane &followed, const Plane &before,
                                                                     const Plane &after, GenerationChange &change)
{
    return FollowGenerationOn<true>(followed, before, after, change);
}

using FollowGenerationFunction = bool (*)(FollowedPlane &, const Plane &, const Plane &, GenerationChange &);

FollowGenerationFunction ChooseFollowGeneration()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi")
             ? FollowGenerationAvx2
             : FollowGenerationPortable;
}

const FollowGenerationFunction FollowGenerationHere = ChooseFollowGeneration();
#else
constexpr auto FollowGenerationHere = FollowGenerationPortable;
#endif

} // namespace

bool FollowGenerationPortable(FollowedPlane &followed, const Plane &before, const Plane &after,
                              GenerationChange &change)
{
    return FollowGenerationOn<false>(followed, before, after, change);
}

bool FollowGeneration(FollowedPlane &followed, const Plane &before, const Plane &after, GenerationChange &change)
{
    return FollowGenerationHere(followed, before, after, change);
}

std::uint64_t HashPlane(const Plane &plane)
{
    FollowedPlane followed;
    FollowPlane(followed, plane);
    return followed.Hash();
}

void PackPlane(const Plane &plane, PackedPlane &packed)
{
    for (int block = 0; block < HashBlocks; ++block) {
        const unsigned bits = BlockBits(&plane[0][0] + block * HashBlockCells);
        packed[2 * block] = static_cast<std::uint8_t>(bits);
        packed[2 * block + 1] = static_cast<std::uint8_t>(bits >> 8);
    }
}

void UnpackPlane(const PackedPlane &packed, Plane &plane)
{
    std::uint8_t *cells = &plane[0][0];
    for (int byte = 0; byte < PackedPlaneBytes; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            cells[byte * 8 + bit] = (packed[byte] >> bit) & 1;
}
