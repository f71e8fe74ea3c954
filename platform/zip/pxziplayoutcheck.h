#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>
#include "zipentrycheck.h"

// Checks where an archive's entries lie, which libzip takes on trust: the
// central directory is walked record by record and must end where the end
// record says it ends, and the data of every entry must lie before the
// directory without sharing a byte with another entry's header or data.
class PxZipLayoutCheck
{
public:
    explicit PxZipLayoutCheck(const QString &file);

    // True when the layout is sound; archiveSize() is valid afterwards.
    bool run();
    quint64 archiveSize() const { return m_size; }

private:
    struct Directory {
        quint64 offset = 0;
        quint64 size = 0;
        quint64 entries = 0;
    };
    typedef ZipEntryCheck::Span Span;

    bool findDirectory(Directory *directory);
    bool readZip64Directory(qint64 endRecord, Directory *directory);
    bool walkDirectory(const Directory &directory, QVector<Span> *spans);
    bool entrySpan(quint64 localOffset, quint64 compressedSize, quint64 directoryOffset, Span *span);
    bool readAt(quint64 offset, char *data, qint64 length);

    QFile m_file;
    quint64 m_size = 0;
};
