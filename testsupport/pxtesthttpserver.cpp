/*
 * Serves canned answers over plain TCP from the event loop of the thread it lives in, so a test
 * must let events run. onNewConnection() takes the sockets, onReadyRead() gathers bytes until a
 * request is whole, and reply() looks up the path and writes the answer in the chosen framing.
 * Call listen() before port() or url(), as the port is known only then.
 */
#include "pxtesthttpserver.h"

#include <QTcpSocket>
#include <QtTest>

namespace {

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Any other code still gets a well-formed status line, such as 503 Status.
    default: return "Status";
    }
}

} // namespace

PxTestHttpServer::PxTestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &PxTestHttpServer::onNewConnection);
}

PxTestHttpServer::~PxTestHttpServer() = default;

bool PxTestHttpServer::listen()
{
    // Port 0 lets the system choose a free one, so tests running side by side do not collide.
    return m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

void PxTestHttpServer::close()
{
    // Stops taking connections; sockets already taken stay open and are still answered.
    m_server.close();
}

quint16 PxTestHttpServer::port() const
{
    return m_server.serverPort();
}

void PxTestHttpServer::setAnswer(const QByteArray &path, const Answer &answer)
{
    // A second answer for the same path replaces the first, so a test can change it between
    // requests.
    m_answers.insert(path, answer);
}

void PxTestHttpServer::setPage(const QByteArray &path, const QByteArray &html)
{
    Answer page = answer(200, html);
    page.contentType = "text/html; charset=utf-8";
    setAnswer(path, page);
}

QUrl PxTestHttpServer::url(const QByteArray &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QString::fromLatin1(path)));
}

quint16 PxTestHttpServer::closedPort()
{
    // The system picks a free port for the probe, and the probe's end on return closes it. The
    // number is read before that.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

PxTestHttpServer::Answer PxTestHttpServer::answer(int status, const QByteArray &body,
                                                  Framing framing)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.framing = framing;
    return a;
}

void PxTestHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so they are taken until none is left.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_peerPorts.append(socket->peerPort());
        // The socket would otherwise belong to m_server; now it lives as long as this object
        // unless it disconnects first.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_buffers.remove(socket);
            // Deleted later, because the socket is still sending the signal that led here.
            socket->deleteLater();
        });
    }
}

int PxTestHttpServer::connectionsBeforeProbe(int ms)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(QHostAddress::LocalHost), port());
    // Waiting runs the event loop, which lets onNewConnection() note the probe's port. Being
    // connected is not enough: the system can complete a connection before the server takes it.
    if (!QTest::qWaitFor([&] { return probe.state() == QAbstractSocket::ConnectedState
                                      && m_peerPorts.contains(probe.localPort()); }, ms))
        return -1;
    // Ports are kept in the order taken, so an index of 2 means two connections came before the
    // probe.
    return m_peerPorts.indexOf(probe.localPort());
}

void PxTestHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    // A request may arrive in pieces, so the bytes are kept per socket until the empty line and
    // then the whole body are there.
    buffer += socket->readAll();
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    Request request;
    request.head = buffer.left(headEnd + 4);
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    request.requestLine = lines.value(0).trimmed();
    qint64 length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append(qMakePair(name, value));
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // With the head's end at 60 and a length of 5, it waits for 60 + 4 + 5 = 69 bytes. Without a
    // Content-Length the body counts as empty.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, int(length));
    // Emptied so the next request on a connection kept open starts afresh.
    buffer.clear();
    m_requests.append(request);
    reply(socket, request);
    // Sent last, so a slot finds the request in requests() and the answer already written.
    emit requestReceived();
}

void PxTestHttpServer::reply(QTcpSocket *socket, const Request &request)
{
    // The second word of the request line, query included: /a?x=1 and /a are different keys. A
    // path with no answer set gets 200 with an empty body.
    const QByteArray path = request.requestLine.split(' ').value(1);
    const Answer a = m_answers.value(path, Answer());
    if (a.interimAnswers > 0)
        socket->write(QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(a.interimAnswers));
    // The connection stays open with no final answer, so a client's timeout can be tested; interim
    // answers have been sent by now.
    if (a.framing == Silent)
        return;
    if (a.framing == Garbage) {
        socket->write("NOT HTTP AT ALL\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reasonFor(a.status) + "\r\n";
    out += "Server: test\r\n";
    if (!a.contentType.isEmpty())
        out += "Content-Type: " + a.contentType + "\r\n";
    switch (a.framing) {
    case ContentLength:
        out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body;
        break;
    case Chunked: {
        out += "Transfer-Encoding: chunked\r\n\r\n";
        // Two chunks when there is enough body, to exercise the chunk loop.
        const int half = a.body.size() / 2;
        // Five bytes go as chunks of 2 and 3. An empty piece is left out, since a chunk of size
        // zero would end the body. Sizes are hexadecimal, and the extension and the trailer test
        // that a client copes with both.
        for (const QByteArray &piece : {a.body.left(half), a.body.mid(half)}) {
            if (!piece.isEmpty())
                out += QByteArray::number(piece.size(), 16) + ";ext=1\r\n" + piece + "\r\n";
        }
        out += "0\r\nX-Trailer: 1\r\n\r\n";
        break;
    }
    case CloseDelimited:
        out += "Connection: close\r\n\r\n" + a.body;
        break;
    default:
        break;
    }
    socket->write(out);
    // Here the end of the connection marks the end of the body. The socket sends what is still
    // waiting before it closes.
    if (a.framing == CloseDelimited)
        socket->disconnectFromHost();
}
