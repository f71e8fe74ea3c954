#pragma once

#include "bufstream.h"
#include "objectarray.h"
#include "tfile.h"
#include "tfile.h"

// One file to pack. Lives in an ObjectArray, which destroys it in place.
#pragma pack(push, 1)
struct COMPRESSION_TASK
{
    char16_t* path;    // the source path; owned
    TFile* source;     // opened by the compressing thread (large files mapped); owned
    BufStream* packed; // the entry data once made; owned
    int state;         // 0 ready, 2 empty file (nothing to map), 3 failed
    char compressed;   // 1 once packed holds the entry data
    unsigned int crc;  // of the source's content, made with the entry data

    ~COMPRESSION_TASK()
    {
        delete[] path;
        delete source;
        delete packed;
    }
};
#pragma pack(pop)

enum { TASK_READY = 0, TASK_EMPTY_SOURCE = 2, TASK_FAILED = 3 };

// Appends a zeroed task and returns it: tasks are never copied, since a copy
// would free the same source twice.
template<class T>
T* AppendTask(ObjectArray<T>* tasks)
{
    char zero[sizeof(T)] = {};
    if (!tasks->iAppend(zero, 1))
        return nullptr;
    return &(*tasks)[int(tasks->count) - 1];
}
