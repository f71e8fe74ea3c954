/*
 * Runs on the event loop of the thread that made it, so a test must keep that loop turning while a
 * page loads. Bytes gather per socket until the request's head is whole; then one reply goes out
 * and the connection closes.
 */
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A tiny HTTP server on 127.0.0.1 for the web item tests: answers each GET with the
// page registered for its path, or 404.
class PxLocalHttpServer : public QTcpServer
{
public:
    PxLocalHttpServer()
    {
        // No port is named, so the system picks a free one, which url() reads back through
        // serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    void setPage(const QString &path, const QByteArray &html) { m_pages.insert(path, html); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket *socket)
    {
        m_buffers[socket] += socket->readAll();
        const QByteArray request = m_buffers.value(socket);
        // A head may arrive in pieces: after "GET /a HT" the bytes wait in m_buffers for the empty
        // line that ends it.
        if (!request.contains("\r\n\r\n"))
            return;
        m_buffers.remove(socket);
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1", so a query counts as part of the registered path.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        const bool found = m_pages.contains(path);
        const QByteArray body = found ? m_pages.value(path) : QByteArray("not here");
        QByteArray reply = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        reply += "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(reply);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QHash<QString, QByteArray> m_pages;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// A port on 127.0.0.1 where nothing listens: loads from it fail at once.
inline quint16 closedLocalPort()
{
    // The system picks a free port; the probe's destructor closes it once the number has been
    // read.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
