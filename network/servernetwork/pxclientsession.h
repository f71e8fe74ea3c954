#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include "pxservernetwork_export.h"

class QTcpSocket;

// One accepted connection of the classroom server: its handshake and framing
// state and the inactivity timer that runs while a record is incomplete.
class PXSERVERNETWORK_EXPORT PxClientSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int INITIAL_ERRORS = 10;
    static constexpr int DEFAULT_INACTIVITY_MS = 200000;

    explicit PxClientSession(QTcpSocket *clientSocket);
    ~PxClientSession() override;

    void startInactivityTimer();
    void stopInactivityTimer();
    // Stops everything this session does; flush lets written replies go out first.
    void closeConnection(bool flush);

    // Tests shorten the inactivity period.
    static void setInactivityTimeout(int ms);
    static int inactivityTimeout();

    QPointer<QTcpSocket> socket; // not owned: a child of the server
    quint64 key = 0;             // in the server's session map, found without a search
    int errorsLeft = INITIAL_ERRORS;
    unsigned int userId = 0;
    int timerId = 0;
    unsigned int protocol = 0;
    unsigned int nextReadBlockSize = 0;
    unsigned int command = 0;
    QByteArray buf;
    bool closing = false;
    QHostAddress peer;        // kept: the socket forgets it once disconnected
    bool repliesBacklogged = false; // reading waits while its replies stay unsent
    bool loginHeld = false;   // a login waits for its turn before its check
    bool writePending = false; // a save, fetch or delete runs off the event loop; reading waits for its reply
    bool loginAdmitted = false; // the login throttle counts a login of this session

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    static int s_inactivityMs;
};
