// Open and Save through the real window and Qt's own file dialog (the
// offscreen platform has no desktop dialog): the keys wherever the focus is,
// files loaded as a drop loads them, boards saved in the format their name
// asks for and read back, saves that fail, the folder the dialogs start in,
// dialogs during a run, and that nothing of the dialogs is written to the
// user's configuration.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "control/Generations.h"
#include "support/GzipOf.h"
#include "app/PatternFiles.h"
#include "seeding/PatternLoading.h"
#include "app/PatternTransfer.h"
#include "engine/Random.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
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
    name->setText(path);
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
    QStringList Titles, Texts, Folders;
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

// The drop of a file, with its warning boxes: what Open must match.
QStringList DropRefusals(const QString &path)
{
    Dialogs boxes;
    LoadPatternFile(path);
    return boxes.Texts;
}

// Files smaller than limit bytes only, for this process, while it lives: the
// way to fill a disk for a test that runs as root. A write past the limit
// fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &Saved);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = Saved;
        lowered.rlim_cur = limit;
        Active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
    }
    bool Active = false;

private:
    rlimit Saved{};
    void (*OldHandler)(int) = nullptr;
};

} // namespace

class OpenAndSaveTest : public QObject
{
    Q_OBJECT

public:
    QString ConfigFolder;

private slots:
    void init()
    {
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

    // Save writes plaintext for a name ending in .cells and RLE otherwise;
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
        const QByteArray saved = ReadFile(path);
        if (format == u"RLE") {
            QCOMPARE(saved, QByteArray::fromStdString(BoardAsRle()));
        } else {
            QVERIFY2(saved.startsWith("!Name: " + QFileInfo(name).completeBaseName().toUtf8() + "\n"), saved.left(40));
            QCOMPARE(saved, QByteArray::fromStdString(BoardAsPlaintext(QFileInfo(name).completeBaseName().toStdString())));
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
        SavePatternFile();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{saved});
        const QByteArray content = ReadFile(folder.filePath(saved));
        QVERIFY(content.startsWith(saved.endsWith(u".cells") ? "!Name: board\n" : "x = 100, y = 100"));
    }

    // The first dialog starts in the working folder; each later one in the
    // folder of the file last opened or saved, whichever dialog chose it.
    void startFolders()
    {
        QTemporaryDir first, second;
        const QString glider = first.filePath(QStringLiteral("glider.rle"));
        QVERIFY(WriteFile(glider, GliderRle));
        Dialogs dialogs({QString(), glider, second.filePath(QStringLiteral("saved.rle")), QString()});
        PressSave(); // cancelled: no folder used
        PressOpen();
        PressSave();
        PressOpen();
        QCOMPARE(dialogs.Folders.size(), 4);
        QCOMPARE(dialogs.Folders[0], QDir::currentPath());
        QCOMPARE(dialogs.Folders[1], QDir::currentPath());
        QCOMPARE(dialogs.Folders[2], QDir(first.path()).absolutePath());
        QCOMPARE(dialogs.Folders[3], QDir(second.path()).absolutePath());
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

    // Qt's file dialog keeps its history and last folder in the user's
    // QtProject.conf; here nothing is written there, nor read from it.
    void nothingRemembered()
    {
        QTemporaryDir folder;
        const QString glider = folder.filePath(QStringLiteral("glider.rle"));
        QVERIFY(WriteFile(glider, GliderRle));
        // What an earlier run of some Qt program left: not followed.
        QVERIFY(QDir(ConfigFolder).mkpath(QStringLiteral(".")));
        const QString conf = QDir(ConfigFolder).filePath(QStringLiteral("QtProject.conf"));
        const QByteArray planted = "[FileDialog]\nlastVisited=file:///usr/share\nhistory=file:///usr/share\n";
        QVERIFY(WriteFile(conf, planted));
        Dialogs dialogs({glider, folder.filePath(QStringLiteral("board.cells")), QString()});
        PressOpen();
        PressSave();
        PressOpen();
        QCOMPARE(dialogs.Modes.size(), 3);
        QCOMPARE(ReadFile(conf), planted);
        QCOMPARE(QDir(ConfigFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("QtProject.conf")});
        QVERIFY(QFile::remove(conf));
        PressSave();
        QCOMPARE(QDir(ConfigFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

int main(int argc, char *argv[])
{
    // The user's configuration folder, empty, for the dialogs to leave alone.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    OpenAndSaveTest test;
    test.ConfigFolder = config.path();
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_openandsave.moc"
