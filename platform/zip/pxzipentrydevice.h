#pragma once

#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include "pxprojectsziplib_export.h"

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

// One entry of an archive read in place, inflated as it is read, without unpacking the
// archive: for a reader that needs the start of one file only. The archive must pass every
// check of unpacking it into root first (PxProjectsZipLib::unZip), so a file refused by the
// unpacking is refused here too. Read-only and sequential.
class PXPROJECTSZIPLIB_EXPORT PxZipEntryDevice : public QIODevice
{
    Q_OBJECT
public:
    PxZipEntryDevice(const QString &archive, const QString &entry, const QString &root);
    ~PxZipEntryDevice() override;

    // Opens the entry for reading; false when the archive cannot be opened, fails a check
    // of unpacking, or holds no such entry: result() says which.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    // A PxProjectsZipLib::ResultCode; ZipOk, or ZipEntryFailed with no such entry.
    qint16 result() const { return m_result; }
    bool hasNoSuchEntry() const { return m_noSuchEntry; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QString m_archiveName;
    QString m_entryName;
    QString m_root;
    zip_t *m_archive = nullptr;
    zip_file_t *m_entry = nullptr;
    qint16 m_result = 0;
    bool m_noSuchEntry = false;
};
