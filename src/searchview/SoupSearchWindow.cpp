#include "searchview/SoupSearchWindow.h"

#include "platform/SaveFileCommit.h"
#include "ruleview/RuleText.h"
#include "searchview/SettlingHistogram.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int RefreshMs = 250;
constexpr int ObjectRowsShown = 200;

QTableWidget *MakeTable(const QStringList &headers, int stretched, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Numbers as wide as they need, the first columns share the rest (a long
    // code is elided), so that no column hides behind a scroll.
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int column = 0; column < stretched; ++column)
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    return table;
}

QTableWidgetItem *NumberItem(std::int64_t value)
{
    auto *item = new QTableWidgetItem(QLocale().toString(qlonglong(value)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

SoupSearchWindow::SoupSearchWindow(QWidget *owner, SoupCensus census,
                                   std::function<QString(const std::string &code)> nameOf)
    : QWidget(owner, Qt::Tool)
    , NameOf(std::move(nameOf))
    , Search(std::make_unique<SoupSearch>(std::move(census)))
{
    setWindowTitle(tr("Soup Search"));
    Soups = new QSpinBox(this);
    Soups->setRange(0, 1000000000);
    Soups->setSingleStep(1000);
    Soups->setSpecialValueText(tr("until stopped"));
    Soups->setValue(0);
    Density = new QDoubleSpinBox(this);
    Density->setRange(1, 99);
    Density->setDecimals(1);
    Density->setSuffix(QStringLiteral(" %"));
    Density->setValue(50);
    Seed = new QLineEdit(QStringLiteral("Brevanor"), this);
    Limit = new QSpinBox(this);
    Limit->setRange(100, 10000000);
    Limit->setSingleStep(10000);
    Limit->setValue(100000);
    RuleText = new QLabel(QStringLiteral("B3/S23"), this);
    RuleText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Start = new QPushButton(tr("&Start"), this);
    Stop = new QPushButton(tr("S&top"), this);
    Stop->setEnabled(false);

    auto *settings = new QFormLayout;
    settings->addRow(tr("Soups:"), Soups);
    settings->addRow(tr("Density:"), Density);
    settings->addRow(tr("Seed:"), Seed);
    settings->addRow(tr("Generation limit:"), Limit);
    settings->addRow(tr("Rule:"), RuleText);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Start);
    buttons->addWidget(Stop);
    buttons->addStretch();
    settings->addRow(buttons);

    Progress = new QLabel(tr("No soups yet"), this);
    Histogram = new SettlingHistogram(this);
    Objects = MakeTable({tr("Object"), tr("Code"), tr("Count"), tr("Share")}, 2, this);
    Longest = MakeTable({tr("Soup"), tr("Settled at"), tr("Period")}, 1, this);
    Load = new QPushButton(tr("&Load Soup"), this);
    Load->setEnabled(false);
    Save = new QPushButton(tr("Save &CSV..."), this);
    Save->setEnabled(false);

    auto *tables = new QHBoxLayout;
    auto *objectsColumn = new QVBoxLayout;
    objectsColumn->addWidget(new QLabel(tr("Objects found"), this));
    objectsColumn->addWidget(Objects);
    ObjectsNote = new QLabel(TurnsShareCodesNote(), this);
    ObjectsNote->setWordWrap(true);
    ObjectsNote->hide();
    objectsColumn->addWidget(ObjectsNote);
    auto *longestColumn = new QVBoxLayout;
    longestColumn->addWidget(new QLabel(tr("Longest-lived soups"), this));
    longestColumn->addWidget(Longest);
    auto *longestButtons = new QHBoxLayout;
    longestButtons->addWidget(Load);
    longestButtons->addWidget(Save);
    longestColumn->addLayout(longestButtons);
    tables->addLayout(objectsColumn, 3);
    tables->addLayout(longestColumn, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(Progress);
    layout->addWidget(Histogram);
    layout->addLayout(tables, 1);

    RefreshTimer = new QTimer(this);
    RefreshTimer->setInterval(RefreshMs);
    connect(RefreshTimer, &QTimer::timeout, this, &SoupSearchWindow::refresh);
    connect(Start, &QPushButton::clicked, this, &SoupSearchWindow::startSearch);
    connect(Stop, &QPushButton::clicked, this, &SoupSearchWindow::stopSearch);
    connect(Load, &QPushButton::clicked, this, &SoupSearchWindow::chooseSelectedSoup);
    connect(Longest, &QTableWidget::cellDoubleClicked, this, &SoupSearchWindow::chooseSelectedSoup);
    connect(Longest, &QTableWidget::itemSelectionChanged, this,
            [this] { Load->setEnabled(!Longest->selectedItems().isEmpty()); });
    connect(Save, &QPushButton::clicked, this, &SoupSearchWindow::saveCsv);
    // Narrower, a table would hide its last columns behind a scroll.
    setMinimumWidth(560);
    resize(560, 560);
}

SoupSearchWindow::~SoupSearchWindow() = default;

void SoupSearchWindow::setRuleSource(std::function<Rule()> source)
{
    RuleSource = std::move(source);
    showRule();
}

bool SoupSearchWindow::event(QEvent *event)
{
    // The rule may have changed in the main window since this one was last
    // looked at.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
        showRule();
    return QWidget::event(event);
}

void SoupSearchWindow::showRule()
{
    if (Search->Running())
        setRuleText(QString::fromStdString(SearchedRule.ToString()));
    else if (RuleSource)
        setRuleText(QString::fromStdString(RuleSource().ToString()));
}

void SoupSearchWindow::setRuleText(const QString &text)
{
    RuleText->setText(ShortRuleText(text));
    RuleText->setToolTip(RuleText->text() == text ? QString() : text);
}

void SoupSearchWindow::startSearch()
{
    SearchSettings settings;
    settings.Seed = Seed->text().toStdString();
    settings.Density = Density->value() / 100.0;
    if (RuleSource) {
        SearchedRule = RuleSource();
        settings.Rule = SearchedRule.Table();
        // A rule that tells directions apart: its objects' codes lump turns
        // together.
        ObjectsNote->setVisible(!SearchedRule.IsIsotropic());
    }
    setRuleText(QString::fromStdString(SearchedRule.ToString()));
    settings.Soups = Soups->value();
    settings.GenerationLimit = Limit->value();
    Search->Start(settings);
    ShownSoups = -1;
    Start->setEnabled(false);
    Stop->setEnabled(true);
    RefreshTimer->start();
    refresh();
}

void SoupSearchWindow::stopSearch()
{
    Search->Stop();
    refresh();
}

void SoupSearchWindow::refresh()
{
    const bool running = Search->Running();
    const SearchTally tally = Search->Snapshot();
    QLocale locale;
    QString progress = tr("%1 soups, %2 a second").arg(locale.toString(qlonglong(tally.SoupsDone)),
                                                        locale.toString(tally.SoupsPerSecond(), 'f', 0));
    if (tally.NotSettled > 0)
        progress += tr("; %1 not settled").arg(locale.toString(qlonglong(tally.NotSettled)));
    if (!running && tally.SoupsDone > 0)
        progress += tr(" (ended)");
    Progress->setText(progress);
    if (!running) {
        RefreshTimer->stop();
        Start->setEnabled(true);
        Stop->setEnabled(false);
    }
    Save->setEnabled(tally.SoupsDone > 0);
    if (tally.SoupsDone == ShownSoups)
        return;
    ShownSoups = tally.SoupsDone;
    Histogram->setCounts(tally.Histogram, SearchTally::HistogramBinGenerations);

    std::vector<std::pair<std::string, std::int64_t>> objects(tally.Objects.begin(), tally.Objects.end());
    std::stable_sort(objects.begin(), objects.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    if (int(objects.size()) > ObjectRowsShown)
        objects.resize(ObjectRowsShown);
    const bool named = Search->Settings().Rule == ConwayRuleTable();
    Objects->setRowCount(int(objects.size()));
    for (int row = 0; row < int(objects.size()); ++row) {
        const auto &[code, count] = objects[std::size_t(row)];
        // Common names are Conway's; under other rules the code alone.
        const QString name = NameOf && named ? NameOf(code) : QString();
        Objects->setItem(row, 0, new QTableWidgetItem(name.isEmpty() ? QString::fromStdString(code) : name));
        Objects->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(code)));
        Objects->setItem(row, 2, NumberItem(count));
        auto *share = new QTableWidgetItem(
            locale.toString(100.0 * double(count) / double(std::max<std::int64_t>(tally.ObjectsTotal, 1)), 'f', 2)
            + QStringLiteral(" %"));
        share->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Objects->setItem(row, 3, share);
    }

    const std::int64_t selected = Longest->currentRow() >= 0 && Longest->item(Longest->currentRow(), 0)
                                      ? Longest->item(Longest->currentRow(), 0)->data(Qt::UserRole).toLongLong()
                                      : -1;
    Longest->setRowCount(int(tally.Longest.size()));
    for (int row = 0; row < int(tally.Longest.size()); ++row) {
        const SoupRecord &soup = tally.Longest[std::size_t(row)];
        QTableWidgetItem *index = NumberItem(soup.Index);
        index->setData(Qt::UserRole, qlonglong(soup.Index));
        Longest->setItem(row, 0, index);
        Longest->setItem(row, 1, soup.Settled ? NumberItem(soup.SettledAt) : new QTableWidgetItem(tr("not settled")));
        Longest->setItem(row, 2, soup.Settled ? NumberItem(soup.Period) : new QTableWidgetItem());
        if (soup.Index == selected)
            Longest->selectRow(row);
    }
}

void SoupSearchWindow::chooseSelectedSoup()
{
    const int row = Longest->currentRow();
    if (row < 0 || !Longest->item(row, 0))
        return;
    emit soupChosen(Longest->item(row, 0)->data(Qt::UserRole).toLongLong());
}

void SoupSearchWindow::soupBoard(std::int64_t index, Plane &board) const
{
    const SearchSettings &settings = Search->Settings();
    UnpackBoard(SoupSource(settings.Seed, settings.Density).Soup(index), board);
}

QString SoupSearchWindow::saveCsvTo(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString failure;
    const bool written = Search->WriteCsv([&](const char *data, std::size_t size) {
        failure = WriteToSaveFile(file, std::string_view(data, size));
        return failure.isEmpty();
    });
    if (!written) {
        file.cancelWriting();
        return failure.isEmpty() ? tr("The soups could not be read back.") : failure;
    }
    return WriteAndCommit(file, {});
}

void SoupSearchWindow::saveCsv()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save Soups"), QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + "/soups.csv",
        tr("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty()) {
        const QString error = saveCsvTo(path);
        if (!error.isEmpty())
            QMessageBox::warning(this, QStringLiteral("Brevanor"), tr("The soups could not be saved: %1").arg(error));
    }
    // The window manager hands the keyboard to the main window once the
    // dialog has gone; it belongs to this one, which opened the dialog.
    QTimer::singleShot(0, this, [this] { activateWindow(); });
}
