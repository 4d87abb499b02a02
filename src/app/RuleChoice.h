// Choosing the rule the board runs under: the rule dialog (Ctrl+R) over the
// main window, and the rules last used that it lists.
//
// A change of rule is one step of the history, which holds the rule with
// the board and the count: the board and the count stay, and Undo brings
// the rule before back, Redo the rule after. During a run the dialog holds
// the run between two generations, as a message box does, and the run goes
// on under the rule chosen, as part of the run's one step.
//
// The counter box's tooltip says the rule in force, whichever way it came
// (the dialog, a pattern, an undo).
//
// The rules last used live for the run of the program only: the window
// opens on Conway's rule, and nothing of the rule is kept for the next start.
#pragma once

#include "engine/Rule.h"

#include <QObject>
#include <vector>

class BoardHistory;
class CounterBox;
class QWidget;

class RuleChoice : public QObject
{
    Q_OBJECT

public:
    // The longest list of the rules last used.
    static constexpr std::size_t RecentLimit = 8;

    // Chooses for window, which owns it, each change a step of history;
    // counter's tooltip shows the rule.
    RuleChoice(QWidget *window, CounterBox *counter, BoardHistory &history);

    // "Rule: HighLife (B36/S23)", the rule in force.
    static QString RuleLine();

    // Opens the rule dialog on the current rule; OK sets the rule chosen
    // (SetRule). Cancel changes nothing.
    void Choose();

    // Makes rule the generations' rule as one step of the history, and the
    // newest of the rules last used. The rule in force already: nothing.
    void SetRule(const Rule &rule);

    // The rules last used, newest first, the rule in force among them once
    // the dialog has been opened on it.
    const std::vector<Rule> &Recent() const { return Used; }

private:
    void NoteUsed(const Rule &rule);

    QWidget *Window;
    BoardHistory &History;
    std::vector<Rule> Used;
};
