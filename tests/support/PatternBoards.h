// Boards for the pattern format tests, written as small pictures: rows
// separated by '/', 'O' alive and '.' dead; the picture's widest row by its
// number of rows is the declared area, laid centred as the readers lay it.
#pragma once

#include "formats/PatternFormats.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <random>

struct Board {
    PatternPlane Cells;
};

// The board a picture gives: cleared, the picture's area centred on it.
inline Board BoardOf(const QString &picture)
{
    Board board{};
    const QStringList rows = picture.isEmpty() ? QStringList() : picture.split(u'/');
    qsizetype width = 0;
    for (const QString &row : rows)
        width = std::max(width, row.size());
    const int left = (PatternBoardSize - int(width)) / 2;
    const int top = (PatternBoardSize - int(rows.size())) / 2;
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            board.Cells[left + x][top + y] = rows[y][x] == u'O';
    return board;
}

// The live cells as "(x,y) (x,y) ...", and any byte that is neither 0 nor 1:
// a readable form to compare boards by.
inline QString CellsOf(const PatternPlane &cells)
{
    QStringList listed;
    for (int x = 0; x < PatternBoardSize; ++x)
        for (int y = 0; y < PatternBoardSize; ++y)
            if (cells[x][y] == 1)
                listed << QStringLiteral("(%1,%2)").arg(x).arg(y);
            else if (cells[x][y] != 0)
                listed << QStringLiteral("(%1,%2)=%3").arg(x).arg(y).arg(cells[x][y]);
    return listed.join(u' ');
}

// A board of seeded random cells, density in percent.
inline Board RandomBoard(unsigned seed, int density)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    Board board{};
    for (auto &column : board.Cells)
        for (auto &cell : column)
            cell = percent(generator) < density;
    return board;
}

inline Board FilledBoard(std::uint8_t value)
{
    Board board;
    std::memset(board.Cells, value, sizeof board.Cells);
    return board;
}
