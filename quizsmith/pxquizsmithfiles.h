#pragma once

#include <QDir>
#include <QString>

// File chores of the test-authoring program: emptying work folders, the test
// file's suffix and the copies of a test's pictures and objects.
class PxQuizsmithFiles
{
public:
    // Deletes the folder with everything in it; a missing folder is no error.
    static bool removeFolder(const QDir &folder);
    // Removes the folder and creates it again, empty.
    static bool recreateFolder(const QString &path);

    // The extension a filter such as "Plurex Document (*.pxf)" offers ("pxf").
    static QString filterExtension(const QString &filter);
    // The name with the extension appended unless its last suffix already is
    // that extension (compared without regard to case).
    static QString withExtension(const QString &fileName, const QString &extension);

    // The folder of the translation files: "./langs", or the one built beside
    // the program when the working folder has none; empty when neither exists.
    static QString langsFolder();
    // The two letters after the first "_" of a translation file's name.
    static QString languageCode(const QString &fileName);

    // Copies a picture or object into the work folder and returns the bare name
    // it has there; a taken name is replaced by a fresh unique one. Empty when
    // no free name was found.
    static QString copyMedia(const QString &source, const QString &workFolder);
    // A second name for the file where the system allows one, a copy otherwise.
    static bool linkOrCopy(const QString &source, const QString &target);
};
