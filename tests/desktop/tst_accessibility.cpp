// What assistive technology reads of the window: every control's accessible
// name and description, and the order in which Tab reaches them. Also the
// application's identity that desktops read: name, version, icon, id.
#include "app/ApplicationIdentity.h"
#include "support/FormDriver.h"
#include "support/QtWarnings.h"
#include "app/Unit1.h"

#include <QAccessible>
#include <QIcon>
#include <QtTest>

namespace {

// Finds the control by object name; returns null when there is no such child, so the QVERIFY in
// controlsHaveNames fails instead of dereferencing null.
QAccessibleInterface *AccessibleOf(const QString &name)
{
    auto *control = Form1->findChild<QWidget *>(name);
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        FailOnWarnings();
        // The identity is set before the window opens; identityForTheDesktop checks what reached
        // the application and the window.
        SetApplicationIdentity();
        // One window serves every test function and is closed in cleanupTestCase.
        QVERIFY(OpenForm1());
    }

    void cleanupTestCase()
    {
        CloseForm1();
    }

    // Each control's name, as a screen reader says it, and its role; its
    // description is the layout's, and the tooltip says the same (but where
    // the tooltip says something live instead).
    void controlsHaveNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tipIsDescription");

        QTest::newRow("board") << "PaintBox1" << QAccessible::Client << "Board" << false;
        QTest::newRow("reset group") << "GroupBoxReset" << QAccessible::Grouping << "Reset" << true;
        QTest::newRow("Random") << "ButtonRandom" << QAccessible::Button << "Random" << true;
        QTest::newRow("Dead") << "ButtonDead" << QAccessible::Button << "Dead" << true;
        QTest::newRow("Alive") << "ButtonAlive" << QAccessible::Button << "Alive" << true;
        QTest::newRow("text box") << "EditTextEntered" << QAccessible::EditableText << "Text to convert" << true;
        QTest::newRow("Convert") << "ButtonConvertToBitPattern" << QAccessible::Button
                                 << "Convert Text to Bit Pattern" << true;
        QTest::newRow("control group") << "GroupBoxControl" << QAccessible::Grouping << "Control" << true;
        QTest::newRow("Run") << "ButtonRun" << QAccessible::Button << "Run" << true;
        QTest::newRow("Step") << "ButtonStep" << QAccessible::Button << "Step" << true;
        QTest::newRow("Stop") << "ButtonStop" << QAccessible::Button << "Stop" << true;
        QTest::newRow("counter") << "EditIterations" << QAccessible::EditableText << "Generations" << false;
        QTest::newRow("slider") << "TrackBar1" << QAccessible::Slider << "Pause after each generation (ms)" << false;
    }

    void controlsHaveNames()
    {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(bool, tipIsDescription);
        QAccessibleInterface *accessible = AccessibleOf(control);
        QVERIFY(accessible && accessible->isValid());
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        const QString description = accessible->text(QAccessible::Description);
        // The description must hold more than whitespace and must equal the widget's own
        // accessibleDescription.
        QVERIFY(!description.trimmed().isEmpty());
        QCOMPARE(description, Form1->findChild<QWidget *>(control)->accessibleDescription());
        // Only rows marked true demand that the tooltip match; board, counter and slider are
        // exempt.
        if (tipIsDescription)
            QCOMPARE(Form1->findChild<QWidget *>(control)->toolTip(), description);
    }

    void everyControlIsNamed()
    {
        // A control added to the layout later must get a name too.
        for (QWidget *control : Form1->findChildren<QWidget *>()) {
            // Skips Qt's internal children, hidden widgets and widgets whose names start with
            // Client; every other widget must have a non-blank accessible name.
            if (control->objectName().startsWith(QLatin1String("qt_")) || !control->isVisible()
                || control->objectName().startsWith(QLatin1String("Client")))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(control->objectName()));
        }
    }

    void tabReadsControlsInLayoutOrder()
    {
        // What a keyboard user hears going round the window with Tab.
        const QStringList expected = {
            "Random", "Dead", "Alive", "Convert Text to Bit Pattern", "Text to convert",
            "Run", "Step", "Stop", "Generations", "Pause after each generation (ms)", "Random",
        };
        // Focus only moves with Tab in an active window, so the test waits for activation, then
        // starts from Random.
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->ButtonRandom->setFocus(Qt::OtherFocusReason);
        QStringList heard;
        // Eleven reads: the ten controls, then Random again, showing that Tab wraps from the
        // slider back to the first control.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            heard << QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
            // The key goes to whichever widget holds focus; the next loop reads the widget it
            // moved to.
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(heard, expected);
    }

    void identityForTheDesktop()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Brevanor"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(BREVANOR_VERSION));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(BREVANOR_APP_ID));
        // Message boxes are titled with the name; the caption gets nothing added.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Brevanor"));
        // The caption is the name with one leading space, and the platform window's title reads
        // the same.
        QCOMPARE(Form1->windowTitle(), QStringLiteral(" Brevanor"));
        QCOMPARE(Form1->windowHandle()->title(), QStringLiteral(" Brevanor"));
        const QIcon icon = Form1->windowIcon();
        QVERIFY(!icon.isNull());
        // The icon must offer exactly three sizes: 16, 32 and 48 pixels square.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
