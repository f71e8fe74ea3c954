/*
 * Prepares folders and names for the files of a test and brings media into its work folder.
 * copyMedia settles on a free name first and then lets linkOrCopy place the file under it.
 * filterExtension and withExtension fit together: what the first extracts from a dialog filter is
 * what the second appends to a name. Failures come back as false or an empty string.
 */
#include "pxquizsmithfiles.h"

#include "pxutils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include "pxprojectsmanager.h"
#include "pxquizsmithlogging.h"

#include <fcntl.h>
#include <unistd.h>

bool PxQuizsmithFiles::removeFolder(const QDir &folder)
{
    if (!folder.exists())
        return true;
    // removeRecursively is not const, so it needs a copy of the caller's QDir. It carries on past
    // entries it cannot delete and then returns false.
    QDir dir(folder);
    return dir.removeRecursively();
}

bool PxQuizsmithFiles::recreateFolder(const QString &path)
{
    // QDir takes an empty path as the current working folder, so the path must never be empty
    // here.
    removeFolder(QDir(path));
    return QDir().mkpath(path);
}

QString PxQuizsmithFiles::filterExtension(const QString &filter)
{
    const int open = filter.indexOf(QLatin1Char('('));
    if (open < 0)
        return QString();
    // Skips "(*.": in "Plurex Document (*.pxf)" the bracket is at 16, so the text from 19 up to
    // the closing bracket at 22 is "pxf".
    const int start = open + 3;
    int end = filter.indexOf(QLatin1Char(')'), start);
    if (end < 0)
        end = filter.size() - 1;
    return end > start ? filter.mid(start, end - start) : QString();
}

QString PxQuizsmithFiles::withExtension(const QString &fileName, const QString &extension)
{
    if (fileName.isEmpty() || extension.isEmpty())
        return fileName;
    // Only the part after the last dot counts: with "pxf", "test.v2" becomes "test.v2.pxf", while
    // "Test.PXF" stays as it is.
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.compare(extension, Qt::CaseInsensitive) == 0)
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

QString PxQuizsmithFiles::copyMedia(const QString &source, const QString &workFolder)
{
    QString name = QFileInfo(source).fileName();
    if (QFileInfo::exists(workFolder + QLatin1Char('/') + name)) {
        // Noted now, because the next line overwrites the name it is judged by.
        const bool hasSuffix = !QFileInfo(name).suffix().isEmpty();
        name = PxProjectsManager::generateUniqueFilename(workFolder + QLatin1Char('/') + name);
        if (name.isEmpty()) {
            qCDebug(pxQuizsmith) << "Error in generation unique filename!";
            return QString();
        }
        // A name without a suffix keeps none rather than ending in a bare dot.
        if (!hasSuffix && name.endsWith(QLatin1Char('.')))
            name.chop(1);
    }
    // Neither way of placing the file creates folders, so the work folder must already exist.
    if (!linkOrCopy(source, workFolder + QLatin1Char('/') + name)) {
        qCWarning(pxQuizsmith) << "Could not copy" << source << "into" << workFolder;
        return QString();
    }
    return name;
}

bool PxQuizsmithFiles::linkOrCopy(const QString &source, const QString &target)
{
    // Nothing writes to the staged files, so the folder may share them with the work
    // folder; another file system, or a file not ours to link, gets a copy.
    if (::linkat(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD,
                 QFile::encodeName(target).constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Also reached when the target exists: linkat does not replace it, and neither does
    // QFile::copy, which then returns false.
    return QFile::copy(source, target);
}

QString PxQuizsmithFiles::langsFolder()
{
    return PxUtils::translationsFolder();
}

QString PxQuizsmithFiles::languageCode(const QString &fileName)
{
    const int underscore = fileName.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return QString();
    return fileName.mid(underscore + 1, 2);
}
