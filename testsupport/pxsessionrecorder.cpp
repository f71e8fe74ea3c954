/*
 * Numbers the steps of a session, takes a picture at each and collects what the widget checks
 * find. Pictures are taken in both runs; the checks need a fit screen, so failures stay empty
 * offscreen.
 */
#include "pxsessionrecorder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>
#include <utility>

#include "pxscreenrun.h"
#include "pxscreenshot.h"
#include "pxwidgetchecks.h"

PxSessionRecorder::PxSessionRecorder(const QString &prefix)
    : m_prefix(prefix)
{
}

void PxSessionRecorder::look(QWidget *shown, const QString &step)
{
    ++m_count;
    // The number has at least two digits, 03 for the third look, so the files sort in the order of
    // the steps.
    const QString name = QStringLiteral("%1-%2-%3").arg(m_prefix).arg(m_count, 2, 10, QLatin1Char('0')).arg(step);
    QCoreApplication::processEvents();
    pxSaveScreenshot(shown, name);
    // The windows scale with the screen: on the offscreen one they shrink past
    // their contents, so the checks are made in the 1366 x 768 run only.
    if (!PxScreenRun::isScreenRun()) {
        // Static, so the notice comes once in a process, however many recorders it has.
        static bool told = false;
        if (!std::exchange(told, true))
            qInfo().noquote() << PxScreenRun::leftToScreenRun(QStringLiteral("The session's widget checks"));
        return;
    }
    const QString unfit = PxScreenRun::unfitScreen();
    if (!unfit.isEmpty()) {
        // The screen's fault is recorded once, not again at every look.
        if (m_failures.isEmpty())
            m_failures << unfit;
        return;
    }
    QStringList found;
    found << pxClippedTexts(shown) << pxOverlappingSiblings(shown) << pxEmptyPictures(shown)
          << pxUnmarkedChecks(shown) << pxSmearedTexts(shown) << pxDoubledBlanks(shown);
    for (const QString &fault : qAsConst(found))
        m_failures << name + QStringLiteral(": ") + fault;
}
