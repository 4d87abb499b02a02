// A copy of one plane, and an independent Life rule to advance such copies
// by. Needs only the engine's board, so that any layer's test can use it.
#pragma once

#include "engine/Board.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

// A copy of one plane, to compare whole boards by.
using PlaneCopy = std::array<std::uint8_t, PlaneCells>;

inline PlaneCopy CopyOf(const Plane &plane)
{
    PlaneCopy copy;
    std::copy(&plane[0][0], &plane[0][0] + PlaneCells, copy.begin());
    return copy;
}

inline void Restore(Plane &plane, const PlaneCopy &copy)
{
    std::copy(copy.begin(), copy.end(), &plane[0][0]);
}

inline std::uint8_t CellOf(const PlaneCopy &copy, int x, int y)
{
    return copy[x * PlaneSize + y];
}

// Life on the 100 x 100 torus written the plain way, with modular
// arithmetic, so that the program's engine is checked against something
// it does not share.
inline PlaneCopy ReferenceGeneration(const PlaneCopy &board)
{
    PlaneCopy next{};
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y) {
            int live = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx != 0 || dy != 0)
                        live += CellOf(board, (x + dx + PlaneSize) % PlaneSize, (y + dy + PlaneSize) % PlaneSize);
            const bool alive = CellOf(board, x, y) != 0;
            next[x * PlaneSize + y] = (live == 3 || (alive && live == 2)) ? 1 : 0;
        }
    return next;
}

inline PlaneCopy ReferenceGenerations(PlaneCopy board, int generations)
{
    for (int g = 0; g < generations; ++g)
        board = ReferenceGeneration(board);
    return board;
}

inline int LiveCells(const PlaneCopy &board)
{
    int live = 0;
    for (const auto cell : board)
        live += cell;
    return live;
}

// The cells that come alive and that die from one board to the next.
struct BirthsAndDeaths {
    int Births = 0;
    int Deaths = 0;
};

inline BirthsAndDeaths ChangeBetween(const PlaneCopy &from, const PlaneCopy &to)
{
    BirthsAndDeaths change;
    for (int i = 0; i < PlaneCells; ++i) {
        change.Births += !from[i] && to[i];
        change.Deaths += from[i] && !to[i];
    }
    return change;
}

// Where board's generations first repeat, by brute force: every board kept
// whole until one comes back.
struct FirstRepetition {
    int Start = 0;  // the first board of the cycle
    int Period = 0; // the smallest period
};

inline FirstRepetition FindFirstRepetition(PlaneCopy board)
{
    std::unordered_map<std::string, int> seen;
    for (int generation = 0;; ++generation) {
        const auto [at, inserted] = seen.emplace(std::string(board.begin(), board.end()), generation);
        if (!inserted)
            return {at->second, generation - at->second};
        board = ReferenceGeneration(board);
    }
}
