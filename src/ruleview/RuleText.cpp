#include "ruleview/RuleText.h"

QString ShortRuleText(const QString &text)
{
    // "MAP" and eight characters: enough to tell rules apart at a glance.
    constexpr int Shown = 11;
    if (!text.startsWith(QLatin1String("MAP")) || text.size() <= Shown + 1)
        return text;
    return text.left(Shown) + QChar(0x2026);
}

QString TurnsShareCodesNote()
{
    return QStringLiteral("Under this rule a shape turned or mirrored may run otherwise, but the census gives every "
                          "turn of an object one code, on one line.");
}
