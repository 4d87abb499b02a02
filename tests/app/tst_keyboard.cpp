// The window's keys: Return and Enter click the focused button, in the text
// box they convert its text, Escape stops a run from anywhere; Space, the
// arrows, Home and End keep Qt's meaning, and a held key clicks once. A press
// on the board takes the focus, so that the keys act on the board; the text
// box keeps every Redo key for its typing. A press's step ends when its last
// button is up, also when the release went to a box shown meanwhile.
#include "engine/Board.h"
#include "support/BoardPicture.h"
#include "editing/Editing.h"
#include "support/FormDriver.h"
#include "control/Generations.h"
#include "history/History.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <memory>

namespace {

// Counts the clicks of every push button of the window, by name.
class ClickCounter
{
public:
    ClickCounter()
    {
        for (QPushButton *button : Form1->findChildren<QPushButton *>())
            Spies.emplace(button->objectName(), std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }

    // "Name×count" for every button clicked, in name order: "" when none was.
    QString clicked() const
    {
        QStringList list;
        for (const auto &[name, spy] : Spies)
            if (spy->count() > 0)
                list << QStringLiteral("%1x%2").arg(name).arg(spy->count());
        return list.join(u' ');
    }

private:
    std::map<QString, std::unique_ptr<QSignalSpy>> Spies;
};

QRgb PixelOfCell(int x, int y)
{
    return BoardOnScreen().pixel(CellCentre(x, y)) & RGB_MASK;
}

QWidget *Control(const QString &name)
{
    return Form1->findChild<QWidget *>(name);
}

void SendKey(QWidget *to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
             quint64 time)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(to, &event);
}

// A held key as X delivers it: one press, a release and a press of the same
// time for each repeat while it is held, one release. Qt marks the repeats
// when it sees each pair queued together; marked says whether it did.
void HoldKey(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats, bool marked)
{
    static quint64 time = 1000;
    SendKey(to, QEvent::KeyPress, key, modifiers, false, time += 1000);
    for (int i = 0; i < repeats; ++i) {
        SendKey(to, QEvent::KeyRelease, key, modifiers, marked, time += 40);
        SendKey(to, QEvent::KeyPress, key, modifiers, marked, time);
    }
    SendKey(to, QEvent::KeyRelease, key, modifiers, false, time += 30);
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

    QWidget *focusOn(const QString &name)
    {
        QWidget *control = Control(name);
        // Not by Tab, which would select the whole text of a text box.
        control->setFocus(Qt::OtherFocusReason);
        return control;
    }

private slots:
    void initTestCase()
    {
        FailOnWarnings();
    }

    void init()
    {
        QVERIFY(OpenFreshForm1());
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        FillBoard(FillDead);
    }

    void cleanup()
    {
        CloseForm1();
    }

    void returnClicksFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const QStringList buttons{"ButtonRandom", "ButtonDead", "ButtonAlive", "ButtonConvertToBitPattern",
                                  "ButtonRun", "ButtonStep", "ButtonStop"};
        for (const QString &button : buttons) {
            QTest::addRow("Return on %s", qPrintable(button)) << button << Qt::Key_Return << Qt::KeyboardModifiers();
            QTest::addRow("keypad Enter on %s", qPrintable(button))
                << button << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        }
    }

    void returnClicksFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        // Run's click returns only when the run stops.
        At(50, [] { SimulationState.StopRequested = true; });
        const ClickCounter clicks;
        QTest::keyClick(focusOn(button), key, modifiers);
        QCOMPARE(clicks.clicked(), button + QStringLiteral("x1"));
        QCOMPARE(QApplication::focusWidget(), Control(button));
    }

    void buttonsActOnTheirKey_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("alive"); // the board afterwards, in BoardPicture's form
        QTest::newRow("Alive") << "ButtonAlive" << "all";
        QTest::newRow("Step: a lone cell dies") << "ButtonStep" << "";
    }

    void buttonsActOnTheirKey()
    {
        QFETCH(QString, button);
        QFETCH(QString, alive);
        LayPicture(QStringLiteral("O"), QPoint(40, 40));
        QTest::keyClick(focusOn(button), Qt::Key_Return);
        if (alive == u"all")
            QCOMPARE(std::count(&CurrentPlane[0][0], &CurrentPlane[0][0] + PlaneCells, 1), PlaneCells);
        else
            QCOMPARE(LiveCells(), alive);
    }

    void returnInTextBoxConverts_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }

    void returnInTextBoxConverts()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Form1->EditTextEntered->setText(QStringLiteral("a"));
        const ClickCounter clicks;
        QTest::keyClick(focusOn(QStringLiteral("EditTextEntered")), key, modifiers);
        QCOMPARE(clicks.clicked(), QStringLiteral("ButtonConvertToBitPatternx1"));
        // 'a' is 1100001: bits 1, 0, 0, 0, 0, 1, 1 along row 0, first copy lime.
        QCOMPARE(PixelOfCell(0, 0), clLime & RGB_MASK);
        QCOMPARE(PixelOfCell(1, 0), clRed & RGB_MASK);
        QCOMPARE(int(CurrentPlane[5][0]), 1);
        QCOMPARE(Form1->EditTextEntered->text(), QStringLiteral("a"));
        QCOMPARE(QApplication::focusWidget(), Form1->EditTextEntered);
    }

    void heldKeyClicksOnce_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("clicked");
        for (const bool marked : {true, false}) {
            const char *how = marked ? "repeats marked" : "repeats unmarked";
            QTest::addRow("Return held on Dead, %s", how) << "ButtonDead" << Qt::Key_Return << marked << "ButtonDeadx1";
            QTest::addRow("Enter held on Alive, %s", how) << "ButtonAlive" << Qt::Key_Enter << marked << "ButtonAlivex1";
            QTest::addRow("Return held in the text box, %s", how)
                << "EditTextEntered" << Qt::Key_Return << marked << "ButtonConvertToBitPatternx1";
        }
        QTest::newRow("Space held on Dead, repeats marked") << "ButtonDead" << Qt::Key_Space << true << "ButtonDeadx1";
    }

    void heldKeyClicksOnce()
    {
        QFETCH(QString, control);
        QFETCH(Qt::Key, key);
        QFETCH(bool, marked);
        QFETCH(QString, clicked);
        const ClickCounter clicks;
        QWidget *to = focusOn(control);
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        HoldKey(to, key, modifiers, 5, marked);
        QCOMPARE(clicks.clicked(), clicked);
        // Pressed again: a new click.
        HoldKey(to, key, modifiers, 0, marked);
        QCOMPARE(clicks.clicked(), clicked.chopped(1) + u'2');
    }

    void otherKeysKeepTheirMeaning_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("cursor");  // of the text box afterwards; -1: not looked at
        QTest::addColumn<int>("slider");  // the slider's value afterwards
        const Qt::KeyboardModifiers none;
        QTest::newRow("Space clicks Dead") << "ButtonDead" << Qt::Key_Space << none << "ButtonDeadx1" << -1 << 0;
        QTest::newRow("Ctrl+Return on Dead") << "ButtonDead" << Qt::Key_Return
                                             << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << -1 << 0;
        QTest::newRow("Shift+Return on Dead") << "ButtonDead" << Qt::Key_Return
                                              << Qt::KeyboardModifiers(Qt::ShiftModifier) << "" << -1 << 0;
        QTest::newRow("Return on the counter box") << "EditIterations" << Qt::Key_Return << none << "" << -1 << 0;
        QTest::newRow("Return on the slider") << "TrackBar1" << Qt::Key_Return << none << "" << -1 << 0;
        QTest::newRow("Right on the slider") << "TrackBar1" << Qt::Key_Right << none << "" << -1 << 1;
        QTest::newRow("End on the slider") << "TrackBar1" << Qt::Key_End << none << "" << -1 << 200;
        QTest::newRow("End in the text box") << "EditTextEntered" << Qt::Key_End << none << "" << 26 << 0;
        QTest::newRow("Home in the text box") << "EditTextEntered" << Qt::Key_Home << none << "" << 0 << 0;
        QTest::newRow("Left in the text box") << "EditTextEntered" << Qt::Key_Left << none << "" << 9 << 0;
        QTest::newRow("Escape in the text box stops, keeps the text") << "EditTextEntered" << Qt::Key_Escape << none << "ButtonStopx1" << 10 << 0;
    }

    void otherKeysKeepTheirMeaning()
    {
        QFETCH(QString, control);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, clicked);
        QFETCH(int, cursor);
        QFETCH(int, slider);
        Form1->EditTextEntered->setCursorPosition(10);
        const ClickCounter clicks;
        QTest::keyClick(focusOn(control), key, modifiers);
        QCOMPARE(clicks.clicked(), clicked);
        QCOMPARE(QApplication::focusWidget(), Control(control));
        if (cursor >= 0)
            QCOMPARE(Form1->EditTextEntered->cursorPosition(), cursor);
        QCOMPARE(Form1->EditTextEntered->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(Form1->TrackBar1->value(), slider);
    }

    void escapeStopsRun_data()
    {
        QTest::addColumn<QString>("focus");
        for (const char *name : {"ButtonRun", "ButtonRandom", "EditTextEntered", "EditIterations", "TrackBar1"})
            QTest::newRow(name) << name;
    }

    void escapeStopsRun()
    {
        QFETCH(QString, focus);
        LayPicture(QStringLiteral("OOO"), QPoint(20, 30));
        PaintWholeBoard();
        const ClickCounter clicks;
        // Once generations are on screen, while the run lets events through.
        When([] { return SimulationState.GenerationCount >= 3; }, [this, focus] {
            QTest::keyClick(focusOn(focus), Qt::Key_Escape);
        });
        QVERIFY2(RunUntilStoppedWithin(), "Escape did not stop the run");
        QVERIFY(SimulationState.StopRequested);
        QCOMPARE(clicks.clicked(), QStringLiteral("ButtonRunx1 ButtonStopx1"));
        const int generations = SimulationState.GenerationCount;
        QCOMPARE(Form1->EditIterations->text().trimmed(), QString::number(generations));
        const QString blinker = generations % 2 == 0 ? QStringLiteral("OOO") : QStringLiteral("O/O/O");
        QCOMPARE(LiveCells(), LiveCellsOf(blinker, generations % 2 == 0 ? QPoint(20, 30) : QPoint(21, 29)));
    }

    void escapeWhileIdleOnlyStops()
    {
        LayPicture(QStringLiteral("OOO"), QPoint(20, 30));
        const QString before = LiveCells();
        SimulationState.StopRequested = false;
        const ClickCounter clicks;
        QTest::keyClick(focusOn(QStringLiteral("ButtonStep")), Qt::Key_Escape);
        QCOMPARE(clicks.clicked(), QStringLiteral("ButtonStopx1"));
        QVERIFY(SimulationState.StopRequested);
        QCOMPARE(LiveCells(), before);
        QCOMPARE(SimulationState.GenerationCount, 0);
        QCOMPARE(QApplication::focusWidget(), Form1->ButtonStep);
    }

    // A press on the board takes the keyboard focus from the control that
    // had it, so that the keys after a drawing act on the board: the drawing
    // is undone, not the typing before it, and Space or Return click nothing.
    void keysAfterDrawingActOnTheBoard_data()
    {
        QTest::addColumn<QString>("before");   // "type" in the text box, or "Dead" clicked
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("undone"); // the drawing, by the key
        const Qt::KeyboardModifiers none;
        QTest::newRow("typing, drawing, Ctrl+Z undoes the drawing")
            << "type" << Qt::LeftButton << Qt::Key_Z << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Dead, drawing, Ctrl+Z undoes the drawing")
            << "Dead" << Qt::LeftButton << Qt::Key_Z << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Dead, drawing, Space clicks nothing") << "Dead" << Qt::LeftButton << Qt::Key_Space << none << false;
        QTest::newRow("Dead, drawing with the right button, Space clicks nothing")
            << "Dead" << Qt::RightButton << Qt::Key_Space << none << false;
        QTest::newRow("Dead, drawing, Return clicks nothing") << "Dead" << Qt::LeftButton << Qt::Key_Return << none << false;
        QTest::newRow("typing, drawing, Return converts nothing")
            << "type" << Qt::MiddleButton << Qt::Key_Return << none << false;
    }

    void keysAfterDrawingActOnTheBoard()
    {
        QFETCH(QString, before);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, undone);
        QLineEdit *box = Form1->EditTextEntered;
        if (before == u"type") {
            box->setFocus(Qt::MouseFocusReason);
            box->setCursorPosition(26);
            QTest::keyClicks(box, QStringLiteral("xy"));
        } else {
            Click(Form1->ButtonDead);
            QCOMPARE(QApplication::focusWidget(), Form1->ButtonDead);
        }
        const QString text = box->text();
        const PlaneCopy blank = CopyOf(CurrentPlane);
        // Five cells in a row, drawn in one drag.
        QTest::mousePress(Form1->PaintBox1, button, {}, CellCentre(10, 20));
        QTest::mouseMove(Form1->PaintBox1, CellCentre(14, 20));
        QTest::mouseRelease(Form1->PaintBox1, button, {}, CellCentre(14, 20));
        const QString drawing = QStringLiteral("(10,20) (11,20) (12,20) (13,20) (14,20)");
        QCOMPARE(LiveCells(), drawing);
        QCOMPARE(QApplication::focusWidget(), Form1->PaintBox1);
        // The focus shows nowhere on the cells.
        const PlaneCopy drawn = CopyOf(CurrentPlane);
        QCOMPARE(FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(drawn, x, y); }), QString());

        const ClickCounter clicks;
        PressKey(key, modifiers);
        QCOMPARE(clicks.clicked(), QString());
        QCOMPARE(LiveCells(), undone ? QString() : drawing);
        QVERIFY(CopyOf(CurrentPlane) == (undone ? blank : drawn));
        QCOMPARE(box->text(), text);
        QCOMPARE(QApplication::focusWidget(), Form1->PaintBox1);
    }

    // The text box takes every Redo key of the window for its own typing,
    // also those that Qt's text box leaves out on X11 (Ctrl+Y); the board's
    // history does not move. Elsewhere the same keys redo the board.
    void redoKeysInTheTextBox_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers"); // with Z or Y
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("redone"); // "typing" or "board"
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        const Qt::KeyboardModifiers ctrlShift(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Y in the text box redoes its typing") << "EditTextEntered" << ctrl << Qt::Key_Y << "typing";
        QTest::newRow("Ctrl+Shift+Z in the text box redoes its typing")
            << "EditTextEntered" << ctrlShift << Qt::Key_Z << "typing";
        QTest::newRow("Ctrl+Y on Run redoes the board") << "ButtonRun" << ctrl << Qt::Key_Y << "board";
        QTest::newRow("Ctrl+Y in the counter box redoes the board") << "EditIterations" << ctrl << Qt::Key_Y << "board";
        QTest::newRow("Ctrl+Y on the board redoes the board") << "PaintBox1" << ctrl << Qt::Key_Y << "board";
    }

    void redoKeysInTheTextBox()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Qt::Key, key);
        QFETCH(QString, redone);
        QLineEdit *box = Form1->EditTextEntered;
        Click(Form1->ButtonAlive);
        const PlaneCopy alive = CopyOf(CurrentPlane);
        box->setFocus(Qt::OtherFocusReason);
        box->setCursorPosition(26);
        QTest::keyClicks(box, QStringLiteral("xy"));
        const QString typed = box->text();
        // Undone where each is undone: the typing in the box, the board
        // elsewhere.
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        QWidget *control = Form1->findChild<QWidget *>(focus);
        control->setFocus(Qt::OtherFocusReason);
        if (redone == u"board")
            PressKey(Qt::Key_Z, Qt::ControlModifier);
        const QString textBefore = box->text();
        QCOMPARE(textBefore, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(Form1->history().Stack()->index(), redone == u"board" ? 0 : 1);

        PressKey(key, modifiers);
        if (redone == u"typing") {
            QCOMPARE(box->text(), typed);
            QCOMPARE(Form1->history().Stack()->index(), 1);
        } else {
            QCOMPARE(box->text(), textBefore);
            QCOMPARE(Form1->history().Stack()->index(), 1);
            QVERIFY(CopyOf(CurrentPlane) == alive);
        }
        QCOMPARE(QApplication::focusWidget(), control);
    }

    // A press's step ends once its last button is up, also when that
    // release goes to a box shown meanwhile (here F1's): a press after the
    // box is a step of its own, undone alone.
    void pressStepEndsWhenTheReleaseGoesToABox()
    {
        QWindow *window = Form1->windowHandle();
        const auto inWindow = [](int x, int y) { return Form1->PaintBox1->mapTo(Form1, CellCentre(x, y)); };
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(10, 10));
        QCOMPARE(LiveCells(), QStringLiteral("(10,10)"));
        bool released = false;
        When([] { return QApplication::activeModalWidget() && QApplication::activeWindow() == QApplication::activeModalWidget(); },
             [&] {
                 QWidget *box = QApplication::activeModalWidget();
                 QTest::mouseRelease(box->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
                 released = true;
                 QTest::keyClick(box, Qt::Key_Return);
             });
        PressKey(Qt::Key_F1, Qt::NoModifier);
        QVERIFY(released);
        QVERIFY(!QApplication::activeModalWidget());
        ActivateForm1();
        QCOMPARE(Form1->history().Stack()->count(), 1);

        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, CellCentre(20, 20));
        QCOMPARE(Form1->history().Stack()->count(), 2);
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(LiveCells(), QStringLiteral("(10,10)"));
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(LiveCells(), QString());
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
