#include "pxsessionrecorder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "pxscreenshot.h"
#include "pxwidgetchecks.h"

PxSessionRecorder::PxSessionRecorder(const QString &prefix)
    : m_prefix(prefix)
{
}

bool PxSessionRecorder::checksHold()
{
    // The windows scale with the screen; below the size the suite is made
    // for they shrink past their contents.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return screen.width() >= 1366 && screen.height() >= 768;
}

void PxSessionRecorder::look(QWidget *shown, const QString &step)
{
    ++m_count;
    const QString name = QStringLiteral("%1-%2-%3").arg(m_prefix).arg(m_count, 2, 10, QLatin1Char('0')).arg(step);
    QCoreApplication::processEvents();
    pxSaveScreenshot(shown, name);
    if (!checksHold())
        return;
    QStringList found;
    found << pxClippedTexts(shown) << pxOverlappingSiblings(shown) << pxEmptyPictures(shown)
          << pxUnmarkedChecks(shown);
    for (const QString &fault : qAsConst(found))
        m_failures << name + QStringLiteral(": ") + fault;
}
