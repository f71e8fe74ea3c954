#pragma once

#include <QString>
#include <functional>
#include <sys/mman.h>
#include "pxisolatedrun.h"
#include "pxpeakmemory.h"

// A step run in a child process of its own and measured there: how far the child's
// peak memory rose while it ran, and its CPU time. A child starts with its own peak,
// so what earlier steps of the test took does not hide what this one takes.
class PxMeasuredRun
{
public:
    // What the address sanitizer adds to every allocation, as a factor of what a
    // step holds.
#if defined(__SANITIZE_ADDRESS__)
    static const int MemoryFactor = 3;
#else
    static const int MemoryFactor = 1;
#endif

    // True when work returned true within timeoutMs of CPU time and the peak rose by
    // at most maxRiseMiB; otherwise outcome says what happened.
    static bool succeeds(const std::function<bool()> &work, qint64 maxRiseMiB, int timeoutMs, QString *outcome)
    {
        // The child tells its rise through a page it shares with the parent.
        void *page = mmap(nullptr, sizeof(qint64), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) {
            *outcome = QStringLiteral("no shared page to measure the child's memory");
            return false;
        }
        auto *rise = static_cast<qint64 *>(page);
        *rise = -1;
        const bool done = PxIsolatedRun::succeeds(
            [&work, rise] {
                const qint64 before = PxPeakMemory::mebibytes();
                const bool ok = work();
                *rise = PxPeakMemory::mebibytes() - before;
                return ok;
            },
            timeoutMs, outcome);
        const qint64 measured = *rise;
        munmap(page, sizeof(qint64));
        const qint64 bound = maxRiseMiB * MemoryFactor;
        if (done && measured >= 0 && measured <= bound)
            return true;
        if (measured > bound)
            *outcome = QStringLiteral("the peak memory rose by %1 MiB, beyond %2 MiB").arg(measured).arg(bound);
        return false;
    }
};
