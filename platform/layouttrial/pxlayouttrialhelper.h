#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>
#include "pxlayouttrial.h"

// A running helper process, seen from the program: it is started when first needed, given
// one request at a time over a socket and ended when a trial ends it, or by the clock.
class PxLayoutTrialHelper
{
public:
    // Exit codes of the helper: a trial past its processor time or its memory.
    enum ExitCode { ExitPastTime = 3, ExitPastMemory = 4 };
    // The helper's answers: the text was laid out and drawn; the same, and the helper ends
    // now (it grew too large to serve another).
    static constexpr char AnswerPassed = 'P';
    static constexpr char AnswerPassedEnding = 'Q';

    PxLayoutTrialHelper() = default;
    ~PxLayoutTrialHelper();
    PxLayoutTrialHelper(const PxLayoutTrialHelper &) = delete;
    PxLayoutTrialHelper &operator=(const PxLayoutTrialHelper &) = delete;

    // frame tried by the helper at path, started first where none runs; started tells
    // whether one was. Within clock milliseconds, or the helper is killed.
    PxLayoutTrial::Outcome run(const QByteArray &frame, const QString &path, int clock, bool *started);

private:
    bool start(const QString &path);
    bool send(const QByteArray &data, qint64 deadline);
    // The outcome of a helper that ended during a trial, once it is reaped.
    PxLayoutTrial::Outcome ended();
    void kill();

    pid_t m_pid = -1;
    int m_socket = -1;
    QString m_path; // of the helper running
};
