/*
 * Plays the server's end of the connection inside the test itself, so that an exchange can be
 * scripted step by step. waitForPeer() has to take a connection first; reads and sends then go
 * through the one socket held in m_peer, until dropPeer() makes room for the next. Waits go
 * through QTest::qWaitFor, which keeps the event loop running so that a client in the same thread
 * can make progress meanwhile.
 */
#pragma once

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "pxmessage.h"
#include "pxprotocol.h"
#include "pxwelcome.h"

// A scripted classroom server for client tests: the test decides every byte
// it answers. Listens on 127.0.0.1 only.
class PxFakeServer
{
public:
    // Port 0 lets the system choose a free port; port() tells the test which one it got.
    PxFakeServer() { m_server.listen(QHostAddress::LocalHost, 0); }

    quint16 port() const { return m_server.serverPort(); }

    bool waitForPeer(int ms = 5000)
    {
        // A peer already held is kept without waiting, so a second connection stays queued until
        // dropPeer() is called.
        if (!m_peer && QTest::qWaitFor([&] { return m_server.hasPendingConnections(); }, ms))
            m_peer = m_server.nextPendingConnection();
        return m_peer;
    }

    QByteArray read(int n, int ms = 5000)
    {
        // The peer is tested again after the wait, because events handled meanwhile may have
        // deleted it. The result is n bytes or, on a timeout, nothing, with the bytes that did
        // arrive left in the socket.
        if (!m_peer || !QTest::qWaitFor([&] { return !m_peer || m_peer->bytesAvailable() >= n; }, ms) || !m_peer)
            return QByteArray();
        return m_peer->read(n);
    }

    // Reads one whole message; the header's command, or 0 when none came.
    quint32 readMessage(QByteArray *body = nullptr, int ms = 5000)
    {
        const QByteArray head = read(PxMessage::SIZE, ms);
        if (head.size() != PxMessage::SIZE)
            return 0;
        const PxMessage m = PxMessage::fromBytes(head.constData());
        const QByteArray data = m.datasize ? read(int(m.datasize), ms) : QByteArray();
        if (body)
            *body = data;
        return m.command;
    }

    void send(const QByteArray &bytes)
    {
        if (m_peer) {
            m_peer->write(bytes);
            m_peer->flush();
        }
    }

    // One byte a read: each byte is sent once the receiver has taken the one before.
    bool sendSlowly(const QByteArray &bytes, QIODevice *receiver, int ms = 5000)
    {
        if (!receiver)
            return false;
        for (char c : bytes) {
            // Set up before the byte is sent, so that its readyRead cannot be missed.
            QSignalSpy arrived(receiver, &QIODevice::readyRead);
            send(QByteArray(1, c));
            if (!QTest::qWaitFor([&] { return arrived.count() > 0; }, ms))
                return false;
        }
        return true;
    }

    static QByteArray reply(quint32 command, qint32 state, const QByteArray &body = QByteArray())
    {
        PxMessage m;
        m.command = command;
        m.datasize = quint32(body.size());
        m.state = state;
        return m.toBytes() + body;
    }

    static QByteArray welcome(char code, quint32 version = PxProtocol::PROTOCOL_VERSION)
    {
        return PxWelcome { code, version }.toBytes();
    }

    // Accepts the client's offer and login.
    bool acceptLogin()
    {
        if (!waitForPeer() || read(PxWelcome::SIZE) != welcome(PxProtocol::WELCOME_PROPOSAL))
            return false;
        send(welcome(PxProtocol::WELCOME_AGREED));
        if (readMessage() != PxProtocol::CMD_AUTORIZATION)
            return false;
        send(reply(PxProtocol::CMD_AUTORIZATION, PxProtocol::RES_LOGIN_ACCEPTED));
        return true;
    }

    bool peerGone(int ms = 5000)
    {
        // No peer counts as gone, so this is also true before a connection is accepted.
        return QTest::qWaitFor([&] { return !m_peer || m_peer->state() == QAbstractSocket::UnconnectedState; }, ms);
    }

    void closePeer()
    {
        if (m_peer)
            m_peer->abort();
    }

    // Forgets the current peer so that the next connection can be accepted.
    void dropPeer()
    {
        closePeer();
        if (m_peer)
            m_peer->deleteLater();
        m_peer = nullptr;
    }

    qint64 pendingBytes() const { return m_peer ? m_peer->bytesAvailable() : 0; }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
};
