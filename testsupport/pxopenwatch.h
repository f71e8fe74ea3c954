#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <sys/inotify.h>
#include <unistd.h>

// The names of files opened or read in some folders since the watch began, as the kernel
// saw them: a test can tell that a program left a file alone, whatever way it might have
// reached it.
class PxOpenWatch
{
public:
    explicit PxOpenWatch(const QStringList &folders)
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
        for (const QString &folder : folders) {
            if (m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS) < 0)
                m_watching = false;
        }
    }
    ~PxOpenWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    PxOpenWatch(const PxOpenWatch &) = delete;
    PxOpenWatch &operator=(const PxOpenWatch &) = delete;

    bool isValid() const { return m_fd >= 0 && m_watching; }

    // Names seen since the last call; "(the folder)" when the folder itself was opened.
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t length = m_fd >= 0 ? read(m_fd, buffer, sizeof buffer) : -1;
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                names << (event->len ? QFile::decodeName(event->name) : QStringLiteral("(the folder)"));
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd;
    bool m_watching = true;
};
