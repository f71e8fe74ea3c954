/*
 * Deletes and copies folder trees recursively. Symbolic links are never followed: deletion removes
 * the link itself and copying leaves it out.
 */
#include "model/pxfolderhelpers.h"
#include "model/pxprojectslog.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

// Returns 0 on success and 1 on failure. Failures inside are not collected: whatever could not be
// deleted makes the final rmdir fail, since it removes only empty folders.
int removeFolder(QDir &dir)
{
    const QString path = dir.absolutePath();
    const QFileInfo self(path);
    if (self.isSymLink())
        return QFile::remove(path) ? 0 : 1;

    // Both lists are taken before anything is deleted.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList subFolders;
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            subFolders.append(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath()); // a link goes as a link
    }
    for (const QString &subFolder : qAsConst(subFolders)) {
        QDir sub(subFolder);
        removeFolder(sub);
    }
    return QDir().rmdir(path) ? 0 : 1;
}

// Replaces the destination, which is deleted first, so it must not be the source or a folder
// containing it. A failure returns false at once and leaves the partial copy in place.
bool cpDir(const QString &source, const QString &destination)
{
    QDir target(destination);
    removeFolder(target);
    const QFileInfo destInfo(destination);
    // Creates one level only, so the parent must exist. It also fails if the old destination could
    // not be removed.
    if (!QDir(destInfo.path()).mkdir(destInfo.fileName()))
        return false;

    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const QString from = source + "/" + entry.fileName();
        const QString to = destination + "/" + entry.fileName();
        // Tested before isDir and isFile, which look at the target of a link. A skipped link is
        // logged and does not make the copy fail.
        if (entry.isSymLink()) {
            qCDebug(pxProjects) << "Unhandled item" << from << "in cpDir";
        } else if (entry.isDir()) {
            if (!cpDir(from, to))
                return false;
        } else if (entry.isFile()) {
            if (!QFile::copy(from, to))
                return false;
        } else {
            qCDebug(pxProjects) << "Unhandled item" << from << "in cpDir";
        }
    }
    return true;
}

void removeWorkFolder(const QString &path)
{
    QDir dir(path);
    if (dir.exists())
        removeFolder(dir);
}
