/*
 * Walks folder trees and reports entries through a callback; listing, searching, sizing and
 * cleaning are built on that one walk. EnumFilesEx splits a "folder/pattern" path and starts
 * enumFolder, which calls back for the entries of a folder before it descends. ListFiles and
 * ListSubdirectories collect paths into an array that DirectorySize and CleanDirectory then work
 * through, while FindFile stops at the first hit. RemoveDirRecursively does not use the walk: it
 * reads folders through QDir itself, hidden entries included.
 */
#include "fileenum.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "pathutils.h"
#include "wstring.h"

namespace {

void fillRecord(sl_WIN32_FIND_DATA* record, const QFileInfo& info)
{
    FillSurrogateFileAttr(&record->dwFileAttributes, &info);
    // Not every file system records a birth time; the metadata change time then stands in for it.
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.metadataChangeTime();
    const QDateTime written = info.lastModified();
    const QDateTime read = info.lastRead();
    QDateTime_to_FILETIME(&created, &record->ftCreationTime);
    QDateTime_to_FILETIME(&read, &record->ftLastAccessTime);
    QDateTime_to_FILETIME(&written, &record->ftLastWriteTime);
    const unsigned long long size = info.isDir() ? 0 : (unsigned long long)info.size();
    // The size is split into two 32-bit halves: 5 GiB is 0x140000000, stored as high 1 and low
    // 0x40000000.
    record->nFileSizeHigh = unsigned(size >> 32);
    record->nFileSizeLow = unsigned(size & 0xFFFFFFFFu);
}

// folder ends with '/'; entries are reported as folder + name, so a caller
// can cut its own folder text off the front of every path.
int enumFolder(const QString& folder, const QString& pattern, int recurse, EnumFilesCallback callback,
               void* user, int folders)
{
    QDir dir(folder);
    dir.makeAbsolute();
    const QDir::Filters filter = folders ? (QDir::AllDirs | QDir::NoDotAndDotDot) : QDir::Files;
    // The name pattern applies to files only; when folders are wanted, it is ignored.
    const QStringList nameFilter = folders ? QStringList() : QStringList(pattern);
    sl_WIN32_FIND_DATA record;
    std::memset(&record, 0, sizeof record);
    const QFileInfoList entries = dir.entryInfoList(nameFilter, filter, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        fillRecord(&record, info);
        const QString path = folder + info.fileName();
        // Both the record and the path are reused or destroyed after the call, so a callback must
        // copy what it wants to keep. A non-zero answer travels up through all recursion levels as
        // 1.
        if (callback(&record, UnitsOf(path), user))
            return 1;
    }
    if (!recurse)
        return 0;
    // Linked folders are never entered: a link cycle would never end, and a
    // cleaner must not reach files outside the tree it was given.
    const QStringList subfolders =
        dir.entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    for (const QString& name : subfolders) {
        if (enumFolder(folder + name + QLatin1Char('/'), pattern, recurse, callback, user, folders))
            return 1;
    }
    return 0;
}

// Stops the walk at the first entry. The path is written without its terminator; with a null
// buffer the search only tells whether a match exists.
int storeFirstFound(sl_WIN32_FIND_DATA*, char16_t* path, void* user)
{
    auto* out = static_cast<Buffer<char16_t>*>(user);
    if (out)
        out->iWrite(path, PathLength(path));
    return 1;
}

// A "less than" test for std::stable_sort, not a three-way comparison: 1 only when a is strictly
// shorter.
int compareByPathLength(WString* a, WString* b)
{
    return PathLength(a->str) < PathLength(b->str);
}

QString absoluteFolder(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

} // namespace

int EnumFilesEx(const char16_t* path, int recurse, EnumFilesCallback callback, void* user, int folders)
{
    if (!path || !callback)
        return 0;
    const QString q = QPathOf(path);
    const int sep = q.lastIndexOf(QLatin1Char('/'));
    if (sep < 0)
        return 0;
    return enumFolder(q.left(sep + 1), q.mid(sep + 1), recurse, callback, user, folders);
}

// user must point to a PtrArray<WString>; it receives a new copy, as the path itself does not
// outlive the callback. Returning 0 keeps the walk going.
int CollectPath(sl_WIN32_FIND_DATA*, char16_t* path, void* user)
{
    WString* copy = new WString(path);
    static_cast<PtrArray<WString>*>(user)->iAppend(&copy, 1);
    return 0;
}

int ListFiles(const char16_t* path, int recurse, PtrArray<WString>* out)
{
    return EnumFilesEx(path, recurse, CollectPath, out, 0);
}

int ListSubdirectories(const char16_t* path, int recurse, PtrArray<WString>* out)
{
    return EnumFilesEx(path, recurse, CollectPath, out, 1);
}

int FindFile(const char16_t* dir, const char16_t* name, int recurse, Buffer<char16_t>* out)
{
    const QString pattern = QString::fromUtf16(dir) + QLatin1Char('/') + QString::fromUtf16(name);
    return EnumFilesEx(UnitsOf(pattern), recurse, storeFirstFound, out, 0);
}

double DirectorySize(const char16_t* dir, int recurse)
{
    const QString pattern = QString::fromUtf16(dir) + QStringLiteral("/*.*");
    PtrArray<WString> list(20, 20);
    ListFiles(UnitsOf(pattern), recurse, &list);
    double total = 0;
    for (long long i = 0; i < list.count; ++i)
        total += FileSize((*list.pdata)[i]->str);
    return total;
}

void CleanDirectory(BufStream* dir, int recurse, int removeFolders)
{
    // The stream counts bytes, two per unit, and its terminator is optional: "/a" with a zero is 6
    // bytes, so n is 3 and drops to 2.
    int n = int(dir->count / 2);
    const char16_t* text = reinterpret_cast<const char16_t*>(*dir->pdata);
    if (n > 0 && text[n - 1] == 0)
        --n;
    const QString pattern = QString::fromUtf16(text, n) + QStringLiteral("/*.*");

    PtrArray<WString> list(800, 100);
    ListFiles(UnitsOf(pattern), recurse, &list);
    for (long long i = 0; i < list.count; ++i)
        DeleteFile((*list.pdata)[i]->str);
    if (!removeFolders)
        return;

    list.Replace(0, int(list.count), nullptr, 0);
    // Subfolders are listed at full depth even when recurse is 0. That removes no extra files,
    // since rmdir only takes empty folders.
    ListSubdirectories(UnitsOf(pattern), 1, &list);
    WString** folders = *list.pdata;
    // A child's path is longer than its parent's, so length alone gives a valid order: "/a/b" (4)
    // is removed before "/a" (2).
    std::stable_sort(folders, folders + list.count, compareByPathLength);
    // Longest paths first, so that children go before their parents.
    for (long long i = list.count - 1; i >= 0; --i)
        QDir().rmdir(QPathOf(folders[i]->str));
}

bool RemoveDirectory(const char16_t* path)
{
    if (!path)
        return false;
    BufStream folder(300, 100, BS_BINARY);
    // The length is in bytes and includes the terminator, which CleanDirectory cuts off again.
    folder.iAppend(const_cast<char16_t*>(path), (PathLength(path) + 1) * 2);
    CleanDirectory(&folder, 1, 1);
    // The result is that of this last rmdir alone, so anything left inside makes it false.
    return QDir().rmdir(absoluteFolder(QPathOf(path)));
}

// Deletes depth first. A missing folder counts as success; the first failure stops the work, and
// what was already deleted stays deleted.
bool RemoveDirRecursively(const QString& path)
{
    const QString folder = absoluteFolder(path);
    const QDir dir(folder);
    if (!dir.exists())
        return true;
    // Hidden and system entries must be listed too, or the final rmdir would find the folder not
    // empty.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo& info : entries) {
        // A link goes as a link: the tree it points into is not ours to remove.
        const bool ok = (info.isDir() && !info.isSymLink()) ? RemoveDirRecursively(info.absoluteFilePath())
                                                            : QFile::remove(info.absoluteFilePath());
        if (!ok)
            return false;
    }
    return QDir().rmdir(folder);
}
