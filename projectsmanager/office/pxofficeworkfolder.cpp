/*
 * Manages the temporary folder of one import: unpacking clears and refills it, and the destructor
 * removes it. Parts must therefore be read while the object lives.
 */
#include "office/pxofficeworkfolder.h"

#include <QDir>
#include <QFileInfo>
#include "model/pxfolderhelpers.h"
#include "model/pxprojectslog.h"
#include "office/pxofficecompoundfile.h"
#include "office/pxofficerefusal.h"
#include "pxprojectsziplib.h"

PxOfficeWorkFolder::PxOfficeWorkFolder(const QString &workPath)
    : m_path(workPath + QLatin1String("/pxf_tmp"))
{
}

PxOfficeWorkFolder::~PxOfficeWorkFolder()
{
    QDir work(m_path);
    if (work.exists() && removeFolder(work) != 0)
        qCWarning(pxProjects) << "Work folder of the import not removed:" << m_path;
}

bool PxOfficeWorkFolder::unpack(const QString &file)
{
    QDir work(m_path);
    if (work.exists())
        removeFolder(work);
    // Makes a single level only, so the work path itself must already exist.
    QDir().mkdir(m_path);
    const qint16 unpacked = PxProjectsZipLib::unZip(file, m_path);
    if (QFileInfo::exists(m_path))
        qCDebug(pxProjects) << "EXISTS _ GOOD " << m_path;
    else
        qCDebug(pxProjects) << "EXISTS ERROR " << m_path;
    if (unpacked != 0)
        qCDebug(pxProjects) << "ZIP ERROR " << unpacked << "loadDocument";
    return unpacked == 0;
}

// Meant for after a failed unpack: the file is opened again, this time as a compound file, to look
// for an encrypted package.
short PxOfficeWorkFolder::unpackError(const QString &file, short otherwise)
{
    return PxOfficeCompoundFile::holdsEncryptedPackage(file) ? short(PxOfficeRefusal::PasswordProtected) : otherwise;
}
