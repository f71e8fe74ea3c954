/*
 * Talks to one server over a socket without blocking: the socket and timer slots move the state
 * on, and callers poll RequestIsProcessing and then read the result. A connection goes through TCP
 * connect, version handshake and login, and only an accepted login sets connected. Requests are
 * queued in the order sent and answers are matched to them in that order, since polls for changed
 * projects share the connection with the caller's requests. Each loss of the socket ends in
 * onLoss, which resets the connection's state and decides on reconnecting. A result must be set
 * before disconnecting, or onLoss reports a failed connection instead.
 */
#include "pxtcpclient.h"

#include <QDebug>
#include <QDomDocument>
#include <QTcpSocket>

#include "pxmessageframing.h"
#include "pxpackrecord.h"
#include "pxpeerlimits.h"
#include "pxprojectnamebody.h"
#include "pxprotocol.h"
#include "pxprotocolxml.h"
#include "pxwelcome.h"
#include "pxtcpclientlogging.h"

using namespace PxProtocol;

// Periods in milliseconds. The constructor copies them into its timers, so a change reaches only
// clients created afterwards. resetTimerPeriods repeats these four numbers and has to be changed
// with them.
int PxTcpClient::s_pollMs = 3000;
int PxTcpClient::s_connectingMs = 10000;
int PxTcpClient::s_waitingMs = 10000;
int PxTcpClient::s_reconnectMs = 4000;

namespace {

const char *const TCP = "TCP: ";

QByteArray offer()
{
    return PxWelcome { WELCOME_PROPOSAL, PROTOCOL_VERSION }.toBytes();
}

// A server's XML is read within the fixed bounds of replies, however long it is.
bool readReplyText(QDomDocument &doc, const QString &text)
{
    PxXmlRefusal refusal;
    const bool read = PxProtocolXml::readText(doc, text, PxPeerLimits::replyBounds(), &refusal);
    if (!refusal.isNull())
        qCWarning(pxNetworkClient) << TCP << refusal.text();
    return read;
}

bool readReply(QDomDocument &doc, const QByteArray &body)
{
    PxXmlRefusal refusal;
    const bool read = PxProtocolXml::readBody(doc, body, PxPeerLimits::replyBounds(), &refusal);
    if (!refusal.isNull())
        qCWarning(pxNetworkClient) << TCP << refusal.text();
    return read;
}

// The text is taken by value, so the replacement works on a copy and the caller's text keeps its
// line breaks.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("   "));
}

// Bytes of a reply body a fetched project may use beside the file itself:
// the two lengths and the property document as UTF-16, its name escaped.
qint64 fetchReplyOverhead(const QString &name)
{
    // The 8 is two lengths of 4 bytes. Each UTF-16 character takes 2 bytes, and a name character
    // may grow to 6 when escaped, as a quote does in &quot;. A name of 10 characters gives 8 + 2 *
    // (160 + 60) = 448.
    return 8 + 2 * (160 + 6 * qint64(name.size()));
}

} // namespace

PxTcpClient::PxTcpClient()
    : QObject(nullptr)
    , socket(new QTcpSocket(this))
{
    if (!connect(socket, &QAbstractSocket::errorOccurred, this, &PxTcpClient::slotError))
        qCCritical(pxNetworkClient) << "Error connect signal to slot SIGNAL(error())";
    if (!connect(socket, &QAbstractSocket::stateChanged, this, &PxTcpClient::slotStateChanged))
        qCCritical(pxNetworkClient) << "Error connect signal to slot SIGNAL(stateChanged())";
    connect(socket, &QIODevice::readyRead, this, &PxTcpClient::readArrived);

    connect(&pollTimer, &QTimer::timeout, this, &PxTcpClient::slotGetLastModifide);
    connect(&connectingTimer, &QTimer::timeout, this, &PxTcpClient::slotConnectingTimout);
    connect(&waitingTimer, &QTimer::timeout, this, &PxTcpClient::slotWaitingTimout);
    connect(&reconnectTimer, &QTimer::timeout, this, &PxTcpClient::slotReconnectTimout);
    pollTimer.setInterval(s_pollMs);
    connectingTimer.setInterval(s_connectingMs);
    connectingTimer.setSingleShot(true);
    waitingTimer.setInterval(s_waitingMs);
    waitingTimer.setSingleShot(true);
    reconnectTimer.setInterval(s_reconnectMs);
    reconnectTimer.setSingleShot(true);
    // Runs for the client's whole life; slotGetLastModifide does nothing while there is no
    // connection or nothing to watch.
    pollTimer.start();
    qCDebug(pxNetworkClient) << TCP << " new  dPxTcpClient ";
}

PxTcpClient::~PxTcpClient()
{
    // The signals are cut first. Otherwise the abort would report the unconnected state and run
    // onLoss, which may start a reconnect, in the middle of destruction.
    socket->disconnect(this);
    socket->abort();
}

void PxTcpClient::setTimerPeriods(int pollMs, int connectingMs, int waitingMs, int reconnectMs)
{
    s_pollMs = pollMs;
    s_connectingMs = connectingMs;
    s_waitingMs = waitingMs;
    s_reconnectMs = reconnectMs;
}

void PxTcpClient::resetTimerPeriods()
{
    setTimerPeriods(3000, 10000, 10000, 4000);
}

// Stores the values and nothing more. They are read when a connection is opened and again at the
// login, so reconnects use the latest ones as well.
void PxTcpClient::setPxServerProperty(PxServerProperty p)
{
    serverProperty = p;
}

void PxTcpClient::setPxServerProperty(QString hostname, quint16 port, QString user, QString password)
{
    serverProperty.hostname = hostname;
    serverProperty.port = port;
    serverProperty.user = user;
    serverProperty.password = password;
}

PxServerProperty PxTcpClient::GetPxServerProperty()
{
    return serverProperty;
}

QString PxTcpClient::peerText() const
{
    return QLatin1Char('"') + serverProperty.hostname + QLatin1Char('"') + QLatin1Char(':')
        + QString::number(serverProperty.port);
}

void PxTcpClient::ConnectToServer()
{
    // Does nothing while a connection is up, on its way or waiting for its next retry; to change
    // servers, disconnect first.
    if (connecting || connected || reconnecting)
        return;
    qCDebug(pxNetworkClient) << TCP << " ConnectToServer " << serverProperty.hostname << "port " << serverProperty.port
             << "uname " << serverProperty.user << " socket state " << socket->state();
    socket->close();
    // No retries for a first attempt: the budget is granted only by an accepted login.
    tryingToReConnect = 0;
    // From here on a loss counts as the answer to this call, so the caller does not go on reading
    // an older result.
    m_awaitingResult = true;
    connectingTimer.start();
    socket->connectToHost(serverProperty.hostname, serverProperty.port, QIODevice::ReadWrite);
}

void PxTcpClient::ConnectToServer(QString hostname, quint16 port, QString user, QString password)
{
    setPxServerProperty(hostname, port, user, password);
    ConnectToServer();
}

// Ends the connection for good: with the timers stopped and no retries left, nothing brings it
// back until ConnectToServer is called.
void PxTcpClient::DisconnectFromServer()
{
    reconnectTimer.stop();
    waitingTimer.stop();
    connectingTimer.stop();
    // Must come before the abort, which reaches onLoss at once through the state change; a
    // remaining budget would start a reconnect there.
    tryingToReConnect = 0;
    qCDebug(pxNetworkClient) << TCP << " DisconnectFromServer tryingToReConnect  = 0";
    // Between two reconnect attempts the socket is already unconnected. The abort then changes no
    // state and onLoss does not run, so the flags are cleared here.
    const bool wasUnconnected = socket->state() == QAbstractSocket::UnconnectedState;
    socket->abort();
    if (wasUnconnected) {
        reconnecting = false;
        connecting = false;
    }
}

bool PxTcpClient::IsConnected()
{
    return connected;
}

bool PxTcpClient::IsConnecting()
{
    return connecting;
}

bool PxTcpClient::isReconnecting()
{
    return reconnecting;
}

QString PxTcpClient::ErrorToString(int code)
{
    switch (code) {
    case RES_SUCCESS:
        return tr("Action is successful");
    case RES_INTERNAL_ERROR:
    case RES_UNKNOWN_COMMAND:
        return tr("Internal program error (code %1)").arg(code);
    case RES_INCORRECT_SERVER:
        return tr("The server answered incorrectly (code %1)").arg(code);
    case RES_CONNECT_FAILED:
        return tr("Failed to connect to server");
    case RES_TIMEOUT:
        return tr("The server did not answer in time");
    case RES_VERSION_MISMATCH:
        return tr("Could not agree the protocol version");
    case RES_LOGIN_REFUSED:
        return tr("Incorrect login or password");
    case RES_NO_SUCH_PROJECT:
        return tr("Project with the requested name not found");
    case RES_WRITE_DENIED:
        return tr("Writing to the server is denied");
    case RES_NAME_NOT_CARRIED:
        return tr("The project name holds characters the server cannot store");
    case RES_PROJECT_TOO_LARGE:
        return tr("The project is too large to be kept on the server");
    case RES_LOGIN_TOO_LONG:
        return tr("The user name and password are too long for the server");
    // Codes without a text of their own end here, and the number is kept in the message so it can
    // be looked up.
    default:
        qCDebug(pxNetworkClient) << TCP << "ErrorToString Unknown error " << code;
        return tr("Unknown error (code %1)").arg(code);
    }
}

// Unlike SetLastState this leaves the last command and body alone. Clearing m_awaitingResult keeps
// the onLoss that follows a disconnect from replacing the code with RES_CONNECT_FAILED.
void PxTcpClient::setState(int res)
{
    lastState = res;
    m_awaitingResult = false;
}

void PxTcpClient::slotStateChanged(QAbstractSocket::SocketState socketState)
{
    // Indexed by the numeric value of SocketState, 0 for unconnected to 6 for closing, so the
    // order must stay that of the Qt enum.
    static const char *const texts[] = {
        "switched to state: The socket is not connected.",
        "switched to state: The socket is performing a host name lookup.",
        "switched to state: The socket has started establishing a connection.",
        "switched to state: A connection is established.",
        "switched to state: The socket is bound to an address and port (for servers).",
        "switched to state: ListeningState. For internal use only.",
        "switched to state: The socket is about to close (data may still be waiting to be written).",
    };
    const int index = int(socketState);
    qCDebug(pxNetworkClient) << TCP << " !>> " << peerText() << socketState << (index >= 0 && index < 7 ? texts[index] : "");
    switch (socketState) {
    case QAbstractSocket::UnconnectedState:
        onLoss();
        break;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        // Stays true after the socket is connected, through handshake and login, so
        // RequestIsProcessing covers the whole way in.
        connecting = true;
        connected = false;
        break;
    case QAbstractSocket::ConnectedState:
        onConnected();
        break;
    default:
        break;
    }
    // Set last, because onLoss needs the state before this one to tell a failed connect from a
    // connection that broke.
    lastSocketState = socketState;
}

void PxTcpClient::onLoss()
{
    if (lastSocketState == QAbstractSocket::HostLookupState || lastSocketState == QAbstractSocket::ConnectingState)
        setState(RES_CONNECT_FAILED);
    else if (m_awaitingResult)
        SetLastState(RES_CONNECT_FAILED, lastCommand, QByteArray()); // a cut-off request never reads as done
    connecting = false;
    connected = false;
    connectingTimer.stop();
    waitingTimer.stop();
    // The counter and the queue describe the same requests and are cleared together; no answer to
    // them can come over a new connection.
    nRequests = 0;
    m_pendingIsPoll.clear();
    // Zero hands the next connection's first bytes to the handshake reader. The half-read message
    // is dropped below for the same reason: its rest will never arrive.
    protocolVersion = 0;
    nextReadBlockSize = 0;
    buffer.clear();
    m_bytesLooked = 0;
    if (tryingToReConnect > 0) {
        reconnecting = true;
        // Each loss spends one retry and an accepted login fills the budget up again, so a server
        // that stays away ends the attempts once the budget is used.
        --tryingToReConnect;
        reconnectTimer.start();
    } else {
        reconnecting = false;
    }
}

void PxTcpClient::onConnected()
{
    reconnecting = false;
    connectingTimer.stop();
    m_counterProposals = 0;
    socket->write(offer());
    // The connecting timer covered only the TCP connection; the silence of a connected server is
    // watched by this one.
    waitingTimer.start();
}

// Until the version is agreed the socket's bytes belong to the handshake reader.
void PxTcpClient::readArrived()
{
    if (protocolVersion == 0)
        slotReadByteHandshake();
    else
        slotReadyRead();
    // Notes what the reader left behind, such as part of a header. If 3 bytes remain and there are
    // still 3 when the waiting period ends, nothing new has come; 5 would count as new.
    m_bytesLooked = socket->bytesAvailable();
}

// Bytes that came since the reader last looked, whether they wait in the
// socket's buffer or still in the system's, are read as any arrival is.
bool PxTcpClient::readWaitingBytes()
{
    if (socket->bytesAvailable() > m_bytesLooked) {
        readArrived();
        return true;
    }
    // Its readyRead hands what the system holds to the reader.
    return socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(0);
}

void PxTcpClient::slotReadByteHandshake()
{
    const qint64 available = socket->bytesAvailable();
    // The server has nothing to say after its welcome until the login is sent, so extra bytes mean
    // that it does not speak this protocol.
    if (available > PxWelcome::SIZE) {
        qCCritical(pxNetworkClient) << TCP << " slotReadByteHandshake crash of handshake: bytesAvlb > sizeof(PxWelcome)";
        setState(RES_INCORRECT_SERVER);
        DisconnectFromServer();
        return;
    }
    // Part of an answer stays in the socket, and the waiting timer keeps running for the rest.
    if (available < PxWelcome::SIZE)
        return;
    waitingTimer.stop();
    const PxWelcome answer = PxWelcome::fromBytes(socket->read(PxWelcome::SIZE).constData());
    if (answer.code == WELCOME_AGREED && answer.version == PROTOCOL_VERSION) {
        protocolVersion = PROTOCOL_VERSION;
        Authorize();
        return;
    }
    // A counter-proposal of our own version is met with the same offer again, but not without end:
    // with a limit of 3 the first two would be answered and the third would end the handshake.
    if (answer.code == WELCOME_COUNTER && answer.version == PROTOCOL_VERSION
        && ++m_counterProposals < MAX_COUNTER_PROPOSALS) {
        socket->write(offer());
        waitingTimer.start();
        return;
    }
    // Reached when the server counters with another version or has countered too often.
    if (answer.code == WELCOME_COUNTER) {
        qCCritical(pxNetworkClient) << TCP << " slotReadByteHandshake   crash of handshake: failed to agree on protocol versions";
        setState(RES_VERSION_MISMATCH);
    } else if (answer.code == WELCOME_REFUSED) {
        qCCritical(pxNetworkClient) << TCP << "ERROR: slotReadByteHandshake  crash of handshake: REFUSING_TO_WORK";
        setState(RES_VERSION_MISMATCH);
    } else {
        qCCritical(pxNetworkClient) << TCP << " slotReadByteHandshake  crash of handshake: ERROR_INCORRECT_WORK_SERVER";
        setState(RES_INCORRECT_SERVER);
    }
    // Comes after setState in each branch, so the reason recorded there survives the loss.
    DisconnectFromServer();
}

void PxTcpClient::Authorize()
{
    // The body holds the password: it is written to the socket only, never logged.
    QDomDocument doc = PxProtocolXml::newDocument();
    QDomElement login = doc.createElement(QStringLiteral("login"));
    login.setAttribute(QStringLiteral("username"), serverProperty.user);
    login.setAttribute(QStringLiteral("password"), serverProperty.password);
    doc.appendChild(login);
    const QByteArray body = PxProtocolXml::toBody(doc);
    // The server drops a connection whose login is longer, unread.
    if (body.size() > int(PxPeerLimits::LOGIN_SIZE_LIMIT)) {
        qCWarning(pxNetworkClient) << TCP << " login not sent: its document has" << body.size() << "bytes";
        SetLastState(RES_LOGIN_TOO_LONG, CMD_AUTORIZATION, QByteArray());
        DisconnectFromServer();
        return;
    }
    PxMessage header;
    header.command = CMD_AUTORIZATION;
    header.datasize = quint32(body.size());
    socket->write(header.toBytes());
    if (socket->write(body) != body.size())
        qCCritical(pxNetworkClient) << TCP << " Authorize wrdata!=buf.size()";
    waitingTimer.start();
    // Does by hand what sendMessage does for other requests, since that refuses to send before
    // connected is set, and only the answer to this login sets it.
    ++nRequests;
    m_pendingIsPoll.enqueue(false);
    m_awaitingResult = true;
}

// Counts polls as well, so true may mean that a poll is out and not a request of the caller's.
bool PxTcpClient::RequestIsProcessing()
{
    return connecting || nRequests > 0;
}

int PxTcpClient::GetRequestResult()
{
    return lastState;
}

int PxTcpClient::GetRequestResult(unsigned &command)
{
    command = lastCommand;
    return lastState;
}

// The result stays readable until the next one replaces it, so it is meaningful only once
// RequestIsProcessing has turned false.
int PxTcpClient::GetRequestResult(unsigned &command, QByteArray &body)
{
    command = lastCommand;
    body = lastBody;
    return lastState;
}

// Sets code, command and body together, so that the three always belong to one request, and marks
// the wait as over.
void PxTcpClient::SetLastState(int res, unsigned command, QByteArray buf)
{
    qCDebug(pxNetworkClient) << TCP << " SetLastState res=" << res << " command=" << command << " bufSize=" << buf.size();
    lastState = res;
    lastCommand = command;
    lastBody = buf;
    m_awaitingResult = false;
}

void PxTcpClient::SendRequest(unsigned command, QByteArray body)
{
    sendMessage(command, body, false);
}

void PxTcpClient::sendMessage(unsigned command, const QByteArray &body, bool poll)
{
    // Polls run behind the caller's back: they neither count as the caller's
    // pending request nor touch the result the caller reads.
    if (!poll)
        lastCommand = command;
    if (!poll && m_pendingIsPoll.contains(false)) {
        SetLastState(RES_INCORRECT_SERVER, command, QByteArray());
        qCWarning(pxNetworkClient) << TCP << " PxTcpClient::SendRequest  error nRequests>0";
        qCDebug(pxNetworkClient) << "nRequests " << nRequests << "socket->bytesAvailable() " << socket->bytesAvailable()
                 << "nextReadBlockSize " << nextReadBlockSize;
    }
    if (!connected) {
        // A poll that cannot go out leaves the caller's last result as it is.
        if (!poll)
            SetLastState(RES_NOT_CONNECTED, command, QByteArray());
        qCCritical(pxNetworkClient) << "  SendMessege client is not connected";
        qCDebug(pxNetworkClient) << "nRequests " << nRequests << "socket->bytesAvailable() " << socket->bytesAvailable()
                 << "nextReadBlockSize " << nextReadBlockSize;
        return;
    }
    ++nRequests;
    // Pushed in step with nRequests. ProcessMassage takes the oldest entry to learn whose answer
    // has come, so this must happen once for each message sent.
    m_pendingIsPoll.enqueue(poll);
    if (!poll)
        m_awaitingResult = true;
    PxMessage header;
    header.command = command;
    header.datasize = quint32(body.size());
    socket->write(header.toBytes());
    if (socket->write(body) != body.size())
        qCCritical(pxNetworkClient) << " SendRequest  wrdata!=buf.size()";
    // Starts the period afresh, so a request sent while another is out gives both the full time
    // again.
    waitingTimer.start();
}

// The body of a fetch or delete: false, with the result set, for a name no
// body can carry.
bool PxTcpClient::nameBody(unsigned command, const QString &name, QByteArray &body)
{
    if (PxProjectNameBody::encode(name, body))
        return true;
    qCWarning(pxNetworkClient) << TCP << " project name that cannot travel refused, command" << command;
    SetLastState(RES_NAME_NOT_CARRIED, command, QByteArray());
    return false;
}

void PxTcpClient::GetProjectsList()
{
    SendRequest(CMD_GET_ROJECTS_LIST, QByteArray());
}

void PxTcpClient::GetProject(QString name)
{
    QByteArray body;
    if (nameBody(CMD_GET_ROJECT, name, body))
        SendRequest(CMD_GET_ROJECT, body);
}

void PxTcpClient::SaveProject(QString name, QByteArray &data)
{
    // A project stored under a name it could not be fetched by is lost.
    QByteArray fetchBody;
    if (!nameBody(CMD_SAVE_ROJECT, name, fetchBody))
        return;
    // A project this client could never fetch back is not stored at all.
    if (qint64(data.size()) + fetchReplyOverhead(name) > qint64(MESSAGE_SIZE_LIMIT)) {
        qCWarning(pxNetworkClient) << TCP << " project too large to be fetched again, size" << data.size();
        SetLastState(RES_PROJECT_TOO_LARGE, CMD_SAVE_ROJECT, QByteArray());
        return;
    }
    // The packed record carries the name and the file together, and the server answers with the
    // project's properties, which processSave reads.
    SendRequest(CMD_SAVE_ROJECT, Pack(name, data));
}

void PxTcpClient::DeleteProject(QString name)
{
    QByteArray body;
    if (nameBody(CMD_DELET_ROJECT, name, body))
        SendRequest(CMD_DELET_ROJECT, body);
    // Watching ends at once and not when the server answers, so the next poll no longer names this
    // project.
    NotObserveProject(name);
}

// Open means being watched: the answer to a fetch or a save puts a project on the list, and
// NotObserveProject takes it off.
bool PxTcpClient::ProjectIsOpen(QString name)
{
    for (const PxObservedProject &p : qAsConst(observedProjects)) {
        if (p.name == name)
            return true;
    }
    return false;
}

void PxTcpClient::NotObserveProject(QString name)
{
    for (int i = 0; i < observedProjects.size(); ++i) {
        if (observedProjects.at(i).name == name) {
            observedProjects.removeAt(i);
            // One removal is enough, because observe never adds a name twice.
            return;
        }
    }
}

void PxTcpClient::observe(const QString &name, const QDateTime &time, bool updateExisting)
{
    for (PxObservedProject &p : observedProjects) {
        if (p.name == name) {
            // With updateExisting false a known project keeps the time already noted, and only an
            // unknown one is added.
            if (updateExisting)
                p.time = time;
            return;
        }
    }
    observedProjects.append(PxObservedProject { name, time });
}

QByteArray PxTcpClient::Pack(QString &name, QByteArray &data)
{
    return PxPackRecord::pack(name, data);
}

void PxTcpClient::UnPack(QByteArray &in, QString &name, QByteArray &data)
{
    PxPackRecord::unpack(in, name, data);
}

void PxTcpClient::slotReadyRead()
{
    // Any arrival counts as a sign of life, even part of a message; the period starts anew below
    // if answers are still due.
    waitingTimer.stop();
    const auto process = [this] {
        ProcessMassage();
        return true;
    };
    const auto shortRead = [](PxMessageFraming::ShortRead what) {
        if (what == PxMessageFraming::ShortRead::Header)
            qCCritical(pxNetworkClient) << " slotReadyRead read((char*)&message,sizeof(PxMessage)) != sizeof(PxMessage)";
        else
            qCCritical(pxNetworkClient) << " slotReadyRead read(buffer) != nextReadBlockSize";
    };
    // The block size, header and buffer are members, so a message split over several arrivals is
    // continued where the last call stopped.
    const PxMessageFraming::Stop stop = PxMessageFraming::readMessages(
        socket, MESSAGE_SIZE_LIMIT, nextReadBlockSize, message, buffer, process, shortRead);
    if (stop == PxMessageFraming::Stop::Oversized) {
        qCCritical(pxNetworkClient) << " slotReadyRead  message.datasize > MESSAGE_SIZE_LIMIT)";
        // The rest of such a message would be taken for headers, so the connection cannot go on. A
        // request still waiting gets RES_CONNECT_FAILED through onLoss.
        DisconnectFromServer();
        return;
    }
    // If handling a message closed the connection, onLoss has set the count to 0 and the timer
    // stays off.
    if (nRequests > 0)
        waitingTimer.start();
}

void PxTcpClient::ProcessMassage()
{
    // A message nobody asked for cannot be matched to a request, and going on would shift all
    // later answers by one, so the connection is dropped.
    if (nRequests < 1 || m_pendingIsPoll.isEmpty()) {
        qCCritical(pxNetworkClient) << TCP << " ProcessMassage - came incorrect data. Command " << message.command << " State "
                    << message.state << " Size " << message.datasize << " buffer.size " << buffer.size();
        DisconnectFromServer();
        return;
    }
    --nRequests;
    // Answers come in the order of the requests. If a fetch is sent while a poll is out, the queue
    // holds true, false: the first answer goes to the poll and the second to the caller.
    const bool poll = m_pendingIsPoll.dequeue();
    // Until the login is accepted, the only request out is the login itself.
    if (!connected) {
        processLoginAnswer();
        return;
    }
    // A poll's answer with another command must not reach the switch, where it would overwrite the
    // caller's result.
    if (message.state != RES_SUCCESS || (poll && message.command != CMD_LAST_MODIFIED)) {
        processError(!poll);
        return;
    }
    switch (message.command) {
    case CMD_MIRROR:
        qCDebug(pxNetworkClient) << "  ProcessMassage CMD_MIRROR ";
        SetLastState(RES_SUCCESS, CMD_MIRROR, buffer);
        break;
    case CMD_GET_ROJECTS_LIST:
        qCDebug(pxNetworkClient) << " ProcessMassage CMD_GET_ROJECTS_LIST ";
        qCDebug(pxNetworkClient) << oneLine(QString::fromUtf8(buffer));
        SetLastState(RES_SUCCESS, CMD_GET_ROJECTS_LIST, buffer);
        break;
    case CMD_GET_ROJECT:
        processFetch();
        break;
    case CMD_SAVE_ROJECT:
        processSave();
        break;
    case CMD_DELET_ROJECT:
        qCDebug(pxNetworkClient) << " ProcessMassage CMD_DELET_ROJECT";
        SetLastState(RES_SUCCESS, CMD_DELET_ROJECT, QByteArray());
        break;
    case CMD_LAST_MODIFIED:
        processPoll();
        // The caller may ask for modification times too; then the list is checked as for a poll
        // and the body is handed over as well.
        if (!poll)
            SetLastState(RES_SUCCESS, CMD_LAST_MODIFIED, buffer);
        break;
    default:
        processError(!poll);
        break;
    }
}

void PxTcpClient::processLoginAnswer()
{
    if (message.command == CMD_AUTORIZATION && message.state == RES_LOGIN_ACCEPTED) {
        qCDebug(pxNetworkClient) << " ProcessMassage CMD_AUTORIZATION Authentication is successful !";
        connected = true;
        connecting = false;
        SetLastState(RES_SUCCESS, CMD_AUTORIZATION, QByteArray());
        // Granted only here, so only a connection that once logged in is restored after a loss.
        tryingToReConnect = RECONNECT_BUDGET;
        return;
    }
    if (message.command == CMD_AUTORIZATION && message.state == RES_LOGIN_REFUSED) {
        qCDebug(pxNetworkClient) << " ProcessMassage CMD_AUTORIZATION Incorrect username or password !";
        SetLastState(RES_LOGIN_REFUSED, CMD_AUTORIZATION, QByteArray());
    } else {
        // Anything else while logging in would leave the client connecting for ever.
        qCCritical(pxNetworkClient) << TCP << " ProcessMassage unexpected answer to the login: command" << message.command
                    << "state" << message.state;
        SetLastState(RES_INCORRECT_SERVER, CMD_AUTORIZATION, QByteArray());
    }
    connected = false;
    connecting = false;
    // The result is already set, so onLoss leaves it alone. A refused login is not tried again,
    // because disconnecting also clears the retries.
    DisconnectFromServer();
}

// The reply holds the project's properties as XML and the file itself. The XML goes into the watch
// list and the file becomes the body that the caller reads.
void PxTcpClient::processFetch()
{
    QString xml;
    QByteArray file;
    UnPack(buffer, xml, file);
    qCDebug(pxNetworkClient) << "ProcessMassage CMD_GET_ROJECT ProjectSize = " << file.size() << " xml=" << oneLine(xml);
    QDomDocument doc;
    readReplyText(doc, xml);
    const QDomElement root = doc.documentElement();
    const QString name = root.attribute(QStringLiteral("name"));
    // Stands in for checking what readReplyText returned: without a name the project cannot be
    // watched, so the whole reply is refused.
    if (name.isEmpty()) {
        qCCritical(pxNetworkClient) << "CMD_GET_ROJECT  error in XML";
        SetLastState(RES_INCORRECT_SERVER, CMD_GET_ROJECT, QByteArray());
        return;
    }
    // The fetched copy is the one the editor now holds: polls compare against its time.
    observe(name, QDateTime::fromString(root.attribute(QStringLiteral("datatime")), Qt::ISODate), true);
    qCDebug(pxNetworkClient) << "ProcessMassage CMD_GET_ROJECT opened projects list";
    for (const PxObservedProject &p : qAsConst(observedProjects))
        qCDebug(pxNetworkClient) << p.name << p.time;
    SetLastState(RES_SUCCESS, CMD_GET_ROJECT, file);
}

void PxTcpClient::processSave()
{
    // A copy with line breaks turned into spaces, used for the log and handed to the caller at the
    // end; the XML is parsed from the untouched buffer.
    QByteArray shown = buffer;
    shown.replace('\n', "   ");
    qCDebug(pxNetworkClient) << " ProcessMassage CMD_SAVE_ROJECT  XML=" << shown << " Size=" << buffer.size();
    QDomDocument doc;
    readReply(doc, buffer);
    const QDomElement root = doc.documentElement();
    const QString name = root.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        qCCritical(pxNetworkClient) << " CMD_SAVE_ROJECT  error in XML";
        SetLastState(RES_INCORRECT_SERVER, CMD_SAVE_ROJECT, QByteArray());
        return;
    }
    // Takes over the time of the client's own save; otherwise the next poll would report it as a
    // change made by someone else.
    observe(name, QDateTime::fromString(root.attribute(QStringLiteral("datatime")), Qt::ISODate), true);
    SetLastState(RES_SUCCESS, CMD_SAVE_ROJECT, shown);
}

void PxTcpClient::processPoll()
{
    QDomDocument doc;
    if (!readReply(doc, buffer))
        qCDebug(pxNetworkClient) << " ProcessMassage CMD_LAST_MODIFIED incorrect XML";
    const QDomElement root = doc.documentElement();
    // An unreadable poll answer is passed over and the caller's result is not touched; the next
    // poll asks again.
    if (root.isNull()) {
        qCCritical(pxNetworkClient) << " (message.command==CMD_LAST_MODIFIED) ошибка при разборе projectlist";
        return;
    }
    // The answer is walked in parallel with the observed list, since slotGetLastModifide asks in
    // list order and the entries must come back in that order.
    QDomElement element = root.firstChildElement(QStringLiteral("project"));
    // Iterate by index: a receiver of the signal may change the observed list.
    for (int i = 0; i < observedProjects.size(); ++i) {
        if (element.isNull()) {
            qCCritical(pxNetworkClient) << " ProcessMassage CMD_LAST_MODIFIED (!bodyElement.isNull()) incorrect answer";
            return;
        }
        // The list may have changed since the question was sent, for example through
        // NotObserveProject. From the first name that differs the answer is dropped, while entries
        // before it have already been dealt with.
        if (element.attribute(QStringLiteral("name")) != observedProjects.at(i).name) {
            qCCritical(pxNetworkClient) << " ProcessMassage CMD_LAST_MODIFIED projname!=project.name - incorrect answer";
            return;
        }
        const QDateTime time = QDateTime::fromString(element.attribute(QStringLiteral("datatime")), Qt::ISODate);
        if (observedProjects.at(i).time < time) {
            // Copied before the signal, because a receiver may remove the entry the name came
            // from.
            const QString name = observedProjects.at(i).name;
            qCDebug(pxNetworkClient) << "TCP: Project " << name << "MODIFIED " << time << observedProjects.at(i).time;
            // Stored before the signal so that a change is announced once: noted 10:00 and
            // answered 10:05 gives a signal, and the next poll compares 10:05 with 10:05 and stays
            // quiet.
            observedProjects[i].time = time;
            emit sigProjectChanged(this, name);
        }
        element = element.nextSiblingElement(QStringLiteral("project"));
    }
}

void PxTcpClient::processError(bool touchResult)
{
    QByteArray text = buffer;
    // The text is shortened for the log only: cut at the first zero byte, put on one line and held
    // to 170 bytes if the body is longer than 169.
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    text.replace('\n', "   ");
    if (buffer.size() > 169)
        text = text.left(170) + ".....";
    qCDebug(pxNetworkClient) << " Received: cmd = " << message.command << "result:" << message.state << " size: " << buffer.size()
             << ": " << text;
    // States below -1000 are the server's own error codes and reach the caller unchanged: -1001 is
    // passed on, while -1000 falls through to RES_NOT_AUTHORIZED.
    if (message.state < -1000) {
        qCWarning(pxNetworkClient) << " ProcessMassage Server return an error" << message.state;
        if (touchResult)
            SetLastState(message.state, lastCommand, QByteArray());
        return;
    }
    qCCritical(pxNetworkClient) << " ProcessMassage -Incorrect work of server";
    if (touchResult)
        SetLastState(RES_NOT_AUTHORIZED, lastCommand, QByteArray());
}

void PxTcpClient::slotConnectingTimout()
{
    qCDebug(pxNetworkClient) << TCP << " Connecting Timout error";
    // No result is set here: the abort leads to onLoss, which records RES_CONNECT_FAILED.
    // Disconnecting clears the retries too, so a reconnect attempt that runs out of time is the
    // last one.
    DisconnectFromServer();
}

void PxTcpClient::slotWaitingTimout()
{
    // The period counts the clock, not this thread's turns: an answer that
    // came while the thread was kept from running is no silence.
    if (readWaitingBytes()) {
        // Asked after the reading, which may have answered the last request or closed the
        // connection.
        const bool awaited = protocolVersion == 0 || nRequests > 0;
        // The timer is single-shot and has just fired. If only part of a handshake answer came,
        // the reader has not started it again, and the rest would be awaited without limit.
        if (socket->state() == QAbstractSocket::ConnectedState && awaited && !waitingTimer.isActive())
            waitingTimer.start();
        return;
    }
    // A connection that ended meanwhile has had its loss reported.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        return;
    qCDebug(pxNetworkClient) << TCP << " WaitingTimout error";
    // Must come before the disconnect, or onLoss would report a failed connection where the server
    // was merely silent.
    setState(RES_TIMEOUT);
    DisconnectFromServer();
}

void PxTcpClient::slotReconnectTimout()
{
    // Only the TCP connection is opened here; handshake and login follow by the same slots as the
    // first time, with the property as it is now.
    connectingTimer.start();
    socket->connectToHost(serverProperty.hostname, serverProperty.port, QIODevice::ReadWrite);
}

// Only logs. The change to the unconnected state, which follows a fatal error, does the real work
// in onLoss.
void PxTcpClient::slotError(QAbstractSocket::SocketError err)
{
    int number = -int(err);
    // Qt numbers this error 0 and the unknown one -1, so plain negation would log 0 and 1;
    // HostNotFoundError, for example, is 2 and logs as -2.
    if (err == QAbstractSocket::ConnectionRefusedError)
        number = -19;
    else if (err == QAbstractSocket::UnknownSocketError)
        number = -20;
    qCWarning(pxNetworkClient) << " slotError Socket error:  " << QString::number(number) << socket->errorString();
}

void PxTcpClient::slotGetLastModifide()
{
    // A poll waits for a quiet connection. If a request is out, this turn is skipped and the timer
    // brings the next one.
    if (observedProjects.isEmpty() || !connected || nRequests > 0)
        return;
    QDomDocument doc = PxProtocolXml::newDocument();
    QDomElement root = doc.createElement(QStringLiteral("projectlist"));
    doc.appendChild(root);
    // The order of the names matters, because processPoll compares the answer entry by entry with
    // the same list.
    for (const PxObservedProject &p : qAsConst(observedProjects)) {
        QDomElement project = doc.createElement(QStringLiteral("project"));
        project.setAttribute(QStringLiteral("name"), p.name);
        root.appendChild(project);
    }
    sendMessage(CMD_LAST_MODIFIED, PxProtocolXml::toBody(doc), true);
}
