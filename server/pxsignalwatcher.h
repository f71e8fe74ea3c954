#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a Qt signal delivered from the event loop, so
// the server stops cleanly instead of dying inside a request.
class PxSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit PxSignalWatcher(QObject *parent = nullptr);
    ~PxSignalWatcher() override;

signals:
    void stopRequested(int signalNumber);

private:
    void onReadable();
    static void handler(int signalNumber);

    QSocketNotifier *m_notifier = nullptr;
    static int s_pipe[2];
};
