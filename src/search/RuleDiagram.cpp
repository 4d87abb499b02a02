#include "search/RuleDiagram.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <map>

namespace {

constexpr int Entries = 512;
constexpr int AllInputs = Entries - 1;

// A function of the nine inputs as its 512 entries, bit i of the whole
// for entry i; also, over fewer inputs, the leading 2^m bits.
using Truth = std::array<std::uint64_t, Entries / 64>;

Truth TruthOf(const RuleTable &table)
{
    Truth truth{};
    for (int index = 0; index < Entries; ++index)
        if (table[std::size_t(index)])
            truth[std::size_t(index / 64)] |= std::uint64_t(1) << (index % 64);
    return truth;
}

// Bits of a word whose position within the word has bit v set.
constexpr std::uint64_t UpperHalves[6] = {0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
                                          0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u};

// The function with input v fixed at value, still over all nine inputs.
Truth Cofactor(const Truth &truth, int v, bool value)
{
    Truth result;
    if (v < 6) {
        const int shift = 1 << v;
        for (std::size_t w = 0; w < truth.size(); ++w) {
            const std::uint64_t upper = truth[w] & UpperHalves[v], lower = truth[w] & ~UpperHalves[v];
            result[w] = value ? upper | (upper >> shift) : lower | (lower << shift);
        }
    } else {
        const std::size_t stride = std::size_t(1) << (v - 6);
        for (std::size_t w = 0; w < truth.size(); ++w)
            result[w] = truth[value ? w | stride : w & ~stride];
    }
    return result;
}

// Whether the function (over the leading bits) changes with the input at
// position q of its index.
bool DependsOn(const Truth &truth, int q)
{
    if (q < 6) {
        const int shift = 1 << q;
        for (const std::uint64_t word : truth)
            if (((word >> shift) ^ word) & ~UpperHalves[q])
                return true;
        return false;
    }
    const std::size_t stride = std::size_t(1) << (q - 6);
    for (std::size_t w = 0; w < truth.size(); ++w)
        if (!(w & stride) && truth[w] != truth[w | stride])
            return true;
    return false;
}

} // namespace

RuleDiagram::RuleDiagram(const RuleTable &table)
    : Order_(BestOrder(table))
{
    Build(table);
}

RuleDiagram::RuleDiagram(const RuleTable &table, const Order &order)
    : Order_(order)
{
    Build(table);
}

RuleDiagram::Order RuleDiagram::BestOrder(const RuleTable &table, int *nodes)
{
    // LevelNodes[S][v]: the nodes testing v right below the inputs of S.
    std::vector<std::array<int, InputCount>> levelNodes(Entries);
    std::vector<Truth> cofactors;
    for (int fixed = 0; fixed < Entries; ++fixed) {
        const int free = AllInputs & ~fixed;
        // One function of the free inputs for each setting of the fixed
        // ones, both counted in their own compact order: the submasks of a
        // mask come in increasing order by (sub - mask) & mask.
        cofactors.assign(std::size_t(1) << std::popcount(unsigned(fixed)), Truth{});
        std::size_t setting = 0;
        int a = 0;
        do {
            Truth &cofactor = cofactors[setting++];
            int position = 0, p = 0;
            do {
                if (table[std::size_t(a | p)])
                    cofactor[std::size_t(position / 64)] |= std::uint64_t(1) << (position % 64);
                ++position;
                p = (p - free) & free;
            } while (p != 0);
            a = (a - fixed) & fixed;
        } while (a != 0);
        std::sort(cofactors.begin(), cofactors.end());
        cofactors.erase(std::unique(cofactors.begin(), cofactors.end()), cofactors.end());
        for (int v = 0; v < InputCount; ++v) {
            if (fixed & (1 << v))
                continue;
            const int q = std::popcount(unsigned(free & ((1 << v) - 1)));
            levelNodes[std::size_t(fixed)][std::size_t(v)] =
                int(std::count_if(cofactors.begin(), cofactors.end(), [q](const Truth &t) { return DependsOn(t, q); }));
        }
    }
    // Best[S]: the fewest nodes of the levels above S's complement, the
    // inputs of S tested in the best of their orders.
    std::vector<int> best(Entries, 0);
    std::vector<std::uint8_t> last(Entries, 0);
    for (int set = 1; set < Entries; ++set) {
        best[std::size_t(set)] = Entries * InputCount;
        for (int v = 0; v < InputCount; ++v) {
            if (!(set & (1 << v)))
                continue;
            const int above = set & ~(1 << v);
            const int cost = best[std::size_t(above)] + levelNodes[std::size_t(above)][std::size_t(v)];
            if (cost < best[std::size_t(set)]) {
                best[std::size_t(set)] = cost;
                last[std::size_t(set)] = std::uint8_t(v);
            }
        }
    }
    Order order{};
    for (int set = AllInputs, level = InputCount - 1; level >= 0; --level) {
        order[std::size_t(level)] = last[std::size_t(set)];
        set &= ~(1 << last[std::size_t(set)]);
    }
    if (nodes)
        *nodes = best[AllInputs];
    return order;
}

void RuleDiagram::Build(const RuleTable &table)
{
    const Truth zero{};
    Truth one;
    one.fill(~std::uint64_t(0));
    // A function over all nine inputs is the same array whichever inputs
    // were fixed to reach it, so equal arrays are one node.
    std::map<Truth, int> slots{{zero, 0}, {one, 1}};
    const auto build = [&](const auto &self, const Truth &truth, int level) -> int {
        if (const auto found = slots.find(truth); found != slots.end())
            return found->second;
        for (;; ++level) {
            assert(level < InputCount);
            const int v = Order_[std::size_t(level)];
            const Truth low = Cofactor(truth, v, false), high = Cofactor(truth, v, true);
            if (low == high)
                continue;
            const int lowSlot = self(self, low, level + 1);
            const int highSlot = self(self, high, level + 1);
            Nodes_.push_back({std::uint8_t(v), std::uint16_t(lowSlot), std::uint16_t(highSlot)});
            const int slot = int(Nodes_.size()) + ConstantSlots - 1;
            slots.emplace(truth, slot);
            return slot;
        }
    };
    Root_ = build(build, TruthOf(table), 0);
    assert(int(Nodes_.size()) <= MaxNodes);
}

bool RuleDiagram::Evaluate(int index) const
{
    int slot = Root_;
    while (slot >= ConstantSlots) {
        const DiagramNode &node = Nodes_[std::size_t(slot - ConstantSlots)];
        slot = (index >> node.Input) & 1 ? node.High : node.Low;
    }
    return slot == 1;
}
