// The group boxes as drawn on a screen of any scale (QT_SCALE_FACTOR): the
// caption set into the frame's top line, which runs at half the caption's
// height; no control on or across a frame line; the whole frame in view in
// the window. Run once per scale factor.
#include "support/FormDriver.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QGroupBox>
#include <QtTest>
#include <cmath>

namespace {

// The group box without its controls (background, frame and caption), in
// device pixels.
QImage FramePicture(QGroupBox *box)
{
    const qreal ratio = box->devicePixelRatioF();
    QImage picture(box->size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    box->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return picture;
}

// Every device pixel that a logical rectangle covers at least in part.
QRect DeviceRect(const QRect &logical, qreal ratio)
{
    const QPoint topLeft(int(std::floor(logical.left() * ratio)), int(std::floor(logical.top() * ratio)));
    const QPoint bottomRight(int(std::ceil((logical.right() + 1) * ratio)) - 1,
                             int(std::ceil((logical.bottom() + 1) * ratio)) - 1);
    return QRect(topLeft, bottomRight);
}

QString Hex(QRgb colour)
{
    return QStringLiteral("#%1").arg(colour & RGB_MASK, 6, 16, QLatin1Char('0'));
}

} // namespace

class GroupBoxTest : public QObject
{
    Q_OBJECT

private:
    qreal Ratio = 1;

private slots:
    void initTestCase()
    {
        FailOnWarnings();
        QVERIFY(OpenForm1());
        Ratio = Form1->devicePixelRatioF();
    }

    void cleanupTestCase()
    {
        CloseForm1();
    }

    void frameAndCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Reset") << "GroupBoxReset";
        QTest::newRow("Control") << "GroupBoxControl";
    }

    void frameAndCaption()
    {
        QFETCH(QString, name);
        auto *box = Form1->findChild<QGroupBox *>(name);
        QVERIFY(box);
        const QImage picture = FramePicture(box);
        const QRgb background = box->palette().color(QPalette::Window).rgb() & RGB_MASK;
        const auto pixel = [&](int x, int y) { return picture.pixel(x, y) & RGB_MASK; };
        const auto device = [&](qreal logical) { return int(std::floor(logical * Ratio)); };

        // The top line, seen left of the caption: its first row at half the
        // caption's height.
        const int captionHeight = box->fontMetrics().height();
        const int half = captionHeight / 2;
        const int column = device(4);
        int top = 0;
        while (top < picture.height() && pixel(column, top) == background)
            ++top;
        QVERIFY2(top >= device(half) && top <= int(std::ceil(half * Ratio)),
                 qPrintable(QStringLiteral("the frame's top line starts at device row %1, not at %2 (half of "
                                           "a caption %3 high)").arg(top).arg(half * Ratio).arg(captionHeight)));
        // The line's rows there, top to bottom: its pattern across.
        QList<QRgb> line;
        for (int y = top; y < picture.height() && pixel(column, y) != background; ++y)
            line << pixel(column, y);
        const auto onLine = [&](int x) {
            for (int i = 0; i < line.size(); ++i)
                if (pixel(x, top + i) != line[i])
                    return false;
            return true;
        };

        // The other three lines lie on the box's edges.
        const int middleRow = picture.height() / 2;
        const int middleColumn = picture.width() / 2;
        QVERIFY2(pixel(0, middleRow) != background, "no left line on the box's first column");
        QVERIFY2(pixel(picture.width() - 1, middleRow) != background, "no right line on the box's last column");
        QVERIFY2(pixel(middleColumn, picture.height() - 1) != background, "no bottom line on the box's last row");

        // The top line breaks where the caption stands, a few pixels in from
        // the left, and the caption's letters reach above and below it.
        int gapStart = column;
        while (gapStart < picture.width() && onLine(gapStart))
            ++gapStart;
        int gapEnd = gapStart;
        while (gapEnd < picture.width() && !onLine(gapEnd))
            ++gapEnd;
        QVERIFY2(gapStart <= device(10) && gapEnd < picture.width() - device(10),
                 qPrintable(QStringLiteral("the top line breaks from device column %1 to %2")
                                .arg(gapStart).arg(gapEnd)));
        QVERIFY2(gapEnd - gapStart >= box->fontMetrics().horizontalAdvance(box->title()) * Ratio,
                 "the break in the top line is narrower than the caption");
        int inkTop = picture.height();
        int inkBottom = -1;
        for (int x = gapStart; x < gapEnd; ++x)
            for (int y = 0; y < device(16); ++y)
                if (pixel(x, y) != background) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
        QVERIFY2(inkTop < top && inkBottom > top,
                 qPrintable(QStringLiteral("the caption spans device rows %1 to %2, not across the line at %3")
                                .arg(inkTop).arg(inkBottom).arg(top)));

        // No control lies on a frame line or the caption, nor touches one:
        // beneath each control and one device pixel around it there is only
        // background.
        const QList<QWidget *> controls = box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QVERIFY(controls.size() >= 4);
        for (QWidget *control : controls) {
            const QRect around = DeviceRect(control->geometry(), Ratio).adjusted(-1, -1, 1, 1);
            QVERIFY(picture.rect().contains(around));
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x)
                    if (pixel(x, y) != background)
                        QFAIL(qPrintable(QStringLiteral("%1 lies on or next to the frame or caption: device "
                                                        "pixel (%2, %3) is %4")
                                             .arg(control->objectName()).arg(x).arg(y).arg(Hex(pixel(x, y)))));
        }

        // The whole frame and caption are in view: the window shows every
        // pixel of them that no control covers.
        const QImage window = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect shown = DeviceRect(QRect(box->mapTo(Form1, QPoint(0, 0)), box->size()), Ratio);
        const QPoint offset = shown.topLeft();
        QVERIFY2(window.rect().contains(QRect(offset, picture.size())),
                 qPrintable(QStringLiteral("the box's %1 x %2 device pixels at (%3, %4) do not fit the "
                                           "window's %5 x %6")
                                .arg(picture.width()).arg(picture.height()).arg(offset.x()).arg(offset.y())
                                .arg(window.width()).arg(window.height())));
        QRegion covered;
        for (QWidget *control : controls)
            covered += DeviceRect(control->geometry(), Ratio);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (pixel(x, y) != background && !covered.contains(QPoint(x, y))
                    && (window.pixel(offset + QPoint(x, y)) & RGB_MASK) != pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) of the box shows %3 in the window, "
                                                    "not %4")
                                         .arg(x).arg(y).arg(Hex(window.pixel(offset + QPoint(x, y))))
                                         .arg(Hex(pixel(x, y)))));
    }

    void resetBoxEndsOnTheLastColumn()
    {
        // The content reaches 721 pixels across: the Reset box's right line
        // is the client area's last column, on screen.
        QCOMPARE(Form1->GroupBoxReset->mapTo(Form1, QPoint(Form1->GroupBoxReset->width() - 1, 0)).x(), 720);
        QCOMPARE(Form1->width(), 721);
        const QImage window = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = Form1->palette().color(QPalette::Window).rgb() & RGB_MASK;
        const int row = int(std::lround((16 + 80) * Ratio));
        QVERIFY((window.pixel(window.width() - 1, row) & RGB_MASK) != background);
    }
};

QTEST_MAIN(GroupBoxTest)
#include "tst_groupboxes.moc"
