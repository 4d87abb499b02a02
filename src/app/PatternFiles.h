// Open and Save: pattern files chosen in the desktop's file dialogs.
//
// Open (Ctrl+O) loads the chosen file exactly as a drop of it does
// (PatternTransfer::loadFile), with the same refusals. Save
// (Ctrl+S) writes the whole board: as plaintext when the chosen name ends in
// ".cells", else as RLE, gzip-compressed when the name ends in ".gz"
// ("board.rle.gz", "board.cells.gz"). A save is written whole or not at all
// (QSaveFile): a failed one (no permission, a full disk, the process's file
// size limit) leaves any file of that name as it was and says why in one
// warning box titled "Brevanor".
//
// The keys work wherever the keyboard focus is: the text boxes have no use
// for them. During a run a dialog holds the run between two generations, as
// a message box does, and the run goes on once it is closed.
//
// Both dialogs start in the folder of the file last opened or saved
// (RememberedFile.h), and the first time in the user's home folder; Save
// proposes that file's name. A file that Open refused or that could not be
// saved is not remembered. Qt's own file dialog keeps its history in
// QtProject.conf beside the program's settings, as in every Qt program.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QString>

class BoardPictures;
class PatternTransfer;

// The window's Open and Save keys.
class PatternFiles : public QObject
{
public:
    // Opens through transfer, saves pictures through pictures; the dialogs
    // and warnings show over window, which owns this.
    PatternFiles(PatternTransfer &transfer, const BoardPictures &pictures, QWidget *window);

    // The Open key: a pattern file chosen in the open dialog, loaded.
    // Nothing happens when the dialog is cancelled.
    void open();

    // The Save key: the board saved to the file chosen in the save dialog.
    // Nothing happens when the dialog is cancelled.
    void save();

private:
    // The file chosen in a dialog of the given kind, or an empty string when
    // it was cancelled.
    QString chooseFile(QFileDialog::AcceptMode mode);

    PatternTransfer &Transfer;
    const BoardPictures &Pictures;
    QWidget *Window;
};

// The whole board written to path (plaintext for a name ending in ".cells",
// whatever its case, else RLE; either packed with gzip for a name that ends
// in ".gz" as well, such as "board.cells.gz"), replacing any file there only
// once the new one is complete. Returns why it failed, or an empty string.
QString SaveBoardTo(const QString &path);
