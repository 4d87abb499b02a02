#include "app/RuleChoice.h"

#include "engine/Board.h"
#include "history/History.h"
#include "ruleview/RuleDialog.h"
#include "view/BoardView.h"
#include "widgets/CounterBox.h"

#include <QWidget>
#include <algorithm>

RuleChoice::RuleChoice(QWidget *window, CounterBox *counter, BoardHistory &history)
    : QObject(window), Window(window), History(history)
{
    counter->setToolTipLine(&RuleChoice::RuleLine);
}

QString RuleChoice::RuleLine()
{
    return QStringLiteral("Rule: ") + RuleDialog::Title(GenerationRule());
}

void RuleChoice::Choose()
{
    // A rule that came with a pattern is one used as well.
    NoteUsed(GenerationRule());
    RuleDialog dialog(GenerationRule(), Used, Window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<Rule> chosen = dialog.ChosenRule())
        SetRule(*chosen);
}

void RuleChoice::SetRule(const Rule &rule)
{
    NoteUsed(rule);
    if (rule == GenerationRule())
        return;
    History.RecordStep([&] {
        SetGenerationRule(rule);
        // The board stays; its flush tells those who follow it (the
        // statistics window) that the rule they show has changed.
        PaintWholeBoard();
    });
}

void RuleChoice::NoteUsed(const Rule &rule)
{
    Used.erase(std::remove(Used.begin(), Used.end(), rule), Used.end());
    Used.insert(Used.begin(), rule);
    if (Used.size() > RecentLimit)
        Used.resize(RecentLimit);
}
