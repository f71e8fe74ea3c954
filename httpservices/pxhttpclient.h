#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "pxhttprequestheader.h"
#include "pxhttpresponseheader.h"
#include "pxhttpserviceslib_export.h"

class QIODevice;
class QTcpSocket;

// A small HTTP/1.1 client over a TCP socket that sends the request head
// exactly as built, one request per connection. Operations are queued by id
// and reported through requestFinished; nothing blocks.
class PXHTTPSERVICESLIB_EXPORT PxHttpClient : public QObject
{
    Q_OBJECT
public:
    explicit PxHttpClient(QObject *parent = nullptr);
    ~PxHttpClient() override;

    // Names the server of the following requests; reported finished at once.
    int setHost(const QString &host, quint16 port);
    // Sends head and body on a fresh connection. The answer's body goes into
    // target when one is given (the caller keeps it open), otherwise it is kept for readAll().
    int request(const PxHttpRequestHeader &header, const QByteArray &body,
                QIODevice *target = nullptr);
    // Drops the connection; the pending request is not reported.
    void abort();

    PxHttpResponseHeader lastResponse() const { return m_response; }
    QByteArray readAll();
    qint64 bytesAvailable() const { return m_body.size(); }
    QString errorString() const { return m_errorString; }

    // Bounds on what an answer may bring; an answer beyond them fails the request.
    static constexpr int kMaxHeadSize = 64 * 1024;
    static constexpr qint64 kMaxBufferedBody = 8 * 1024 * 1024;
    // Interim answers (100 Continue and the like) one request may get before its answer.
    static constexpr int kMaxInterimAnswers = 16;

signals:
    void requestStarted(int id);
    void requestFinished(int id, bool error);
    void responseHeaderReceived(const PxHttpResponseHeader &response);
    void readyRead(const PxHttpResponseHeader &response);
    void dataSendProgress(int done, int total);
    void dataReadProgress(int done, int total);
    void done(bool error);

private slots:
    void onConnected();
    void onBytesWritten(qint64 bytes);
    void onSocketReadyRead();
    void onDisconnected();
    void onSocketError();

private:
    enum class Stage { Idle, Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose };

    void parseInput();
    int unread() const { return m_input.size() - m_inputPos; }
    bool parseHead();
    bool parseChunkSize();
    bool parseTrailer();
    bool takeBody(qint64 wanted);
    bool deliver(const QByteArray &data);
    void startBody();
    void finish(bool error, const QString &reason = QString());
    void dropSocket();

    int m_lastId = 0;
    int m_currentId = -1;
    QString m_host;
    quint16 m_port = 80;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_outgoing;
    qint64 m_written = 0;
    QByteArray m_input;
    int m_inputPos = 0; // parsed up to here; the parsed front is dropped once per read
    int m_interimAnswers = 0;
    Stage m_stage = Stage::Idle;
    qint64 m_remaining = 0;
    qint64 m_received = 0;
    QPointer<QIODevice> m_target;
    QByteArray m_body;
    PxHttpResponseHeader m_response;
    QString m_errorString;
    bool m_headOnly = false;
};
