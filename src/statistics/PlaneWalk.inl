// The cells of a plane as bits, and the walk that follows a generation:
// included inside an unnamed namespace by PlaneHash.cpp for every
// processor, and by PlaneHashAvx2.cpp, with BREVANOR_WALK_AVX2, for those
// with AVX2. The includer has included <algorithm>, <array>, <bit>,
// <cstring>, the intrinsics it uses and "statistics/PlaneHash.h".

static_assert(PlaneCells % HashBlockCells == 0, "whole blocks");

#if defined(__SSE2__)
// The 16 cells from cells on, one bit each: a cell's 1 moved to the top of
// its byte, where the byte mask picks it up.
inline std::uint16_t BlockBits(const std::uint8_t *cells)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cells));
    return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_slli_epi64(block, 7)));
}
#else
// Eight bytes of 0 or 1, bits 0, 8, ..., 56, gathered by the multiplication
// into bits 56 to 63 with no carries between them.
inline unsigned BitsOfWord(const std::uint8_t *cells)
{
    std::uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    return static_cast<unsigned>((word * 0x0102040810204080ull) >> 56);
}

inline std::uint16_t BlockBits(const std::uint8_t *cells)
{
    return static_cast<std::uint16_t>(BitsOfWord(cells) | BitsOfWord(cells + 8) << 8);
}
#endif

// The bits of blocks blocks from cells on, into bits.
inline void RunBits(const std::uint8_t *cells, std::uint16_t *bits, int blocks)
{
    int i = 0;
#if defined(BREVANOR_WALK_AVX2)
    for (; i + 2 <= blocks; i += 2) {
        const __m256i pair = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(cells + i * HashBlockCells));
        const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi64(pair, 7)));
        std::memcpy(bits + i, &mask, sizeof mask);
    }
#endif
    for (; i < blocks; ++i)
        bits[i] = BlockBits(cells + i * HashBlockCells);
}

// Which of a run's blocks differ between the bits of now and old, a bit
// each.
inline std::uint32_t DifferentBlocks(const std::uint16_t *now, const std::uint16_t *old)
{
    std::uint32_t different = 0;
#if defined(BREVANOR_WALK_AVX2)
    for (int group = 0; group < HashRunBlocks / 16; ++group) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(now + 16 * group));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(old + 16 * group));
        const __m256i equal = _mm256_cmpeq_epi16(a, b);
        // One byte a block, all ones where equal, packed within each half:
        // blocks 0 to 7 twice, then blocks 8 to 15 twice.
        const auto packed = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(equal, equal)));
        const std::uint32_t same = (packed & 0xFFu) | ((packed >> 8) & 0xFF00u);
        different |= (~same & 0xFFFFu) << (16 * group);
    }
#elif defined(__SSE2__)
    for (int group = 0; group < HashRunBlocks / 8; ++group) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + 8 * group));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(old + 8 * group));
        const __m128i equal = _mm_cmpeq_epi16(a, b);
        // One byte a block, all ones where equal.
        const auto same = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(equal, equal)) & 0xFF);
        different |= (~same & 0xFFu) << (8 * group);
    }
#else
    for (int i = 0; i < HashRunBlocks; ++i)
        different |= std::uint32_t{now[i] != old[i]} << i;
#endif
    return different;
}

#if defined(BREVANOR_WALK_AVX2)
inline int CountBits(unsigned bits16)
{
    return std::popcount(bits16);
}
#else
constexpr std::array<std::uint8_t, 256> MakeBitCounts()
{
    std::array<std::uint8_t, 256> counts{};
    for (int value = 1; value < 256; ++value)
        counts[value] = static_cast<std::uint8_t>(counts[value / 2] + value % 2);
    return counts;
}

// The baseline processor has no population count instruction.
constexpr std::array<std::uint8_t, 256> BitCounts = MakeBitCounts();

inline int CountBits(unsigned bits16)
{
    return BitCounts[bits16 & 0xFF] + BitCounts[bits16 >> 8];
}
#endif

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

// FollowGeneration, with CheckBefore as before is given or null. The
// changed blocks of a run are found first, without a branch, and then
// visited: a branch a block would be mispredicted at about every changed
// block.
template <bool CheckBefore>
inline bool WalkGeneration(FollowedPlane &followed, const Plane *before, const Plane &after,
                           GenerationChange &change)
{
    change = {};
    std::uint32_t edited = 0;
    for (int first = 0; first < PaddedHashBlocks; first += HashRunBlocks) {
        const int blocks = std::min(HashRunBlocks, HashBlocks - first);
        if constexpr (CheckBefore) {
            std::uint16_t was[HashRunBlocks] = {};
            RunBits(&(*before)[0][0] + first * HashBlockCells, was, blocks);
            edited |= DifferentBlocks(was, &followed.Bits[first]);
        }
        std::uint16_t bits[HashRunBlocks] = {};
        RunBits(&after[0][0] + first * HashBlockCells, bits, blocks);
        for (std::uint32_t changed = DifferentBlocks(bits, &followed.Bits[first]); changed != 0;
             changed &= changed - 1) {
            const int i = std::countr_zero(changed);
            const int block = first + i;
            const unsigned old = followed.Bits[block];
            const unsigned now = bits[i];
            change.Births += CountBits(now & ~old);
            change.Deaths += CountBits(old & ~now);
            // Unsigned, so that a fall wraps as the sum does.
            followed.Sum += (std::uint64_t{now} - old) * BlockKeys[block];
            followed.Bits[block] = static_cast<std::uint16_t>(now);
        }
    }
    followed.Population += change.Births - change.Deaths;
    return edited == 0;
}

inline bool WalkGeneration(FollowedPlane &followed, const Plane *before, const Plane &after, GenerationChange &change)
{
    return before ? WalkGeneration<true>(followed, before, after, change)
                  : WalkGeneration<false>(followed, before, after, change);
}
