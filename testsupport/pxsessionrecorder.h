#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Follows a teacher's session through a program: each look at a window or
// dialog saves a numbered screenshot <prefix>-<nn>-<step> (when
// PX_SCREENSHOT_DIR is set) and, on a screen of at least 1366 x 768, records
// what the widget checks find cut, overlapping or empty on it.
class PxSessionRecorder
{
public:
    explicit PxSessionRecorder(const QString &prefix);

    void look(QWidget *shown, const QString &step);

    // The faults found so far, one line each, named by step.
    QStringList failures() const { return m_failures; }
    int looks() const { return m_count; }
    // Whether the screen is large enough for the checks to hold.
    static bool checksHold();

private:
    QString m_prefix;
    QStringList m_failures;
    int m_count = 0;
};
