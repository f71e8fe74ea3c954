#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>
#include <csignal>
#include <ctime>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pxisolatedrun.h"

class tst_PxIsolatedRun : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void childRunsWorkOnTheThreadPool();
    void childKeptFromTheProcessorIsNotCutOff();
};

namespace {

// Spins on the CPU for ms milliseconds of its own CPU time.
bool spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    volatile unsigned long sink = 0;
    while (timer.elapsed() < ms)
        ++sink;
    return true;
}

// Spins on the CPU until this process has used ms milliseconds of CPU time.
void spinCpu(int ms)
{
    timespec now = {};
    const auto used = [&now] {
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    const qint64 until = used() + ms;
    while (used() < until) {
    }
}

// Keeps this process on one processor and starts others spinning there beside it, the
// way a busy machine shares its processors; they end with it. Returns their ids.
QVector<pid_t> crowdTheProcessor(int others)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof(allowed), &allowed);
    int first = 0;
    while (!CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    sched_setaffinity(0, sizeof(one), &one);
    const pid_t parent = getpid();
    QVector<pid_t> crowd;
    for (int i = 0; i < others; ++i) {
        const pid_t spinner = fork();
        if (spinner == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(0);
            for (;;) {
            }
        }
        crowd.append(spinner);
    }
    return crowd;
}

} // namespace

using Work = std::function<bool()>;
Q_DECLARE_METATYPE(Work)

void tst_PxIsolatedRun::outcomes_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("quick work") << Work([] { return true; }) << true << "succeeded";
    QTest::newRow("work that fails") << Work([] { return false; }) << false << "failed with exit code 1";
    // Waiting costs no CPU time: a child slowed by a busy machine is not cut off
    // at its bound by the clock.
    QTest::newRow("waiting past the bound") << Work([] {
        QThread::msleep(1500);
        return true;
    }) << true << "succeeded";
    QTest::newRow("working past the bound") << Work([] { return spin(60000); }) << false
                                            << "worked longer than 1000 ms of CPU time";
    QTest::newRow("crash") << Work([] {
        raise(SIGSEGV);
        return true;
    }) << false << "crashed with signal 11";
}

void tst_PxIsolatedRun::outcomes()
{
    QFETCH(Work, work);
    QFETCH(bool, succeeds);
    QFETCH(QString, outcome);
    QString told;
    QCOMPARE(PxIsolatedRun::succeeds(work, 1000, &told), succeeds);
    QCOMPARE(told, outcome);
}

// The parent's pool has an idle thread when the child is forked; the child's work on
// the pool still runs.
void tst_PxIsolatedRun::childRunsWorkOnTheThreadPool()
{
#if defined(__SANITIZE_ADDRESS__)
    // This compiler's address sanitizer does not guard its own locks across fork(), and
    // Qt Test's watchdog thread runs beside the test: now and then a child that starts a
    // thread blocks inside the sanitizer before the work begins.
    QSKIP("a forked child of a sanitized program that starts a thread may block in the sanitizer");
#endif
    QAtomicInt ran;
    QThreadPool::globalInstance()->start([&ran] { ran.ref(); });
    QTRY_COMPARE(ran.loadAcquire(), 1);
    QString told;
    const bool ok = PxIsolatedRun::succeeds([] {
        QSemaphore done;
        QThreadPool::globalInstance()->start([&done] { done.release(); });
        done.acquire();
        return true;
    }, 1000, &told);
    QVERIFY2(ok, qPrintable(told));
}

// A child that works within its bound while a busy machine keeps it waiting for a
// processor, far past six times its bound by the clock, is not stopped as one that
// waits without working.
void tst_PxIsolatedRun::childKeptFromTheProcessorIsNotCutOff()
{
    QString told;
    const bool ok = PxIsolatedRun::succeeds([] {
        // Thirty spinners on the child's processor: 300 ms of the child's own work
        // take about nine seconds by the clock.
        const QVector<pid_t> crowd = crowdTheProcessor(30);
        spinCpu(300);
        for (pid_t spinner : crowd) {
            kill(spinner, SIGKILL);
            waitpid(spinner, nullptr, 0);
        }
        return true;
    }, 1000, &told);
    QVERIFY2(ok, qPrintable(told));
}

QTEST_GUILESS_MAIN(tst_PxIsolatedRun)
#include "tst_pxisolatedrun.moc"
