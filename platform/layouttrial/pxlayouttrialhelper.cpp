/*
 * Runs one helper process over a socket pair and turns what becomes of it into an outcome. run()
 * starts a process where none is held, sends the request behind its length and waits for a single
 * byte; when the socket closes instead, the exit status tells what happened. The process id and
 * the socket are set together by start() and reset together by ended(), so a negative id means
 * that no helper is held.
 */
#include "pxlayouttrialhelper.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Milliseconds left before deadline (a QDeadlineTimer's msecs since the epoch), at least 0.
int left(const QDeadlineTimer &deadline)
{
    // Never negative, because poll() takes a negative timeout as a wait without end.
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

bool waitFor(int socket, short events, const QDeadlineTimer &deadline)
{
    // The time left is worked out anew on each turn, so interrupting signals don't lengthen the
    // wait.
    for (;;) {
        pollfd wanted{socket, events, 0};
        const int ready = ::poll(&wanted, 1, left(deadline));
        // Also true when the other end has closed; the send or receive that follows finds that
        // out.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

PxLayoutTrialHelper::~PxLayoutTrialHelper()
{
    kill();
}

bool PxLayoutTrialHelper::start(const QString &path)
{
    int pair[2];
    // Close-on-exec keeps these descriptors out of helpers that other threads start. The copies
    // dup2 makes on standard input and output don't carry the flag, so they survive into this one.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper reads requests from its standard input and answers on its output; the
    // program's own end of the socket is closed in it on exec.
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    const QByteArray program = QFile::encodeName(path);
    char *argv[] = {const_cast<char *>(program.constData()), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    // The program's copy of the helper's end is closed next: while it stayed open, the helper's
    // death would never show as an end of the stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (failed) {
        ::close(pair[0]);
        return false;
    }
    m_pid = pid;
    m_socket = pair[0];
    m_path = path;
    return true;
}

bool PxLayoutTrialHelper::send(const QByteArray &data, qint64 deadline)
{
    const QDeadlineTimer until(deadline);
    qint64 sent = 0;
    while (sent < data.size()) {
        if (!waitFor(m_socket, POLLOUT, until))
            return false;
        // May take only part of the data, hence the loop. Without MSG_NOSIGNAL, writing to a
        // helper that has died would raise SIGPIPE and end the program.
        const ssize_t written = ::send(m_socket, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (written > 0)
            sent += written;
    }
    return true;
}

PxLayoutTrial::Outcome PxLayoutTrialHelper::run(const QByteArray &frame, const QString &path, int clock,
                                                bool *started)
{
    *started = false;
    if (path != m_path)
        kill(); // the helper named has changed: the one running is not it
    if (m_pid < 0) {
        if (!start(path))
            return PxLayoutTrial::HelperMissing;
        *started = true;
    }
    // A helper just started has as long again to start (its fonts are read on a busy machine).
    QDeadlineTimer deadline(*started ? 2 * clock : clock);
    QByteArray data;
    // The length goes first as four bytes in the machine's own order, as the helper reads it: a
    // frame of 100 bytes is sent as 104.
    const quint32 size = quint32(frame.size());
    data.append(reinterpret_cast<const char *>(&size), sizeof size);
    data.append(frame);
    if (!send(data, deadline.deadline()))
        return deadline.hasExpired() ? (kill(), PxLayoutTrial::Stuck) : ended();
    char answer = 0;
    for (;;) {
        if (!waitFor(m_socket, POLLIN, deadline)) {
            kill();
            return PxLayoutTrial::Stuck;
        }
        const ssize_t got = ::recv(m_socket, &answer, 1, 0);
        if (got == 1)
            break;
        if (got == 0 || (errno != EINTR && errno != EAGAIN))
            return ended();
    }
    // The helper leaves by itself after this answer; it is reaped now, so that the next run()
    // starts another, and its exit code doesn't matter.
    if (answer == AnswerPassedEnding)
        ended();
    return answer == AnswerPassed || answer == AnswerPassedEnding ? PxLayoutTrial::Passed : PxLayoutTrial::Failed;
}

// Waits until the process is gone, so it is called only once the helper has closed its socket,
// announced its end or been killed.
PxLayoutTrial::Outcome PxLayoutTrialHelper::ended()
{
    ::close(m_socket);
    m_socket = -1;
    int status = 0;
    pid_t reaped;
    do
        reaped = ::waitpid(m_pid, &status, 0);
    while (reaped < 0 && errno == EINTR);
    m_pid = -1;
    // Death by a signal, such as a crash, has no exit code and counts as Failed.
    if (reaped < 0 || !WIFEXITED(status))
        return PxLayoutTrial::Failed;
    switch (WEXITSTATUS(status)) {
    case ExitPastTime:
        return PxLayoutTrial::PastTime;
    case ExitPastMemory:
        return PxLayoutTrial::PastMemory;
    default:
        return PxLayoutTrial::Failed;
    }
}

void PxLayoutTrialHelper::kill()
{
    // Needed beyond saving work: a process id of -1 would send the signal to every process the
    // program may signal.
    if (m_pid < 0)
        return;
    ::kill(m_pid, SIGKILL);
    ended();
}
