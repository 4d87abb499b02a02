// The census of the board on show (census/Census.h) as a table: name (or a
// description), apgcode, count and cells, one row a code, most frequent
// first.
//
// It follows the board when the board is not running and differs from the
// board last followed (after Stop, a settle stop, an edit, a load), never
// during a run, whose boards pass faster than their censuses come: while a
// run goes on the table is greyed and outlines nothing.
//
// The census is taken beside the user-interface thread, which a boiling
// board would hold for tens of milliseconds: the board and the rule are
// copied here, a worker of the global thread pool counts the copy, and the
// result comes back through the event loop. At most one census is taken at
// a time and at most one more waits, the newest board followed: a census
// that comes back for a board no longer followed or no longer on show is
// dropped. Until the census of the board on show has come, the table keeps
// the previous one, outlines nothing, and after a moment says that it is
// counting. Destroying the table while a census is taken leaves the worker
// to finish on its own copies; its result goes nowhere, and the application
// waits for the pool's workers when it ends.
//
// Pointing at a row, or else the selected rows, asks for an outline of
// those objects on the board (outlineChanged). Ctrl+C copies every row as
// tab-separated text under a header line; pressed while the census is
// being taken, it copies the census once it has come.
#pragma once

#include "census/Census.h"
#include "engine/Board.h"
#include "engine/RuleTable.h"

#include <QFutureWatcher>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

class CensusTable : public QTableWidget
{
    Q_OBJECT

public:
    // How a census is taken; called on a worker thread with the worker's
    // own copies.
    using CensusTaker = std::function<Census(const Plane &board, const RuleTable &rule)>;

    explicit CensusTable(QWidget *parent = nullptr);

    // Follows CurrentPlane under rule if it is not running: a census of it
    // is asked for unless it is the board followed already. With running,
    // greys the table, and no census waiting or coming is shown.
    void followBoard(bool running, const RuleTable &rule = ConwayRuleTable());

    // Whether the census of the board followed is still to come.
    bool counting() const;

    // The rows as Ctrl+C copies them: "Name\tapgcode\tCount\tCells", then a
    // line a row, each line ending in a newline.
    QString copiedText() const;

    // The census shown.
    const Census &census() const { return Shown; }

    // Replaces TakeCensus, for tests that hold a census back; the taker must
    // be safe to call on another thread.
    void setCensusTaker(CensusTaker taker);

signals:
    // The board cells of the objects to outline; none for no outline.
    void outlineChanged(const std::vector<std::pair<int, int>> &cells);
    // A census came back for the board on show and the table shows it.
    void censusShown();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Request {
        Plane Board;
        RuleTable Rule;
        bool operator==(const Request &other) const;
    };

    void start(const Request &request);
    void censusTaken();
    void showCensus();
    void showCounting();
    void placeCountingNote();
    bool shownIsFollowed() const;
    // Outlines the objects of rows, or nothing for none.
    void outlineRows(const std::vector<int> &rows);
    void outlineSelection();

    CensusTaker Taker;
    Census Shown;
    std::optional<Request> ShownFor;     // the board and rule of Shown
    std::optional<Request> Followed;     // none while running
    std::optional<Request> Taking;       // what the worker counts
    std::optional<Request> Waiting;      // the next census to take
    QFutureWatcher<Census> Worker;
    QLabel *CountingNote;
    // Shows the note once a census has been waited for a while, so that a
    // quick one does not flicker it.
    QTimer CountingDelay;
    bool CopyWhenShown = false;
    int Pointed = -1;  // the row under the pointer, -1 for none
};
