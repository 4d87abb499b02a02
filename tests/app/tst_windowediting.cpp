// Presses on the board as the window delivers them: every button,
// modifiers, double clicks, presses that the drawing area reports beside
// itself; what the board holds and what the area shows afterwards. The
// operations themselves (ToggleCellAt, FillBoard) are tested on a recording
// surface in tests/editing.
#include "support/FormDriver.h"
#include "engine/Random.h"

#include <QtTest>
#include <climits>

Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// A seeded random board and two generations, so that the counter box shows
// "2" and NextPlane holds something a reset must not touch.
void LayKnownBoardAndStepTwice()
{
    SeedRandom(20240611);
    Click(Form1->ButtonRandom);
    Click(Form1->ButtonStep);
    Click(Form1->ButtonStep);
}

} // namespace

class WindowEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(OpenFreshForm1());
        LayKnownBoardAndStepTwice();
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("2"));
    }

    void cleanup() { CloseForm1(); }

    void pressTogglesCellUnderPointer_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("doubleClick");

        const Qt::KeyboardModifiers none;
        QTest::newRow("top-left pixel") << QPoint(0, 0) << QPoint(0, 0) << Qt::LeftButton << none << false;
        QTest::newRow("bottom pixel of the first column") << QPoint(4, 499) << QPoint(0, 99) << Qt::LeftButton << none << false;
        QTest::newRow("right pixel of the second row") << QPoint(499, 5) << QPoint(99, 1) << Qt::LeftButton << none << false;
        QTest::newRow("first column of cell (1,1), last row of it") << QPoint(5, 9) << QPoint(1, 1) << Qt::LeftButton << none << false;
        QTest::newRow("last pixel of cell (0,0)") << QPoint(4, 4) << QPoint(0, 0) << Qt::LeftButton << none << false;
        QTest::newRow("first pixel of cell (1,1)") << QPoint(5, 5) << QPoint(1, 1) << Qt::LeftButton << none << false;
        QTest::newRow("bottom-right pixel") << QPoint(499, 499) << QPoint(99, 99) << Qt::LeftButton << none << false;
        QTest::newRow("right button") << QPoint(250, 250) << QPoint(50, 50) << Qt::RightButton << none << false;
        QTest::newRow("middle button") << QPoint(123, 77) << QPoint(24, 15) << Qt::MiddleButton << none << false;
        QTest::newRow("left with shift and control")
            << QPoint(300, 12) << QPoint(60, 2) << Qt::LeftButton
            << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << false;
        QTest::newRow("right with alt") << QPoint(17, 488) << QPoint(3, 97) << Qt::RightButton
                                        << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("middle with meta and shift")
            << QPoint(498, 0) << QPoint(99, 0) << Qt::MiddleButton
            << Qt::KeyboardModifiers(Qt::MetaModifier | Qt::ShiftModifier) << false;
        QTest::newRow("double click leaves the cell as it was")
            << QPoint(212, 88) << QPoint(42, 17) << Qt::LeftButton << none << true;
        QTest::newRow("double click with the right button and control")
            << QPoint(499, 499) << QPoint(99, 99) << Qt::RightButton
            << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    }

    void pressTogglesCellUnderPointer()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPoint, cell);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, doubleClick);

        const PlaneCopy before = CopyOf(CurrentPlane);
        const PlaneCopy nextBefore = CopyOf(NextPlane);
        PlaneCopy expected = before;
        std::uint8_t &toggled = expected[cell.x() * PlaneSize + cell.y()];
        const auto checkBoard = [&] {
            QVERIFY(CopyOf(CurrentPlane) == expected);
            const QString wrong = FirstWrongCell(BoardOnScreen(), [&](int x, int y) { return PlainColour(expected, x, y); });
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        };
        int presses = 0;
        connect(Form1->PaintBox1, &BoardWidget::MouseDown, Form1, [&] { ++presses; });

        QWindow *window = Form1->windowHandle();
        const QPoint inWindow = Form1->PaintBox1->mapTo(Form1, pixel);
        if (doubleClick) {
            // Each press of a double click toggles: two presses, the cell as
            // it was. First as the window system delivers it (Qt turns the
            // second press into a double click), then as a widget sees it:
            // press, release, double click, release.
            QTest::mouseDClick(window, button, modifiers, inWindow);
            QCOMPARE(presses, 2);
            checkBoard();
            if (QTest::currentTestFailed())
                return;
            QTest::mouseClick(Form1->PaintBox1, button, modifiers, pixel);
            QTest::mouseDClick(Form1->PaintBox1, button, modifiers, pixel);
            QTest::mouseRelease(Form1->PaintBox1, button, modifiers, pixel);
            QCOMPARE(presses, 4);
            checkBoard();
            if (QTest::currentTestFailed())
                return;
        } else {
            // Both ways: from whatever the cell held, and back. The first
            // press comes through the window, as the window system delivers
            // it; the second straight to the drawing area (where QTest reads
            // the point (0, 0) as "the centre", so that one comes through the
            // window too).
            for (int press = 0; press < 2; ++press) {
                toggled = toggled != 0 ? 0 : 1;
                const bool throughWindow = press == 0 || pixel.isNull();
                if (throughWindow)
                    QTest::mousePress(window, button, modifiers, inWindow);
                else
                    QTest::mousePress(Form1->PaintBox1, button, modifiers, pixel);
                QCOMPARE(presses, press + 1);
                checkBoard();
                if (QTest::currentTestFailed())
                    return;
                if (throughWindow)
                    QTest::mouseRelease(window, button, modifiers, inWindow);
                else
                    QTest::mouseRelease(Form1->PaintBox1, button, modifiers, pixel);
            }
        }

        QVERIFY(CopyOf(NextPlane) == nextBefore);
        QCOMPARE(SimulationState.GenerationCount, 2);
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("2"));
    }

    void pressOutsideAreaTouchesNothing_data()
    {
        QTest::addColumn<int>("X");
        QTest::addColumn<int>("Y");

        QTest::newRow("just left") << -1 << 250;
        QTest::newRow("just right") << 500 << 250;
        QTest::newRow("just above") << 250 << -1;
        QTest::newRow("just below") << 250 << 500;
        QTest::newRow("far left") << INT_MIN << 0;
        QTest::newRow("far right") << INT_MAX << 499;
        QTest::newRow("far above") << 499 << INT_MIN;
        QTest::newRow("far below") << 0 << INT_MAX;
        QTest::newRow("off both axes, near") << -1 << 500;
        QTest::newRow("off both axes, far") << INT_MAX << INT_MIN;
        QTest::newRow("below the last row, first column") << 0 << 500;
        QTest::newRow("right of the last column, first row") << 500 << 0;
    }

    void pressOutsideAreaTouchesNothing()
    {
        QFETCH(int, X);
        QFETCH(int, Y);

        const PlaneCopy current = CopyOf(CurrentPlane);
        const PlaneCopy next = CopyOf(NextPlane);
        const QImage shown = BoardOnScreen();
        const TSimulationState state = SimulationState;
        const auto unchanged = [&](const char *how) {
            QVERIFY2(CopyOf(CurrentPlane) == current, how);
            QVERIFY2(CopyOf(NextPlane) == next, how);
            QVERIFY2(BoardOnScreen() == shown, how);
            QVERIFY2(SimulationState.GenerationCount == state.GenerationCount, how);
            QVERIFY2(SimulationState.PatternCursor == state.PatternCursor, how);
        };

        emit Form1->PaintBox1->MouseDown(Qt::LeftButton, Qt::NoModifier, X, Y);
        unchanged("the drawing area's MouseDown");
        if (QTest::currentTestFailed())
            return;
        // A press the area receives while it holds the mouse capture.
        if (qAbs(qint64(X)) < 1000 && qAbs(qint64(Y)) < 1000) {
            QTest::mousePress(Form1->PaintBox1, Qt::RightButton, {}, QPoint(X, Y));
            QTest::mouseRelease(Form1->PaintBox1, Qt::RightButton, {}, QPoint(X, Y));
            unchanged("a mouse press event");
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(WindowEditingTest)
#include "tst_windowediting.moc"
