#pragma once

#include <QtGlobal>
#include <time.h>

// The CPU time the calling thread has used: what a window's own thread did, whatever
// other threads did meanwhile and however busy the machine is.
class PxThreadCpu
{
public:
    static qint64 milliseconds()
    {
        timespec spent = {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return qint64(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
    }
};
