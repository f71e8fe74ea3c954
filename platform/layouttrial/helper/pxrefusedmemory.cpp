// The helper's allocator, glibc's own, watched: once it refuses memory (the trial's limit
// reached), whatever fails next, a crash or an exception nothing catches, is the trial
// past its memory, not a fault of the helper.
#include "pxrefusedmemory.h"

#include <csignal>
#include <cstddef>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *data, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
}

namespace {
volatile sig_atomic_t refused = 0;

void *watched(void *data, size_t size)
{
    if (!data && size)
        refused = 1;
    return data;
}
} // namespace

bool PxRefusedMemory::any()
{
    return refused != 0;
}

// The sanitizers bring an allocator of their own, and no memory limit is set under them.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {

void *malloc(size_t size)
{
    return watched(__libc_malloc(size), size);
}

void *calloc(size_t count, size_t size)
{
    return watched(__libc_calloc(count, size), count * size);
}

void *realloc(void *data, size_t size)
{
    return watched(__libc_realloc(data, size), size);
}

void *memalign(size_t alignment, size_t size)
{
    return watched(__libc_memalign(alignment, size), size);
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return watched(__libc_memalign(alignment, size), size);
}

int posix_memalign(void **data, size_t alignment, size_t size)
{
    void *got = watched(__libc_memalign(alignment, size), size);
    if (!got && size)
        return 12; // ENOMEM
    *data = got;
    return 0;
}

} // extern "C"
#endif
