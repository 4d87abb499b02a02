#include "app/StatisticsAccess.h"

#include "app/ExceptionReport.h"
#include "app/AtomicSave.h"
#include "app/RememberedFile.h"
#include "app/Unit1.h"
#include "control/Generations.h"
#include "statistics/GenerationStatistics.h"
#include "statisticsview/CensusTable.h"
#include "statisticsview/StatisticsWindow.h"
#include "widgets/BoardOutline.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>

#include <string>

namespace {

// The counter box's own menu with the window's entry at its end.
class CounterMenuEntry : public QObject
{
public:
    CounterMenuEntry(QLineEdit *box, QAction *entry)
        : QObject(box)
        , Entry(entry)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto *box = static_cast<QLineEdit *>(watched);
        QMenu *menu = box->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addAction(Entry);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }

private:
    QAction *Entry;
};

} // namespace

void StatisticsAccess::save(QWidget *window)
{
    QFileDialog dialog(window, QStringLiteral("Save Statistics"), RememberedFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("CSV (*.csv)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().value(0).isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    const QString failure = saveTo(path);
    if (failure.isEmpty())
        RememberFile(path);
    else
        QMessageBox::warning(window, QStringLiteral("Brevanor"),
                             QStringLiteral("The statistics could not be saved to \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(path), failure));
}

StatisticsAccess::StatisticsAccess(TForm1 *form)
    : QObject(form)
{
    FeedGenerationStatistics(&Statistics);
    auto *window = new StatisticsWindow(Statistics, form);
    Window = window;
    auto *toggle = Toggle = new QAction(QStringLiteral("Statistics"), form);
    toggle->setCheckable(true);
    // Its key works in both windows.
    toggle->setShortcutContext(Qt::WindowShortcut);
    toggle->setAutoRepeat(false);
    form->addAction(toggle);
    window->addAction(toggle);
    QObject::connect(toggle, &QAction::triggered, window, [window, form](bool show) {
        if (!show) {
            window->hide();
            return;
        }
        // Shown with the keyboard, so that its keys work at once.
        window->show();
        window->raise();
        window->activateWindow();
    });
    QObject::connect(window, &StatisticsWindow::visibilityChanged, toggle, &QAction::setChecked);
    QObject::connect(window, &StatisticsWindow::saveRequested, window,
                     [this, window] { ReportExceptions([this, window] { save(window); }); });
    new CounterMenuEntry(form->EditIterations, toggle);
    // The census's objects outlined on the board, while the window shows.
    auto *outline = new BoardOutline(form->PaintBox1);
    QObject::connect(window->censusTable(), &CensusTable::outlineChanged, outline, &BoardOutline::showCells);
}

StatisticsAccess::~StatisticsAccess()
{
    delete Window;
    FeedGenerationStatistics(nullptr);
}

QString StatisticsAccess::saveTo(const QString &path)
{
    Statistics.FollowBoardOnShow();
    const BoardSeries &series = Statistics.Series();
    return SaveWhole(path, [&series](const SaveBytes &put) {
        // Written a stretch at a time: a long series makes a long file.
        constexpr std::int64_t Stretch = 1 << 16;
        std::string text = BoardSeries::CsvHeader;
        for (std::int64_t from = 0; from < series.Length(); from += Stretch) {
            if (!text.empty() && from > 0) {
                if (!put(text))
                    return SaveWriting{SaveWriting::Failed, {}};
                text.clear();
            }
            series.AppendCsv(from, std::min(series.Length(), from + Stretch), text);
        }
        return put(text) ? SaveWriting{} : SaveWriting{SaveWriting::Failed, {}};
    });
}
