// Open and Save through the real window and Qt's own file dialog (the
// offscreen platform has no desktop dialog): the keys wherever the focus is,
// files loaded as a drop loads them, boards saved in the format their name
// asks for (gzip-compressed for a ".gz" name) and read back, saves that
// fail, the folder the dialogs start in and the name Save proposes, kept in
// the program's settings file from one run to the next, and dialogs during a
// run. The user's home is a temporary folder, and QStandardPaths is in test
// mode, so nothing is written to the real one.
#include "support/BoardPicture.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "control/Generations.h"
#include "support/GzipOf.h"
#include "app/PatternFiles.h"
#include "seeding/PatternLoading.h"
#include "app/PatternTransfer.h"
#include "engine/Random.h"
#include "app/ApplicationIdentity.h"
#include "formats/GzipText.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QByteArray GliderRle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
const QString GliderPicture = QStringLiteral(".O./..O/OOO");
constexpr QPoint GliderOrigin(48, 48);

// The path typed into a file dialog's name box, then its Open or Save
// button clicked (the dialog's accept).
void Choose(QFileDialog *dialog, const QString &path)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    // Typed, as a user types: a file selected in the list (the name Save
    // proposes) gives way to the name typed only while the box has the focus.
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    name->setText(path);
    if (!name->hasFocus())
        QFAIL("the name box does not take the focus");
    QMetaObject::invokeMethod(dialog, "accept");
}

// Every message box and file dialog shown while it lives. Message boxes are
// closed with OK; each file dialog gets the next of Answers: a path chosen
// in it, or an empty string to cancel it.
class Dialogs
{
public:
    explicit Dialogs(QStringList answers = {}) : Answers(std::move(answers))
    {
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
                Titles << box->windowTitle();
                Texts << box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && dialog->isVisible()) {
                Folders << dialog->directory().absolutePath();
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                Names << (name ? name->text() : QStringLiteral("no name box"));
                SelectedFilters << dialog->selectedNameFilter();
                Filters << dialog->nameFilters();
                Modes << dialog->acceptMode();
                Parents << dialog->parentWidget();
                Generations << SimulationState.GenerationCount;
                const QString answer = Answers.isEmpty() ? QString() : Answers.takeFirst();
                if (answer.isEmpty()) {
                    dialog->reject();
                } else {
                    Choose(dialog, answer);
                }
            }
        });
        Poll.start();
    }

    QStringList Answers;
    QStringList Titles, Texts, Folders, Names, SelectedFilters;
    QList<QStringList> Filters;
    QList<QFileDialog::AcceptMode> Modes;
    QList<QWidget *> Parents;
    QList<std::int32_t> Generations;

private:
    QTimer Poll;
};

// The key, and the window active again once its dialog has closed, as a
// window system makes it (the offscreen platform does not).
void PressOpen()
{
    PressKey(Qt::Key_O);
    ActivateForm1();
}

void PressSave()
{
    PressKey(Qt::Key_S);
    ActivateForm1();
}

void VerifyShows(const PlaneCopy &board)
{
    QVERIFY2(CopyOf(CurrentPlane) == board, qPrintable(LiveCells()));
    const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(board, x, y); });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

PlaneCopy GliderBoard()
{
    const PlaneCopy saved = CopyOf(CurrentPlane);
    LayPicture(GliderPicture, GliderOrigin);
    const PlaneCopy glider = CopyOf(CurrentPlane);
    Restore(CurrentPlane, saved);
    return glider;
}


bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved file's text: unpacked when it is gzip-compressed.
QByteArray Unpacked(const QByteArray &bytes)
{
    const std::string_view packed(bytes.constData(), std::size_t(bytes.size()));
    if (!IsGzip(packed))
        return bytes;
    const GunzipResult text = Gunzip(packed, std::size_t(MaxPatternFileBytes));
    return text.Result == GunzipResult::Unpacked ? QByteArray::fromStdString(text.Text) : QByteArray("not unpacked");
}

// The drop of a file, with its warning boxes: what Open must match.
QStringList DropRefusals(const QString &path)
{
    Dialogs boxes;
    Form1->transfer()->loadFile(path);
    return boxes.Texts;
}

} // namespace

class OpenAndSaveTest : public QObject
{
    Q_OBJECT

public:
    // The program's settings file, where an earlier run left its last file.
    static QString SettingsFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/Brevanor/Brevanor.conf");
    }

    // The settings file as an earlier run of the program leaves it.
    static void PlantLastFile(const QString &path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
        QVERIFY(WriteFile(SettingsFile(), "[Files]\nLastFile=" + path.toUtf8() + "\n"));
    }

    static QString LastFileOnDisk()
    {
        // Read aside from the program's own QSettings, as the next run reads it.
        const QByteArray text = ReadFile(SettingsFile());
        const qsizetype at = text.indexOf("LastFile=");
        return at < 0 ? QString() : QString::fromUtf8(text.mid(at + 9, text.indexOf('\n', at) - at - 9));
    }

private slots:
    void init()
    {
        // Each case starts as the first run.
        QFile::remove(SettingsFile());
        QVERIFY(OpenFreshForm1());
        ActivateForm1();
    }

    void cleanup()
    {
        QVERIFY(!IsRunning());
        CloseForm1();
    }

    // Open and Save show their dialog, parented to the window, wherever the
    // focus is: no control takes Ctrl+O or Ctrl+S for itself.
    void keysByFocus_data()
    {
        QTest::addColumn<QString>("focus");
        for (const char *name : {"ButtonRandom", "ButtonRun", "EditTextEntered", "EditIterations", "TrackBar1", ""})
            QTest::newRow(*name ? name : "no focus") << QString::fromLatin1(name);
    }

    void keysByFocus()
    {
        QFETCH(QString, focus);
        if (focus.isEmpty()) {
            QApplication::focusWidget()->clearFocus();
        } else {
            Form1->findChild<QWidget *>(focus)->setFocus();
        }
        QWidget *const focused = QApplication::focusWidget();
        const QString text = Form1->EditTextEntered->text();
        const PlaneCopy board = CopyOf(CurrentPlane);
        Dialogs dialogs;
        PressOpen();
        PressSave();
        QCOMPARE(dialogs.Modes, (QList<QFileDialog::AcceptMode>{QFileDialog::AcceptOpen, QFileDialog::AcceptSave}));
        QCOMPARE(dialogs.Parents, (QList<QWidget *>{Form1, Form1}));
        QCOMPARE(dialogs.Texts, QStringList());
        // Cancelled: nothing changes.
        QVERIFY(CopyOf(CurrentPlane) == board);
        QCOMPARE(Form1->EditTextEntered->text(), text);
        if (focused)
            QCOMPARE(QApplication::focusWidget(), focused);
    }

    void filters()
    {
        Dialogs dialogs;
        PressOpen();
        PressSave();
        QCOMPARE(dialogs.Filters.size(), 2);
        const QString open = dialogs.Filters[0].join(u'\n');
        for (const char *glob : {"(*.rle", "(*.cells", "*.lif *.life", "All files (*)"})
            QVERIFY2(open.contains(QLatin1String(glob)), qPrintable(open));
        QCOMPARE(dialogs.Filters[1], (QStringList{QStringLiteral("RLE (*.rle)"), QStringLiteral("Plaintext (*.cells)"),
                                                  QStringLiteral("PNG picture (*.png)"), QStringLiteral("All files (*)")}));
    }

    // Open loads a file as a drop of it does, whatever it is called.
    void opens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("RLE") << "glider.rle" << GliderRle;
        QTest::newRow("plaintext") << "glider.cells" << QByteArray("!Name: Glider\n.O.\n..O\nOOO\n");
        QTest::newRow("Life 1.05") << "glider.lif" << QByteArray("#Life 1.05\n#D Glider\n#N\n#P -1 -1\n.*.\n..*\n***\n");
        QTest::newRow("Life 1.06") << "glider.life" << QByteArray("#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n");
        QTest::newRow("gzip-compressed RLE") << "glider.rle.gz" << GzipOf(GliderRle);
        QTest::newRow("gzip-compressed Life 1.05, named as plain text")
            << "glider.txt" << GzipOf("#Life 1.05\n#P 5 5\n.*.\n..*\n***\n");
    }

    void opens()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QVERIFY(WriteFile(path, content));
        Click(Form1->ButtonStep);
        const QString counter = Form1->EditIterations->text();
        Form1->ButtonStep->setFocus();
        Dialogs dialogs({path});
        PressOpen();
        QCOMPARE(dialogs.Texts, QStringList());
        VerifyShows(GliderBoard());
        QCOMPARE(SimulationState.GenerationCount, 0);
        QCOMPARE(Form1->EditIterations->text(), counter);
        QCOMPARE(QApplication::focusWidget(), Form1->ButtonStep);
    }

    // Open refuses what a drop refuses, with the same message, and changes
    // nothing.
    void openRefusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a pattern") << QByteArray("hello\n") << QStringLiteral("The text is not a Life pattern");
        QTest::newRow("malformed Life 1.05, the line named")
            << QByteArray("#Life 1.05\n#P 0 0\n.*\n*x\n") << QStringLiteral("Line 4: \"x\" is not a cell of a Life 1.05 pattern");
        QTest::newRow("over 1 MiB") << QByteArray("!" + QByteArray(MaxPatternFileBytes, 'c') + "\nO\n")
                                    << QStringLiteral("a pattern file may hold at most 1 MiB");
        QTest::newRow("over 1 MiB once unpacked")
            << GzipOf("!" + QByteArray(MaxPatternFileBytes, 'c') + "\nO\n")
            << QStringLiteral("unpacks to more than 1 MiB; a pattern file may hold at most 1 MiB (1,048,576 bytes) once unpacked.");
        QTest::newRow("gzip cut short") << GzipOf(GliderRle).chopped(6) << QStringLiteral("is cut short: it ends before its compressed data does.");
        QByteArray corrupt = GzipOf(GliderRle);
        corrupt[10] = char(0xFF);
        QTest::newRow("corrupt gzip") << corrupt
                                      << QStringLiteral("starts as a gzip-compressed file but cannot be unpacked: invalid block type.");
        QTest::newRow("gzip of a text that is not a pattern") << GzipOf("hello\n") << QStringLiteral("The text is not a Life pattern");
    }

    void openRefusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pattern.rle"));
        QVERIFY(WriteFile(path, content));
        Click(Form1->ButtonStep);
        const PlaneCopy board = CopyOf(CurrentPlane);
        const QImage screen = BoardOnScreen();
        const QString counter = Form1->EditIterations->text();
        const QStringList dropped = DropRefusals(path);
        QCOMPARE(dropped.size(), 1);
        QVERIFY2(dropped.first().contains(message), qPrintable(dropped.first()));
        ActivateForm1();

        Dialogs dialogs({path});
        PressOpen();
        QTRY_COMPARE(dialogs.Texts.size(), 1);
        QCOMPARE(dialogs.Texts, dropped);
        QCOMPARE(dialogs.Titles, QStringList{QStringLiteral("Brevanor")});
        QVERIFY(CopyOf(CurrentPlane) == board);
        QVERIFY(BoardOnScreen() == screen);
        QCOMPARE(SimulationState.GenerationCount, 1);
        QCOMPARE(Form1->EditIterations->text(), counter);
    }

    // Save writes plaintext for a name ending in .cells and RLE otherwise,
    // gzip-compressed for a name ending in .gz;
    // Open reads the file back to the same board.
    void saveThenOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("board.rle: RLE") << "board.rle" << "RLE";
        QTest::newRow("board.cells: plaintext") << "board.cells" << "plaintext";
        QTest::newRow("BOARD.CELLS: plaintext") << "BOARD.CELLS" << "plaintext";
        QTest::newRow("board.txt: RLE") << "board.txt" << "RLE";
        QTest::newRow("board.cells.rle: RLE") << "board.cells.rle" << "RLE";
        QTest::newRow("board.rle.gz: RLE, compressed") << "board.rle.gz" << "RLE";
        QTest::newRow("board.cells.gz: plaintext, compressed") << "board.cells.gz" << "plaintext";
        QTest::newRow("BOARD.CELLS.GZ: plaintext, compressed") << "BOARD.CELLS.GZ" << "plaintext";
        QTest::newRow("board.gz: RLE, compressed") << "board.gz" << "RLE";
    }

    void saveThenOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        SeedRandom(21);
        Click(Form1->ButtonRandom);
        Click(Form1->ButtonStep);
        const PlaneCopy board = CopyOf(CurrentPlane);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        {
            Dialogs dialogs({path});
            PressSave();
            QCOMPARE(dialogs.Texts, QStringList());
        }
        const QByteArray bytes = ReadFile(path);
        QCOMPARE(IsGzip(std::string_view(bytes.constData(), std::size_t(bytes.size()))),
                 name.endsWith(u".gz", Qt::CaseInsensitive));
        const QByteArray saved = Unpacked(bytes);
        if (format == u"RLE") {
            QCOMPARE(saved, QByteArray::fromStdString(BoardAsRle()));
        } else {
            const QString title = name.section(u'.', 0, 0);
            QVERIFY2(saved.startsWith("!Name: " + title.toUtf8() + "\n"), saved.left(40));
            QCOMPARE(saved, QByteArray::fromStdString(BoardAsPlaintext(title.toStdString())));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner), QFile::ReadOwner | QFile::WriteOwner);
        // Saving changes nothing on the board, nor the count.
        VerifyShows(board);
        QCOMPARE(SimulationState.GenerationCount, 1);

        Click(Form1->ButtonDead);
        Dialogs dialogs({path});
        PressOpen();
        QCOMPARE(dialogs.Texts, QStringList());
        VerifyShows(board);
    }

    // A name typed without a suffix takes the chosen format's.
    void defaultSuffix_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("RLE, the first filter") << QString() << "board.rle";
        QTest::newRow("plaintext chosen") << "Plaintext (*.cells)" << "board.cells";
        QTest::newRow("all files chosen") << "All files (*)" << "board";
    }

    void defaultSuffix()
    {
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QTemporaryDir folder;
        QTimer::singleShot(0, Form1, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            if (!filter.isEmpty()) {
                // As the user picks it in the list.
                dialog->selectNameFilter(filter);
                emit dialog->filterSelected(filter);
            }
            Choose(dialog, folder.filePath(QStringLiteral("board")));
        });
        Form1->files()->save();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{saved});
        const QByteArray content = ReadFile(folder.filePath(saved));
        QVERIFY(content.startsWith(saved.endsWith(u".cells") ? "!Name: board\n" : "x = 100, y = 100"));
    }

    // The first dialog starts in the home folder and proposes no name; each
    // later one starts in the folder of the file last opened or saved,
    // whichever dialog chose it, and Save proposes that file's name.
    void startFolders()
    {
        QTemporaryDir first, second;
        const QString glider = first.filePath(QStringLiteral("glider.rle"));
        QVERIFY(WriteFile(glider, GliderRle));
        Dialogs dialogs({QString(), QString(), glider, QString(), second.filePath(QStringLiteral("saved.cells")), QString(),
                         QString()});
        PressSave(); // cancelled: no folder used
        PressOpen(); // cancelled
        PressOpen();
        PressSave(); // cancelled
        PressSave();
        PressOpen();
        PressSave();
        QCOMPARE(dialogs.Folders.size(), 7);
        const QString home = QDir::homePath();
        const QString firstFolder = QDir(first.path()).absolutePath(), secondFolder = QDir(second.path()).absolutePath();
        QCOMPARE(dialogs.Folders, (QStringList{home, home, home, firstFolder, firstFolder, secondFolder, secondFolder}));
        QCOMPARE(dialogs.Names, (QStringList{QString(), QString(), QString(), "glider.rle", "glider.rle", QString(), "saved.cells"}));
        QCOMPARE(dialogs.SelectedFilters.last(), QStringLiteral("Plaintext (*.cells)"));
        QCOMPARE(LastFileOnDisk(), second.filePath(QStringLiteral("saved.cells")));
    }

    // Only a file read or written is remembered: one that Open refused, or
    // that Save could not write, leaves the folder and the name proposed as
    // they were.
    void refusedFilesAreNotRemembered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("malformed") << "malformed";
        QTest::newRow("over 1 MiB") << "too large";
        QTest::newRow("a save that fails") << "save fails";
    }

    void refusedFilesAreNotRemembered()
    {
        QFETCH(QString, kind);
        QTemporaryDir first, second;
        const QString glider = first.filePath(QStringLiteral("glider.rle"));
        QVERIFY(WriteFile(glider, GliderRle));
        QString refused = second.filePath(QStringLiteral("refused.rle"));
        if (kind == u"malformed")
            QVERIFY(WriteFile(refused, "#Life 1.05\n#P 0 0\n.*\n*x\n"));
        else if (kind == u"too large")
            QVERIFY(WriteFile(refused, "!" + QByteArray(MaxPatternFileBytes, 'c') + "\nO\n"));
        else
            refused = second.filePath(QStringLiteral("no such folder/board.rle"));
        Dialogs dialogs({glider, refused, QString(), QString()});
        PressOpen();
        kind == u"save fails" ? PressSave() : PressOpen();
        QCOMPARE(dialogs.Texts.size(), 1);
        PressSave();
        PressOpen();
        const QString where = QDir(first.path()).absolutePath();
        QCOMPARE(dialogs.Folders.mid(2), (QStringList{where, where}));
        QCOMPARE(dialogs.Names.at(2), QStringLiteral("glider.rle"));
        QCOMPARE(LastFileOnDisk(), glider);
    }

    // What an earlier run left in the settings file: the next run starts
    // there, and proposes a name that Save writes as it says.
    void rememberedFromAnEarlierRun_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("filter");
        const QString rle = QStringLiteral("RLE (*.rle)"), plaintext = QStringLiteral("Plaintext (*.cells)");
        QTest::newRow("RLE") << "glider.rle" << "glider.rle" << rle;
        QTest::newRow("plaintext, upper case") << "GLIDER.CELLS" << "GLIDER.CELLS" << plaintext;
        QTest::newRow("compressed plaintext") << "gun.cells.gz" << "gun.cells.gz" << plaintext;
        QTest::newRow("compressed RLE") << "gun.rle.gz" << "gun.rle.gz" << rle;
        QTest::newRow("Life 1.05: its name as RLE") << "acorn.lif" << "acorn.rle" << rle;
        QTest::newRow("compressed Life 1.06") << "acorn.life.gz" << "acorn.rle" << rle;
        QTest::newRow("no suffix") << "pattern" << "pattern.rle" << rle;
        QTest::newRow("a name with blanks and dots") << "my gun.v2.txt" << "my gun.v2.rle" << rle;
    }

    void rememberedFromAnEarlierRun()
    {
        QFETCH(QString, last);
        QFETCH(QString, proposed);
        QFETCH(QString, filter);
        QTemporaryDir folder;
        PlantLastFile(folder.filePath(last));
        Dialogs dialogs;
        PressSave();
        PressOpen();
        const QString where = QDir(folder.path()).absolutePath();
        QCOMPARE(dialogs.Folders, (QStringList{where, where}));
        QCOMPARE(dialogs.Names.first(), proposed);
        QCOMPARE(dialogs.SelectedFilters.first(), filter);
    }

    // The settings of an earlier run that no longer fit: the home folder.
    void earlierRunGone_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("the folder was removed") << QByteArray("[Files]\nLastFile=/no/such/folder/glider.rle\n");
        QTest::newRow("a relative path") << QByteArray("[Files]\nLastFile=glider.rle\n");
        QTest::newRow("not a settings file") << QByteArray("\x01\x02 garbage [[[\n=\n");
        QTest::newRow("empty") << QByteArray();
    }

    void earlierRunGone()
    {
        QFETCH(QByteArray, settings);
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
        QVERIFY(WriteFile(SettingsFile(), settings));
        Dialogs dialogs;
        PressOpen();
        QCOMPARE(dialogs.Folders, QStringList{QDir::homePath()});
        QCOMPARE(dialogs.Texts, QStringList());
    }

    // Each run reads what the last one wrote: the file opened is in the
    // settings file on disk at once, and a settings file changed on disk
    // (by another run) is read again.
    void writtenForTheNextRun()
    {
        QTemporaryDir first, second;
        const QString glider = first.filePath(QStringLiteral("glider.rle"));
        QVERIFY(WriteFile(glider, GliderRle));
        Dialogs dialogs({glider});
        PressOpen();
        QCOMPARE(LastFileOnDisk(), glider);
        PlantLastFile(second.filePath(QStringLiteral("other run.rle")));
        PressSave();
        QCOMPARE(dialogs.Folders.last(), QDir(second.path()).absolutePath());
        QCOMPARE(dialogs.Names.last(), QStringLiteral("other run.rle"));
    }

    // A settings file that cannot be written (its folder is a regular file)
    // changes nothing the user sees: no box, no warning, Open and Save work.
    void settingsCannotBeWritten()
    {
        const QString settingsFolder = QFileInfo(SettingsFile()).absolutePath();
        QVERIFY(QDir(settingsFolder).removeRecursively());
        QVERIFY(WriteFile(settingsFolder, "not a folder\n"));
        const auto restore = qScopeGuard([&] { QFile::remove(settingsFolder); });
        QTemporaryDir folder;
        const QString glider = folder.filePath(QStringLiteral("glider.rle"));
        const QString saved = folder.filePath(QStringLiteral("saved.rle"));
        QVERIFY(WriteFile(glider, GliderRle));
        Dialogs dialogs({glider, saved});
        PressOpen();
        VerifyShows(GliderBoard());
        PressSave();
        QCOMPARE(Unpacked(ReadFile(saved)), QByteArray::fromStdString(BoardAsRle()));
        QCOMPARE(dialogs.Texts, QStringList());
        QCOMPARE(dialogs.Modes.size(), 2);
        QCOMPARE(ReadFile(settingsFolder), QByteArray("not a folder\n"));
    }

    // A save that cannot be written: one warning box with the reason, no
    // file left behind, and a file of that name as it was.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder that is a regular file") << "parent is a file" << "Not a directory";
        QTest::newRow("a folder that vanished before the save") << "vanished" << "No such file or directory";
        QTest::newRow("a full disk, over an existing file") << "full" << "File too large";
        QTest::newRow("a pipe, which a save would replace") << "pipe" << "Not a regular file";
    }

    void saveFailures()
    {
        QFETCH(QString, where);
        QFETCH(QString, reason);
        SeedRandom(5);
        Click(Form1->ButtonRandom);
        const PlaneCopy board = CopyOf(CurrentPlane);
        QTemporaryDir folder;
        const QString existing = "!Name: old\nO\n";
        QString path;
        std::unique_ptr<FileSizeLimit> limit;
        if (where == u"parent is a file") {
            QVERIFY(WriteFile(folder.filePath(QStringLiteral("file")), existing.toUtf8()));
            path = folder.filePath(QStringLiteral("file/board.rle"));
        } else if (where == u"vanished") {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("gone")));
            path = folder.filePath(QStringLiteral("gone/board.rle"));
        } else if (where == u"full") {
            path = folder.filePath(QStringLiteral("board.cells"));
            QVERIFY(WriteFile(path, existing.toUtf8()));
        } else {
            path = folder.filePath(QStringLiteral("pipe.rle"));
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        Dialogs dialogs;
        QTimer::singleShot(0, Form1, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            if (where == u"vanished")
                QVERIFY(QDir(folder.filePath(QStringLiteral("gone"))).removeRecursively());
            if (where == u"full") {
                limit = std::make_unique<FileSizeLimit>(1000);
                QVERIFY(limit->Active);
            }
            Choose(dialog, path);
        });
        PressSave();
        limit.reset();

        QCOMPARE(dialogs.Texts.size(), 1);
        QCOMPARE(dialogs.Titles, QStringList{QStringLiteral("Brevanor")});
        const QString text = dialogs.Texts.first();
        QCOMPARE(text, QStringLiteral("The board could not be saved to \"%1\": %2.").arg(path, reason));
        QStringList after = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (where == u"vanished")
            after << QStringLiteral("gone");
        QCOMPARE(after, before);
        if (where == u"full" || where == u"parent is a file")
            QCOMPARE(ReadFile(where == u"full" ? path : folder.filePath(QStringLiteral("file"))), existing.toUtf8());
        if (where == u"pipe")
            QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
        QVERIFY(CopyOf(CurrentPlane) == board);
    }

    // During a run a dialog holds it between two generations; the run goes
    // on afterwards, from the board opened.
    void dialogsDuringARun()
    {
        QTemporaryDir folder;
        const QString glider = folder.filePath(QStringLiteral("glider.rle"));
        const QString saved = folder.filePath(QStringLiteral("during.rle"));
        QVERIFY(WriteFile(glider, GliderRle));
        LayPicture(QStringLiteral("OOO"), QPoint(10, 10));
        PaintWholeBoard();
        Form1->ButtonRun->setFocus();
        Dialogs dialogs({saved, glider});
        QByteArray boardAtSave;
        std::int32_t countAfterSave = -1;
        When([] { return SimulationState.GenerationCount >= 3; }, [&] {
            const std::int32_t count = SimulationState.GenerationCount;
            PressSave();
            boardAtSave = QByteArray::fromStdString(BoardAsRle());
            countAfterSave = SimulationState.GenerationCount;
            QCOMPARE(countAfterSave, count);
            When([&] { return SimulationState.GenerationCount >= countAfterSave + 2; }, [&] {
                PressOpen();
                // Loaded between two generations, at once.
                QCOMPARE(SimulationState.GenerationCount, 0);
                When([] { return SimulationState.GenerationCount >= 3; }, [] { Click(Form1->ButtonStop); });
            });
        });
        QVERIFY(RunUntilStoppedWithin());
        QCOMPARE(dialogs.Texts, QStringList());
        QCOMPARE(dialogs.Modes.size(), 2);
        QCOMPARE(ReadFile(saved), boardAtSave);
        const int generations = SimulationState.GenerationCount;
        QVERIFY(generations >= 3);
        QCOMPARE(Form1->EditIterations->text(), QString::number(generations));
        VerifyShows(ReferenceGenerations(GliderBoard(), generations));
    }
};

int main(int argc, char *argv[])
{
    // A home of its own: the dialogs start there, and the settings go to
    // its .qttest folder (QStandardPaths' test mode), never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    SetApplicationIdentity();
    OpenAndSaveTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_openandsave.moc"
