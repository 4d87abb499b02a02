// A rule's text where it is shown in one line of a window.
//
// A MAP rule's text is "MAP" and 86 characters of base64, wider than any
// field of Brevanor's windows and no easier to read in full. Where a rule
// is shown in a line it is cut to its first characters and an ellipsis, so
// that no window widens for it; its whole text goes in the tooltip, and
// wherever it is copied or saved.
#pragma once

#include <QString>

// text itself for any rule in births and survivals (however long its
// Hensel letters), else its first 11 characters and "…".
QString ShortRuleText(const QString &text);

// Said under a census taken by a rule that tells directions apart, whose
// objects' published codes are the same for every turn and mirror image.
QString TurnsShareCodesNote();
