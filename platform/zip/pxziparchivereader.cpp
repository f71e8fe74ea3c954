/*
 * Unpacks an archive in two stages: extractTo has extractFile inflate each file entry into a
 * temporary folder under the target, then moveIntoPlace makes the folders and renames the files to
 * their final names. The entry list of m_guard drives both stages. If the second fails,
 * undoPlacing uses m_madeFolders and m_placedFiles to take back what was added. Callers run open()
 * and check() first, as extractTo() calls neither.
 */
#include "pxziparchivereader.h"
#include "pxprojectsziplib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include "pxzipentrystream.h"

namespace {
const qint64 ChunkSize = 64 * 1024;
// The hidden folder inside the target that entries are unpacked into first.
const char StagingTemplate[] = "/.unzip-XXXXXX";
}

PxZipArchiveReader::PxZipArchiveReader(const QString &file)
    : m_guard(file)
{
}

qint16 PxZipArchiveReader::open()
{
    return m_guard.open();
}

qint16 PxZipArchiveReader::check(const QString &root)
{
    return m_guard.check(root);
}

qint16 PxZipArchiveReader::extractTo(const QString &root)
{
    // Lying inside the target, the folder is normally on the same file system, which rename needs.
    // Its destructor removes it with whatever it still holds, on success and failure alike.
    QTemporaryDir staging(root + QLatin1String(StagingTemplate));
    if (!staging.isValid())
        return PxProjectsZipLib::ZipTargetUnusable;
    const QVector<Entry> &entries = m_guard.entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).isFolder)
            continue;
        // Staged files are named by their position in the list, "0", "1" and so on, so names from
        // the archive play no part yet; moveIntoPlace finds them by the same position.
        const qint16 code = extractFile(entries.at(i), staging.filePath(QString::number(i)));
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
    // This pass covers the whole list before the target is changed, so a conflict found here needs
    // no undoing.
    for (const Entry &entry : m_guard.entries()) {
        // An entry under the staging folder's own name would land among the staged files and be
        // removed with them.
        if (entry.name.section(QLatin1Char('/'), 0, 0) == stagingName)
            return PxProjectsZipLib::ZipEntryFailed;
        const QString path = dir.filePath(entry.name);
        if (!entry.isFolder && QFileInfo(path).isDir())
            return PxProjectsZipLib::ZipTargetUnusable;
    }
    for (int i = 0; i < m_guard.entries().size(); ++i) {
        const Entry &entry = m_guard.entries().at(i);
        // For "a/b/c.txt" this is "a/b"; for "c.txt" it is empty and makeFolders has nothing to
        // make.
        const QString folder = entry.isFolder ? entry.name : entry.name.section(QLatin1Char('/'), 0, -2);
        if (!makeFolders(root, folder))
            return PxProjectsZipLib::ZipTargetUnusable;
        if (entry.isFolder)
            continue;
        const QString path = dir.filePath(entry.name);
        // Asked before the rename, which replaces an existing file. Only new files are noted, so
        // undoPlacing does not delete a path that was there before.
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
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too.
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
    // Backwards, since a parent is noted before its children and rmdir takes only empty folders.
    for (int i = m_madeFolders.size() - 1; i >= 0; --i)
        QDir().rmdir(m_madeFolders.at(i));
    m_placedFiles.clear();
    m_madeFolders.clear();
}

qint16 PxZipArchiveReader::extractFile(const Entry &entry, const QString &path)
{
    PxZipEntryStream data;
    if (!data.open(m_guard.archive(), entry.index, entry.size))
        return data.result();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return PxProjectsZipLib::ZipTargetUnusable;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = data.read(chunk.data(), chunk.size());
        if (got < 0)
            return data.result();
        if (got == 0)
            break;
        if (out.write(chunk.constData(), got) != got)
            return PxProjectsZipLib::ZipTargetUnusable;
    }
    // QFile buffers writes, so a full disk may show only at the flush.
    return out.flush() ? PxProjectsZipLib::ZipOk : PxProjectsZipLib::ZipTargetUnusable;
}
