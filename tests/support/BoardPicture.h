// Boards as small ASCII pictures, so that a failing case shows the cells.
//
// A picture is rows separated by '/', 'O' alive and '.' dead, e.g. ".O./..O/OOO"
// is a glider. Placed at an origin, it wraps around the torus's edges.
#pragma once

#include "engine/Board.h"

#include <QPoint>
#include <algorithm>
#include <QString>
#include <QStringList>

// Clears CurrentPlane and lays picture with its top-left corner at origin.
inline void LayPicture(const QString &picture, QPoint origin)
{
    for (auto &column : CurrentPlane)
        for (auto &cell : column)
            cell = 0;
    const QStringList rows = picture.split(u'/');
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] == u'O')
                CurrentPlane[(origin.x() + column) % PlaneSize][(origin.y() + row) % PlaneSize] = 1;
}

// The live cells of CurrentPlane as "(x,y) (x,y) ...", column by column: a
// readable form to compare boards by.
inline QString LiveCells()
{
    QStringList cells;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (CurrentPlane[x][y] != 0)
                cells << QStringLiteral("(%1,%2)").arg(x).arg(y);
    return cells.join(u' ');
}

// The live cells that picture would give at origin, in LiveCells' form.
inline QString LiveCellsOf(const QString &picture, QPoint origin)
{
    Plane saved;
    std::copy(&CurrentPlane[0][0], &CurrentPlane[0][0] + PlaneCells, &saved[0][0]);
    LayPicture(picture, origin);
    const QString cells = LiveCells();
    std::copy(&saved[0][0], &saved[0][0] + PlaneCells, &CurrentPlane[0][0]);
    return cells;
}
