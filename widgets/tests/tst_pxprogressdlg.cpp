/*
 * Tests a progress dialog whose bar sweeps from 0 to its maximum and starts again, and which the
 * user cannot close. The step logic is checked by calling the onTimer slot directly, with no
 * waiting, while separate tests let the real timer run through the event loop. Each dialog is
 * given the address of a caller's cancel flag, which has to outlive it, so the flag is declared
 * first in every test.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "pxmodaldriver.h"
#include "pxprogressdlg.h"

enum Attempt { PressEscape, CloseWindow, CallDone, ClickCancel, CallReject };
// Lets the enum travel through QVariant, which addColumn() and QFETCH need for the test table.
Q_DECLARE_METATYPE(Attempt)

static QProgressBar *barOf(PxProgressDlg &dlg)
{
    return dlg.findChild<QProgressBar *>(QStringLiteral("progressBar"));
}

// Going through the meta-object reaches the slot by name whatever its access level. Within one
// thread the call is direct, so the bar has already moved when this returns.
static void tick(PxProgressDlg &dlg)
{
    QMetaObject::invokeMethod(&dlg, "onTimer");
}

class tst_PxProgressDlg : public QObject
{
    Q_OBJECT
private slots:
    void constructorClearsCancelFlag();
    void sweepStep_data();
    void sweepStep();
    void fullSweepTakes21Ticks();
    void barMovesOnlyWhileEventsArePumped();
    void barSweepsWhileHidden();
    void userCannotClose_data();
    void userCannotClose();
    void inProcessAfterFirstShow();
    void captionMessageAndButton();
};

// The flag starts as true on purpose, so a value left over from an earlier run must be cleared by
// the constructor. The result is -1 before the dialog has been shown.
void tst_PxProgressDlg::constructorClearsCancelFlag()
{
    bool cancel = true;
    PxProgressDlg dlg(&cancel);
    QVERIFY(!cancel);
    QCOMPARE(dlg.result(), -1);
}

// A tick adds 5, unless that would pass the maximum, in which case the bar goes to 0. With a
// maximum of 102, 97 + 5 is exactly 102 and is shown, but 98 + 5 is 103 and wraps.
void tst_PxProgressDlg::sweepStep_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("start") << 100 << 0 << 5;
    QTest::newRow("last step reaches the maximum") << 100 << 95 << 100;
    QTest::newRow("maximum wraps to 0") << 100 << 100 << 0;
    QTest::newRow("within 4 of the maximum snaps and wraps") << 100 << 96 << 0;
    QTest::newRow("uneven maximum: 97 of 102 steps to 102") << 102 << 97 << 102;
    QTest::newRow("uneven maximum: 98 of 102 wraps") << 102 << 98 << 0;
    QTest::newRow("uneven maximum: 100 of 103 wraps") << 103 << 100 << 0;
}

void tst_PxProgressDlg::sweepStep()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, expected);
    bool cancel = false;
    PxProgressDlg dlg(&cancel);
    QProgressBar *bar = barOf(dlg);
    bar->setMaximum(maximum);
    bar->setValue(value);
    tick(dlg);
    QCOMPARE(bar->value(), expected);
}

// Twenty ticks lead from 5 to 100 and the 21st returns to 0. No events are processed in the loop,
// so the dialog's own timer cannot slip in an extra step.
void tst_PxProgressDlg::fullSweepTakes21Ticks()
{
    bool cancel = false;
    PxProgressDlg dlg(&cancel);
    QProgressBar *bar = barOf(dlg);
    QCOMPARE(bar->value(), 0);
    QList<int> seen;
    for (int i = 0; i < 21; ++i) {
        tick(dlg);
        seen << bar->value();
    }
    QList<int> expected;
    for (int v = 5; v <= 100; v += 5)
        expected << v;
    expected << 0;
    QCOMPARE(seen, expected);
}

void tst_PxProgressDlg::barMovesOnlyWhileEventsArePumped()
{
    bool cancel = false;
    PxProgressDlg dlg(&cancel);
    dlg.setModal(true);
    dlg.show();
    // qSleep() blocks without handling events, so timer events stay undelivered and the bar stays
    // at 0. QTRY_VERIFY then runs the event loop and the bar moves. Code that does long work
    // behind this dialog has to process events for the same reason.
    QTest::qSleep(120);
    QCOMPARE(barOf(dlg)->value(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(barOf(dlg)->value() > 0, 3000);
}

// The dialog is never shown here, so the sweep cannot depend on show() to start it.
void tst_PxProgressDlg::barSweepsWhileHidden()
{
    bool cancel = false;
    PxProgressDlg dlg(&cancel);
    dlg.setMessage(QStringLiteral("Saving document. Please wait."));
    QVERIFY(!dlg.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(barOf(dlg)->value() > 0, 3000);
}

void tst_PxProgressDlg::userCannotClose_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::newRow("Escape") << PressEscape;
    QTest::newRow("window closed") << CloseWindow;
    QTest::newRow("done(0)") << CallDone;
    QTest::newRow("Cancel clicked") << ClickCancel;
    QTest::newRow("reject") << CallReject;
}

// Every way out is tried on a visible dialog, and none may hide it, change the result from -1 or
// set the cancel flag. That includes the Cancel button, whose click leaves the flag false.
void tst_PxProgressDlg::userCannotClose()
{
    QFETCH(Attempt, attempt);
    bool cancel = false;
    PxProgressDlg dlg(&cancel);
    dlg.setModal(true);
    dlg.show();
    QWidget *shown = PxModalDriver::findDialog(QStringLiteral("PxProgressDlg"));
    QCOMPARE(shown, &dlg);
    switch (attempt) {
    case PressEscape:
        QTest::keyClick(&dlg, Qt::Key_Escape);
        break;
    case CloseWindow:
        dlg.close();
        break;
    case CallDone:
        dlg.done(0);
        break;
    case ClickCancel:
        PxModalDriver::findButton(&dlg, QStringLiteral("pushButton_2"))->click();
        break;
    case CallReject:
        QMetaObject::invokeMethod(&dlg, "reject");
        break;
    }
    // Handles anything the attempt has queued, so a delayed close would be noticed by the checks
    // below.
    QCoreApplication::processEvents();
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), -1);
    QVERIFY(!cancel);
}

// inProcess() turns true with the first show() and stays true after hide(), so it cannot be used
// to ask whether the dialog is visible.
void tst_PxProgressDlg::inProcessAfterFirstShow()
{
    bool cancel = false;
    PxProgressDlg dlg(&cancel);
    QVERIFY(!dlg.inProcess());
    dlg.show();
    QVERIFY(dlg.inProcess());
    dlg.hide();
    QVERIFY(dlg.inProcess());
}

void tst_PxProgressDlg::captionMessageAndButton()
{
    bool cancel = false;
    PxProgressDlg dlg(&cancel);
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Please wait..."));
    dlg.setCaption(QStringLiteral("PlurexProQuizsmith Starting..."));
    dlg.setMessage(QStringLiteral("Loading test..."));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("headerTitle"))->text(),
             QStringLiteral("PlurexProQuizsmith Starting..."));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Loading test..."));
    QAbstractButton *cancelButton = PxModalDriver::findButton(&dlg, QStringLiteral("pushButton_2"));
    QVERIFY(cancelButton->isEnabled());
    // The argument means disabled: true greys out Cancel and false brings it back.
    dlg.disableButtons(true);
    QVERIFY(!cancelButton->isEnabled());
    dlg.disableButtons(false);
    QVERIFY(cancelButton->isEnabled());
}

// The dialogs need the application object that this macro creates before it runs the tests.
QTEST_MAIN(tst_PxProgressDlg)
#include "tst_pxprogressdlg.moc"
