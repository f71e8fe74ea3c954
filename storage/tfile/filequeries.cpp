/*
 * Answers questions about paths on disk, creates folders, deletes files and converts between Qt
 * times and 64-bit file times. Path functions that touch the disk first bring the path to '/' form
 * and then ask Qt; both time conversions share one epoch offset.
 */
#include "filequeries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "pathutils.h"

namespace {

// The 11644473600 seconds from 1601 to 1970, in 100-ns intervals.
const unsigned long long kFiletimeOf1970 = 116444736000000000ULL;

} // namespace

int IsGoodPath(const char16_t*)
{
    return 1;
}

// The parent is judged before the path itself, so "/x" gives PATH_ROOT_PARENT whether or not it
// exists, and a bare name without a separator gives PATH_BAD.
int WhatAboutPath(const char16_t* path)
{
    if (!path || !IsGoodPath(path))
        return PATH_BAD;
    const QString q = QPathOf(path);
    const int sep = q.lastIndexOf(QLatin1Char('/'));
    if (sep < 0)
        return PATH_BAD;
    // A path right under the root ("/x") has the root as its parent.
    const QString parent = sep == 0 ? QStringLiteral("/") : q.left(sep);
    const QFileInfo parentInfo(parent);
    if (!parentInfo.exists())
        return PATH_PARENT_MISSING;
    if (parentInfo.isRoot())
        return PATH_ROOT_PARENT;
    const QFileInfo info(q);
    if (!info.exists())
        return PATH_FREE;
    return info.isFile() ? PATH_FILE : PATH_FOLDER;
}

// Creates missing parents as well; a folder that already exists counts as success.
bool MakePath(const char16_t* path)
{
    if (!path || !*path)
        return false;
    return QDir().mkpath(QPathOf(path));
}

bool MakeFilePath(const char16_t* path)
{
    const char16_t* sep = path ? find_path_separatorR(path, nullptr) : nullptr;
    if (!sep)
        return false;
    if (sep == path)
        return true; // the root folder always exists
    QString folder;
    // Only the part before the last separator is made: for "/a/b/c.txt" the separator is at 4,
    // which leaves "/a/b".
    SetQPath(&folder, path, int(sep - path));
    return QDir().mkpath(folder);
}

// A missing file, a folder and a null path all give 0, just like an empty file.
double FileSize(const char16_t* path)
{
    if (!path)
        return 0;
    const QFileInfo info(QPathOf(path));
    return info.isFile() ? double(info.size()) : 0;
}

double FileSize(const char16_t* dir, const char16_t* name)
{
    Buffer<char16_t> joined(300, 50);
    joined.iAppend(const_cast<char16_t*>(dir), PathLength(dir));
    const char16_t sep[2] = { u'/', 0 };
    joined.iAppend(const_cast<char16_t*>(sep), 1);
    // The extra unit is the terminator, which the one-path FileSize needs to find the end.
    joined.iAppend(const_cast<char16_t*>(name), PathLength(name) + 1);
    return FileSize(*joined.pdata);
}

bool DeleteFile(const char16_t* path)
{
    return path && QFile::remove(QPathOf(path));
}

double SL_GetDiskFreeSpace(const char16_t*)
{
    // Infinity makes any check for enough space succeed.
    return std::numeric_limits<double>::infinity();
}

void QDateTime_to_FILETIME(const QDateTime* t, sl_FILETIME* ft)
{
    // As a 32-bit count of seconds since 1970: times outside it read as all ones.
    const qint64 secs = t && t->isValid() ? t->toSecsSinceEpoch() : -1;
    const unsigned int s = (secs < 0 || secs > 0xFFFFFFFFLL) ? 0xFFFFFFFFu : unsigned(secs);
    // One second after the 1970 epoch gives 116444736010000000. An invalid time has become
    // 4294967295 seconds, which falls in 2106.
    const unsigned long long v = (unsigned long long)s * 10000000ULL + kFiletimeOf1970;
    ft->dwLowDateTime = unsigned(v & 0xFFFFFFFFu);
    ft->dwHighDateTime = unsigned(v >> 32);
}

QDateTime FILETIME_to_QDateTime(const sl_FILETIME* ft)
{
    if (!ft)
        return QDateTime();
    const unsigned long long v = ((unsigned long long)ft->dwHighDateTime << 32) | ft->dwLowDateTime;
    if (v == 0)
        return QDateTime();
    // There are 10000 intervals in a millisecond. The subtraction is signed, so times before 1970
    // come out negative.
    const long long ms = ((long long)v - (long long)kFiletimeOf1970) / 10000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

void FillSurrogateFileAttr(unsigned int* attr, const QFileInfo* info)
{
    *attr = info->isDir() ? SL_ATTR_DIRECTORY : SL_ATTR_NORMAL;
    if (!info->isWritable())
        *attr |= SL_ATTR_READONLY;
    if (info->isHidden())
        *attr |= SL_ATTR_HIDDEN;
}
