// Any rule table as a reduced ordered binary decision diagram over the nine
// inputs of a cell (its eight neighbours and itself), so that the packed
// generation can evaluate a rule that tells neighbourhoods apart on whole
// words, a select a node, instead of looking every cell up.
//
// Input v is bit v of the table's index (RuleTable.h): 0..7 the neighbours,
// 8 the cell. The order of the inputs is the one that gives the fewest
// nodes of all 9! orders, found exactly by dynamic programming over the
// sets of inputs tested above a level (the number of nodes testing v right
// below the set S is the number of distinct functions left once S is fixed
// that still depend on v, whatever order S was tested in).
//
// Nodes come children first: slots 0 and 1 are the constants 0 and 1, node
// k is slot k + 2, and a node's children are always lower slots, so one pass
// over the nodes in order evaluates the diagram.
#pragma once

#include "engine/RuleTable.h"

#include <array>
#include <cstdint>
#include <vector>

struct DiagramNode {
    std::uint8_t Input;       // 0..8, as the table's index bits
    std::uint16_t Low, High;  // slots taken when the input is 0, and 1
};

class RuleDiagram
{
public:
    static constexpr int InputCount = 9;
    static constexpr int ConstantSlots = 2;
    // No reduced diagram of nine inputs has more nodes (1 + 2 + 4 + ... +
    // 64 at the top, then 12 and 2: the distinct functions of the last
    // three and two inputs that depend on their first).
    static constexpr int MaxNodes = 141;
    using Order = std::array<std::uint8_t, InputCount>;

    // The diagram of table under the order with the fewest nodes.
    explicit RuleDiagram(const RuleTable &table);
    // The diagram of table testing the inputs in order, first at the root.
    RuleDiagram(const RuleTable &table, const Order &order);

    const std::vector<DiagramNode> &Nodes() const { return Nodes_; }
    // The slot of the whole function: 0 or 1 for a constant table.
    int Root() const { return Root_; }
    const Order &InputOrder() const { return Order_; }

    // The entry of index, by following the diagram from the root.
    bool Evaluate(int index) const;

    // The order with the fewest nodes, and that number of nodes.
    static Order BestOrder(const RuleTable &table, int *nodes = nullptr);

private:
    void Build(const RuleTable &table);

    Order Order_{};
    std::vector<DiagramNode> Nodes_;
    int Root_ = 0;
};
