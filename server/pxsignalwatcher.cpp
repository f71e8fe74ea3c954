/*
 * Hands SIGINT and SIGTERM to the event loop through a pipe. The handler writes the signal number
 * as one byte, and a notifier on the read end calls onReadable(), which emits stopRequested(). The
 * pipe is static because a signal handler has no object to reach, so only one watcher may exist at
 * a time.
 */
#include "pxsignalwatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int PxSignalWatcher::s_pipe[2] = { -1, -1 };

PxSignalWatcher::PxSignalWatcher(QObject *parent)
    : QObject(parent)
{
    if (::pipe(s_pipe) != 0)
        return;
    ::fcntl(s_pipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PxSignalWatcher::onReadable);
    struct sigaction action = {};
    action.sa_handler = &PxSignalWatcher::handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

PxSignalWatcher::~PxSignalWatcher()
{
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    for (int &fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void PxSignalWatcher::handler(int signalNumber)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (s_pipe[1] >= 0)
        (void)!::write(s_pipe[1], &byte, 1);
}

void PxSignalWatcher::onReadable()
{
    unsigned char byte = 0;
    if (::read(s_pipe[0], &byte, 1) == 1)
        emit stopRequested(byte);
}
