#pragma once

#include <QSaveFile>

#include "bufstream.h"
#include "compressiontask.h"

// Writes an archive entry by entry, as its files are deflated, into a file
// beside its final path that is renamed over that path once complete: a
// failed or cancelled packing leaves no file behind, and of the archive only
// the central directory waits in memory.
class ZipArchiveWriter
{
public:
    ZipArchiveWriter(const char16_t* path, int namePrefix, int flags);
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    bool open();
    // Appends the entry of a deflated task, then frees its source and data;
    // false when the archive cannot take it (a write failed, or the entry
    // would pass what the record widths can hold).
    bool add(COMPRESSION_TASK* task);
    // Appends the central directory and the end record and puts the archive
    // in place; false when that fails.
    bool commit();

private:
    bool put(const void* data, qint64 length);

    QSaveFile m_file;
    BufStream m_central;
    BufStream m_extra;
    Buffer<char> m_name;
    int m_namePrefix;
    int m_flags;
    unsigned long long m_offset = 0;
    unsigned int m_entries = 0;
    bool m_ok = true;
};
