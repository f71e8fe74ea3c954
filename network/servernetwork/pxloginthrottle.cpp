/*
 * Works out how long a login must wait, from the failures of its address and the logins still
 * undecided. admit counts a login as pending and returns its wait; record, with the outcome, or
 * cancel, without one, takes that count back. Entries left with neither failures nor pending
 * logins are dropped, and a full table is pruned before a new address enters.
 */
#include "pxloginthrottle.h"

qint64 PxLoginThrottle::delayFor(int level) const
{
    // Callers pass a level of at least m_freeFailures, so the shift is not negative; the cap of 20
    // keeps it from overflowing.
    const int doublings = qMin(level - m_freeFailures, 20);
    return qMin<qint64>(qint64(m_firstDelayMs) << doublings, MAX_DELAY_MS);
}

qint64 PxLoginThrottle::admit(const QHostAddress &address, qint64 now)
{
    if (!m_entries.contains(address) && m_entries.size() >= MAX_ADDRESSES)
        prune(now);
    Entry &entry = m_entries[address];
    if (entry.pending == 0 && now - entry.lastFailure > FORGET_AFTER_MS)
        entry.failures = 0; // failures long ago are forgiven
    // Logins still waiting count as failures to come, so parallel guesses
    // queue up one behind the other.
    const int level = entry.failures + entry.pending;
    ++entry.pending;
    if (level < m_freeFailures)
        return 0;
    // Waits add up: with no free failures and a first delay of 1000, two logins at once wait 1000
    // and 1000 + 2000 = 3000.
    const qint64 checkAt = qMax(now, entry.readyAt) + delayFor(level);
    entry.readyAt = checkAt;
    return checkAt - now;
}

void PxLoginThrottle::record(const QHostAddress &address, bool accepted, qint64 now)
{
    const auto it = m_entries.find(address);
    if (it == m_entries.end())
        return;
    it->pending = qMax(0, it->pending - 1);
    if (accepted) {
        it->failures = 0;
        release(address);
        return;
    }
    ++it->failures;
    it->lastFailure = now;
}

void PxLoginThrottle::cancel(const QHostAddress &address)
{
    const auto it = m_entries.find(address);
    if (it == m_entries.end())
        return;
    it->pending = qMax(0, it->pending - 1);
    release(address);
}

void PxLoginThrottle::release(const QHostAddress &address)
{
    const auto it = m_entries.find(address);
    if (it != m_entries.end() && it->pending == 0 && it->failures == 0)
        m_entries.erase(it);
}

// Keeps the table bounded: forgets quiet addresses first, then any that has
// no login waiting.
void PxLoginThrottle::prune(qint64 now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->pending == 0 && now - it->lastFailure > FORGET_AFTER_MS)
            it = m_entries.erase(it);
        else
            ++it;
    }
    for (auto it = m_entries.begin(); it != m_entries.end() && m_entries.size() >= MAX_ADDRESSES;) {
        if (it->pending == 0)
            it = m_entries.erase(it);
        else
            ++it;
    }
}
