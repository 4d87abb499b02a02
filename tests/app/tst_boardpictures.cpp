// Pictures and animations of the board through the real window: Save's PNG
// and the copied picture equal what the drawing area shows pixel for pixel;
// the animation's frames, read back with giflib, are the generations to
// come, each shown for the slider's pause and looping; the board, the count
// and the counter box stay as they were; a cancelled animation and a save
// that cannot be written leave no file.
#include "support/BoardPicture.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "support/GifFrames.h"
#include "app/BoardPictures.h"
#include "app/PatternPlacing.h"
#include "engine/Random.h"
#include "seeding/TextPattern.h"

#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Every dialog shown while it lives, answered as a user would: a message box
// closed with OK (the file dialog's question whether to replace a file
// answered yes); an input dialog given the next of Frames (none left:
// cancelled); a file dialog
// given the next of Paths (empty: cancelled); a progress dialog cancelled
// at once when CancelProgress is set.
class Dialogs
{
public:
    Dialogs()
    {
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // The file dialog's question whether to replace a file: yes.
                if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                    yes->click();
                    return;
                }
                Shown << QStringLiteral("box: ") + box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                Shown << QStringLiteral("frames %1..%2").arg(input->intMinimum()).arg(input->intMaximum());
                if (Frames.isEmpty()) {
                    input->reject();
                } else {
                    input->setIntValue(Frames.takeFirst());
                    input->accept();
                }
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && dialog != Answered) {
                Answered = dialog;
                Shown << QStringLiteral("file: ") + dialog->nameFilters().join(u';');
                const QString path = Paths.isEmpty() ? QString() : Paths.takeFirst();
                if (path.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
                    // Later: the question whether to replace a file runs
                    // a loop of its own inside the accept.
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
            } else if (auto *progress = qobject_cast<QProgressDialog *>(modal)) {
                if (!ProgressSeen)
                    Shown << QStringLiteral("progress");
                ProgressSeen = true;
                CountDuringProgress = SimulationState.GenerationCount;
                if (CancelProgress)
                    progress->cancel();
            }
        });
        Poll.start();
    }

    QList<int> Frames;
    QStringList Paths;
    bool CancelProgress = false;
    bool ProgressSeen = false;
    int CountDuringProgress = -1;
    QStringList Shown;

private:
    QTimer Poll;
    QPointer<QFileDialog> Answered;
};

// The key, and the window active again once its dialogs have closed, as a
// window system makes it (the offscreen platform does not).
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    PressKey(key, modifiers);
    ActivateForm1();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FirstDifference(const QImage &picture, const QImage &shown)
{
    if (picture.size() != shown.size())
        return QStringLiteral("%1 x %2, the board %3 x %4")
            .arg(picture.width()).arg(picture.height()).arg(shown.width()).arg(shown.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (shown.pixel(x, y) & 0xFFFFFF))
                return QStringLiteral("pixel (%1,%2) is %3, the board shows %4")
                    .arg(x).arg(y).arg(ColourName(picture.pixel(x, y)), ColourName(shown.pixel(x, y)));
    return {};
}

} // namespace

class BoardPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FailOnWarnings(); }

    void init()
    {
        QVERIFY(OpenFreshForm1());
        ActivateForm1();
        Folder = std::make_unique<QTemporaryDir>();
        QVERIFY(Folder->isValid());
    }

    void cleanup() { CloseForm1(); }

    void picturesAreTheBoardShown_data()
    {
        QTest::addColumn<QString>("board");
        QTest::newRow("a random board") << "random";
        QTest::newRow("a text's first copy in lime and red") << "text";
        QTest::newRow("a pattern held: its preview is no part of it") << "held";
    }

    void picturesAreTheBoardShown()
    {
        QFETCH(QString, board);
        if (board == u"text")
            Click(Form1->ButtonConvertToBitPattern);
        Click(Form1->ButtonStep);
        const QImage shown = BoardOnScreen();
        if (board == u"held") {
            QGuiApplication::clipboard()->setText(QStringLiteral("x = 3, y = 1\n3o!\n"));
            PressKey(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(Form1->placing()->isPlacing());
            QVERIFY(BoardOnScreen() != shown);
        }
        const PlaneCopy cells = CopyOf(CurrentPlane);
        const QString counter = Form1->EditIterations->text();

        const QString path = Folder->filePath(QStringLiteral("board-%1.png").arg(board));
        Dialogs dialogs;
        dialogs.Paths << path;
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.Shown, QStringList{QStringLiteral("file: RLE (*.rle);Plaintext (*.cells);PNG picture (*.png);All files (*)")});
        const QImage saved(path, "PNG");
        QVERIFY2(!saved.isNull(), "a PNG file");
        QCOMPARE(saved.size(), QSize(BoardPixels, BoardPixels));
        QString wrong = FirstDifference(saved, shown);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        QGuiApplication::clipboard()->clear();
        PressKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY2(!copied.isNull(), "a picture on the clipboard");
        wrong = FirstDifference(copied, shown);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        QVERIFY(CopyOf(CurrentPlane) == cells);
        QCOMPARE(Form1->EditIterations->text(), counter);
        Form1->placing()->cancel();
        QCOMPARE(BoardOnScreen(), shown);
    }

    void aPictureThatCannotBeWritten()
    {
        // A regular file where the folder should be: nothing can be written
        // there, even as root.
        const QString blocker = Folder->filePath(QStringLiteral("not-a-folder"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept\n") == 5);
        file.close();
        Dialogs dialogs;
        dialogs.Paths << blocker + QStringLiteral("/board.png");
        Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.Shown.size(), 2);
        QVERIFY2(dialogs.Shown[1].startsWith(QStringLiteral("box: The board could not be saved to")), qPrintable(dialogs.Shown[1]));
        QCOMPARE(ReadFile(blocker), QByteArray("kept\n"));
    }

    // A disk that fills up (here the process's file-size limit) is named as
    // the cause, as a pattern save names it; the file of that name stays.
    void savesPastTheFileSizeLimitNameTheCause_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a picture") << "board.png";
        QTest::newRow("an animation") << "run.gif";
    }

    void savesPastTheFileSizeLimitNameTheCause()
    {
        QFETCH(QString, name);
        SeedRandom(3);
        Click(Form1->ButtonRandom);
        const QString path = Folder->filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept\n") == 5);
        file.close();
        QString failure;
        {
            // Either file of a random board takes more than this.
            const FileSizeLimit limit(1000);
            QVERIFY(limit.Active);
            failure = IsPictureName(path) ? Form1->pictures()->savePictureTo(path) : Form1->pictures()->saveAnimationTo(path, 10);
        }
        QCOMPARE(failure, QStringLiteral("File too large"));
        QCOMPARE(ReadFile(path), QByteArray("kept\n"));
        QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void animationFramesAreTheGenerations_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("delay");
        QTest::newRow("the fewest, at no pause: 20 ms") << 2 << 0 << 2;
        QTest::newRow("40 at 50 ms") << 40 << 50 << 5;
        QTest::newRow("12 at 200 ms") << 12 << 200 << 20;
    }

    void animationFramesAreTheGenerations()
    {
        QFETCH(int, frames);
        QFETCH(int, pause);
        QFETCH(int, delay);
        Form1->TrackBar1->setValue(pause);
        Click(Form1->ButtonStep);
        Click(Form1->ButtonStep);
        const PlaneCopy start = CopyOf(CurrentPlane);
        const QImage shown = BoardOnScreen();
        const QString counter = Form1->EditIterations->text();
        const int count = SimulationState.GenerationCount;

        const QString path = Folder->filePath(QStringLiteral("run-%1.gif").arg(frames));
        Dialogs dialogs;
        dialogs.Frames << frames;
        dialogs.Paths << path;
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs.Shown, (QStringList{QStringLiteral("frames 2..1000"),
                                             QStringLiteral("file: Animated GIF (*.gif);All files (*)"),
                                             QStringLiteral("progress")}));
        QVERIFY(CopyOf(CurrentPlane) == start);
        QCOMPARE(SimulationState.GenerationCount, count);
        QCOMPARE(Form1->EditIterations->text(), counter);
        QCOMPARE(BoardOnScreen(), shown);

        const std::string bytes = ReadFile(path).toStdString();
        const GifFrames::Decoded decoded = GifFrames::Decode(bytes);
        QVERIFY2(decoded.Error.isEmpty(), qPrintable(decoded.Error));
        QCOMPARE(QSize(decoded.Width, decoded.Height), QSize(BoardPixels, BoardPixels));
        QVERIFY(decoded.Loops);
        QCOMPARE(decoded.LoopCount, 0);
        QCOMPARE(int(decoded.Frames.size()), frames);
        QCOMPARE(decoded.Delays, std::vector<int>(std::size_t(frames), delay));
        for (int frame = 0; frame < frames; ++frame) {
            const PlaneCopy board = ReferenceGenerations(start, frame);
            const auto &pixels = decoded.Frames[std::size_t(frame)];
            QImage picture(BoardPixels, BoardPixels, QImage::Format_RGB32);
            for (int y = 0; y < BoardPixels; ++y)
                for (int x = 0; x < BoardPixels; ++x)
                    picture.setPixel(x, y, pixels[std::size_t(y) * BoardPixels + std::size_t(x)]);
            const QString wrong = FirstWrongCell(picture, [&](int x, int y) { return PlainColour(board, x, y); });
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(frame + 1).arg(wrong)));
        }
        QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }

    void cancelledOrRefusedAnimationsLeaveNoFile()
    {
        SeedRandom(7);
        Click(Form1->ButtonRandom);
        const PlaneCopy start = CopyOf(CurrentPlane);
        const QString kept = Folder->filePath(QStringLiteral("kept.gif"));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept\n") == 5);
        file.close();
        for (const QString &path : {kept, Folder->filePath(QStringLiteral("new.gif"))}) {
            Dialogs dialogs;
            dialogs.Frames << 1000;
            dialogs.Paths << path;
            dialogs.CancelProgress = true;
            Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(dialogs.ProgressSeen);
            QCOMPARE(dialogs.Shown.size(), 3); // no box after a cancel
            QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.gif")});
            QCOMPARE(ReadFile(kept), QByteArray("kept\n"));
        }
        // Cancelled at the frames or at the file: nothing at all.
        for (const bool atFrames : {true, false}) {
            Dialogs dialogs;
            if (!atFrames)
                dialogs.Frames << 5;
            Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(dialogs.Shown.size(), atFrames ? 1 : 2);
            QVERIFY(!dialogs.ProgressSeen);
        }
        // A file that cannot be written: one box, no file.
        Dialogs dialogs;
        dialogs.Frames << 3;
        dialogs.Paths << kept + QStringLiteral("/run.gif");
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs.Shown.size(), 3);
        QVERIFY2(dialogs.Shown[2].startsWith(QStringLiteral("box: The animation could not be saved to")), qPrintable(dialogs.Shown[2]));
        QCOMPARE(QDir(Folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.gif")});
        QVERIFY(CopyOf(CurrentPlane) == start);
    }

private:
    std::unique_ptr<QTemporaryDir> Folder;
};

QTEST_MAIN(BoardPicturesTest)
#include "tst_boardpictures.moc"
