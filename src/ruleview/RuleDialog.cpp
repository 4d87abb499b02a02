#include "ruleview/RuleDialog.h"

#include "ruleview/RuleText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The counts of mask as a reader says them: "3", "3 or 6", "3, 6, 7 or 8".
QString Counts(unsigned mask)
{
    QStringList counts;
    for (int n = 0; n <= 8; ++n)
        if (mask & (1u << n))
            counts << QString::number(n);
    if (counts.size() < 2)
        return counts.join(QString());
    const QString last = counts.takeLast();
    return counts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// What rule does, in one sentence.
QString Description(const Rule &rule)
{
    if (!rule.IsIsotropic())
        return QStringLiteral("Births and survivals by every arrangement of the live neighbours apart, so that a "
                              "shape and its turns or mirror images may differ.");
    if (!rule.IsTotalistic())
        return QStringLiteral("Births and survivals by the shape of the live neighbours, not only their number.");
    const unsigned births = rule.BirthCounts(), survivals = rule.SurvivalCounts();
    const QString born = births ? QStringLiteral("Born with %1 live neighbours").arg(Counts(births))
                                : QStringLiteral("Never born");
    const QString survives = survivals ? QStringLiteral("survives with %1.").arg(Counts(survivals))
                                       : QStringLiteral("never survives.");
    return born + QStringLiteral("; ") + survives;
}

QListWidgetItem *Item(const Rule &rule, QListWidget *list)
{
    const QString title = RuleDialog::Title(rule);
    auto *item = new QListWidgetItem(ShortRuleText(title), list);
    if (item->text() != title)
        item->setToolTip(title);
    item->setData(Qt::UserRole, QString::fromStdString(rule.ToString()));
    return item;
}

} // namespace

RuleDialog::RuleDialog(const Rule &current, const std::vector<Rule> &recent, QWidget *parent)
    : QDialog(parent)
    , Field(new QLineEdit(QString::fromStdString(current.ToString()), this))
    , Problem(new QLabel(this))
    , Named(new QListWidget(this))
    , Recent(new QListWidget(this))
    , Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(QStringLiteral("Rule"));
    Field->setAccessibleName(QStringLiteral("Rule"));
    Field->setPlaceholderText(QStringLiteral("B3/S23, B36/S23, B2-a/S12, HighLife, ..."));
    Problem->setWordWrap(true);
    // Room for two lines, so that the dialog does not jump while typing.
    Problem->setMinimumHeight(2 * fontMetrics().lineSpacing());
    Problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const NamedRule &named : RuleNames())
        Item(named.Value, Named);
    for (const Rule &rule : recent)
        Item(rule, Recent);
    Named->setAccessibleName(QStringLiteral("Named rules"));
    Recent->setAccessibleName(QStringLiteral("Rules last used"));

    auto *fieldLabel = new QLabel(QStringLiteral("&Rule:"), this);
    fieldLabel->setBuddy(Field);
    auto *namedLabel = new QLabel(QStringLiteral("&Named rules:"), this);
    namedLabel->setBuddy(Named);
    auto *recentLabel = new QLabel(QStringLiteral("&Last used:"), this);
    recentLabel->setBuddy(Recent);

    auto *layout = new QGridLayout(this);
    layout->addWidget(fieldLabel, 0, 0);
    layout->addWidget(Field, 0, 1, 1, 2);
    layout->addWidget(Problem, 1, 1, 1, 2);
    layout->addWidget(namedLabel, 2, 1);
    layout->addWidget(recentLabel, 2, 2);
    layout->addWidget(Named, 3, 1);
    layout->addWidget(Recent, 3, 2);
    layout->addWidget(Buttons, 4, 0, 1, 3);
    // The named rules' lines are the long ones ("Life without Death
    // (B3/S012345678)"): theirs is most of the width.
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);
    setTabOrder(Field, Named);
    setTabOrder(Named, Recent);
    setTabOrder(Recent, Buttons);

    connect(Field, &QLineEdit::textChanged, this, &RuleDialog::Check);
    for (QListWidget *list : {Named, Recent}) {
        // By the selection, not the current item: the focus coming into a
        // list makes an item current, and must not overwrite what was typed.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            const QList<QListWidgetItem *> selected = list->selectedItems();
            if (!selected.isEmpty())
                Take(selected.first());
        });
        connect(list, &QListWidget::itemClicked, this, &RuleDialog::Take);
        connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            Take(item);
            if (Chosen)
                accept();
        });
    }
    // The rule in force marked among the named ones (after the connections:
    // its selection puts the same text into the field).
    for (int row = 0; row < Named->count(); ++row)
        if (Named->item(row)->data(Qt::UserRole).toString() == Field->text())
            Named->setCurrentRow(row);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Check();
    Field->selectAll();
    Field->setFocus();
}

QPushButton *RuleDialog::OkButton() const
{
    return Buttons->button(QDialogButtonBox::Ok);
}

QString RuleDialog::Title(const Rule &rule)
{
    const QString text = QString::fromStdString(rule.ToString());
    const QString name = QString::fromStdString(rule.Name());
    return name.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(name, text);
}

void RuleDialog::Check()
{
    std::string error;
    Chosen = Rule::Parse(Field->text().trimmed().toStdString(), error);
    OkButton()->setEnabled(Chosen.has_value());
    QPalette palette = Problem->palette();
    palette.setColor(QPalette::WindowText, Chosen ? this->palette().color(QPalette::WindowText) : QColor(Qt::darkRed));
    Problem->setPalette(palette);
    if (Field->text().trimmed().isEmpty())
        Problem->setText(QStringLiteral("Type a rule, or choose one below."));
    else
        Problem->setText(Chosen ? ShortRuleText(Title(*Chosen)) + QStringLiteral(": ") + Description(*Chosen)
                                : QString::fromStdString(error));
}

void RuleDialog::Take(QListWidgetItem *item)
{
    if (item)
        Field->setText(item->data(Qt::UserRole).toString());
}
