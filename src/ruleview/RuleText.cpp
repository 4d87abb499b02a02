#include "ruleview/RuleText.h"

QString ShortRuleText(const QString &text)
{
    // "MAP" and eight characters: enough to tell rules apart at a glance.
    constexpr int Shown = 11;
    if (!text.startsWith(QLatin1String("MAP")) || text.size() <= Shown + 1)
        return text;
    return text.left(Shown) + QChar(0x2026);
}
