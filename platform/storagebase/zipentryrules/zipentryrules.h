#pragma once

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What every unpacker of this suite demands of an archive before it writes a
// byte: entry names that stay below the target folder, each landing on a place
// of its own, and an expanded size in proportion to the archive.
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

// Where an entry lands below the target folder: empty and "." components
// dropped, so "a//b", "./a/b" and "a/b/" all land at "a/b".
inline QString landingName(const QString &name)
{
    QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts.join(QLatin1Char('/'));
}

// True when name lands where an entry already in seen does; name is added to
// seen. Two entries of one name leave open which one is meant, and tools
// disagree (some show the first, others unpack the last), so an archive that
// holds one is refused whole.
inline bool isRepeatedName(const QString &name, QSet<QString> *seen)
{
    const QString landing = landingName(name);
    if (seen->contains(landing))
        return true;
    seen->insert(landing);
    return false;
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
