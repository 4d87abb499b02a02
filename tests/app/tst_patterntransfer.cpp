// Patterns pasted, dropped and copied through the real window: which keys
// reach the board wherever the keyboard focus is, what a load does to the
// board, the counter and the screen, that a refusal leaves everything as it
// was and says why in one warning box, and loads that land between two
// generations of a run.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "support/MessageBoxes.h"
#include "control/Generations.h"
#include "seeding/PatternLoading.h"
#include "app/PatternTransfer.h"
#include "engine/Random.h"
#include "history/History.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Laid centred: a 3 x 3 area has its top-left cell at ((100 - 3) / 2, (100 - 3) / 2).
const QByteArray GliderRle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
// The same three rows as GliderRle's bo$2bo$3o, written as a picture, so that what a load lays can
// be compared with LiveCellsOf(GliderPicture, GliderOrigin).
const QString GliderPicture = QStringLiteral(".O./..O/OOO");
// Worked from the comment above: (100 - 3) / 2 is 97 / 2, which integer division rounds down to 48
// on both axes.
constexpr QPoint GliderOrigin(48, 48);

// The expected board is read back off CurrentPlane, so the current board is saved first and
// restored after; without the restore, a caller comparing against the live board would find the
// glider already laid there.
PlaneCopy GliderBoard()
{
    const PlaneCopy saved = CopyOf(CurrentPlane);
    LayPicture(GliderPicture, GliderOrigin);
    const PlaneCopy glider = CopyOf(CurrentPlane);
    Restore(CurrentPlane, saved);
    return glider;
}

// Runs the pattern reader on a throwaway plane and returns its own message, so rows that expect
// "the reader's message" follow whatever the reader says instead of a copy of its wording.
QString RefusalOf(const QByteArray &text)
{
    PatternPlane plane{};
    return QString::fromStdString(ReadPattern(std::string_view(text.constData(), std::size_t(text.size())), plane).Message);
}

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Everything a user sees or has set, to show that a refusal changed none of it.
struct WindowState {
    PlaneCopy Board;
    QImage Screen;
    std::int32_t GenerationCount;
    QString Counter;
    QString Text;
    int Slider;
    std::int32_t StepDelayMs;
    bool StopRequested;
    QWidget *Focus;

    // The braces follow the field order above, so a new field must be added at the same place in
    // both.
    static WindowState Now()
    {
        return {CopyOf(CurrentPlane), BoardOnScreen(), SimulationState.GenerationCount,
                Form1->EditIterations->text(), Form1->EditTextEntered->text(), Form1->TrackBar1->value(),
                SimulationState.StepDelayMs, SimulationState.StopRequested, Form1->focusWidget()};
    }
};

// A failed check here returns from this helper only; the test is already marked failed, but the
// calling slot runs on.
void VerifyUnchanged(const WindowState &before)
{
    const WindowState after = WindowState::Now();
    // Board and Screen have no printable form for QCOMPARE, so they are checked with a message
    // saying which one differs.
    QVERIFY2(after.Board == before.Board, "the board changed");
    QVERIFY2(after.Screen == before.Screen, "the drawing area changed");
    QCOMPARE(after.GenerationCount, before.GenerationCount);
    QCOMPARE(after.Counter, before.Counter);
    QCOMPARE(after.Text, before.Text);
    QCOMPARE(after.Slider, before.Slider);
    QCOMPARE(after.StepDelayMs, before.StepDelayMs);
    QCOMPARE(after.StopRequested, before.StopRequested);
    QCOMPARE(after.Focus, before.Focus);
}

// The board shows board, every cell in white or black.
void VerifyShows(const PlaneCopy &board)
{
    // On a mismatch the failure shows the live cells, which the plain comparison cannot print.
    QVERIFY2(CopyOf(CurrentPlane) == board, qPrintable(LiveCells()));
    // FirstWrongCell gives an empty string when every cell shows its expected colour, and
    // otherwise describes the first cell that does not.
    const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(board, x, y); });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Counts the drawing area's paint events: one flush is one paint event.
class PaintCounter : public QObject
{
public:
    // Counting starts at construction, so a counter must be made just before the action whose
    // paints it counts; Qt drops the filter when the counter is destroyed.
    PaintCounter() { Form1->PaintBox1->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint event and 0 for anything else; returning false lets
        // every event, paints included, still reach the drawing area.
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The window's own coordinates of a point of the drawing area.
QPoint OnBoard(QPoint point = QPoint(250, 250))
{
    // Events are sent to Form1's window, so points of the drawing area are turned into Form1's
    // coordinates; the default (250, 250) is the point the tests use as "on the board".
    return Form1->PaintBox1->mapTo(Form1, point);
}

// A drag that enters the window at position (in the window's coordinates),
// as the window system hands it over: the window finds the control that
// takes drops there. Returns whether the drag was taken, and with which action.
std::pair<bool, Qt::DropAction> DragEnter(const QMimeData &data, QPoint position,
                                          Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    // The event goes to the window, not to PaintBox1, so the window itself must find the control
    // that takes drops at that point.
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1->windowHandle(), &enter);
    // Read before the leave event, which ends the drag so that no drag stays pending for the next
    // row.
    const std::pair<bool, Qt::DropAction> taken{enter.isAccepted(), enter.dropAction()};
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(Form1->windowHandle(), &leave);
    return taken;
}

// A whole drag and drop onto the drawing area; the drop itself is handled
// when the event loop next runs.
void Drop(const QMimeData &data, QPoint position = OnBoard())
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // The enter must be accepted first: a drop is only delivered where the drag was taken.
    QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1->windowHandle(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(position), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1->windowHandle(), &drop);
    QVERIFY(drop.isAccepted());
    // Copy, never move, whichever the source offered; a failed check returns from Drop only.
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
}

std::unique_ptr<QMimeData> TextData(const QByteArray &text)
{
    auto data = std::make_unique<QMimeData>();
    // The pattern bytes are read as UTF-8 text, as a drag of text carries them.
    data->setText(QString::fromUtf8(text));
    return data;
}

// A file manager's drag of files: their URLs, and their paths as text.
std::unique_ptr<QMimeData> FileData(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    QStringList paths;
    for (const QUrl &url : urls)
        paths << url.toString();
    // The text part holds each URL's string form, one per line, beside the URL list itself.
    data->setText(paths.join(u'\n'));
    return data;
}

// A fresh board that no pattern gives, with lime and red on the screen
// that only a whole-board paint turns white and black, and a count shown.
void PrepareBoard()
{
    // Converting this text gives a board that no pattern row produces, so a load that leaves it in
    // place shows.
    Form1->EditTextEntered->setText(QStringLiteral("Brevanor"));
    Click(Form1->ButtonConvertToBitPattern);
    Click(Form1->ButtonStep);
    Click(Form1->ButtonStep);
    // Two steps leave the counter at "2", which a load must keep while the generation count goes
    // back to 0.
    QCOMPARE(Form1->EditIterations->text(), QStringLiteral("2"));
}

// The three routes a pattern takes into the window; Q_DECLARE_METATYPE below lets Way be a QTest
// data column.
enum class Way { Paste, DropText, DropFile };

} // namespace

Q_DECLARE_METATYPE(Way)

class PatternTransferTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(OpenFreshForm1());
        // A clipboard left by the previous row would otherwise be pasted by rows that expect it
        // empty.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        // A run still going at the end of a row would carry its generations into the next one.
        QVERIFY(!IsRunning());
        CloseForm1();
    }

    // Paste and Copy reach the board wherever the focus is, except in a
    // text box that takes them for its own text.
    void keysByFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("outcome");
        // Kept as int, since the data column holds int and the slot turns it back into Qt::Key.
        const int paste = Qt::Key_V;
        const int copy = Qt::Key_C;
        QTest::newRow("Paste on Random loads") << "ButtonRandom" << paste << "loads";
        QTest::newRow("Paste on Run loads") << "ButtonRun" << paste << "loads";
        QTest::newRow("Paste on the slider loads") << "TrackBar1" << paste << "loads";
        QTest::newRow("Paste in the read-only counter box loads") << "EditIterations" << paste << "loads";
        QTest::newRow("Paste with no focus loads") << "" << paste << "loads";
        QTest::newRow("Paste in the text box pastes into it") << "EditTextEntered" << paste << "box pastes";
        QTest::newRow("Copy on Dead copies the board") << "ButtonDead" << copy << "copies board";
        QTest::newRow("Copy on the slider copies the board") << "TrackBar1" << copy << "copies board";
        QTest::newRow("Copy with no focus copies the board") << "" << copy << "copies board";
        QTest::newRow("Copy in the text box copies its text") << "EditTextEntered" << copy << "box copies";
        QTest::newRow("Copy in the counter box copies the count") << "EditIterations" << copy << "box copies";
    }

    void keysByFocus()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, outcome);
        PrepareBoard();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(GliderRle));
        ActivateForm1();
        QLineEdit *box = nullptr;
        if (focus.isEmpty()) {
            // With the focus cleared, the key reaches the window with no focus widget at all.
            QApplication::focusWidget()->clearFocus();
            QVERIFY(!QApplication::focusWidget());
        } else {
            QWidget *control = Form1->findChild<QWidget *>(focus);
            control->setFocus();
            QCOMPARE(QApplication::focusWidget(), control);
            box = qobject_cast<QLineEdit *>(control);
            if (box) {
                // With the whole text selected, Copy takes exactly boxText.
                box->selectAll();
                // For Paste the cursor goes to the end, which drops the selection, so the pasted
                // text is added after the old text instead of replacing it; the check below relies
                // on this with startsWith(boxText).
                if (key == Qt::Key_V)
                    box->setCursorPosition(box->text().size());
            }
        }
        const WindowState before = WindowState::Now();
        const QString boxText = box ? box->text() : QString();
        // Taken before the key, since a copy must hand out the board as it was.
        const QString boardRle = QString::fromStdString(BoardAsRle());
        MessageBoxes warnings;

        PressKey(Qt::Key(key));

        // An empty list: no warning box came up for any outcome.
        QCOMPARE(warnings.Texts, QStringList());
        QCOMPARE(QApplication::focusWidget(), before.Focus);
        if (outcome == u"loads") {
            VerifyShows(GliderBoard());
            QCOMPARE(SimulationState.GenerationCount, 0);
            // A load puts the generation count to 0 but leaves the counter box showing "2".
            QCOMPARE(Form1->EditIterations->text(), before.Counter);
            QCOMPARE(ClipboardText(), QString::fromUtf8(GliderRle));
            return;
        }
        if (outcome == u"box pastes") {
            QVERIFY(box->text().startsWith(boxText));
            QVERIFY2(box->text().contains(u"x = 3, y = 3"), qPrintable(box->text()));
            // Putting the old text back lets VerifyUnchanged compare everything else, this box
            // included.
            box->setText(boxText); // the box's own change aside, nothing changed
        }
        VerifyUnchanged(before);
        if (outcome == u"box pastes")
            return;
        else if (outcome == u"box copies")
            QCOMPARE(ClipboardText(), boxText);
        else
            QCOMPARE(ClipboardText(), boardRle);
    }

    // What a load does, whichever way the pattern comes: a whole-board
    // reset, painted white and black in one flush, the counter box keeping
    // its text until the next generation.
    void loads_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPoint>("origin");
        // A vertical line of three cells that lays at (48, 48), where the glider's 3 x 3 area lays
        // too.
        const QByteArray plaintext = "!Name: Blinker\n.O.\n.O.\n.O.\n";
        // Cell coordinates relative to a middle, giving the same glider cells as GliderRle.
        const QByteArray life106 = "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n";
        QTest::newRow("RLE pasted") << Way::Paste << GliderRle << GliderPicture << GliderOrigin;
        QTest::newRow("plaintext pasted") << Way::Paste << plaintext << ".O./.O./.O." << QPoint(48, 48);
        QTest::newRow("Life 1.06 pasted") << Way::Paste << life106 << GliderPicture << GliderOrigin;
        QTest::newRow("RLE text dropped") << Way::DropText << GliderRle << GliderPicture << GliderOrigin;
        QTest::newRow("plaintext file dropped") << Way::DropFile << plaintext << ".O./.O./.O." << QPoint(48, 48);
        QTest::newRow("RLE file dropped") << Way::DropFile << GliderRle << GliderPicture << GliderOrigin;
        // Exactly as large as a pattern file may be.
        QByteArray padded = "!" + QByteArray(MaxPatternFileBytes - 2 - 12, 'c') + "\n.O.\n.O.\n.O.\n";
        // The size works out as 1 for "!", plus MaxPatternFileBytes - 14 padding bytes, plus 13
        // for "\n.O.\n.O.\n.O.\n", which is exactly MaxPatternFileBytes.
        QCOMPARE(padded.size(), MaxPatternFileBytes);
        QTest::newRow("file of exactly 1 MiB dropped") << Way::DropFile << padded << ".O./.O./.O." << QPoint(48, 48);
    }

    void loads()
    {
        QFETCH(Way, way);
        QFETCH(QByteArray, pattern);
        QFETCH(QString, picture);
        QFETCH(QPoint, origin);
        PrepareBoard();
        const QString counter = Form1->EditIterations->text();
        ActivateForm1();
        // The focus is set on Step so the checks below can show a load leaves it there.
        Form1->ButtonStep->setFocus();
        // The folder and the file written into it are removed when the row ends.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        std::unique_ptr<QMimeData> dropped;
        if (way == Way::DropFile) {
            QFile file(folder.filePath(QStringLiteral("pattern.cells")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(pattern), pattern.size());
            file.close();
            dropped = FileData({QUrl::fromLocalFile(file.fileName())});
        } else if (way == Way::DropText) {
            dropped = TextData(pattern);
        } else {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(pattern));
        }
        MessageBoxes warnings;
        // Made after all setup, so only paints from the load itself are counted.
        PaintCounter paints;

        if (dropped) {
            Drop(*dropped);
            // A drop is handled later, so this waits for the generation count to drop from 2 to 0.
            QTRY_COMPARE(SimulationState.GenerationCount, 0);
        } else {
            PressKey(Qt::Key_V);
        }
        const int flushes = paints.Paints; // before grab() paints the area once more

        QCOMPARE(warnings.Texts, QStringList());
        QCOMPARE(LiveCells(), LiveCellsOf(picture, origin));
        VerifyShows(CopyOf(CurrentPlane));
        // A load repaints the whole board in exactly one paint event.
        QCOMPARE(flushes, 1);
        QCOMPARE(SimulationState.GenerationCount, 0);
        QCOMPARE(Form1->EditIterations->text(), counter);
        QCOMPARE(QApplication::focusWidget(), Form1->ButtonStep);
        // The next generation counts from the loaded board.
        const PlaneCopy loaded = CopyOf(CurrentPlane);
        Click(Form1->ButtonStep);
        // Stepping after a load restarts the counter: it shows "1", not "3".
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("1"));
        VerifyShows(ReferenceGenerations(loaded, 1));
    }

    // Copy hands out the whole board as RLE; pasting it back gives the same
    // board, laid exactly where it was.
    void copyThenPasteGivesTheSameBoard()
    {
        // A fixed seed makes the random board the same on every run.
        SeedRandom(14);
        Click(Form1->ButtonRandom);
        Click(Form1->ButtonStep);
        const PlaneCopy board = CopyOf(CurrentPlane);
        ActivateForm1();
        Form1->TrackBar1->setFocus();
        PressKey(Qt::Key_C);
        const QString copied = ClipboardText();
        // The header names the whole 100 by 100 board, so the copy covers every cell and not just
        // the live area.
        QVERIFY(copied.startsWith(QStringLiteral("x = 100, y = 100, rule = B3/S23:T100,100")));
        QCOMPARE(copied, QString::fromStdString(BoardAsRle()));

        // The board is cleared first, so only the paste can bring the old cells back, in their old
        // places.
        Click(Form1->ButtonDead);
        Form1->TrackBar1->setFocus();
        MessageBoxes warnings;
        PressKey(Qt::Key_V);
        QCOMPARE(warnings.Texts, QStringList());
        VerifyShows(board);
    }

    // Each refusal shows one warning box, titled "Brevanor", that says what
    // is wrong, and leaves the board, the counter and every setting as they were.
    void refusals_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // An empty message means the row expects the reader's own words, taken through RefusalOf.
        const QString fromReader; // the reader's own message
        // One column wider than the 100-cell board.
        QTest::newRow("pattern wider than the board") << Way::Paste << QByteArray("x = 101, y = 1\n101o!\n") << fromReader;
        QTest::newRow("pattern taller than the board, dropped")
            << Way::DropText << QByteArray("x = 1, y = 101\n" + QByteArray("o$").repeated(100) + "o!\n") << fromReader;
        QTest::newRow("text in none of the formats") << Way::Paste << QByteArray("hello, world\n") << fromReader;
        QTest::newRow("malformed RLE") << Way::Paste << QByteArray("x = 3, y = 3\nbo$2bo$3*!\n") << fromReader;
        QTest::newRow("count that overflows") << Way::DropFile << QByteArray("x = 3, y = 3\n99999999999999999999o!\n") << fromReader;
        QTest::newRow("empty clipboard") << Way::Paste << QByteArray()
                                         << QStringLiteral("The clipboard holds no text to read as a pattern.");
        QTest::newRow("empty text dropped") << Way::DropText << QByteArray() << QStringLiteral("The dropped text is empty.");
        // The file holds 1 for "!", MaxPatternFileBytes padding bytes and 3 for "\nO\n", so
        // MaxPatternFileBytes + 4 bytes, the first number in the message.
        QTest::newRow("file over 1 MiB") << Way::DropFile
                                         << QByteArray("!" + QByteArray(MaxPatternFileBytes, 'c') + "\nO\n")
                                         << QStringLiteral("holds %L1 bytes; a pattern file may hold at most 1 MiB (%L2 bytes).")
                                                .arg(MaxPatternFileBytes + 4)
                                                .arg(MaxPatternFileBytes);
    }

    void refusals()
    {
        QFETCH(Way, way);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        if (message.isEmpty())
            message = RefusalOf(content);
        QVERIFY(!message.isEmpty());
        PrepareBoard();
        // Settings away from their defaults, so a refusal that reset them would show in
        // VerifyUnchanged.
        Form1->TrackBar1->setValue(37);
        Form1->EditTextEntered->setText(QStringLiteral("kept"));
        ActivateForm1();
        Form1->ButtonRun->setFocus();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Set for every row; only Paste reads it, while the drop rows hand their content over
        // directly.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(content));
        const WindowState before = WindowState::Now();
        MessageBoxes warnings;

        if (way == Way::Paste) {
            PressKey(Qt::Key_V);
        } else if (way == Way::DropText) {
            Drop(*TextData(content));
        } else {
            QFile file(folder.filePath(QStringLiteral("pattern.rle")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
            file.close();
            Drop(*FileData({QUrl::fromLocalFile(file.fileName())}));
        }

        // Drops are handled when the event loop runs, so this waits for the first box to come up.
        QTRY_COMPARE(warnings.Texts.size(), 1);
        // A short wait, then a second count, shows the refusal brings up only one box.
        QTest::qWait(20); // no second box follows
        QCOMPARE(warnings.Texts.size(), 1);
        QCOMPARE(warnings.Titles.first(), QStringLiteral("Brevanor"));
        QCOMPARE(warnings.Icons.first(), QMessageBox::Warning);
        QCOMPARE(warnings.Parents.first(), Form1);
        // endsWith, since a file refusal puts words naming the file before the reader's message.
        QVERIFY2(warnings.Texts.first().endsWith(message), qPrintable(warnings.Texts.first()));
        VerifyUnchanged(before);
    }

    // Drops that cannot be taken as a pattern file: each is refused in a
    // warning box naming it, and nothing changes.
    void refusedDrops_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("message");
        // A name under the temporary folder that the test never creates.
        const QString missing = QDir::tempPath() + QStringLiteral("/brevanor-no-such-pattern.rle");
        QTest::newRow("missing file") << QList<QUrl>{QUrl::fromLocalFile(missing)}
                                      << QStringLiteral("The file \"%1\" does not exist.").arg(QDir::toNativeSeparators(missing));
        QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile(QDir::tempPath())}
                                  << QStringLiteral("\"%1\" is a folder, not a pattern file.").arg(QDir::toNativeSeparators(QDir::tempPath()));
        QTest::newRow("a web address") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/glider.rle"))}
                                       << QStringLiteral("\"https://example.org/glider.rle\" is not a file on this computer; only local files can be dropped.");
        QTest::newRow("a file on another host") << QList<QUrl>{QUrl(QStringLiteral("file://server/glider.rle"))}
                                                << QStringLiteral("\"file://server/glider.rle\" is not a file on this computer; only local files can be dropped.");
        // The expected message names only the count of files, not either path.
        QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/a.rle")), QUrl::fromLocalFile(QStringLiteral("/b.rle"))}
                                   << QStringLiteral("2 files were dropped; drop one pattern file at a time.");
    }

    void refusedDrops()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, message);
        PrepareBoard();
        const WindowState before = WindowState::Now();
        MessageBoxes warnings;
        Drop(*FileData(urls));
        // Waited for, since the drop is handled on the next turn of the event loop.
        QTRY_COMPARE(warnings.Texts, QStringList{message});
        QCOMPARE(warnings.Titles, QStringList{QStringLiteral("Brevanor")});
        VerifyUnchanged(before);
    }

    // What a path names may be anything by the time it is opened: what was
    // opened is refused at once unless it is a regular file. No writer ever
    // opens the pipe, so a read of it would wait for good.
    void notRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("a named pipe") << "pipe" << "\"%1\" is a named pipe, not a pattern file.";
        QTest::newRow("a link to a named pipe") << "link to pipe" << "\"%1\" is a named pipe, not a pattern file.";
        QTest::newRow("a folder") << "folder" << "\"%1\" is a folder, not a pattern file.";
        // Reading /dev/zero never reaches an end, so it is refused by kind before any read.
        QTest::newRow("a device, endless") << "/dev/zero" << "\"%1\" is a device, not a pattern file.";
        QTest::newRow("a socket") << "socket" << "\"%1\" is a socket, not a pattern file.";
        // The parent "file" is a regular file, so opening a name below it fails with the system's
        // "Not a directory" error.
        QTest::newRow("a name under a regular file") << "under a file" << "The file \"%1\" cannot be read: Not a directory.";
    }

    void notRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString pipe = folder.filePath(QStringLiteral("glider.rle"));
        // Made in every row; for "link to pipe" it is the link's target.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QString path = pipe;
        int socketFd = -1;
        // Closes the socket on every way out of the row, a failed check included.
        auto closeSocket = qScopeGuard([&] {
            if (socketFd >= 0)
                ::close(socketFd);
        });
        if (kind == u"link to pipe") {
            path = folder.filePath(QStringLiteral("link.rle"));
            // On this platform QFile::link makes a symbolic link, so the path names the link and
            // not the pipe.
            QVERIFY(QFile::link(pipe, path));
        } else if (kind == u"folder") {
            path = folder.filePath(QStringLiteral("patterns.rle"));
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("patterns.rle")));
        } else if (kind.startsWith(u'/')) {
            // A kind that starts with '/' is taken as the path itself.
            path = kind;
        } else if (kind == u"socket") {
            path = folder.filePath(QStringLiteral("socket.rle"));
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            // The name must fit in sun_path with a byte to spare; the zeroed address supplies the
            // terminating zero.
            QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            // Binding creates the socket's entry at the path, which is what the load then meets.
            QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        } else if (kind == u"under a file") {
            // Opening for writing creates an empty regular file; the temporary QFile closes it at
            // once.
            QVERIFY(QFile(folder.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly));
            path = folder.filePath(QStringLiteral("file/glider.rle"));
        }
        PrepareBoard();
        ActivateForm1();
        const WindowState before = WindowState::Now();
        const int steps = Form1->history().Stack()->count();
        MessageBoxes warnings;
        // Called directly rather than through a drop, so the box is already shown when this
        // returns and no waiting is needed.
        Form1->transfer()->loadFile(path);
        // %1 is filled with the path in native separators, as the message shows it.
        QCOMPARE(warnings.Texts, QStringList{message.arg(QDir::toNativeSeparators(path))});
        QCOMPARE(warnings.Titles, QStringList{QStringLiteral("Brevanor")});
        QCOMPARE(warnings.Icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
        VerifyUnchanged(before);
        // A refusal adds no undo step.
        QCOMPARE(Form1->history().Stack()->count(), steps);
    }

    // Which drags the window takes: texts and URLs on the drawing area, as a
    // copy, never a move (which would have the source delete what it gave).
    void dragsTaken_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("actions");
        QTest::addColumn<QPoint>("where");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("action");
        const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
        const QPoint board = QPoint(250, 250);
        QTest::newRow("text on the board") << "text" << copyOrMove << board << true << int(Qt::CopyAction);
        QTest::newRow("file on the board") << "file" << copyOrMove << board << true << int(Qt::CopyAction);
        // A point at the drawing area's corner still counts as on the board.
        QTest::newRow("file on the board's corner") << "file" << copyOrMove << QPoint(499, 0) << true << int(Qt::CopyAction);
        // When only a link is offered, the drag is still taken, with that action.
        QTest::newRow("link offered only") << "text" << int(Qt::LinkAction) << board << true << int(Qt::LinkAction);
        // A move alone is refused, since a drop here is only ever taken as a copy.
        QTest::newRow("move offered only") << "file" << int(Qt::MoveAction) << board << false << 0;
        QTest::newRow("an image") << "image" << copyOrMove << board << false << 0;
        // A negative x lies left of the drawing area.
        QTest::newRow("text beside the board") << "text" << copyOrMove << QPoint(-8, 250) << false << 0;
        // In drawing-area coordinates this lands on another control of the window, which takes no
        // drops.
        QTest::newRow("text on the Reset group") << "text" << copyOrMove << QPoint(600, 50) << false << 0;
    }

    void dragsTaken()
    {
        QFETCH(QString, kind);
        QFETCH(int, actions);
        QFETCH(QPoint, where);
        QFETCH(bool, taken);
        QFETCH(int, action);
        QMimeData data;
        if (kind == u"text")
            data.setText(QString::fromUtf8(GliderRle));
        else if (kind == u"file")
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/glider.rle"))});
        else
            data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        const PlaneCopy board = CopyOf(CurrentPlane);
        const auto [accepted, dropAction] = DragEnter(data, OnBoard(where), Qt::DropActions(actions));
        QCOMPARE(accepted, taken);
        if (taken)
            QCOMPARE(int(dropAction), action);
        // Entering and leaving with a drag never changes the board.
        QVERIFY(CopyOf(CurrentPlane) == board);
    }

    // Presses on the drawing area toggle cells as before, also after a drop.
    void pressesAfterADrop()
    {
        Drop(*TextData(GliderRle));
        // Waited for, since the drop is handled on the next turn of the event loop.
        QTRY_COMPARE(LiveCells(), LiveCellsOf(GliderPicture, GliderOrigin));
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(10, 20));
        // (49, 48) is the glider's top middle cell, so the right press turns a live cell off.
        QTest::mouseClick(Form1->PaintBox1, Qt::RightButton, {}, CellCentre(49, 48));
        PlaneCopy expected = GliderBoard();
        // The index is column * PlaneSize + row, as in WithPattern.
        expected[10 * PlaneSize + 20] = 1;
        expected[49 * PlaneSize + 48] = 0;
        VerifyShows(expected);
        QCOMPARE(SimulationState.GenerationCount, 0);
    }

    // During a run a load lands between two generations: the run goes on
    // from the new board, and the next generation shows "1".
    void loadDuringARun_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("pasted") << Way::Paste;
        QTest::newRow("dropped") << Way::DropText;
    }

    void loadDuringARun()
    {
        QFETCH(Way, way);
        LayPicture(QStringLiteral("OOO"), QPoint(10, 10));
        // Painted so the screen matches the board before the run starts.
        PaintWholeBoard();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(GliderRle));
        ActivateForm1();
        Form1->ButtonRun->setFocus();
        // Made before the run, so the callback below drops data that outlives it.
        const auto dropped = TextData(GliderRle);

        // Every count the box shows during the run; the load starts them again.
        QStringList counts;
        // Form1 as context disconnects the lambda when the window closes.
        QObject::connect(Form1->EditIterations, &QLineEdit::textChanged, Form1,
                         [&](const QString &text) { counts << text; });
        // The last "1" marks the restart: for counts "1 2 3 1 2", index 3 gives "1 2"; a "1" at
        // index 0 is only the run's own start, so that gives an empty list.
        const auto countsAfterLoad = [&] {
            const qsizetype restart = counts.lastIndexOf(QStringLiteral("1"));
            return restart > 0 ? counts.mid(restart) : QStringList();
        };
        bool pastedAtOnce = true;
        When([] { return SimulationState.GenerationCount >= 3; }, [&] {
            const QString counter = Form1->EditIterations->text();
            if (way == Way::Paste) {
                PressKey(Qt::Key_V);
                // Loaded at once, between two generations.
                pastedAtOnce = CopyOf(CurrentPlane) == GliderBoard() && SimulationState.GenerationCount == 0
                            && Form1->EditIterations->text() == counter;
            } else {
                Drop(*dropped);
            }
            // Stopped after three counts from the new board.
            When([&] { return countsAfterLoad().size() >= 3; }, [] { Click(Form1->ButtonStop); });
        });
        // Made before the run starts, so a box shown during the run is recorded.
        MessageBoxes warnings;
        QVERIFY(RunUntilStoppedWithin());

        QCOMPARE(warnings.Texts, QStringList());
        QVERIFY(pastedAtOnce);
        const qsizetype restart = counts.lastIndexOf(QStringLiteral("1"));
        // At least three counts, "1 2 3", before the load.
        QVERIFY2(restart >= 3, qPrintable(counts.join(u' ')));
        for (qsizetype i = 0; i < counts.size(); ++i)
            QCOMPARE(counts[i], QString::number(i < restart ? i + 1 : i - restart + 1));
        const int generations = SimulationState.GenerationCount;
        // The generation count equals the counts shown since the restart.
        QCOMPARE(qsizetype(generations), counts.size() - restart);
        QCOMPARE(Form1->EditIterations->text(), QString::number(generations));
        VerifyShows(ReferenceGenerations(GliderBoard(), generations));
    }

    // A refusal during a run holds the run while its box shows; the run
    // then goes on from the board it had.
    void refusalDuringARun()
    {
        LayPicture(QStringLiteral("OOO"), QPoint(10, 10));
        PaintWholeBoard();
        const PlaneCopy start = CopyOf(CurrentPlane);
        // Text in none of the formats, so the paste is refused.
        QGuiApplication::clipboard()->setText(QStringLiteral("hello, world"));
        ActivateForm1();
        Form1->ButtonRun->setFocus();
        MessageBoxes warnings;
        std::int32_t countAtRefusal = -1;
        When([] { return SimulationState.GenerationCount >= 3; }, [&] {
            countAtRefusal = SimulationState.GenerationCount;
            PressKey(Qt::Key_V);
            // Stopped three generations after the refusal, so the run is known to have gone on.
            When([&] { return SimulationState.GenerationCount >= countAtRefusal + 3; }, [] { Click(Form1->ButtonStop); });
        });
        QVERIFY(RunUntilStoppedWithin());
        QCOMPARE(warnings.Texts.size(), 1);
        const int generations = SimulationState.GenerationCount;
        QVERIFY(generations >= countAtRefusal + 3);
        QCOMPARE(Form1->EditIterations->text(), QString::number(generations));
        // The board matches generations counted from the start board, with no reset in between, so
        // the refused paste left the run as it was.
        VerifyShows(ReferenceGenerations(start, generations));
    }
};

QTEST_MAIN(PatternTransferTest)
#include "tst_patterntransfer.moc"
