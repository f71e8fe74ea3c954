#pragma once

#include <QString>
#include <QtGlobal>

// What an archive entry may be before it is unpacked: a relative name that
// stays inside the target folder, no link, and a sane expanded size.
class PxZipEntryPolicy
{
public:
    static bool isSafeName(const QString &name);
    static bool isSymbolicLink(quint8 opsys, quint32 externalAttributes);
    // The entry's declared size against its compressed size.
    static bool isSaneRatio(quint64 size, quint64 compressedSize);
    static bool isSaneTotal(quint64 totalSize);
    // The whole archive's expanded size against its own size: up to the large
    // entry size any archive may expand; beyond it, no more than the ratio.
    static bool isSaneArchiveTotal(quint64 totalSize, quint64 archiveSize);
    // Nothing on the way from root to root + "/" + name may be a link.
    static bool staysInside(const QString &root, const QString &name);

    static void setLimits(quint64 maxTotalSize, quint64 largeEntrySize, quint32 maxRatio);
    static void resetLimits();

private:
    static quint64 s_maxTotalSize;
    static quint64 s_largeEntrySize;
    static quint32 s_maxRatio;
};
