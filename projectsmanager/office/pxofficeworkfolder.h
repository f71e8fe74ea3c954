#pragma once

#include <QString>

// The folder an office import unpacks its file into, "pxf_tmp" under the projects
// manager's work folder. It is emptied when the import unpacks and removed when the
// import ends, whatever its outcome, so that no import leaves a file's parts behind.
class PxOfficeWorkFolder
{
public:
    explicit PxOfficeWorkFolder(const QString &workPath);
    ~PxOfficeWorkFolder();
    PxOfficeWorkFolder(const PxOfficeWorkFolder &) = delete;
    PxOfficeWorkFolder &operator=(const PxOfficeWorkFolder &) = delete;

    QString path() const { return m_path; }
    // Empties the folder and unpacks file into it; false when the file cannot be unpacked.
    bool unpack(const QString &file);
    // The error of a file that could not be unpacked: a password-protected document is
    // told apart (PxOfficeRefusal::PasswordProtected), any other file gives otherwise.
    static short unpackError(const QString &file, short otherwise);

private:
    QString m_path;
};
