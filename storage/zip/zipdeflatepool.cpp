#include "zipdeflatepool.h"

#include <algorithm>

#include "zipformat.h"

namespace {

// Enough to outrun a single-threaded packer without crowding out other jobs.
const unsigned kMaxHelpers = 4;

} // namespace

ZipDeflatePool::ZipDeflatePool(ObjectArray<COMPRESSION_TASK>* tasks)
    : m_tasks(tasks), m_state(size_t(tasks->count), 0)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::min<unsigned>({ kMaxHelpers, cores, unsigned(tasks->count) });
    for (unsigned i = 0; i < helpers; ++i)
        m_threads.emplace_back([this] { work(); });
}

ZipDeflatePool::~ZipDeflatePool()
{
    m_stop = true;
    for (std::thread& t : m_threads)
        t.join();
}

void ZipDeflatePool::work()
{
    for (int i = m_next++; i < int(m_tasks->count) && !m_stop; i = m_next++) {
        COMPRESSION_TASK& task = (*m_tasks)[i];
        const bool ok = OpenSource(&task) && DeflateFile(&task);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state[size_t(i)] = ok ? 1 : 2;
        m_done.notify_all();
    }
}

bool ZipDeflatePool::waitFor(int i)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [&] { return m_state[size_t(i)] != 0; });
    return m_state[size_t(i)] == 1;
}
