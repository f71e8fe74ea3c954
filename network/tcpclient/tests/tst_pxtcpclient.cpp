/*
 * Drives a PxTcpClient through its connection, requests and polls against a PxFakeServer on the
 * local host that each test scripts by hand. A typical test logs the client in, issues a request,
 * reads it on the server's side, sends a chosen answer, and runs the event loop until the client
 * is idle. It then looks at the stored result, at the connection state and sometimes at the change
 * signals. The client's result is a single slot that a later request overwrites, so the order of
 * calls and checks matters. The timer periods are static, set before the first test and put back
 * after the last.
 */
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "pxfakeserver.h"
#include "pxpackrecord.h"
#include "pxpeerlimits.h"
#include "pxtcpclient.h"

using namespace PxProtocol;

// The client against scripted servers that misbehave in every way the
// protocol allows.
class tst_PxTcpClient : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls initTestCase first and cleanupTestCase last, with the other slots between them
    // in the order declared. A slot ending in _data fills the table for the test of the same name
    // and is not run as a test itself. A new test has to be declared here to run at all.
    void initTestCase();
    void cleanupTestCase();
    void errorTexts_data();
    void errorTexts();
    void notLoggedInRefusesRequest();
    void handshakeFailures_data();
    void handshakeFailures();
    void handshakeInTwoPieces();
    void counterProposalIsAnsweredOnce();
    void counterProposalsForever();
    void loginAnswers_data();
    void loginAnswers();
    void replySplitAtEveryByte();
    void twoRepliesInOneRead();
    void replySizeLimit_data();
    void replySizeLimit();
    void unsolicitedMessageDisconnects();
    void serverClosingMidRequest();
    void connectionRefusedDoesNotReconnect();
    void disconnectWhileWaitingToReconnect();
    void reconnectsAndLogsInAgain();
    void noReplyTimesOut();
    void replyComingAsPeriodEnds_data();
    void replyComingAsPeriodEnds();
    void welcomeComingAsPeriodEnds_data();
    void welcomeComingAsPeriodEnds();
    void secondRequestWhilePending();
    void serverErrorReply();
    void fetchReplyWithoutName();
    void pollKeepsCallerResult();
    void pollAnnouncesChangeOnce();
    void requestWhilePollPending();
    void pollStopsAtMismatch();
    void fetchUpdatesObservedTime();
    void deleteStopsObserving();
    void nameBodies_data();
    void nameBodies();
    void uncarriedNamesRefused_data();
    void uncarriedNamesRefused();
    void projectTooLargeRefused();
    void loginTooLong_data();
    void loginTooLong();
    void serverXmlWithinFixedBounds_data();
    void serverXmlWithinFixedBounds();

private:
    // Null when the login did not go through, so a test has to verify the pointer before it uses
    // it.
    std::unique_ptr<PxTcpClient> loggedIn(PxFakeServer &server);
    static bool waitIdle(PxTcpClient &client, int ms = 5000);
    static QTcpSocket *socketOf(PxTcpClient &client);
    static bool nothingSentBefore(PxFakeServer &server, PxTcpClient &client);
    static QByteArray fetchReply(const QString &name, const QString &time, const QByteArray &file);
    static QByteArray timesReply(const QList<QPair<QString, QString>> &times);
    static quint32 nextRequest(PxFakeServer &server);
    static void pollNow(PxTcpClient &client);
    static void sendAfterBlock(PxFakeServer &server, const QByteArray &bytes);
    static bool offered(PxFakeServer &server, PxTcpClient &client, const QString &password = QStringLiteral("p"));
    static void checkResult(PxTcpClient &client, int state, unsigned command, const QByteArray &body);
    static bool fetch(PxFakeServer &server, PxTcpClient &client, const QString &name, const QString &time,
                      const QByteArray &file);
};

// QCOMPARE leaves only the function it stands in. After a mismatch here the test is marked as
// failed, but the caller goes on with its next line. State, command and body are taken in one
// call, so they belong to the same result.
void tst_PxTcpClient::checkResult(PxTcpClient &client, int state, unsigned command, const QByteArray &body)
{
    unsigned lastCommand = 0;
    QByteArray lastBody;
    QCOMPARE(client.GetRequestResult(lastCommand, lastBody), state);
    QCOMPARE(lastCommand, command);
    QCOMPARE(lastBody, body);
}

// The client fetches a project that the scripted server hands out.
bool tst_PxTcpClient::fetch(PxFakeServer &server, PxTcpClient &client, const QString &name, const QString &time,
                            const QByteArray &file)
{
    // A successful fetch is also how tests make the client observe a project: the time given in
    // the reply becomes the one that later polls are compared with. The outcome is returned as a
    // bool because the QtTest macros need a function returning void.
    client.GetProject(name);
    if (nextRequest(server) != CMD_GET_ROJECT)
        return false;
    server.send(fetchReply(name, time, file));
    return waitIdle(client) && client.GetRequestResult() == 1;
}

// The slot is called by its name as text, so renaming it in the client breaks this only at run
// time, where QVERIFY reports it. The direct connection runs the slot before this returns. Callers
// join this call and readMessage with a comma operator, which guarantees that the poll starts
// before the server reads.
void tst_PxTcpClient::pollNow(PxTcpClient &client)
{
    QVERIFY(QMetaObject::invokeMethod(&client, "slotGetLastModifide", Qt::DirectConnection));
}

// Polls are started by hand here, so no poll races the scripted replies.
static const int POLL_MS = 3600000;
// Tests about timeouts derive their own times from this period: they sleep for twice as long (1200
// ms) or wait up to ten times as long (6000 ms).
static const int WAITING_MS = 600;

void tst_PxTcpClient::initTestCase()
{
    // Called on the class, not on an object, so the periods hold for the clients of all tests. A
    // poll period of 3600000 ms is an hour, far beyond the length of a test.
    PxTcpClient::setTimerPeriods(POLL_MS, 2000, WAITING_MS, 200);
}

void tst_PxTcpClient::cleanupTestCase()
{
    // The periods outlive the clients, so they are put back here rather than left changed.
    PxTcpClient::resetTimerPeriods();
}

// The condition is looked at before any waiting, so this returns true at once when no request is
// under way. Call it after the request has been issued. While it waits it processes events, which
// is what lets the client's socket and timers work in this single thread. False means that the
// time ran out.
bool tst_PxTcpClient::waitIdle(PxTcpClient &client, int ms)
{
    return QTest::qWaitFor([&] { return !client.RequestIsProcessing(); }, ms);
}

// The client's connection, to see when it has taken what the server sent.
QTcpSocket *tst_PxTcpClient::socketOf(PxTcpClient &client)
{
    // The socket is found as a child object of the client, and the pointer is null when there is
    // none. The client keeps ownership, so the pointer must not be used after the client is gone.
    return client.findChild<QTcpSocket *>();
}

// Bytes arrive in order: when a request sent now is the first thing the
// server reads, nothing was sent before it.
bool tst_PxTcpClient::nothingSentBefore(PxFakeServer &server, PxTcpClient &client)
{
    // The marker is a complete exchange of its own and replaces the client's last result. A test
    // that wants the code of a refused request has to read it before calling this.
    client.SendRequest(CMD_MIRROR, "marker");
    QByteArray body;
    // Reading the marker first shows that nothing came before it, and the empty buffer shows that
    // nothing came after it.
    if (server.readMessage(&body) != CMD_MIRROR || body != "marker" || server.pendingBytes() != 0)
        return false;
    // The marker needs its answer, or the client would stay busy and the wait below would fail.
    server.send(PxFakeServer::reply(CMD_MIRROR, 1, body));
    return waitIdle(client);
}

// The client connects and its offer of the protocol version reaches the server.
bool tst_PxTcpClient::offered(PxFakeServer &server, PxTcpClient &client, const QString &password)
{
    // On return the client is in the middle of the handshake, waiting for the server's welcome, so
    // the test can choose the answer itself.
    client.ConnectToServer(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("u"), password);
    // Takes exactly one welcome out of the stream. Anything the client sends later stays apart and
    // can be read or counted by the test.
    return server.waitForPeer() && server.read(PxWelcome::SIZE) == PxFakeServer::welcome(WELCOME_PROPOSAL);
}

// Takes the client through the regular handshake and login, for tests that begin after it.
std::unique_ptr<PxTcpClient> tst_PxTcpClient::loggedIn(PxFakeServer &server)
{
    auto client = std::make_unique<PxTcpClient>();
    client->ConnectToServer(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("u"), QStringLiteral("p"));
    // The order matters: the server first plays its side of the login, then the event loop lets
    // the client take the last answer, and only then can IsConnected be true.
    if (!server.acceptLogin() || !waitIdle(*client) || !client->IsConnected())
        return nullptr;
    return client;
}

// The body is a packed pair: the XML that names the project and its time, and then the file's
// bytes. Name and time go into the XML unescaped, so pass only text that is valid inside an
// attribute. An empty name gives the malformed reply that fetchReplyWithoutName needs.
QByteArray tst_PxTcpClient::fetchReply(const QString &name, const QString &time, const QByteArray &file)
{
    const QString doc = QStringLiteral("<!DOCTYPE PxServer>\n<ProjectProperty name=\"%1\" datatime=\"%2\"/>\n").arg(name, time);
    return PxFakeServer::reply(CMD_GET_ROJECT, RES_SUCCESS, PxPackRecord::pack(doc, file));
}

// The projects appear in the XML in the order of the list. That order is part of the answer, and
// pollStopsAtMismatch reverses it on purpose.
QByteArray tst_PxTcpClient::timesReply(const QList<QPair<QString, QString>> &times)
{
    QString doc = QStringLiteral("<!DOCTYPE PxServer>\n<projectlist>\n");
    for (const auto &t : times)
        doc += QStringLiteral(" <project name=\"%1\" datatime=\"%2\"/>\n").arg(t.first, t.second);
    doc += QStringLiteral("</projectlist>\n");
    return PxFakeServer::reply(CMD_LAST_MODIFIED, RES_SUCCESS, doc.toUtf8());
}

// The next request of the caller; polls that come first are answered with
// times older than any the tests observe, so they announce nothing.
quint32 tst_PxTcpClient::nextRequest(PxFakeServer &server)
{
    for (;;) {
        QByteArray body;
        const quint32 command = server.readMessage(&body);
        if (command != CMD_LAST_MODIFIED)
            return command;
        QList<QPair<QString, QString>> times;
        // The names are copied from the poll's XML as raw text and put back the same way, so they
        // keep both their order and any escaping they arrived with.
        const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""));
        for (auto it = name.globalMatch(QString::fromUtf8(body)); it.hasNext();)
            times.append({ it.next().captured(1), QStringLiteral("2000-01-01T00:00:00") });
        // The poll has to be answered before the loop reads on, because its reply is due before
        // that of the request behind it.
        server.send(timesReply(times));
    }
}

// The codes are written as numbers, so a text that moves to another code is noticed even if the
// constants move with it.
void tst_PxTcpClient::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << 1 << "Action is successful";
    // This code and the next share one sentence and differ only in the number at its end, which is
    // what tells them apart in a report.
    QTest::newRow("internal") << -1001 << "Internal program error (code -1001)";
    QTest::newRow("unknown command") << -1002 << "Internal program error (code -1002)";
    QTest::newRow("incorrect server") << -1003 << "The server answered incorrectly (code -1003)";
    QTest::newRow("connect") << -1004 << "Failed to connect to server";
    QTest::newRow("timeout") << -1005 << "The server did not answer in time";
    QTest::newRow("version") << -1012 << "Could not agree the protocol version";
    QTest::newRow("login") << -1019 << "Incorrect login or password";
    QTest::newRow("no project") << -1021 << "Project with the requested name not found";
    QTest::newRow("denied") << -1050 << "Writing to the server is denied";
    QTest::newRow("login too long") << -1024 << "The user name and password are too long for the server";
    // This code and the next have no text of their own and fall back to the general one, which
    // carries the number.
    QTest::newRow("not connected") << -103 << "Unknown error (code -103)";
    QTest::newRow("refused") << -102 << "Unknown error (code -102)";
}

void tst_PxTcpClient::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    PxTcpClient client;
    QCOMPARE(client.ErrorToString(code), text);
}

// The refusal comes before GetProjectsList returns: no event loop runs here, yet the result is
// already stored under the refused command.
void tst_PxTcpClient::notLoggedInRefusesRequest()
{
    PxTcpClient client;
    client.GetProjectsList();
    QVERIFY(!client.RequestIsProcessing());
    unsigned command = 0;
    QCOMPARE(client.GetRequestResult(command), int(RES_NOT_CONNECTED));
    QCOMPARE(command, unsigned(CMD_GET_ROJECTS_LIST));
}

// Each row is what the server says to the client's first offer. A counter-proposal of another
// version is a mismatch, while an agreement to a version the client did not offer counts as an
// incorrect server.
void tst_PxTcpClient::handshakeFailures_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("code");
    QTest::newRow("refusal c") << PxFakeServer::welcome('c', 0) << int(RES_VERSION_MISMATCH);
    QTest::newRow("H with another version") << PxFakeServer::welcome('H', 1) << int(RES_VERSION_MISMATCH);
    QTest::newRow("X with another version") << PxFakeServer::welcome('X', 20130724) << int(RES_INCORRECT_SERVER);
    QTest::newRow("unknown letter") << PxFakeServer::welcome('Z') << int(RES_INCORRECT_SERVER);
    // A correct welcome of five bytes with one more behind it. The server has nothing to say
    // before the login, so the extra byte spoils the whole answer.
    QTest::newRow("six bytes") << PxFakeServer::welcome('X') + QByteArray(1, '\0') << int(RES_INCORRECT_SERVER);
    // Nothing is sent at all, so only the client's waiting period can end this row.
    QTest::newRow("no answer") << QByteArray() << int(RES_TIMEOUT);
}

void tst_PxTcpClient::handshakeFailures()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, code);
    PxFakeServer server;
    PxTcpClient client;
    QVERIFY(offered(server, client));
    // The handshake counts as a request in progress. Without that, waitIdle below would return at
    // once, before any answer had been taken.
    QVERIFY(client.RequestIsProcessing());
    server.send(answer);
    QVERIFY(waitIdle(client));
    QCOMPARE(client.GetRequestResult(), code);
    QVERIFY(!client.IsConnected());
    QVERIFY(!client.IsConnecting());
    // A failed handshake is final: the client closes the connection and does not try again by
    // itself.
    QVERIFY(!client.isReconnecting());
    QVERIFY(server.peerGone());
}

// The welcome of five bytes arrives as three and then two. The client has to leave the first piece
// in its socket and act only when the rest is there.
void tst_PxTcpClient::handshakeInTwoPieces()
{
    PxFakeServer server;
    PxTcpClient client;
    QVERIFY(offered(server, client));
    const QByteArray agreed = PxFakeServer::welcome('X');
    QTcpSocket *socket = socketOf(client);
    QVERIFY(socket);
    // Watching starts after the offer has reached the server, so a write counted from here on
    // would be an early answer to the incomplete welcome.
    QSignalSpy written(socket, &QIODevice::bytesWritten);
    server.send(agreed.left(3));
    // The client has seen the three bytes once they wait in its socket; it answered nothing.
    QTRY_COMPARE(socket->bytesAvailable(), qint64(3));
    // Three places where an early answer could show: still queued in the client, already written
    // by it, or arrived at the server.
    QCOMPARE(socket->bytesToWrite(), qint64(0));
    QCOMPARE(written.count(), 0);
    QCOMPARE(server.pendingBytes(), 0);
    // The last two bytes complete the welcome, and the login follows without any further call.
    server.send(agreed.mid(3));
    QByteArray body;
    QCOMPARE(server.readMessage(&body), quint32(CMD_AUTORIZATION));
    QVERIFY(body.contains("username=\"u\""));
    QVERIFY(body.startsWith("<!DOCTYPE PxServer>"));
}

// The client answers the server's H by repeating its own offer U, and stays in the connecting
// state until an X lets it log in.
void tst_PxTcpClient::counterProposalIsAnsweredOnce()
{
    PxFakeServer server;
    PxTcpClient client;
    QVERIFY(offered(server, client));
    server.send(PxFakeServer::welcome('H'));
    QCOMPARE(server.read(5), PxFakeServer::welcome('U'));
    QVERIFY(client.IsConnecting());
    server.send(PxFakeServer::welcome('X'));
    QCOMPARE(server.readMessage(), quint32(CMD_AUTORIZATION));
}

// Two sides that keep insisting must not go on without end. The client gives up after
// MAX_COUNTER_PROPOSALS offers and reports a version mismatch.
void tst_PxTcpClient::counterProposalsForever()
{
    PxFakeServer server;
    PxTcpClient client;
    client.ConnectToServer(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(server.waitForPeer());
    int offers = 0;
    // The first offer is read by this loop too, so it is part of the count. With a limit of 3,
    // say, the client would offer once, answer two counter-proposals with a new offer, and give up
    // at the third.
    while (server.read(5, 1000) == PxFakeServer::welcome('U')) {
        ++offers;
        server.send(PxFakeServer::welcome('H'));
    }
    QVERIFY(waitIdle(client));
    QCOMPARE(offers, int(PxTcpClient::MAX_COUNTER_PROPOSALS));
    QCOMPARE(client.GetRequestResult(), int(RES_VERSION_MISMATCH));
    QVERIFY(!client.IsConnecting());
}

// Login has states of its own. The accepting state 118 reaches the caller as 1, whereas a 1 from
// the server, a success for other commands, is an incorrect answer here. The last row has the
// right state under the wrong command.
void tst_PxTcpClient::loginAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("connected");
    QTest::newRow("accepted") << PxFakeServer::reply(CMD_AUTORIZATION, 118) << 1 << true;
    QTest::newRow("refused") << PxFakeServer::reply(CMD_AUTORIZATION, -1019) << int(RES_LOGIN_REFUSED) << false;
    QTest::newRow("state 1") << PxFakeServer::reply(CMD_AUTORIZATION, 1) << int(RES_INCORRECT_SERVER) << false;
    QTest::newRow("state -102") << PxFakeServer::reply(CMD_AUTORIZATION, -102) << int(RES_INCORRECT_SERVER) << false;
    QTest::newRow("another command") << PxFakeServer::reply(CMD_GET_ROJECTS_LIST, 118) << int(RES_INCORRECT_SERVER) << false;
}

void tst_PxTcpClient::loginAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, code);
    QFETCH(bool, connected);
    PxFakeServer server;
    PxTcpClient client;
    client.ConnectToServer(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(server.waitForPeer());
    // Takes the offer of five bytes out of the stream, so that readMessage below starts exactly at
    // the header of the login.
    server.read(5);
    server.send(PxFakeServer::welcome('X'));
    QCOMPARE(server.readMessage(), quint32(CMD_AUTORIZATION));
    server.send(answer);
    QVERIFY(waitIdle(client));
    unsigned command = 0;
    QCOMPARE(client.GetRequestResult(command), code);
    QCOMPARE(command, unsigned(CMD_AUTORIZATION));
    QCOMPARE(client.IsConnected(), connected);
    QVERIFY(!client.IsConnecting());
    QVERIFY(!client.isReconnecting());
}

// The client has to keep an unfinished header or body from one read to the next and finish the
// request only when the last byte is in. The comparison of the whole body shows that no piece was
// lost or taken twice.
void tst_PxTcpClient::replySplitAtEveryByte()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->GetProjectsList();
    QCOMPARE(server.readMessage(), quint32(CMD_GET_ROJECTS_LIST));
    const QByteArray list("<!DOCTYPE PxServer>\n<projectlist number=\"0\"/>\n");
    QVERIFY(server.sendSlowly(PxFakeServer::reply(CMD_GET_ROJECTS_LIST, 1, list), socketOf(*client)));
    QVERIFY(waitIdle(*client));
    checkResult(*client, 1, CMD_GET_ROJECTS_LIST, list);
    QVERIFY(client->IsConnected());
}

// The second request breaks the rule of one at a time and is reported as such at once, yet
// SendRequest still puts it on the wire. Both replies are then due, and the client has to take
// both out of the same incoming bytes.
void tst_PxTcpClient::twoRepliesInOneRead()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->SendRequest(CMD_MIRROR, "one");
    client->SendRequest(CMD_MIRROR, "two");
    QCOMPARE(client->GetRequestResult(), int(RES_INCORRECT_SERVER));
    QCOMPARE(server.readMessage(), quint32(CMD_MIRROR));
    QCOMPARE(server.readMessage(), quint32(CMD_MIRROR));
    // Joined before sending, so that the second reply can already be waiting when the client has
    // finished the first.
    server.send(PxFakeServer::reply(CMD_MIRROR, 1, "one") + PxFakeServer::reply(CMD_MIRROR, 1, "two"));
    QVERIFY(waitIdle(*client));
    unsigned command = 0;
    QByteArray body;
    QCOMPARE(client->GetRequestResult(command, body), 1);
    // The replies are taken in order and share one result slot, so the later one is what remains.
    QCOMPARE(body, QByteArray("two"));
    QVERIFY(client->IsConnected());
}

// The limit is inclusive and concerns the body's size as the header states it.
void tst_PxTcpClient::replySizeLimit_data()
{
    QTest::addColumn<quint64>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("at the limit") << PxTcpClient::MESSAGE_SIZE_LIMIT << true;
    QTest::newRow("one byte over") << PxTcpClient::MESSAGE_SIZE_LIMIT + 1 << false;
}

// Only a header is sent and no body follows, so the client has to decide by the stated size alone.
// It either goes on waiting for the body or drops the connection at once.
void tst_PxTcpClient::replySizeLimit()
{
    QFETCH(quint64, size);
    QFETCH(bool, accepted);
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->GetProjectsList();
    server.readMessage();
    PxMessage header;
    header.command = CMD_GET_ROJECTS_LIST;
    header.datasize = quint32(size);
    header.state = 1;
    QTcpSocket *socket = socketOf(*client);
    QVERIFY(socket);
    // The socket holds no bytes before the header arrives as well as after it is taken. The count
    // of readyRead signals tells these two moments apart.
    QSignalSpy arrived(socket, &QIODevice::readyRead);
    server.send(header.toBytes());
    if (accepted) {
        // The body is awaited: once the header is taken, the connection stays.
        QTRY_VERIFY(arrived.count() > 0 && socket->bytesAvailable() == 0);
        QVERIFY(client->IsConnected());
        QVERIFY(client->RequestIsProcessing());
        // The request is left unanswered here, since waiting for a body of this size is all the
        // row has to show.
        return;
    }
    QVERIFY(server.peerGone());
    QVERIFY(waitIdle(*client));
    QVERIFY(!client->IsConnected());
    QVERIFY(!client->isReconnecting());
    // Only the sign is fixed: the result has to be an error, whichever code it carries.
    QVERIFY(client->GetRequestResult() < 0);
}

// A reply that no request asked for ends the connection for good, without an attempt to reconnect.
void tst_PxTcpClient::unsolicitedMessageDisconnects()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    server.send(PxFakeServer::reply(CMD_GET_ROJECTS_LIST, 1, "<x/>"));
    QVERIFY(server.peerGone());
    QVERIFY(!client->IsConnected());
    QVERIFY(!client->isReconnecting());
    // The result is still that of the login, so the unasked reply was not stored as anybody's
    // answer.
    QCOMPARE(client->GetRequestResult(), 1);
}

// Losing the connection fails the pending request under its own command and, unlike a failed first
// connection, starts the reconnecting. DisconnectFromServer has to stop that again.
void tst_PxTcpClient::serverClosingMidRequest()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    QByteArray project("lesson bytes");
    client->SaveProject(QStringLiteral("lesson"), project);
    QCOMPARE(server.readMessage(), quint32(CMD_SAVE_ROJECT));
    server.closePeer();
    QVERIFY(waitIdle(*client));
    unsigned command = 0;
    QCOMPARE(client->GetRequestResult(command), int(RES_CONNECT_FAILED));
    QCOMPARE(command, unsigned(CMD_SAVE_ROJECT));
    QVERIFY(client->isReconnecting());
    QVERIFY(!client->IsConnected());
    client->DisconnectFromServer();
    QVERIFY(!client->isReconnecting());
}

void tst_PxTcpClient::connectionRefusedDoesNotReconnect()
{
    quint16 port = 0;
    {
        // This server exists only to obtain a port number. It is destroyed at the end of the
        // block, so nothing listens there when the client connects.
        PxFakeServer closed;
        port = closed.port();
    }
    PxTcpClient client;
    client.ConnectToServer(QStringLiteral("127.0.0.1"), port, QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(waitIdle(client));
    QCOMPARE(client.GetRequestResult(), int(RES_CONNECT_FAILED));
    // Reconnecting is for a connection that was once established; a first attempt that fails is
    // simply reported.
    QVERIFY(!client.isReconnecting());
}

void tst_PxTcpClient::disconnectWhileWaitingToReconnect()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    server.closePeer();
    QVERIFY(QTest::qWaitFor([&] { return client->isReconnecting(); }, 5000));
    // While reconnecting, the client is either waiting between attempts, with no request in
    // progress, or in the middle of an attempt, when it is also connecting. Both are allowed here,
    // as the moment is not fixed.
    QVERIFY(!client->RequestIsProcessing() || client->IsConnecting());
    client->DisconnectFromServer();
    QVERIFY(!client->isReconnecting());
    QVERIFY(!client->IsConnecting());
    // Idle again: a new connection by hand works.
    PxFakeServer second;
    // The second server has a port of its own, so a leftover attempt at the old address could not
    // be taken for this connection.
    client->ConnectToServer(QStringLiteral("127.0.0.1"), second.port(), QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(second.acceptLogin());
    QVERIFY(waitIdle(*client));
    QVERIFY(client->IsConnected());
}

// After a lost connection the client comes back with no call from the test, using the name and
// password of the first login.
void tst_PxTcpClient::reconnectsAndLogsInAgain()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    server.dropPeer();
    QVERIFY(QTest::qWaitFor([&] { return client->isReconnecting(); }, 5000));
    QVERIFY(!client->IsConnected());
    // The next attempt goes through the handshake and the login again.
    QVERIFY(server.acceptLogin());
    QVERIFY(QTest::qWaitFor([&] { return client->IsConnected(); }, 5000));
    QVERIFY(!client->isReconnecting());
    // The new login leaves a success as the result, not the error of the lost connection.
    QCOMPARE(client->GetRequestResult(), 1);
}

// The server stays connected and silent. The waiting period ends the request, and a timeout does
// not start reconnecting.
void tst_PxTcpClient::noReplyTimesOut()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->GetProjectsList();
    // Up to 6000 ms for a period of 600 ms, which leaves a slow machine ample room.
    QVERIFY(waitIdle(*client, WAITING_MS * 10));
    QCOMPARE(client->GetRequestResult(), int(RES_TIMEOUT));
    QVERIFY(!client->isReconnecting());
}

// The client's thread is kept from running past the waiting period, and the
// server's bytes come once its event loop has looked at the sockets: a timer
// due before the period's end sends them in the pass of timers that ends it.
void tst_PxTcpClient::sendAfterBlock(PxFakeServer &server, const QByteArray &bytes)
{
    // The bytes are captured by value because this function returns before the timer fires. The
    // server is captured by reference and has to live until the caller has run the event loop.
    QTimer::singleShot(1, Qt::PreciseTimer, [&server, bytes] { server.send(bytes); });
    // After 1200 ms asleep both timers are overdue: this one was due after 1 ms, the client's
    // after at most 600 ms. The earlier one fires first, so the bytes are on their way when the
    // client's period ends.
    QThread::msleep(2 * WAITING_MS);
}

// A reply that came while the client was kept from running is an answer; a
// part of one that is never completed still ends in a timeout.
void tst_PxTcpClient::replyComingAsPeriodEnds_data()
{
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("body");
    // A header and the four bytes of "late". The row for a part of the header stops six bytes
    // before the header's end, and the row for a part of the body leaves out the last two letters.
    const int whole = PxMessage::SIZE + 4;
    QTest::newRow("whole reply") << whole << 1 << QByteArray("late");
    QTest::newRow("part of the header") << PxMessage::SIZE - 6 << int(RES_TIMEOUT) << QByteArray();
    QTest::newRow("part of the body") << whole - 2 << int(RES_TIMEOUT) << QByteArray();
}

void tst_PxTcpClient::replyComingAsPeriodEnds()
{
    QFETCH(int, sent);
    QFETCH(int, state);
    QFETCH(QByteArray, body);
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->SendRequest(CMD_MIRROR, "late");
    // The server reads the request before the thread is blocked, so it has certainly left the
    // client and its waiting has begun.
    QCOMPARE(server.readMessage(), quint32(CMD_MIRROR));
    sendAfterBlock(server, PxFakeServer::reply(CMD_MIRROR, 1, "late").left(sent));
    QVERIFY(waitIdle(*client, WAITING_MS * 10));
    checkResult(*client, state, CMD_MIRROR, body);
    // A timeout costs the connection as well, while a late but whole reply keeps it.
    QCOMPARE(client->IsConnected(), state == 1);
    QVERIFY(!client->isReconnecting());
}

// The same race during the handshake. The part is three of the five bytes, which is no answer, so
// the row ends in a timeout.
void tst_PxTcpClient::welcomeComingAsPeriodEnds_data()
{
    QTest::addColumn<int>("sent");
    QTest::addColumn<bool>("connected");
    QTest::newRow("whole welcome") << PxWelcome::SIZE << true;
    QTest::newRow("part of the welcome") << PxWelcome::SIZE - 2 << false;
}

void tst_PxTcpClient::welcomeComingAsPeriodEnds()
{
    QFETCH(int, sent);
    QFETCH(bool, connected);
    PxFakeServer server;
    PxTcpClient client;
    QVERIFY(offered(server, client));
    sendAfterBlock(server, PxFakeServer::welcome(WELCOME_AGREED).left(sent));
    // Only a whole welcome leads on to the login. The other row has nothing to read here and goes
    // straight to the wait for the timeout.
    if (connected) {
        QCOMPARE(server.readMessage(), quint32(CMD_AUTORIZATION));
        server.send(PxFakeServer::reply(CMD_AUTORIZATION, RES_LOGIN_ACCEPTED));
    }
    QVERIFY(waitIdle(client, WAITING_MS * 10));
    QCOMPARE(client.IsConnected(), connected);
    QCOMPARE(client.GetRequestResult(), connected ? 1 : int(RES_TIMEOUT));
}

// The second request is judged as soon as it is made: its error replaces the result at once, under
// its own command, though the first is still unanswered.
void tst_PxTcpClient::secondRequestWhilePending()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->GetProjectsList();
    client->GetProject(QStringLiteral("a"));
    unsigned command = 0;
    QCOMPARE(client->GetRequestResult(command), int(RES_INCORRECT_SERVER));
    QCOMPARE(command, unsigned(CMD_GET_ROJECT));
}

// An error state from the server is a regular answer: the caller gets the code, the connection
// stays, and the project is not observed.
void tst_PxTcpClient::serverErrorReply()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->GetProject(QStringLiteral("missing"));
    QByteArray body;
    QCOMPARE(server.readMessage(&body), quint32(CMD_GET_ROJECT));
    QCOMPARE(body, QByteArray("missing"));
    server.send(PxFakeServer::reply(CMD_GET_ROJECT, RES_NO_SUCH_PROJECT));
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), int(RES_NO_SUCH_PROJECT));
    QVERIFY(client->observed().isEmpty());
    QVERIFY(client->IsConnected());
}

// The state says success, but without a name the reply cannot be tied to a project. It is reported
// as incorrect and the connection is kept.
void tst_PxTcpClient::fetchReplyWithoutName()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->GetProject(QStringLiteral("a"));
    QCOMPARE(nextRequest(server), quint32(CMD_GET_ROJECT));
    server.send(fetchReply(QString(), QStringLiteral("2020-01-01T00:00:00"), "file"));
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), int(RES_INCORRECT_SERVER));
    QVERIFY(client->IsConnected());
}

void tst_PxTcpClient::pollKeepsCallerResult()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    QVERIFY(fetch(server, *client, QStringLiteral("a"), QStringLiteral("2020-01-01T00:00:00"), "file"));
    // The next poll fails on the server; the fetched result must stay readable.
    QCOMPARE((pollNow(*client), server.readMessage()), quint32(CMD_LAST_MODIFIED));
    server.send(PxFakeServer::reply(CMD_LAST_MODIFIED, RES_INTERNAL_ERROR));
    QVERIFY(waitIdle(*client));
    // Neither the code, the command nor the body of the fetch has been replaced by the failed
    // poll.
    checkResult(*client, 1, CMD_GET_ROJECT, QByteArray("file"));
}

// Three projects are observed and only the middle one gets a later time, which shows that the
// unchanged neighbours stay quiet and that the change is reported under the right name.
void tst_PxTcpClient::pollAnnouncesChangeOnce()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    const QString old = QStringLiteral("2020-01-01T00:00:00");
    for (const char *name : { "a", "b", "c" }) {
        QVERIFY(fetch(server, *client, QString::fromLatin1(name), old, "f"));
    }
    QSignalSpy spy(client.get(), &PxTcpClient::sigProjectChanged);
    const QString later = QStringLiteral("2020-01-01T00:00:05");
    QByteArray names;
    QCOMPARE((pollNow(*client), server.readMessage(&names)), quint32(CMD_LAST_MODIFIED));
    // A poll carries the names of the observed projects, so the server answers only for those.
    QVERIFY(names.contains("name=\"a\"") && names.contains("name=\"c\""));
    server.send(timesReply({ { "a", old }, { "b", later }, { "c", old } }));
    QVERIFY(spy.wait(2000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("b"));
    QCOMPARE(spy.at(0).at(0).value<PxTcpClient *>(), client.get());
    // The second poll gets the same times again. The client took over the later time when it
    // announced the change, so for "b" nothing is new now.
    QCOMPARE((pollNow(*client), server.readMessage()), quint32(CMD_LAST_MODIFIED));
    server.send(timesReply({ { "a", old }, { "b", later }, { "c", old } }));
    QVERIFY(waitIdle(*client));
    QCOMPARE(spy.count(), 1);
}

// A poll is the client's own business: a caller's request sent while one is
// on the wire is no breach of one request at a time.
void tst_PxTcpClient::requestWhilePollPending()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    const QString old = QStringLiteral("2020-01-01T00:00:00");
    QVERIFY(fetch(server, *client, QStringLiteral("a"), old, "f"));
    QCOMPARE((pollNow(*client), server.readMessage()), quint32(CMD_LAST_MODIFIED));
    client->GetProjectsList();
    // Still the success of the earlier fetch. In secondRequestWhilePending, where the pending
    // request was the caller's own, the same step gives an error at once.
    QCOMPARE(client->GetRequestResult(), 1);
    QCOMPARE(server.readMessage(), quint32(CMD_GET_ROJECTS_LIST));
    // The replies come in the order of the requests, the poll's first. The client has to keep that
    // one to itself and hand only the list to the caller.
    server.send(timesReply({ { "a", old } }) + PxFakeServer::reply(CMD_GET_ROJECTS_LIST, 1, "<projectlist/>"));
    QVERIFY(waitIdle(*client));
    checkResult(*client, 1, CMD_GET_ROJECTS_LIST, QByteArray("<projectlist/>"));
}

// The answer has to list the projects in the order they were asked for. Here "b" stands where "a"
// is expected, so the whole answer is given up. Both times are newer, so matching by name alone
// would have announced two changes.
void tst_PxTcpClient::pollStopsAtMismatch()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    const QString old = QStringLiteral("2020-01-01T00:00:00");
    for (const char *name : { "a", "b" }) {
        QVERIFY(fetch(server, *client, QString::fromLatin1(name), old, "f"));
    }
    QSignalSpy spy(client.get(), &PxTcpClient::sigProjectChanged);
    QCOMPARE((pollNow(*client), server.readMessage()), quint32(CMD_LAST_MODIFIED));
    server.send(timesReply({ { "b", "2021-01-01T00:00:00" }, { "a", "2021-01-01T00:00:00" } }));
    QVERIFY(waitIdle(*client));
    QCOMPARE(spy.count(), 0);
    // An answer in the wrong order is ignored, not punished by closing the connection.
    QVERIFY(client->IsConnected());
}

void tst_PxTcpClient::fetchUpdatesObservedTime()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    const QString later = QStringLiteral("2020-01-01T00:00:09");
    QVERIFY(fetch(server, *client, QStringLiteral("a"), QStringLiteral("2020-01-01T00:00:00"), "old"));
    // The editor reloads the changed project; the poll after it reports nothing new.
    QVERIFY(fetch(server, *client, QStringLiteral("a"), later, "new"));
    // Fetching the same project again updates its entry instead of adding a second one, which
    // would be polled and announced twice.
    QCOMPARE(client->observed().size(), 1);
    QCOMPARE(client->observed().first().time, QDateTime::fromString(later, Qt::ISODate));
    QSignalSpy spy(client.get(), &PxTcpClient::sigProjectChanged);
    QCOMPARE((pollNow(*client), server.readMessage()), quint32(CMD_LAST_MODIFIED));
    // The same time as the one last fetched is no change.
    server.send(timesReply({ { "a", later } }));
    QVERIFY(waitIdle(*client));
    QCOMPARE(spy.count(), 0);
}

// The project is forgotten as soon as the deletion is requested, before the server has answered. A
// refused deletion does not bring it back, so the caller has to fetch it again to have it
// observed.
void tst_PxTcpClient::deleteStopsObserving()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    QVERIFY(fetch(server, *client, QStringLiteral("a"), QStringLiteral("2020-01-01T00:00:00"), "f"));
    QVERIFY(client->ProjectIsOpen(QStringLiteral("a")));
    client->DeleteProject(QStringLiteral("a"));
    QVERIFY(!client->ProjectIsOpen(QStringLiteral("a")));
    // Takes the deletion out of the stream, and answers any poll in front of it, so that the reply
    // below meets the right request.
    nextRequest(server);
    server.send(PxFakeServer::reply(CMD_DELET_ROJECT, RES_WRITE_DENIED));
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), int(RES_WRITE_DENIED));
    QVERIFY(!client->ProjectIsOpen(QStringLiteral("a")));
}

// Names Latin-1 can carry keep their Latin-1 bytes; every other name goes as UTF-8.
void tst_PxTcpClient::nameBodies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("ascii") << QStringLiteral("lesson") << QByteArray("lesson");
    // One byte, E9, for the accented letter. In UTF-8 it would be the two bytes C3 A9.
    QTest::newRow("accented, latin-1") << QStringLiteral("Caf\u00e9") << QByteArray("Caf\xe9");
    // Four Cyrillic letters of two bytes each, then a space and a digit: six characters become ten
    // bytes.
    QTest::newRow("cyrillic") << QStringLiteral("\u0423\u0440\u043e\u043a 1")
                              << QByteArray("\xd0\xa3\xd1\x80\xd0\xbe\xd0\xba 1");
    // The first letter alone would go as E9, but the second is not in Latin-1. The choice is made
    // for the whole name, so the first becomes C3 A9 here.
    QTest::newRow("latin-1 and cyrillic") << QStringLiteral("\u00e9\u0451") << QByteArray("\xc3\xa9\xd1\x91");
    QTest::newRow("cjk") << QStringLiteral("\u8bfe\u7a0b") << QByteArray("\xe8\xaf\xbe\xe7\xa8\x8b");
    // One character stored as two QChar units. They have to be encoded together, as a single
    // sequence of four bytes.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xf0\x9f\x93\x9a") << QByteArray("\xf0\x9f\x93\x9a");
}

// Fetching and deleting must put the same bytes on the wire for a name, or a deletion could miss
// the project that was fetched.
void tst_PxTcpClient::nameBodies()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, body);
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    client->GetProject(name);
    QByteArray sent;
    QCOMPARE(server.readMessage(&sent), quint32(CMD_GET_ROJECT));
    QCOMPARE(sent, body);
    server.send(PxFakeServer::reply(CMD_GET_ROJECT, RES_NO_SUCH_PROJECT));
    QVERIFY(waitIdle(*client));
    client->DeleteProject(name);
    QCOMPARE(server.readMessage(&sent), quint32(CMD_DELET_ROJECT));
    QCOMPARE(sent, body);
    server.send(PxFakeServer::reply(CMD_DELET_ROJECT, RES_SUCCESS));
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), 1);
}

// A name no request body can carry is never stored, fetched or deleted.
void tst_PxTcpClient::uncarriedNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("operation");
    // The length is given because the zero would otherwise end the string after "a".
    const QString zero = QString::fromLatin1("a\0b", 3);
    // A high surrogate with no low one after it has no valid UTF-8 form, and the Cyrillic letters
    // before it rule out Latin-1 as well.
    const QString lone = QStringLiteral("\u0443\u0440") + QChar(0xD800);
    const char *const operations[] = { "fetch", "save", "delete" };
    // Two names for each of the three operations give six rows. The index is what
    // uncarriedNamesRefused uses to choose the call.
    for (int i = 0; i < 3; ++i) {
        QTest::addRow("zero character, %s", operations[i]) << zero << i;
        QTest::addRow("lone surrogate, %s", operations[i]) << lone << i;
    }
}

void tst_PxTcpClient::uncarriedNamesRefused()
{
    QFETCH(QString, name);
    QFETCH(int, operation);
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    QByteArray data("x");
    if (operation == 0)
        client->GetProject(name);
    else if (operation == 1)
        client->SaveProject(name, data);
    else
        client->DeleteProject(name);
    // Nothing has run the event loop since the call, so the refusal happened inside the call
    // itself.
    QVERIFY(!client->RequestIsProcessing());
    // Read before nothingSentBefore, whose own exchange overwrites this code.
    QCOMPARE(client->GetRequestResult(), int(PxTcpClient::RES_NAME_NOT_CARRIED));
    QVERIFY(!client->ErrorToString(PxTcpClient::RES_NAME_NOT_CARRIED).startsWith(QLatin1String("Unknown")));
    QVERIFY(nothingSentBefore(server, *client));
    QVERIFY(client->IsConnected());
}

void tst_PxTcpClient::projectTooLargeRefused()
{
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    // The project alone is 100 bytes below the limit. What is sent along with it in the body takes
    // the message over, so the size that counts is that of the whole body and not of the project.
    QByteArray huge(int(PxTcpClient::MESSAGE_SIZE_LIMIT) - 100, 'x');
    client->SaveProject(QStringLiteral("big"), huge);
    QVERIFY(!client->RequestIsProcessing());
    QCOMPARE(client->GetRequestResult(), int(PxTcpClient::RES_PROJECT_TOO_LARGE));
    QVERIFY(nothingSentBefore(server, *client));
}

void tst_PxTcpClient::loginTooLong_data()
{
    QTest::addColumn<int>("over");
    QTest::newRow("at the limit") << 0;
    QTest::newRow("a byte over") << 1;
}

// The server drops a login longer than its limit unread: the client never
// sends one, and says why.
void tst_PxTcpClient::loginTooLong()
{
    QFETCH(int, over);
    // Has to match, byte for byte, the login the client writes for user "u" with an empty
    // password, because the password's length is worked out from it. If the client's layout
    // changes, this text has to follow.
    const QByteArray bare("<!DOCTYPE PxServer>\n<login username=\"u\" password=\"\"/>\n");
    // Each letter adds one byte and needs no escaping, so the body has the size of the bare text
    // plus the password. With over at 0 that is exactly LOGIN_SIZE_LIMIT, with 1 it is one byte
    // more.
    const QString password(int(PxPeerLimits::LOGIN_SIZE_LIMIT) - bare.size() + over, QLatin1Char('p'));
    PxFakeServer server;
    PxTcpClient client;
    QVERIFY(offered(server, client, password));
    server.send(PxFakeServer::welcome(WELCOME_AGREED));
    if (over == 0) {
        QByteArray body;
        QCOMPARE(server.readMessage(&body), quint32(CMD_AUTORIZATION));
        QCOMPARE(body.size(), int(PxPeerLimits::LOGIN_SIZE_LIMIT));
        server.send(PxFakeServer::reply(CMD_AUTORIZATION, RES_LOGIN_ACCEPTED));
        QVERIFY(waitIdle(client));
        QVERIFY(client.IsConnected());
        return;
    }
    QVERIFY(server.peerGone());
    // The connection is closed with nothing left to read, so not even a header of the login was
    // sent.
    QCOMPARE(server.pendingBytes(), qint64(0));
    QVERIFY(waitIdle(client));
    unsigned command = 0;
    QCOMPARE(client.GetRequestResult(command), int(PxTcpClient::RES_LOGIN_TOO_LONG));
    // The refusal is stored under the login command although that command was not sent.
    QCOMPARE(command, unsigned(CMD_AUTORIZATION));
    QVERIFY(!client.IsConnected());
    QVERIFY(!client.isReconnecting());
}

void tst_PxTcpClient::serverXmlWithinFixedBounds_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("inside"); // what the project's element holds
    QTest::addColumn<bool>("read");
    const int depth = PxPeerLimits::XML_DEPTH;
    // The nesting inside the project's element uses up the whole allowed depth, and the elements
    // around it take the document beyond it.
    const QString deep = QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth);
    // An XML comment adds no depth, so only the size can be the reason for a refusal. Its text
    // alone has REPLY_XML_BYTES characters, and the marks around it add seven more.
    const QString large = QStringLiteral("<!--") + QString(int(PxPeerLimits::REPLY_XML_BYTES), QLatin1Char('c'))
        + QStringLiteral("-->");
    const QList<QPair<int, const char *>> commands = { { CMD_SAVE_ROJECT, "save" }, { CMD_GET_ROJECT, "fetch" },
                                                       { CMD_LAST_MODIFIED, "poll" } };
    for (const auto &command : commands) {
        // The empty content is the control: the same document has to be read when neither bound is
        // exceeded.
        QTest::addRow("%s", command.second) << command.first << QString() << true;
        QTest::addRow("%s deeper than protocol XML", command.second) << command.first << deep << false;
        QTest::addRow("%s larger than any reply", command.second) << command.first << large << false;
    }
}

// The server's XML is read within the fixed bounds of replies: what lies
// beyond them is no answer, however large the reply (the growing bounds of a
// text read each refused row).
void tst_PxTcpClient::serverXmlWithinFixedBounds()
{
    QFETCH(int, command);
    QFETCH(QString, inside);
    QFETCH(bool, read);
    PxFakeServer server;
    auto client = loggedIn(server);
    QVERIFY(client);
    const QString later = QStringLiteral("2020-01-01T00:00:05");
    // Both values are put in by one call of arg, so a percent sign inside the first could not be
    // taken for the place of the second.
    const QString property = QStringLiteral("<!DOCTYPE PxServer>\n<ProjectProperty name=\"lesson\" datatime=\"%1\">%2"
                                            "</ProjectProperty>\n")
                                 .arg(later, inside);
    if (command == CMD_LAST_MODIFIED) {
        // A poll covers only observed projects, so this one is fetched first, with a time older
        // than the one the poll will bring.
        QVERIFY(fetch(server, *client, QStringLiteral("lesson"), QStringLiteral("2020-01-01T00:00:00"), "f"));
        QSignalSpy changed(client.get(), &PxTcpClient::sigProjectChanged);
        QCOMPARE((pollNow(*client), server.readMessage()), quint32(CMD_LAST_MODIFIED));
        const QString times = QStringLiteral("<!DOCTYPE PxServer>\n<projectlist><project name=\"lesson\" datatime=\"%1\">"
                                             "%2</project></projectlist>\n")
                                  .arg(later, inside);
        server.send(PxFakeServer::reply(CMD_LAST_MODIFIED, RES_SUCCESS, times.toUtf8()));
        QVERIFY(waitIdle(*client));
        // A poll's failure does not reach the caller's result, so the signal is the only sign of
        // whether its XML was read.
        QCOMPARE(changed.count(), read ? 1 : 0);
        return;
    }
    if (command == CMD_SAVE_ROJECT) {
        QByteArray project("project");
        client->SaveProject(QStringLiteral("lesson"), project);
        QCOMPARE(nextRequest(server), quint32(CMD_SAVE_ROJECT));
        // The answer to saving is the bare XML, while the answer to fetching below packs the same
        // XML together with the file.
        server.send(PxFakeServer::reply(CMD_SAVE_ROJECT, RES_SUCCESS, property.toUtf8()));
    } else {
        client->GetProject(QStringLiteral("lesson"));
        QCOMPARE(nextRequest(server), quint32(CMD_GET_ROJECT));
        server.send(PxFakeServer::reply(CMD_GET_ROJECT, RES_SUCCESS, PxPackRecord::pack(property, "file")));
    }
    QVERIFY(waitIdle(*client, 20000));
    QCOMPARE(client->GetRequestResult(), read ? int(RES_SUCCESS) : int(RES_INCORRECT_SERVER));
    // Saving makes a project observed just as fetching does, but only when the answer could be
    // read.
    QCOMPARE(client->ProjectIsOpen(QStringLiteral("lesson")), read);
    QVERIFY(client->IsConnected());
}

// Runs the tests under a QCoreApplication, which provides the event loop for sockets and timers
// without needing a display.
QTEST_GUILESS_MAIN(tst_PxTcpClient)
#include "tst_pxtcpclient.moc"
