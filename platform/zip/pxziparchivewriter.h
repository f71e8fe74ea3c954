#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

typedef struct zip zip_t;
class PxZipDeflater;

// Writes a new archive beside its target and moves it over the target only
// when it is complete, so a failure never destroys an existing file.
class PxZipArchiveWriter
{
public:
    explicit PxZipArchiveWriter(const QString &target);
    ~PxZipArchiveWriter();

    qint16 open();
    bool addFile(const QString &path, const QString &name);
    bool addFolder(const QString &name);
    qint16 commit();

private:
    bool setMode(quint64 index, quint32 mode);
    bool writeEmptyArchive();
    qint16 replaceTarget();
    void discard();

    QString m_target;
    QString m_tempPath;
    zip_t *m_archive = nullptr;
    std::unique_ptr<PxZipDeflater> m_deflater; // shared by the entries, which libzip packs one at a time
    int m_entries = 0;
};
