#pragma once

#include <QHash>
#include <QHostAddress>
#include <QtGlobal>
#include "pxservernetwork_export.h"

// Slows down password guessing: after a few refused logins from one address,
// each further login from it waits its turn, longer for every failure, before
// its password is checked. An accepted login clears the address's count.
// Times are milliseconds on any monotonic clock the caller keeps.
class PXSERVERNETWORK_EXPORT PxLoginThrottle
{
public:
    static constexpr int DEFAULT_FREE_FAILURES = 5;
    static constexpr int DEFAULT_FIRST_DELAY_MS = 500;
    static constexpr int MAX_DELAY_MS = 30000;
    static constexpr qint64 FORGET_AFTER_MS = 15 * 60 * 1000;
    static constexpr int MAX_ADDRESSES = 4096;

    void setFirstDelay(int ms) { m_firstDelayMs = ms; }
    int firstDelay() const { return m_firstDelayMs; }
    void setFreeFailures(int count) { m_freeFailures = count; }

    // Reserves the next turn of a login from the address: the milliseconds
    // from now until its password may be checked (0: at once).
    qint64 admit(const QHostAddress &address, qint64 now);
    // The outcome of a login admitted before.
    void record(const QHostAddress &address, bool accepted, qint64 now);
    // A login admitted before that was never checked (its connection went).
    void cancel(const QHostAddress &address);

    int addressCount() const { return m_entries.size(); }

private:
    struct Entry
    {
        int failures = 0;
        int pending = 0;
        qint64 readyAt = 0;
        qint64 lastFailure = 0;
    };

    qint64 delayFor(int level) const;
    void release(const QHostAddress &address);
    void prune(qint64 now);

    QHash<QHostAddress, Entry> m_entries;
    int m_firstDelayMs = DEFAULT_FIRST_DELAY_MS;
    int m_freeFailures = DEFAULT_FREE_FAILURES;
};
