#include "engine/PlaneRule.h"

void AdvancePlane(const Plane &current, Plane &next)
{
    for (int x = 0; x < PlaneSize; ++x) {
        const std::uint8_t *west = current[x == 0 ? PlaneSize - 1 : x - 1];
        const std::uint8_t *middle = current[x];
        const std::uint8_t *east = current[x == PlaneSize - 1 ? 0 : x + 1];
        for (int y = 0; y < PlaneSize; ++y) {
            const int up = y == 0 ? PlaneSize - 1 : y - 1;
            const int down = y == PlaneSize - 1 ? 0 : y + 1;
            const int neighbours = west[up] + west[y] + west[down] + middle[up] + middle[down] + east[up] + east[y]
                                 + east[down];
            next[x][y] = (neighbours | middle[y]) == 3;
        }
    }
}

int CountLiveCells(const Plane &plane)
{
    int live = 0;
    for (const auto &column : plane)
        for (const std::uint8_t cell : column)
            live += cell != 0;
    return live;
}
