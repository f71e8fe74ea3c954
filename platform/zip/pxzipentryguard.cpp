/*
 * Opens an archive with libzip, lets PxZipLayoutCheck measure and walk the same file on its own,
 * then passes the metadata of the entries one by one to a ZipEntryCheck. open() has to succeed
 * before check(), which needs both the libzip handle and the archive size found by the layout
 * walk. check() fills the list that entries() and find() give out. It stops at the first refused
 * entry, so after a failure the list is only a partial one and must not be unpacked from.
 */
#include "pxzipentryguard.h"
#include "pxprojectsziplib.h"

#include <QDebug>
#include <QFile>
#include <zip.h>
#include "pxziplayoutcheck.h"
#include "pxziplogging.h"
#include "zipentrycheck.h"
#include "zipentryrules.h"

PxZipEntryGuard::PxZipEntryGuard(const QString &file)
    : m_file(file)
{
}

PxZipEntryGuard::~PxZipEntryGuard()
{
    // Discarding closes the handle without writing anything back. The guard owns the handle, so a
    // pointer taken from archive() ends with it.
    if (m_archive)
        zip_discard(m_archive);
}

qint16 PxZipEntryGuard::open()
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(m_file).constData(), ZIP_RDONLY, &error);
    if (!m_archive) {
        qCDebug(pxZip) << "unZip: cannot open" << m_file << "libzip error" << error;
        // These two codes mean the file was read but its content is not a usable archive. Other
        // errors, such as a missing file, are reported as an unreadable source.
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
    // A new checker for each call, so names and totals of an earlier check() do not count against
    // this one.
    m_check.reset(new ZipEntryCheck(root, m_archiveSize));
    m_entries.clear();
    for (zip_int64_t i = 0; i < count; ++i) {
        const qint16 code = checkEntry(quint64(i));
        if (code != PxProjectsZipLib::ZipOk)
            return code;
    }
    // The verdict on the whole archive comes last, when the sizes of all entries have been added.
    // Whatever finish() objects to is returned as ZipTooLarge, without codeOf().
    if (m_check->finish() != ZipEntryCheck::Sound) {
        qCDebug(pxZip) << "unZip: refused" << m_file << "expanding to" << m_check->total() << "bytes from"
                       << m_archiveSize;
        return PxProjectsZipLib::ZipTooLarge;
    }
    return PxProjectsZipLib::ZipOk;
}

qint16 PxZipEntryGuard::checkEntry(quint64 index)
{
    zip_stat_t stat;
    ZipEntryCheck::Entry checked;
    // With ZIP_FL_ENC_GUESS libzip converts a name it takes for another encoding, so the result
    // can be read as UTF-8 below.
    if (zip_stat_index(m_archive, index, ZIP_FL_ENC_GUESS, &stat) != 0
        || zip_file_get_external_attributes(m_archive, index, 0, &checked.opsys, &checked.attributes) != 0)
        return PxProjectsZipLib::ZipEntryFailed;
    Entry entry;
    entry.index = index;
    entry.name = QString::fromUtf8(stat.name);
    entry.size = stat.size;
    // The zip format has no folder flag of its own; a trailing slash marks one.
    entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
    checked.name = entry.name;
    checked.size = stat.size;
    checked.compressedSize = stat.comp_size;
    const ZipEntryCheck::Verdict verdict = m_check->add(checked);
    if (verdict == ZipEntryCheck::Unsafe)
        qCDebug(pxZip) << "unZip: refused entry" << entry.name << "in" << m_file;
    else if (verdict == ZipEntryCheck::Repeated)
        qCDebug(pxZip) << "unZip: refused" << m_file << "holding" << entry.name << "twice";
    else if (verdict == ZipEntryCheck::TooLarge)
        qCDebug(pxZip) << "unZip: refused" << m_file << "expanding beyond bounds at" << entry.name;
    else
        m_entries.append(entry);
    return codeOf(verdict);
}

// Takes an int because the header only forward-declares ZipEntryCheck and cannot name its nested
// enum. Repeated names fall under default and become ZipEntryFailed.
qint16 PxZipEntryGuard::codeOf(int verdict)
{
    switch (verdict) {
    case ZipEntryCheck::Sound:
        return PxProjectsZipLib::ZipOk;
    case ZipEntryCheck::Unsafe:
        return PxProjectsZipLib::ZipUnsafeEntry;
    case ZipEntryCheck::TooLarge:
        return PxProjectsZipLib::ZipTooLarge;
    default:
        return PxProjectsZipLib::ZipEntryFailed;
    }
}

// Compares landing names on both sides, so a differently spelled name that lands at the same place
// is found too. Folders are passed over. The pointer leads into m_entries and is valid only until
// the next check() or the end of the guard.
const PxZipEntryGuard::Entry *PxZipEntryGuard::find(const QString &name) const
{
    const QString landing = ZipEntryRules::landingName(name);
    for (const Entry &entry : m_entries) {
        if (!entry.isFolder && ZipEntryRules::landingName(entry.name) == landing)
            return &entry;
    }
    return nullptr;
}
