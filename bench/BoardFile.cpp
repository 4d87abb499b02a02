#include "BoardFile.h"

#include "engine/Random.h"

#include <cstring>

namespace {

constexpr std::uint32_t SoupSeed = 20240601;

} // namespace

bool ReadBoardFile(const char *path, Plane &board)
{
    std::FILE *file = std::fopen(path, "r");
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return false;
    }
    char line[PlaneSize + 8];
    int row = 0;
    bool good = true;
    while (good && std::fgets(line, sizeof line, file)) {
        const std::size_t length = std::strcspn(line, "\r\n");
        if (length == 0 && row == PlaneSize)
            continue;
        good = row < PlaneSize && length == PlaneSize;
        for (int column = 0; good && column < PlaneSize; ++column) {
            good = line[column] == '.' || line[column] == 'O';
            board[column][row] = line[column] == 'O';
        }
        ++row;
    }
    std::fclose(file);
    if (!good || row != PlaneSize) {
        std::fprintf(stderr, "%s is not 100 lines of 100 '.' or 'O'\n", path);
        return false;
    }
    return true;
}

void WriteBoard(std::FILE *out)
{
    char line[PlaneSize + 1];
    line[PlaneSize] = '\n';
    int population = 0;
    for (int row = 0; row < PlaneSize; ++row) {
        for (int column = 0; column < PlaneSize; ++column) {
            line[column] = CurrentPlane[column][row] != 0 ? 'O' : '.';
            population += CurrentPlane[column][row] != 0;
        }
        std::fwrite(line, 1, sizeof line, out);
    }
    std::fprintf(out, "%d\n", population);
}

void LaySeededSoup()
{
    SeedRandom(SoupSeed);
    FillCells(FillRandom);
}
