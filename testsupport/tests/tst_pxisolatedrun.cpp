#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <csignal>

#include "pxisolatedrun.h"

class tst_PxIsolatedRun : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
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

QTEST_GUILESS_MAIN(tst_PxIsolatedRun)
#include "tst_pxisolatedrun.moc"
