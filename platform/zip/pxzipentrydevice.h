#pragma once

#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <memory>
#include "pxprojectsziplib_export.h"

class PxZipEntryGuard;
class PxZipEntryStream;

// One entry of an archive read in place, inflated as it is read, without unpacking the
// archive: for a reader that needs the start of one file only. The archive passes the
// guard the unpacking passes (PxZipEntryGuard, checked as if unpacked into root), and the
// entry is read as the unpacking reads it (PxZipEntryStream): never beyond its declared
// size, so a file refused by the unpacking is refused here too, as early and holding no
// more. Read-only and sequential.
class PXPROJECTSZIPLIB_EXPORT PxZipEntryDevice : public QIODevice
{
    Q_OBJECT
public:
    PxZipEntryDevice(const QString &archive, const QString &entry, const QString &root);
    ~PxZipEntryDevice() override;

    // Opens the entry for reading; false when the archive cannot be opened, fails a check
    // of unpacking, or holds no such entry: result() says which. A read that fails (-1)
    // leaves why in result() too: ZipTooLarge for data beyond the declared size.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    // A PxProjectsZipLib::ResultCode; ZipOk, or ZipEntryFailed with no such entry.
    qint16 result() const { return m_result; }
    bool hasNoSuchEntry() const { return m_noSuchEntry; }
    // Bytes of the entry inflated so far.
    quint64 bytesRead() const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QString m_archiveName;
    QString m_entryName;
    QString m_root;
    std::unique_ptr<PxZipEntryGuard> m_guard;
    std::unique_ptr<PxZipEntryStream> m_stream;
    qint16 m_result = 0;
    bool m_noSuchEntry = false;
};
