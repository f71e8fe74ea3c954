/*
 * Decides whether a process is the screen run and whether its display can carry the window checks.
 * The answers are texts, empty for a fit screen, so callers can show the reason as it is.
 */
#include "pxscreenrun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {
const QSize kScreen(1366, 768);
}

bool PxScreenRun::isScreenRun()
{
    // The variable counts by being set, whatever its value, so a screen run that ended up
    // offscreen is still reported as unfit.
    return qEnvironmentVariableIsSet("PX_TEST_PLATFORM")
        || QGuiApplication::platformName() != QLatin1String("offscreen");
}

QString PxScreenRun::unfitScreen()
{
    if (!isScreenRun())
        return QString();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen the size is QSize(), -1 by -1, which fails the size test below.
    return unfitScreen(QGuiApplication::platformName(), screen ? screen->size() : QSize());
}

QString PxScreenRun::unfitScreen(const QString &platform, const QSize &screen)
{
    if (platform != QLatin1String("xcb"))
        return QStringLiteral("the 1366 x 768 run is on the \"%1\" platform, not on xcb: is xvfb-run there "
                              "and the Qt xcb platform plugin installed?").arg(platform);
    // A larger screen passes: 1920 x 1080 does, 1366 x 700 does not.
    if (screen.width() < kScreen.width() || screen.height() < kScreen.height())
        return QStringLiteral("the 1366 x 768 run has a screen of %1 x %2").arg(screen.width()).arg(screen.height());
    return QString();
}

QString PxScreenRun::leftToScreenRun(const QString &checks)
{
    const QString test = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("%1: checked in the 1366 x 768 run, %2_1366x768, not in this offscreen one").arg(checks, test);
}
