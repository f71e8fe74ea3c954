#include <QtTest>

#include "pxscreenrun.h"

class tst_PxScreenRun : public QObject
{
    Q_OBJECT
private slots:
    void unfitScreen_data();
    void unfitScreen();
};

void tst_PxScreenRun::unfitScreen_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("named"); // what the reason names; empty when the screen is fit
    QTest::newRow("xvfb at 1366 x 768") << "xcb" << QSize(1366, 768) << QString();
    QTest::newRow("a larger display") << "xcb" << QSize(1920, 1080) << QString();
    QTest::newRow("offscreen") << "offscreen" << QSize(800, 600) << "\"offscreen\" platform";
    QTest::newRow("offscreen at the size") << "offscreen" << QSize(1366, 768) << "\"offscreen\" platform";
    QTest::newRow("Wayland") << "wayland" << QSize(1366, 768) << "\"wayland\" platform";
    QTest::newRow("too narrow") << "xcb" << QSize(1280, 768) << "1280 x 768";
    QTest::newRow("too low") << "xcb" << QSize(1366, 720) << "1366 x 720";
    QTest::newRow("no screen") << "xcb" << QSize() << "-1 x -1";
}

// The 1366 x 768 run never passes on a screen it was not made for: it names the
// platform or the size it found.
void tst_PxScreenRun::unfitScreen()
{
    QFETCH(QString, platform);
    QFETCH(QSize, screen);
    QFETCH(QString, named);
    const QString why = PxScreenRun::unfitScreen(platform, screen);
    if (named.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.contains(named), qPrintable(why));
}

QTEST_MAIN(tst_PxScreenRun)
#include "tst_pxscreenrun.moc"
