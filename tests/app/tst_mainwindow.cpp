// The main window as the user meets it: caption, controls and their layout,
// keyboard focus, the slider, resizing, and every connection of the stored
// layout, each checked by the effect of its handler.
#include "engine/Board.h"
#include "support/BoardPicture.h"
#include "view/BoardView.h"
#include "widgets/BoardWidget.h"
#include "editing/Editing.h"
#include "support/FormDriver.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QtTest>

namespace {

int LiveCount()
{
    int live = 0;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            live += CurrentPlane[x][y] != 0;
    return live;
}

// Empty when every pixel of the drawing area shows its cell by CurrentPlane
// (0 black, else white); else the first pixel that does not.
QString BoardMismatch()
{
    const QImage image = Form1->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != QSize(BoardPixels, BoardPixels))
        return QStringLiteral("image is %1 x %2").arg(image.width()).arg(image.height());
    for (int px = 0; px < BoardPixels; ++px) {
        for (int py = 0; py < BoardPixels; ++py) {
            const QRgb want = CurrentPlane[px / CellSize][py / CellSize] != 0 ? clWhite : clBlack;
            if ((image.pixel(px, py) & RGB_MASK) != (want & RGB_MASK))
                return QStringLiteral("pixel (%1, %2) is #%3").arg(px).arg(py).arg(image.pixel(px, py) & RGB_MASK, 6, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

QRgb PixelOfCell(int x, int y)
{
    const QImage image = Form1->PaintBox1->grab().toImage();
    return image.pixel(x * CellSize + 2, y * CellSize + 2) & RGB_MASK;
}

QScrollArea *Scroller()
{
    return Form1->findChild<QScrollArea *>();
}

// The geometry of every named control, to compare before and after a resize.
QMap<QString, QRect> ControlGeometries()
{
    QMap<QString, QRect> geometries;
    for (QWidget *control : Form1->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        if (name.startsWith(u"Button") || name.startsWith(u"Edit") || name.startsWith(u"GroupBox")
            || name == u"PaintBox1" || name == u"TrackBar1")
            geometries.insert(name, control->geometry());
    }
    return geometries;
}

const QStringList TabSequence{
    QStringLiteral("ButtonRandom"), QStringLiteral("ButtonDead"), QStringLiteral("ButtonAlive"),
    QStringLiteral("ButtonConvertToBitPattern"), QStringLiteral("EditTextEntered"), QStringLiteral("ButtonRun"),
    QStringLiteral("ButtonStep"), QStringLiteral("ButtonStop"), QStringLiteral("EditIterations"),
    QStringLiteral("TrackBar1"),
};

QString FocusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        FailOnWarnings();
    }

    // A new window for every test, made and shown as the program does, so
    // that a broken connection of the layout warns inside each test.
    void init()
    {
        FailOnWarnings();
        QVERIFY(OpenForm1());
        // Showing laid a random board; start each test from a dead one.
        SimulationState = TSimulationState();
        std::fill(&NextPlane[0][0], &NextPlane[0][0] + PlaneCells, std::uint8_t(0));
        FillBoard(FillDead);
    }

    void cleanup()
    {
        CloseForm1();
    }

    void captionAndPosition()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral(" Brevanor"));
        QCOMPARE(Form1->pos(), QPoint(249, 128));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tabFocus");
        QTest::addColumn<bool>("clickFocus"); // a press takes the focus

        // The window's own controls lie in its client area.
        const QString client = QStringLiteral("ClientArea");
        QTest::newRow("PaintBox1") << "PaintBox1" << "BoardWidget" << client << QRect(16, 16, 500, 500) << QString() << false << true;
        QTest::newRow("GroupBoxReset") << "GroupBoxReset" << "QGroupBox" << client << QRect(536, 16, 185, 161) << " Reset " << false << false;
        QTest::newRow("ButtonRandom") << "ButtonRandom" << "QPushButton" << "GroupBoxReset" << QRect(16, 16, 70, 25) << "Random" << true << true;
        QTest::newRow("ButtonDead") << "ButtonDead" << "QPushButton" << "GroupBoxReset" << QRect(96, 16, 70, 25) << "Dead" << true << true;
        QTest::newRow("ButtonAlive") << "ButtonAlive" << "QPushButton" << "GroupBoxReset" << QRect(16, 48, 70, 25) << "Alive" << true << true;
        QTest::newRow("ButtonConvertToBitPattern") << "ButtonConvertToBitPattern" << "QPushButton" << "GroupBoxReset" << QRect(16, 120, 153, 25) << "Convert Text to Bit Pattern" << true << true;
        QTest::newRow("EditTextEntered") << "EditTextEntered" << "QLineEdit" << "GroupBoxReset" << QRect(16, 88, 153, 25) << "abcdefghijklmnopqrstuvwxyz" << true << true;
        QTest::newRow("GroupBoxControl") << "GroupBoxControl" << "QGroupBox" << client << QRect(536, 216, 177, 129) << " Control " << false << false;
        QTest::newRow("ButtonRun") << "ButtonRun" << "QPushButton" << "GroupBoxControl" << QRect(14, 16, 70, 25) << "Run" << true << true;
        QTest::newRow("ButtonStep") << "ButtonStep" << "QPushButton" << "GroupBoxControl" << QRect(94, 16, 70, 25) << "Step" << true << true;
        QTest::newRow("ButtonStop") << "ButtonStop" << "QPushButton" << "GroupBoxControl" << QRect(14, 48, 70, 25) << "Stop" << true << true;
        QTest::newRow("EditIterations") << "EditIterations" << "CounterBox" << "GroupBoxControl" << QRect(104, 50, 49, 21) << " 0" << true << true;
        QTest::newRow("TrackBar1") << "TrackBar1" << "QSlider" << "GroupBoxControl" << QRect(8, 84, 153, 29) << QString() << true << true;
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, tabFocus);
        QFETCH(bool, clickFocus);

        const QList<QWidget *> found = Form1->findChildren<QWidget *>(name);
        QCOMPARE(found.size(), 1);
        QWidget *control = found.first();
        QCOMPARE(control->metaObject()->className(), className);
        QVERIFY(control->parentWidget());
        QCOMPARE(control->parentWidget()->objectName(), parentName);
        QCOMPARE(control->geometry(), geometry);
        QVERIFY(control->isVisible());
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), tabFocus);
        QCOMPARE(bool(control->focusPolicy() & Qt::ClickFocus), clickFocus);

        QString shown;
        if (auto *button = qobject_cast<QPushButton *>(control))
            shown = button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            shown = box->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            shown = edit->text();
        QCOMPARE(shown, text);
    }

    void controlMembersAreTheControls()
    {
        // The handlers reach the controls through these members.
        const QList<QPair<QWidget *, const char *>> members{
            {Form1->PaintBox1, "PaintBox1"}, {Form1->GroupBoxReset, "GroupBoxReset"},
            {Form1->ButtonRandom, "ButtonRandom"}, {Form1->ButtonDead, "ButtonDead"},
            {Form1->ButtonAlive, "ButtonAlive"}, {Form1->GroupBoxControl, "GroupBoxControl"},
            {Form1->ButtonRun, "ButtonRun"}, {Form1->ButtonStep, "ButtonStep"},
            {Form1->ButtonStop, "ButtonStop"}, {Form1->ButtonConvertToBitPattern, "ButtonConvertToBitPattern"},
            {Form1->EditTextEntered, "EditTextEntered"}, {Form1->EditIterations, "EditIterations"},
            {Form1->TrackBar1, "TrackBar1"}};
        for (const auto &[member, name] : members)
            QCOMPARE(member, Form1->findChild<QWidget *>(QLatin1String(name)));
    }

    void drawingAreaInClientArea()
    {
        QCOMPARE(Form1->PaintBox1->mapTo(Form1, QPoint(0, 0)), QPoint(16, 16));
        QCOMPARE(Form1->PaintBox1->mapTo(Form1, QPoint(499, 499)), QPoint(515, 515));
        QCOMPARE(Form1->GroupBoxReset->mapTo(Form1, QPoint(0, 0)), QPoint(536, 16));
        QCOMPARE(Form1->PaintBox1->size(), QSize(500, 500));
    }

    void textBoxes()
    {
        QVERIFY(Form1->EditIterations->isReadOnly());
        QVERIFY(!Form1->EditTextEntered->isReadOnly());
        QVERIFY(Form1->EditTextEntered->maxLength() >= 2147483647);

        const QString longText(1000000, u'x');
        Form1->EditTextEntered->setText(longText);
        QCOMPARE(Form1->EditTextEntered->text().size(), longText.size());

        // Typing into the counter box changes nothing.
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->EditIterations->setFocus();
        QTest::keyClicks(Form1->EditIterations, QStringLiteral("42"));
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral(" 0"));
    }

    void slider()
    {
        QSlider *slider = Form1->TrackBar1;
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 200);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->pageStep(), 2);
        QCOMPARE(slider->tickInterval(), 20);
        QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(slider->value(), 0);
    }

    void sliderKeys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("expected");
        QTest::newRow("Right moves by 1") << 0 << QList<int>{Qt::Key_Right} << 1;
        QTest::newRow("Left at 0 stays") << 0 << QList<int>{Qt::Key_Left} << 0;
        QTest::newRow("PageUp moves by 2") << 0 << QList<int>{Qt::Key_PageUp} << 2;
        QTest::newRow("PageDown moves back by 2") << 10 << QList<int>{Qt::Key_PageDown} << 8;
        QTest::newRow("PageUp, PageUp, Left") << 0 << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Left} << 3;
        QTest::newRow("Right at 200 stays") << 200 << QList<int>{Qt::Key_Right} << 200;
        QTest::newRow("End goes to 200") << 0 << QList<int>{Qt::Key_End} << 200;
    }

    void sliderKeys()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        QFETCH(int, expected);
        Form1->TrackBar1->setValue(start);
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->TrackBar1->setFocus();
        for (int key : keys)
            QTest::keyClick(Form1->TrackBar1, Qt::Key(key));
        QCOMPARE(Form1->TrackBar1->value(), expected);
        QCOMPARE(SimulationState.StepDelayMs, expected);
    }

    void initialFocusAndTabSequence()
    {
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(FocusName(), QStringLiteral("ButtonRandom"));

        QStringList forward;
        for (int i = 0; i < TabSequence.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << FocusName();
        }
        QCOMPARE(forward, TabSequence.mid(1) << TabSequence.first());

        QStringList backward;
        for (int i = 0; i < TabSequence.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << FocusName();
        }
        QStringList reversed(TabSequence.rbegin(), TabSequence.rend());
        QCOMPARE(backward, reversed);
    }

    void clicksOnNonFocusControlsKeepFocus()
    {
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->ButtonStep->setFocus();
        // (A press on the board takes the focus: tst_keyboard.)
        QTest::mouseClick(Form1->GroupBoxReset, Qt::LeftButton, {}, QPoint(100, 80));
        QCOMPARE(FocusName(), QStringLiteral("ButtonStep"));
        QTest::mouseClick(Form1->GroupBoxControl, Qt::LeftButton, {}, QPoint(170, 120));
        QCOMPARE(FocusName(), QStringLiteral("ButtonStep"));
    }

    void allContentShownAtStart()
    {
        QVERIFY2(Form1->width() >= 721 && Form1->height() >= 516,
                 qPrintable(QStringLiteral("%1 x %2").arg(Form1->width()).arg(Form1->height())));
        QVERIFY(Scroller());
        QVERIFY(!Scroller()->horizontalScrollBar()->isVisible());
        QVERIFY(!Scroller()->verticalScrollBar()->isVisible());
        // The farthest corners of the content are inside the window.
        QVERIFY(Form1->rect().contains(Form1->GroupBoxReset->mapTo(Form1, QPoint(184, 160))));
        QVERIFY(Form1->rect().contains(Form1->PaintBox1->mapTo(Form1, QPoint(499, 499))));
    }

    void resize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("horizontalBar");
        QTest::addColumn<bool>("verticalBar");
        QTest::newRow("smaller") << QSize(400, 300) << true << true;
        QTest::newRow("narrower") << QSize(600, 700) << true << false;
        QTest::newRow("lower") << QSize(900, 400) << false << true;
        QTest::newRow("larger") << QSize(1000, 800) << false << false;
    }

    void resize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, horizontalBar);
        QFETCH(bool, verticalBar);
        const QMap<QString, QRect> before = ControlGeometries();
        QCOMPARE(before.size(), 13);

        Form1->resize(size);
        QTRY_COMPARE(Scroller()->horizontalScrollBar()->isVisible(), horizontalBar);
        QTRY_COMPARE(Scroller()->verticalScrollBar()->isVisible(), verticalBar);
        QCOMPARE(Form1->size(), size);
        QCOMPARE(ControlGeometries(), before);
        QCOMPARE(Form1->PaintBox1->mapTo(Form1, QPoint(0, 0)), QPoint(16, 16));

        // Scrolled to the far end, the content moves as one piece.
        QScrollBar *horizontal = Scroller()->horizontalScrollBar();
        QScrollBar *vertical = Scroller()->verticalScrollBar();
        horizontal->setValue(horizontal->maximum());
        vertical->setValue(vertical->maximum());
        QCOMPARE(ControlGeometries(), before);
        QCOMPARE(Form1->PaintBox1->mapTo(Form1, QPoint(0, 0)),
                 QPoint(16 - horizontal->value(), 16 - vertical->value()));
        if (horizontalBar) // the right edge of the content comes into view
            QCOMPARE(Form1->GroupBoxReset->mapTo(Scroller()->viewport(), QPoint(185, 0)).x(),
                     Scroller()->viewport()->width());
        if (verticalBar)
            QCOMPARE(Form1->PaintBox1->mapTo(Scroller()->viewport(), QPoint(0, 500)).y(),
                     Scroller()->viewport()->height());

        // Back to the start size, all is as at the start.
        horizontal->setValue(0);
        vertical->setValue(0);
        Form1->resize(721, 516);
        QTRY_VERIFY(!Scroller()->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!Scroller()->verticalScrollBar()->isVisible());
        QCOMPARE(ControlGeometries(), before);
    }

    void resetButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("startKind");
        QTest::addColumn<int>("minLive");
        QTest::addColumn<int>("maxLive");
        QTest::newRow("Dead clears a live board") << "ButtonDead" << int(FillAlive) << 0 << 0;
        QTest::newRow("Alive fills a dead board") << "ButtonAlive" << int(FillDead) << PlaneCells << PlaneCells;
        // A fair draw lies far inside 5,000 +- 500.
        QTest::newRow("Random mixes a dead board") << "ButtonRandom" << int(FillDead) << 4500 << 5500;
        QTest::newRow("Random mixes a live board") << "ButtonRandom" << int(FillAlive) << 4500 << 5500;
    }

    void resetButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, startKind);
        QFETCH(int, minLive);
        QFETCH(int, maxLive);
        FillBoard(static_cast<FillKind>(startKind));
        SimulationState.GenerationCount = 17;

        QTest::mouseClick(Form1->findChild<QPushButton *>(button), Qt::LeftButton);

        const int live = LiveCount();
        QVERIFY2(live >= minLive && live <= maxLive, qPrintable(QString::number(live)));
        QCOMPARE(SimulationState.GenerationCount, 0);
        QCOMPARE(BoardMismatch(), QString());
    }

    void stepButton()
    {
        LayPicture(QStringLiteral("OOO"), QPoint(20, 30));
        PaintWholeBoard();
        QTest::mouseClick(Form1->ButtonStep, Qt::LeftButton);
        QCOMPARE(LiveCells(), LiveCellsOf(QStringLiteral("O/O/O"), QPoint(21, 29)));
        QCOMPARE(SimulationState.GenerationCount, 1);
        QVERIFY(SimulationState.StopRequested);
        QCOMPARE(Form1->EditIterations->text().trimmed(), QStringLiteral("1"));
        QCOMPARE(BoardMismatch(), QString());
    }

    void runAndStopButtons()
    {
        LayPicture(QStringLiteral("OOO"), QPoint(20, 30));
        PaintWholeBoard();
        QTimer::singleShot(50, Form1, [] { QTest::mouseClick(Form1->ButtonStop, Qt::LeftButton); });
        QTest::mouseClick(Form1->ButtonRun, Qt::LeftButton);
        // The Run click returns when Stop has ended the run.
        QVERIFY(SimulationState.StopRequested);
        const int generations = SimulationState.GenerationCount;
        QVERIFY(generations > 0);
        QCOMPARE(Form1->EditIterations->text().trimmed(), QString::number(generations));
        const QString blinker = generations % 2 == 0 ? QStringLiteral("OOO") : QStringLiteral("O/O/O");
        QCOMPARE(LiveCells(), LiveCellsOf(blinker, generations % 2 == 0 ? QPoint(20, 30) : QPoint(21, 29)));
        QCOMPARE(BoardMismatch(), QString());
    }

    void stopButtonWhileIdle()
    {
        QTest::mouseClick(Form1->ButtonStop, Qt::LeftButton);
        QVERIFY(SimulationState.StopRequested);
        QCOMPARE(SimulationState.GenerationCount, 0);
    }

    void convertButton()
    {
        // 'a' is 97 = 1100001: bits 1, 0, 0, 0, 0, 1, 1 from the least
        // significant, laid along row 0, first copy in lime and red.
        Form1->EditTextEntered->setText(QStringLiteral("a"));
        QTest::mouseClick(Form1->ButtonConvertToBitPattern, Qt::LeftButton);
        const QList<QRgb> firstCopy{clLime, clRed, clRed, clRed, clRed, clLime, clLime};
        for (int x = 0; x < firstCopy.size(); ++x)
            QCOMPARE(PixelOfCell(x, 0), firstCopy[x] & RGB_MASK);
        QCOMPARE(PixelOfCell(7, 0), clWhite & RGB_MASK); // the second copy
        QCOMPARE(int(CurrentPlane[0][0]), 1);
        QCOMPARE(int(CurrentPlane[1][0]), 0);
        QCOMPARE(SimulationState.GenerationCount, 0);
    }

    void sliderChangesDelay()
    {
        Form1->TrackBar1->setValue(37);
        QCOMPARE(SimulationState.StepDelayMs, 37);
        Form1->TrackBar1->setValue(200);
        QCOMPARE(SimulationState.StepDelayMs, 200);
        Form1->TrackBar1->setValue(0);
        QCOMPARE(SimulationState.StepDelayMs, 0);
    }

    void pressTogglesCell_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("cell");
        // QTest takes the point (0, 0) for the centre of the widget.
        QTest::newRow("top edge of the first cell") << QPoint(3, 0) << QPoint(0, 0);
        QTest::newRow("left edge of the first cell") << QPoint(0, 4) << QPoint(0, 0);
        QTest::newRow("last pixel of a cell") << QPoint(39, 49) << QPoint(7, 9);
        QTest::newRow("first pixel of the next cell") << QPoint(40, 50) << QPoint(8, 10);
        QTest::newRow("bottom-right pixel") << QPoint(499, 499) << QPoint(99, 99);
    }

    void pressTogglesCell()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, cell);
        QTest::mouseClick(Form1->PaintBox1, Qt::LeftButton, {}, position);
        QCOMPARE(LiveCells(), QStringLiteral("(%1,%2)").arg(cell.x()).arg(cell.y()));
        QCOMPARE(BoardMismatch(), QString());
        QTest::mousePress(Form1->PaintBox1, Qt::RightButton, {}, position);
        QTest::mouseRelease(Form1->PaintBox1, Qt::RightButton, {}, position);
        QCOMPARE(LiveCells(), QString());
        QCOMPARE(BoardMismatch(), QString());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
