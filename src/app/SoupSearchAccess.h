// The soup search window from the main window: Ctrl+F shows and hides it,
// wherever the focus is in either window. The window is made on first use,
// beside the main window. A soup chosen there is loaded into the board as a
// reset, one step of the history with the count at 0, so that Run replays
// it; during a run it is laid between two generations and the run goes on
// from it. The search runs the board's rule as it is when Start is pressed.
#pragma once

#include "search/SoupSearch.h"

#include <QObject>

#include <cstdint>

class BoardHistory;
class QAction;
class SoupSearchWindow;
class TForm1;

// What a settled soup is made of, by code, as the census tells it; unsettled
// objects count under "unsettled". Runs on the search's workers at once:
// the census keeps no state.
std::vector<ObjectCount> CensusOfSoup(const Plane &board, const RuleTable &rule);

class SoupSearchAccess : public QObject
{
    Q_OBJECT

public:
    // The search of form, whose soups load as steps of history.
    SoupSearchAccess(TForm1 *form, BoardHistory &history);

    // The window's key and its entry in the menus.
    QAction *toggleAction() const { return Toggle; }
    // The window, made on first use.
    SoupSearchWindow *window();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(bool shown);
    void loadSoup(std::int64_t index);

    TForm1 *Form;
    BoardHistory &History;
    QAction *Toggle;
    SoupSearchWindow *Window = nullptr;
};
