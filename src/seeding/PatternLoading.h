// Patterns in the standard Life formats laid into the board, and the board
// handed out as one.
//
// Loading is one more whole-board reset, beside Random, Dead and Alive: the
// board is replaced, GenerationCount starts again from 0 and the whole board
// is painted white and black. What is refused changes nothing at all.
#pragma once

#include "engine/Board.h"
#include "formats/PatternFormats.h"

#include <string>
#include <string_view>

// Reads text as a pattern (RLE, plaintext, Life 1.05 or Life 1.06, see
// PatternFormats.h).
// Accepted: CurrentPlane is cleared and the pattern laid centred on it,
// GenerationCount becomes 0, the pattern's rule (Conway's when it names
// none) becomes GenerationRule() and the whole board goes on screen in one
// flush; the counter box keeps its text until the next generation. Refused:
// the board, the count, the rule and the screen stay exactly as they were,
// and the result's message says what is wrong.
PatternReadResult LoadPattern(std::string_view text);

// Lays board (cells of 0 and 1 only) as a whole-board reset: CurrentPlane
// becomes board, GenerationCount 0, and the whole board goes on screen in
// one flush, as for a pattern loaded.
void LoadBoard(const Plane &board);

// The whole of CurrentPlane as RLE text under GenerationRule(), which
// LoadPattern reads back to the same board (and the result to the same
// rule). Changes nothing. Under a B0 rule without S8 at an odd generation,
// where the board is stored as the complement of the true one, the text
// holds the true board, which LoadPattern lays at generation 0 to run on
// as the board did.
std::string BoardAsRle();

// The whole of CurrentPlane as plaintext named name (see WritePlaintext),
// naming GenerationRule() unless it is Conway's, which LoadPattern reads back
// to the same board, turned as BoardAsRle turns it. Changes nothing.
std::string BoardAsPlaintext(std::string_view name);
