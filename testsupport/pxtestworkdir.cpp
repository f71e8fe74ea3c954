/*
 * Moves the whole process into a temporary folder, filled from the resources on request, and back
 * on destruction. Nested objects must go in reverse order of creation, as each returns to the
 * folder it found.
 */
#include "pxtestworkdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

PxTestWorkDir::PxTestWorkDir(bool copyResources)
    : m_previousCurrent(QDir::currentPath())
{
    if (!m_dir.isValid())
        return;
    // A failed copy leaves the object invalid, yet the current folder still changes.
    m_valid = !copyResources || copyTree(resourcesDir(), m_dir.path());
    QDir::setCurrent(m_dir.path());
}

PxTestWorkDir::~PxTestWorkDir()
{
    // Members are destroyed after this body, so the process has left the folder before m_dir
    // removes it.
    QDir::setCurrent(m_previousCurrent);
}

bool PxTestWorkDir::isValid() const
{
    return m_valid;
}

QString PxTestWorkDir::path() const
{
    return m_dir.path();
}

QString PxTestWorkDir::filePath(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString PxTestWorkDir::resourcesDir()
{
    return QStringLiteral(PX_RESOURCES_DIR);
}

bool PxTestWorkDir::copyTree(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    bool ok = true;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        // The call stands before ok, so one failure doesn't skip later entries; QFile::copy fails
        // on an existing target.
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(target) && ok;
        else
            ok = QFile::copy(file, target) && ok;
    }
    return ok;
}
