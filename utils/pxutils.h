#pragma once

#include <QString>
#include "pxutilslib_export.h"

// Edition and platform names, per-edition settings, checksums and the base64
// test shared by every program of the suite. Holds no state.
class PXUTILSLIB_EXPORT PxUtils
{
public:
    enum ProductTypes {
        Unknown = 0,
        Editor = 1,
        Tutor = 2,
        Reader = 3,
        Quizsmith = 4,
        TestPlayer = 5,
        Server = 6,
        Converter = 7,
        InternalRelease = 8
    };

    enum OsTypes {
        UnKnown = 0,
        Windows = 1,
        Linux = 2,
        Unix = 3,
        MacOS = 4,
        Android = 5
    };

    PxUtils();

    static QString getNameStringFromProductType(PxUtils::ProductTypes type);
    static QString getProductNameFromType(PxUtils::ProductTypes type);
    static PxUtils::ProductTypes getProductTypeFromNameString(QString name);
    static QString getNameFromOsType(PxUtils::OsTypes type);
    // The system this build runs on, to pass where an operating system is asked for.
    static PxUtils::OsTypes getCurrentOsType();
    // Default of "UserInfo/Host"; empty, so nothing talks to the network unless a host is set.
    static QString builtInServiceHost();

    static QString getRegKeyValue(PxUtils::ProductTypes type, QString key);
    static void setRegKeyValue(PxUtils::ProductTypes type, QString key, QString value);

    static QString getLehguageFromGlobalSettings(PxUtils::ProductTypes type);
    static QString getLastPathFromGlobalSettings(PxUtils::ProductTypes type);
    static QString getLastStyleFromGlobalSettings(PxUtils::ProductTypes type);
    static QString getServerFromGlobalSettings(PxUtils::ProductTypes type);

    static void setLehguageToGlobalSettings(QString value, PxUtils::ProductTypes type);
    static void setLastPathToGlobalSettings(QString value, PxUtils::ProductTypes type);
    static void setLastStyleToGlobalSettings(QString value, PxUtils::ProductTypes type);

    // "./langs" of the working folder, else "langs" beside the program or beside
    // the folder it sits in (the one a build compiles): a program finds its
    // translations wherever it is started from. Empty when none exists.
    static QString translationsFolder();

    // The language a program of the edition starts in: the stored one, or on the
    // first start the locale's ("ru" for Russian, "en" for any other), stored then.
    static QString startLanguage(PxUtils::ProductTypes type);

    // Copies once the settings of the edition from that the edition to lacks, for a
    // program whose settings moved to another edition's name; a marker in to's
    // settings records it. False when nothing was copied.
    static bool carryOverSettings(PxUtils::ProductTypes from, PxUtils::ProductTypes to);

    // Puts the file from in to's place in one step: to is the old file or the new one,
    // never a part of either. Both in one folder; false when from stays where it is.
    static bool replaceFile(const QString &from, const QString &to);

    static QString calcMD5(QString text);
    static QString calcFileMD5(QString path);
    static bool is_base64(QString text);

    static void dump();

private:
    static QString readSetting(PxUtils::ProductTypes type, const QString &key,
                               const QString &defaultValue);
};
