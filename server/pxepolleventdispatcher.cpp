/*
 * Drives the Qt event loop with one epoll instance. Socket notifiers are gathered per descriptor
 * in m_watches and mirrored into epoll by watch(); timers live in three tables that have to change
 * together, by id, by due time and by owner. A round in processEvents() sends posted events, waits
 * no longer than the earliest timer allows, then activates ready notifiers and after them due
 * timers. The tables have no lock, while wakeUp() and interrupt() touch only the eventfd and an
 * atomic flag, which lets other threads end a wait.
 */
#include "pxepolleventdispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <QVector>

#include <cerrno>
#include <climits>
#include <ctime>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Qt's own count of events posted and not yet sent.
extern Q_CORE_EXPORT uint qGlobalPostedEventsCount();

namespace {
// The most events taken in one wait. Epoll is used level-triggered here, so descriptors beyond
// that number are reported in a later round.
const int MaxEvents = 256;

quint32 maskOf(const QSocketNotifier *const notifiers[3])
{
    return (notifiers[0] ? quint32(EPOLLIN) : 0u) | (notifiers[1] ? quint32(EPOLLOUT) : 0u)
        | (notifiers[2] ? quint32(EPOLLPRI) : 0u);
}
}

PxEpollEventDispatcher::PxEpollEventDispatcher(QObject *parent)
    : QAbstractEventDispatcher(parent)
    , m_epoll(epoll_create1(EPOLL_CLOEXEC))
    , m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_events(new epoll_event[MaxEvents])
{
    if (!isValid())
        return;
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.fd = m_wake;
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event) != 0) {
        ::close(m_wake);
        m_wake = -1;
    }
}

PxEpollEventDispatcher::~PxEpollEventDispatcher()
{
    if (m_wake >= 0)
        ::close(m_wake);
    if (m_epoll >= 0)
        ::close(m_epoll);
    delete[] m_events;
}

qint64 PxEpollEventDispatcher::nowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool PxEpollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    // Cleared before posted events are sent, so an interruption asked for by one of them still
    // prevents the wait.
    m_interrupted.store(false);
    emit awake();
    QCoreApplication::sendPostedEvents();
    // A posted event or an interruption writes to the wake-up descriptor, so
    // waiting ends as soon as either happens.
    const bool mayWait = (flags & QEventLoop::WaitForMoreEvents) && !m_interrupted.load();
    if (mayWait)
        emit aboutToBlock();
    int count = epoll_wait(m_epoll, m_events, MaxEvents, mayWait ? waitMs() : 0);
    if (count < 0)
        count = 0; // interrupted by a signal: the next round goes on
    int handled = 0;
    if (!(flags & QEventLoop::ExcludeSocketNotifiers))
        handled += activateNotifiers(count);
    else
        for (int i = 0; i < count; ++i)
            if (m_events[i].data.fd == m_wake) {
                // Even with sockets left out the counter is emptied, or the still readable eventfd
                // would end the next wait at once.
                quint64 value = 0;
                while (::read(m_wake, &value, sizeof value) > 0) {}
            }
    if (!(flags & QEventLoop::X11ExcludeTimers))
        handled += activateTimers();
    return handled > 0;
}

int PxEpollEventDispatcher::activateNotifiers(int count)
{
    // Readiness is taken as it was when the wait ended: a notifier dropped or
    // replaced meanwhile (its descriptor reused) is not activated.
    QVector<QPair<int, quint64>> ready;
    ready.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int fd = m_events[i].data.fd;
        if (fd == m_wake) {
            // One read fetches the sum of the wake-ups so far and resets it to 0; the next fails
            // with EAGAIN and ends the loop.
            quint64 value = 0;
            while (::read(m_wake, &value, sizeof value) > 0) {}
            continue;
        }
        // A descriptor with no entry gives serial 0, which no registration has, as they count from
        // 1.
        ready.append({ fd, m_watches.value(fd).serial });
    }
    int handled = 0;
    for (int i = 0, r = 0; i < count; ++i) {
        const int fd = m_events[i].data.fd;
        if (fd == m_wake)
            continue;
        // r counts sockets only: for the events wake, 5, 7 the second event takes ready[0] and the
        // third ready[1].
        const quint64 serial = ready.at(r++).second;
        const quint32 got = m_events[i].events;
        // A hang-up or error goes to the read and write notifiers alike, so that whichever exists
        // learns of it on its next read or write.
        const quint32 wanted[3] = { EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP, EPOLLOUT | EPOLLHUP | EPOLLERR, EPOLLPRI };
        for (int type = 0; type < 3; ++type) {
            if (!(got & wanted[type]))
                continue;
            // Looked up again for each type, since the handler just run may have changed
            // m_watches. A changed serial drops what is left for this descriptor; if it is still
            // ready and watched, epoll reports it again.
            const auto it = m_watches.constFind(fd);
            if (it == m_watches.constEnd() || it->serial != serial || !it->notifiers[type])
                continue;
            QEvent event(QEvent::SockAct);
            QCoreApplication::sendEvent(it->notifiers[type], &event);
            ++handled;
        }
    }
    return handled;
}

void PxEpollEventDispatcher::watch(int fd, Watch &entry)
{
    const quint32 mask = maskOf(entry.notifiers);
    epoll_event event {};
    event.events = mask;
    event.data.fd = fd;
    // No notifier is left. The result of the removal is ignored, as a closed descriptor may
    // already be gone from epoll. The entry refers into m_watches and must not be used after
    // remove().
    if (mask == 0) {
        epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, &event);
        m_watches.remove(fd);
        return;
    }
    // The system forgets a descriptor that was closed without a word: add it again.
    const int first = entry.mask == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    if (epoll_ctl(m_epoll, first, fd, &event) != 0) {
        const int second = first == EPOLL_CTL_ADD ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
        if (epoll_ctl(m_epoll, second, fd, &event) != 0)
            qWarning("PxEpollEventDispatcher: cannot watch descriptor %d: %s", fd, qPrintable(qt_error_string(errno)));
    }
    entry.mask = mask;
    entry.serial = ++m_serial;
}

void PxEpollEventDispatcher::registerSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    const int type = int(notifier->type());
    if (fd < 0 || type < 0 || type > 2)
        return;
    Watch &entry = m_watches[fd];
    entry.notifiers[type] = notifier;
    watch(fd, entry);
}

void PxEpollEventDispatcher::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    const int fd = int(notifier->socket());
    const int type = int(notifier->type());
    const auto it = m_watches.find(fd);
    // A notifier that was replaced in its slot must not clear its successor.
    if (it == m_watches.end() || type < 0 || type > 2 || it->notifiers[type] != notifier)
        return;
    it->notifiers[type] = nullptr;
    watch(fd, *it);
}

void PxEpollEventDispatcher::registerTimer(int timerId, int interval, Qt::TimerType timerType, QObject *object)
{
    if (timerId <= 0 || interval < 0 || !object)
        return;
    // Removes an earlier timer of this id together with its m_due pair, which could not be found
    // once the old due time was overwritten.
    unregisterTimer(timerId);
    Timer timer;
    timer.object = object;
    timer.interval = interval;
    timer.type = timerType;
    timer.due = nowMs() + interval;
    m_timers.insert(timerId, timer);
    m_due.insert({ timer.due, timerId });
    m_timersOf[object].insert(timerId);
}

bool PxEpollEventDispatcher::unregisterTimer(int timerId)
{
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end())
        return false;
    m_due.erase({ it->due, timerId });
    const auto owner = m_timersOf.find(it->object);
    if (owner != m_timersOf.end()) {
        owner->remove(timerId);
        if (owner->isEmpty())
            m_timersOf.erase(owner);
    }
    m_timers.erase(it);
    return true;
}

bool PxEpollEventDispatcher::unregisterTimers(QObject *object)
{
    const QSet<int> ids = m_timersOf.take(object);
    for (int id : ids) {
        const auto it = m_timers.find(id);
        if (it == m_timers.end())
            continue;
        m_due.erase({ it->due, id });
        m_timers.erase(it);
    }
    return !ids.isEmpty();
}

QList<QAbstractEventDispatcher::TimerInfo> PxEpollEventDispatcher::registeredTimers(QObject *object) const
{
    QList<TimerInfo> list;
    for (int id : m_timersOf.value(object)) {
        const Timer timer = m_timers.value(id);
        list.append(TimerInfo(id, timer.interval, timer.type));
    }
    return list;
}

int PxEpollEventDispatcher::remainingTime(int timerId)
{
    const auto it = m_timers.constFind(timerId);
    if (it == m_timers.constEnd())
        return -1;
    return int(qBound<qint64>(0, it->due - nowMs(), INT_MAX));
}

int PxEpollEventDispatcher::activateTimers()
{
    if (m_due.empty())
        return 0;
    // The due ids are copied first, because handlers change m_due. A timer with interval 0 is due
    // again at once, and the copy lets it fire once per round.
    const qint64 now = nowMs();
    QVector<int> due;
    for (auto it = m_due.cbegin(); it != m_due.cend() && it->first <= now; ++it)
        due.append(it->second);
    int handled = 0;
    for (int id : due) {
        const auto it = m_timers.find(id);
        // A timer's own event may run an event loop: it does not fire inside itself.
        if (it == m_timers.end() || it->firing || it->due > now)
            continue;
        m_due.erase({ it->due, id });
        // Counts from the due time, not from now, so the rhythm holds: interval 10, due 100 and
        // now 103 give 110. With now 125 the 110 has passed, and it becomes 135.
        it->due += it->interval;
        if (it->due < now) // fell behind: no burst of catching up
            it->due = now + it->interval;
        m_due.insert({ it->due, id });
        it->firing = true;
        QObject *object = it->object;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(object, &event);
        ++handled;
        const auto after = m_timers.find(id); // the event may have stopped or restarted it
        if (after != m_timers.end() && after->object == object)
            after->firing = false;
    }
    return handled;
}

int PxEpollEventDispatcher::waitMs() const
{
    // With no timer there is nothing to wait for but descriptors: -1 makes epoll_wait() wait
    // without limit.
    if (m_due.empty())
        return -1;
    return int(qBound<qint64>(0, m_due.cbegin()->first - nowMs(), INT_MAX));
}

bool PxEpollEventDispatcher::hasPendingEvents()
{
    return qGlobalPostedEventsCount() > 0;
}

void PxEpollEventDispatcher::wakeUp()
{
    const quint64 one = 1;
    // EAGAIN means the counter is full and thus readable, so the loop wakes anyway.
    if (m_wake >= 0 && ::write(m_wake, &one, sizeof one) < 0 && errno != EAGAIN)
        qWarning("PxEpollEventDispatcher: cannot wake the event loop");
}

void PxEpollEventDispatcher::interrupt()
{
    // Flag first, write second: a round that has already checked the flag is still woken by the
    // write.
    m_interrupted.store(true);
    wakeUp();
}

void PxEpollEventDispatcher::flush()
{
}
