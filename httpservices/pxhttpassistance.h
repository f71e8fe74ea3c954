#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "pxhttpresponseheader.h"
#include "pxhttpserviceslib_export.h"
#include "pxutils.h"

class QIODevice;
class PxHttpClient;
class PxHttpRequestHeader;

// Client of the suite's web service: update check, update download and log
// upload. Each request operation sends one POST and waits for the answer by
// running a local event loop, so a caller on the GUI thread gets a plain code
// back. Codes: 1 and 0 success, then the failure codes below.
class PXHTTPSERVICESLIB_EXPORT PxHttpAssistance : public QObject
{
    Q_OBJECT
public:
    enum ResultCode : qint16 {
        NewerBuild = 1,
        Success = 0,
        TimedOut = -10,
        Cancelled = -11,
        BadAnswer = -12,
        ClientError = -13,
        InvalidHost = -14,
        NoClient = -15,
        NoLogFolder = -16,
        NoLogFiles = -50
    };

    // An archive larger than this is not uploaded.
    static constexpr qint64 kMaxLogArchiveSize = 1000000;
    // Bound on one upload's body; logs beyond it wait for the next run.
    static constexpr qint64 kMaxUploadSize = 8000000;

    // Milliseconds on a clock that only goes forward.
    using Clock = std::function<qint64()>;

    PxHttpAssistance(QString host, quint16 port, QObject *parent = nullptr);
    ~PxHttpAssistance() override;

    // The clock each request's deadline is counted on: the system's steady clock unless a
    // test gives its own, to make a deadline pass at the moment it chooses.
    void setClock(Clock clock);

    qint16 checkForUpdate(QString version, PxUtils::ProductTypes edition, PxUtils::OsTypes os,
                          quint16 timeoutMs, bool &cancel);
    qint16 getUpdate(PxUtils::ProductTypes edition, PxUtils::OsTypes os, QIODevice *target,
                     quint16 timeoutMs, bool &cancel);
    qint16 sendLogs(QString folder, QStringList &replies, quint16 timeoutMs, bool &cancel);

    QString strFromCode(quint16 code);

    // A plain host name, IPv4 address or bracketed IPv6 address: nothing that
    // could change a request line or header (blanks, CR/LF, slashes, user info, port).
    static bool isValidHost(const QString &host);
    // Name of the log file a program is writing today; it is never uploaded.
    static QString currentLogFileName();

public slots:
    void onChancel();
    void onDataReadProgress(int done, int total);
    void onDataSendProgress(int done, int total);
    void onDone(bool error);
    void onReadyRead(const PxHttpResponseHeader &resp);
    void onRequestFinished(int id, bool error);
    void onRequestStarted(int id);
    void onStateChanged(int state);

private:
    qint16 createClient();
    void releaseClient();
    qint16 prepareHost(quint16 timeoutMs, bool &cancel);
    qint16 waitFor(int id, quint16 timeoutMs, bool &cancel);
    void clearFinished();
    qint16 sendRequest(const PxHttpRequestHeader &header, const QByteArray &body,
                       QIODevice *target, quint16 timeoutMs, bool &cancel);
    qint16 takeAcceptedResponse(const QString *version = nullptr);
    QStringList listLogFiles(const QString &folder) const;
    bool appendLogPart(QByteArray &body, const QString &folder, const QString &fileName);
    void deleteLogs(const QStringList &paths);
    // The deadline of the next wait counts from now.
    void restartClock();

    bool m_cancelled = false;
    QString m_host;
    quint16 m_port;
    bool m_finished = false;
    int m_finishedId = -1;
    int m_error = 0;
    PxHttpClient *m_client = nullptr;
    Clock m_clock;
    qint64 m_started = 0; // on m_clock, when the current wait's deadline began
};
