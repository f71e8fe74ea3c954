#include "pxzipentryguard.h"
#include "pxprojectsziplib.h"
#include "pxzipentrypolicy.h"

#include <QDebug>
#include <QFile>
#include <zip.h>
#include "pxziplayoutcheck.h"
#include "pxziplogging.h"
#include "zipentryrules.h"

PxZipEntryGuard::PxZipEntryGuard(const QString &file)
    : m_file(file)
{
}

PxZipEntryGuard::~PxZipEntryGuard()
{
    if (m_archive)
        zip_discard(m_archive);
}

qint16 PxZipEntryGuard::open()
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(m_file).constData(), ZIP_RDONLY, &error);
    if (!m_archive) {
        qCDebug(pxZip) << "unZip: cannot open" << m_file << "libzip error" << error;
        const bool noArchive = error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS;
        return noArchive ? PxProjectsZipLib::ZipEntryFailed : PxProjectsZipLib::ZipSourceUnreadable;
    }
    // libzip trusts the offsets and sizes of the central directory, and its count.
    PxZipLayoutCheck layout(m_file);
    if (!layout.run())
        return PxProjectsZipLib::ZipEntryFailed;
    m_archiveSize = layout.archiveSize();
    return PxProjectsZipLib::ZipOk;
}

qint16 PxZipEntryGuard::check(const QString &root)
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    quint64 total = 0;
    m_names.clear();
    m_entries.clear();
    for (zip_int64_t i = 0; i < count; ++i) {
        const qint16 code = checkEntry(quint64(i), root, &total);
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

qint16 PxZipEntryGuard::checkEntry(quint64 index, const QString &root, quint64 *total)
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

const PxZipEntryGuard::Entry *PxZipEntryGuard::find(const QString &name) const
{
    const QString landing = ZipEntryRules::landingName(name);
    for (const Entry &entry : m_entries) {
        if (!entry.isFolder && ZipEntryRules::landingName(entry.name) == landing)
            return &entry;
    }
    return nullptr;
}
