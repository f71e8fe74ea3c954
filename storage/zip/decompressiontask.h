#pragma once

#include "tfile.h"
#include "zipformat.h"

// One entry to extract. Lives in an ObjectArray, which destroys it in place.
#pragma pack(push, 1)
struct DECOMPRESSION_TASK
{
    ZIP_LOCAL_HEADER* localHeader; // inside the mapped archive; null when unusable
    ZIP_CENTRAL_RECORD* entry;     // its central record; null for a refused name
    char16_t* targetPath;          // full output path; owned
    int state;                     // 0 ready, 3 failed
    char done;                     // 1 once the file is saved
    signed char refusal;           // the ZipEntryCheck::Verdict of a failed entry (0 when
                                   // its file could not be written)

    ~DECOMPRESSION_TASK()
    {
        delete[] targetPath;
    }
};
#pragma pack(pop)
