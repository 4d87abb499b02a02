// The pattern gallery of the main window (see GalleryWindow.h): Ctrl+G
// opens it (the window's actions). A pattern chosen there loads exactly as
// Open loads a file (PatternTransfer::loadFile: centred, one step of the
// history, the same refusals); Shift+Return, or Shift with a double click,
// holds it for placing instead, as the clipboard's is (PatternPlacing). The
// board saved there goes into the user's pattern folder as RLE named by the
// user, written whole or not at all.
//
// The window is not modal: it works also during a run, between two
// generations, and closes once a pattern is chosen.
#pragma once

#include <QObject>
#include <QString>

class GalleryWindow;
class PatternPlacing;
class PatternTransfer;
class QWidget;

class GalleryAccess : public QObject
{
public:
    // The gallery of window, which owns this: it loads through transfer and
    // places through placing.
    GalleryAccess(QWidget *window, PatternTransfer &transfer, PatternPlacing &placing);

    // Opens the gallery, made on first use, and gives it the keyboard.
    void show();

    // The gallery window, or null before it was first opened.
    GalleryWindow *window() const { return Gallery; }

private:
    void place(const QByteArray &path);
    void saveBoard();

    QWidget *Window;
    PatternTransfer &Transfer;
    PatternPlacing &Placing;
    GalleryWindow *Gallery = nullptr;
};

// Asks for a name over parent and saves the board under it among the
// user's patterns; a name already taken is replaced only when the user says
// so. Nothing happens when the question is cancelled or the name is blank.
// Returns the file written, or an empty string; a failure is said in one
// warning box titled "Brevanor".
QString SaveBoardToGallery(QWidget *parent);

// The whole board as RLE named name, written to the file for that name in
// the user's pattern folder (made if need be), replacing any file there
// only once the new one is complete. Returns why it failed, or an empty
// string.
QString WriteBoardToGallery(const QString &name, const QString &path);

// The file in the user's pattern folder for a pattern named name.
QString GalleryPathFor(const QString &name);
