/*
 * Sends one HTTP request at a time over a new TCP connection and parses the answer as its bytes
 * arrive. Socket slots append to m_input, parseInput moves through the stages (head, then a body
 * by length, by chunks or until close), and finish reports the end once. Body bytes go to the
 * caller's device or into a bounded buffer that readAll empties. m_currentId is negative when no
 * request runs; parsing tests it after signals, because a connected slot may call abort. setHost
 * must come before request, which connects to the stored host and port.
 */
#include "pxhttpclient.h"

#include <QIODevice>
#include <QTcpSocket>
#include <QTimer>

#include <limits>

namespace {

const QByteArray kHeadEnd("\r\n\r\n");
const int kMaxChunkLine = 1024;

// The progress signals carry int, so a count past 2147483647 is reported as that number instead of
// wrapping.
int clampToInt(qint64 value)
{
    return int(qMin<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace

PxHttpClient::PxHttpClient(QObject *parent)
    : QObject(parent)
{
}

PxHttpClient::~PxHttpClient()
{
    m_currentId = -1;
    dropSocket();
}

int PxHttpClient::setHost(const QString &host, quint16 port)
{
    m_host = host;
    // A bracketed IPv6 address is bracketed only in the Host header.
    if (m_host.startsWith(QLatin1Char('[')) && m_host.endsWith(QLatin1Char(']')))
        m_host = m_host.mid(1, m_host.size() - 2);
    m_port = port;
    // The result comes from a zero timer, after the caller has received the id it must match.
    // Nothing is connected here.
    const int id = ++m_lastId;
    QTimer::singleShot(0, this, [this, id]() {
        emit requestStarted(id);
        emit requestFinished(id, false);
    });
    return id;
}

int PxHttpClient::request(const PxHttpRequestHeader &header, const QByteArray &body,
                          QIODevice *target)
{
    // A request still running is dropped here without a requestFinished signal for its id.
    abort();
    const int id = ++m_lastId;
    m_currentId = id;
    m_outgoing = header.toBytes() + body;
    m_written = 0;
    m_input.clear();
    m_inputPos = 0;
    m_interimAnswers = 0;
    m_body.clear();
    m_received = 0;
    m_response = PxHttpResponseHeader();
    m_errorString.clear();
    m_target = target;
    // An answer to HEAD has no body even if it states a length, so startBody must know the method.
    m_headOnly = header.method().compare(QLatin1String("HEAD"), Qt::CaseInsensitive) == 0;
    m_stage = Stage::Head;

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &PxHttpClient::onConnected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &PxHttpClient::onBytesWritten);
    connect(m_socket, &QTcpSocket::readyRead, this, &PxHttpClient::onSocketReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &PxHttpClient::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &PxHttpClient::onSocketError);
    emit requestStarted(id);
    m_socket->connectToHost(m_host, m_port);
    return id;
}

void PxHttpClient::abort()
{
    m_currentId = -1;
    m_stage = Stage::Idle;
    dropSocket();
}

QByteArray PxHttpClient::readAll()
{
    QByteArray data;
    data.swap(m_body);
    return data;
}

// The member is cleared and the signals are cut before the socket is aborted, so closing it can't
// call back into this object. Deletion is deferred because this can run inside one of the socket's
// own signals.
void PxHttpClient::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void PxHttpClient::onConnected()
{
    if (m_socket && m_socket->write(m_outgoing) != m_outgoing.size())
        finish(true, m_socket->errorString());
}

void PxHttpClient::onBytesWritten(qint64 bytes)
{
    m_written += bytes;
    emit dataSendProgress(clampToInt(m_written), clampToInt(m_outgoing.size()));
}

void PxHttpClient::onSocketReadyRead()
{
    if (!m_socket || m_currentId < 0)
        return;
    m_input += m_socket->readAll();
    parseInput();
}

void PxHttpClient::onDisconnected()
{
    if (m_currentId < 0)
        return;
    // The last bytes may arrive together with the close, so they are parsed before the end is
    // judged; that may already finish the request.
    if (m_socket)
        m_input += m_socket->readAll();
    parseInput();
    if (m_currentId < 0)
        return;
    if (m_stage == Stage::UntilClose || m_stage == Stage::Head)
        finish(false); // a closed connection without an answer head leaves the answer invalid
    else
        finish(true, QStringLiteral("Connection closed before the answer was complete"));
}

void PxHttpClient::onSocketError()
{
    if (!m_socket || m_currentId < 0)
        return;
    // The server ending an answer by closing the connection is reported by onDisconnected.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    finish(true, m_socket->errorString());
}

// A step returns false when it needs more bytes, so an answer split at any point resumes at the
// same stage; the loop also stops once finish clears the id. For "4\r\nabcd\r\n0\r\n\r\n" the
// stages are ChunkSize (4), ChunkData, ChunkEnd, ChunkSize (0) and Trailer, whose empty line
// finishes the request.
void PxHttpClient::parseInput()
{
    bool progress = true;
    while (progress && m_currentId >= 0) {
        switch (m_stage) {
        case Stage::Head:
            progress = parseHead();
            break;
        case Stage::Body:
            progress = takeBody(m_remaining);
            if (progress && m_remaining == 0)
                finish(false);
            break;
        case Stage::ChunkSize:
            progress = parseChunkSize();
            break;
        case Stage::ChunkData:
            progress = takeBody(m_remaining);
            if (progress && m_remaining == 0)
                m_stage = Stage::ChunkEnd;
            break;
        case Stage::ChunkEnd:
            progress = unread() >= 2;
            if (progress) {
                if (qstrncmp(m_input.constData() + m_inputPos, "\r\n", 2) != 0)
                    return finish(true, QStringLiteral("Malformed chunk"));
                m_inputPos += 2;
                m_stage = Stage::ChunkSize;
            }
            break;
        case Stage::Trailer:
            progress = parseTrailer();
            break;
        case Stage::UntilClose:
            takeBody(-1);
            progress = false;
            break;
        case Stage::Idle:
            progress = false;
            break;
        }
    }
    // Answers are taken from the front one after another; the bytes they used go at once.
    m_input.remove(0, m_inputPos);
    m_inputPos = 0;
}

bool PxHttpClient::parseHead()
{
    const int end = m_input.indexOf(kHeadEnd, m_inputPos);
    if (end < 0) {
        if (unread() > kMaxHeadSize)
            finish(true, QStringLiteral("Answer head too large"));
        return false;
    }
    // The check above catches a head whose end has not come; this one catches a head that arrived
    // whole but too large.
    if (end - m_inputPos > kMaxHeadSize) {
        finish(true, QStringLiteral("Answer head too large"));
        return false;
    }
    PxHttpResponseHeader response;
    const bool valid = response.parse(m_input.mid(m_inputPos, end - m_inputPos));
    m_inputPos = end + kHeadEnd.size();
    if (!valid) {
        // Reported as finished with no valid answer head, not as a client failure.
        finish(false);
        return false;
    }
    // An interim answer (100 Continue and the like) precedes the real one.
    // A server that sends nothing else would hold the request until its deadline.
    if (response.statusCode() >= 100 && response.statusCode() < 200) {
        // The stage stays at Head, so the next head is read from the same input.
        if (++m_interimAnswers <= kMaxInterimAnswers)
            return true;
        finish(true, QStringLiteral("Too many interim answers"));
        return false;
    }
    m_response = response;
    emit responseHeaderReceived(m_response);
    startBody();
    return m_currentId >= 0;
}

void PxHttpClient::startBody()
{
    const int status = m_response.statusCode();
    if (m_headOnly || status == 204 || status == 304) {
        finish(false);
        return;
    }
    // Chunked coding is tested first, so it wins over a Content-Length sent with it.
    if (m_response.value(QStringLiteral("Transfer-Encoding")).contains(QLatin1String("chunked"),
                                                                       Qt::CaseInsensitive)) {
        m_stage = Stage::ChunkSize;
        return;
    }
    if (m_response.hasKey(QStringLiteral("Content-Length"))) {
        bool ok = false;
        m_remaining = m_response.value(QStringLiteral("Content-Length")).toLongLong(&ok);
        if (!ok || m_remaining < 0) {
            finish(true, QStringLiteral("Malformed content length"));
            return;
        }
        m_stage = Stage::Body;
        // No byte may follow to wake the parser, so an empty body is finished at once.
        if (m_remaining == 0)
            finish(false);
        return;
    }
    m_stage = Stage::UntilClose;
}

bool PxHttpClient::parseChunkSize()
{
    const int end = m_input.indexOf("\r\n", m_inputPos);
    if (end < 0) {
        if (unread() > kMaxChunkLine)
            finish(true, QStringLiteral("Malformed chunk"));
        return false;
    }
    QByteArray line = m_input.mid(m_inputPos, end - m_inputPos);
    m_inputPos = end + 2;
    // Anything after a semicolon is ignored and the size is hexadecimal: "1a;x=y" gives 26. A size
    // too big for 64 bits fails the conversion.
    const int extension = line.indexOf(';');
    if (extension >= 0)
        line.truncate(extension);
    bool ok = false;
    const qint64 size = line.trimmed().toLongLong(&ok, 16);
    if (!ok || size < 0) {
        finish(true, QStringLiteral("Malformed chunk"));
        return false;
    }
    m_remaining = size;
    m_stage = size == 0 ? Stage::Trailer : Stage::ChunkData;
    return true;
}

bool PxHttpClient::parseTrailer()
{
    const int end = m_input.indexOf("\r\n", m_inputPos);
    if (end < 0) {
        if (unread() > kMaxHeadSize)
            finish(true, QStringLiteral("Answer trailer too large"));
        return false;
    }
    // Trailer lines are skipped one by one; an empty line ends the answer.
    const bool last = end == m_inputPos;
    m_inputPos = end + 2;
    if (last)
        finish(false);
    return true;
}

// Moves up to wanted bytes of input (all of it when wanted is negative) into
// the body; false when there was nothing to move.
bool PxHttpClient::takeBody(qint64 wanted)
{
    if (unread() == 0)
        return false;
    // With 10 wanted and 4 unread, 4 are taken and m_remaining drops to 6; the next turn finds
    // nothing unread and waits.
    const qint64 count = wanted < 0 ? unread() : qMin<qint64>(wanted, unread());
    if (count == 0)
        return false;
    const QByteArray piece = m_input.mid(m_inputPos, int(count));
    m_inputPos += int(count);
    if (wanted >= 0)
        m_remaining -= count;
    if (!deliver(piece))
        return false;
    m_received += count;
    // Outside the Body stage the full length is not known, and the total is given as 0.
    const qint64 total = m_stage == Stage::Body ? m_received + m_remaining : 0;
    emit dataReadProgress(clampToInt(m_received), clampToInt(total));
    if (!m_target)
        emit readyRead(m_response);
    return m_currentId >= 0;
}

// A short write to the device ends the request as failed. Without a device the size is checked
// before appending, so the buffer doesn't grow past kMaxBufferedBody.
bool PxHttpClient::deliver(const QByteArray &data)
{
    if (m_target) {
        if (m_target->write(data) != data.size()) {
            finish(true, m_target->errorString());
            return false;
        }
        return true;
    }
    if (m_body.size() + data.size() > kMaxBufferedBody) {
        finish(true, QStringLiteral("Answer body too large"));
        return false;
    }
    m_body += data;
    return true;
}

// The id is cleared before the socket is dropped and the signals go out, so a second call for the
// same request does nothing. The response, the buffered body and the error text are left in place
// for the caller to read afterwards.
void PxHttpClient::finish(bool error, const QString &reason)
{
    if (m_currentId < 0)
        return;
    const int id = m_currentId;
    m_currentId = -1;
    m_stage = Stage::Idle;
    if (error)
        m_errorString = reason;
    dropSocket();
    emit requestFinished(id, error);
    emit done(error);
}
