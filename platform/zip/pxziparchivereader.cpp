#include "pxziparchivereader.h"
#include "pxprojectsziplib.h"
#include "pxzipentrypolicy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace {
const qint64 ChunkSize = 64 * 1024;
}

PxZipArchiveReader::PxZipArchiveReader(const QString &file)
    : m_file(file)
{
}

PxZipArchiveReader::~PxZipArchiveReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

qint16 PxZipArchiveReader::open()
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(m_file).constData(), ZIP_RDONLY, &error);
    if (m_archive)
        return PxProjectsZipLib::ZipOk;
    qDebug() << "unZip: cannot open" << m_file << "libzip error" << error;
    const bool noArchive = error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS;
    return noArchive ? PxProjectsZipLib::ZipEntryFailed : PxProjectsZipLib::ZipSourceUnreadable;
}

qint16 PxZipArchiveReader::check(const QString &root)
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    quint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const qint16 code = readEntry(quint64(i), root, &total);
        if (code != PxProjectsZipLib::ZipOk)
            return code;
    }
    return PxProjectsZipLib::ZipOk;
}

qint16 PxZipArchiveReader::readEntry(quint64 index, const QString &root, quint64 *total)
{
    zip_stat_t stat;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_stat_index(m_archive, index, ZIP_FL_ENC_GUESS, &stat) != 0
        || zip_file_get_external_attributes(m_archive, index, 0, &opsys, &attributes) != 0)
        return PxProjectsZipLib::ZipEntryFailed;
    Entry entry;
    entry.index = index;
    entry.name = QString::fromUtf8(stat.name);
    entry.size = stat.size;
    entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
    if (!PxZipEntryPolicy::isSafeName(entry.name)
        || PxZipEntryPolicy::isSymbolicLink(opsys, attributes)
        || !PxZipEntryPolicy::staysInside(root, entry.name)) {
        qDebug() << "unZip: refused entry" << entry.name << "in" << m_file;
        return PxProjectsZipLib::ZipUnsafeEntry;
    }
    *total += stat.size;
    if (!PxZipEntryPolicy::isSaneRatio(stat.size, stat.comp_size)
        || !PxZipEntryPolicy::isSaneTotal(*total)) {
        qDebug() << "unZip: refused" << m_file << "expanding beyond bounds at" << entry.name;
        return PxProjectsZipLib::ZipTooLarge;
    }
    m_entries.append(entry);
    return PxProjectsZipLib::ZipOk;
}

qint16 PxZipArchiveReader::extractTo(const QString &root)
{
    QDir dir(root);
    for (const Entry &entry : qAsConst(m_entries)) {
        const QString path = dir.filePath(entry.name);
        if (entry.isFolder) {
            if (!dir.mkpath(entry.name))
                return PxProjectsZipLib::ZipTargetUnusable;
            continue;
        }
        if (!dir.mkpath(QFileInfo(path).path()))
            return PxProjectsZipLib::ZipTargetUnusable;
        const qint16 code = extractFile(entry, path);
        if (code != PxProjectsZipLib::ZipOk)
            return code;
    }
    return PxProjectsZipLib::ZipOk;
}

qint16 PxZipArchiveReader::extractFile(const Entry &entry, const QString &path)
{
    zip_file_t *data = zip_fopen_index(m_archive, entry.index, 0);
    if (!data) {
        qDebug() << "unZip: cannot read" << entry.name << zip_strerror(m_archive);
        return PxProjectsZipLib::ZipEntryFailed;
    }
    const qint16 code = copyData(data, entry, path);
    if (zip_fclose(data) != 0 && code == PxProjectsZipLib::ZipOk)
        return PxProjectsZipLib::ZipEntryFailed;
    return code;
}

qint16 PxZipArchiveReader::copyData(zip_file_t *data, const Entry &entry, const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return PxProjectsZipLib::ZipTargetUnusable;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    quint64 written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(data, chunk.data(), zip_uint64_t(chunk.size()));
        if (got < 0)
            return PxProjectsZipLib::ZipEntryFailed;
        if (got == 0)
            break;
        written += quint64(got);
        // The declared size was checked; data beyond it means the archive lies.
        if (written > entry.size)
            return PxProjectsZipLib::ZipTooLarge;
        if (out.write(chunk.constData(), got) != got)
            return PxProjectsZipLib::ZipTargetUnusable;
    }
    return written == entry.size ? PxProjectsZipLib::ZipOk : PxProjectsZipLib::ZipEntryFailed;
}
