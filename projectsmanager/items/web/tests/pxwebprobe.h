#pragma once

#include <QString>
#include <QTest>
#include <QVariant>
#include <QWebFrame>

// Waits until an image that cannot load has run its error handler in the frame. Handlers
// the page's own content set off before (a failing image of its own) have run by then, so
// a test can check that they did nothing instead of sleeping and hoping.
inline bool waitForFailedImageHandlers(QWebFrame *frame, int timeoutMs)
{
    frame->evaluateJavaScript(QStringLiteral("(function() { var probe = new Image();"
                                             " probe.onerror = function() { window.pxProbeDone = true; };"
                                             " probe.src = 'px-probe-missing.png'; })()"));
    return QTest::qWaitFor(
        [frame] { return frame->evaluateJavaScript(QStringLiteral("window.pxProbeDone === true")).toBool(); },
        timeoutMs);
}
