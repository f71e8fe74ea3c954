#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "compressiontask.h"

// Deflates the tasks of one packing on a few helper threads, in task order.
// The owner waits for each task in turn; destroying the pool stops the
// helpers after the files they are on, so a cancel costs little.
class ZipDeflatePool
{
public:
    explicit ZipDeflatePool(ObjectArray<COMPRESSION_TASK>* tasks);
    ~ZipDeflatePool();
    ZipDeflatePool(const ZipDeflatePool&) = delete;
    ZipDeflatePool& operator=(const ZipDeflatePool&) = delete;

    // Blocks until task i is deflated; true when it was.
    bool waitFor(int i);

private:
    void work();

    ObjectArray<COMPRESSION_TASK>* m_tasks;
    std::atomic<int> m_next{ 0 };
    std::atomic<bool> m_stop{ false };
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::vector<char> m_state; // 0 waiting, 1 deflated, 2 failed; under m_mutex
    std::vector<std::thread> m_threads;
};
