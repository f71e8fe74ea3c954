/*
 * Judges an archive's entries before they are unpacked and its data while it is inflated. The
 * caller passes each entry to add(), which collects landing names and the declared total, then
 * calls finish() to weigh that total against the archive. During inflation, nextRead() and
 * readVerdict() work from the caller's own byte counts and keep no state. The limits and the
 * inflated-byte counter are shared by the whole process.
 */
#include "zipentrycheck.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include "zipentryrules.h"

namespace {

struct Limits {
    std::atomic<quint64> maxTotalSize{ZipEntryRules::DefaultMaxTotalSize};
    std::atomic<quint64> largeEntrySize{ZipEntryRules::DefaultLargeEntrySize};
    std::atomic<quint32> maxRatio{ZipEntryRules::DefaultMaxRatio};
};

Limits limits;
std::atomic<quint64> inflated(0);

const quint8 UnixHost = 3; // the host system number of Unix in "version made by"
const quint32 FileTypeMask = 0170000;
const quint32 LinkType = 0120000;

// The entry's declared size against its compressed size.
bool isSaneRatio(quint64 size, quint64 compressedSize)
{
    if (size <= limits.largeEntrySize)
        return true;
    // The zero test also guards the division. The quotient is rounded down, so with a limit of 200
    // a ratio of 200.9 still passes.
    return compressedSize > 0 && size / compressedSize <= limits.maxRatio;
}

} // namespace

ZipEntryCheck::ZipEntryCheck(const QString &root, quint64 archiveSize)
    : m_root(root)
    , m_archiveSize(archiveSize)
{
}

ZipEntryCheck::Verdict ZipEntryCheck::add(const Entry &entry)
{
    // The name test comes first so that staysInside() never looks up an unsafe name on disk;
    // refused entries also leave no landing name behind.
    if (!ZipEntryRules::isSafeName(entry.name) || isSymbolicLink(entry.opsys, entry.attributes)
        || !staysInside(m_root, entry.name))
        return Unsafe;
    if (ZipEntryRules::isRepeatedName(entry.name, &m_names))
        return Repeated;
    m_total += entry.size;
    if (!isSaneRatio(entry.size, entry.compressedSize) || m_total > limits.maxTotalSize)
        return TooLarge;
    return Sound;
}

ZipEntryCheck::Verdict ZipEntryCheck::finish() const
{
    // Entries that are each small can still add up to a bomb.
    return ZipEntryRules::isSaneExpansion(m_total, m_archiveSize, limits.maxTotalSize, limits.largeEntrySize,
                                          limits.maxRatio)
        ? Sound
        : TooLarge;
}

quint64 ZipEntryCheck::nextRead(quint64 wanted, quint64 read, quint64 declared)
{
    // With 100 declared and 96 read, a wish for 4096 becomes 5. If all 5 arrive, read is 101 and
    // the next call returns 0.
    return read > declared ? 0 : qMin(wanted, declared - read + 1);
}

ZipEntryCheck::Verdict ZipEntryCheck::readVerdict(quint64 read, quint64 declared, bool ended)
{
    if (read > declared)
        return TooLarge;
    // Fewer bytes than declared are a fault only once the stream has ended; until then more may
    // come.
    return ended && read != declared ? Damaged : Sound;
}

void ZipEntryCheck::countInflated(quint64 bytes)
{
    inflated += bytes;
}

quint64 ZipEntryCheck::inflatedBytes()
{
    return inflated.load();
}

void ZipEntryCheck::setLimits(quint64 maxTotalSize, quint64 largeEntrySize, quint32 maxRatio)
{
    limits.maxTotalSize = maxTotalSize;
    limits.largeEntrySize = largeEntrySize;
    limits.maxRatio = maxRatio;
}

void ZipEntryCheck::resetLimits()
{
    setLimits(ZipEntryRules::DefaultMaxTotalSize, ZipEntryRules::DefaultLargeEntrySize,
              ZipEntryRules::DefaultMaxRatio);
}

bool ZipEntryCheck::overlap(QVector<Span> spans, quint64 *at)
{
    // The vector is a copy, so sorting leaves the caller's order alone. Once sorted by begin,
    // comparing neighbours finds any overlap; end is exclusive, so 0-50 and 50-80 only touch.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.begin < b.begin; });
    for (int i = 1; i < spans.size(); ++i) {
        if (spans.at(i).begin < spans.at(i - 1).end) {
            if (at)
                *at = spans.at(i).begin;
            return true;
        }
    }
    return false;
}

bool ZipEntryCheck::isSymbolicLink(quint8 opsys, quint32 attributes)
{
    // Unix hosts keep the file mode in the upper 16 bits: mode 0120777 masks to 0120000, a link,
    // while 0100644 masks to 0100000.
    return opsys == UnixHost && ((attributes >> 16) & FileTypeMask) == LinkType;
}

bool ZipEntryCheck::staysInside(const QString &root, const QString &name)
{
    QString path = root;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        // The link test must precede exists(), which follows links and reports false for a
        // dangling one; the other order would let such a link through.
        if (info.isSymLink())
            return false;
        if (!info.exists())
            return true; // the rest is created by the unpacking itself
    }
    return true;
}
