#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A web service and web page stand-in on 127.0.0.1 (a free port) for the tests: records
// every request exactly as received and answers each path as told.
class PxTestHttpServer : public QObject
{
    Q_OBJECT
public:
    enum Framing { ContentLength, Chunked, CloseDelimited, Silent, Garbage };

    struct Answer {
        int status = 200;
        QByteArray body;
        Framing framing = ContentLength;
        int interimAnswers = 0; // "100 Continue" answers sent first, however framed the rest
        QByteArray contentType; // its header, when not empty
    };

    struct Request {
        QByteArray head; // request line and header lines with the empty line
        QByteArray requestLine;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    explicit PxTestHttpServer(QObject *parent = nullptr);
    ~PxTestHttpServer() override;

    bool listen();
    void close();
    quint16 port() const;

    void setAnswer(const QByteArray &path, const Answer &answer);
    // A web page at path, as a browser is served one.
    void setPage(const QByteArray &path, const QByteArray &html);
    QUrl url(const QByteArray &path) const;
    // A port on 127.0.0.1 where nothing listens: loads from it fail at once.
    static quint16 closedPort();
    static Answer answer(int status, const QByteArray &body = QByteArray(),
                         Framing framing = ContentLength);

    int connectionCount() const { return m_connections; }
    // Connects to the server and waits until it has taken that connection: the
    // connections it took before, counted, include every one begun earlier. The
    // probe itself is counted in connectionCount() too. -1 when it never arrives.
    int connectionsBeforeProbe(int ms = 5000);
    const QList<Request> &requests() const { return m_requests; }

signals:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const Request &request);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    int m_connections = 0;
    QList<quint16> m_peerPorts; // of the connections taken, in order
};
