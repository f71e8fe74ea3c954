/*
 * Answers yes or no to single questions about an entry: its name, its Unix mode, its declared
 * sizes and the way to its place on disk. The size tests compare against three static limits, so a
 * change by setLimits() holds for the whole process until resetLimits(). Only staysInside() looks
 * at the file system; the others work on their arguments and the limits alone.
 */
#include "pxzipentrypolicy.h"

#include <QFileInfo>
#include <QStringList>
#include <zip.h>
#include <sys/stat.h>
#include "zipentryrules.h"

using ZipEntryRules::DefaultLargeEntrySize;
using ZipEntryRules::DefaultMaxRatio;
using ZipEntryRules::DefaultMaxTotalSize;

quint64 PxZipEntryPolicy::s_maxTotalSize = DefaultMaxTotalSize;
quint64 PxZipEntryPolicy::s_largeEntrySize = DefaultLargeEntrySize;
quint32 PxZipEntryPolicy::s_maxRatio = DefaultMaxRatio;

bool PxZipEntryPolicy::isSafeName(const QString &name)
{
    return ZipEntryRules::isSafeName(name);
}

// For Unix entries the upper 16 bits of the attributes hold the file mode. A link of mode 0120777
// is stored as 0xA1FF0000; shifted back and masked with S_IFMT it leaves 0xA000, which is S_IFLNK.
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
    // The zero test comes first to keep the division defined. The division drops the remainder: at
    // a limit of 200, a ratio of 200.9 still passes and 201 does not.
    return compressedSize > 0 && size / compressedSize <= s_maxRatio;
}

bool PxZipEntryPolicy::isSaneTotal(quint64 totalSize)
{
    return totalSize <= s_maxTotalSize;
}

bool PxZipEntryPolicy::isSaneArchiveTotal(quint64 totalSize, quint64 archiveSize)
{
    return ZipEntryRules::isSaneExpansion(totalSize, archiveSize, s_maxTotalSize, s_largeEntrySize, s_maxRatio);
}

// Follows the name part by part below root: for "media/evil.txt" it looks at root/media, then at
// root/media/evil.txt. Root itself is not tested and may be a link.
bool PxZipEntryPolicy::staysInside(const QString &root, const QString &name)
{
    QString path = root;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        // Must come before exists(), which follows links: a link to a missing target would count
        // as not existing and be accepted.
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
