/*
 * Listens on a free local port, gathers the bytes of a report until its headers and body are
 * complete, keeps the parsed parts and emits requestReceived(), then replies and closes. The
 * getters give the last complete request. All sockets feed the same buffer, so requests must come
 * one after the other.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

// A one-request-at-a-time HTTP server on 127.0.0.1 for catching result reports.
// It answers every complete request with the configured status, or never when
// the status is 0.
class PxReportServer : public QObject
{
    Q_OBJECT
public:
    explicit PxReportServer(int status = 200)
        : m_status(status)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &PxReportServer::onConnection);
        // Port 0 lets the system pick a free port. It is settled when listen() returns, so
        // hostSetting() can be read right after construction.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString hostSetting() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    bool hasRequest() const { return !m_requestLine.isEmpty(); }
    QByteArray requestLine() const { return m_requestLine; }
    QByteArray header(const QByteArray &name) const { return m_headers.value(name.toLower()); }
    QByteArray body() const { return m_body; }

signals:
    void requestReceived();

private:
    void onConnection()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void onData(QTcpSocket *socket)
    {
        m_buffer += socket->readAll();
        const int end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at \n leaves a \r at the end of the lines, which trimmed() takes off.
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        QHash<QByteArray, QByteArray> headers;
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
        }
        // Without a Content-Length this is 0 and the body is empty. For the lines "POST /
        // HTTP/1.1" and "Content-Length: 5" with the body "hello", end is 34 and the body starts
        // at 38, so parsing waits for 43 bytes.
        const int length = headers.value("content-length").toInt();
        if (m_buffer.size() < end + 4 + length)
            return;
        m_requestLine = lines.first().trimmed();
        m_headers = headers;
        m_body = m_buffer.mid(end + 4, length);
        m_buffer.clear();
        emit requestReceived();
        if (m_status == 0)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\nContent-Length: 2\r\n"
                      "Connection: close\r\n\r\nok");
        // Closes only after the bytes still waiting have been written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_buffer;
    QByteArray m_requestLine;
    QHash<QByteArray, QByteArray> m_headers;
    QByteArray m_body;
};
