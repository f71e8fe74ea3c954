#pragma once

#include <QSize>
#include <QString>

// The window checks need the screen they are made for: the virtual 1366 x 768
// one of a test's second run under xvfb-run (<test>_1366x768, which sets
// PX_TEST_PLATFORM). Every test's offscreen run leaves those checks to it; the
// screen run fails, naming why, when its screen could not carry them.
class PxScreenRun
{
public:
    // Whether this process is a test's 1366 x 768 run (or otherwise runs on a
    // real display rather than offscreen).
    static bool isScreenRun();
    // In the screen run, why its screen cannot carry the checks; empty when it
    // can, and in the offscreen run.
    static QString unfitScreen();
    // Why a screen of this platform and size cannot carry the checks; empty when it can.
    static QString unfitScreen(const QString &platform, const QSize &screen);
    // What the offscreen run says in place of the checks it leaves to the screen run.
    static QString leftToScreenRun(const QString &checks);
};

// In a test function: the offscreen run skips, naming the screen run that makes the
// checks; the screen run fails, naming why, when its screen could not carry them.
#define PX_REQUIRE_SCREEN_RUN(checks)                                                        \
    do {                                                                                     \
        if (!PxScreenRun::isScreenRun())                                                     \
            QSKIP(qPrintable(PxScreenRun::leftToScreenRun(checks)));                         \
        const QString pxUnfitScreen = PxScreenRun::unfitScreen();                            \
        QVERIFY2(pxUnfitScreen.isEmpty(), qPrintable(pxUnfitScreen));                        \
    } while (false)
