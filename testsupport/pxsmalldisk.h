#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

// A small tmpfs mounted over a folder for the life of the object, so tests
// can run saves on a full file system. Only root may mount one: elsewhere
// isMounted() stays false and the test skips.
class PxSmallDisk
{
public:
    PxSmallDisk(const QString &folder, int kib)
    {
        if (geteuid() != 0)
            return;
        const QStringList args = { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                   QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"), folder };
        if (QProcess::execute(QStringLiteral("mount"), args) == 0)
            m_folder = folder;
    }

    ~PxSmallDisk()
    {
        if (!m_folder.isEmpty())
            QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), m_folder });
    }

    PxSmallDisk(const PxSmallDisk &) = delete;
    PxSmallDisk &operator=(const PxSmallDisk &) = delete;

    bool isMounted() const { return !m_folder.isEmpty(); }

    // Writes a filler file until the file system refuses another byte; true
    // when it is full.
    static bool fill(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {
        }
        while (::write(fd, block.constData(), 1) == 1) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QString m_folder;
};
