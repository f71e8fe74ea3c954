#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QSet>
#include <atomic>
#include <set>
#include <utility>

class QSocketNotifier;

// The server's event loop over epoll: a round costs what its ready sockets and
// due timers cost, however many connections are open. Qt's own loops poll every
// watched socket in every round, which with thousands of idle connections makes
// each new connection wait many milliseconds to be accepted and answered.
class PxEpollEventDispatcher : public QAbstractEventDispatcher
{
    Q_OBJECT
public:
    explicit PxEpollEventDispatcher(QObject *parent = nullptr);
    ~PxEpollEventDispatcher() override;

    // False when the system gave no epoll instance; the default loop is kept then.
    bool isValid() const { return m_epoll >= 0 && m_wake >= 0; }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    bool hasPendingEvents() override;
    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;
    void registerTimer(int timerId, int interval, Qt::TimerType timerType, QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override;
    void interrupt() override;
    void flush() override;

private:
    struct Watch {
        QSocketNotifier *notifiers[3] = { nullptr, nullptr, nullptr }; // read, write, exception
        quint32 mask = 0;     // as given to epoll
        quint64 serial = 0;   // changes with every registration, to drop stale readiness
    };
    struct Timer {
        QObject *object = nullptr;
        int interval = 0;
        Qt::TimerType type = Qt::CoarseTimer;
        qint64 due = 0;
        bool firing = false;
    };

    void watch(int fd, Watch &entry);
    int activateNotifiers(int count);
    int activateTimers();
    int waitMs() const;
    static qint64 nowMs();

    int m_epoll = -1;
    int m_wake = -1; // an eventfd that wakeUp() writes to
    std::atomic<bool> m_interrupted { false };
    QHash<int, Watch> m_watches;
    quint64 m_serial = 0;
    QHash<int, Timer> m_timers;
    std::set<std::pair<qint64, int>> m_due; // (due time, timer id)
    QHash<QObject *, QSet<int>> m_timersOf;
    struct epoll_event *m_events = nullptr;
};
