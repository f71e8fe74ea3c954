/*
 * Runs the inactivity timer of one connection and shuts the connection down. Starting the timer
 * first stops a running one, so a session has at most one. closeConnection sets closing before it
 * stops the timer, so a later start has no effect.
 */
#include "pxclientsession.h"
#include "pxservernetworklogging.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimerEvent>

int PxClientSession::s_inactivityMs = PxClientSession::DEFAULT_INACTIVITY_MS;

PxClientSession::PxClientSession(QTcpSocket *clientSocket)
    : socket(clientSocket)
{
    startInactivityTimer();
}

PxClientSession::~PxClientSession()
{
    stopInactivityTimer();
}

void PxClientSession::setInactivityTimeout(int ms)
{
    s_inactivityMs = ms;
}

int PxClientSession::inactivityTimeout()
{
    return s_inactivityMs;
}

void PxClientSession::startInactivityTimer()
{
    stopInactivityTimer();
    if (!closing)
        timerId = startTimer(s_inactivityMs);
}

void PxClientSession::stopInactivityTimer()
{
    if (timerId != 0)
        killTimer(timerId);
    timerId = 0;
}

void PxClientSession::closeConnection(bool flush)
{
    closing = true;
    stopInactivityTimer();
    if (!socket)
        return;
    // disconnectFromHost still sends bytes already written; abort drops them, which suits a peer
    // that has gone quiet.
    if (flush)
        socket->disconnectFromHost();
    else
        socket->abort();
}

void PxClientSession::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timerId)
        return;
    qCWarning(pxNetworkServer) << " Session  timout error " << quint64(quintptr(socket.data()));
    closeConnection(false);
}
