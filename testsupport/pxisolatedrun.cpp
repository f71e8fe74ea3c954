#include "pxisolatedrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The bound is on the work the child does, its CPU time: on a busy machine the
// same work takes longer by the clock. A child that waits without working is
// stopped when this many times its bound has passed by the clock, not counting the
// time its threads stood ready to run while the machine ran others.
const int WallTimeFactor = 6;

// How long the threads of a process have stood ready to run without a processor, as
// the kernel's scheduler counts it (the second figure of each thread's "schedstat");
// 0 where the kernel does not tell.
qint64 readyWaitMs(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    qint64 waitedNs = 0;
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads) {
        QFile stat(tasks + QLatin1Char('/') + thread + QStringLiteral("/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> figures = stat.readAll().simplified().split(' ');
        if (figures.size() >= 2)
            waitedNs += figures.at(1).toLongLong();
    }
    return waitedNs / 1000000;
}

void limitCpuTime(int timeoutMs)
{
    rlimit limit;
    limit.rlim_cur = rlim_t((timeoutMs + 999) / 1000);
    limit.rlim_max = limit.rlim_cur + 1;
    setrlimit(RLIMIT_CPU, &limit);
}

QString describe(int status, int timeoutMs)
{
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return QStringLiteral("worked longer than %1 ms of CPU time").arg(timeoutMs);
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? QStringLiteral("succeeded")
                                        : QStringLiteral("failed with exit code %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return QStringLiteral("crashed with signal %1").arg(WTERMSIG(status));
    return QStringLiteral("ended with status %1").arg(status);
}

} // namespace

bool PxIsolatedRun::succeeds(const std::function<bool()> &work, int timeoutMs, QString *outcome)
{
    fflush(stdout);
    fflush(stderr);
    // A forked child has only the thread that forked it, while the shared thread pool
    // it inherits still counts the parent's idle threads as its own: work handed to one
    // of them (Qt's smooth scaling of a large picture, say) would never run. Emptied
    // first, the pool starts threads of the child's own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = fork();
    if (child < 0) {
        if (outcome)
            *outcome = QStringLiteral("could not start");
        return false;
    }
    if (child == 0) {
        // A crash ends the child at once, without the test program's own handlers,
        // which could not run on an overflowed stack.
        for (int crash : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGXCPU})
            signal(crash, SIG_DFL);
        limitCpuTime(timeoutMs);
        // _exit: the test program's exit handlers belong to the parent.
        const bool ok = work();
        fflush(stdout);
        fflush(stderr);
        _exit(ok ? 0 : 1);
    }
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (timer.elapsed() > qint64(timeoutMs) * WallTimeFactor
            && timer.elapsed() - readyWaitMs(child) > qint64(timeoutMs) * WallTimeFactor) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            if (outcome)
                *outcome = QStringLiteral("took longer than %1 ms").arg(qint64(timeoutMs) * WallTimeFactor);
            return false;
        }
        QThread::msleep(5);
    }
    if (outcome)
        *outcome = describe(status, timeoutMs);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
