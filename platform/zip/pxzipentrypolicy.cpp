#include "pxzipentrypolicy.h"

#include <QFileInfo>
#include <QStringList>
#include <zip.h>
#include <sys/stat.h>

namespace {
const quint64 DefaultMaxTotalSize = Q_UINT64_C(4) << 30;  // 4 GiB
const quint64 DefaultLargeEntrySize = Q_UINT64_C(32) << 20; // 32 MiB
const quint32 DefaultMaxRatio = 200;
}

quint64 PxZipEntryPolicy::s_maxTotalSize = DefaultMaxTotalSize;
quint64 PxZipEntryPolicy::s_largeEntrySize = DefaultLargeEntrySize;
quint32 PxZipEntryPolicy::s_maxRatio = DefaultMaxRatio;

bool PxZipEntryPolicy::isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // "C:" and the like would be a drive on other systems and is never a plain name.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    if (name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

bool PxZipEntryPolicy::isSymbolicLink(quint8 opsys, quint32 externalAttributes)
{
    if (opsys != ZIP_OPSYS_UNIX)
        return false;
    const quint32 mode = externalAttributes >> 16;
    return (mode & S_IFMT) == S_IFLNK;
}

bool PxZipEntryPolicy::isSaneRatio(quint64 size, quint64 compressedSize)
{
    if (size <= s_largeEntrySize)
        return true;
    return compressedSize > 0 && size / compressedSize <= s_maxRatio;
}

bool PxZipEntryPolicy::isSaneTotal(quint64 totalSize)
{
    return totalSize <= s_maxTotalSize;
}

bool PxZipEntryPolicy::isSaneArchiveTotal(quint64 totalSize, quint64 archiveSize)
{
    if (!isSaneTotal(totalSize))
        return false;
    if (totalSize <= s_largeEntrySize)
        return true;
    return archiveSize > 0 && totalSize / archiveSize <= s_maxRatio;
}

bool PxZipEntryPolicy::staysInside(const QString &root, const QString &name)
{
    QString path = root;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        if (info.isSymLink())
            return false;
        if (!info.exists())
            return true; // the rest is created by the unpacking itself
    }
    return true;
}

void PxZipEntryPolicy::setLimits(quint64 maxTotalSize, quint64 largeEntrySize, quint32 maxRatio)
{
    s_maxTotalSize = maxTotalSize;
    s_largeEntrySize = largeEntrySize;
    s_maxRatio = maxRatio;
}

void PxZipEntryPolicy::resetLimits()
{
    setLimits(DefaultMaxTotalSize, DefaultLargeEntrySize, DefaultMaxRatio);
}
