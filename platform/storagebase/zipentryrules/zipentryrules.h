#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What every unpacker of this suite demands of an archive before it writes a
// byte: entry names that stay below the target folder, and an expanded size
// in proportion to the archive.
namespace ZipEntryRules {

// Defaults of the expansion bounds.
const quint64 DefaultMaxTotalSize = Q_UINT64_C(4) << 30;    // 4 GiB
const quint64 DefaultLargeEntrySize = Q_UINT64_C(32) << 20; // 32 MiB
const quint32 DefaultMaxRatio = 200;

// A relative name with '/' separators. Refused: empty, absolute, any
// backslash, a drive ("C:", or any character before a colon), a NUL that
// would cut the name short, and any ".." component.
inline bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    if (name.contains(QChar(0)))
        return false;
    return !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// The whole archive's expanded size against its own size: never beyond
// maxTotalSize; up to largeEntrySize any archive may expand; beyond it, no
// more than maxRatio times the archive.
inline bool isSaneExpansion(quint64 totalSize, quint64 archiveSize,
                            quint64 maxTotalSize = DefaultMaxTotalSize,
                            quint64 largeEntrySize = DefaultLargeEntrySize,
                            quint32 maxRatio = DefaultMaxRatio)
{
    if (totalSize > maxTotalSize)
        return false;
    if (totalSize <= largeEntrySize)
        return true;
    return archiveSize > 0 && totalSize / archiveSize <= maxRatio;
}

} // namespace ZipEntryRules
