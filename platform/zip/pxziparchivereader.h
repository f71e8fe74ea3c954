#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

// Unpacks an archive into a folder. Every entry is checked before the first
// byte is written, and the entries are unpacked into a hidden folder inside
// the target and moved into place only once all of them were read whole, so
// a refused or damaged archive leaves nothing behind.
class PxZipArchiveReader
{
public:
    explicit PxZipArchiveReader(const QString &file);
    ~PxZipArchiveReader();

    qint16 open();
    qint16 check(const QString &root);
    qint16 extractTo(const QString &root);

private:
    struct Entry {
        quint64 index = 0;
        QString name;
        quint64 size = 0;
        bool isFolder = false;
    };

    qint16 readEntry(quint64 index, const QString &root, quint64 *total);
    qint16 extractFile(const Entry &entry, const QString &path);
    qint16 copyData(zip_file_t *data, const Entry &entry, const QString &path);
    qint16 moveIntoPlace(const QString &root, const QString &staging);
    bool makeFolders(const QString &root, const QString &name);
    void undoPlacing();

    QString m_file;
    zip_t *m_archive = nullptr;
    quint64 m_archiveSize = 0;
    QVector<Entry> m_entries;
    QSet<QString> m_names; // where the entries checked so far land
    QStringList m_madeFolders; // by moveIntoPlace, in the order they were made
    QStringList m_placedFiles; // new files moveIntoPlace put in the target
};
