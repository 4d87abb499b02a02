// Placing a pattern into the board beside what is there, where a load lays
// it over a cleared board.
//
// Ctrl+Shift+V takes the clipboard's pattern in hand; begin() takes one
// from elsewhere in the program. While a pattern is held it follows the
// pointer over the board as a translucent preview (at first where the
// pointer is, or in the middle of the board), and a press on the board, with
// any button, places it there instead of toggling a cell: its middle cell on
// the cell pressed, its live cells added to the board's (see
// placing/Placing.h), as one step of the history; then it is let go. While
// it is held, R turns it a quarter turn clockwise and Shift+R anticlockwise,
// M mirrors it left to right and F top to bottom, and Escape lets it go
// without placing it (and stops no run). Those keys act wherever the focus
// is in the window, the text box included, and only while a pattern is held:
// at other times they keep their own meaning. All of it works during a run
// too, between two generations.
//
// A clipboard without text, or a text that is no pattern, is refused in one
// warning box titled "Brevanor" and changes nothing (a pattern already held
// stays in hand).
#pragma once

#include "placing/Placing.h"

#include <QObject>
#include <optional>
#include <string>

class BoardHistory;
class BoardWidget;
class PlacingPreview;
class QLineEdit;

// What the keys do to the pattern held (the window's actions: R, Shift+R,
// M, F).
enum class HeldChange { TurnClockwise, TurnAnticlockwise, MirrorLeftRight, MirrorTopBottom };

class PatternPlacing : public QObject
{
public:
    // Places on board, whose presses it takes while a pattern is held, each
    // placing a step of history; the text box textBox leaves it the placing
    // keys meanwhile. Warnings show over parent, which owns this.
    PatternPlacing(BoardWidget *board, QLineEdit *textBox, BoardHistory &history, QWidget *parent);

    // Reads patternText as a pattern (any format that Open reads) and holds
    // it for placing, in place of any pattern held. Refused: one warning
    // box, and false.
    bool begin(const std::string &patternText);
    // Holds pattern for placing, in place of any pattern held.
    void begin(const PlacingPattern &pattern);

    // The Ctrl+Shift+V key: the clipboard's text held for placing.
    void beginFromClipboard();

    // Whether a pattern is held.
    bool isPlacing() const { return Held.has_value(); }

    // Changes the pattern held. Returns false, doing nothing, while none is
    // held.
    bool change(HeldChange change);

    // Lets the held pattern go without placing it; nothing held: nothing
    // happens.
    void cancel();

private:
    void showHeld();
    // A press on cell (x, y) while a pattern is held.
    void placeHeldAt(int x, int y);
    void follow(int x, int y);

    BoardWidget *Board;
    BoardHistory &History;
    // Over the board, which owns it.
    PlacingPreview *Preview;
    QWidget *Parent;
    std::optional<PlacingPattern> Held;
    // The cell that the held pattern's middle stands on.
    int AtX = 0;
    int AtY = 0;
};
