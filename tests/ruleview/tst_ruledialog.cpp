// The rule dialog as a user meets it: what is typed is read at once, with
// its error below the field and OK disabled while it does not read; a named
// rule or one last used, chosen, goes into the field and a double click
// takes it; the focus coming into a list leaves what was typed alone.
#include "support/ParsedRule.h"
#include "ruleview/RuleDialog.h"
#include "support/QtWarnings.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Clearing first makes the typed text replace what the field held rather than add to it. keyClicks
// sends real key events, so the dialog reacts to each keystroke as it would to a user's typing.
void Type(RuleDialog &dialog, const QString &text)
{
    dialog.RuleField()->clear();
    QTest::keyClicks(dialog.RuleField(), text);
}

// Matches on the item's Qt::UserRole data against the rule's canonical text, not on the shown
// text, which may be a title such as "HighLife (B36/S23)" or cut short. Returns nullptr when no
// row holds the rule, so callers must check the result.
QListWidgetItem *ItemFor(QListWidget *list, const Rule &rule)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString() == QString::fromStdString(rule.ToString()))
            return list->item(row);
    return nullptr;
}

// Born of a north neighbour alone: a rule that tells directions apart,
// whose text is 89 characters.
const char *const NorthBirth =
    "MAPAAAAAAAAAAAAAAAAAAAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

} // namespace

// Each slot builds its own dialog on the stack, so no state passes from one test to the next.
class RuleDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function, so FailOnWarnings applies to each slot and not
    // only the first.
    void init() { FailOnWarnings(); }

    // Opened on B36/S23 with no recent rules, the dialog must already read its own rule: canonical
    // text, OK enabled, the titled label, and that rule selected as the named list's current item.
    void opensOnTheRuleInForce()
    {
        RuleDialog dialog(Parsed("B36/S23"), {});
        QCOMPARE(dialog.RuleField()->text(), QStringLiteral("B36/S23"));
        QVERIFY(dialog.OkButton()->isEnabled());
        QVERIFY(dialog.ChosenRule() == Parsed("B36/S23"));
        // Only the prefix, the title followed by ": ", is checked; the rest of the label is left
        // free.
        QVERIFY(dialog.ProblemLabel()->text().startsWith(QStringLiteral("HighLife (B36/S23): ")));
        QVERIFY(dialog.NamedList()->currentItem());
        QCOMPARE(dialog.NamedList()->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("B36/S23"));
    }

    // An empty "reads" means the dialog must refuse the text. For example, "23/3" gives survival
    // first and must come out as "B3/S23", while the same rule with a grid of 20 by 20 must be
    // refused.
    void whatIsTypedIsReadAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reads"); // the canonical rule, or empty when it does not read

        QTest::newRow("lower case") << "b36/s23" << "B36/S23";
        QTest::newRow("survival first") << "23/3" << "B3/S23";
        QTest::newRow("a name") << "seeds" << "B2/S";
        QTest::newRow("Hensel letters") << "B2-a/S12" << "B2-a/S12";
        QTest::newRow("this board's own grid") << "B3/S23:T100,100" << "B3/S23";
        QTest::newRow("a count past 8") << "B9/S23" << "";
        QTest::newRow("a letter that is no class of its count") << "B2x/S" << "";
        QTest::newRow("another board's grid") << "B3/S23:T20,20" << "";
        QTest::newRow("a letter of another count") << "B3/S2z" << "";
        QTest::newRow("not a rule at all") << "hello" << "";
    }

    // Rule::Parse on the same text gives the expected rule and error. The dialog is then checked
    // against it: OK, ChosenRule and the label must all agree, and a refused rule shows exactly
    // Parse's error.
    void whatIsTypedIsReadAtOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reads);
        RuleDialog dialog(Rule::Conway(), {});
        Type(dialog, typed);
        std::string error;
        const std::optional<Rule> expected = Rule::Parse(typed.toStdString(), error);
        // Checks the data row itself, so a wrong row in the table fails here and not as a dialog
        // fault.
        QCOMPARE(expected.has_value(), !reads.isEmpty());
        QCOMPARE(dialog.OkButton()->isEnabled(), !reads.isEmpty());
        QCOMPARE(dialog.ChosenRule().has_value(), !reads.isEmpty());
        if (reads.isEmpty()) {
            QVERIFY(!error.empty());
            QCOMPARE(dialog.ProblemLabel()->text(), QString::fromStdString(error));
            return;
        }
        QCOMPARE(QString::fromStdString(dialog.ChosenRule()->ToString()), reads);
        // The label begins with Title of the parsed rule. A name such as "seeds" is therefore
        // titled by what it reads as, not by the typed word.
        QVERIFY(dialog.ProblemLabel()->text().startsWith(RuleDialog::Title(*expected) + QStringLiteral(": ")));
        // Mending a bad rule enables OK again.
        Type(dialog, QStringLiteral("B9"));
        // "B9" does not read, like the "a count past 8" row. Typing it and then the good text
        // again shows that OK follows every edit both ways and does not stick.
        QVERIFY(!dialog.OkButton()->isEnabled());
        Type(dialog, typed);
        QVERIFY(dialog.OkButton()->isEnabled());
    }

    // An empty field counts as not reading: OK is off and no rule is chosen. The label still holds
    // a message rather than going blank.
    void anEmptyFieldAsksForARule()
    {
        RuleDialog dialog(Rule::Conway(), {});
        Type(dialog, QString());
        QVERIFY(!dialog.OkButton()->isEnabled());
        QVERIFY(!dialog.ChosenRule());
        QVERIFY(!dialog.ProblemLabel()->text().isEmpty());
    }

    void everyNamedRuleIsListedAndChosenByAClick()
    {
        RuleDialog dialog(Rule::Conway(), {});
        // One row per named rule, no more and no fewer; ItemFor then finds each rule by its data.
        QCOMPARE(dialog.NamedList()->count(), int(RuleNames().size()));
        for (const NamedRule &named : RuleNames()) {
            QListWidgetItem *item = ItemFor(dialog.NamedList(), named.Value);
            QVERIFY2(item, named.Name.c_str());
            QVERIFY(item->text().contains(QString::fromStdString(named.Value.ToString())));
            // Scrolling first brings the item into the viewport, so visualItemRect gives a point
            // the click really lands on.
            dialog.NamedList()->scrollToItem(item);
            QTest::mouseClick(dialog.NamedList()->viewport(), Qt::LeftButton, {},
                              dialog.NamedList()->visualItemRect(item).center());
            // A single click both chooses the rule and writes its canonical text into the field.
            QVERIFY2(dialog.ChosenRule() == named.Value, named.Name.c_str());
            QCOMPARE(dialog.RuleField()->text(), QString::fromStdString(named.Value.ToString()));
        }
    }

    // The single click selects the item before the double click. The dialog must then have
    // accepted, with "Day & Night" read as B3678/S34678.
    void aDoubleClickTakesTheRule()
    {
        RuleDialog dialog(Rule::Conway(), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidgetItem *item = ItemFor(dialog.NamedList(), Parsed("Day & Night"));
        QVERIFY(item);
        dialog.NamedList()->scrollToItem(item);
        const QPoint at = dialog.NamedList()->visualItemRect(item).center();
        QTest::mouseClick(dialog.NamedList()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dialog.NamedList()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.ChosenRule() == Parsed("B3678/S34678"));
    }

    void theRulesLastUsedAreListedNewestFirst()
    {
        // Conway is both the rule in force and a recent entry. The count of 3 shows the recent
        // list keeps it, and keeps the order it was given.
        const std::vector<Rule> recent = {Parsed("B36/S23"), Parsed("B3/S2-i34q"), Rule::Conway()};
        RuleDialog dialog(Rule::Conway(), recent);
        QCOMPARE(dialog.RecentList()->count(), 3);
        QCOMPARE(dialog.RecentList()->item(0)->text(), RuleDialog::Title(recent[0]));
        QCOMPARE(dialog.RecentList()->item(1)->text(), RuleDialog::Title(recent[1]));
        QTest::mouseClick(dialog.RecentList()->viewport(), Qt::LeftButton, {},
                          dialog.RecentList()->visualItemRect(dialog.RecentList()->item(1)).center());
        QVERIFY(dialog.ChosenRule() == recent[1]);
        QCOMPARE(dialog.RuleField()->text(), QStringLiteral("B3/S2-i34q"));
    }

    // The dialog must be active so that focus and Tab really move. The named list has a current
    // item, yet tabbing into it and then into the recent list must leave the typed B34/S34 as both
    // text and chosen rule.
    void theFocusComingIntoAListKeepsWhatWasTyped()
    {
        RuleDialog dialog(Rule::Conway(), {Parsed("B36/S23")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.RuleField());
        Type(dialog, QStringLiteral("B34/S34"));
        QTest::keyClick(dialog.RuleField(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.NamedList());
        QTest::keyClick(dialog.NamedList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.RecentList());
        QCOMPARE(dialog.RuleField()->text(), QStringLiteral("B34/S34"));
        QVERIFY(dialog.ChosenRule() == Parsed("B34/S34"));
    }

    // A MAP rule typed, or among those last used, shows cut short with the
    // whole text in the tooltip, and the dialog keeps its width.
    void aMapRuleKeepsTheDialogsWidth()
    {
        // Width and both size hints are taken once the window is shown. This happens before the
        // long rule is typed, with that rule already first among the recent rules.
        RuleDialog dialog(Rule::Conway(), {Parsed(NorthBirth), Rule::Conway()});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int width = dialog.width();
        const int hinted = dialog.sizeHint().width(), least = dialog.minimumSizeHint().width();

        Type(dialog, QString::fromLatin1(NorthBirth));
        QVERIFY(dialog.ChosenRule() == Parsed(NorthBirth));
        QCOMPARE(dialog.RuleField()->text(), QString::fromLatin1(NorthBirth));
        // Only the title is cut: eleven characters and an ellipsis, then ": ". The field keeps the
        // whole text.
        QVERIFY(dialog.ProblemLabel()->text().startsWith(QStringLiteral("MAPAAAAAAAA\u2026: ")));
        const QListWidgetItem *recent = dialog.RecentList()->item(0);
        QCOMPARE(recent->text(), QStringLiteral("MAPAAAAAAAA\u2026"));
        // The tooltip and the UserRole data keep the full text, so a lookup by data still matches
        // the whole rule.
        QCOMPARE(recent->toolTip(), QString::fromLatin1(NorthBirth));
        QCOMPARE(recent->data(Qt::UserRole).toString(), QString::fromLatin1(NorthBirth));
        // A title short enough to show in full gets no tooltip.
        QCOMPARE(dialog.RecentList()->item(1)->toolTip(), QString());
        // Processing events lets any pending relayout run before the widths are compared.
        QApplication::processEvents();
        QCOMPARE(dialog.width(), width);
        QCOMPARE(dialog.sizeHint().width(), hinted);
        QCOMPARE(dialog.minimumSizeHint().width(), least);
    }

    // A rule with a name is titled "Name (rule)"; one without a name is titled by its canonical
    // text alone.
    void titlesNameTheRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("title");
        QTest::newRow("Conway's") << "B3/S23" << "Life (B3/S23)";
        QTest::newRow("a named rule") << "B36/S23" << "HighLife (B36/S23)";
        QTest::newRow("a rule without a name") << "B3/S1" << "B3/S1";
    }

    void titlesNameTheRule()
    {
        QFETCH(QString, rule);
        QFETCH(QString, title);
        // toLatin1 is needed because Parsed takes a C string.
        QCOMPARE(RuleDialog::Title(Parsed(rule.toLatin1().constData())), title);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(RuleDialogTest)
#include "tst_ruledialog.moc"
