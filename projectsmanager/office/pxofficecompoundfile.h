#pragma once

#include <QString>
#include <QStringList>

// The older container of office files (a compound file of storages and streams). A
// password-protected presentation or word-processor file travels in one: its package is
// the stream "EncryptedPackage", described by the stream "EncryptionInfo", so it cannot be
// unpacked as a zip archive. Only the container's directory is read.
class PxOfficeCompoundFile
{
public:
    // The names of the streams the file's directory holds, in directory order; empty when
    // the file is no compound file or its directory cannot be followed.
    static QStringList streamNames(const QString &path);
    // True when the file is a compound file holding an encrypted package.
    static bool holdsEncryptedPackage(const QString &path);
};
