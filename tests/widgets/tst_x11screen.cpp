// The real window on a real X server (run under Xvfb): what the server shows
// after each generation, read back from the server, against what Qt paints.
// On X11 the changed cells and the count skip Qt's backing store and go
// straight into the window; the server's pixels must still be Qt's, count
// after count, and Qt's own copy must be brought up to date before Qt shows
// it again.
#include "engine/Board.h"
#include "view/BoardView.h"
#include "control/Generations.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"
#include "editing/Editing.h"
#include "widgets/PlacingPreview.h"

#include <QBackingStore>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <climits>

namespace {

QImage Rgb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// The area of widget as the X server shows it in the window.
QImage OnServer(const QWidget *widget)
{
    const QPoint at = widget->mapTo(Form1, QPoint(0, 0));
    return Rgb(Form1->screen()->grabWindow(Form1->winId(), at.x(), at.y(), widget->width(), widget->height()));
}

// The area of widget in Qt's backing store of the window.
QImage InBackingStore(const QWidget *widget)
{
    const auto *store = dynamic_cast<const QImage *>(Form1->backingStore()->paintDevice());
    if (!store)
        return {};
    const qreal ratio = store->devicePixelRatio();
    const QRect area(widget->mapTo(Form1, QPoint(0, 0)) * ratio, widget->size() * ratio);
    return store->copy(area).convertToFormat(QImage::Format_RGB32);
}

// Shows count as a generation does, from count - 1.
void GenerationTo(int count)
{
    SimulationState.GenerationCount = count == INT_MIN ? INT_MAX : count - 1;
    RunOneGeneration();
}

} // namespace

class X11ScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        FailOnWarnings();
        SubstituteLayoutFont();
        Form1 = new TForm1;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        SimulationState.StepDelayMs = 0;
        GenerationTo(1);
        QCOMPARE(OnServer(Form1->EditIterations), Rgb(Form1->EditIterations->grab()));
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        delete Form1;
        Form1 = nullptr;
    }

    void init() { FailOnWarnings(); }

    void countsAndCellsOnTheServer_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("one generation after another") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("more digits, then fewer") << QList<int>{8, 9, 10, 99, 100, 1000, 5, 10000, 42};
        QTest::newRow("wider than the box") << QList<int>{2147483647, 1999999999, 7};
        QTest::newRow("a wrap to the negative and back")
            << QList<int>{2147483647, INT_MIN, -2147483647, 3, 0, 1};
    }

    void countsAndCellsOnTheServer()
    {
        QFETCH(QList<int>, counts);
        QCoreApplication::processEvents();
        for (const int count : counts) {
            GenerationTo(count);
            QCOMPARE(Form1->EditIterations->text(), QString::number(count));
            QCOMPARE(OnServer(Form1->EditIterations), Rgb(Form1->EditIterations->grab()));
            QCOMPARE(OnServer(Form1->PaintBox1), Rgb(Form1->PaintBox1->grab()));
        }
    }

    // While a preview shows, a generation's cells go through Qt, which draws
    // the preview over them; once it is let go, straight to the server again.
    void previewOverTheCellsOnTheServer()
    {
        auto *preview = Form1->PaintBox1->findChild<PlacingPreview *>();
        QVERIFY(preview);
        FillBoard(FillRandom);
        // Wide enough that every generation changes cells under it.
        std::vector<std::pair<int, int>> block;
        for (int x = 30; x < 70; ++x)
            for (int y = 30; y < 70; ++y)
                block.emplace_back(x, y);
        preview->showCells(block);
        QCoreApplication::processEvents();
        for (int generation = 0; generation < 5; ++generation) {
            RunOneGeneration();
            QCOMPARE(OnServer(Form1->PaintBox1), Rgb(Form1->PaintBox1->grab()));
        }
        preview->clear();
        QCOMPARE(OnServer(Form1->PaintBox1), Rgb(Form1->PaintBox1->grab()));
        for (int generation = 0; generation < 5; ++generation) {
            RunOneGeneration();
            QCOMPARE(OnServer(Form1->PaintBox1), Rgb(Form1->PaintBox1->grab()));
        }
    }

    // A whole-board paint, as an undo makes, shows its count with the
    // board; the next generation's count is shown as ever.
    void countWithWholeBoardBetween()
    {
        GenerationTo(125);
        {
            const PaintBatch batch;
            SimulationState.GenerationCount = 124;
            PaintWholeBoard();
            ShowCountInCounterBox();
        }
        QCOMPARE(OnServer(Form1->EditIterations), Rgb(Form1->EditIterations->grab()));
        GenerationTo(125);
        QCOMPARE(OnServer(Form1->EditIterations), Rgb(Form1->EditIterations->grab()));
    }

    // The count went straight to the server, and Qt's copy lags behind it
    // until a whole-board paint, which an expose or a scroll makes: then Qt
    // may show its copy again.
    void backingStoreBroughtUpToDate()
    {
#if !BREVANOR_X11_FAST_PATH
        QSKIP("built without the X11 fast path: everything goes through the backing store");
#endif
        GenerationTo(500);
        Form1->FormPaint();
        QCOMPARE(InBackingStore(Form1->EditIterations), Rgb(Form1->EditIterations->grab()));
        GenerationTo(501);
        const QImage shown = Rgb(Form1->EditIterations->grab());
        QCOMPARE(OnServer(Form1->EditIterations), shown);
        QVERIFY2(InBackingStore(Form1->EditIterations) != shown, "the count did not skip the backing store");
        Form1->FormPaint();
        QCOMPARE(InBackingStore(Form1->EditIterations), shown);
        QCOMPARE(OnServer(Form1->EditIterations), shown);
    }
};

QTEST_MAIN(X11ScreenTest)
#include "tst_x11screen.moc"
