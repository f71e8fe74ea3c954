/*
 * Builds a zip archive with libzip under a temporary name and renames it over the target at the
 * end. The calls go open(), then addFile() and addFolder() for each entry, then commit(), which
 * closes the archive and calls replaceTarget(). m_archive and m_tempPath say what is still to be
 * cleaned up: each is cleared once it is finished with, and discard(), also run by the destructor,
 * releases whatever is left.
 */
#include "pxziparchivewriter.h"
#include "pxprojectsziplib.h"
#include "pxzipcompressionchoice.h"
#include "pxzipdeflater.h"
#include "pxzippackedsource.h"
#include "pxziplogging.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <sys/stat.h>
#include <zip.h>

namespace {
// Modes stored for unpackers that apply them; libzip would mark packed files
// and folders writable for everyone.
const zip_uint32_t FileMode = S_IFREG | 0644;
const zip_uint32_t FolderMode = S_IFDIR | 0755;
// The level Info-ZIP uses by default: a good balance of size and speed.
const int DeflateLevel = 6;
// Files up to this size are packed in memory by our own deflater; larger ones
// are streamed through libzip, where setting up a stream per entry costs little.
const qint64 PackInMemoryLimit = 256 * 1024;
}

PxZipArchiveWriter::PxZipArchiveWriter(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath())
    , m_deflater(new PxZipDeflater(DeflateLevel))
{
}

PxZipArchiveWriter::~PxZipArchiveWriter()
{
    discard();
}

qint16 PxZipArchiveWriter::open()
{
    const QFileInfo target(m_target);
    if (target.isDir() || !target.absoluteDir().exists())
        return PxProjectsZipLib::ZipTargetUnusable;
    // Reserve a unique name in the target's folder, so the final rename stays on one file system.
    QTemporaryFile reserve(m_target + QStringLiteral(".XXXXXX"));
    // The reserved file has to outlive this object, which would otherwise delete it on return;
    // from here on discard() removes it.
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return PxProjectsZipLib::ZipTargetUnusable;
    m_tempPath = reserve.fileName();
    reserve.close();
    int error = 0;
    m_archive = zip_open(QFile::encodeName(m_tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_archive) {
        qCDebug(pxZip) << "zip: cannot create" << m_tempPath << "libzip error" << error;
        discard();
        return PxProjectsZipLib::ZipTargetUnusable;
    }
    return PxProjectsZipLib::ZipOk;
}

bool PxZipArchiveWriter::addFile(const QString &path, const QString &name)
{
    const bool store = PxZipCompressionChoice::shouldStore(path);
    // A 100 KB text is deflated in memory and a 300 KB one streamed through libzip. A file to be
    // stored is streamed whatever its size, as the in-memory path always deflates.
    const bool streamed = store || QFileInfo(path).size() > PackInMemoryLimit;
    zip_source_t *source = streamed ? zip_source_file(m_archive, QFile::encodeName(path).constData(), 0, -1)
                                    : PxZipPackedSource::create(m_archive, path, m_deflater.get());
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(m_archive, name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    // libzip takes over the source only when the add succeeds; after a failure it is still ours to
    // free.
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    ++m_entries;
    if (!setMode(zip_uint64_t(index), FileMode))
        return false;
    if (!streamed)
        return true;
    return store ? zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0
                 : zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel) == 0;
}

bool PxZipArchiveWriter::addFolder(const QString &name)
{
    const zip_int64_t index = zip_dir_add(m_archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return false;
    ++m_entries;
    return setMode(zip_uint64_t(index), FolderMode);
}

bool PxZipArchiveWriter::setMode(quint64 index, quint32 mode)
{
    // The Unix mode sits in the upper 16 bits of a zip entry's external attributes: 0100644 for a
    // file becomes 0x81A40000.
    return zip_file_set_external_attributes(m_archive, index, 0, ZIP_OPSYS_UNIX, mode << 16) == 0;
}

qint16 PxZipArchiveWriter::commit()
{
    if (m_entries == 0) {
        // libzip writes no file at all for an empty archive.
        zip_discard(m_archive);
        m_archive = nullptr;
        if (!writeEmptyArchive()) {
            discard();
            return PxProjectsZipLib::ZipTargetUnusable;
        }
        return replaceTarget();
    }
    // libzip reads the added sources and writes the archive only now, so a file that became
    // unreadable after addFile() fails here. A failed zip_close leaves the handle open, and
    // discard() has to release it.
    if (zip_close(m_archive) != 0) {
        qCDebug(pxZip) << "zip: writing" << m_target << "failed:" << zip_strerror(m_archive);
        discard();
        return PxProjectsZipLib::ZipEntryFailed;
    }
    // A successful zip_close has freed the handle; keeping it would make discard() free it again.
    m_archive = nullptr;
    return replaceTarget();
}

bool PxZipArchiveWriter::writeEmptyArchive()
{
    // The end record that closes every zip file. The 18 bytes not listed are zero, which gives an
    // entry count of zero.
    static const char endRecord[22] = {'P', 'K', 5, 6};
    QFile file(m_tempPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(endRecord, sizeof endRecord) == qint64(sizeof endRecord);
}

qint16 PxZipArchiveWriter::replaceTarget()
{
    // The rename puts a different file in the target's place, so the old one's permissions are
    // carried over; a new archive gets 0644.
    const QFile::Permissions keep = QFileInfo::exists(m_target)
        ? QFile::permissions(m_target)
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(m_tempPath, keep);
    // std::rename replaces an existing target in one step, where QFile::rename would refuse.
    if (std::rename(QFile::encodeName(m_tempPath).constData(),
                    QFile::encodeName(m_target).constData()) != 0) {
        discard();
        return PxProjectsZipLib::ZipTargetUnusable;
    }
    m_tempPath.clear();
    return PxProjectsZipLib::ZipOk;
}

// May run more than once, as after a failed commit() and again in the destructor: both members are
// cleared, so a second run does nothing.
void PxZipArchiveWriter::discard()
{
    if (m_archive) {
        zip_discard(m_archive);
        m_archive = nullptr;
    }
    if (!m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
        m_tempPath.clear();
    }
}
