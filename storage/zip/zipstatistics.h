#pragma once

#include "pxprojects_zip_export.h"

// The progress of one background job, as GetProgress_zip copies it out.
#pragma pack(push, 1)
struct PXPROJECTS_ZIP_EXPORT ZIP_STATISTICS
{
    int filesTotal;
    int filesDone;
    int filesFailed;
    double bytesTotal;
    double bytesIn;  // uncompressed bytes of the files done
    double bytesOut; // bytes produced for them
    int elapsedMs;
    int speed;       // kilobits per second
    char16_t currentName[101];
    int zipState;    // 6 while a packing job runs, then its result
    int unzipState;  // 6 while an extraction job runs, then its result
};
#pragma pack(pop)
