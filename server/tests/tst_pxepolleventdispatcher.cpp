#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "pxepolleventdispatcher.h"

class tst_PxEpollEventDispatcher : public QObject
{
    Q_OBJECT
private slots:
    void installed();
    void timersFireByDueTime();
    void timerStoppedByAnEarlierOneInTheSameRound();
    void remainingTime();
    void readableSocketActivatesItsNotifier();
    void readinessDoesNotReachAReplacedNotifier();
    void stoppedNotifierIsNotActivated();
};

void tst_PxEpollEventDispatcher::installed()
{
    QVERIFY(qobject_cast<PxEpollEventDispatcher *>(QCoreApplication::eventDispatcher()));
}

void tst_PxEpollEventDispatcher::timersFireByDueTime()
{
    QStringList fired;
    QTimer late, early, repeating;
    late.setSingleShot(true);
    early.setSingleShot(true);
    connect(&late, &QTimer::timeout, [&] { fired << "late"; });
    connect(&early, &QTimer::timeout, [&] { fired << "early"; });
    int repeats = 0;
    connect(&repeating, &QTimer::timeout, [&] { ++repeats; });
    late.start(80);
    early.start(20);
    repeating.start(10);
    QTRY_COMPARE_WITH_TIMEOUT(fired.size(), 2, 5000);
    QCOMPARE(fired, QStringList({ "early", "late" }));
    QVERIFY(repeats >= 3);
    repeating.stop();
    const int stoppedAt = repeats;
    // Timers fire by their due time: once one due three periods later has fired, the
    // stopped one had its times to fire and let them pass.
    bool later = false;
    QTimer::singleShot(30, [&] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, 5000);
    QCOMPARE(repeats, stoppedAt);
}

void tst_PxEpollEventDispatcher::timerStoppedByAnEarlierOneInTheSameRound()
{
    QTimer first, second;
    first.setSingleShot(true);
    second.setSingleShot(true);
    int fired = 0;
    // Whichever fires first stops the other, which is due in the same round.
    connect(&first, &QTimer::timeout, [&] { ++fired; second.stop(); });
    connect(&second, &QTimer::timeout, [&] { ++fired; first.stop(); });
    first.start(5);
    second.start(5);
    // Both are due before the loop looks at them: they come due in one round.
    while (first.remainingTime() > 0 || second.remainingTime() > 0)
        QThread::yieldCurrentThread();
    QCoreApplication::processEvents();
    QCOMPARE(fired, 1);
    QVERIFY(!first.isActive() && !second.isActive());
    QCoreApplication::processEvents();
    QCOMPARE(fired, 1);
}

void tst_PxEpollEventDispatcher::remainingTime()
{
    // What is left is the interval less the time that passed since the start, however
    // long the machine kept this thread waiting in between.
    QElapsedTimer passed;
    passed.start();
    QTimer timer;
    timer.start(1000);
    const int left = timer.remainingTime();
    const qint64 since = passed.elapsed();
    QVERIFY2(left >= 1000 - since - 1 && left <= 1000,
             qPrintable(QStringLiteral("%1 ms left after %2 ms").arg(left).arg(since)));
    timer.stop();
    QCOMPARE(timer.remainingTime(), -1);
}

void tst_PxEpollEventDispatcher::readableSocketActivatesItsNotifier()
{
    int pair[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    QSocketNotifier notifier(pair[0], QSocketNotifier::Read);
    int activations = 0;
    connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        QCOMPARE(::read(pair[0], &byte, 1), ssize_t(1));
        ++activations;
    });
    QCoreApplication::processEvents(); // a round of the loop looks at the socket
    QCOMPARE(activations, 0);
    QCOMPARE(::write(pair[1], "ab", 2), ssize_t(2));
    QTRY_COMPARE_WITH_TIMEOUT(activations, 2, 5000); // level-triggered: one byte a round
    ::close(pair[0]);
    ::close(pair[1]);
}

// Two descriptors are ready in one round; handling the first closes the second and
// opens another that gets its number: the new one must not inherit the readiness.
void tst_PxEpollEventDispatcher::readinessDoesNotReachAReplacedNotifier()
{
    int a[2], b[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, a), 0);
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, b), 0);
    QCOMPARE(::write(a[1], "x", 1), ssize_t(1));
    QCOMPARE(::write(b[1], "x", 1), ssize_t(1));
    auto *first = new QSocketNotifier(a[0], QSocketNotifier::Read);
    auto *second = new QSocketNotifier(b[0], QSocketNotifier::Read);
    QSocketNotifier *replacement = nullptr;
    QSocketNotifier *kept = nullptr;
    int pipeEnds[2] = { -1, -1 };
    bool replacementActivated = false;
    bool done = false;
    const auto replace = [&](QSocketNotifier *ready, QSocketNotifier *other, int otherFd) {
        char byte;
        QCOMPARE(::read(int(ready->socket()), &byte, 1), ssize_t(1));
        delete other;
        ::close(otherFd);
        QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
        QCOMPARE(pipeEnds[0], otherFd); // the lowest free number comes back
        replacement = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read);
        connect(replacement, &QSocketNotifier::activated, [&] { replacementActivated = true; });
        ready->setEnabled(false);
        kept = ready;
        done = true;
    };
    connect(first, &QSocketNotifier::activated, [&] { if (!done) replace(first, second, b[0]); });
    connect(second, &QSocketNotifier::activated, [&] { if (!done) replace(second, first, a[0]); });
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    // The round that handled the first left the readiness it had; one more looks again.
    QCoreApplication::processEvents();
    QVERIFY(!replacementActivated);
    delete replacement;
    delete kept;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::close(a[1]);
    ::close(b[1]);
}

void tst_PxEpollEventDispatcher::stoppedNotifierIsNotActivated()
{
    int pair[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    QSocketNotifier notifier(pair[0], QSocketNotifier::Read);
    bool activated = false;
    connect(&notifier, &QSocketNotifier::activated, [&] { activated = true; });
    notifier.setEnabled(false);
    QCOMPARE(::write(pair[1], "x", 1), ssize_t(1));
    QCoreApplication::processEvents(); // a round of the loop finds the socket readable
    QVERIFY(!activated);
    notifier.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(activated, 5000);
    ::close(pair[0]);
    ::close(pair[1]);
}

int main(int argc, char **argv)
{
    QCoreApplication::setEventDispatcher(new PxEpollEventDispatcher);
    QCoreApplication app(argc, argv);
    tst_PxEpollEventDispatcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pxepolleventdispatcher.moc"
