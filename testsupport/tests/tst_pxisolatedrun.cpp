#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>
#include <csignal>

#include "pxisolatedrun.h"

class tst_PxIsolatedRun : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void childRunsWorkOnTheThreadPool();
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

QTEST_GUILESS_MAIN(tst_PxIsolatedRun)
#include "tst_pxisolatedrun.moc"
