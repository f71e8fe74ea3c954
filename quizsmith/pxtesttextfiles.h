#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>
#include "pxtestlimits.h"

// The files of a test's folder that its texts show: pictures, style sheets and what those
// name, found as a text asks for them when it is drawn. Only files inside the folder count,
// named by a path that stays inside whatever folder the test is unpacked into: a name that
// climbs out with "..", an absolute one or another scheme names none. Only a formatted
// text is given here: a plain one names no file, whatever it holds.
class PxTestTextFiles
{
public:
    // Bytes of a style sheet a text may name: it holds no more than the texts of a whole
    // test together. A larger one is not read.
    static constexpr qint64 MaxStyleSheetBytes = PxTestLimits::MaxTestText;

    explicit PxTestTextFiles(const QString &folder);

    // Notes the files that a formatted text names.
    void addText(const QString &text);
    // Why the files the texts name can't all be known (a style sheet beyond its bound), for
    // the user; empty when they are.
    QString refusal() const { return m_refusal; }
    // The files noted: the path a text names them by, inside the folder, to the file now.
    const QMap<QString, QString> &files() const { return m_files; }
    // The file of the folder that name stands for; empty for any other.
    QString fileOf(const QUrl &name) const;
    // The contents of a style sheet a text names, read once for all the texts: what it
    // names is noted the first time.
    QString styleSheet(const QUrl &name);

private:
    void addName(const QUrl &name);

    QString m_folder;
    QMap<QString, QString> m_files;
    QSet<QString> m_sheetsRead;
    QString m_refusal;
};
