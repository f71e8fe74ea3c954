/*
 * Maps files into memory for streams and keeps one process-wide list that pairs a mapped stream
 * with the QFile behind its mapping. PlugFile opens and maps the file, records the pair, then
 * hands the mapped bytes to PlugArray; UnplugFile finds the pair by stream, unmaps, drops the
 * record and detaches the array. The list is shared by all threads, so the functions that read or
 * change it take its mutex first.
 */
#include "associatedqfile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include "bufstream.h"
#include "ptrarray.h"
#include "pathutils.h"
#include "tfile.h"

namespace {

struct MappedFileRegistry
{
    QMutex mutex;
    PtrArray<ASSOCIATED_QFile> files{5, 5};
};

// Created once, whichever thread maps first; never destroyed, as streams
// may unplug while the process winds down.
MappedFileRegistry& registry()
{
    static MappedFileRegistry* r = new MappedFileRegistry;
    return *r;
}

// Linear search by stream; the caller must already hold the mutex. With two records for one stream
// the earlier one wins.
int indexOf(MappedFileRegistry& r, BufStream* stream)
{
    for (long long i = 0; i < r.files.count; ++i) {
        if ((*r.files.pdata)[i]->stream == stream)
            return int(i);
    }
    return -1;
}

} // namespace

ASSOCIATED_QFile::~ASSOCIATED_QFile()
{
    delete file;
}

void RegisterMappedFile(QFile* file, BufStream* stream)
{
    MappedFileRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    ASSOCIATED_QFile* record = new ASSOCIATED_QFile(file, stream);
    r.files.iAppend(&record, 1);
}

QFile* MappedFileOf(BufStream* stream)
{
    MappedFileRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    const int i = indexOf(r, stream);
    // The lock ends on return, so the caller must make sure the stream is not unregistered while
    // it still uses this pointer.
    return i < 0 ? nullptr : (*r.files.pdata)[i]->file;
}

void UnregisterMappedFile(BufStream* stream)
{
    MappedFileRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    const int i = indexOf(r, stream);
    if (i >= 0)
        r.files.Replace(i, i + 1, nullptr, 0);
}

int IsFileMapped(const QString& path)
{
    const QFileInfo target(path);
    if (!target.exists())
        return 0;
    MappedFileRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    for (long long i = 0; i < r.files.count; ++i) {
        const QFile* file = (*r.files.pdata)[i]->file;
        // Canonical paths have links and dot segments resolved, so different spellings of one file
        // compare equal.
        if (file && QFileInfo(file->fileName()).canonicalFilePath() == target.canonicalFilePath())
            return 1;
    }
    return 0;
}

int MappedFilesCount()
{
    MappedFileRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    return int(r.files.count);
}

int BufStream::PlugFile(char16_t* path, int size, int flags, int)
{
    QString q;
    SetQPath(&q, path, -1);
    const QFileInfo info(q);
    if (!info.exists()) {
        if (!(flags & TF_CREATE) || size == 0)
            return 0;
    } else {
        if (!(flags & TF_MAP) && !info.isWritable())
            return 0;
        const unsigned fileSize = unsigned(info.size() & 0xFFFFFFFF);
        // Size 0 asks for the whole file; an empty file then leaves nothing to map and fails
        // below.
        if (size == 0)
            size = int(fileSize);
        if (size == 0)
            return 0;
        // Pages past the end of a read-only file cannot be touched without a crash.
        if ((flags & TF_MAP) && unsigned(size) > fileSize)
            return 0;
    }
    QFile* file = new QFile(q);
    const bool readOnly = flags & TF_MAP;
    if (!file->open(readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite)) {
        delete file;
        return 0;
    }
    // A writable mapping needs the file at least as long as the mapping.
    if (!readOnly && file->size() < size && !file->resize(size)) {
        delete file;
        return 0;
    }
    // The mapping starts at offset 0. For a writable plug of 4096 bytes over a 100-byte file, the
    // resize above has already grown the file to 4096.
    uchar* mapping = file->map(0, size);
    if (!mapping) {
        delete file;
        return 0;
    }
    // Recorded before PlugArray, so that the failure branch can undo it by stream.
    RegisterMappedFile(file, this);
    if (!PlugArray(reinterpret_cast<char*>(mapping), size, 0, PLUG_MAPPED)) {
        UnregisterMappedFile(this);
        return 0;
    }
    // Qt keeps a mapping valid after close, but the QFile object must live on, because UnplugFile
    // needs it to unmap.
    file->close();
    return 1;
}

void BufStream::UnplugFile()
{
    if (!IsReadOnly())
        return;
    // A borrowed array has no record: nothing to unmap, no file to touch.
    if (QFile* file = MappedFileOf(this)) {
        file->flush();
        // Order matters: unmap needs the address still held in data and the QFile still on record,
        // so the record goes next and UnplugArray comes last.
        file->unmap(reinterpret_cast<uchar*>(data));
        UnregisterMappedFile(this);
    }
    UnplugArray();
}
