// The counter box's panel drawn from a kept picture must look exactly as the
// style draws it, in every state, also after the picture is reused or
// redrawn for a new size.
#include "CachedPanelStyle.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// A line edit over its own background, as the counter box is set up.
void SetUpBox(QLineEdit &box)
{
    box.setBackgroundRole(QPalette::Window);
    box.setAutoFillBackground(true);
    box.resize(49, 21);
}

} // namespace

class CachedPanelStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void looksAsTheStyleDraws_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QSize>("resizeTo");
        QTest::addColumn<bool>("disableLater");
        QTest::newRow("read-only, as the counter") << true << true << QSize() << false;
        QTest::newRow("editable") << false << true << QSize() << false;
        QTest::newRow("disabled") << true << false << QSize() << false;
        QTest::newRow("resized after the first paints") << true << true << QSize(80, 30) << false;
        QTest::newRow("disabled after the first paints") << true << true << QSize() << true;
    }

    void looksAsTheStyleDraws()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, enabled);
        QFETCH(QSize, resizeTo);
        QFETCH(bool, disableLater);

        QLineEdit plain;
        QLineEdit cached;
        CachedPanelStyle style;
        cached.setStyle(&style);
        for (QLineEdit *box : {&plain, &cached}) {
            SetUpBox(*box);
            box->setReadOnly(readOnly);
            box->setEnabled(enabled);
        }
        // Several paints: the first draws the picture, the later reuse it.
        const QStringList texts = {QStringLiteral("1"), QStringLiteral("42"), QStringLiteral("-2147483648")};
        for (const QString &text : texts) {
            plain.setText(text);
            cached.setText(text);
            QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
        }
        for (QLineEdit *box : {&plain, &cached}) {
            if (resizeTo.isValid())
                box->resize(resizeTo);
            if (disableLater)
                box->setEnabled(false);
        }
        QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
    }

    void otherWidgetsAreLeftToTheStyle()
    {
        // Without a background of its own, what lies under the panel is not
        // known: the style draws it as always.
        QLineEdit plain;
        QLineEdit cached;
        CachedPanelStyle style;
        cached.setStyle(&style);
        for (QLineEdit *box : {&plain, &cached}) {
            box->resize(49, 21);
            box->setText(QStringLiteral("7"));
        }
        QCOMPARE(cached.grab().toImage(), plain.grab().toImage());
    }
};

QTEST_MAIN(CachedPanelStyleTest)
#include "tst_cachedpanelstyle.moc"
