// Hostile input on the real window: huge and strange texts, presses far off
// the board, floods of Run clicks, clicks queued behind a pause, and
// exceptions thrown from inside a handler.
#include "engine/Board.h"
#include "view/BoardView.h"
#include "editing/Editing.h"
#include "app/ExceptionReport.h"
#include "control/Generations.h"
#include "support/PatternCodes.h"
#include "seeding/TextPattern.h"
#include "support/FormDriver.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <thread>

namespace {

constexpr int Cells = 100 * 100;

QRgb ShownColour(int x, int y)
{
    return Form1->PaintBox1->image().pixel(x * CellSize, y * CellSize);
}

// Every cell of the board and the screen as a seeding of codes leaves them,
// and the cursor at p x 7 x L; the first failing cell is named.
void VerifySeeding(const std::vector<unsigned char> &codes)
{
    QVERIFY(!codes.empty());
    QCOMPARE(qint64(SimulationState.PatternCursor), PatternCursorAfter(codes));
    QCOMPARE(SimulationState.PatternFirstPass, false);
    for (int v = 0; v < Cells; ++v) {
        const int x = v % 100;
        const int y = v / 100;
        bool firstPass = false;
        const bool set = PatternBitAt(codes, v, &firstPass);
        const QRgb colour = firstPass ? (set ? clLime : clRed) : (set ? clWhite : clBlack);
        if (CurrentPlane[x][y] != set || ShownColour(x, y) != colour)
            QFAIL(qPrintable(QStringLiteral("cell (%1,%2): value %3, colour %4, expected %5, %6")
                                 .arg(x).arg(y).arg(CurrentPlane[x][y]).arg(ShownColour(x, y), 0, 16)
                                 .arg(int(set)).arg(colour, 0, 16)));
    }
}

void VerifyBoardMatchesScreen()
{
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) {
            const std::uint8_t cell = CurrentPlane[x][y];
            QVERIFY2(cell <= 1, qPrintable(QStringLiteral("cell (%1,%2) holds %3").arg(x).arg(y).arg(cell)));
            const QRgb colour = ShownColour(x, y);
            const bool shownAlive = colour == clWhite || colour == clLime;
            const bool shownDead = colour == clBlack || colour == clRed;
            QVERIFY2(cell ? shownAlive : shownDead,
                     qPrintable(QStringLiteral("cell (%1,%2) holds %3 but shows %4").arg(x).arg(y).arg(cell).arg(colour, 0, 16)));
        }
}

std::vector<std::uint8_t> BoardCopy()
{
    return {&CurrentPlane[0][0], &CurrentPlane[0][0] + Cells};
}

void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks that another thread queues while this one is blocked, as the window
// system does while a pause blocks the program.
void QueueClicksLater(std::chrono::milliseconds after, std::vector<QAbstractButton *> buttons)
{
    std::this_thread::sleep_for(after);
    for (QAbstractButton *button : buttons)
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

// What each button press did, in order: its name, when it started, and the
// generation count when it had been handled.
struct Handled {
    QString button;
    qint64 startedMs;
    int generationAfter;
};

} // namespace

class HostileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(OpenForm1());
    }

    void cleanupTestCase()
    {
        CloseForm1();
    }

    void init()
    {
        FailOnWarnings();
        Form1->TrackBar1->setValue(0);
        SimulationState.StopRequested = false;
        Click(Form1->ButtonDead);
    }

    void pastedText_data()
    {
        QTest::addColumn<QString>("text");

        QString million;
        const QString phrase = QStringLiteral("Brevanor é ü \u05e9\u05dc\u05d5\u05dd \U0001F600 ");
        while (million.size() < 1'000'000)
            million += phrase;
        million.truncate(1'000'000);
        if (million.back().isHighSurrogate())
            million.back() = u'x';
        QTest::newRow("a million characters fill the board in the first pass") << million;

        QString control;
        for (char16_t code = 1; code < 32; ++code)
            control += QChar(code);
        control += QChar(0x7f);
        control += QChar(0x85);
        control += QChar(0x9b);
        QTest::newRow("control characters keep their codes") << control;
        QTest::newRow("one tab") << QStringLiteral("\t");
        QTest::newRow("right-to-left text becomes question marks")
            << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627");
        QTest::newRow("direction overrides among Latin letters") << QStringLiteral("ab\u202ecd\u202cef\u200f");
        QTest::newRow("characters outside the basic plane count once each")
            << QStringLiteral("\U0001F600\U0001D11E\U00010348a\U0010FFFD");
        QTest::newRow("combining marks count on their own") << QStringLiteral("e\u0301a\u0308\u200d");
        QTest::newRow("byte order mark and non-characters") << QStringLiteral("\ufeff\ufffe\uffff");
    }

    // The text is pasted into the box as a user would and converted by the
    // button; what reaches the board is the text the box holds.
    void pastedText()
    {
        QFETCH(QString, text);
        QLineEdit *box = Form1->EditTextEntered;
        Click(Form1->ButtonStep);
        const QString countShown = Form1->EditIterations->text();

        QApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), text.size());
        QCOMPARE(box->text(), text);

        Click(Form1->ButtonConvertToBitPattern);
        VerifySeeding(PatternCodesOf(text));
        QCOMPARE(SimulationState.GenerationCount, 0);
        QCOMPARE(Form1->EditIterations->text(), countShown);

        for (int i = 0; i < 3; ++i)
            Click(Form1->ButtonStep);
        VerifyBoardMatchesScreen();
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("3"));
        box->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    }

    // A text made only of unpaired surrogates cannot come from a paste
    // (the clipboard carries valid text), but the box can hold it.
    void unpairedSurrogates()
    {
        QString text;
        text += QChar(0xd800);
        text += u'a';
        text += QChar(0xdc00);
        text += QChar(0xdbff);
        Form1->EditTextEntered->setText(text);
        Click(Form1->ButtonConvertToBitPattern);
        VerifySeeding(PatternCodesOf(Form1->EditTextEntered->text()));
        Form1->EditTextEntered->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    }

    void pressAt_data()
    {
        QTest::addColumn<int>("X");
        QTest::addColumn<int>("Y");
        QTest::addColumn<QPoint>("toggled"); // (-1, -1): none

        const QPoint none(-1, -1);
        QTest::newRow("-1, inside") << -1 << 250 << none;
        QTest::newRow("inside, -1") << 250 << -1 << none;
        QTest::newRow("-4 truncates toward cell 0 but lies off the board") << -4 << -4 << none;
        QTest::newRow("500, inside") << 500 << 250 << none;
        QTest::newRow("inside, 500") << 250 << 500 << none;
        QTest::newRow("500, 500") << 500 << 500 << none;
        QTest::newRow("INT_MIN, 0") << INT_MIN << 0 << none;
        QTest::newRow("0, INT_MIN") << 0 << INT_MIN << none;
        QTest::newRow("INT_MAX, INT_MAX") << INT_MAX << INT_MAX << none;
        QTest::newRow("INT_MIN, INT_MAX") << INT_MIN << INT_MAX << none;
        QTest::newRow("INT_MAX, INT_MIN") << INT_MAX << INT_MIN << none;
        QTest::newRow("499, 499 is the last cell") << 499 << 499 << QPoint(99, 99);
    }

    // Presses reported at any 32-bit position: only one inside the area
    // changes anything, and never outside the board.
    void pressAt()
    {
        QFETCH(int, X);
        QFETCH(int, Y);
        QFETCH(QPoint, toggled);
        Click(Form1->ButtonRandom);
        const auto before = BoardCopy();
        const QImage shownBefore = Form1->PaintBox1->image();

        Form1->PaintBox1MouseDown(Qt::LeftButton, Qt::NoModifier, X, Y);

        auto expected = before;
        if (toggled != QPoint(-1, -1))
            expected[toggled.x() * 100 + toggled.y()] ^= 1;
        QCOMPARE(BoardCopy(), expected);
        if (toggled == QPoint(-1, -1))
            QCOMPARE(Form1->PaintBox1->image(), shownBefore);
        VerifyBoardMatchesScreen();
    }

    void pressEventAt_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QPoint>("toggled");

        const QPoint none(-1, -1);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("half a pixel left of the area") << QPointF(-0.5, 10) << none;
        QTest::newRow("half a pixel above the area") << QPointF(10, -0.5) << none;
        QTest::newRow("far beyond int to the right") << QPointF(1e12, 10) << none;
        QTest::newRow("far beyond int up and left") << QPointF(-1e12, -1e12) << none;
        QTest::newRow("infinite") << QPointF(infinity, -infinity) << none;
        QTest::newRow("not a number") << QPointF(nan, nan) << none;
        QTest::newRow("just inside the last cell") << QPointF(499.9, 499.9) << QPoint(99, 99);
    }

    // The drawing area turns any press position into one that lies on the
    // board or off it, never into an undefined number.
    void pressEventAt()
    {
        QFETCH(QPointF, position);
        QFETCH(QPoint, toggled);
        Click(Form1->ButtonRandom);
        const auto before = BoardCopy();

        QMouseEvent press(QEvent::MouseButtonPress, position, Form1->PaintBox1->mapToGlobal(QPointF(0, 0)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(Form1->PaintBox1, &press);

        auto expected = before;
        if (toggled != QPoint(-1, -1))
            expected[toggled.x() * 100 + toggled.y()] ^= 1;
        QCOMPARE(BoardCopy(), expected);
        VerifyBoardMatchesScreen();
    }

    // Run clicks during a run do not nest: each returns at once, computing
    // nothing, and one Stop ends the run.
    void floodOfRunClicks()
    {
        Click(Form1->ButtonRandom);
        constexpr int Flood = 200;
        int runClicksReturned = 0;
        int runClicksDuringRun = 0;
        bool computedInside = false;
        int countAtStop = -1;
        const auto afterRun = connect(Form1->ButtonRun, &QPushButton::clicked, this, [&] { ++runClicksReturned; });

        QTimer flood;
        flood.setInterval(0);
        connect(&flood, &QTimer::timeout, this, [&] {
            if (!IsRunning())
                return;
            if (runClicksDuringRun == Flood) {
                flood.stop();
                Click(Form1->ButtonStop);
                countAtStop = SimulationState.GenerationCount;
                return;
            }
            ++runClicksDuringRun;
            const int returnedBefore = runClicksReturned;
            const int countBefore = SimulationState.GenerationCount;
            Click(Form1->ButtonRun);
            // The handler of this click has already returned, with no
            // generation of its own: it ran no loop.
            computedInside |= runClicksReturned != returnedBefore + 1 || SimulationState.GenerationCount != countBefore;
            computedInside |= !IsRunning();
        });
        flood.start();
        Click(Form1->ButtonRun);
        disconnect(afterRun);

        QCOMPARE(runClicksDuringRun, Flood);
        QCOMPARE(runClicksReturned, Flood + 1);
        QVERIFY(!computedInside);
        QVERIFY(!IsRunning());
        QCOMPARE(SimulationState.GenerationCount, countAtStop);
        QCOMPARE(Form1->EditIterations->text(), QString::number(countAtStop));
        QVERIFY(countAtStop > 0);
    }

    void clicksQueuedDuringPause_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("behind a Step") << false;
        QTest::newRow("behind a generation of a run") << true;
    }

    // With a 200 ms pause, Alive and Step clicks queued during the pause are
    // handled after it, in the order they came: all cells born, then all dead
    // after the Step's generation.
    void clicksQueuedDuringPause()
    {
        QFETCH(bool, running);
        Form1->TrackBar1->setValue(200);
        QCOMPARE(SimulationState.StepDelayMs, 200);

        QElapsedTimer clock;
        std::vector<Handled> handled;
        std::vector<QMetaObject::Connection> connections;
        std::map<QAbstractButton *, qint64> started;
        for (QAbstractButton *button : {Form1->ButtonAlive, Form1->ButtonStep, Form1->ButtonRun}) {
            connections.push_back(connect(button, &QAbstractButton::pressed, this,
                                          [=, &clock, &started] { started[button] = clock.elapsed(); }));
            connections.push_back(connect(button, &QAbstractButton::clicked, this, [=, &handled, &started] {
                handled.push_back({button->text(), started[button], SimulationState.GenerationCount});
            }));
        }

        clock.start();
        std::thread queue(QueueClicksLater, std::chrono::milliseconds(60),
                          std::vector<QAbstractButton *>{Form1->ButtonAlive, Form1->ButtonStep});
        Click(running ? Form1->ButtonRun : Form1->ButtonStep);
        queue.join();
        if (!running)
            QTRY_COMPARE(handled.size(), size_t(3));
        for (const auto &connection : connections)
            disconnect(connection);

        QCOMPARE(handled.size(), size_t(3));
        // Connected after the form's handlers, so the Run click (which ends
        // last) is logged last.
        const QStringList expectedOrder = running ? QStringList{"Alive", "Step", "Run"} : QStringList{"Step", "Alive", "Step"};
        QStringList order;
        for (const Handled &entry : handled)
            order << entry.button;
        QCOMPARE(order, expectedOrder);
        const Handled &alive = running ? handled[0] : handled[1];
        const Handled &step = running ? handled[1] : handled[2];
        QVERIFY2(alive.startedMs >= 200, qPrintable(QString::number(alive.startedMs)));
        QCOMPARE(alive.generationAfter, 0);
        QVERIFY(step.startedMs >= alive.startedMs);
        QCOMPARE(step.generationAfter, 1);
        QVERIFY(!IsRunning());
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y)
                QCOMPARE(CurrentPlane[x][y], std::uint8_t(0));
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("1"));
    }

    // An exception thrown inside a handler's body shows the standard report,
    // and the state stays as the body left it.
    void exceptionFromHandler_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("message");
        QTest::newRow("std::runtime_error") << true << QStringLiteral("Out of cheese \u00e9");
        QTest::newRow("anything else") << false << QString();
    }

    void exceptionFromHandler()
    {
        QFETCH(bool, standard);
        QFETCH(QString, message);
        QString reportTitle, reportText;
        QMessageBox::Icon reportIcon = QMessageBox::NoIcon;
        int reports = 0;
        QTimer::singleShot(0, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                    ++reports;
                    reportTitle = box->windowTitle();
                    reportText = box->text();
                    reportIcon = box->icon();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });

        ReportExceptions([&] {
            FillBoard(FillAlive);
            if (standard)
                throw std::runtime_error(message.toLocal8Bit().toStdString());
            throw 42;
        });

        QCOMPARE(reports, 1);
        QCOMPARE(reportTitle, QGuiApplication::applicationDisplayName());
        QVERIFY(!reportTitle.isEmpty());
        QCOMPARE(reportText, message);
        QCOMPARE(reportIcon, QMessageBox::Critical);
        // The state as the body left it, and the window goes on.
        for (int x = 0; x < 100; ++x)
            QCOMPARE(CurrentPlane[x][x], std::uint8_t(1));
        VerifyBoardMatchesScreen();
        Click(Form1->ButtonStep);
        QCOMPARE(Form1->EditIterations->text(), QStringLiteral("1"));
        QCOMPARE(CurrentPlane[10][10], std::uint8_t(0));
    }
};

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
