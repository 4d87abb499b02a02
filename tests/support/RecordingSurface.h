// A board surface that records what the painting operations draw, so that
// the layers' own tests need no window. While one lives it is the surface the
// operations draw on.
//
// It holds the colour each cell was last filled with, the count last shown,
// and every flush: the cells filled since the one before, whether they were
// the whole board, and the count if one was shown. What was filled or shown
// after the last flush is still waiting, not on screen.
//
//   surface.clearFlushes();           // forget the set-up's flushes
//   ToggleCellAt(12, 7);
//   QVERIFY(surface.nothingWaiting()); // on screen before it returned
//   QCOMPARE(surface.Flushes.size(), 1);
#pragma once

#include "support/PlaneCopies.h"
#include "view/BoardSurface.h"
#include "view/BoardView.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// What one flush put on screen.
struct RecordedFlush {
    QList<QPoint> Cells; // in the order they were filled, repeats kept
    bool WholeBoard = false;
    std::optional<std::int32_t> Count;
};

class RecordingSurface : public BoardSurface
{
public:
    // A cell never filled; every colour painted is opaque.
    static constexpr CellColour NeverFilled = 0;

    RecordingSurface() { AttachBoardSurface(this); }
    ~RecordingSurface() override { AttachBoardSurface(nullptr); }
    RecordingSurface(const RecordingSurface &) = delete;
    RecordingSurface &operator=(const RecordingSurface &) = delete;

    void fillCell(int x, int y, CellColour colour) override
    {
        Colours[x * PlaneSize + y] = colour;
        Waiting.Cells << QPoint(x, y);
    }

    void fillingWholeBoard() override { Waiting.WholeBoard = true; }

    void showCount(std::int32_t count) override
    {
        Waiting.Count = count;
        Count = count;
    }

    void flush() override { Flushes << std::exchange(Waiting, {}); }

    // The colour cell (x, y) was last filled with.
    CellColour colourOf(int x, int y) const { return Colours[x * PlaneSize + y]; }

    // Nothing filled or shown since the last flush.
    bool nothingWaiting() const { return Waiting.Cells.isEmpty() && !Waiting.WholeBoard && !Waiting.Count; }

    // Forgets the flushes so far; the colours and the count stay.
    void clearFlushes() { Flushes.clear(); }

    // Forgets everything, as if nothing had been drawn.
    void clear()
    {
        Colours.fill(NeverFilled);
        Count.reset();
        Flushes.clear();
        Waiting = {};
    }

    // Empty when every cell holds the colour expected(x, y) gives; else the
    // first cell that does not, column by column.
    QString mismatch(const std::function<CellColour(int, int)> &expected) const
    {
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                if (colourOf(x, y) != expected(x, y))
                    return QStringLiteral("cell (%1,%2) is %3, expected %4")
                        .arg(x)
                        .arg(y)
                        .arg(NameOf(colourOf(x, y)), NameOf(expected(x, y)));
        return {};
    }

    // Empty when the cells show CurrentPlane in white and black.
    QString mismatchWithBoard() const
    {
        const PlaneCopy board = CopyOf(CurrentPlane);
        return mismatch([&](int x, int y) { return PlainColour(board, x, y); });
    }

    // The cells of area as a picture in BoardPicture.h's notation, rows
    // separated by '/': 'O' white, '.' black, 'L' lime, 'R' red, ' ' never
    // filled, '?' any other colour.
    QString picture(QRect area = QRect(0, 0, PlaneSize, PlaneSize)) const
    {
        QStringList rows;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QString row;
            for (int x = area.left(); x <= area.right(); ++x)
                row += LetterOf(colourOf(x, y));
            rows << row;
        }
        return rows.join(u'/');
    }

    // The colour of every cell as last filled, indexed x * 100 + y.
    std::array<CellColour, PlaneCells> Colours = {};
    // The count last shown, on screen or waiting.
    std::optional<std::int32_t> Count;
    QList<RecordedFlush> Flushes;

private:
    static QString NameOf(CellColour colour)
    {
        return colour == NeverFilled ? QStringLiteral("never filled") : ColourName(colour);
    }

    static QChar LetterOf(CellColour colour)
    {
        switch (colour) {
        case clWhite: return u'O';
        case clBlack: return u'.';
        case clLime: return u'L';
        case clRed: return u'R';
        case NeverFilled: return u' ';
        default: return u'?';
        }
    }

    RecordedFlush Waiting;
};
