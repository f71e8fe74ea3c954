#pragma once

#include <QByteArray>
#include <QString>
#include "pxserverqueryprocessor_export.h"

class QDateTime;
class QFile;
class QFileInfo;

// Answers the classroom server's requests from the "Projects/" folder of the
// working directory. Holds no state: every request opens its file afresh.
class PXSERVERQUERYPROCESSOR_EXPORT PxServerQueryProcessor
{
public:
    static constexpr unsigned int BUILTIN_USER_ID = 123;

    unsigned int UserLogin(QByteArray &xml);
    int GetProjectsList(unsigned int userId, QByteArray &out);
    int GetProject(unsigned int userId, QString name, QByteArray &out);
    int SaveProject(unsigned int userId, QString name, QByteArray &contents, QByteArray &out);
    int DeleteProject(unsigned int userId, QString name);
    int ModifiedTime(unsigned int userId, QByteArray names, QByteArray &out);

    // The account accepted by UserLogin, kept in the server edition's settings.
    static QString accountUserName();
    static QString accountPassword();
    static void setAccount(const QString &userName, const QString &password);

    static QString projectsFolder();
    // The part of a received name before its first '.'.
    static QString cutName(const QString &name);
    // True for a name that addresses one visible file directly inside the
    // projects folder, that the file system keeps as it is and that XML
    // replies can carry.
    static bool isPlainFileName(const QString &name);
    // True when a fetch (listedNameFirst false) or a delete (true) of the
    // name finds a file in the projects folder.
    static bool hasProject(const QString &name, bool listedNameFirst);
    // True when every character of the text may stand in an XML document.
    static bool isXmlText(const QString &text);

    // Saves are written to a hidden temporary file named with this prefix
    // and renamed over the project once stored whole.
    static QString temporaryPrefix();
    // True for a file name of an unfinished save: this server's temporary
    // files and those an earlier version left beside a project ("big.mtVMxe").
    static bool isTemporaryName(const QString &fileName);
    // Clears the temporary files of saves that never finished.
    static void removeStrayFiles();

private:
    static QString projectPath(const QString &name);
    static QString addressedFile(const QString &name, bool listedNameFirst);
    static bool writeWhole(QFile &file, const QByteArray &contents);
    static QString modificationTime(const QString &name);
    static QString creationTime(const QFileInfo &info);
};
