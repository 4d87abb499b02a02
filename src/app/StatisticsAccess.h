// The statistics of the board on show, fed by every generation while this
// lives, and their window from the main window: Ctrl+I shows and hides it,
// wherever the focus is in either window, and so does the entry
// "Statistics" at the end of the counter box's context menu; the main
// window's controls stay as they are. Its save key and button write the
// series as CSV ("generation,population,births,deaths", a header line and
// one line a generation) to a file chosen in the save dialog, whole or not
// at all; a failed save says why in one warning box titled "Brevanor", as a
// failed pattern save does.
#pragma once

#include "statistics/GenerationStatistics.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class StatisticsWindow;
class TForm1;

class StatisticsAccess : public QObject
{
public:
    // Makes the statistics window of form, hidden, and binds its key and
    // menu entry; owned by form.
    explicit StatisticsAccess(TForm1 *form);
    ~StatisticsAccess() override;

    // The action that shows and hides the window, for the window's list of
    // actions to give it its key.
    QAction *toggleAction() const { return Toggle; }

    // The series as it stands written to path as CSV, replacing any file
    // there only once the new one is complete. Returns why it failed, or an
    // empty string.
    QString saveTo(const QString &path);

private:
    void save(QWidget *window);

    GenerationStatistics Statistics;
    // A child of the main window, gone before the statistics it shows.
    QPointer<StatisticsWindow> Window;
    QAction *Toggle;
};
