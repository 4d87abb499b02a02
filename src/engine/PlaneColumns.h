// The three columns around a column of a plane, wrapped at the left and
// right edges: what every scan of PlaneRule.cpp and PlaneRuleSsse3.cpp
// reads a column's neighbours from. The rows wrap at the caller, which
// knows whether it is at the top or bottom edge.
#pragma once

#include "engine/Board.h"

#include <cstdint>

struct PlaneColumns {
    const std::uint8_t *West, *Middle, *East;

    PlaneColumns(const Plane &plane, int x)
        : West(plane[x == 0 ? PlaneSize - 1 : x - 1]), Middle(plane[x]), East(plane[x == PlaneSize - 1 ? 0 : x + 1])
    {
    }
    // The live neighbours of row y's middle cell; up and down are its
    // neighbouring rows, already wrapped.
    int Count(int up, int y, int down) const
    {
        return West[up] + West[y] + West[down] + Middle[up] + Middle[down] + East[up] + East[y] + East[down];
    }
    // The three cells of row y, west in bit 0.
    unsigned Row(int y) const { return unsigned(West[y]) | unsigned(Middle[y]) << 1 | unsigned(East[y]) << 2; }
};
