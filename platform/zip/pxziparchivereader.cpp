#include "pxziparchivereader.h"
#include "pxprojectsziplib.h"
#include "pxzipentrypolicy.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <zip.h>
#include "pxziplayoutcheck.h"
#include "pxziplogging.h"
#include "zipentryrules.h"

namespace {
const qint64 ChunkSize = 64 * 1024;
// The hidden folder inside the target that entries are unpacked into first.
const char StagingTemplate[] = "/.unzip-XXXXXX";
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
    if (!m_archive) {
        qCDebug(pxZip) << "unZip: cannot open" << m_file << "libzip error" << error;
        const bool noArchive = error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS;
        return noArchive ? PxProjectsZipLib::ZipEntryFailed : PxProjectsZipLib::ZipSourceUnreadable;
    }
    // libzip trusts the offsets and sizes of the central directory.
    PxZipLayoutCheck layout(m_file);
    if (!layout.run())
        return PxProjectsZipLib::ZipEntryFailed;
    m_archiveSize = layout.archiveSize();
    return PxProjectsZipLib::ZipOk;
}

qint16 PxZipArchiveReader::check(const QString &root)
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    quint64 total = 0;
    m_names.clear();
    for (zip_int64_t i = 0; i < count; ++i) {
        const qint16 code = readEntry(quint64(i), root, &total);
        if (code != PxProjectsZipLib::ZipOk)
            return code;
    }
    // Entries that are each small can still add up to a bomb.
    if (!PxZipEntryPolicy::isSaneArchiveTotal(total, m_archiveSize)) {
        qCDebug(pxZip) << "unZip: refused" << m_file << "expanding to" << total << "bytes from" << m_archiveSize;
        return PxProjectsZipLib::ZipTooLarge;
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
        qCDebug(pxZip) << "unZip: refused entry" << entry.name << "in" << m_file;
        return PxProjectsZipLib::ZipUnsafeEntry;
    }
    if (ZipEntryRules::isRepeatedName(entry.name, &m_names)) {
        qCDebug(pxZip) << "unZip: refused" << m_file << "holding" << entry.name << "twice";
        return PxProjectsZipLib::ZipEntryFailed;
    }
    *total += stat.size;
    if (!PxZipEntryPolicy::isSaneRatio(stat.size, stat.comp_size)
        || !PxZipEntryPolicy::isSaneTotal(*total)) {
        qCDebug(pxZip) << "unZip: refused" << m_file << "expanding beyond bounds at" << entry.name;
        return PxProjectsZipLib::ZipTooLarge;
    }
    m_entries.append(entry);
    return PxProjectsZipLib::ZipOk;
}

qint16 PxZipArchiveReader::extractTo(const QString &root)
{
    QTemporaryDir staging(root + QLatin1String(StagingTemplate));
    if (!staging.isValid())
        return PxProjectsZipLib::ZipTargetUnusable;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).isFolder)
            continue;
        const qint16 code = extractFile(m_entries.at(i), staging.filePath(QString::number(i)));
        if (code != PxProjectsZipLib::ZipOk)
            return code;
    }
    const qint16 code = moveIntoPlace(root, staging.path());
    if (code != PxProjectsZipLib::ZipOk)
        undoPlacing();
    return code;
}

// Every entry was read whole: the folders are made and the files moved from
// the staging folder to their names.
qint16 PxZipArchiveReader::moveIntoPlace(const QString &root, const QString &staging)
{
    const QString stagingName = QFileInfo(staging).fileName();
    const QDir dir(root);
    for (const Entry &entry : qAsConst(m_entries)) {
        if (entry.name.section(QLatin1Char('/'), 0, 0) == stagingName)
            return PxProjectsZipLib::ZipEntryFailed;
        const QString path = dir.filePath(entry.name);
        if (!entry.isFolder && QFileInfo(path).isDir())
            return PxProjectsZipLib::ZipTargetUnusable;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        const QString folder = entry.isFolder ? entry.name : entry.name.section(QLatin1Char('/'), 0, -2);
        if (!makeFolders(root, folder))
            return PxProjectsZipLib::ZipTargetUnusable;
        if (entry.isFolder)
            continue;
        const QString path = dir.filePath(entry.name);
        const bool existed = QFileInfo::exists(path);
        const QString staged = staging + QLatin1Char('/') + QString::number(i);
        if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0)
            return PxProjectsZipLib::ZipTargetUnusable;
        if (!existed)
            m_placedFiles.append(path);
    }
    return PxProjectsZipLib::ZipOk;
}

// Makes root + "/" + name one level at a time, noting each folder it makes.
bool PxZipArchiveReader::makeFolders(const QString &root, const QString &name)
{
    QString path = root;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        path += QLatin1Char('/') + part;
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        if (info.exists() || info.isSymLink() || !QDir().mkdir(path))
            return false;
        m_madeFolders.append(path);
    }
    return true;
}

void PxZipArchiveReader::undoPlacing()
{
    for (const QString &path : qAsConst(m_placedFiles))
        QFile::remove(path);
    for (int i = m_madeFolders.size() - 1; i >= 0; --i)
        QDir().rmdir(m_madeFolders.at(i));
    m_placedFiles.clear();
    m_madeFolders.clear();
}

qint16 PxZipArchiveReader::extractFile(const Entry &entry, const QString &path)
{
    zip_file_t *data = zip_fopen_index(m_archive, entry.index, 0);
    if (!data) {
        qCDebug(pxZip) << "unZip: cannot read" << entry.name << zip_strerror(m_archive);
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
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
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
    if (written != entry.size)
        return PxProjectsZipLib::ZipEntryFailed;
    return out.flush() ? PxProjectsZipLib::ZipOk : PxProjectsZipLib::ZipTargetUnusable;
}
