#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <functional>
#include "pxloginthrottle.h"
#include "pxmessage.h"
#include "pxpeerlimits.h"
#include "pxserverqueryprocessor.h"
#include "pxservernetwork_export.h"

class PxClientSession;
class QSocketNotifier;
class QTcpSocket;
class QThreadPool;
class QTimer;

// Protocol versions the server offers, ending with 0; it agrees to the first.
extern PXSERVERNETWORK_EXPORT const quint32 AvailableProtocols[2];

// The classroom server's network layer: accepts editors' connections, runs the
// version handshake, reassembles their messages and answers each request
// through the query processor, one session per connection.
class PXSERVERNETWORK_EXPORT PxServerNetwrork : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr quint32 MESSAGE_SIZE_LIMIT = 1000000000u;
    static constexpr int DUMP_PERIOD_MS = 20000;
    static constexpr int MAX_PENDING = 30;
    static constexpr qint64 DEFAULT_REPLY_BUFFER_LIMIT = 64 * 1024 * 1024;
    static constexpr int DEFAULT_ACCEPT_RETRY_MS = 250;
    // Bytes of a connection read before its login is accepted: a handshake,
    // or a header with the largest login body.
    static constexpr qint64 PRE_LOGIN_READ_LIMIT = PxMessage::SIZE + PxPeerLimits::LOGIN_SIZE_LIMIT;

    PxServerNetwrork();
    ~PxServerNetwrork() override;

    void StartServer(quint16 port, const QHostAddress &address = QHostAddress::AnyIPv4);
    void StopServer();

    bool isStarted() const { return started; }
    void setWriteDenied(bool denied) { writeDenied = denied; }
    bool isWriteDenied() const { return writeDenied; }
    int sessionCount() const { return Sessions.size(); }

    // A connection's next request waits while more than this many bytes of
    // its replies are still unsent.
    void setReplyBufferLimit(qint64 bytes) { replyLimit = bytes; }
    qint64 replyBufferLimit() const { return replyLimit; }
    // The first delay of a login after a few refused ones from its address.
    void setLoginDelay(int ms) { loginThrottle.setFirstDelay(ms); }
    // How long accepting rests when the process is out of descriptors and
    // no connection closes meanwhile.
    void setAcceptRetryDelay(int ms);
    bool isAcceptingPaused() const { return acceptPaused; }

    QByteArray Pack(QString name, QByteArray data);
    int UnPack(QByteArray &in, QString &name, QByteArray &data);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void slotNewConnection();
    void acceptWaiting();
    void restartAccepting();

private:
    void adoptDescriptor(int descriptor);
    void adoptSocket(QTcpSocket *socket);
    void slotReadReadHandShake(PxClientSession *session);
    void slotReadyRead(PxClientSession *session);
    void slotClientDisconnected(PxClientSession *session);
    void Send(QTcpSocket *socket, quint32 command, qint32 reqState, QByteArray *buf);
    static qint64 sendDirect(QTcpSocket *socket, const QByteArray &head, const QByteArray &body);
    void MassagePreProcessing(PxClientSession &session);
    void dispatchLoggedIn(PxClientSession &session);
    void inTurn(PxClientSession &session, quint32 command, std::function<int(QByteArray &out)> write);
    void finishInTurn(PxClientSession *session, quint32 command, int result, const QByteArray &out);
    void countProtocolError(PxClientSession &session);
    bool holdForReplies(PxClientSession &session);
    bool dispatch(PxClientSession &session);
    void dropSession(PxClientSession *session);
    void forgetSession(PxClientSession *session);
    bool holdLogin(PxClientSession &session);
    void pauseReading(PxClientSession &session);
    void resumeReading(PxClientSession *session);
    void applyReadLimit(PxClientSession &session);
    static quint64 bodyLimit(const PxClientSession &session, quint32 command);
    static QString nameFromBody(const QByteArray &body, bool listedNameFirst);

    bool started = false;
    QMap<quint64, PxClientSession *> Sessions;
    PxServerQueryProcessor queryProcessor;
    bool writeDenied = false;
    qint64 replyLimit = DEFAULT_REPLY_BUFFER_LIMIT;
    PxLoginThrottle loginThrottle;
    QElapsedTimer clock;
    QSocketNotifier *acceptNotifier = nullptr;
    bool acceptPaused = false;
    bool exhaustionLogged = false;
    QTimer *acceptRetry = nullptr;
    QThreadPool *writes = nullptr; // one thread: saves, fetches and deletes in the order they came
};
