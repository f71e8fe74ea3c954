#pragma once

#include <QtGlobal>
#include <sys/resource.h>

// The most memory the test process has held since it started. A test reads it before and
// after a step; the rise bounds what that step took at its peak.
class PxPeakMemory
{
public:
    static qint64 mebibytes()
    {
        rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        return qint64(usage.ru_maxrss) / 1024; // KiB on Linux
    }
};
