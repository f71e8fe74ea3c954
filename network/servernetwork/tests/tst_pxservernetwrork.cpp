/*
 * Runs the server and its clients in one process and one thread, over real loopback connections.
 * Because both ends share the event loop, the tests mostly wait with QTRY macros and qWaitFor,
 * which keep that loop turning; a blocking socket wait leaves the server standing still, which one
 * test uses on purpose. The helpers open a socket and carry it through the welcome and the login,
 * and the tests then look at session counts, socket states and leftover child sockets. Servers
 * start on port 0, so the system picks a free port and serverPort tells which.
 */
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "pxclientsession.h"
#include "pxmessage.h"
#include "pxprotocol.h"
#include "pxservernetwrork.h"
#include "pxtestworkdir.h"
#include "pxwelcome.h"

using namespace PxProtocol;

// In-process checks of the server object's own life: sessions, timers, stop
// and destruction. The wire conversation is driven by the Python peers.
class tst_PxServerNetwrork : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void availableProtocols();
    void loginOverTheWire();
    void stopServerClosesEveryConnection();
    void destroyWithLiveSessions();
    void restartAfterStop();
    void secondStartKeepsListening();
    void busyPortLeavesServerUsable();
    void inactivityClosesUnfinishedHandshake();
    void sessionsFreedOnClientDisconnect();
    void heldLoginKeepsNoMoreThanALogin();

private:
    std::unique_ptr<QTcpSocket> connectClient(quint16 port);
    static bool loginClient(QTcpSocket &socket, const QByteArray &password = "80716");
    static QByteArray loginMessage(const QByteArray &password);

    std::unique_ptr<PxTestWorkDir> m_work;
};

// Runs before each test. The inactivity timeout is static and some tests shorten it to 50 or 100
// ms, so it is put back here, or a later test's sessions would be closed early.
void tst_PxServerNetwrork::init()
{
    m_work.reset(new PxTestWorkDir(false));
    // The relative name is resolved against the current directory, so the work directory has to be
    // set up first.
    QVERIFY(QDir().mkpath(QStringLiteral("Projects")));
    PxClientSession::setInactivityTimeout(PxClientSession::DEFAULT_INACTIVITY_MS);
}

void tst_PxServerNetwrork::cleanup()
{
    m_work.reset();
}

// Returns before the connection stands. What is written meanwhile waits in the socket's buffer
// until the event loop has finished connecting.
std::unique_ptr<QTcpSocket> tst_PxServerNetwrork::connectClient(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    return socket;
}

QByteArray tst_PxServerNetwrork::loginMessage(const QByteArray &password)
{
    // The password goes into the XML unescaped, so it may hold no quote, ampersand or angle
    // bracket. With "wrong" the body has 46 bytes, and that is the datasize the header announces.
    const QByteArray body("<login username=\"visitator\" password=\"" + password + "\"/>");
    PxMessage header;
    header.command = CMD_AUTORIZATION;
    header.datasize = quint32(body.size());
    return header.toBytes() + body;
}

// Goes through welcome, agreement, login and answer, and gives up at the first step that fails.
// False therefore covers a refused login as well as an answer that did not come within 5 seconds.
bool tst_PxServerNetwrork::loginClient(QTcpSocket &socket, const QByteArray &password)
{
    socket.write(PxWelcome { WELCOME_PROPOSAL, PROTOCOL_VERSION }.toBytes());
    // TCP may deliver an answer in pieces, so the wait is for a whole message and not for the
    // first arrival.
    if (!QTest::qWaitFor([&] { return socket.bytesAvailable() >= PxWelcome::SIZE; }, 5000))
        return false;
    if (PxWelcome::fromBytes(socket.read(PxWelcome::SIZE).constData()).code != WELCOME_AGREED)
        return false;
    socket.write(loginMessage(password));
    if (!QTest::qWaitFor([&] { return socket.bytesAvailable() >= PxMessage::SIZE; }, 5000))
        return false;
    return PxMessage::fromBytes(socket.read(PxMessage::SIZE).constData()).state == RES_LOGIN_ACCEPTED;
}

void tst_PxServerNetwrork::availableProtocols()
{
    QCOMPARE(AvailableProtocols[0], 20130723u);
    QCOMPARE(AvailableProtocols[1], 0u);
}

void tst_PxServerNetwrork::loginOverTheWire()
{
    PxServerNetwrork server;
    server.StartServer(0, QHostAddress::LocalHost);
    QVERIFY(server.isStarted());
    auto client = connectClient(server.serverPort());
    QVERIFY(loginClient(*client));
    // The login answer came through a session, so the count can be compared at once without
    // waiting.
    QCOMPARE(server.sessionCount(), 1);
    server.StopServer();
}

void tst_PxServerNetwrork::stopServerClosesEveryConnection()
{
    PxServerNetwrork server;
    server.StartServer(0, QHostAddress::LocalHost);
    auto first = connectClient(server.serverPort());
    auto second = connectClient(server.serverPort());
    QVERIFY(loginClient(*first));
    QVERIFY(loginClient(*second));
    QTRY_COMPARE(server.sessionCount(), 2);
    server.StopServer();
    // StopServer has to drop its sessions before it returns, hence the plain comparison; the
    // clients learn of the close only through the event loop, hence the waits below.
    QCOMPARE(server.sessionCount(), 0);
    QVERIFY(!server.isStarted());
    QVERIFY(!server.isListening());
    QTRY_COMPARE_WITH_TIMEOUT(first->state(), QAbstractSocket::UnconnectedState, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(second->state(), QAbstractSocket::UnconnectedState, 5000);
    // The freed sockets are deleted by the event loop; nothing may act on them after.
    QTRY_COMPARE(server.findChildren<QTcpSocket *>().size(), 0);
}

void tst_PxServerNetwrork::destroyWithLiveSessions()
{
    // Neither client writes a byte, so both sessions are still waiting for a welcome, with their
    // inactivity timers running, when the server is destroyed.
    PxClientSession::setInactivityTimeout(50);
    auto server = std::make_unique<PxServerNetwrork>();
    server->StartServer(0, QHostAddress::LocalHost);
    auto silent = connectClient(server->serverPort());
    auto halfHeader = connectClient(server->serverPort());
    QTRY_COMPARE(server->sessionCount(), 2);
    server.reset();
    // Timers fire in the order they fall due: once a later one has fired, the
    // sessions' timers would have, had they outlived the server.
    QTimer later;
    // A coarse timer may fire a little early. This one must not, since the check rests on 100 ms
    // passing after timers of 50 ms were started.
    later.setTimerType(Qt::PreciseTimer);
    later.setSingleShot(true);
    QSignalSpy fired(&later, &QTimer::timeout);
    later.start(2 * PxClientSession::inactivityTimeout());
    QVERIFY(fired.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(silent->state(), QAbstractSocket::UnconnectedState, 5000);
}

void tst_PxServerNetwrork::restartAfterStop()
{
    PxServerNetwrork server;
    server.StartServer(0, QHostAddress::LocalHost);
    server.StopServer();
    server.StartServer(0, QHostAddress::LocalHost);
    QVERIFY(server.isStarted());
    auto client = connectClient(server.serverPort());
    QVERIFY(loginClient(*client));
}

void tst_PxServerNetwrork::secondStartKeepsListening()
{
    PxServerNetwrork server;
    server.StartServer(0, QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    // Asks for the port the server itself already holds; it must end up started on that same port
    // and not trip over its own listener.
    server.StartServer(port, QHostAddress::LocalHost);
    QVERIFY(server.isStarted());
    QCOMPARE(server.serverPort(), port);
}

void tst_PxServerNetwrork::busyPortLeavesServerUsable()
{
    PxServerNetwrork first;
    first.StartServer(0, QHostAddress::LocalHost);
    PxServerNetwrork second;
    second.StartServer(first.serverPort(), QHostAddress::LocalHost);
    // The failed start must leave nothing behind that keeps the same object from starting on a
    // free port afterwards.
    QVERIFY(!second.isStarted());
    second.StartServer(0, QHostAddress::LocalHost);
    QVERIFY(second.isStarted());
}

void tst_PxServerNetwrork::inactivityClosesUnfinishedHandshake()
{
    PxClientSession::setInactivityTimeout(100);
    PxServerNetwrork server;
    server.StartServer(0, QHostAddress::LocalHost);
    auto client = connectClient(server.serverPort());
    // The session must exist before the two bytes go out, so that the later count of 0 means it
    // was closed and not that it had not begun.
    QTRY_COMPARE(server.sessionCount(), 1);
    // Two bytes are less than a welcome, so the session goes on waiting for the rest until its
    // timeout of 100 ms closes it.
    client->write(QByteArray("U\xA3", 2));
    QTRY_COMPARE_WITH_TIMEOUT(client->state(), QAbstractSocket::UnconnectedState, 5000);
    QTRY_COMPARE(server.sessionCount(), 0);
}

void tst_PxServerNetwrork::sessionsFreedOnClientDisconnect()
{
    PxServerNetwrork server;
    server.StartServer(0, QHostAddress::LocalHost);
    for (int i = 0; i < 20; ++i) {
        auto client = connectClient(server.serverPort());
        QVERIFY(loginClient(*client));
        // The connection is cut without a goodbye and the client object dies at the end of the
        // round. The server notices in its own time, so the counts are checked with waits after
        // the loop.
        client->abort();
    }
    QTRY_COMPARE(server.sessionCount(), 0);
    QTRY_COMPARE(server.findChildren<QTcpSocket *>().size(), 0);
}

// A login that waits its turn (refused ones came before it from the address)
// holds its connection's reading: what the stranger sent after it stays with
// the kernel, at most a login's worth with the server.
void tst_PxServerNetwrork::heldLoginKeepsNoMoreThanALogin()
{
    PxServerNetwrork server;
    // A minute is far longer than the waits below, so the held login cannot get its turn while the
    // test is looking.
    server.setLoginDelay(60000);
    server.StartServer(0, QHostAddress::LocalHost);
    // Uses up the failures that cost no delay. All clients share the loopback address, so the next
    // login from it has to wait.
    for (int i = 0; i < PxLoginThrottle::DEFAULT_FREE_FAILURES; ++i) {
        auto refused = connectClient(server.serverPort());
        QVERIFY(!loginClient(*refused, "wrong"));
    }
    auto stranger = connectClient(server.serverPort());
    // The system completes the connection by itself, so this blocking wait does not need the
    // server's event loop.
    QVERIFY(stranger->waitForConnected(5000));
    stranger->write(PxWelcome { WELCOME_PROPOSAL, PROTOCOL_VERSION }.toBytes());
    QTRY_COMPARE(stranger->bytesAvailable(), qint64(PxWelcome::SIZE));
    // The welcome answer is taken out of the buffer, so that any byte found at the end can only be
    // an answer to the login.
    stranger->read(PxWelcome::SIZE);
    const qint64 flood = 8 * 1024 * 1024;
    stranger->write(loginMessage("wrong") + QByteArray(int(flood), '\0'));
    // The kernel takes what it can hold before the server reads any of it.
    while (stranger->waitForBytesWritten(200)) {
    }
    // Makes sure the test proves something: more than 1 MiB of the 8 MiB must have left the
    // client, so a server that read on would find far more than its limit.
    QVERIFY2(stranger->bytesToWrite() < flood - 1024 * 1024, "the kernel held less than a mebibyte");
    // Sockets of the refused clients may still be children of the server, so the held one is
    // picked by being connected and having unread bytes.
    const auto heldSocket = [&server]() -> QTcpSocket * {
        for (QTcpSocket *socket : server.findChildren<QTcpSocket *>()) {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() > 0)
                return socket;
        }
        return nullptr;
    };
    QTRY_VERIFY(heldSocket());
    QTcpSocket *held = heldSocket();
    QTest::qWait(200); // the server reading on, were it to
    QVERIFY2(held->bytesAvailable() <= PxServerNetwrork::PRE_LOGIN_READ_LIMIT,
             QByteArray::number(held->bytesAvailable()).constData());
    QCOMPARE(stranger->bytesAvailable(), qint64(0)); // still waiting for its answer
}

QTEST_GUILESS_MAIN(tst_PxServerNetwrork)
#include "tst_pxservernetwrork.moc"
