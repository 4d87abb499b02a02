// The pattern gallery in the real main window: Ctrl+G opens it over the
// classic collection, typing filters it by name, Return or a double click
// loads the chosen pattern exactly as Open does (centred, one step of the
// history, refusals in one box that change nothing) and closes it, Escape
// closes it, and the board saved there appears among the user's patterns.
//
// The user's folder lies in a scratch home: nothing is written to the real one.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "app/GalleryAccess.h"
#include "app/PatternPlacing.h"
#include "catalogue/PatternCatalogue.h"
#include "gallery/GalleryWindow.h"
#include "gallery/PatternFolders.h"
#include "gallery/PatternListModel.h"
#include "formats/GzipText.h"
#include "formats/PatternFormats.h"
#include "history/History.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// The window's gallery, or null before it was first opened.
GalleryWindow *PatternGallery()
{
    // Every helper below reaches through this pointer without checking it, so each may be called
    // only after OpenGallery has made the window's gallery.
    return Form1->gallery()->window();
}

QAbstractItemModel *Shown()
{
    // The view's model, not the full catalogue: after typing "pulsar" its row count is 1. Rows
    // come in the order the list shows them.
    return PatternGallery()->List()->model();
}

QStringList ShownNames()
{
    // Reads the NameRole of column 0 in view order. When the filter matches nothing, the result is
    // an empty list.
    QStringList names;
    for (int row = 0; row < Shown()->rowCount(); ++row)
        names << Shown()->index(row, 0).data(PatternListModel::NameRole).toString();
    return names;
}

QString CurrentName()
{
    // With no current item the index is invalid and its data converts to an empty string. That is
    // the value shown.value(0) gives for an empty list, so one comparison covers the "nothing
    // matches" rows too.
    return PatternGallery()->List()->currentIndex().data(PatternListModel::NameRole).toString();
}

// The board that loading the file at path lays.
PlaneCopy BoardOfFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an all-dead board rather than a failure. The caller's
    // comparison then fails unless the board is empty too.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    // The board starts value-initialised, so only what ReadPattern lays is alive. The returnLoads
    // test shows that ReadPattern itself centres the pattern, as a load from the gallery does.
    Plane plane{};
    ReadPattern(std::string_view(text.constData(), std::size_t(text.size())), plane);
    return CopyOf(plane);
}

// A file of the user's pattern folder, written whole; name in bytes, as the
// file system holds it.
void WriteUserFile(const QByteArray &name, const QByteArray &bytes)
{
    // QVERIFY and QCOMPARE return only from this helper. A failure here is recorded, but the
    // calling test goes on to its own checks.
    QVERIFY(QDir().mkpath(UserPatternFolder()));
    // Joined as bytes and opened with fopen, not QFile, so the name's bytes reach the file system
    // unchanged, even when they are not valid UTF-8.
    FILE *raw = std::fopen((QFile::encodeName(UserPatternFolder()) + '/' + name).constData(), "wb");
    QVERIFY(raw);
    QCOMPARE(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), raw), std::size_t(bytes.size()));
    QCOMPARE(std::fclose(raw), 0);
}

// The board a load of text lays.
PlaneCopy BoardOfText(std::string_view text)
{
    Plane plane{};
    // As BoardOfFile, but for text held in memory. This lets a test compare a load against bytes
    // it wrote in another form, for example compressed.
    ReadPattern(text, plane);
    return CopyOf(plane);
}

int Steps()
{
    // The number of commands on the window's undo stack. A load that succeeds adds one; a cancel,
    // a refusal or a save adds none.
    return Form1->history().Stack()->count();
}

// Answers every dialog that shows while it lives, as a user would: a name
// typed into a question for one, a button of a message box, whose title and
// text are kept.
class DialogAnswers
{
public:
    // A null name, the default, cancels each input dialog. Button answers only question boxes;
    // every other box gets Ok. Each test scopes an instance in braces, so its timer stops when the
    // dialog under test has been answered.
    explicit DialogAnswers(QString name = {}, QMessageBox::StandardButton button = QMessageBox::Ok)
        : Name(std::move(name))
        , Button(button)
    {
        // An interval of 0 fires on each pass of any event loop, including the nested loop a modal
        // dialog runs. Because of this, the dialogs are answered while the Click or key press that
        // opened them is still blocked.
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            // Dialogs that are hidden but not yet deleted remain top-level widgets. Skipping them
            // keeps an answered box from being counted twice.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible())
                    continue;
                if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                    // Kept as "title: text", so tests can match the start of the whole line with
                    // startsWith.
                    Boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                    Icons << box->icon();
                    if (QAbstractButton *button = box->button(box->icon() == QMessageBox::Question ? Button : QMessageBox::Ok))
                        button->click();
                } else if (auto *question = qobject_cast<QInputDialog *>(widget)) {
                    ++Questions;
                    // isNull, not isEmpty: an empty but non-null name would be typed and accepted.
                    if (Name.isNull()) {
                        question->reject();
                    } else {
                        question->setTextValue(Name);
                        question->accept();
                    }
                }
            }
        });
        Poll.start();
    }

    // One entry per box seen, in the order they showed. A size of 1 proves no second box followed.
    QStringList Boxes;
    QList<QMessageBox::Icon> Icons;
    // The number of input dialogs answered or cancelled.
    int Questions = 0;

private:
    QString Name;
    QMessageBox::StandardButton Button;
    QTimer Poll;
};

} // namespace

// Each test gets a fresh main window from init, and cleanup empties the user's folder. No test
// therefore sees another's board, history, gallery or saved files.
class GalleryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ctrlGOpensTheCollectionByKind();
    void previewsDrawTheCells();
    void typingFiltersByName_data();
    void typingFiltersByName();
    void returnLoadsCentredAsOneStepAndCloses();
    void doubleClickLoads();
    void escapeClosesAndChangesNothing();
    void shiftReturnAsksToPlace();
    void shiftReturnHoldsThePatternOverTheBoard();
    void savedBoardAppearsAmongYours();
    void aNameTakenIsReplacedOnlyWhenConfirmed();
    void aFailedSaveShowsOneBoxAndChangesNothing();
    void aRefusedFileShowsOneBoxAndChangesNothing();
    void aFileNameThatIsNotUtf8Loads_data();
    void aFileNameThatIsNotUtf8Loads();
    void compressedFilesAreListedAndLoad_data();
    void compressedFilesAreListedAndLoad();
    void returnOnTheFocusedSaveButtonSaves_data();
    void returnOnTheFocusedSaveButtonSaves();
    void everyLabelFitsItsItem_data();
    void everyLabelFitsItsItem();
    void previewsAreSharpAtTheScreensRatio();
    void theChosenPatternsDescriptionStandsBesideTheList();
    void typingFindsByKindAndOtherNames_data();
    void typingFindsByKindAndOtherNames();

private:
    void OpenGallery();
    // The scratch home that HOME and XDG_DATA_HOME point to. It is removed when the test object is
    // destroyed.
    QTemporaryDir Home;
    // Read once, in the gallery's own order. Tests compare the shown rows with it element by
    // element.
    std::vector<CataloguePattern> Classic;
};

void GalleryTest::initTestCase()
{
    FailOnWarnings();
    QVERIFY(Home.isValid());
    // Set before the first call to UserPatternFolder so that the folder resolves under the scratch
    // home. The check below confirms that it does.
    qputenv("HOME", QFile::encodeName(Home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Home.path() + QStringLiteral("/data")));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(UserPatternFolder().startsWith(Home.path()), qPrintable(UserPatternFolder()));
    // An empty catalogue would let the count and order checks pass on nothing, hence the check
    // that follows.
    Classic = ReadCatalogue(QFile::encodeName(ClassicPatternFolder()).toStdString());
    QVERIFY(!Classic.empty());
}

void GalleryTest::init()
{
    // A new window per test, so the gallery pointer starts null and the undo stack starts empty.
    QVERIFY(OpenFreshForm1());
    // The Ctrl+G shortcut used by OpenGallery reaches only the active window.
    ActivateForm1();
}

void GalleryTest::cleanup()
{
    CloseForm1();
    // (Qt's own listing cannot name a file whose name is not UTF-8.)
    std::error_code error;
    // The error_code overload reports failure instead of throwing. A folder that does not exist
    // removes nothing and reports no error. The blocking file of aFailedSave is removed in the
    // same way.
    std::filesystem::remove_all(QFile::encodeName(UserPatternFolder()).toStdString(), error);
    QVERIFY2(!error, error.message().c_str());
}

void GalleryTest::OpenGallery()
{
    PressKey(Qt::Key_G);
    // Since QVERIFY returns only from this helper, a gallery that failed to open still lets the
    // caller go on. The caller then fails at its first use of PatternGallery.
    QVERIFY(PatternGallery());
    // (qWaitForWindowActive would take the main window's activation for the
    // gallery's, which it shares.)
    QTRY_COMPARE(QApplication::activeWindow(), PatternGallery());
    // Tests type straight into the find box after this call, so it must hold the focus first.
    QTRY_COMPARE(QApplication::focusWidget(), PatternGallery()->FindBox());
}

void GalleryTest::ctrlGOpensTheCollectionByKind()
{
    // Ctrl+G works from a text box as from a button.
    Form1->EditTextEntered->setFocus();
    OpenGallery();
    QCOMPARE(Shown()->rowCount(), int(Classic.size()));
    // Grouped by kind in their order, each kind by name.
    QStringList kinds, expectedKinds;
    for (int row = 0; row < Shown()->rowCount(); ++row)
        kinds << Shown()->index(row, 0).data(PatternListModel::KindRole).toString();
    for (const CataloguePattern &pattern : Classic)
        expectedKinds << QString::fromStdString(pattern.Kind);
    QCOMPARE(kinds, expectedKinds);
    // Each kind's patterns together: the kind changes once a kind.
    int changes = 0;
    // Counts the places where adjacent rows differ. If each kind forms one block, the count is the
    // number of kinds less one: A,A,B,B,C gives 2 changes and 3 kinds.
    for (qsizetype row = 1; row < kinds.size(); ++row)
        changes += kinds[row] != kinds[row - 1];
    kinds.removeDuplicates();
    QCOMPARE(changes, int(kinds.size()) - 1);
    // Life's kinds, then the patterns of other rules, a kind for each rule.
    QCOMPARE(kinds.mid(0, 6), QStringList({"Still lifes", "Oscillators", "Spaceships", "Guns", "Methuselahs", "Others"}));
    const QStringList ruleKinds = kinds.mid(6);
    QVERIFY(ruleKinds.size() >= 5);
    QVERIFY(ruleKinds.contains(QStringLiteral("HighLife (B36/S23)")));
    for (const QString &kind : ruleKinds)
        QVERIFY2(QRegularExpression(QStringLiteral("(^|\\()B[0-8a-z-]*/S[0-8a-z-]*\\)?$")).match(kind).hasMatch(), qPrintable(kind));
    QCOMPARE(ShownNames().first(), QStringLiteral("Beehive"));
    QCOMPARE(CurrentName(), QStringLiteral("Beehive"));
    QCOMPARE(PatternGallery()->List()->viewMode(), QListView::IconMode);

    // Name, size, description and who found it in the tooltip; name and kind below the preview.
    const int glider = int(ShownNames().indexOf(QStringLiteral("Glider")));
    const QModelIndex index = Shown()->index(glider, 0);
    const QString tip = index.data(Qt::ToolTipRole).toString();
    for (const QString &part : {QStringLiteral("<b>Glider</b>"), QStringLiteral("3 × 3 cells, 5 alive"),
                                QStringLiteral("Speed c/4 diagonal, period 4."), QStringLiteral("Richard K. Guy, 1969")})
        QVERIFY2(tip.contains(part), qPrintable(tip));
    // The label under the preview is the name, a line break, then the kind.
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("Glider\nSpaceships"));

    // Escape closes it; Ctrl+G opens it again, unfiltered.
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("pulsar"));
    QCOMPARE(Shown()->rowCount(), 1);
    QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Escape);
    QVERIFY(!PatternGallery()->isVisible());
    ActivateForm1();
    OpenGallery();
    QCOMPARE(Shown()->rowCount(), int(Classic.size()));
    QVERIFY(PatternGallery()->FindBox()->text().isEmpty());
}

void GalleryTest::previewsDrawTheCells()
{
    // A glider of five cells, eight pixels a cell, centred on the grey ground.
    const auto glider = std::find_if(Classic.begin(), Classic.end(),
                                     [](const CataloguePattern &pattern) { return pattern.Name == "Glider"; });
    QVERIFY(glider != Classic.end());
    // A glider is 3 × 3 cells of 8 pixels, so a 24-pixel box. A 20-pixel margin on each side
    // centres it in the preview.
    const QImage preview = PatternPreview(*glider);
    QCOMPARE(preview.size(), QSize(PreviewSide, PreviewSide));
    int white = 0, black = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            white += preview.pixel(x, y) == qRgb(255, 255, 255);
            black += preview.pixel(x, y) == qRgb(0, 0, 0);
        }
    // Five live cells of 64 pixels are white, and the four dead cells of the 3 × 3 box are black.
    // Every other pixel must be ground, neither white nor black.
    QCOMPARE(white, 5 * 8 * 8);
    QCOMPARE(black, 4 * 8 * 8);
    // Cell (1, 0) begins 8 pixels right of the margin. Adding 4 more lands in its middle, away
    // from any edge.
    QCOMPARE(preview.pixel(20 + 8 + 4, 20 + 4), qRgb(255, 255, 255)); // (1, 0) alive
    QCOMPARE(preview.pixel(20 + 4, 20 + 4), qRgb(0, 0, 0));           // (0, 0) dead

    // A whole board still shows each live cell.
    CataloguePattern board = ReadCataloguePattern("x = 100, y = 100\no98bo$99bo!\n");
    QVERIFY(board.Readable);
    const QImage small = PatternPreview(board);
    QCOMPARE(small.pixel(1, 1), qRgb(255, 255, 255));
    QCOMPARE(small.pixel(62, 1), qRgb(255, 255, 255));
    QCOMPARE(small.pixel(62, 62), qRgb(0, 0, 0));
}

void GalleryTest::typingFiltersByName_data()
{
    QTest::addColumn<bool>("inList");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    const QStringList gliders = {"Glider", "Gosper glider gun", "Simkin glider gun"};
    QTest::newRow("in the find box") << false << "glider" << gliders;
    QTest::newRow("in the list, which hands it to the find box") << true << "glider" << gliders;
    // Matching is against the whole typed text, spaces included. "glider g" is not in plain
    // "Glider", so only the two guns remain.
    QTest::newRow("any case") << false << "GLIDER G" << QStringList({"Gosper glider gun", "Simkin glider gun"});
    // A match may lie anywhere within a name, not only at its start.
    QTest::newRow("within a name") << false << "weight" << QStringList({"Heavyweight spaceship", "Lightweight spaceship", "Middleweight spaceship"});
    QTest::newRow("nothing matches") << false << "xyz" << QStringList();
}

void GalleryTest::typingFiltersByName()
{
    QFETCH(bool, inList);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    OpenGallery();
    QWidget *target = PatternGallery()->FindBox();
    if (inList) {
        PatternGallery()->List()->setFocus();
        // Keys are sent to the list itself, which passes the letters on. The find box must still
        // end with the whole text.
        target = PatternGallery()->List();
    }
    QTest::keyClicks(target, typed);
    QCOMPARE(PatternGallery()->FindBox()->text(), typed);
    QCOMPARE(ShownNames(), shown);
    QCOMPARE(CurrentName(), shown.value(0));
    // The arrows move through what is shown, from the find box too.
    if (shown.size() > 1) {
        // Down is sent to the find box, yet it moves the list's current item while the focus stays
        // in the box.
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Down);
        QCOMPARE(CurrentName(), shown[1]);
        QCOMPARE(QApplication::focusWidget(), PatternGallery()->FindBox());
    }
    // Backspace in the list takes back a letter.
    PatternGallery()->List()->setFocus();
    QTest::keyClick(PatternGallery()->List(), Qt::Key_Backspace);
    // Backspace in the list removes the last letter: "glider" becomes "glide".
    QCOMPARE(PatternGallery()->FindBox()->text(), typed.chopped(1));
}

void GalleryTest::returnLoadsCentredAsOneStepAndCloses()
{
    // One step first, so the generation count is 1. The load must reset it to 0, and Undo must
    // bring it back.
    Click(Form1->ButtonStep);
    const PlaneCopy before = CopyOf(CurrentPlane);
    const int steps = Steps();
    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("glider"));
    const QString path = PatternGallery()->CurrentPath();
    QVERIFY(path.endsWith(QStringLiteral("/spaceships/glider.rle")));
    QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return);
    QVERIFY(!PatternGallery()->isVisible());

    // Centred: the 3 x 3 area's top-left cell at (48, 48).
    PlaneCopy glider{};
    for (const auto &[x, y] : {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        glider[(48 + x) * PlaneSize + 48 + y] = 1;
    // Checks that the file itself lays the same centred glider, so the window's load adds no
    // offset of its own.
    QVERIFY(BoardOfFile(path) == glider);
    QVERIFY2(CopyOf(CurrentPlane) == glider, qPrintable(LiveCells()));
    // Compares what is drawn on screen, cell by cell, with the glider. It returns a description of
    // the first cell that differs, or an empty string if none does.
    const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(glider, x, y); });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(SimulationState.GenerationCount, 0);
    // The load is a single step of the history, so one Undo below takes it back whole.
    QCOMPARE(Steps(), steps + 1);

    // One Undo brings back the board before.
    ActivateForm1();
    PressKey(Qt::Key_Z);
    QVERIFY(CopyOf(CurrentPlane) == before);
    QCOMPARE(SimulationState.GenerationCount, 1);
}

void GalleryTest::doubleClickLoads()
{
    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("pulsar"));
    const QString path = PatternGallery()->CurrentPath();
    QListView *list = PatternGallery()->List();
    // The click lands on the centre of the pulsar's item, which the filter made current.
    const QPoint centre = list->visualRect(list->currentIndex()).center();
    // A double click as the window system delivers it: a click, then the
    // second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(!PatternGallery()->isVisible());
    QVERIFY(CopyOf(CurrentPlane) == BoardOfFile(path));
}

void GalleryTest::escapeClosesAndChangesNothing()
{
    const PlaneCopy before = CopyOf(CurrentPlane);
    const int steps = Steps();
    OpenGallery();
    // Watches for any load request, to show that Escape emits none.
    QSignalSpy loads(PatternGallery(), &GalleryWindow::LoadRequested);
    PatternGallery()->List()->setFocus();
    QTest::keyClick(PatternGallery()->List(), Qt::Key_Escape);
    QVERIFY(!PatternGallery()->isVisible());
    QCOMPARE(loads.count(), 0);
    QVERIFY(CopyOf(CurrentPlane) == before);
    QCOMPARE(Steps(), steps);
}

void GalleryTest::shiftReturnAsksToPlace()
{
    const PlaneCopy before = CopyOf(CurrentPlane);
    OpenGallery();
    QSignalSpy placed(PatternGallery(), &GalleryWindow::PlaceRequested);
    QSignalSpy loads(PatternGallery(), &GalleryWindow::LoadRequested);
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("lightweight"));
    QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(placed.size(), 1);
    // The first signal's first argument is the path as bytes. It is decoded here only to check its
    // end, so a name that is not UTF-8 can travel through it.
    QVERIFY(QFile::decodeName(placed.first().first().toByteArray()).endsWith(QStringLiteral("/spaceships/lwss.rle")));
    QVERIFY(!PatternGallery()->isVisible());
    QCOMPARE(loads.count(), 0);
    QVERIFY(CopyOf(CurrentPlane) == before);
    // Ends the placing that Shift+Return began, so nothing stays held over the board.
    Form1->placing()->cancel();
}

// The window's own placing: the chosen pattern is held over the board, and
// nothing changes until a press places it.
void GalleryTest::shiftReturnHoldsThePatternOverTheBoard()
{
    const PlaneCopy before = CopyOf(CurrentPlane);
    const int steps = Steps();
    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("lightweight"));
    QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(!PatternGallery()->isVisible());
    // Shift+Return starts the window's placing. It neither loads the pattern nor adds a step to
    // the history.
    QVERIFY(Form1->placing()->isPlacing());
    QVERIFY(CopyOf(CurrentPlane) == before);
    QCOMPARE(Steps(), steps);
    Form1->placing()->cancel();
    QVERIFY(!Form1->placing()->isPlacing());
    QVERIFY(CopyOf(CurrentPlane) == before);
}

void GalleryTest::savedBoardAppearsAmongYours()
{
    const PlaneCopy board = CopyOf(CurrentPlane);
    const int steps = Steps();
    OpenGallery();
    {
        // Leading and trailing blanks are dropped from the name kept in the file. Inner blanks
        // become hyphens in the file name: "  My soup 1 " gives "My-soup-1.rle" with the header
        // "#N My soup 1".
        DialogAnswers answers(QStringLiteral("  My soup 1 "));
        Click(PatternGallery()->SaveButton());
        QCOMPARE(answers.Questions, 1);
        // A save that succeeds shows no message box.
        QCOMPARE(answers.Boxes, QStringList());
    }
    const QString path = UserPatternFolder() + QStringLiteral("/My-soup-1.rle");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readLine() == "#N My soup 1\n");
    QVERIFY(BoardOfFile(path) == board);
    // Exactly one file: the save wrote nothing else into the folder.
    QCOMPARE(QDir(UserPatternFolder()).entryList(QDir::Files), QStringList({"My-soup-1.rle"}));

    // Listed after the classic patterns, chosen; the board and its history as they were.
    QCOMPARE(Shown()->rowCount(), int(Classic.size()) + 1);
    QCOMPARE(ShownNames().last(), QStringLiteral("My soup 1"));
    QCOMPARE(CurrentName(), QStringLiteral("My soup 1"));
    QCOMPARE(PatternGallery()->List()->currentIndex().data(PatternListModel::KindRole).toString(),
             QStringLiteral("Yours"));
    QVERIFY(CopyOf(CurrentPlane) == board);
    QCOMPARE(Steps(), steps);

    // Ctrl+S there saves as well; a cancelled question saves nothing.
    PatternGallery()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), PatternGallery());
    {
        // With a null name the question is cancelled, and the folder listing below shows no file
        // was added.
        DialogAnswers cancel;
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(cancel.Questions, 1);
    }
    QCOMPARE(QDir(UserPatternFolder()).entryList(QDir::Files), QStringList({"My-soup-1.rle"}));

    // Loaded from the gallery on another board, it gives the board saved.
    Click(Form1->ButtonDead);
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("soup"));
    QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return);
    QVERIFY(CopyOf(CurrentPlane) == board);
}

void GalleryTest::aNameTakenIsReplacedOnlyWhenConfirmed()
{
    // The path the gallery would use for the name "Mine", filled in beforehand to make the name
    // taken.
    const QString path = GalleryPathFor(QStringLiteral("Mine"));
    QVERIFY(QDir().mkpath(UserPatternFolder()));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("#N Mine\nx = 1, y = 1\no!\n");
    old.close();
    OpenGallery();
    {
        DialogAnswers no(QStringLiteral("Mine"), QMessageBox::No);
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_S, Qt::ControlModifier);
        // Only the question about replacing shows. Answering No writes nothing and shows no second
        // box.
        QCOMPARE(no.Boxes.size(), 1);
        QVERIFY2(no.Boxes.first().contains(u"Replace it?"), qPrintable(no.Boxes.first()));
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("#N Mine\nx = 1, y = 1\no!\n"));
    old.close();
    PatternGallery()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), PatternGallery());
    {
        DialogAnswers yes(QStringLiteral("Mine"), QMessageBox::Yes);
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(yes.Boxes.size(), 1);
    }
    // After Yes, the file holds the current board instead of the single cell written earlier.
    QVERIFY(BoardOfFile(path) == CopyOf(CurrentPlane));
}

void GalleryTest::aFailedSaveShowsOneBoxAndChangesNothing()
{
    // A file where the folder should be: no folder can be made, even as root.
    QVERIFY(QDir().mkpath(QFileInfo(UserPatternFolder()).absolutePath()));
    QFile blocker(UserPatternFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("kept\n");
    blocker.close();
    const PlaneCopy board = CopyOf(CurrentPlane);
    const int steps = Steps();
    OpenGallery();
    const int listed = Shown()->rowCount();
    {
        DialogAnswers answers(QStringLiteral("Lost"));
        Click(PatternGallery()->SaveButton());
        QCOMPARE(answers.Boxes.size(), 1);
        // Title and text together, as DialogAnswers keeps them. The box must be a warning, not a
        // question.
        QVERIFY2(answers.Boxes.first().startsWith(u"Brevanor: The board could not be saved to"),
                 qPrintable(answers.Boxes.first()));
        QCOMPARE(answers.Icons.first(), QMessageBox::Warning);
    }
    QVERIFY(blocker.open(QIODevice::ReadOnly));
    // The blocking file keeps its bytes, so a failed save overwrote nothing.
    QCOMPARE(blocker.readAll(), QByteArray("kept\n"));
    QVERIFY(CopyOf(CurrentPlane) == board);
    QCOMPARE(Steps(), steps);
    // No entry was added for the save that failed.
    QCOMPARE(Shown()->rowCount(), listed);
}

void GalleryTest::aRefusedFileShowsOneBoxAndChangesNothing()
{
    QVERIFY(QDir().mkpath(UserPatternFolder()));
    QFile broken(UserPatternFolder() + QStringLiteral("/broken.rle"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The third line holds a character the reader refuses. The listing records the refusal in the
    // tooltip before any attempt to load.
    broken.write("#N Broken\nx = 2, y = 2\n2o$2%!\n");
    broken.close();
    QFile gone(UserPatternFolder() + QStringLiteral("/gone.rle"));
    QVERIFY(gone.open(QIODevice::WriteOnly));
    gone.write("#N Gone\nx = 1, y = 1\no!\n");
    gone.close();
    // A step first, so that a refused load can be seen to leave the generation count at 1.
    Click(Form1->ButtonStep);
    const PlaneCopy board = CopyOf(CurrentPlane);
    const int steps = Steps();

    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("broken"));
    QVERIFY2(Shown()->index(0, 0).data(Qt::ToolTipRole).toString().contains(u"Cannot be loaded: Line 3"),
             qPrintable(Shown()->index(0, 0).data(Qt::ToolTipRole).toString()));
    {
        DialogAnswers answers;
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return);
        QCOMPARE(answers.Boxes.size(), 1);
        QVERIFY2(answers.Boxes.first().startsWith(u"Brevanor: Line 3"), qPrintable(answers.Boxes.first()));
    }
    // Removed after it was listed.
    ActivateForm1();
    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("gone"));
    // Deleted after the filter lists it. The load must then find the file gone and report it in
    // one box.
    QVERIFY(gone.remove());
    {
        DialogAnswers answers;
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return);
        QCOMPARE(answers.Boxes.size(), 1);
        QVERIFY2(answers.Boxes.first().contains(u"does not exist"), qPrintable(answers.Boxes.first()));
    }
    QVERIFY(CopyOf(CurrentPlane) == board);
    // Neither refusal changed the generation count, the board or the history.
    QCOMPARE(SimulationState.GenerationCount, 1);
    QCOMPARE(Steps(), steps);
}

void GalleryTest::aFileNameThatIsNotUtf8Loads_data()
{
    QTest::addColumn<bool>("placing");
    QTest::newRow("Return loads it") << false;
    QTest::newRow("Shift+Return holds it for placing") << true;
}

void GalleryTest::aFileNameThatIsNotUtf8Loads()
{
    QFETCH(bool, placing);
    // "café" in ISO-8859-1, as an older system or a USB stick names it.
    const QByteArray text = "x = 2, y = 2\n2o$2o!\n";
    // The raw bytes of the name go through WriteUserFile, since a QString path would be
    // re-encoded.
    WriteUserFile("caf\xe9.rle", text);
    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("caf"));
    QCOMPARE(Shown()->rowCount(), 1);
    const int steps = Steps();
    {
        DialogAnswers answers;
        // With Shift the pattern is held for placing. Otherwise it is loaded as one step. In both
        // cases no box shows.
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return, placing ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(answers.Boxes, QStringList());
    }
    if (placing) {
        QVERIFY(Form1->placing()->isPlacing());
        Form1->placing()->cancel();
        return;
    }
    QVERIFY(CopyOf(CurrentPlane) == BoardOfText(text.toStdString()));
    QCOMPARE(Steps(), steps + 1);
}

void GalleryTest::compressedFilesAreListedAndLoad_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("name.rle.gz") << QByteArray("packed.rle.gz");
    QTest::newRow("a compressed file named name.rle") << QByteArray("packed.rle");
    QTest::newRow("name.cells.gz") << QByteArray("packed.cells.gz");
}

void GalleryTest::compressedFilesAreListedAndLoad()
{
    QFETCH(QByteArray, file);
    // The same glider in both formats: 3 × 3 cells, 5 alive. One tooltip check therefore serves
    // every row.
    const std::string text = file.contains(".cells") ? "!Name: Packed\n.O.\n..O\nOOO\n"
                                                     : "#N Packed\nx = 3, y = 3\nbo$2bo$3o!\n";
    // Compressed in memory and written as bytes. In the second row the content is compressed while
    // the name has no ".gz", so it must be recognised by content.
    WriteUserFile(file, QByteArray::fromStdString(Gzip(text)));
    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("packed"));
    QCOMPARE(ShownNames(), QStringList({"Packed"}));
    const QString tip = Shown()->index(0, 0).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(u"3 × 3 cells, 5 alive"), qPrintable(tip));
    {
        DialogAnswers answers;
        QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Return);
        QCOMPARE(answers.Boxes, QStringList());
    }
    QVERIFY(CopyOf(CurrentPlane) == BoardOfText(text));
}

void GalleryTest::returnOnTheFocusedSaveButtonSaves_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
}

void GalleryTest::returnOnTheFocusedSaveButtonSaves()
{
    QFETCH(Qt::Key, key);
    OpenGallery();
    QSignalSpy loads(PatternGallery(), &GalleryWindow::LoadRequested);
    PatternGallery()->SaveButton()->setFocus();
    // The focus is set and then awaited, so the key below reaches the button and not the find box.
    QTRY_COMPARE(QApplication::focusWidget(), PatternGallery()->SaveButton());
    {
        DialogAnswers answers(QStringLiteral("Keyed"));
        QTest::keyClick(PatternGallery()->SaveButton(), key);
        // QTRY waits for the question to appear. The DialogAnswers instance is still in scope to
        // answer it.
        QTRY_COMPARE(answers.Questions, 1);
    }
    // The key pressed the Save button and did not load the current pattern.
    QCOMPARE(loads.count(), 0);
    QCOMPARE(QDir(UserPatternFolder()).entryList(QDir::Files), QStringList({"Keyed.rle"}));
}

void GalleryTest::everyLabelFitsItsItem_data()
{
    QTest::addColumn<bool>("yours");
    QTest::newRow("the classic patterns alone") << false;
    QTest::newRow("with one of yours, with a short name") << true;
}

void GalleryTest::everyLabelFitsItsItem()
{
    QFETCH(bool, yours);
    if (yours)
        WriteUserFile("a.rle", "#N A\nx = 1, y = 1\no!\n");
    OpenGallery();
    QListView *list = PatternGallery()->List();
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < Shown()->rowCount(); ++row) {
        const QModelIndex index = Shown()->index(row, 0);
        const QRect item = list->visualRect(index);
        // Each word on a line of its own at worst, and the lines below the preview.
        const QString label = index.data(Qt::DisplayRole).toString();
        // The height the label needs when wrapped to the item's width. A limit of 1000 is high
        // enough that the wrap, not the limit, decides the height.
        const QRect text = metrics.boundingRect(QRect(0, 0, item.width(), 1000), Qt::AlignCenter | Qt::TextWordWrap, label);
        // Splits on every run of whitespace, including the line break between name and kind. Each
        // word must fit the width on a line of its own.
        for (const QString &word : label.split(QRegularExpression(QStringLiteral("\\s+"))))
            QVERIFY2(metrics.horizontalAdvance(word) <= item.width(),
                     qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(word).arg(item.width())));
        // The preview and the wrapped label together must fit the item's height.
        QVERIFY2(text.height() + list->iconSize().height() <= item.height(),
                 qPrintable(QStringLiteral("\"%1\" in %2 pixels").arg(label).arg(item.height())));
    }
}

// Run at several scales: a preview shows only its ground, black and white,
// as many device pixels a cell as fit, with no grey of smoothing.
void GalleryTest::previewsAreSharpAtTheScreensRatio()
{
    OpenGallery();
    QListView *list = PatternGallery()->List();
    const int pulsar = int(ShownNames().indexOf(QStringLiteral("Pulsar")));
    QVERIFY(pulsar >= 0);
    const QModelIndex index = Shown()->index(pulsar, 0);
    list->scrollTo(index);
    // Beehive is current on opening, so Pulsar is not. A current item's icon is tinted, which
    // would add other colours.
    QVERIFY(list->currentIndex() != index); // a chosen item's icon is tinted
    const QImage shot = list->viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QCOMPARE(ratio, list->devicePixelRatioF());
    const QRect item = list->visualRect(index);
    // The item's rectangle in device pixels, rounded outwards so that no edge pixel is lost.
    const QRect pixels(QPoint(qFloor(item.left() * ratio), qFloor(item.top() * ratio)),
                       QPoint(qCeil(item.right() * ratio), qCeil(item.bottom() * ratio)));
    // The preview: the box of its grey ground at the top of the item, above
    // the label (whose smoothed letters hold greys of their own).
    QRect preview;
    // Searches only the rows down to the preview's side plus a margin, never below the item. The
    // label's letters, with their smoothed greys, lie further down.
    const int above = std::min(pixels.bottom(), pixels.top() + qCeil((PreviewSide + 4) * ratio));
    for (int y = pixels.top(); y <= above; ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (shot.pixel(x, y) == qRgb(128, 128, 128))
                preview |= QRect(x, y, 1, 1);
    // The ground must span exactly PreviewSide times the ratio: at a ratio of 2, twice PreviewSide
    // each way.
    QCOMPARE(preview.width(), qRound(PreviewSide * ratio));
    QCOMPARE(preview.height(), qRound(PreviewSide * ratio));
    QSet<QRgb> colours;
    for (int y = preview.top(); y <= preview.bottom(); ++y)
        for (int x = preview.left(); x <= preview.right(); ++x)
            colours.insert(shot.pixel(x, y));
    // Exactly ground, black and white. Any other colour would come from smoothing.
    QCOMPARE(colours, QSet<QRgb>({qRgb(128, 128, 128), qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

void GalleryTest::theChosenPatternsDescriptionStandsBesideTheList()
{
    OpenGallery();
    QLabel *details = PatternGallery()->DetailsLabel();
    QVERIFY(details->isVisible());
    QVERIFY(details->wordWrap());
    QVERIFY(details->textInteractionFlags() & Qt::TextSelectableByMouse);
    const QRect list = PatternGallery()->List()->geometry();
    const QRect beside = details->geometry();
    QVERIFY(!list.intersects(beside));
    // Starts to the right of the list and above its bottom, so it stands beside the list, not
    // under it.
    QVERIFY(beside.left() >= list.right() && beside.top() < list.bottom());
    QVERIFY(PatternGallery()->rect().contains(beside));

    // It follows the chosen pattern: by typing, by the arrows, and empty
    // when nothing is left.
    QVERIFY2(details->text().contains(u"<b>Beehive</b>"), qPrintable(details->text()));
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("glider"));
    for (const QString &part : {QStringLiteral("<b>Glider</b>"), QStringLiteral("Speed c/4 diagonal, period 4."),
                                QStringLiteral("Richard K. Guy, 1969")})
        QVERIFY2(details->text().contains(part), qPrintable(details->text()));
    // The second match for "glider" is the Gosper gun, which the arrow moves to from the find box.
    QTest::keyClick(PatternGallery()->FindBox(), Qt::Key_Down);
    QVERIFY2(details->text().contains(u"<b>Gosper glider gun</b>"), qPrintable(details->text()));
    // Appended to the text already there: "gliderxyz" matches nothing, so no pattern is current
    // and the label is emptied.
    QTest::keyClicks(PatternGallery()->FindBox(), QStringLiteral("xyz"));
    QCOMPARE(details->text(), QString());
}

void GalleryTest::typingFindsByKindAndOtherNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // A kind finds its patterns, and a word finds the patterns of other
    // rules named with it, in the gallery's order.
    QStringList oscillators, spaceships, rPentominoes;
    // Built from the catalogue, so that each expected list keeps the gallery's order.
    for (const CataloguePattern &pattern : Classic) {
        const QString name = QString::fromStdString(pattern.Name);
        // Also gathers patterns of other rules whose names contain the word, since typing
        // "oscillator" finds those too.
        if (pattern.Kind == "Oscillators" || name.contains(u"oscillator", Qt::CaseInsensitive))
            oscillators << name;
        if (pattern.Kind == "Spaceships")
            spaceships << name;
        if (name == u"R-pentomino")
            rPentominoes << name;
    }
    QTest::newRow("a kind") << "oscillator" << oscillators;
    QTest::newRow("a kind, any case") << "SPACESHIPS" << spaceships;
    QTest::newRow("LWSS") << "LWSS" << QStringList({"Lightweight spaceship"});
    QTest::newRow("mwss") << "mwss" << QStringList({"Middleweight spaceship"});
    QTest::newRow("HWSS") << "HWSS" << QStringList({"Heavyweight spaceship"});
    QTest::newRow("R-pentomino") << "R-pentomino" << rPentominoes;
    QTest::newRow("a blank for the hyphen") << "r pentomino" << rPentominoes;
    // Hyphens and blanks match each other in either direction, as do the two rows before.
    QTest::newRow("a hyphen for the blank") << "queen-bee" << QStringList({"Queen bee shuttle"});
    QTest::newRow("GGG") << "ggg" << QStringList({"Gosper glider gun"});
    QTest::newRow("fishhook") << "fishhook" << QStringList({"Eater 1"});
    // The typed text must match within one name. A kind followed by a name matches nothing.
    QTest::newRow("no match across two names") << "spaceships lightweight" << QStringList();
}

void GalleryTest::typingFindsByKindAndOtherNames()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    OpenGallery();
    QTest::keyClicks(PatternGallery()->FindBox(), typed);
    QCOMPARE(ShownNames(), shown);
    // The first shown pattern becomes current, or none when the list is empty.
    QCOMPARE(CurrentName(), shown.value(0));
}

// Creates the application object, runs every slot in order, and returns the count of failures.
QTEST_MAIN(GalleryTest)
#include "tst_gallery.moc"
