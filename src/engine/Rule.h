// A two-state rule on the Moore neighbourhood as one value: what the window's
// generation, planes of one's own, the statistics, the pictures and the
// formats all take, so that the rule is written down in one place.
//
// A rule says, for a dead cell and for a live one, which neighbourhoods make
// it alive in the next generation. Outer-totalistic rules look only at the
// number of live neighbours (B36/S23: born with 3 or 6, surviving with 2 or
// 3); isotropic non-totalistic rules look at the neighbourhood's shape up to
// rotation and reflection, one of the 51 classes of Hensel's notation, each
// a count and a letter (B2-a/S12: born on two neighbours unless they touch
// along an edge and a corner); a MAP rule gives every one of the 512
// neighbourhoods its own outcome, so it may tell directions apart. Every
// way the rule is held as its RuleTable, so two spellings of one rule are
// one value.
//
// Notation read (Parse), as Golly reads it:
//   B36/S23, b36/s23, B36S23, S23/B36     births and survivals, any order;
//                                         blanks ignored, "_" for "/"
//   B36/23, 23/B36, B2                    one side named, the other by its
//                                         place or left out (none)
//   23/36                                 the older survival/birth form
//   B2-a/S12, B37/S2-i34q                 Hensel letters after a count; a
//                                         "-" takes all the count's classes
//                                         but the letters after it
//   Life, HighLife, Day & Night, ...      the common names (RuleNames()),
//                                         any case; blanks, "&", "'", "-"
//                                         and "_" left out
//   MAPARYXfhZofugWaH7oaIDogBZofuh...     LifeViewer's MAP: 86 base64
//                                         characters, the 512 outcomes of
//                                         the configurations numbered by
//                                         weights NW 256, N 128, NE 64,
//                                         W 32, the cell 16, E 8, SW 4,
//                                         S 2, SE 1, most significant bit
//                                         first; "MAP" in any case, "=="
//                                         after it allowed
//   any of them + ":T100,100"             the bounded grid of this board
// An isotropic rule is printed (ToString) in one canonical form, Golly's:
// "B", then for each count from 0 to 8 the digit alone when all its classes
// are on, else the digit and the letters that are on or "-" and the letters
// that are off, whichever is shorter (the letters on when both are as
// long), in alphabetical order; then "/S" and the same for survivals. A
// rule that is not isotropic is printed as "MAP" and its 86 characters,
// the spare bits 0 and no "==". Parse reads either back to the same rule.
// Hensel's own order of the letters, c e k a i n y q j r t w z, is the
// order of the classes in his pictures.
#pragma once

#include "engine/RuleTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Rule {
public:
    // Conway's B3/S23.
    Rule();
    static Rule Conway();

    // Reads text in any notation above. A bounded-grid suffix is accepted
    // only when it is this board's own, ":T100,100" (or ":T100"); any other
    // grid, a rule of another kind or anything malformed gives nullopt and,
    // in error, one clause that says what is wrong, lower-case and without
    // a full stop, to follow a colon: "\"B9\" is not a neighbour count (0 to
    // 8)", "\"B2x\" is not a Hensel letter of 2 (its letters are cekain)",
    // "it is not a two-state rule on the Moore neighbourhood (a Generations
    // rule, of dying states); Brevanor runs only those", "it is made for a
    // 20 × 20 board that wraps around; this board is 100 × 100". error is
    // untouched on success.
    static std::optional<Rule> Parse(std::string_view text, std::string &error);

    // The canonical form: "B3/S23", "B36/S23", "B2-a/S12", "B3/S2-i34q",
    // or "MAP..." (89 characters) for a rule that is not isotropic.
    std::string ToString() const;
    // The common name ("Life", "HighLife", "Day & Night"), or "" for a rule
    // that has none.
    std::string Name() const;

    // The transitions of the true rule, indexed as RuleTable.h says.
    const RuleTable &Table() const { return Transitions; }

    // Whether the next state depends only on the cell and its number of live
    // neighbours.
    bool IsTotalistic() const;
    // Whether a neighbourhood turned or mirrored has the same outcome, so
    // that Hensel's notation can write the rule; false only for MAP rules
    // that tell directions apart.
    bool IsIsotropic() const { return Isotropic; }
    // Whether this is B3/S23.
    bool IsConway() const;
    // Whether a dead cell with no live neighbour is born (B0), so that an
    // empty background turns alive.
    bool BirthOnZero() const { return Transitions[0] != 0; }
    // Whether a live cell with eight live neighbours survives (S8).
    bool SurvivalOnEight() const { return Transitions[RuleTableAliveBit | 0xFF] != 0; }

    // For a totalistic rule, bit n set when a dead cell with n live
    // neighbours is born, or a live one survives; for any other, the counts
    // for which any neighbourhood is.
    unsigned BirthCounts() const;
    unsigned SurvivalCounts() const;

    // How a board is stored under this rule, so that a B0 rule does not
    // flash its whole background: without S8 the board stored at an odd
    // generation is the complement of the true one (the standard pair of
    // complementary rules taking turns); with S8 every stored board is the
    // complement (the complementary rule); without B0 the stored board is
    // the true board. generation counts from the last reset, whose board
    // is taken as stored at generation 0; it may be negative (the count
    // wraps), only its parity matters.
    bool StoredComplemented(std::int32_t generation) const;
    // The table that takes the board stored at generation to the board
    // stored at generation + 1; Table() itself for a rule without B0.
    const RuleTable &StoredStep(std::int32_t generation) const;

    // Whether the two rules have the same transitions.
    bool operator==(const Rule &other) const { return Transitions == other.Transitions; }
    bool operator!=(const Rule &other) const { return !(*this == other); }

private:
    explicit Rule(const RuleTable &table);
    RuleTable Transitions;
    bool Isotropic = true;
    // StoredStep's tables from an even and from an odd generation.
    RuleTable EvenStep, OddStep;
    friend struct RuleLineReader;
};

// A rule with a common name, for lists to choose from.
struct NamedRule {
    std::string Name;
    Rule Value;
};
// The common names Parse reads, in the order a list should show them
// (Conway's Life first).
const std::vector<NamedRule> &RuleNames();

// The bounded grid a rule line may name after its ":" ("T100,100": a torus
// of 100 x 100). Brevanor's board is always the torus of 100 x 100.
struct RuleGrid {
    char Shape = 'T';          // T torus, P plane, K Klein bottle, C cross-surface, S sphere
    std::string Text;          // as written after the ":", blanks trimmed
    int Width = 0, Height = 0; // 0 for an unbounded side ("T0,100")
    bool Plain = true;         // false for a twist ("*") or a shift ("+5")
    // Whether it is this board: a torus of 100 x 100.
    bool IsThisBoard() const;
    // Why a pattern made for this grid does not fit the board, as a clause
    // like Parse's errors: "it is made for a 20 × 20 board that wraps
    // around; this board is 100 × 100".
    std::string Mismatch() const;
};

// A rule line as patterns write it: the rule, and the grid if one is named.
struct RuleLine {
    Rule Value;
    std::optional<RuleGrid> Grid;
};

// Reads text as Parse does, but hands any well-formed grid back instead of
// judging it (Parse refuses every grid but this board's with the grid's
// Mismatch()). A malformed grid, or a rule that is not two-state on the
// Moore neighbourhood, is refused here as in Parse.
std::optional<RuleLine> ParseRuleLine(std::string_view text, std::string &error);

// The Hensel class of a cell's eight neighbours (RuleTable bits 0 to 7): its
// count and letter, "2a", or the count alone for 0 and 8.
std::string HenselClassOf(std::uint8_t neighbourhood);
