#include "search/PackedBoard.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int HighBits = PlaneSize - 64;
constexpr std::uint64_t HighMask = (std::uint64_t(1) << HighBits) - 1;
using Words = std::array<std::uint64_t, PlaneSize>;
// Rows 0..99 at 1..100, with row 99 again at 0 and row 0 again at 101, so
// that every row has its neighbours beside it and no loop wraps.
using PaddedWords = std::array<std::uint64_t, PlaneSize + 2>;

// The rows' horizontal sums and the neighbour counts, as bit planes of
// both halves of every row.
struct Sums {
    PaddedWords Pair0Low, Pair0High, Pair1Low, Pair1High, Triple0Low, Triple0High, Triple1Low, Triple1High;
};

struct Counts {
    Words Bit0Low, Bit0High, Bit1Low, Bit1High, Bit2Low, Bit2High, Bit3Low, Bit3High;
};

// One row's cells seen from their neighbours: bit x of Left is the cell of
// column x - 1 (the last column coming round to the first), of Right the
// cell of column x + 1.
struct ShiftedRow {
    std::uint64_t LeftLow, LeftHigh, RightLow, RightHigh;
};

inline ShiftedRow ShiftRow(std::uint64_t low, std::uint64_t high)
{
    return {(low << 1) | (high >> (HighBits - 1)), ((high << 1) | (low >> 63)) & HighMask,
            (low >> 1) | (high << 63), (high >> 1) | ((low & 1) << (HighBits - 1))};
}

// Row 99 again before row 0, and row 0 again after row 99.
inline void PadRows(PaddedWords &words)
{
    words[0] = words[PlaneSize];
    words[PlaneSize + 1] = words[1];
}

// Every row's left and right neighbours summed.
__attribute__((target_clones("avx2", "default"))) void SumRows(const PackedBoard &board, Sums &sums)
{
    for (int y = 0; y < PlaneSize; ++y) {
        const std::uint64_t low = board.Low[std::size_t(y)], high = board.High[std::size_t(y)];
        const ShiftedRow shifted = ShiftRow(low, high);
        const std::uint64_t p0l = shifted.LeftLow ^ shifted.RightLow, p1l = shifted.LeftLow & shifted.RightLow;
        const std::uint64_t p0h = shifted.LeftHigh ^ shifted.RightHigh, p1h = shifted.LeftHigh & shifted.RightHigh;
        const auto at = std::size_t(y + 1);
        sums.Pair0Low[at] = p0l;
        sums.Pair1Low[at] = p1l;
        sums.Pair0High[at] = p0h;
        sums.Pair1High[at] = p1h;
        sums.Triple0Low[at] = p0l ^ low;
        sums.Triple1Low[at] = p1l | (p0l & low);
        sums.Triple0High[at] = p0h ^ high;
        sums.Triple1High[at] = p1h | (p0h & high);
    }
    for (PaddedWords *words : {&sums.Triple0Low, &sums.Triple0High, &sums.Triple1Low, &sums.Triple1High})
        PadRows(*words);
}

// n = T(above) + P(row) + T(below), one half of every row.
inline void CountHalf(const PaddedWords &pair0, const PaddedWords &pair1, const PaddedWords &triple0,
                      const PaddedWords &triple1, Words &bit0, Words &bit1, Words &bit2, Words &bit3)
{
    for (std::size_t y = 0; y < PlaneSize; ++y) {
        const std::uint64_t a0 = triple0[y], c0 = triple0[y + 2];
        const std::uint64_t a1 = triple1[y], c1 = triple1[y + 2];
        const std::uint64_t b0 = pair0[y + 1], b1 = pair1[y + 1];
        // Ones.
        const std::uint64_t ac0 = a0 ^ c0;
        bit0[y] = ac0 ^ b0;
        const std::uint64_t carry = (a0 & c0) | (ac0 & b0);
        // Twos: three twos and the carry, at most 4.
        const std::uint64_t a = a1 ^ c1, b = a1 & c1;
        const std::uint64_t d = b1 ^ carry, e = b1 & carry;
        bit1[y] = a ^ d;
        const std::uint64_t f = a & d;
        // Fours: b + e + f; the count is at most 8, so eights only come alone.
        const std::uint64_t be = b ^ e;
        bit2[y] = be ^ f;
        bit3[y] = (b & e) | (be & f);
    }
}

__attribute__((target_clones("avx2", "default"))) void CountRows(const Sums &s, Counts &c)
{
    CountHalf(s.Pair0Low, s.Pair1Low, s.Triple0Low, s.Triple1Low, c.Bit0Low, c.Bit1Low, c.Bit2Low, c.Bit3Low);
    CountHalf(s.Pair0High, s.Pair1High, s.Triple0High, s.Triple1High, c.Bit0High, c.Bit1High, c.Bit2High,
              c.Bit3High);
}

// 2 with the cell alive, or 3: twos set, fours and eights clear.
__attribute__((target_clones("avx2", "default"))) void ApplyConway(const PackedBoard &board, const Counts &c,
                                                                   PackedBoard &next)
{
    for (int y = 0; y < PlaneSize; ++y) {
        const auto i = std::size_t(y);
        next.Low[i] = c.Bit1Low[i] & ~c.Bit2Low[i] & ~c.Bit3Low[i] & (c.Bit0Low[i] | board.Low[i]);
        next.High[i] = c.Bit1High[i] & ~c.Bit2High[i] & ~c.Bit3High[i] & (c.Bit0High[i] | board.High[i]);
    }
}

// One half of every row: where the count is k, the cell takes state (all
// ones, the row's own cells, or their complement).
inline void AddCount(const Words &bit0, const Words &bit1, const Words &bit2, const Words &bit3, const Words &row,
                     int k, bool birth, bool survival, Words &result)
{
    const std::uint64_t m0 = k & 1 ? 0 : ~std::uint64_t(0), m1 = k & 2 ? 0 : ~std::uint64_t(0);
    const std::uint64_t m2 = k & 4 ? 0 : ~std::uint64_t(0), m3 = k & 8 ? 0 : ~std::uint64_t(0);
    const std::uint64_t keep = birth && survival ? ~std::uint64_t(0) : 0;
    const std::uint64_t flip = survival ? 0 : ~std::uint64_t(0);
    for (std::size_t y = 0; y < PlaneSize; ++y) {
        const std::uint64_t is = (bit0[y] ^ m0) & (bit1[y] ^ m1) & (bit2[y] ^ m2) & (bit3[y] ^ m3);
        result[y] |= is & (keep | (row[y] ^ flip));
    }
}

__attribute__((target_clones("avx2", "default"))) void ApplyCounts(const PackedBoard &board, const Counts &c,
                                                                   std::uint16_t births, std::uint16_t survivals,
                                                                   PackedBoard &next)
{
    next.Low.fill(0);
    next.High.fill(0);
    for (int k = 0; k <= 8; ++k) {
        const bool birth = births & (1u << k), survival = survivals & (1u << k);
        if (!birth && !survival)
            continue;
        AddCount(c.Bit0Low, c.Bit1Low, c.Bit2Low, c.Bit3Low, board.Low, k, birth, survival, next.Low);
        AddCount(c.Bit0High, c.Bit1High, c.Bit2High, c.Bit3High, board.High, k, birth, survival, next.High);
    }
    for (std::uint64_t &high : next.High)
        high &= HighMask;
}

// Every row's cells with their left and right neighbours, each half padded
// as the sums are, so that the rows above and below are the same arrays one
// word before and after.
struct Neighbours {
    PaddedWords LeftLow, LeftHigh, CellLow, CellHigh, RightLow, RightHigh;
};

__attribute__((target_clones("avx2", "default"))) void ShiftRows(const PackedBoard &board, Neighbours &rows)
{
    for (int y = 0; y < PlaneSize; ++y) {
        const std::uint64_t low = board.Low[std::size_t(y)], high = board.High[std::size_t(y)];
        const ShiftedRow shifted = ShiftRow(low, high);
        const auto at = std::size_t(y + 1);
        rows.LeftLow[at] = shifted.LeftLow;
        rows.LeftHigh[at] = shifted.LeftHigh;
        rows.CellLow[at] = low;
        rows.CellHigh[at] = high;
        rows.RightLow[at] = shifted.RightLow;
        rows.RightHigh[at] = shifted.RightHigh;
    }
    for (PaddedWords *words : {&rows.LeftLow, &rows.LeftHigh, &rows.CellLow, &rows.CellHigh, &rows.RightLow,
                               &rows.RightHigh})
        PadRows(*words);
}

// Rows a pass of the diagram: the nodes' values for that many rows stay in
// the first-level cache (141 nodes of 20 words, 23 KB).
constexpr int DiagramRows = 20;
static_assert(PlaneSize % DiagramRows == 0);

// One half of every row through the diagram. inputs[v] is the word of input
// v for row 0; the rows follow one word apart.
inline void EvaluateHalf(const DiagramNode *nodes, int count, int root, const std::uint64_t *const inputs[],
                         std::uint64_t (*values)[DiagramRows], std::uint64_t *result)
{
    for (int first = 0; first < PlaneSize; first += DiagramRows) {
        for (int k = 0; k < count; ++k) {
            const DiagramNode node = nodes[k];
            const std::uint64_t *__restrict x = inputs[node.Input] + first;
            const std::uint64_t *__restrict low = values[node.Low];
            const std::uint64_t *__restrict high = values[node.High];
            std::uint64_t *__restrict out = values[k + RuleDiagram::ConstantSlots];
            for (int w = 0; w < DiagramRows; ++w)
                out[w] = low[w] ^ (x[w] & (high[w] ^ low[w]));
        }
        std::copy_n(values[root], DiagramRows, result + first);
    }
}

__attribute__((target_clones("avx2", "default"))) void EvaluateDiagram(const DiagramNode *nodes, int count, int root,
                                                                       const Neighbours &rows, PackedBoard &next)
{
    alignas(32) std::uint64_t values[RuleDiagram::MaxNodes + RuleDiagram::ConstantSlots][DiagramRows];
    std::fill_n(values[0], DiagramRows, 0);
    std::fill_n(values[1], DiagramRows, ~std::uint64_t(0));
    // Padded row y + 1 is row y: the row above is one word before.
    const auto inputsOf = [](const PaddedWords &left, const PaddedWords &cell, const PaddedWords &right) {
        return std::array<const std::uint64_t *, RuleDiagram::InputCount>{
            left.data(), cell.data(), right.data(),        // NW N NE
            left.data() + 1, right.data() + 1,             // W E
            left.data() + 2, cell.data() + 2, right.data() + 2, // SW S SE
            cell.data() + 1};                              // the cell
    };
    const auto low = inputsOf(rows.LeftLow, rows.CellLow, rows.RightLow);
    const auto high = inputsOf(rows.LeftHigh, rows.CellHigh, rows.RightHigh);
    EvaluateHalf(nodes, count, root, low.data(), values, next.Low.data());
    EvaluateHalf(nodes, count, root, high.data(), values, next.High.data());
    // The bits past column 99 read nothing but take the table's entry 0.
    for (std::uint64_t &word : next.High)
        word &= HighMask;
}

} // namespace

PackedRule::PackedRule(const RuleTable &table)
    : Table_(table)
{
    for (int index = 0; index < int(table.size()); ++index) {
        const int count = std::popcount(unsigned(index & 0xFF));
        const bool alive = (index & RuleTableAliveBit) != 0;
        std::uint16_t &counts = alive ? Survivals : Births;
        const bool first = (index & 0xFF) == (0xFF >> (8 - count)); // the lowest bits set
        if (first) {
            if (table[std::size_t(index)])
                counts |= std::uint16_t(1u << count);
        } else if (bool(table[std::size_t(index)]) != bool(counts & (1u << count))) {
            Totalistic_ = false;
        }
    }
    Conway = Totalistic_ && Births == (1u << 3) && Survivals == ((1u << 2) | (1u << 3));
    if (!Totalistic_)
        Diagram.emplace(table);
}

void PackedRule::Advance(const PackedBoard &board, PackedBoard &next) const
{
    if (!Totalistic_) {
        AdvanceByDiagram(board, next);
        return;
    }
    Sums sums;
    Counts counts;
    SumRows(board, sums);
    CountRows(sums, counts);
    if (Conway)
        ApplyConway(board, counts, next);
    else
        ApplyCounts(board, counts, Births, Survivals, next);
}

void PackedRule::AdvanceByDiagram(const PackedBoard &board, PackedBoard &next) const
{
    Neighbours rows;
    ShiftRows(board, rows);
    EvaluateDiagram(Diagram->Nodes().data(), int(Diagram->Nodes().size()), Diagram->Root(), rows, next);
}

PackedBoard PackPlane(const Plane &plane)
{
    PackedBoard board;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (plane[x][y])
                board.SetCell(x, y);
    return board;
}

void UnpackBoard(const PackedBoard &board, Plane &plane)
{
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            plane[x][y] = std::uint8_t(board.Cell(x, y));
}

int LiveCells(const PackedBoard &board)
{
    int live = 0;
    for (int y = 0; y < PlaneSize; ++y)
        live += std::popcount(board.Low[std::size_t(y)]) + std::popcount(board.High[std::size_t(y)]);
    return live;
}

std::uint64_t HashBoard(const PackedBoard &board)
{
    // Independent multiply-adds, so the processor can overlap them; then
    // MurmurHash3's finaliser spreads every bit over the result.
    std::uint64_t low = 0x243F6A8885A308D3u, high = 0x13198A2E03707344u;
    std::uint64_t key = 0x9E3779B97F4A7C15u;
    for (int y = 0; y < PlaneSize; ++y) {
        key += 0x9E3779B97F4A7C16u; // odd keys, one a row
        low += board.Low[std::size_t(y)] * key;
        high += board.High[std::size_t(y)] * ((key ^ 0xBF58476D1CE4E5B9u) | 1);
    }
    std::uint64_t h = low ^ std::rotl(high, 31);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return h;
}
