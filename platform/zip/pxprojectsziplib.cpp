/*
 * Turns a folder or a single file into a sorted list of archive names and source paths and hands
 * it to PxZipArchiveWriter, or unpacks an archive through PxZipArchiveReader. Both packing calls
 * end in writeArchive, which opens the writer, adds the entries and commits, stopping at the first
 * failure. Unpacking runs open, check and extractTo in that order, each only when the one before
 * returned ZipOk.
 */
#include "pxprojectsziplib.h"
#include "pxziparchivereader.h"
#include "pxziparchivewriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include "zipentrycheck.h"

namespace {
// Archive name -> absolute path; a folder's name ends in "/".
typedef QMap<QString, QString> EntryList;

EntryList collectEntries(const QString &folder, const QString &prefix, const QString &skip)
{
    EntryList entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // With the prefix "docs/", the file /home/docs/a/b.txt is named "docs/a/b.txt"; with an
        // empty prefix, "a/b.txt".
        const QString name = prefix + root.relativeFilePath(info.absoluteFilePath());
        if (info.isDir())
            entries.insert(name + QLatin1Char('/'), info.absoluteFilePath());
        else if (info.isFile() && info.absoluteFilePath() != skip)
            entries.insert(name, info.absoluteFilePath());
        // sockets, pipes and devices have no content to pack
    }
    return entries;
}

qint16 writeArchive(const EntryList &entries, const QString &file)
{
    PxZipArchiveWriter writer(file);
    qint16 code = writer.open();
    if (code != PxProjectsZipLib::ZipOk)
        return code;
    // A folder's name begins the names of all it holds, so the map's order puts "a/" before
    // "a/b.txt".
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const bool added = it.key().endsWith(QLatin1Char('/')) ? writer.addFolder(it.key())
                                                                 : writer.addFile(it.value(), it.key());
        // Returning without commit leaves it to the writer's destructor to remove the unfinished
        // file.
        if (!added)
            return PxProjectsZipLib::ZipEntryFailed;
    }
    return writer.commit();
}
}

qint16 PxProjectsZipLib::zip(const QString &folder, const QString &file, bool relativeNames)
{
    // cleanPath drops a trailing slash: for "/home/docs/" fileName() would be empty and the
    // folder's own name lost.
    const QFileInfo source(QDir::cleanPath(folder));
    if (!source.isDir() || !source.isReadable())
        return ZipSourceUnreadable;
    const QString name = source.fileName();
    const QString prefix = relativeNames || name.isEmpty() ? QString() : name + QLatin1Char('/');
    // The target may lie inside the folder and be there from an earlier run, so it is skipped
    // rather than packed into its own successor. The list is complete before the writer makes its
    // temporary file, which is therefore not in it.
    EntryList entries = collectEntries(source.absoluteFilePath(), prefix,
                                       QFileInfo(file).absoluteFilePath());
    if (!prefix.isEmpty())
        entries.insert(prefix, source.absoluteFilePath());
    return writeArchive(entries, file);
}

qint16 PxProjectsZipLib::unZip(const QString &file, const QString &folder)
{
    // Asked before mkpath, which would hide whether this call made the folder.
    const bool folderExisted = QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        return ZipTargetUnusable;
    const QString root = QFileInfo(folder).absoluteFilePath();
    PxZipArchiveReader reader(file);
    qint16 code = reader.open();
    if (code == ZipOk)
        code = reader.check(root);
    if (code == ZipOk)
        code = reader.extractTo(root);
    if (code != ZipOk && !folderExisted)
        QDir().rmdir(root); // a refused archive leaves nothing behind
    return code;
}

qint16 PxProjectsZipLib::zipFile(const QString &folder, const QString &archive)
{
    const QString archiveName = QFileInfo(archive).fileName();
    const QString suffix = QStringLiteral(".zip");
    // "a.txt.ZIP" passes and packs "a.txt"; a bare ".zip" would leave no name to pack.
    if (!archiveName.endsWith(suffix, Qt::CaseInsensitive) || archiveName.size() == suffix.size())
        return ZipTargetUnusable;
    const QString name = archiveName.left(archiveName.size() - suffix.size());
    const QFileInfo source(QDir(folder).filePath(name));
    if (!source.isFile() || !source.isReadable())
        return ZipSourceUnreadable;
    EntryList entries;
    entries.insert(name, source.absoluteFilePath());
    return writeArchive(entries, archive);
}

quint64 PxProjectsZipLib::entryBytesRead()
{
    return ZipEntryCheck::inflatedBytes();
}

void PxProjectsZipLib::setExpansionLimits(quint64 maxTotalSize, quint64 largeEntrySize, quint32 maxRatio)
{
    ZipEntryCheck::setLimits(maxTotalSize, largeEntrySize, maxRatio);
}

void PxProjectsZipLib::resetExpansionLimits()
{
    ZipEntryCheck::resetLimits();
}
