#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Follows a teacher's session through a program: each look at a window or
// dialog saves a numbered screenshot <prefix>-<nn>-<step> (when
// PX_SCREENSHOT_DIR is set) and, in the test's 1366 x 768 run, records what the
// widget checks find cut, overlapping, empty, unmarked, blurred or doubly spaced
// on it. The offscreen run says it leaves the checks to that run; a 1366 x 768
// run whose screen could not carry them records why as its first failure.
class PxSessionRecorder
{
public:
    explicit PxSessionRecorder(const QString &prefix);

    void look(QWidget *shown, const QString &step);

    // The faults found so far, one line each, named by step.
    QStringList failures() const { return m_failures; }
    int looks() const { return m_count; }

private:
    QString m_prefix;
    QStringList m_failures;
    int m_count = 0;
};
