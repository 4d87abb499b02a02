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

// The hash reads the plane in groups of eight words, packed into one: a
// cell holds 0 or 1, so word j of a group shifted by j fills bit j of every
// byte. Four lanes take the groups in turn, so that their multiplications
// overlap.
struct PlaneHasher {
    std::uint64_t Lanes[4] = {0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull,
                              0x2545f4914f6cdd1dull};

    void AddGroup(int group, std::uint64_t packed)
    {
        std::uint64_t &lane = Lanes[group % 4];
        lane = (lane ^ packed) * 0x9fb21c651e98df25ull + (lane >> 29);
    }
    std::uint64_t Result() const { return Mix(Lanes[0] ^ Mix(Lanes[1] ^ Mix(Lanes[2] ^ Mix(Lanes[3])))); }
};

constexpr int GroupWords = 8;
// Counters of bytes take at most 255 words: 31 groups.
constexpr int CountedGroups = 31;
constexpr int Groups = (Words + GroupWords - 1) / GroupWords;

} // namespace

GenerationPass PassOverGeneration(const Plane &before, const Plane &after, Plane &recorded)
{
    GenerationPass pass;
    // The C library compares and copies whole planes fastest.
    pass.BeforeWasRecorded = std::memcmp(before, recorded, sizeof(Plane)) == 0;
    std::memcpy(recorded, after, sizeof(Plane));
    PlaneHasher hasher;
    std::uint64_t live = 0, born = 0, died = 0;
    const auto flushCounts = [&] {
        pass.Counts.Population += SumOfBytes(live);
        pass.Counts.Births += SumOfBytes(born);
        pass.Counts.Deaths += SumOfBytes(died);
        live = born = died = 0;
    };
    for (int group = 0; group < Groups; ++group) {
        const int first = group * GroupWords;
        const int words = first + GroupWords <= Words ? GroupWords : Words - first;
        std::uint64_t packed = 0;
        for (int j = 0; j < words; ++j) {
            const std::uint64_t old = WordAt(before, first + j);
            const std::uint64_t now = WordAt(after, first + j);
            const std::uint64_t changed = old ^ now;
            live += now;
            born += changed & now;
            died += changed & old;
            packed |= now << j;
        }
        hasher.AddGroup(group, packed);
        if (group % CountedGroups == CountedGroups - 1)
            flushCounts();
    }
    flushCounts();
    pass.AfterHash = hasher.Result();
    return pass;
}

std::uint64_t HashPlane(const Plane &plane)
{
    Plane copy;
    return PassOverGeneration(plane, plane, copy).AfterHash;
}

void PackPlane(const Plane &plane, PackedPlane &packed)
{
    // Bytes of 0 or 1 at bits 0, 8, ..., 56: the multiplication gathers
    // them, byte k at bit 56 + k, with no carries between them.
    for (int word = 0; word < Words; ++word)
        packed[word] = static_cast<std::uint8_t>((WordAt(plane, word) * 0x0102040810204080ull) >> 56);
}

void UnpackPlane(const PackedPlane &packed, Plane &plane)
{
    std::uint8_t *cells = &plane[0][0];
    for (int byte = 0; byte < PackedPlaneBytes; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            cells[byte * 8 + bit] = (packed[byte] >> bit) & 1;
}
