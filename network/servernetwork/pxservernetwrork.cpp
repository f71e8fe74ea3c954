#include "pxservernetwrork.h"

#include <QDebug>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTimer>
#include <QTimerEvent>

#include <cerrno>
#include <limits>

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include "pxclientsession.h"
#include "pxmessage.h"
#include "pxmessageframing.h"
#include "pxpack.h"
#include "pxpeerlimits.h"
#include "pxprojectnamebody.h"
#include "pxprotocol.h"
#include "pxwelcome.h"
#include "pxservernetworklogging.h"

using namespace PxProtocol;

const quint32 AvailableProtocols[2] = { PROTOCOL_VERSION, 0 };

namespace {

quint64 identity(const QTcpSocket *socket)
{
    return quint64(quintptr(socket));
}

// Long bodies are shown only in part in the log.
QString logText(const QByteArray &body)
{
    const int shown = 200;
    return body.size() > shown ? QString::fromUtf8(body.left(shown)) + QStringLiteral(".....")
                               : QString::fromUtf8(body);
}

// Connections taken in one go before other events get their turn.
constexpr int ACCEPT_BATCH = 64;

bool outOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

} // namespace

PxServerNetwrork::PxServerNetwrork()
    : QTcpServer(nullptr)
    , acceptRetry(new QTimer(this))
    , writes(new QThreadPool(this))
{
    writes->setMaxThreadCount(1);
    qCDebug(pxNetworkServer) << "PxTcpServer Constructor";
    clock.start();
    acceptRetry->setSingleShot(true);
    acceptRetry->setInterval(DEFAULT_ACCEPT_RETRY_MS);
    connect(acceptRetry, &QTimer::timeout, this, &PxServerNetwrork::restartAccepting);
}

PxServerNetwrork::~PxServerNetwrork()
{
    qCDebug(pxNetworkServer) << "PxTcpServer Destructor";
    // A save under way is finished, never cut off; its reply goes nowhere.
    writes->waitForDone();
    // Sessions go first, timers and all, so none acts on a socket the base class destroys.
    const QList<PxClientSession *> sessions = Sessions.values();
    Sessions.clear();
    for (PxClientSession *session : sessions)
        dropSession(session);
    delete acceptNotifier;
}

void PxServerNetwrork::setAcceptRetryDelay(int ms)
{
    acceptRetry->setInterval(ms);
}

void PxServerNetwrork::StartServer(quint16 port, const QHostAddress &address)
{
    qCDebug(pxNetworkServer) << "Server starting in port = " << port;
    startTimer(DUMP_PERIOD_MS);
    if (started) {
        qCDebug(pxNetworkServer) << "Server is already start ";
        return;
    }
    if (!listen(address, port)) {
        qCDebug(pxNetworkServer) << "OpenPortError: " << errorString();
        return;
    }
    if (!connect(this, &QTcpServer::newConnection, this, &PxServerNetwrork::slotNewConnection,
                 Qt::UniqueConnection))
        qCDebug(pxNetworkServer) << "Error connect signal to slot";
    started = true;
    // The base class asks for a queue of 50: a burst of connections beyond that
    // would have their first packets dropped and wait a second or more to retry.
    if (::listen(int(socketDescriptor()), SOMAXCONN) != 0)
        qCWarning(pxNetworkServer) << "The queue of waiting connections stays short:" << qt_error_string(errno);
    setMaxPendingConnections(MAX_PENDING);
    // Connections are taken by the server itself so that running out of
    // descriptors rests accepting instead of retrying it without end.
    pauseAccepting();
    acceptNotifier = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(acceptNotifier, &QSocketNotifier::activated, this, &PxServerNetwrork::acceptWaiting);
    PxServerQueryProcessor::removeStrayFiles();
}

void PxServerNetwrork::acceptWaiting()
{
    for (int i = 0; i < ACCEPT_BATCH && acceptNotifier; ++i) {
        const int descriptor = ::accept4(int(socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            exhaustionLogged = false;
            adoptDescriptor(descriptor);
            continue;
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED)
            continue;
        if (outOfDescriptors(error)) {
            if (!exhaustionLogged)
                qCWarning(pxNetworkServer) << "Out of descriptors with" << Sessions.size() << "connections: accepting rests";
            exhaustionLogged = true;
            acceptPaused = true;
            acceptNotifier->setEnabled(false);
            acceptRetry->start();
        } else if (error != EAGAIN && error != EWOULDBLOCK) {
            qCWarning(pxNetworkServer) << "Accepting a connection failed:" << qt_error_string(error);
        }
        return;
    }
}

void PxServerNetwrork::restartAccepting()
{
    if (!acceptPaused || !acceptNotifier)
        return;
    acceptPaused = false;
    acceptRetry->stop();
    acceptNotifier->setEnabled(true);
}

void PxServerNetwrork::StopServer()
{
    writes->waitForDone();
    const QList<PxClientSession *> sessions = Sessions.values();
    Sessions.clear();
    for (PxClientSession *session : sessions) {
        QTcpSocket *socket = session->socket;
        dropSession(session);
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
    delete acceptNotifier;
    acceptNotifier = nullptr;
    acceptPaused = false;
    acceptRetry->stop();
    close();
    qCDebug(pxNetworkServer) << "The server is stopped";
    started = false;
}

void PxServerNetwrork::forgetSession(PxClientSession *session)
{
    if (session->loginAdmitted)
        loginThrottle.cancel(session->peer);
    session->loginAdmitted = false;
    // A closed connection gives its descriptor back.
    restartAccepting();
}

void PxServerNetwrork::dropSession(PxClientSession *session)
{
    forgetSession(session);
    session->stopInactivityTimer();
    session->closing = true;
    if (session->socket)
        session->socket->disconnect(session);
    delete session;
}

// The socket is made here rather than queued by the base class: taking a queued
// one lets the base class watch the listening socket again, and registering and
// dropping that watch costs time in proportion to the connections open.
void PxServerNetwrork::adoptDescriptor(int descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        qCWarning(pxNetworkServer) << "A connection could not be taken:" << socket->errorString();
        ::close(descriptor);
        delete socket;
        return;
    }
    adoptSocket(socket);
}

void PxServerNetwrork::slotNewConnection()
{
    while (hasPendingConnections()) {
        QTcpSocket *socket = nextPendingConnection();
        if (!socket) {
            qCCritical(pxNetworkServer) << " !! No Pending Connection in slotNewConnection";
            return;
        }
        adoptSocket(socket);
    }
    // Taking a connection lets the base class watch the socket again; the
    // server keeps accepting on its own.
    if (isListening())
        pauseAccepting();
}

void PxServerNetwrork::adoptSocket(QTcpSocket *socket)
{
    qCDebug(pxNetworkServer) << "INFO: Client connent " << identity(socket);
    if (Sessions.contains(identity(socket))) {
        // A live socket cannot share an address with another; refuse the stray one.
        qCCritical(pxNetworkServer) << " !!  In slotNewConnection: Sessions.contains((quint64)pClientSocket) ";
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto *session = new PxClientSession(socket);
    session->peer = socket->peerAddress();
    session->key = identity(socket);
    Sessions.insert(session->key, session);
    applyReadLimit(*session);
    // Every signal is bound to the session itself: once the session is gone,
    // nothing of its socket reaches the server any more.
    connect(socket, &QTcpSocket::readyRead, session, [this, session] {
        if (session->protocol == 0)
            slotReadReadHandShake(session);
        else
            slotReadyRead(session);
    });
    connect(socket, &QTcpSocket::disconnected, session,
            [this, session] { slotClientDisconnected(session); }, Qt::QueuedConnection);
    connect(socket, &QTcpSocket::bytesWritten, session, [this, session] {
        if (session->repliesBacklogged && session->socket && session->socket->bytesToWrite() <= replyLimit / 2) {
            session->repliesBacklogged = false;
            QTimer::singleShot(0, session, [this, session] { resumeReading(session); });
        }
    });
    connect(socket, &QObject::destroyed, session, [this, session] {
        if (Sessions.value(session->key) == session)
            Sessions.remove(session->key);
        forgetSession(session);
        session->deleteLater();
    });
}

void PxServerNetwrork::slotReadReadHandShake(PxClientSession *session)
{
    QTcpSocket *socket = session->socket;
    if (session->closing || !socket)
        return;
    const qint64 available = socket->bytesAvailable();
    if (available > PxWelcome::SIZE) {
        qCWarning(pxNetworkServer) << " !! Incorrect client work";
        session->closeConnection(false);
        return;
    }
    if (available < PxWelcome::SIZE)
        return;
    session->startInactivityTimer();
    const QByteArray bytes = socket->read(PxWelcome::SIZE);
    const PxWelcome welcome = PxWelcome::fromBytes(bytes.constData());
    if (welcome.code != WELCOME_PROPOSAL) {
        qCWarning(pxNetworkServer) << " !! Incorrect client work";
        session->closeConnection(false);
        return;
    }
    PxWelcome answer;
    if (welcome.version == AvailableProtocols[0]) {
        session->stopInactivityTimer();
        session->protocol = welcome.version;
        answer = { WELCOME_AGREED, welcome.version };
        socket->write(answer.toBytes());
        qCDebug(pxNetworkServer) << " Version handshake success: " << welcome.version;
        return;
    }
    if (--session->errorsLeft > 0) {
        answer = { WELCOME_COUNTER, AvailableProtocols[0] };
        socket->write(answer.toBytes());
        return;
    }
    qCWarning(pxNetworkServer) << " Exceeded the limit of error";
    answer = { WELCOME_REFUSED, 0 };
    socket->write(answer.toBytes());
    session->closeConnection(true);
}

bool PxServerNetwrork::dispatch(PxClientSession &session)
{
    if (holdLogin(session))
        return false;
    MassagePreProcessing(session);
    session.nextReadBlockSize = 0;
    session.buf.clear();
    return true;
}

// A login from an address with refused ones behind it waits its turn; the
// connection reads nothing more meanwhile.
bool PxServerNetwrork::holdLogin(PxClientSession &session)
{
    if (session.userId != 0 || session.command != CMD_AUTORIZATION || session.loginAdmitted)
        return false;
    session.loginAdmitted = true;
    const qint64 wait = loginThrottle.admit(session.peer, clock.elapsed());
    if (wait <= 0)
        return false;
    qCDebug(pxNetworkServer) << " Login from" << session.peer.toString() << "waits" << wait << "ms";
    session.loginHeld = true;
    pauseReading(session);
    PxClientSession *held = &session;
    QTimer::singleShot(int(qMin<qint64>(wait, std::numeric_limits<int>::max())), held, [this, held] {
        held->loginHeld = false;
        if (held->closing || !held->socket)
            return;
        dispatch(*held);
        resumeReading(held);
    });
    return true;
}

void PxServerNetwrork::pauseReading(PxClientSession &session)
{
    // A bounded read buffer lets the kernel hold the client back.
    if (session.socket)
        session.socket->setReadBufferSize(1);
}

// Until its login is accepted a connection is read no further than one
// handshake or one login message: whatever else a stranger sends stays with
// the kernel and goes when the connection is dropped.
void PxServerNetwrork::applyReadLimit(PxClientSession &session)
{
    if (session.socket)
        session.socket->setReadBufferSize(session.userId == 0 ? PRE_LOGIN_READ_LIMIT : 0);
}

void PxServerNetwrork::resumeReading(PxClientSession *session)
{
    if (session->repliesBacklogged || session->loginHeld || session->writePending || session->closing || !session->socket)
        return;
    applyReadLimit(*session);
    slotReadyRead(session);
}

// The largest body the session may send under this header: a few kilobytes
// before login, a whole project in a save, enough for any other request.
quint64 PxServerNetwrork::bodyLimit(const PxClientSession &session, quint32 command)
{
    if (session.userId == 0)
        return PxPeerLimits::LOGIN_SIZE_LIMIT;
    return command == CMD_SAVE_ROJECT ? quint64(MESSAGE_SIZE_LIMIT) : quint64(PxPeerLimits::REQUEST_SIZE_LIMIT);
}

// The client does not read its replies: its next request waits.
bool PxServerNetwrork::holdForReplies(PxClientSession &session)
{
    if (session.socket->bytesToWrite() <= replyLimit)
        return false;
    session.repliesBacklogged = true;
    pauseReading(session);
    return true;
}

void PxServerNetwrork::slotReadyRead(PxClientSession *session)
{
    if (session->repliesBacklogged || session->loginHeld || session->writePending)
        return;
    session->stopInactivityTimer();
    if (session->closing || !session->socket || holdForReplies(*session))
        return;
    QTcpSocket *socket = session->socket;
    PxMessage header;
    header.command = session->command;
    const auto handle = [this, session, &header] {
        session->command = header.command; // the header's state is not used
        return dispatch(*session) && !session->closing && session->socket && !session->writePending
            && !holdForReplies(*session);
    };
    const auto shortRead = [](PxMessageFraming::ShortRead what) {
        if (what == PxMessageFraming::ShortRead::Header)
            qCCritical(pxNetworkServer)
                << " Failed to read data pClientSocket->read((char*)&message,sizeof(PxMessage)) != sizeof(PxMessage)";
        else
            qCCritical(pxNetworkServer) << " Failed to read data session.buf.size()!=session.nextReadBlockSize";
    };
    const auto limit = [session](const PxMessage &next) { return bodyLimit(*session, next.command); };
    const PxMessageFraming::Stop stop = PxMessageFraming::readMessages(
        socket, limit, session->nextReadBlockSize, header, session->buf, handle, shortRead);
    if (session->nextReadBlockSize > 0)
        session->command = header.command; // the pending header's, for when its body is complete
    if (stop == PxMessageFraming::Stop::Oversized) {
        qCWarning(pxNetworkServer) << "Dropped" << session->peer.toString() << (session->userId ? "(logged in):" : "(not logged in):")
                                   << "command" << header.command << "announced" << header.datasize << "bytes, more than"
                                   << bodyLimit(*session, header.command);
        session->closeConnection(false);
    } else if (stop == PxMessageFraming::Stop::NeedMore
               && (session->nextReadBlockSize > 0 || socket->bytesAvailable() > 0)) {
        // A message is incomplete.
        session->startInactivityTimer();
    }
}

// Latin-1 first, as names have always come; a name outside Latin-1 comes as
// UTF-8 and is read so only where no project has the Latin-1 reading.
QString PxServerNetwrork::nameFromBody(const QByteArray &body, bool listedNameFirst)
{
    const QString latin = PxProjectNameBody::latin1Reading(body);
    const QString utf8 = PxProjectNameBody::utf8Reading(body);
    if (utf8.isNull() || PxServerQueryProcessor::hasProject(latin, listedNameFirst))
        return latin;
    return utf8;
}

void PxServerNetwrork::countProtocolError(PxClientSession &session)
{
    --session.errorsLeft;
}

void PxServerNetwrork::MassagePreProcessing(PxClientSession &session)
{
    QTcpSocket *socket = session.socket;
    if (session.userId == 0) {
        if (session.command == CMD_AUTORIZATION) {
            session.userId = queryProcessor.UserLogin(session.buf);
            if (session.loginAdmitted)
                loginThrottle.record(session.peer, session.userId != 0, clock.elapsed());
            session.loginAdmitted = false;
            if (session.userId != 0) {
                qCDebug(pxNetworkServer) << " Autorization user " << session.userId;
                applyReadLimit(session);
                Send(socket, CMD_AUTORIZATION, RES_LOGIN_ACCEPTED, nullptr);
                session.command = 0;
                return;
            }
            qCDebug(pxNetworkServer) << " Authorization failed" << session.userId;
            Send(socket, CMD_AUTORIZATION, RES_LOGIN_REFUSED, nullptr);
        } else {
            qCDebug(pxNetworkServer) << "INFO: the client is not authorized";
            Send(socket, CMD_AUTORIZATION, RES_NOT_AUTHORIZED, nullptr);
        }
        session.closeConnection(true);
        return;
    }
    if (session.command == CMD_AUTORIZATION) {
        qCCritical(pxNetworkServer) << " re-authorization ";
        Send(socket, CMD_AUTORIZATION, RES_NOT_AUTHORIZED, nullptr);
        session.closeConnection(true);
        return;
    }
    dispatchLoggedIn(session);
    session.command = 0;
    if (session.errorsLeft <= 0)
        session.closeConnection(true);
}

void PxServerNetwrork::dispatchLoggedIn(PxClientSession &session)
{
    QTcpSocket *socket = session.socket;
    const unsigned int user = session.userId;
    QByteArray out;
    switch (session.command) {
    case CMD_MIRROR:
        qCDebug(pxNetworkServer) << " Command CMD_MIRROR" << logText(session.buf);
        Send(socket, CMD_MIRROR, RES_SUCCESS, &session.buf);
        return;
    case CMD_GET_ROJECTS_LIST: {
        if (!session.buf.isEmpty())
            countProtocolError(session);
        const int res = queryProcessor.GetProjectsList(user, out);
        qCDebug(pxNetworkServer) << " Command CMD_GETP_ROJECTS_LIST " << " User " << user;
        Send(socket, CMD_GET_ROJECTS_LIST, res, &out);
        return;
    }
    case CMD_GET_ROJECT: {
        const QByteArray body = session.buf;
        inTurn(session, CMD_GET_ROJECT, [user, body](QByteArray &reply) {
            const QString name = nameFromBody(body, false);
            qCDebug(pxNetworkServer) << " Command CMD_GET_ROJECT " << " User " << user << name;
            return PxServerQueryProcessor().GetProject(user, name, reply);
        });
        return;
    }
    case CMD_SAVE_ROJECT: {
        if (writeDenied) {
            qCDebug(pxNetworkServer) << " Command CMD_SAVE_ROJECT " << " User " << user << " size=" << session.buf.size();
            Send(socket, CMD_SAVE_ROJECT, RES_WRITE_DENIED, nullptr);
            return;
        }
        QByteArray record = session.buf;
        inTurn(session, CMD_SAVE_ROJECT, [user, record](QByteArray &reply) mutable {
            QString name;
            QByteArray contents;
            ::UnPack(record, name, contents);
            record.clear();
            const int res = PxServerQueryProcessor().SaveProject(user, name, contents, reply);
            qCDebug(pxNetworkServer) << " Command CMD_SAVE_ROJECT " << " User " << user << name
                                     << " fileSize=" << contents.size() << " outXML =" << QString::fromUtf8(reply);
            return res;
        });
        return;
    }
    case CMD_DELET_ROJECT: {
        if (writeDenied) {
            Send(socket, CMD_DELET_ROJECT, RES_WRITE_DENIED, nullptr);
            return;
        }
        const QByteArray body = session.buf;
        inTurn(session, CMD_DELET_ROJECT, [user, body](QByteArray &) {
            const QString name = nameFromBody(body, true);
            qCDebug(pxNetworkServer) << " Command CMD_DELET_ROJECT " << " User " << user << " project-" << name;
            return PxServerQueryProcessor().DeleteProject(user, name);
        });
        return;
    }
    case CMD_LAST_MODIFIED: {
        const int res = queryProcessor.ModifiedTime(user, session.buf, out);
        Send(socket, CMD_LAST_MODIFIED, res, &out);
        return;
    }
    default:
        qCDebug(pxNetworkServer) << "Error: unknown command " << session.command;
        countProtocolError(session);
        Send(socket, session.command, RES_UNKNOWN_COMMAND, nullptr);
        return;
    }
}

// Storing or reading a project takes as long as its size and the disk make
// it: saves, fetches and deletes run off the event loop, one after another in
// the order they came, so other clients are answered meanwhile. The session
// reads nothing more until its reply is sent.
void PxServerNetwrork::inTurn(PxClientSession &session, quint32 command, std::function<int(QByteArray &out)> write)
{
    session.writePending = true;
    pauseReading(session);
    const QPointer<PxClientSession> target(&session);
    writes->start([this, target, command, write] {
        QByteArray out;
        const int result = write(out);
        QMetaObject::invokeMethod(
            this, [this, target, command, result, out] { finishInTurn(target.data(), command, result, out); },
            Qt::QueuedConnection);
    });
}

void PxServerNetwrork::finishInTurn(PxClientSession *session, quint32 command, int result, const QByteArray &out)
{
    if (!session || session->closing || !session->socket)
        return;
    session->writePending = false;
    QByteArray reply = out;
    Send(session->socket, command, result, reply.isEmpty() ? nullptr : &reply);
    resumeReading(session);
}

void PxServerNetwrork::Send(QTcpSocket *socket, quint32 command, qint32 reqState, QByteArray *buf)
{
    if (!socket)
        return;
    PxMessage header;
    header.command = command;
    header.datasize = buf ? quint32(buf->size()) : 0;
    header.state = reqState;
    const QByteArray head = header.toBytes();
    const QByteArray body = buf ? *buf : QByteArray();
    // What the kernel takes at once is never copied into the socket's buffer.
    const qint64 sent = sendDirect(socket, head, body);
    const qint64 headSent = qMin<qint64>(sent, PxMessage::SIZE);
    qint64 written = headSent;
    if (headSent < PxMessage::SIZE) {
        const qint64 rest = socket->write(head.constData() + headSent, PxMessage::SIZE - headSent);
        written = rest < 0 ? rest : headSent + rest;
    }
    if (written != PxMessage::SIZE)
        qCWarning(pxNetworkServer) << "Send command " << command << " sending PxMessage " << PxMessage::SIZE << " res " << written;
    if (body.isEmpty())
        return;
    const qint64 bodySent = sent - headSent;
    qint64 bodyWritten = bodySent;
    if (bodySent < body.size()) {
        const qint64 rest = socket->write(body.constData() + bodySent, body.size() - bodySent);
        bodyWritten = rest < 0 ? rest : bodySent + rest;
    }
    if (bodyWritten != body.size())
        qCWarning(pxNetworkServer) << "Send command " << command << " sending " << body.size() << " res " << bodyWritten;
}

// Header and body in one call straight to the connection, from where they
// lie, while nothing of an earlier reply waits in the socket's buffer (the
// order of the bytes stays). The number of bytes the kernel took: 0 when it
// took none or the socket must write everything itself.
qint64 PxServerNetwrork::sendDirect(QTcpSocket *socket, const QByteArray &head, const QByteArray &body)
{
    if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
        return 0;
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0)
        return 0;
    iovec parts[2];
    parts[0].iov_base = const_cast<char *>(head.constData());
    parts[0].iov_len = size_t(head.size());
    parts[1].iov_base = const_cast<char *>(body.constData());
    parts[1].iov_len = size_t(body.size());
    msghdr message {};
    message.msg_iov = parts;
    message.msg_iovlen = body.isEmpty() ? 1 : 2;
    ssize_t sent = 0;
    do {
        sent = ::sendmsg(int(descriptor), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    // A full kernel buffer or a broken connection: the socket's own write
    // buffers the bytes and reports what it finds.
    return sent < 0 ? 0 : qint64(sent);
}

void PxServerNetwrork::slotClientDisconnected(PxClientSession *session)
{
    QTcpSocket *socket = session->socket;
    if (Sessions.value(session->key) == session) {
        Sessions.remove(session->key);
        forgetSession(session);
        session->stopInactivityTimer();
        session->closing = true;
        if (socket) {
            socket->disconnect(session);
            socket->deleteLater();
        }
        session->deleteLater();
    } else {
        qCWarning(pxNetworkServer) << " !! slotClientDisconnected:!Sessions.contains((quint64)pClientSocket) ";
    }
    qCDebug(pxNetworkServer) << " Client disconnented " << identity(socket);
}

void PxServerNetwrork::timerEvent(QTimerEvent *)
{
    qCDebug(pxNetworkServer) << "<Client list n=" << Sessions.size() << ">";
    for (auto it = Sessions.cbegin(); it != Sessions.cend(); ++it)
        qCDebug(pxNetworkServer) << it.key() << "  - " << identity(it.value()->socket);
    qCDebug(pxNetworkServer) << "<End list>";
}

QByteArray PxServerNetwrork::Pack(QString name, QByteArray data)
{
    return ::Pack(name, data);
}

int PxServerNetwrork::UnPack(QByteArray &in, QString &name, QByteArray &data)
{
    return ::UnPack(in, name, data);
}
