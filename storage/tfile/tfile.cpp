/*
 * Ties an in-memory Storage to a disk file. The constructors load, map or create the file, borrow
 * an array, or start empty, and edits then stay in memory until a save. Saves of all kinds end in
 * SaveEx, which refuses when the object is invalid or carries the read-only attribute. A mapping
 * or borrowed array must be unplugged before the object takes memory of its own or is destroyed.
 */
#include "tfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "associatedqfile.h"
#include "pathutils.h"
#include "wstrings.h"

namespace {

const unsigned int kMinimumBlock = 500;

// Creation time cannot be set on Linux; access and write times are.
void applyTimes(const QString& path, sl_FILETIME** times)
{
    if (!times || (!times[1] && !times[2]))
        return;
    // Setting times needs an open file, and read-only mode leaves the content untouched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QDateTime accessed = FILETIME_to_QDateTime(times[1]);
    const QDateTime written = FILETIME_to_QDateTime(times[2]);
    if (accessed.isValid())
        file.setFileTime(accessed, QFileDevice::FileAccessTime);
    if (written.isValid())
        file.setFileTime(written, QFileDevice::FileModificationTime);
}

} // namespace

TFile::TFile(const char16_t* path, unsigned int reserve, int flags, BS_READ_WRITE_MODE mode)
    : Storage(0, 0, char(flags & TF_PARTITIONED), mode)
    , name(nullptr)
    , properties(0)
    , attributes(SL_ATTR_NORMAL)
    , valid(0)
{
    initFlags(flags);
    if (!path) {
        valid = 1;
        name = String(u"");
        setBlock(std::max(reserve, kMinimumBlock), std::max(reserve / 4, kMinimumBlock));
        return;
    }
    const QFileInfo info(QPathOf(path));
    const bool isFile = info.exists() && info.isFile();
    if (isFile)
        FillSurrogateFileAttr(&attributes, &info);
    // Kept even if the file is missing; valid then tells whether there is content behind the name.
    name = String(path);
    if (flags & TF_MAP) {
        valid = PlugFile(const_cast<char16_t*>(path), int(reserve), flags, 128) ? 1 : 0;
        m_contentReadOnly = valid; // writes into a read-only mapping are refused
        return;
    }
    // The create mode is used only when no such file exists, so existing content is loaded.
    if (isFile || (flags & TF_CREATE))
        InitReadWrite(path, reserve, isFile ? 0 : 1);
}

TFile::TFile(Buffer<char>* buffer, int flags, BS_READ_WRITE_MODE mode)
    : Storage(0, 0, char(flags & TF_PARTITIONED), mode)
    , name(String(u""))
    , properties(0)
    , attributes(SL_ATTR_NORMAL)
    , valid(1)
{
    initFlags(flags);
    // The caller keeps ownership, so the buffer must outlive this object.
    PlugArray(*buffer->pdata, int(buffer->capacity), buffer->increment, PLUG_BORROWED);
    count = buffer->count;
}

TFile::~TFile()
{
    // Mapped or borrowed memory is released before the file is deleted, and the name is freed last
    // because the deletion needs it.
    if (IsReadOnly())
        UnplugFile();
    if (HasProperty(1))
        DeleteFile(name);
    delete[] name;
}

void TFile::initFlags(int flags)
{
    if (flags & TF_PROPERTY0)
        SetProperty(0);
    if (flags & TF_DELETE_ON_CLOSE)
        SetProperty(1);
}

void TFile::setBlock(unsigned int n, unsigned int increment)
{
    // Never below the content already held (a partitioned storage's root).
    n = std::max<unsigned int>(n, unsigned(count));
    data = static_cast<char*>(iBufferRealloc(int(n), data));
    capacity = n;
    initialCapacity = n;
    this->increment = int(increment);
}

void TFile::InitReadWrite(const char16_t* path, unsigned int reserve, int create)
{
    // A mapping is never refilled in place.
    if (IsReadOnly())
        UnplugFile();
    m_contentReadOnly = 0;
    QFile file(QPathOf(path));
    unsigned int size = 0;
    if (create ? file.open(QIODevice::ReadWrite) : file.open(QIODevice::ReadOnly)) {
        valid = 1;
        if (!create)
            size = unsigned(file.size() & 0xFFFFFFFF);
    } else if (!valid) {
        return;
    }
    unsigned int n = size >= reserve ? size : reserve;
    setBlock(std::max(n, kMinimumBlock), std::max(n / 4, kMinimumBlock));
    if (size > 0) {
        // The file may have shrunk since its size was taken: keep what was read.
        const qint64 got = file.read(data, size);
        count = got > 0 ? got : 0;
    }
    file.close();
}

// A null path means the object's own name. The result is 1 only once the new file has replaced the
// target.
int TFile::SaveEx(const char16_t* path, sl_FILETIME** times)
{
    if (IsOnWriteProtectedMedia() || !valid)
        return 0;
    if (!path)
        path = name;
    const QString target = QPathOf(path);
    if (target.isEmpty())
        return 0;
    // Written beside the target and renamed over it: a failed save never
    // leaves half a file, and a mapping of the old file stays intact.
    QSaveFile file(target);
    // The fallback would write straight into the target when no file can be created beside it. For
    // a mapped target that would change the mapped bytes, so the save fails instead.
    file.setDirectWriteFallback(!IsFileMapped(target));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    long long n = count;
    // Four bytes are just the root of a partitioned storage, so an empty file is written.
    if (IsStorageEnabled() && count == 4)
        n = 0;
    // The save file buffers small writes: a full disk shows only when the
    // buffer is flushed, and must be seen before the rename.
    const bool written = (n == 0 || file.write(data, n) == n) && file.flush();
    if (!written) {
        file.cancelWriting();
        // After cancelWriting, commit discards the temporary file and leaves the target as it was.
        file.commit();
        return 0;
    }
    if (!file.commit())
        return 0;
    // Done by path, so it must follow the rename to reach the new file.
    applyTimes(target, times);
    return 1;
}

int TFile::Save(const char16_t* path)
{
    return SaveEx(path, nullptr);
}

int TFile::ReopenAsCopy(const char16_t* path)
{
    if (!path || !*path)
        return 0;
    if (SamePath(path, name))
        return 1;
    if (WhatAboutPath(path) == PATH_PARENT_MISSING)
        MakeFilePath(path);
    // Saved before the name changes, so after a failure the object still belongs to its old file.
    if (!Save(path))
        return 0;
    delete[] name;
    name = String(path);
    return 1;
}

int TFile::ReopenInDirectory(const char16_t* dir)
{
    const char16_t* sep = find_path_separatorR(name, nullptr);
    if (!sep || !dir)
        return 0;
    BufStream joined(100, 100, BS_WIDE_TEXT);
    // Lengths are in bytes, two per character. The next line adds one character for the
    // terminating zero: "/doc.txt" takes (8 + 1) * 2 = 18 bytes.
    joined.iAppend(const_cast<char16_t*>(dir), PathLength(dir) * 2);
    joined.iAppend(const_cast<char16_t*>(sep), (PathLength(sep) + 1) * 2);
    return ReopenAsCopy(reinterpret_cast<char16_t*>(*joined.pdata));
}

int TFile::IsEmpty()
{
    if (!IsStorageEnabled())
        return count == 0 ? 1 : 0;
    // The root is part of count, so count cannot show emptiness here.
    Home();
    return IsPartitionEmpty();
}

int TFile::IsOnWriteProtectedMedia()
{
    return HasAttr(SL_ATTR_READONLY);
}
