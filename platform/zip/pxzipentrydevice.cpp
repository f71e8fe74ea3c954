#include "pxzipentrydevice.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <zip.h>
#include "pxprojectsziplib.h"
#include "pxziparchivereader.h"
#include "pxziplogging.h"

PxZipEntryDevice::PxZipEntryDevice(const QString &archive, const QString &entry, const QString &root)
    : m_archiveName(archive)
    , m_entryName(entry)
    , m_root(root)
{
}

PxZipEntryDevice::~PxZipEntryDevice()
{
    close();
}

bool PxZipEntryDevice::open(OpenMode mode)
{
    if (isOpen() || (mode & WriteOnly))
        return false;
    m_noSuchEntry = false;
    {
        PxZipArchiveReader checks(m_archiveName);
        m_result = checks.open();
        if (m_result == PxProjectsZipLib::ZipOk)
            m_result = checks.check(QFileInfo(m_root).absoluteFilePath());
        if (m_result != PxProjectsZipLib::ZipOk)
            return false;
    }
    int error = 0;
    m_archive = zip_open(QFile::encodeName(m_archiveName).constData(), ZIP_RDONLY, &error);
    const QByteArray name = m_entryName.toUtf8();
    if (m_archive) {
        m_noSuchEntry = zip_name_locate(m_archive, name.constData(), 0) < 0;
        m_entry = m_noSuchEntry ? nullptr : zip_fopen(m_archive, name.constData(), 0);
    }
    if (!m_entry) {
        qCDebug(pxZip) << "entry: cannot open" << m_entryName << "of" << m_archiveName << "libzip error" << error;
        m_result = PxProjectsZipLib::ZipEntryFailed;
        close();
        return false;
    }
    m_result = PxProjectsZipLib::ZipOk;
    return QIODevice::open(mode | Unbuffered);
}

void PxZipEntryDevice::close()
{
    if (isOpen())
        QIODevice::close();
    if (m_entry)
        zip_fclose(m_entry);
    if (m_archive)
        zip_discard(m_archive);
    m_entry = nullptr;
    m_archive = nullptr;
}

qint64 PxZipEntryDevice::readData(char *data, qint64 maxSize)
{
    if (!m_entry)
        return -1;
    const zip_int64_t read = zip_fread(m_entry, data, zip_uint64_t(maxSize));
    if (read < 0) {
        qCDebug(pxZip) << "entry: cannot read" << m_entryName << "of" << m_archiveName;
        m_result = PxProjectsZipLib::ZipEntryFailed;
        return -1;
    }
    return read;
}

qint64 PxZipEntryDevice::writeData(const char *, qint64)
{
    return -1;
}
