// Placing a pattern into the board, beside what is already there, rather
// than over it as a load does.
//
// A pattern to place is the rectangle around its live cells, which can be
// turned by quarter turns and mirrored. It is placed with its middle cell,
// (Width / 2, Height / 2), on a cell of the board; it wraps around the
// board's edges like everything on the torus:
//
//     pattern 3 x 2, middle (1, 1)      placed at (0, 0): the cells left of
//       . O O                           and above the middle land on the
//       O O .   <- (1, 1) is here       far column and row (99)
//
// Its live cells are added to the board, and cells already alive stay
// alive; nothing else changes (not the generation count). A turn about the
// middle moves a pattern of even width or height by a cell; four turns give
// it back as it was.
#pragma once

#include "formats/PatternFormats.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

struct PlacingPattern {
    int Width = 0;
    int Height = 0;
    // Width x Height cells, column by column: cell (x, y) at x * Height + y,
    // 1 alive and 0 dead.
    std::vector<std::uint8_t> Cells;

    bool alive(int x, int y) const { return Cells[std::size_t(x) * std::size_t(Height) + std::size_t(y)] != 0; }
    bool operator==(const PlacingPattern &other) const = default;
};

// Reads text as a pattern in one of the formats that a load reads (RLE,
// plaintext, Life 1.05, Life 1.06), refused as a load refuses it; a pattern
// with no live cell is refused too, having nothing to place. Accepted:
// pattern is the rectangle around its live cells. Refused: pattern is left
// as it was, and the message says why.
PatternReadResult ReadPlacingPattern(std::string_view text, PlacingPattern &pattern);

// The pattern turned a quarter turn clockwise (the top row becomes the right
// column) and anticlockwise.
PlacingPattern TurnedClockwise(const PlacingPattern &pattern);
PlacingPattern TurnedAnticlockwise(const PlacingPattern &pattern);

// The pattern mirrored left to right, and top to bottom.
PlacingPattern MirroredLeftRight(const PlacingPattern &pattern);
PlacingPattern MirroredTopBottom(const PlacingPattern &pattern);

// The board cells (x, y), each 0..99, that pattern's live cells cover with
// its middle at cell (x, y) of the board (any whole numbers: taken around
// the torus), column by column of the pattern.
std::vector<std::pair<int, int>> PlacedCells(const PlacingPattern &pattern, int x, int y);

// Adds pattern's live cells to CurrentPlane with its middle at cell (x, y),
// as PlacedCells gives them, and paints those that come alive white, all in
// one flush. Cells already alive are left as they are, on the board and on
// screen; GenerationCount does not change.
void PlacePattern(const PlacingPattern &pattern, int x, int y);
