#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "compressiontask.h"

// Deflates the tasks of one packing on a few helper threads, in task order.
// The owner waits for each task in turn and releases it once written; the
// helpers run ahead of the owner by a bounded number of source bytes, so a
// packing holds a few files in memory, not the whole archive. Destroying the
// pool stops the helpers after the files they are on, so a cancel costs little.
class ZipDeflatePool
{
public:
    explicit ZipDeflatePool(ObjectArray<COMPRESSION_TASK>* tasks);
    ~ZipDeflatePool();
    ZipDeflatePool(const ZipDeflatePool&) = delete;
    ZipDeflatePool& operator=(const ZipDeflatePool&) = delete;

    // Blocks until task i is deflated; true when it was.
    bool waitFor(int i);
    // Task i is written and its memory freed: its bytes no longer count ahead.
    void release(int i);

private:
    void work();
    bool roomFor(int i) const;

    ObjectArray<COMPRESSION_TASK>* m_tasks;
    std::vector<double> m_sizes;      // of the sources, as listed before packing
    int m_next = 0;                   // under m_mutex, as is all below
    double m_ahead = 0;               // source bytes taken and not yet released
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<char> m_state; // 0 waiting, 1 deflated, 2 failed
    std::vector<std::thread> m_threads;
};
