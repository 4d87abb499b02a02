// The counter box: the number it is told, its tooltip, and its pictures,
// which must look like a line edit showing the same text.
#include "support/QtWarnings.h"
#include "widgets/CounterBox.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QtTest>
#include <climits>

namespace {

QImage Rendered(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the pixels darker than the box's base colour: the
// glyphs' ink.
QRect InkOf(const QImage &image, QRgb base)
{
    QRect ink;
    // Inside the frame, which is drawn in the palette's dark colours.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (qGray(image.pixel(x, y)) < qGray(base) - 60)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A plain read-only line edit like the box, for what it should look like.
struct PlainBox : QLineEdit
{
    PlainBox()
    {
        setReadOnly(true);
        setBackgroundRole(QPalette::Window);
        setAutoFillBackground(true);
    }
};

} // namespace

class CounterBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void showsTheCountFromItsFirstDigit_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one digit") << 7;
        QTest::newRow("wider than the box") << 2147483647;
        QTest::newRow("negative") << INT_MIN;
    }

    void showsTheCountFromItsFirstDigit()
    {
        QFETCH(int, count);
        CounterBox box;
        box.setReadOnly(true);
        box.resize(49, 21);
        box.setCount(count);
        QCOMPARE(box.text(), QString::number(count));
        QCOMPARE(box.cursorPosition(), 0);
        QVERIFY(box.updatesEnabled());
    }

    // The pictures stand where a line edit draws the same text, in the same
    // colours: the ink lies at the same place, give or take the pixel that
    // antialiasing and a cut glyph edge may move.
    void looksLikeALineEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("the start text") << " 0" << QSize(49, 21);
        QTest::newRow("four digits") << "1234" << QSize(49, 21);
        QTest::newRow("cut at the right") << "2147483647" << QSize(49, 21);
        QTest::newRow("minus") << "-15" << QSize(49, 21);
        QTest::newRow("a taller box") << "90" << QSize(80, 40);
    }

    void looksLikeALineEdit()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        CounterBox box;
        PlainBox plain;
        for (QLineEdit *edit : {static_cast<QLineEdit *>(&box), static_cast<QLineEdit *>(&plain)}) {
            edit->setReadOnly(true);
            edit->resize(size);
            edit->setText(text);
            edit->setCursorPosition(0);
        }
        const QRgb base = box.palette().color(QPalette::Base).rgb();
        const QImage pictures = Rendered(&box);
        const QImage drawn = Rendered(&plain);
        QCOMPARE(pictures.size(), drawn.size());
        const QRect ink = InkOf(pictures, base);
        const QRect expected = InkOf(drawn, base);
        QVERIFY(!ink.isEmpty());
        QVERIFY2((ink.topLeft() - expected.topLeft()).manhattanLength() <= 1
                     && (ink.bottomRight() - expected.bottomRight()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("ink at %1,%2 %3x%4, a line edit's at %5,%6 %7x%8")
                                .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
        // The frame and the background around the text are the line edit's.
        for (const QPoint at : {QPoint(0, 0), QPoint(1, size.height() / 2), QPoint(size.width() - 1, size.height() - 1),
                                QPoint(size.width() / 2, 0)})
            QCOMPARE(pictures.pixel(at), drawn.pixel(at));
    }

    // A new font makes new pictures: the digits grow with it.
    void followsItsLook()
    {
        CounterBox box;
        box.setReadOnly(true);
        box.resize(80, 40);
        box.setCount(88);
        const QRgb base = box.palette().color(QPalette::Base).rgb();
        const int before = InkOf(Rendered(&box), base).height();
        QFont larger = box.font();
        larger.setPixelSize(24);
        box.setFont(larger);
        const int after = InkOf(Rendered(&box), base).height();
        QVERIFY2(after > before + 4, qPrintable(QStringLiteral("%1 then %2 pixels high").arg(before).arg(after)));
    }

    // With the focus, or a selection, the box is any line edit: the cursor
    // and the selection show.
    void selectionShowsAsInALineEdit()
    {
        CounterBox box;
        box.setReadOnly(true);
        box.resize(49, 21);
        box.setCount(123);
        const QImage unselected = Rendered(&box);
        box.selectAll();
        const QImage selected = Rendered(&box);
        const QColor highlight = box.palette().color(QPalette::Highlight);
        int highlighted = 0;
        for (int y = 0; y < selected.height(); ++y)
            for (int x = 0; x < selected.width(); ++x)
                highlighted += selected.pixelColor(x, y) == highlight;
        QVERIFY(unselected != selected);
        QVERIFY(highlighted > 20);
    }

    void toolTipGivesTheWholeCount_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");

        QTest::newRow("blanks around the text left out") << "Count" << " 0 " << "Count: 0";
        QTest::newRow("a blank text: the description alone") << "Count" << "  " << "Count";
        QTest::newRow("no description: the text alone") << "" << "12345678" << "12345678";
    }

    void toolTipGivesTheWholeCount()
    {
        QFETCH(QString, description);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QCOMPARE(CounterBox::ToolTipFor(description, text), tip);
        CounterBox box;
        box.resize(49, 21);
        box.setAccessibleDescription(description);
        box.setText(text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QHelpEvent help(QEvent::ToolTip, box.rect().center(), box.mapToGlobal(box.rect().center()));
        QCoreApplication::sendEvent(&box, &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }
};

QTEST_MAIN(CounterBoxTest)
#include "tst_counterbox.moc"
