#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

// Unpacks an archive into a folder. Every entry is checked before the first
// byte is written, so a refused archive leaves nothing behind.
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

    QString m_file;
    zip_t *m_archive = nullptr;
    QVector<Entry> m_entries;
};
