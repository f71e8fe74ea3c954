#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTimer>

#include "pxmessage.h"
#include "pxobservedproject.h"
#include "pxserverproperty.h"
#include "pxtcpclientlib_export.h"

class QTcpSocket;

// The lesson editor's connection to one classroom server: handshake, login,
// reconnect after a loss, one request at a time and polling of the change
// times of the projects it has fetched or saved. Driven in a blocking style:
// the caller pumps the event loop while RequestIsProcessing() holds.
class PXTCPCLIENTLIB_EXPORT PxTcpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr quint64 MESSAGE_SIZE_LIMIT = 100000000;
    static constexpr int RECONNECT_BUDGET = 10000000;
    // 'H' answers tolerated in one handshake; the server allows as many errors.
    static constexpr int MAX_COUNTER_PROPOSALS = 10;
    // Client-side codes for requests refused before anything is sent.
    static constexpr int RES_NAME_NOT_CARRIED = -1022;
    static constexpr int RES_PROJECT_TOO_LARGE = -1023;
    static constexpr int RES_LOGIN_TOO_LONG = -1024;

    PxTcpClient();
    ~PxTcpClient() override;

    void setPxServerProperty(PxServerProperty p);
    void setPxServerProperty(QString hostname, quint16 port, QString user, QString password);
    PxServerProperty GetPxServerProperty();

    void ConnectToServer();
    void ConnectToServer(QString hostname, quint16 port, QString user, QString password);
    void DisconnectFromServer();
    bool IsConnected();
    bool IsConnecting();
    bool isReconnecting();
    QString ErrorToString(int code);
    void Authorize();

    bool RequestIsProcessing();
    int GetRequestResult();
    int GetRequestResult(unsigned &command);
    int GetRequestResult(unsigned &command, QByteArray &body);
    void SetLastState(int res, unsigned command, QByteArray buf);
    void SendRequest(unsigned command, QByteArray body);
    void GetProjectsList();
    void GetProject(QString name);
    void SaveProject(QString name, QByteArray &data);
    void DeleteProject(QString name);
    bool ProjectIsOpen(QString name);
    void NotObserveProject(QString name);
    QList<PxObservedProject> observed() const { return observedProjects; }
    void ProcessMassage();

    QByteArray Pack(QString &name, QByteArray &data);
    void UnPack(QByteArray &in, QString &name, QByteArray &data);

    // Tests shorten the four periods; clients constructed afterwards use them.
    static void setTimerPeriods(int pollMs, int connectingMs, int waitingMs, int reconnectMs);
    static void resetTimerPeriods();

signals:
    void sigProjectChanged(PxTcpClient *emitor, QString projName);

private slots:
    void slotError(QAbstractSocket::SocketError err);
    void slotReadByteHandshake();
    void slotReadyRead();
    void slotStateChanged(QAbstractSocket::SocketState socketState);
    void slotConnectingTimout();
    void slotWaitingTimout();
    void slotReconnectTimout();
    void slotGetLastModifide();

private:
    void setState(int res);
    void readArrived();
    bool readWaitingBytes();
    void onLoss();
    void onConnected();
    void sendMessage(unsigned command, const QByteArray &body, bool poll);
    void processLoginAnswer();
    void processFetch();
    void processSave();
    void processPoll();
    void processError(bool touchResult);
    void observe(const QString &name, const QDateTime &time, bool updateExisting);
    bool nameBody(unsigned command, const QString &name, QByteArray &body);
    QString peerText() const;

    QTcpSocket *socket;
    int nRequests = 0;
    int tryingToReConnect = 0;
    QTimer pollTimer;
    QTimer connectingTimer;
    QTimer waitingTimer;
    QTimer reconnectTimer;
    bool connecting = false;
    bool connected = false;
    bool reconnecting = false;
    QAbstractSocket::SocketState lastSocketState = QAbstractSocket::UnconnectedState;
    quint32 protocolVersion = 0;
    PxServerProperty serverProperty;
    quint64 nextReadBlockSize = 0;
    PxMessage message;
    QByteArray buffer;
    qint64 m_bytesLooked = 0; // what the socket held when its reader last looked
    int lastState = 1;
    unsigned lastCommand = 0;
    QByteArray lastBody;
    QList<PxObservedProject> observedProjects;

    QQueue<bool> m_pendingIsPoll;  // one entry per message awaiting its reply, in order
    bool m_awaitingResult = false; // the caller's operation has no result yet
    int m_counterProposals = 0;

    static int s_pollMs;
    static int s_connectingMs;
    static int s_waitingMs;
    static int s_reconnectMs;
};
