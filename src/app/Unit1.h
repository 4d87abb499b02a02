// The main window: the board's drawing area and every control, laid out by
// Unit1.ui, whose connections bind each control's signal to the handler slot
// of the same role. The handlers only wire: each calls one or two
// operations of the engine, the seeding or the generation cycle, and those
// that change the board record that as a step of its history.
#pragma once

#include "editing/Dragging.h"
#include "ui_Unit1.h"

#include <QWidget>

class BoardHistory;
class BoardPictures;
class GalleryAccess;
class PatternFiles;
class PatternPlacing;
class PatternTransfer;
class QAction;
class RuleChoice;
class SoupSearchAccess;
class StatisticsAccess;
class WindowActions;

class TForm1 : public QWidget, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // The window's features, made and owned by it.
    BoardHistory &history() const { return *History; }
    PatternTransfer *transfer() const { return Transfer; }
    PatternFiles *files() const { return Files; }
    GalleryAccess *gallery() const { return Gallery; }
    PatternPlacing *placing() const { return Placing; }
    BoardPictures *pictures() const { return Pictures; }
    SoupSearchAccess *soupSearch() const { return SoupSearch; }
    StatisticsAccess *statistics() const { return Statistics; }
    // Every action of the window, as its menu and its help show them.
    const WindowActions &windowActions() const { return *Actions; }
    const BoardDrag &drag() const { return Drag; }

public slots:
    void PaintBox1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ButtonRunClick();
    void ButtonStepClick();
    void ButtonStopClick();
    void FormPaint();
    void FormShow();
    void ButtonRandomClick();
    void ButtonDeadClick();
    void ButtonAliveClick();
    void TrackBar1Change();
    void ButtonConvertToBitPatternClick();
    // A drag over the board: it starts once the press has toggled its cell,
    // follows the pointer and ends at the button's release.
    void PaintBox1BeginDrag(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintBox1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y);
    void PaintBox1MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The last button of a press on the board is up, its release handled:
    // the press's step ends.
    void PaintBox1AllButtonsUp();

private:
    // The window's keys, all in one place.
    void createActions(QAction *statistics);
    WindowActions *Actions = nullptr;

    BoardHistory *History = nullptr;
    PatternTransfer *Transfer = nullptr;
    PatternFiles *Files = nullptr;
    GalleryAccess *Gallery = nullptr;
    PatternPlacing *Placing = nullptr;
    BoardPictures *Pictures = nullptr;
    SoupSearchAccess *SoupSearch = nullptr;
    StatisticsAccess *Statistics = nullptr;
    RuleChoice *Rules = nullptr;
    BoardDrag Drag;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Stands the nearest font with the same metrics (Liberation Sans, Arimo) in
// for the layout's "MS Sans Serif", which Linux lacks. Call it once the
// application object exists and before the window is created.
void SubstituteLayoutFont();

// The one main window, valid from its creation to the end of the process.
extern TForm1 *Form1;
