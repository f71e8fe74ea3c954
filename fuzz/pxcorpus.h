#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <cstdio>

// The inputs a replay is given: each file of a folder (and its subfolders) in name order,
// or one file.
struct PxCorpus
{
    // Appends the inputs of path to inputs; false, having said which, when one can't be read.
    static bool read(const QString &path, QList<QByteArray> *inputs)
    {
        QStringList files;
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else {
            files << path;
        }
        files.sort();
        for (const QString &name : files) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                std::printf("cannot read %s\n", qPrintable(name));
                return false;
            }
            inputs->append(file.readAll());
        }
        return true;
    }
};
