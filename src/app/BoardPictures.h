// Pictures and animations of the board.
//
// A picture is the board as the window shows it: 500 x 500 pixels, five a
// cell, each cell in the colour it shows (white live, black dead, and the
// lime and red of a text's first copy until they are painted over); a
// pattern held for placing is not in it. Save (Ctrl+S) writes one as PNG
// for a name ending ".png"; Ctrl+Shift+C copies one to the clipboard.
//
// Ctrl+Shift+S saves an animation of the generations to come as an animated
// GIF (see pictures/GifAnimation.h): the number of frames is asked for
// (2 to 1,000), then the file; frame 1 is the board as it is, each frame
// shown for the slider's pause (at least 20 ms), looping. A progress dialog
// shows while the frames are written, and its Cancel leaves no file. The
// frames are computed apart from the board: the board, the generation count
// and the counter box stay as they were.
//
// Files are written whole or not at all (QSaveFile); one that cannot be
// written is reported in one warning box titled "Brevanor", and any file of
// that name stays as it was. During a run every dialog holds the run
// between two generations, and the run goes on once it is closed.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class BoardWidget;
class QWidget;

// The window's picture keys, with what the last animation was saved with.
class BoardPictures : public QObject
{
public:
    // Pictures of board, as it shows the cells; the dialogs and warnings
    // show over window, which owns this.
    BoardPictures(const BoardWidget *board, QWidget *window);

    // The Ctrl+Shift+C key: picture() on the clipboard.
    void copyPicture();

    // The Ctrl+Shift+S key: the frames and the file asked for, then the
    // animation saved. Nothing happens when a dialog is cancelled.
    void saveAnimation();

    // The board as the window shows it, 500 x 500.
    QImage picture() const;

    // picture() written to path as PNG, replacing any file there only once
    // the new one is complete. Returns why it failed, or an empty string.
    QString savePictureTo(const QString &path) const;

    // frames frames (2..1,000) of the generations from the board as it is
    // written to path, with the progress dialog. Returns why it failed, or
    // an empty string when it was written or cancelled; a cancelled or
    // failed one leaves no file, and any file of that name as it was.
    // written, if given, is set when all the frames were written.
    QString saveAnimationTo(const QString &path, int frames, bool *written = nullptr) const;

private:
    QString chooseAnimationFile() const;

    const BoardWidget *Board;
    QWidget *Window;
    int LastFrames = 100;
};

// Whether Save writes a picture to path: a name ending ".png", whatever its
// case.
bool IsPictureName(const QString &path);
