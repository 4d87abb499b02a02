// The statistics window: a tool window of the main window that shows the
// series of the board on show (GenerationStatistics.h): the generation, the
// population, the births and deaths of the last generation, during a run
// the generations per second, the population curve, and the settled state
// once it is proven; the rule the board runs under; the census of the board
// while it is not running (CensusTable.h); and the "Stop when settled" check
// box, which ticked during a run whose series has settled already stops it
// at once. Each time it shows, it is placed beside its owner
// (ToolWindowPlacement.h).
//
// It follows the board without polling: every change of the board, a
// generation or any other, is painted at once and so ends in a flush of the
// board view, which asks for a refresh at the next frame of the window's
// screen; the refresh starts a series if the board changed other than by a
// generation. During a run it is redrawn four times a second (the rate needs
// it) and watches for the run's end once a frame; outside a run it is
// redrawn at most once a frame, and while the board stays as it is, it does
// nothing.
//
// While it shows, a dialog or message box of its owner gives the keyboard
// back to the owner when it closes: window systems otherwise may hand it to
// this window, the other one left.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class CensusTable;
class GenerationStatistics;
class PopulationCurve;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class StatisticsWindow : public QWidget
{
    Q_OBJECT

public:
    // A hidden tool window of owner, showing statistics.
    StatisticsWindow(GenerationStatistics &statistics, QWidget *owner);
    ~StatisticsWindow() override;

    // The fields, in their order on screen, for tests.
    QLineEdit *generationField() const { return Generation; }
    QLineEdit *populationField() const { return Population; }
    QLineEdit *birthsField() const { return Births; }
    QLineEdit *deathsField() const { return Deaths; }
    QLineEdit *rateField() const { return Rate; }
    QLineEdit *settledField() const { return Settled; }
    QLineEdit *ruleField() const { return RuleShown; }
    QCheckBox *stopWhenSettledBox() const { return StopBox; }
    PopulationCurve *curve() const { return Curve; }
    CensusTable *censusTable() const { return Census; }
    // Shown under the census while the rule tells directions apart.
    QLabel *censusNote() const { return CensusNote; }

signals:
    // The save key (Ctrl+S, while this window is active) or button.
    void saveRequested();
    void visibilityChanged(bool visible);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A refresh at the next frame, unless one is due already.
    void scheduleRefresh();
    void refreshDue();
    void refresh();
    int frameMs() const;

    GenerationStatistics &Statistics;
    QLineEdit *Generation;
    QLineEdit *Population;
    QLineEdit *Births;
    QLineEdit *Deaths;
    QLineEdit *Rate;
    QLineEdit *Settled;
    QLineEdit *RuleShown;
    PopulationCurve *Curve;
    CensusTable *Census;
    QLabel *CensusNote;
    QCheckBox *StopBox;
    QPushButton *Save;

    // Due while a refresh waits for its frame; a child, so that tests see
    // that nothing is due while the board stays as it is.
    QTimer *RefreshTimer;
    QElapsedTimer SinceRefresh;
    std::uint64_t DrawnRevision = 0;
    bool ShownRunning = false;
    // The rate: generations recorded and the time at the start of its span.
    QElapsedTimer RateSpan;
    std::uint64_t RateFrom = 0;
};
