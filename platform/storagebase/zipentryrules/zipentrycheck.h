#pragma once

#include <QSet>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include "pxzipentryrules_export.h"

// The guard every read of an archive passes, whichever zip layer reads it. Fed the
// archive's entries in order before a byte of one is inflated, it refuses a name that
// leaves the target folder, a link, a name given twice and sizes out of proportion to
// the archive; while an entry is inflated, it holds the entry to its declared size.
// The bounds are one set for the whole process.
class PXZIPENTRYRULES_EXPORT ZipEntryCheck
{
public:
    enum Verdict {
        Sound = 0,
        Damaged,  // not what the archive says it is: data short of its size, a broken layout
        Unsafe,   // would land outside the target folder, or is a link
        Repeated, // lands where an earlier entry lands
        TooLarge  // expands beyond the bounds
    };

    // The bytes of one entry in the archive, its local header and data.
    struct Span {
        quint64 begin;
        quint64 end;
    };

    struct Entry {
        QString name;
        quint64 size = 0; // declared
        quint64 compressedSize = 0;
        quint8 opsys = 0; // the host system of the "version made by" field
        quint32 attributes = 0; // external
    };

    // root: the absolute folder the entries land in; archiveSize: the archive's bytes.
    ZipEntryCheck(const QString &root, quint64 archiveSize);

    // One more entry, in the archive's order.
    Verdict add(const Entry &entry);
    // After the last entry: what all of them expand to, against the archive.
    Verdict finish() const;
    // What the entries checked so far declare they expand to.
    quint64 total() const { return m_total; }

    // While an entry of declared size is inflated, read bytes of it so far: how many to
    // ask for next (at most one beyond the declared size, which shows a lie at once),
    // and what the bytes read say once ended or beyond the size.
    static quint64 nextRead(quint64 wanted, quint64 read, quint64 declared);
    static Verdict readVerdict(quint64 read, quint64 declared, bool ended);
    // Bytes of entries inflated in this process by every reader: what reading cost.
    static void countInflated(quint64 bytes);
    static quint64 inflatedBytes();

    static void setLimits(quint64 maxTotalSize, quint64 largeEntrySize, quint32 maxRatio);
    static void resetLimits();

    // True when two of the spans share a byte (*at: where the later one begins): honest
    // archives never share data, bombs do.
    static bool overlap(QVector<Span> spans, quint64 *at = nullptr);
    static bool isSymbolicLink(quint8 opsys, quint32 attributes);
    // Nothing on the way from root to root + "/" + name may be a link.
    static bool staysInside(const QString &root, const QString &name);

private:
    QString m_root;
    quint64 m_archiveSize = 0;
    quint64 m_total = 0;
    QSet<QString> m_names; // where the entries checked so far land
};
