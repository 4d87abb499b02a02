// Placing a pattern in the real window: Ctrl+Shift+V takes the clipboard's
// pattern in hand, its preview follows the pointer without touching the
// board, a press places it beside what is there as one undo step, the keys
// turn and mirror it wherever the focus is, Escape lets it go (and stops a
// run only when nothing is held), a refusal is one warning box, and all of
// it between two generations of a run.
#include "support/BoardPicture.h"
#include "support/FormDriver.h"
#include "support/MessageBoxes.h"
#include "app/PatternPlacing.h"
#include "history/History.h"
#include "placing/Placing.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>
#include <set>

namespace {

const QString GliderRle = QStringLiteral("#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
// 3 x 2, so that a turn shows in its size too.
const QString EllRle = QStringLiteral("x = 3, y = 2\n3o$o!\n");

PlacingPattern PatternOf(const QString &text)
{
    PlacingPattern pattern;
    if (!ReadPlacingPattern(text.toStdString(), pattern).Accepted)
        qFatal("not a pattern");
    return pattern;
}

using CellSet = std::set<std::pair<int, int>>;

CellSet SetOf(const std::vector<std::pair<int, int>> &cells)
{
    return CellSet(cells.begin(), cells.end());
}

// board with pattern's cells added, its middle at (x, y).
PlaneCopy WithPattern(PlaneCopy board, const PlacingPattern &pattern, int x, int y)
{
    for (const auto &[column, row] : PlacedCells(pattern, x, y))
        board[column * PlaneSize + row] = 1;
    return board;
}

// The cells the drawing area shows in neither board colour: the preview's.
CellSet PreviewOnScreen()
{
    const QImage shown = BoardOnScreen();
    CellSet cells;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y) {
            const QRgb colour = shown.pixel(CellCentre(x, y)) & 0xFFFFFF;
            if (colour != (clBlack & 0xFFFFFF) && colour != (clWhite & 0xFFFFFF))
                cells.emplace(x, y);
        }
    return cells;
}

// The pointer as the window system moves and presses it over the board.
class Pointer
{
public:
    void moveTo(int x, int y)
    {
        // Where the program asks for the pointer, too.
        QCursor::setPos(Form1->PaintBox1->mapToGlobal(CellCentre(x, y)));
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, x, y);
    }

    void click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, button, button, x, y);
        send(QEvent::MouseButtonRelease, Qt::NoButton, button, x, y);
    }

private:
    void send(QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button, int x, int y)
    {
        Time += 1000; // never a double click
        QWindow *window = Form1->windowHandle();
        const QPointF at = QPointF(Form1->PaintBox1->mapTo(Form1, QPoint(0, 0))) + QPointF(CellCentre(x, y));
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), buttons, button, type, Qt::NoModifier, Time);
    }

    int Time = 0;
};

void PressPlaceKey()
{
    PressKey(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
}

void LayAndShow(const QString &picture, QPoint origin)
{
    LayPicture(picture, origin);
    PaintWholeBoard();
}

void VerifyPlainScreen(const PlaneCopy &board)
{
    const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(board, x, y); });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

} // namespace

class PatternPlacingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FailOnWarnings(); }

    void init()
    {
        QVERIFY(OpenFreshForm1());
        ActivateForm1();
        LayAndShow(QStringLiteral("OO/OO"), QPoint(10, 10));
    }

    void cleanup() { CloseForm1(); }

    void previewFollowsThenAPressPlaces()
    {
        const PlacingPattern glider = PatternOf(GliderRle);
        const PlaneCopy before = CopyOf(CurrentPlane);
        SimulationState.GenerationCount = 7;
        const int steps = Form1->history().Stack()->count();
        Pointer pointer;
        pointer.moveTo(30, 40);
        QGuiApplication::clipboard()->setText(GliderRle);
        PressPlaceKey();
        QVERIFY(Form1->placing()->isPlacing());
        // The preview stands where the pointer is, and moves with it, across
        // the edges too; the board does not change.
        QCOMPARE(PreviewOnScreen(), SetOf(PlacedCells(glider, 30, 40)));
        pointer.moveTo(0, 0);
        QCOMPARE(PreviewOnScreen(), SetOf(PlacedCells(glider, 0, 0)));
        pointer.moveTo(10, 11);
        QCOMPARE(PreviewOnScreen(), SetOf(PlacedCells(glider, 10, 11)));
        QVERIFY(CopyOf(CurrentPlane) == before);

        // Placed over the block: its cells stay alive, the glider's join them.
        pointer.click(11, 10);
        const PlaneCopy placed = WithPattern(before, glider, 11, 10);
        QVERIFY2(CopyOf(CurrentPlane) == placed, qPrintable(LiveCells()));
        QVERIFY(!Form1->placing()->isPlacing());
        QVERIFY(PreviewOnScreen().empty());
        VerifyPlainScreen(placed);
        QCOMPARE(SimulationState.GenerationCount, 7);
        QCOMPARE(Form1->history().Stack()->count(), steps + 1);

        // The next press toggles, as ever.
        pointer.click(50, 50);
        QCOMPARE(CurrentPlane[50][50], std::uint8_t(1));
        PressKey(Qt::Key_Z);
        PressKey(Qt::Key_Z);
        QVERIFY2(CopyOf(CurrentPlane) == before, "one undo step for the placing");
        VerifyPlainScreen(before);
    }

    void keysTurnAndMirror_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("transforms"); // R, r, M, F: what they do, in order

        QTest::newRow("R turns clockwise") << "ButtonRandom" << QStringList{"R"} << "R";
        QTest::newRow("Shift+R turns anticlockwise") << "ButtonRandom" << QStringList{"Shift+R"} << "r";
        QTest::newRow("M mirrors left to right") << "ButtonRandom" << QStringList{"M"} << "M";
        QTest::newRow("F mirrors top to bottom") << "ButtonRandom" << QStringList{"F"} << "F";
        QTest::newRow("in the text box, which types none of them") << "EditTextEntered" << QStringList{"R", "M", "R"} << "RMR";
        QTest::newRow("in the counter box") << "EditIterations" << QStringList{"Shift+R", "F"} << "rF";
        QTest::newRow("on the slider") << "TrackBar1" << QStringList{"R", "R", "R", "R"} << "";
    }

    void keysTurnAndMirror()
    {
        QFETCH(QString, focus);
        QFETCH(QStringList, keys);
        QFETCH(QString, transforms);

        PlacingPattern expected = PatternOf(EllRle);
        for (const QChar transform : transforms)
            expected = transform == u'R'   ? TurnedClockwise(expected)
                     : transform == u'r' ? TurnedAnticlockwise(expected)
                     : transform == u'M' ? MirroredLeftRight(expected)
                                         : MirroredTopBottom(expected);
        auto *control = Form1->findChild<QWidget *>(focus);
        QVERIFY(control);
        control->setFocus();
        const QString text = Form1->EditTextEntered->text();
        const PlaneCopy before = CopyOf(CurrentPlane);
        Pointer pointer;
        pointer.moveTo(60, 60);
        QGuiApplication::clipboard()->setText(EllRle);
        PressPlaceKey();
        for (const QString &name : keys) {
            const QKeyCombination key = QKeySequence::fromString(name)[0];
            QTest::keyClick(control, key.key(), key.keyboardModifiers());
        }
        QCOMPARE(PreviewOnScreen(), SetOf(PlacedCells(expected, 60, 60)));
        QCOMPARE(Form1->EditTextEntered->text(), text);
        QCOMPARE(Form1->TrackBar1->value(), 0);
        pointer.click(99, 0);
        QVERIFY(CopyOf(CurrentPlane) == WithPattern(before, expected, 99, 0));

        // Nothing held: the keys are the controls' own again.
        Form1->EditTextEntered->setFocus();
        QTest::keyClicks(Form1->EditTextEntered, QStringLiteral("rmf"));
        QCOMPARE(Form1->EditTextEntered->text(), text + QStringLiteral("rmf"));
    }

    void escapeLetsGoInsteadOfStopping()
    {
        const PlaneCopy before = CopyOf(CurrentPlane);
        const int steps = Form1->history().Stack()->count();
        QGuiApplication::clipboard()->setText(GliderRle);
        PressPlaceKey();
        QVERIFY(Form1->placing()->isPlacing());
        PressKey(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!Form1->placing()->isPlacing());
        QVERIFY(PreviewOnScreen().empty());
        QVERIFY(CopyOf(CurrentPlane) == before);
        QCOMPARE(Form1->history().Stack()->count(), steps);
        VerifyPlainScreen(before);

        // During a run: the first Escape lets the pattern go and the run goes
        // on; the second stops it.
        int letGoAt = -1;
        bool runningAfterLetGo = false;
        When([] { return SimulationState.GenerationCount > 3; }, [&] {
            PressPlaceKey();
            QVERIFY(Form1->placing()->isPlacing());
            PressKey(Qt::Key_Escape, Qt::NoModifier);
            QVERIFY(!Form1->placing()->isPlacing());
            runningAfterLetGo = !SimulationState.StopRequested;
            letGoAt = SimulationState.GenerationCount;
            When([&] { return SimulationState.GenerationCount > letGoAt + 3; },
                 [] { PressKey(Qt::Key_Escape, Qt::NoModifier); });
        });
        QVERIFY2(RunUntilStoppedWithin(), "the second Escape did not stop the run");
        QVERIFY(runningAfterLetGo);
        QVERIFY(SimulationState.GenerationCount > letGoAt + 3);
    }

    void placedBetweenGenerationsOfARun()
    {
        const PlacingPattern glider = PatternOf(GliderRle);
        LayPicture(QString(), QPoint());
        LayAndShow(QStringLiteral("OOO"), QPoint(20, 20));
        QGuiApplication::clipboard()->setText(GliderRle);
        Pointer pointer;
        PlaneCopy atPress, afterPress;
        int placedAt = -1;
        When([] { return SimulationState.GenerationCount > 3; }, [&] {
            PressPlaceKey();
            pointer.moveTo(70, 30);
            atPress = CopyOf(CurrentPlane);
            pointer.click(70, 30);
            afterPress = CopyOf(CurrentPlane);
            placedAt = SimulationState.GenerationCount;
            When([&] { return SimulationState.GenerationCount > placedAt + 2; },
                 [] { SimulationState.StopRequested = true; });
        });
        QVERIFY(RunUntilStoppedWithin());
        QVERIFY(afterPress == WithPattern(atPress, glider, 70, 30));
        // The run went on from the board with the glider in it.
        const PlaneCopy expected = ReferenceGenerations(afterPress, SimulationState.GenerationCount - placedAt);
        QVERIFY(CopyOf(CurrentPlane) == expected);
        VerifyPlainScreen(expected);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        QTest::newRow("no text") << QString() << "The clipboard holds no text to read as a pattern.";
        QTest::newRow("malformed") << "x = 3, y = 3\nbo$2bo$3*!\n" << "";
        QTest::newRow("no live cell") << "x = 4, y = 4\n!\n" << "The pattern has no live cells to place.";
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, message);

        const PlaneCopy before = CopyOf(CurrentPlane);
        const QImage shown = BoardOnScreen();
        const int steps = Form1->history().Stack()->count();
        {
            MessageBoxes boxes;
            if (clipboard.isEmpty())
                QGuiApplication::clipboard()->clear();
            else
                QGuiApplication::clipboard()->setText(clipboard);
            PressPlaceKey();
            QCOMPARE(boxes.Titles, QStringList{QStringLiteral("Brevanor")});
            if (!message.isEmpty())
                QCOMPARE(boxes.Texts.first(), message);
        }
        QVERIFY(!Form1->placing()->isPlacing());
        QVERIFY(CopyOf(CurrentPlane) == before);
        QCOMPARE(BoardOnScreen(), shown);
        QCOMPARE(Form1->history().Stack()->count(), steps);
        // Active again once the box has closed, as a window system makes it.
        ActivateForm1();

        // A pattern in hand stays there through a refusal.
        QGuiApplication::clipboard()->setText(GliderRle);
        PressPlaceKey();
        {
            MessageBoxes boxes;
            QGuiApplication::clipboard()->setText(QStringLiteral("x = 3, y = 3\nbo$2bo$3*!\n"));
            PressPlaceKey();
            QCOMPARE(boxes.Titles.size(), 1);
        }
        ActivateForm1();
        QVERIFY(Form1->placing()->isPlacing());
        Pointer pointer;
        pointer.click(50, 50);
        QVERIFY(CopyOf(CurrentPlane) == WithPattern(before, PatternOf(GliderRle), 50, 50));
    }
};

QTEST_MAIN(PatternPlacingTest)
#include "tst_patternplacing.moc"
