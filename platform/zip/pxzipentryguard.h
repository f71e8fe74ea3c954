#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>
#include <memory>

typedef struct zip zip_t;
class ZipEntryCheck;

// What every read of an archive passes before a byte of an entry is used, whether the
// archive is unpacked whole or one entry is read in place: a layout whose directory
// holds as many records as it counts, entry names that stay below the target folder,
// each landing on a place of its own, no link, and declared sizes in proportion to the
// archive. The content of an entry is then read through PxZipEntryStream, which holds
// it to its declared size. The checks are ZipEntryCheck's, which the storage libraries'
// zip reader passes too.
class PxZipEntryGuard
{
public:
    struct Entry {
        quint64 index = 0;
        QString name;
        quint64 size = 0; // declared
        bool isFolder = false;
    };

    explicit PxZipEntryGuard(const QString &file);
    ~PxZipEntryGuard();
    PxZipEntryGuard(const PxZipEntryGuard &) = delete;
    PxZipEntryGuard &operator=(const PxZipEntryGuard &) = delete;

    // A PxProjectsZipLib::ResultCode: the archive opened and its layout is sound.
    qint16 open();
    // Every entry checked as it would land in root.
    qint16 check(const QString &root);
    // The entries checked, in the archive's order.
    const QVector<Entry> &entries() const { return m_entries; }
    // The checked entry that lands at name; null when there is none.
    const Entry *find(const QString &name) const;
    zip_t *archive() const { return m_archive; }
    const QString &file() const { return m_file; }
    // The PxProjectsZipLib::ResultCode of a ZipEntryCheck::Verdict.
    static qint16 codeOf(int verdict);

private:
    qint16 checkEntry(quint64 index);

    QString m_file;
    zip_t *m_archive = nullptr;
    quint64 m_archiveSize = 0;
    QVector<Entry> m_entries;
    std::unique_ptr<ZipEntryCheck> m_check;
};
