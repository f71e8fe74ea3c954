/*
 * Implements the root node of an open document: its descriptive data, the watching of its file and
 * the life of its temporary folder. Setters mostly store a value, and those for the names also
 * emit a signal. The file name is tied to the manager's file watcher, which setFileName keeps in
 * step. Destruction undoes all of this: it stops activities, deletes the folder, ends the watching
 * and takes the document off the manager, before the base class deletes the pages.
 */
#include "model/pxdocument.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include "model/pxfolderhelpers.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "pxxmlchars.h"

PxDocument::PxDocument(PxProjectsManager *manager)
    : PxArchElement(manager)
{
    // The argument is generateEvent, not the state: a new document starts as passed, without
    // running onPass.
    setPass(false);
}

PxDocument::~PxDocument()
{
    // Comes first, while the pages still exist and before the folder with their resources is
    // deleted.
    stopAllActivities();
    qCDebug(pxProjects) << "Remove Document: " << QDir(m_tmpPath).absolutePath();
    QDir tmp(m_tmpPath);
    // The test for an empty path is essential: QDir treats an empty path as the current directory,
    // which would otherwise be removed with its contents.
    if (!m_tmpPath.isEmpty() && tmp.exists())
        removeFolder(tmp);
    // Null if the manager was destroyed first, in which case there is no watcher or document list
    // left to update.
    if (PxProjectsManager *owner = manager()) {
        if (QFileSystemWatcher *watcher = owner->fileWatcher()) {
            if (!m_fileName.isEmpty())
                watcher->removePath(m_fileName);
        }
        if (!m_fileName.isEmpty() && QFileInfo::exists(m_fileName))
            qCDebug(pxProjects) << "Removing fileName " << m_fileName << " for not control of it...";
        owner->removeDocument(this);
    }
}

int PxDocument::type() const
{
    return Type;
}

// The base class declares this pure virtual, so a body is needed for documents to be created.
void PxDocument::reconstruct(QString, QDomElement &)
{
}

QString PxDocument::name() const
{
    return m_name;
}

void PxDocument::setName(QString name)
{
    // Held as a lesson file can keep it, so the name saved and opened again is the one shown.
    m_name = PxXmlChars::cleaned(name);
    emit nameChanged();
}

QString PxDocument::author() const
{
    return m_author;
}

void PxDocument::setAuthor(QString author)
{
    m_author = author;
    emit authorNameChanged();
}

QString PxDocument::fileName() const
{
    return m_fileName;
}

void PxDocument::setFileName(QString fileName)
{
    if (fileName == m_fileName)
        return;
    QFileSystemWatcher *watcher = manager() ? manager()->fileWatcher() : nullptr;
    // Must happen before m_fileName is overwritten, while the old path is still known.
    if (watcher && !m_fileName.isEmpty())
        watcher->removePath(m_fileName);
    m_fileName = fileName;
    // Only an existing file can be watched, so a name without a file is stored but not added. The
    // check of files() avoids adding a path twice.
    if (watcher && !fileName.isEmpty() && !watcher->files().contains(fileName) && QFileInfo::exists(fileName)) {
        watcher->addPath(fileName);
        if (watcher->files().contains(fileName))
            qCDebug(pxProjects) << "File " << fileName << " is Added for control of It...";
        else
            qCDebug(pxProjects) << "File " << fileName << " ERROR to add for control!";
    }
    emit fileNameChanged();
}

bool PxDocument::readOnly() const
{
    return m_readOnly;
}

void PxDocument::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

bool PxDocument::isModified() const
{
    return m_modified;
}

void PxDocument::setIsModified(bool modified)
{
    m_modified = modified;
}

PxDocumentServerInfo PxDocument::serverInfo() const
{
    return m_serverInfo;
}

void PxDocument::setServerInfo(PxDocumentServerInfo info)
{
    m_serverInfo = info;
}

QDateTime PxDocument::lastDumpTime() const
{
    return m_lastDumpTime;
}

QString PxDocument::tmpPath() const
{
    return m_tmpPath;
}

// The document takes over the folder: its destructor deletes it with everything in it, so the path
// must not point to anything meant to outlast the document.
void PxDocument::setTmpPath(QString path)
{
    if (!path.isEmpty())
        m_tmpPath = path;
}

PxDocument::PxDocumentDestinationStatus PxDocument::destination() const
{
    return m_destination;
}

void PxDocument::setDestination(PxDocumentDestinationStatus destination)
{
    m_destination = destination;
}

PxDocument::PxDocumentChangedState PxDocument::changeState() const
{
    return m_changeState;
}

void PxDocument::setChangeState(PxDocumentChangedState state)
{
    m_changeState = state;
}

bool PxDocument::isControlChanging() const
{
    return m_controlChanging;
}

void PxDocument::setToControlChanging(bool control)
{
    m_controlChanging = control;
}

void PxDocument::setAddForFileControl(bool)
{
}
