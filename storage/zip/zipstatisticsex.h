#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>

#include "zipstatistics.h"

class qzipThread;
class qunzipThread;

// The job record kept in the job table: the progress and what the job owns.
#pragma pack(push, 1)
struct ZIP_STATISTICS_EX
{
    ZIP_STATISTICS stats;
    int id;
    char cancel;
    char ended;
    QStringList* failed; // display names of the failed files; created at the first failure
    int namePrefix;      // units dropped from a path to form its display name
    qzipThread* zipThread;
    qunzipThread* unzipThread;
    QMutex* lock;
    QElapsedTimer* timer;
};
#pragma pack(pop)
