#include "seeding/PatternLoading.h"

#include "engine/Board.h"
#include "view/BoardView.h"

#include <algorithm>

static_assert(PatternBoardSize == PlaneSize, "patterns are laid on the whole board");

PatternReadResult LoadPattern(std::string_view text)
{
    // Read aside, so that a refusal leaves the board on show untouched.
    PatternPlane pattern{};
    PatternReadResult result = ReadPattern(text, pattern);
    if (!result.Accepted)
        return result;
    // A pattern runs under the rule it was made for; one that names none
    // was made for Life, as the formats without a rule line are.
    SetGenerationRule(result.PatternRule.value_or(Rule::Conway()));
    // An accepted pattern holds only 0 and 1, as the engine's planes must.
    LoadBoard(pattern);
    return result;
}

void LoadBoard(const Plane &board)
{
    std::copy(&board[0][0], &board[0][0] + PlaneCells, &CurrentPlane[0][0]);
    SimulationState.GenerationCount = 0;
    PaintWholeBoard();
}

namespace {

// The board as a pattern holds it: stored as at generation 0, which is how
// LoadPattern lays it. Under a B0 rule without S8 the board stored at an odd
// generation is the complement of that, and would run on as another board.
const Plane &BoardAsLaid(Plane &complement)
{
    const Rule &rule = GenerationRule();
    if (rule.StoredComplemented(SimulationState.GenerationCount) == rule.StoredComplemented(0))
        return CurrentPlane;
    std::transform(&CurrentPlane[0][0], &CurrentPlane[0][0] + PlaneCells, &complement[0][0],
                   [](std::uint8_t cell) { return std::uint8_t(cell ^ 1); });
    return complement;
}

} // namespace

std::string BoardAsRle()
{
    Plane complement;
    return WriteRle(BoardAsLaid(complement), GenerationRule());
}

std::string BoardAsPlaintext(std::string_view name)
{
    Plane complement;
    return WritePlaintext(BoardAsLaid(complement), name, GenerationRule());
}
