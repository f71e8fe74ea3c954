/*
 * Checks two halves of fitting a window to a screen. The geometry test is pure arithmetic: each
 * row gives a free area, frame margins and whether the window should fill the area, and
 * fittedGeometry must agree. The toolbar test builds a real main form from the XML files under the
 * relative path toolbars, wraps its bars to a given width, shows it and inspects the result. The
 * work directory made in initTestCase lives until cleanupTestCase, so it spans both tests.
 */
#include <QtTest>

#include <QToolBar>
#include <QToolButton>

#include "pxplurexmainform.h"
#include "pxtestworkdir.h"
#include "pxwindowfit.h"

// Lets QMargins serve as a test data column, which QtTest stores and fetches through the meta-type
// system.
Q_DECLARE_METATYPE(QMargins)

// The editor's window on the screens teachers have: the whole window, frame
// included, stays within the screen's free area, and no menu toolbar hides its
// buttons behind a chevron.
class tst_PxWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void geometryWithinScreen_data();
    void geometryWithinScreen();
    void toolBarsFit_data();
    void toolBarsFit();

private:
    PxTestWorkDir *m_work = nullptr;
};

void tst_PxWindowFit::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
}

void tst_PxWindowFit::cleanupTestCase()
{
    delete m_work;
}

void tst_PxWindowFit::geometryWithinScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("fills");
    const QMargins none;
    const QMargins decorated(4, 28, 4, 4);
    // One short side is enough to fill: 1366 is wide enough for 1280, but 768 is 32 pixels too low
    // for 800.
    QTest::newRow("1366x768, no frame") << QRect(0, 0, 1366, 768) << none << true;
    QTest::newRow("1366x768 under a panel") << QRect(0, 27, 1366, 741) << decorated << true;
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << decorated << false;
    QTest::newRow("1920x1080 beside another screen") << QRect(1366, 0, 1920, 1040) << decorated << false;
    QTest::newRow("1280x800 exactly, no frame") << QRect(0, 0, 1280, 800) << none << false;
    // The frame decides here: it leaves 1272x768 for the client, less than 1280x800.
    QTest::newRow("1280x800 with a frame") << QRect(0, 0, 1280, 800) << decorated << true;
    QTest::newRow("1024x600 netbook") << QRect(0, 0, 1024, 600) << decorated << true;
}

void tst_PxWindowFit::geometryWithinScreen()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(bool, fills);
    const QSize preferred(1280, 800);
    // Starts as the opposite of the expected value, so the comparison fails if fittedGeometry
    // leaves the flag unwritten.
    bool filled = !fills;
    const QRect client = PxWindowFit::fittedGeometry(available, preferred, frame, &filled);
    QCOMPARE(filled, fills);
    QVERIFY2(available.contains(client.marginsAdded(frame)), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                            .arg(client.x()).arg(client.y())
                                                                            .arg(client.width()).arg(client.height())));
    if (fills) {
        // A screen too small for the preferred size is used to its last pixel.
        QCOMPARE(client.marginsAdded(frame), available);
    } else {
        QCOMPARE(client.size(), preferred);
        // Centred in the room inside the frame, not on the bare screen: for 1920x1080 that room is
        // 1912x1048 from (4,28), centre (959,551).
        QCOMPARE(client.center(), available.marginsRemoved(frame).center());
    }
}

void tst_PxWindowFit::toolBarsFit_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1366") << 1366;
    QTest::newRow("1920") << 1920;
    QTest::newRow("1024") << 1024;
}

void tst_PxWindowFit::toolBarsFit()
{
    QFETCH(int, width);
    // Declared before the form, so it is destroyed after it and the directory outlasts its user.
    QTemporaryDir data;
    PxPlurexMainForm form(nullptr, data.path());
    for (const QString &file : QDir(QStringLiteral("toolbars")).entryList({QStringLiteral("*.xml")}, QDir::Files))
        form.createToolBar(QStringLiteral("toolbars/") + file);
    form.hideContextToolBars(true);
    form.setClassicInterface(true);
    form.setGeometry(0, 0, width, 700);
    PxWindowFit::wrapToolBars(&form, width);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int menuBars = 0;
    for (QToolBar *toolBar : form.findChildren<QToolBar *>()) {
        const int purpose = PxPlurexMainForm::purposeOfToolBar(toolBar);
        if (purpose < 1 || purpose > 6)
            continue;
        ++menuBars;
        QVERIFY(toolBar->isVisible());
        // QRect::right() is the last pixel inside, so a bar spanning 0 to 1365 still fits a width
        // of 1366.
        QVERIFY2(toolBar->geometry().right() < width, qPrintable(toolBar->objectName()));
        // The chevron shows only when some buttons did not fit.
        for (QToolButton *button : toolBar->findChildren<QToolButton *>()) {
            // Matched by class name because QToolBarExtension is private to Qt.
            if (button->inherits("QToolBarExtension"))
                QVERIFY2(!button->isVisible(), qPrintable(toolBar->objectName()));
        }
    }
    // Without this count the loop would pass even if it met no menu toolbar.
    QCOMPARE(menuBars, 6);
}

QTEST_MAIN(tst_PxWindowFit)
#include "tst_pxwindowfit.moc"
