#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include "pxzipentryguard.h"

// Unpacks an archive into a folder. The archive passes the guard of every read of an
// archive (PxZipEntryGuard) before the first byte is written, each entry is read no
// further than its declared size (PxZipEntryStream), and the entries are unpacked into
// a hidden folder inside the target and moved into place only once all of them were
// read whole, so a refused or damaged archive leaves nothing behind.
class PxZipArchiveReader
{
public:
    explicit PxZipArchiveReader(const QString &file);

    qint16 open();
    qint16 check(const QString &root);
    qint16 extractTo(const QString &root);

private:
    typedef PxZipEntryGuard::Entry Entry;

    qint16 extractFile(const Entry &entry, const QString &path);
    qint16 moveIntoPlace(const QString &root, const QString &staging);
    bool makeFolders(const QString &root, const QString &name);
    void undoPlacing();

    PxZipEntryGuard m_guard;
    QStringList m_madeFolders; // by moveIntoPlace, in the order they were made
    QStringList m_placedFiles; // new files moveIntoPlace put in the target
};
