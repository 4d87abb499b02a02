// Where the main window opens: at its stored position (249, 128) when its
// frame fits the screen's available area there, else moved by the least
// distance that makes it fit; and where its frame cannot fit the area at
// all, at the largest size that fits, its client area scrolling.
// The window part runs once per screen and scale (see CMakeLists.txt).
#include "support/FormDriver.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"
#include "platform/WindowPlacement.h"

#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <cmath>

namespace {

const QPoint StoredPosition(249, 128);

// What one axis of the frame must satisfy: its start where the layout
// stores it when it fits the area there, else at the area's edge that it
// crossed (the least move), else, larger than the area, at the area's start.
// At a fractional scale a logical position may lie between device pixels,
// and the window system's position, in device pixels, reads back rounded:
// slack allows that.
QString AxisProblem(const char *axis, int stored, int start, int size, int areaStart, int areaSize, int slack)
{
    const int areaEnd = areaStart + areaSize;
    int expected = stored;
    if (size > areaSize)
        expected = areaStart;
    else if (stored < areaStart)
        expected = areaStart;
    else if (stored + size > areaEnd)
        expected = areaEnd - size;
    if (std::abs(start - expected) <= slack && start >= areaStart && (size > areaSize || start + size <= areaEnd))
        return {};
    return QStringLiteral("%1 starts at %2, not %3 (frame %4 long, stored at %5, area %6 to %7); ")
        .arg(QLatin1String(axis)).arg(start).arg(expected).arg(size).arg(stored).arg(areaStart).arg(areaEnd);
}

} // namespace

class PlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FailOnWarnings();
    }

    void fittedPosition_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");

        const QSize stored(744, 568);
        QTest::newRow("fits where stored") << QRect({249, 128}, stored) << QRect(0, 0, 1366, 768) << QPoint(249, 128);
        QTest::newRow("past the bottom: up by the overlap")
            << QRect({249, 128}, stored) << QRect(0, 0, 1093, 614) << QPoint(249, 46);
        QTest::newRow("past the right, higher than the area")
            << QRect({249, 128}, stored) << QRect(0, 0, 960, 540) << QPoint(216, 0);
        QTest::newRow("above and left of the area") << QRect({-50, -20}, stored) << QRect(0, 0, 1366, 768)
                                                    << QPoint(0, 0);
        QTest::newRow("wider and higher than the area")
            << QRect(249, 128, 1000, 700) << QRect(0, 0, 800, 600) << QPoint(0, 0);
        QTest::newRow("exactly the area's size") << QRect(249, 128, 800, 600) << QRect(0, 0, 800, 600)
                                                 << QPoint(0, 0);
        QTest::newRow("exactly fits where stored") << QRect({249, 128}, stored) << QRect(0, 0, 993, 696)
                                                   << QPoint(249, 128);
        QTest::newRow("one pixel past the corner") << QRect({249, 128}, stored) << QRect(0, 0, 992, 695)
                                                   << QPoint(248, 127);
        QTest::newRow("higher only, in an area below a panel")
            << QRect(249, 128, 744, 700) << QRect(0, 27, 1366, 600) << QPoint(249, 27);
        QTest::newRow("wider only, in an area right of a panel")
            << QRect(249, 128, 900, 400) << QRect(100, 0, 800, 600) << QPoint(100, 128);
        QTest::newRow("on a screen to the right of the stored position")
            << QRect({249, 128}, stored) << QRect(1366, 0, 1920, 1080) << QPoint(1366, 128);
    }

    void fittedPosition()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(FittedPosition(frame, available), expected);
    }

    // Where Qt scales, the fit is made in device pixels: margins and areas
    // as Qt reports them, in logical pixels rounded from device ones.
    void fittedDevicePosition_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPoint>("expected");

        const QSize size(721, 516);
        // openbox's frame: borders of 1 device pixel, a title bar of 20
        // and a bottom edge of 5.
        QTest::newRow("unscaled: as FittedPosition")
            << QRect({250, 148}, size) << QMargins(1, 20, 1, 5) << QRect(0, 0, 1366, 768) << QPoint() << 1.0
            << QPoint(249, 128);
        QTest::newRow("unscaled, past the bottom")
            << QRect({250, 148}, size) << QMargins(1, 20, 1, 5) << QRect(0, 0, 1366, 600) << QPoint() << 1.0
            << QPoint(249, 59);
        // 2560 x 1728 at 2.7: borders read 0, the title bar 7, the bottom
        // 2. Fitted in logical pixels the frame would start at 227, device
        // pixel 613, and end at 2562; at 226 it ends at 2559.
        QTest::newRow("2.7, borders that read 0")
            << QRect({249, 135}, size) << QMargins(0, 7, 0, 2) << QRect(0, 0, 948, 640) << QPoint() << 2.7
            << QPoint(226, 114);
        QTest::newRow("2, past the right and the bottom")
            << QRect({250, 138}, size) << QMargins(1, 10, 1, 3) << QRect(0, 0, 960, 540) << QPoint() << 2.0
            << QPoint(237, 11);
        QTest::newRow("2, on a screen right of another")
            << QRect({1616, 138}, size) << QMargins(1, 10, 1, 3) << QRect(1366, 0, 960, 540) << QPoint(1366, 0)
            << 2.0 << QPoint(1603, 11);
        QTest::newRow("3, no frame") << QRect({249, 128}, size) << QMargins() << QRect(0, 0, 853, 576) << QPoint()
                                     << 3.0 << QPoint(132, 60);
        QTest::newRow("2.7, fits where stored")
            << QRect({249, 135}, size) << QMargins(0, 7, 0, 2) << QRect(0, 0, 1422, 1000) << QPoint() << 2.7
            << QPoint(249, 128);
        QTest::newRow("2.7, larger than the area")
            << QRect({249, 135}, size) << QMargins(0, 7, 0, 2) << QRect(0, 0, 711, 400) << QPoint() << 2.7
            << QPoint(0, 0);
    }

    void fittedDevicePosition()
    {
        QFETCH(QRect, client);
        QFETCH(QMargins, margins);
        QFETCH(QRect, available);
        QFETCH(QPoint, origin);
        QFETCH(qreal, ratio);
        QFETCH(QPoint, expected);
        QCOMPARE(FittedDevicePosition(client, margins, available, origin, ratio), expected);
    }

    // The largest client area whose frame fits the area, in device pixels
    // where Qt scales.
    void fittedClientSize_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("expected");

        const QSize size(721, 516);
        QTest::newRow("fits: as it is") << QRect({250, 148}, size) << QMargins(1, 20, 1, 5)
                                        << QRect(0, 0, 1366, 768) << QPoint() << 1.0 << size;
        QTest::newRow("exactly fits") << QRect({250, 148}, size) << QMargins(1, 20, 1, 5)
                                      << QRect(0, 0, 723, 541) << QPoint() << 1.0 << size;
        QTest::newRow("a pixel too high and too wide") << QRect({250, 148}, size) << QMargins(1, 20, 1, 5)
                                                       << QRect(0, 0, 722, 540) << QPoint() << 1.0 << QSize(720, 515);
        QTest::newRow("wider and higher than the area") << QRect(249, 128, 1000, 700) << QMargins(1, 20, 1, 5)
                                                        << QRect(0, 0, 800, 600) << QPoint() << 1.0 << QSize(798, 575);
        // 1366 x 768 at 1.5: openbox's 1, 20 and 5 device pixels read 1, 13
        // and 3. 743 device pixels are left, whose 495 logical ones would
        // end halfway in a pixel.
        QTest::newRow("1.5 on 1366 x 768") << QRect({282, 13}, size) << QMargins(1, 13, 1, 3)
                                           << QRect(0, 0, 911, 512) << QPoint() << 1.5 << QSize(721, 494);
        QTest::newRow("1.25, a length ending halfway passed over")
            << QRect({0, 0}, size) << QMargins() << QRect(0, 0, 2000, 502) << QPoint() << 1.25 << QSize(721, 501);
        QTest::newRow("2.7, borders that read 0")
            << QRect({0, 7}, size) << QMargins(0, 7, 0, 2) << QRect(0, 0, 711, 400) << QPoint() << 2.7
            << QSize(710, 390);
        QTest::newRow("2, on a screen right of another")
            << QRect({1367, 10}, size) << QMargins(1, 10, 1, 3) << QRect(1366, 0, 683, 384) << QPoint(1366, 0)
            << 2.0 << QSize(681, 371);
        QTest::newRow("3, no frame") << QRect({0, 0}, size) << QMargins() << QRect(0, 0, 700, 400) << QPoint()
                                     << 3.0 << QSize(700, 400);
    }

    void fittedClientSize()
    {
        QFETCH(QRect, client);
        QFETCH(QMargins, margins);
        QFETCH(QRect, available);
        QFETCH(QPoint, origin);
        QFETCH(qreal, ratio);
        QFETCH(QSize, expected);
        const QSize fitted = FittedClientSize(client, margins, available, origin, ratio);
        QCOMPARE(fitted, expected);
        // And so placed, the frame lies in the area, device pixel for device pixel.
        const QPoint at = FittedDevicePosition(QRect(client.topLeft(), fitted), margins, available, origin, ratio);
        const auto device = [&](int logical, int from) { return from + qRound((logical - from) * ratio); };
        QVERIFY(at.y() >= available.top());
        QVERIFY(device(at.y() + margins.top(), origin.y()) + std::ceil(fitted.height() * ratio - 1e-9)
                    + (margins.isNull() ? 0 : std::ceil((margins.bottom() + 0.5) * ratio) - 1)
                <= device(available.bottom() + 1, origin.y()));
    }

    void windowOpensInTheAvailableArea()
    {
        QVERIFY(OpenForm1());
        const auto close = qScopeGuard([] { CloseForm1(); });
        const QRect area = Form1->screen()->availableGeometry();
        const QRect frame = Form1->frameGeometry();
        QVERIFY2(frame.contains(Form1->geometry()), "the frame holds the window");
        const qreal ratio = Form1->devicePixelRatioF();
        const int slack = ratio == std::floor(ratio) ? 0 : 1;
        const QString problem =
            AxisProblem("x", StoredPosition.x(), frame.x(), frame.width(), area.x(), area.width(), slack)
            + AxisProblem("y", StoredPosition.y(), frame.y(), frame.height(), area.y(), area.height(), slack);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("on %1 x %2 at scale %3: %4")
                                .arg(area.width()).arg(area.height()).arg(Form1->devicePixelRatioF())
                                .arg(problem)));
        const QSize content(721, 516);
        const QMargins margins = Form1->windowHandle()->frameMargins();
        const bool fits = content.width() + margins.left() + margins.right() <= area.width()
            && content.height() + margins.top() + margins.bottom() <= area.height();
        QScrollBar *across = Form1->ClientScroller->horizontalScrollBar();
        QScrollBar *down = Form1->ClientScroller->verticalScrollBar();
        if (fits) {
            // The client area keeps the layout's size, whatever the move.
            QCOMPARE(Form1->size(), content);
            QVERIFY(!across->isVisible() && !down->isVisible());
            return;
        }
        // Too high for the area: the largest height that fits, and room
        // beside the content for the one scroll bar that the client area
        // then shows.
        QVERIFY2(frame.bottom() <= area.bottom() && frame.top() >= area.top(),
                 qPrintable(QStringLiteral("the frame %1 to %2 in the area %3 to %4")
                                .arg(frame.top()).arg(frame.bottom()).arg(area.top()).arg(area.bottom())));
        QVERIFY(Form1->height() < content.height());
        QVERIFY(frame.height() >= area.height() - 2);
        QVERIFY(down->isVisible());
        QVERIFY(!across->isVisible());
        QCOMPARE(Form1->width(), content.width() + down->width());
        // The client area scrolls down to the board's last row and the
        // controls' lowest edge.
        down->setValue(down->maximum());
        const QWidget *viewport = Form1->ClientScroller->viewport();
        QCOMPARE(Form1->PaintBox1->mapTo(viewport, QPoint(0, 500)).y(), viewport->height());
    }
};

QTEST_MAIN(PlacementTest)
#include "tst_placement.moc"
