/*
 * Checks how long PxLoginThrottle makes a login wait, by driving admit, record and cancel with
 * made-up times in milliseconds. Each test builds its own throttle, so no count carries over from
 * one to the next, and the tests that compare waits set a first delay of 100 to keep the expected
 * numbers small. Where a test needs a history, the helper plays refused logins one after another,
 * and the test then asks admit again and compares the wait it returns.
 */
#include <QtTest>

#include "pxloginthrottle.h"

// The delays that slow down password guessing, driven with a clock of the
// test's own.
class tst_PxLoginThrottle : public QObject
{
    Q_OBJECT
private slots:
    void delaysGrowAfterFreeFailures();
    void delaysStopAtTheCap();
    void parallelLoginsQueueUp();
    void acceptedLoginClearsTheCount();
    void cancelledLoginCountsNothing();
    void oldFailuresAreForgiven();
    void addressesAreCountedApart();
    void tableStaysBounded();

private:
    static int fail(PxLoginThrottle &throttle, const QHostAddress &address, int times, qint64 now);
    const QHostAddress guesser { QStringLiteral("192.0.2.7") };
    const int first = 100;
};

// Refused logins, each checked as soon as its turn comes; the last wait.
int tst_PxLoginThrottle::fail(PxLoginThrottle &throttle, const QHostAddress &address, int times, qint64 now)
{
    // The parameter now is a copy that moves on by each wait, so an attempt is settled at its own
    // turn before the next one asks and attempts never queue behind each other.
    qint64 wait = 0;
    for (int i = 0; i < times; ++i) {
        wait = throttle.admit(address, now);
        now += wait;
        throttle.record(address, false, now);
    }
    return int(wait);
}

void tst_PxLoginThrottle::delaysGrowAfterFreeFailures()
{
    PxLoginThrottle throttle;
    throttle.setFirstDelay(first);
    // The last free failure still waits 0. The delay starts with the login after it and doubles
    // with each further failure: 100, 200, 400.
    QCOMPARE(fail(throttle, guesser, PxLoginThrottle::DEFAULT_FREE_FAILURES, 0), 0);
    QCOMPARE(throttle.admit(guesser, 1000), qint64(first));
    throttle.record(guesser, false, 1100);
    QCOMPARE(throttle.admit(guesser, 2000), qint64(2 * first));
    throttle.record(guesser, false, 2200);
    QCOMPARE(throttle.admit(guesser, 3000), qint64(4 * first));
}

void tst_PxLoginThrottle::delaysStopAtTheCap()
{
    PxLoginThrottle throttle;
    throttle.setFirstDelay(first);
    fail(throttle, guesser, 40, 0);
    QCOMPARE(throttle.admit(guesser, 1000000), qint64(PxLoginThrottle::MAX_DELAY_MS));
}

void tst_PxLoginThrottle::parallelLoginsQueueUp()
{
    PxLoginThrottle throttle;
    throttle.setFirstDelay(first);
    fail(throttle, guesser, PxLoginThrottle::DEFAULT_FREE_FAILURES, 0);
    // Three guesses at once: each waits for the one before and longer.
    QCOMPARE(throttle.admit(guesser, 5000), qint64(first));
    // An admitted login counts against the next one before its result is recorded, so the waits
    // add up: 100, then 100 + 200 = 300, then 300 + 400 = 700.
    QCOMPARE(throttle.admit(guesser, 5000), qint64(first + 2 * first));
    QCOMPARE(throttle.admit(guesser, 5000), qint64(first + 2 * first + 4 * first));
}

void tst_PxLoginThrottle::acceptedLoginClearsTheCount()
{
    PxLoginThrottle throttle;
    throttle.setFirstDelay(first);
    fail(throttle, guesser, 8, 0);
    QVERIFY(throttle.admit(guesser, 50000) > 0);
    throttle.record(guesser, true, 60000);
    // One accepted login drops the address's whole entry, not just its latest failure, so the next
    // admit starts from no delay.
    QCOMPARE(throttle.addressCount(), 0);
    QCOMPARE(throttle.admit(guesser, 60001), qint64(0));
}

void tst_PxLoginThrottle::cancelledLoginCountsNothing()
{
    PxLoginThrottle throttle;
    throttle.setFirstDelay(first);
    for (int i = 0; i < 20; ++i) {
        // A cancelled login must take back what admit noted, or the waits would begin to grow
        // within these 20 rounds.
        QCOMPARE(throttle.admit(guesser, i), qint64(0));
        throttle.cancel(guesser);
    }
    QCOMPARE(throttle.addressCount(), 0);
}

void tst_PxLoginThrottle::oldFailuresAreForgiven()
{
    PxLoginThrottle throttle;
    throttle.setFirstDelay(first);
    fail(throttle, guesser, 10, 0);
    QVERIFY(throttle.admit(guesser, 100000) > 0);
    throttle.record(guesser, false, 200000);
    // The age is counted from the last recorded failure at 200000, and one millisecond past the
    // limit is enough to forgive it.
    QCOMPARE(throttle.admit(guesser, 200000 + PxLoginThrottle::FORGET_AFTER_MS + 1), qint64(0));
}

void tst_PxLoginThrottle::addressesAreCountedApart()
{
    PxLoginThrottle throttle;
    throttle.setFirstDelay(first);
    fail(throttle, guesser, 10, 0);
    QCOMPARE(throttle.admit(QHostAddress(QStringLiteral("192.0.2.8")), 100000), qint64(0));
    QVERIFY(throttle.admit(guesser, 100000) > 0);
}

void tst_PxLoginThrottle::tableStaysBounded()
{
    PxLoginThrottle throttle;
    for (quint32 i = 0; i < quint32(3 * PxLoginThrottle::MAX_ADDRESSES); ++i) {
        // Every round uses a new IPv4 address, three times as many as the table may hold, so
        // entries have to be given up along the way.
        const QHostAddress address(0x0A000000u + i);
        throttle.admit(address, i);
        throttle.record(address, false, i);
    }
    QVERIFY(throttle.addressCount() <= PxLoginThrottle::MAX_ADDRESSES);
}

QTEST_GUILESS_MAIN(tst_PxLoginThrottle)
#include "tst_pxloginthrottle.moc"
