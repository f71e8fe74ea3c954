#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// The files of a test's folder that its texts show: pictures, style sheets and what those
// name, found as a text asks for them when it is drawn. Only files inside the folder count,
// named by a path that stays inside whatever folder the test is unpacked into: a name that
// climbs out with "..", an absolute one or another scheme names none. Only a formatted
// text is given here: a plain one names no file, whatever it holds.
class PxTestTextFiles
{
public:
    explicit PxTestTextFiles(const QString &folder);

    // Notes the files that a formatted text names.
    void addText(const QString &text);
    // What was not looked into, for the user: the style sheets beyond what is read for a
    // text (PxTextPictures::MaxSheetBytes). Each is noted among files() and goes with the
    // test as it is; what it names is not looked for. Empty when everything was.
    QString note() const;
    // The files noted: the path a text names them by, inside the folder, to the file now.
    const QMap<QString, QString> &files() const { return m_files; }
    // The file of the folder that name stands for; empty for any other.
    QString fileOf(const QUrl &name) const;
    // The contents of a style sheet a text names, read once for all the texts through the
    // one reader of the files texts name (PxTextPictures::readNamedFile): what it names is
    // noted the first time.
    QString styleSheet(const QUrl &name);

private:
    void addName(const QUrl &name);
    void addNamedBy(const QString &sheet);

    QString m_folder;
    QMap<QString, QString> m_files;
    QSet<QString> m_sheetsRead;
    QStringList m_sheetsNotRead; // by the paths the texts name them by
};
