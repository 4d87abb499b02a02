#include "statisticsview/CensusTable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPromise>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

enum Column { NameColumn, CodeColumn, CountColumn, CellsColumn, Columns };

QTableWidgetItem *Item(const QString &text, bool number)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Long enough that a settled board's census, well under a frame, never
// shows the note; short enough that a wait on a boiling one is explained.
constexpr int CountingNoteDelayMs = 250;

// One census on copies of its own, for a worker of the thread pool.
class CensusJob : public QRunnable
{
public:
    CensusJob(CensusTable::CensusTaker taker, const Plane &board, const RuleTable &rule)
        : Taker(std::move(taker))
        , Rule(rule)
    {
        std::memcpy(Board, board, sizeof Board);
    }

    QFuture<Census> future() { return Promise.future(); }

    void run() override
    {
        Promise.start();
        // Out of memory: no result, which the table drops like a stale one.
        try {
            Promise.addResult(Taker(Board, Rule));
        } catch (const std::exception &) {
        }
        Promise.finish();
    }

private:
    QPromise<Census> Promise;
    CensusTable::CensusTaker Taker;
    Plane Board;
    RuleTable Rule;
};

} // namespace

bool CensusTable::Request::operator==(const Request &other) const
{
    return Rule == other.Rule && std::memcmp(Board, other.Board, sizeof Board) == 0;
}

CensusTable::CensusTable(QWidget *parent)
    : QTableWidget(0, Columns, parent)
    , CountingNote(new QLabel(QStringLiteral("Counting\u2026"), viewport()))
{
    setCensusTaker(nullptr);
    setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("apgcode"), QStringLiteral("Count"),
                               QStringLiteral("Cells")});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(CodeColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(CountColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(CellsColumn, QHeaderView::ResizeToContents);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        Pointed = index.row();
        outlineRows({Pointed});
    });
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (Pointed < 0)
            outlineSelection();
    });
    connect(&Worker, &QFutureWatcherBase::finished, this, &CensusTable::censusTaken);

    // A quiet note in the corner, over the rows of the previous census.
    CountingNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    CountingNote->setAutoFillBackground(true);
    QPalette quiet = CountingNote->palette();
    quiet.setColor(QPalette::Window, palette().color(QPalette::Base));
    quiet.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    CountingNote->setPalette(quiet);
    CountingNote->setContentsMargins(4, 1, 4, 1);
    CountingNote->hide();
    CountingDelay.setSingleShot(true);
    CountingDelay.setInterval(CountingNoteDelayMs);
    connect(&CountingDelay, &QTimer::timeout, this, [this] {
        if (!counting())
            return;
        placeCountingNote();
        CountingNote->show();
    });
}

void CensusTable::setCensusTaker(CensusTaker taker)
{
    Taker = taker ? std::move(taker) : [](const Plane &board, const RuleTable &rule) { return TakeCensus(board, rule); };
}

void CensusTable::followBoard(bool running, const RuleTable &rule)
{
    setEnabled(!running);
    if (running) {
        Followed.reset();
        Waiting.reset();
        CopyWhenShown = false;
        Pointed = -1;
        outlineRows({});
        showCounting();
        return;
    }
    if (Followed && Followed->Rule == rule && std::memcmp(Followed->Board, CurrentPlane, sizeof Followed->Board) == 0)
        return;
    Request now;
    std::memcpy(now.Board, CurrentPlane, sizeof now.Board);
    now.Rule = rule;
    Followed = now;
    // The newest board supersedes any that waits; the one being counted
    // may be this one again.
    Waiting.reset();
    if (!shownIsFollowed() && !(Taking && *Taking == now)) {
        if (Taking)
            Waiting = now;
        else
            start(now);
    }
    showCounting();
    if (Pointed >= 0)
        outlineRows({Pointed});
    else
        outlineSelection();
}

bool CensusTable::counting() const
{
    return Followed && !shownIsFollowed();
}

bool CensusTable::shownIsFollowed() const
{
    return ShownFor && Followed && *ShownFor == *Followed;
}

void CensusTable::start(const Request &request)
{
    Taking = request;
    auto *job = new CensusJob(Taker, request.Board, request.Rule);
    Worker.setFuture(job->future());
    QThreadPool::globalInstance()->start(job);
}

void CensusTable::censusTaken()
{
    const std::optional<Request> taken = std::exchange(Taking, std::nullopt);
    QFuture<Census> future = Worker.future();
    const bool counted = future.resultCount() > 0;
    if (Waiting)
        start(*std::exchange(Waiting, std::nullopt));
    // Shown only for the board followed, and only while it is the one on
    // show: an edit since then has a refresh of its own coming.
    if (counted && taken && Followed && *taken == *Followed
        && std::memcmp(taken->Board, CurrentPlane, sizeof taken->Board) == 0) {
        Shown = future.takeResult();
        ShownFor = taken;
        showCensus();
        if (std::exchange(CopyWhenShown, false))
            QApplication::clipboard()->setText(copiedText());
        emit censusShown();
    }
    showCounting();
}

void CensusTable::showCounting()
{
    if (!counting()) {
        CountingDelay.stop();
        CountingNote->hide();
    } else if (!CountingNote->isVisible() && !CountingDelay.isActive()) {
        CountingDelay.start();
    }
}

void CensusTable::placeCountingNote()
{
    constexpr int Margin = 4;
    CountingNote->adjustSize();
    CountingNote->move(viewport()->width() - CountingNote->width() - Margin,
                       viewport()->height() - CountingNote->height() - Margin);
}

void CensusTable::showCensus()
{
    // The rows selected before stay selected if their codes are still there.
    QStringList selected;
    for (const QModelIndex &index : selectionModel()->selectedRows(CodeColumn))
        selected << index.data().toString();
    QSignalBlocker quiet(this);
    clearContents();
    setRowCount(int(Shown.Entries.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const CensusEntry &entry = Shown.Entries[std::size_t(row)];
        setItem(row, NameColumn, Item(QString::fromStdString(entry.Name), false));
        setItem(row, CodeColumn, Item(QString::fromStdString(entry.Apgcode), false));
        setItem(row, CountColumn, Item(QString::number(entry.Count), true));
        setItem(row, CellsColumn, Item(QString::number(entry.Cells), true));
        if (selected.contains(QString::fromStdString(entry.Apgcode)))
            selectRow(row);
    }
    quiet.unblock();
    Pointed = -1;
    outlineSelection();
}

QString CensusTable::copiedText() const
{
    QString text;
    for (int column = 0; column < Columns; ++column)
        text += horizontalHeaderItem(column)->text() + (column + 1 < Columns ? u'\t' : u'\n');
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < Columns; ++column)
            text += item(row, column)->text() + (column + 1 < Columns ? u'\t' : u'\n');
    return text;
}

bool CensusTable::event(QEvent *event)
{
    // The main window's copy of the board would take Ctrl+C first.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    return QTableWidget::event(event);
}

void CensusTable::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        if (counting())
            CopyWhenShown = true;
        else
            QApplication::clipboard()->setText(copiedText());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CensusTable::leaveEvent(QEvent *event)
{
    QTableWidget::leaveEvent(event);
    Pointed = -1;
    outlineSelection();
}

void CensusTable::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    // Hidden, it outlined nothing; the rows still selected are outlined again.
    outlineSelection();
}

void CensusTable::hideEvent(QHideEvent *event)
{
    QTableWidget::hideEvent(event);
    Pointed = -1;
    outlineRows({});
}

void CensusTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    placeCountingNote();
}

void CensusTable::outlineSelection()
{
    std::vector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    outlineRows(rows);
}

void CensusTable::outlineRows(const std::vector<int> &rows)
{
    std::vector<std::pair<int, int>> cells;
    for (const int row : rows) {
        // Never the objects of a census that the board has left behind.
        if (!shownIsFollowed() || !isVisible() || row < 0 || row >= int(Shown.Entries.size()))
            continue;
        for (const std::size_t object : Shown.Entries[std::size_t(row)].Objects)
            for (const Cell &cell : Shown.Objects[object].Cells)
                cells.emplace_back(cell.X, cell.Y);
    }
    emit outlineChanged(cells);
}
