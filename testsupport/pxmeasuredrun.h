#pragma once

#include <QString>
#include <functional>
#include <new>
#include <sys/resource.h>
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
    // And to the CPU time of a step, in its unoptimized build.
    static const int CpuFactor = 4;
#else
    static const int MemoryFactor = 1;
    static const int CpuFactor = 1;
#endif

    // What a step took in its child: CPU time (user and system) and how far the peak
    // memory rose; -1 when the child did not tell.
    struct Cost
    {
        qint64 cpuMs = -1;
        qint64 riseMiB = -1;
    };

    // True when work returned true in a child within timeoutMs of CPU time; cost gets
    // what it took, whether or not it succeeded, outcome how the child ended.
    static bool measure(const std::function<bool()> &work, int timeoutMs, Cost *cost, QString *outcome)
    {
        // The child tells what it took through a page it shares with the parent.
        void *page = mmap(nullptr, sizeof(Cost), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) {
            *outcome = QStringLiteral("no shared page to measure the child's memory");
            return false;
        }
        auto *taken = new (page) Cost;
        const bool done = PxIsolatedRun::succeeds(
            [&work, taken] {
                const qint64 before = PxPeakMemory::mebibytes();
                const qint64 cpuBefore = cpuMs();
                const bool ok = work();
                taken->cpuMs = cpuMs() - cpuBefore;
                taken->riseMiB = PxPeakMemory::mebibytes() - before;
                return ok;
            },
            timeoutMs, outcome);
        *cost = *taken;
        munmap(page, sizeof(Cost));
        return done;
    }

    // True when work returned true within timeoutMs of CPU time and the peak rose by
    // at most maxRiseMiB; otherwise outcome says what happened.
    static bool succeeds(const std::function<bool()> &work, qint64 maxRiseMiB, int timeoutMs, QString *outcome)
    {
        Cost cost;
        const bool done = measure(work, timeoutMs, &cost, outcome);
        const qint64 bound = maxRiseMiB * MemoryFactor;
        if (done && cost.riseMiB >= 0 && cost.riseMiB <= bound)
            return true;
        if (cost.riseMiB > bound)
            *outcome = QStringLiteral("the peak memory rose by %1 MiB, beyond %2 MiB").arg(cost.riseMiB).arg(bound);
        return false;
    }

private:
    // CPU time of this process so far.
    static qint64 cpuMs()
    {
        rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
               + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    }
};
