// Open and Save: pattern files chosen in the desktop's file dialogs.
//
// Open (Ctrl+O) loads the chosen file exactly as a drop of it does
// (LoadPatternFile in PatternTransfer.h), with the same refusals. Save
// (Ctrl+S) writes the whole board: as plaintext when the chosen name ends in
// ".cells", else as RLE. A save is written whole or not at all (QSaveFile): a
// failed one leaves any file of that name as it was and says why in one
// warning box titled "Brevanor".
//
// The keys work wherever the keyboard focus is: the text boxes have no use
// for them. During a run a dialog holds the run between two generations, as
// a message box does, and the run goes on once it is closed.
//
// Both dialogs start in the folder of the file last opened or saved during
// this run of the program, at first the working folder. Nothing is kept after
// exit: Qt's file dialog would keep its history and last folder in the
// user's QtProject.conf, which AttachPatternFiles keeps from being written.
#pragma once

#include <QString>

class TForm1;

// Keeps the file dialogs' state in memory from now on; the window binds the
// keys (KeyboardActions.h). Call once, when form is made.
void AttachPatternFiles(TForm1 *form);

// The Open key: a pattern file chosen in the open dialog, loaded. Nothing
// happens when the dialog is cancelled.
void OpenPatternFile();

// The Save key: the board saved to the file chosen in the save dialog.
// Nothing happens when the dialog is cancelled.
void SavePatternFile();

// The whole board written to path (plaintext for a name ending in ".cells",
// whatever its case, else RLE), replacing any file there only once the new
// one is complete. Returns why it failed, or an empty string.
QString SaveBoardTo(const QString &path);
