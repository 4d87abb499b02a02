// The soup search window: a tool window of the main window that starts and
// stops a search of soups (SoupSearch.h) and shows its tally, refreshed a
// few times a second while it runs: soups done and soups a second, the
// histogram of the settling generations, the objects found in all soups by
// count, and the longest-lived soups. A soup chosen there is handed to the
// main window to load (soupChosen), and the tally's soups save as CSV.
//
// The search runs on worker threads of its own; this window only reads its
// tally, under a lock held for microseconds, so the main window keeps
// answering and a run there goes on beside it.
#pragma once

#include "engine/Rule.h"
#include "search/SoupSearch.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class SettlingHistogram;

class SoupSearchWindow : public QWidget
{
    Q_OBJECT

public:
    // census: what the workers run on each settled soup; nameOf: the common
    // name of an object's code under Conway's rule, or an empty string.
    SoupSearchWindow(QWidget *owner, SoupCensus census, std::function<QString(const std::string &code)> nameOf);
    ~SoupSearchWindow() override;

    // The board's rule: shown while no search runs, and run by the next
    // search.
    void setRuleSource(std::function<Rule()> source);
    // Shows the source's rule again, unless a search runs (its own stays).
    void showRule();

    // The start board of soup index of the search shown.
    void soupBoard(std::int64_t index, Plane &board) const;

    // The tally's soups as CSV written to path, whole or not at all.
    // Returns why it failed, or an empty string.
    QString saveCsvTo(const QString &path) const;

    const SoupSearch &search() const { return *Search; }
    // The rule of the search shown.
    const Rule &searchedRule() const { return SearchedRule; }

    // The controls, for tests.
    QSpinBox *soupsBox() const { return Soups; }
    QDoubleSpinBox *densityBox() const { return Density; }
    QLineEdit *seedField() const { return Seed; }
    QSpinBox *limitBox() const { return Limit; }
    QLabel *ruleLabel() const { return RuleText; }
    // Under the objects while the rule searched tells directions apart.
    QLabel *objectsNote() const { return ObjectsNote; }
    QLabel *progressLabel() const { return Progress; }
    QPushButton *startButton() const { return Start; }
    QPushButton *stopButton() const { return Stop; }
    QPushButton *loadButton() const { return Load; }
    QPushButton *saveButton() const { return Save; }
    QTableWidget *objectsTable() const { return Objects; }
    QTableWidget *longestTable() const { return Longest; }
    SettlingHistogram *histogram() const { return Histogram; }

public slots:
    void startSearch();
    void stopSearch();
    void refresh();

signals:
    // Load, or a double click on a longest-lived soup.
    void soupChosen(std::int64_t index);

protected:
    bool event(QEvent *event) override;

private:
    void chooseSelectedSoup();
    void saveCsv();
    // A MAP rule's text shortened in the label, the whole in its tooltip.
    void setRuleText(const QString &text);

    std::function<QString(const std::string &)> NameOf;
    std::unique_ptr<SoupSearch> Search;
    std::function<Rule()> RuleSource;
    Rule SearchedRule;

    QSpinBox *Soups;
    QDoubleSpinBox *Density;
    QLineEdit *Seed;
    QSpinBox *Limit;
    QLabel *RuleText;
    QLabel *ObjectsNote;
    QPushButton *Start;
    QPushButton *Stop;
    QLabel *Progress;
    SettlingHistogram *Histogram;
    QTableWidget *Objects;
    QTableWidget *Longest;
    QPushButton *Load;
    QPushButton *Save;
    QTimer *RefreshTimer;
    std::int64_t ShownSoups = -1;
};
