/*
 * Keeps a process-wide list of streams that work on an attached array, with the capacities of the
 * block each has set aside. RememberOwnBlock adds or updates an entry and TakeOwnBlock hands it
 * back and removes it. A mutex guards the list, while an atomic count lets IsForeignBlock and
 * TakeOwnBlock return without locking when nothing is attached.
 */
#include "foreignblocks.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>
#include "bufstream.h"

namespace {

struct ATTACHED_STREAM
{
    BufStream *stream;
    int64_t ownCapacity;
    int64_t ownInitialCapacity;
};

// Never destroyed, so streams that outlive static destruction still find them.
std::mutex &attachedMutex()
{
    static std::mutex *mutex = new std::mutex;
    return *mutex;
}

std::vector<ATTACHED_STREAM> &attachedStreams()
{
    static std::vector<ATTACHED_STREAM> *streams = new std::vector<ATTACHED_STREAM>;
    return *streams;
}

// Number of list entries; changed only with the mutex held, but read without it.
std::atomic<int> attachedCount{0};

// The caller must hold the mutex, also for as long as it uses the iterator. Streams are converted
// to their base class so that both sides compare the same subobject address.
std::vector<ATTACHED_STREAM>::iterator findStream(const IndifferentBuffer *buffer)
{
    std::vector<ATTACHED_STREAM> &all = attachedStreams();
    auto it = all.begin();
    while (it != all.end() && static_cast<const IndifferentBuffer *>(it->stream) != buffer)
        ++it;
    return it;
}

} // namespace

bool IsForeignBlock(const IndifferentBuffer *buffer)
{
    if (attachedCount.load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard<std::mutex> lock(attachedMutex());
    auto it = findStream(buffer);
    // An entry alone is not enough: the stream must also have its own block set aside in ownData.
    return it != attachedStreams().end() && it->stream->ownData != nullptr;
}

bool RememberOwnBlock(BufStream *stream, int64_t capacity, int64_t initialCapacity)
{
    std::lock_guard<std::mutex> lock(attachedMutex());
    auto it = findStream(stream);
    // A repeated attach replaces the capacities in place, so the count stays equal to the number
    // of entries.
    if (it != attachedStreams().end()) {
        *it = {stream, capacity, initialCapacity};
        return true;
    }
    try {
        attachedStreams().push_back({stream, capacity, initialCapacity});
    } catch (const std::bad_alloc &) {
        return false;
    }
    attachedCount.fetch_add(1, std::memory_order_release);
    return true;
}

bool TakeOwnBlock(BufStream *stream, int64_t *capacity, int64_t *initialCapacity)
{
    if (attachedCount.load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard<std::mutex> lock(attachedMutex());
    auto it = findStream(stream);
    if (it == attachedStreams().end())
        return false;
    *capacity = it->ownCapacity;
    *initialCapacity = it->ownInitialCapacity;
    attachedStreams().erase(it);
    attachedCount.fetch_sub(1, std::memory_order_release);
    return true;
}
