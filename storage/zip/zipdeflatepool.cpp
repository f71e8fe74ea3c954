#include "zipdeflatepool.h"

#include <algorithm>

#include "filequeries.h"
#include "zipformat.h"

namespace {

// Enough to outrun a single-threaded packer without crowding out other jobs.
const unsigned kMaxHelpers = 4;
// Source bytes the helpers may hold ahead of the writer; each also holds its
// deflated copy, so about twice this is in memory at most. A larger file is
// still taken, alone.
const double kMaxAheadBytes = 8.0 * 1024 * 1024;

} // namespace

ZipDeflatePool::ZipDeflatePool(ObjectArray<COMPRESSION_TASK>* tasks)
    : m_tasks(tasks), m_state(size_t(tasks->count), 0)
{
    m_sizes.reserve(size_t(tasks->count));
    for (int i = 0; i < int(tasks->count); ++i)
        m_sizes.push_back(std::max(0.0, FileSize((*tasks)[i].path)));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::min<unsigned>({ kMaxHelpers, cores, unsigned(tasks->count) });
    for (unsigned i = 0; i < helpers; ++i)
        m_threads.emplace_back([this] { work(); });
}

ZipDeflatePool::~ZipDeflatePool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

bool ZipDeflatePool::roomFor(int i) const
{
    return m_ahead == 0 || m_ahead + m_sizes[size_t(i)] <= kMaxAheadBytes;
}

void ZipDeflatePool::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || m_next >= int(m_tasks->count) || roomFor(m_next); });
        if (m_stop || m_next >= int(m_tasks->count))
            return;
        const int i = m_next++;
        m_ahead += m_sizes[size_t(i)];
        lock.unlock();
        COMPRESSION_TASK& task = (*m_tasks)[i];
        const bool ok = OpenSource(&task) && DeflateFile(&task);
        lock.lock();
        m_state[size_t(i)] = ok ? 1 : 2;
        m_changed.notify_all();
    }
}

bool ZipDeflatePool::waitFor(int i)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_state[size_t(i)] != 0; });
    return m_state[size_t(i)] == 1;
}

void ZipDeflatePool::release(int i)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ahead = std::max(0.0, m_ahead - m_sizes[size_t(i)]);
    }
    m_changed.notify_all();
}
