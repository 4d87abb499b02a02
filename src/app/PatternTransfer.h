// Patterns in and out of the main window: the Paste and Copy keys and drops
// on the drawing area.
//
// Paste (Ctrl+V) reads the clipboard's text as a pattern and Copy (Ctrl+C)
// puts the whole board on the clipboard as RLE, wherever the keyboard focus
// is but in a text box that takes the key for its own text: the text box
// keeps both keys, the read-only counter box keeps Copy. A local file or a
// text dropped on the drawing area is read as a pattern as well. Nothing is
// read but what the user pastes or drops, and nothing written but the
// clipboard.
//
// A pattern that is read is laid as a whole-board reset (LoadPattern), its
// rule with it, as one step of the history. One that is refused changes
// nothing and is reported in one warning box titled "Brevanor". During a run
// all of this happens between two generations, and the run goes on from the
// new board under the pattern's rule.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class BoardHistory;
class QWidget;

// Pattern files longer than this are refused without being read, and so
// are compressed ones that unpack to more.
inline constexpr qint64 MaxPatternFileBytes = 1024 * 1024;

// What a drop hands over, copied out of the drag before it ends.
struct DroppedPattern {
    QList<QUrl> Urls; // a file manager's drop: the files, which take precedence
    QString Text;     // any other drop: its plain text
};

// The window's patterns in and out: its Paste and Copy keys, its drops and
// the files that Open and the gallery load.
class PatternTransfer : public QObject
{
public:
    // Loads into the board as steps of history; refusals show over window,
    // which owns this.
    PatternTransfer(BoardHistory &history, QWidget *window);

    // The Paste key: the clipboard's text loaded as a pattern. An empty
    // clipboard, or one without text, is refused.
    void pastePattern();

    // The Copy key: the whole board on the clipboard as RLE text.
    void copyBoard();

    // A drop on the drawing area: the file of its one local URL, read now by
    // loadFile, or else its text, loaded as a pattern. Several URLs, one that
    // is not a local file and an empty text are refused.
    void loadDropped(const DroppedPattern &dropped);

    // The pattern file at path, read now and loaded as a pattern, as a drop
    // of it or Open loads it. A gzip-compressed file (told by its first
    // bytes, not its name) is unpacked first. A file that does not exist, is
    // not a regular file (a folder, a device, a named pipe: refused at once,
    // without waiting for a writer), cannot be read, holds over
    // MaxPatternFileBytes or unpacks to more, or is a broken or cut-short
    // gzip file is refused, as is a text that is no pattern. Returns whether
    // the pattern was loaded.
    bool loadFile(const QString &path);

    // The same for a file named as the file system names it
    // (QFile::encodeName), which may be no UTF-8 text.
    bool loadFile(const QByteArray &name);

    // The text of the pattern file at path, read as loadFile reads it, with
    // the same refusals, each said in one warning box; nothing when the file
    // is refused. The text itself is not checked here.
    std::optional<QByteArray> fileText(const QString &path);
    std::optional<QByteArray> fileText(const QByteArray &name);

private:
    bool loadOrRefuse(const QByteArray &text);
    void showRefusal(const QString &message);

    BoardHistory &History;
    QWidget *Window;
};

// The drops on a drawing area, taken as copies and handed to transfer once
// the drop has ended; presses and everything else go on to the area itself.
// The window binds the keys (KeyboardActions.h).
class PatternDrops : public QObject
{
public:
    // Makes area take drops; owned by area.
    PatternDrops(QWidget *area, PatternTransfer &transfer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PatternTransfer &Transfer;
};
