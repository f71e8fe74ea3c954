/*
 * Runs one server process for the whole test class and drives it over TCP with clients made afresh
 * in the tests. initTestCase starts the server in a temporary directory and learns its port;
 * connectClient then logs a client in there. Requests are asynchronous: a test sends one, spins
 * the event loop in waitIdle, and then reads the result the client kept. The server's stored files
 * are also read and re-dated directly on disk. Projects outlive the test that saved them unless it
 * deletes them, and the test that stops the server has to run last.
 */
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "pxpeerlimits.h"
#include "pxprotocol.h"
#include "pxtcpclient.h"

using namespace PxProtocol;

// The client against the real classroom server program on 127.0.0.1.
class tst_PxTcpClientServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeSession();
    void wrongPassword();
    void longestLogin();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void changeByAnotherClientAnnouncedOnce();
    void ownSaveIsNoChange();
    // Qt Test runs the slots in the order they are declared. This one stops the shared server, so
    // a test declared after it would find nothing to connect to.
    void serverStopEndsPendingRequest();

private:
    std::unique_ptr<PxTcpClient> connectClient(const QString &password = QStringLiteral("80716"));
    static bool waitIdle(PxTcpClient &client, int ms = 10000);
    static bool waitForPolls(PxTcpClient &client, int count);
    bool backdateProject(const QString &name);
    bool startServer();

    // Declared before m_server and so destroyed after it: the process is gone before its working
    // directory is removed.
    QTemporaryDir m_dir;
    QProcess m_server;
    // Stays 0 until startServer has read the port from the server's output.
    quint16 m_port = 0;
};

bool tst_PxTcpClientServer::waitIdle(PxTcpClient &client, int ms)
{
    // qWaitFor keeps handling events, which the client's socket and timers need to make progress.
    // False means the request was still running when the time ran out.
    return QTest::qWaitFor([&] { return !client.RequestIsProcessing(); }, ms);
}

// Polls run on the client's own timer; their replies are counted at its socket.
bool tst_PxTcpClientServer::waitForPolls(PxTcpClient &client, int count)
{
    auto *socket = client.findChild<QTcpSocket *>();
    if (!socket)
        return false;
    // Counting starts here, so replies that came before the call do not add to it.
    QSignalSpy replies(socket, &QIODevice::readyRead);
    return QTest::qWaitFor([&] { return replies.count() >= count; }, 10000);
}

// Modification times travel with a resolution of one second: a stored copy
// dated well in the past makes the next save a change whatever the clock says.
bool tst_PxTcpClientServer::backdateProject(const QString &name)
{
    // The server keeps a project under its bare name, without the .pxf suffix a client may save it
    // with.
    QFile file(m_dir.filePath(QStringLiteral("Projects/") + name));
    // setFileTime needs an open file, and ReadWrite leaves the contents as they are, where
    // WriteOnly alone would empty the file.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

bool tst_PxTcpClientServer::startServer()
{
    m_server.setWorkingDirectory(m_dir.path());
    // Standard output is parsed for the port below, so log lines from standard error must not mix
    // with it.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")));
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the server reports
    // the one it got.
    m_server.start(QStringLiteral(PX_SERVER_PROGRAM),
                   { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1") });
    if (!m_server.waitForStarted(10000))
        return false;
    if (!QTest::qWaitFor([&] { return m_server.canReadLine(); }, 10000))
        return false;
    const QString line = QString::fromUtf8(m_server.readLine());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(":(\\d+),")).match(line);
    m_port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    return m_port != 0;
}

void tst_PxTcpClientServer::initTestCase()
{
    // The periods are static, shared by the clients of every test, so they are set before the
    // first client exists and put back in cleanupTestCase.
    PxTcpClient::setTimerPeriods(150, 5000, 5000, 200);
    QVERIFY(m_dir.isValid());
    QVERIFY(startServer());
}

void tst_PxTcpClientServer::cleanupTestCase()
{
    // After a full run the server has already been stopped by serverStopEndsPendingRequest; it is
    // still running here when that test was not selected.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        QVERIFY(m_server.waitForFinished(10000));
        QCOMPARE(m_server.exitCode(), 0);
    }
    // Read after the server has ended, when nothing more can be added to the log.
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY2(!log.readAll().contains("80716"), "the password reached the server log");
    PxTcpClient::resetTimerPeriods();
}

std::unique_ptr<PxTcpClient> tst_PxTcpClientServer::connectClient(const QString &password)
{
    auto client = std::make_unique<PxTcpClient>();
    client->ConnectToServer(QStringLiteral("127.0.0.1"), m_port, QStringLiteral("visitator"), password);
    // The outcome is not checked here, because wrongPassword expects the login to fail; callers
    // look at the client's state themselves.
    waitIdle(*client);
    return client;
}

void tst_PxTcpClientServer::wholeSession()
{
    auto client = connectClient();
    QVERIFY(client->IsConnected());
    QCOMPARE(client->GetRequestResult(), 1);

    // The length is given because the data holds a zero byte, at which a plain C string would end:
    // 4 signature bytes, 10 of text and 3 binary ones make 17.
    QByteArray project("PK\x03\x04 a lesson \x00\xff\x01", 17);
    client->SaveProject(QStringLiteral("lesson.pxf"), project);
    QVERIFY(waitIdle(*client));
    unsigned command = 0;
    QByteArray body;
    QCOMPARE(client->GetRequestResult(command, body), 1);
    QCOMPARE(command, unsigned(CMD_SAVE_ROJECT));
    QVERIFY(body.contains("success=\"true\""));
    // Saving also opens the project, under its name without the suffix.
    QVERIFY(client->ProjectIsOpen(QStringLiteral("lesson")));

    client->GetProjectsList();
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(command, body), 1);
    QDomDocument list;
    QVERIFY(list.setContent(body));
    QCOMPARE(list.documentElement().firstChildElement().attribute(QStringLiteral("name")), QStringLiteral("lesson"));

    client->GetProject(QStringLiteral("lesson"));
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(command, body), 1);
    QCOMPARE(command, unsigned(CMD_GET_ROJECT));
    QCOMPARE(body, project);

    client->SendRequest(CMD_MIRROR, "echo");
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(command, body), 1);
    QCOMPARE(body, QByteArray("echo"));

    client->DeleteProject(QStringLiteral("lesson"));
    // Checked before the wait: the project must count as closed as soon as DeleteProject returns,
    // not when the reply arrives.
    QVERIFY(!client->ProjectIsOpen(QStringLiteral("lesson")));
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), 1);
    client->GetProject(QStringLiteral("lesson"));
    QVERIFY(waitIdle(*client));
    // A refused request is an ordinary result and leaves the connection up, as the next check
    // shows.
    QCOMPARE(client->GetRequestResult(), int(RES_NO_SUCH_PROJECT));
    QVERIFY(client->IsConnected());
    client->DisconnectFromServer();
    QVERIFY(!client->IsConnected());
    // A disconnect asked for by the caller must not start the reconnecting that a lost server
    // does.
    QVERIFY(!client->isReconnecting());
}

void tst_PxTcpClientServer::wrongPassword()
{
    auto client = connectClient(QStringLiteral("wrong"));
    QVERIFY(!client->IsConnected());
    QVERIFY(!client->IsConnecting());
    // A refused login is final: the client does not go on trying with the same password.
    QVERIFY(!client->isReconnecting());
    QCOMPARE(client->GetRequestResult(), int(RES_LOGIN_REFUSED));
}

// The longest login the client sends is read and accepted by the server.
void tst_PxTcpClientServer::longestLogin()
{
    // The login text with an empty password, 62 bytes. Its user name must match the one in
    // connectClient, or the length worked out below is off.
    const QByteArray bare("<!DOCTYPE PxServer>\n<login username=\"visitator\" password=\"\"/>\n");
    // The password fills what the limit leaves, limit - 62 characters. The letter w takes one byte
    // in UTF-8 and needs no XML escape, so the whole login is exactly as long as the limit.
    const QString password(int(PxPeerLimits::LOGIN_SIZE_LIMIT) - bare.size(), QLatin1Char('w'));
    // The server program reads its account from its settings at every login.
    QSettings account(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("PlurexProServer"),
                      QStringLiteral("App"));
    account.setValue(QStringLiteral("UserInfo/ServerPassword"), password);
    // Writes the value out now, since another process has to read it.
    account.sync();
    auto client = connectClient(password);
    // Removed before the first check: a failing QVERIFY returns at once and would leave this
    // password in place for the tests that follow.
    account.remove(QStringLiteral("UserInfo/ServerPassword"));
    account.sync();
    QVERIFY(client->IsConnected());
    client->GetProjectsList();
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), 1);
}

// Every name an editor can save is listed, fetched, polled and deleted
// under that same name.
void tst_PxTcpClientServer::namesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("latin") << QStringLiteral("lesson_2");
    QTest::newRow("accented") << QStringLiteral("Caf\u00e9 cr\u00e8me");
    QTest::newRow("cyrillic") << QStringLiteral("\u0423\u0440\u043e\u043a 1");
    // U+0401 lies outside the contiguous range U+0410 to U+044F of the basic Russian letters, so
    // code that handles that range alone would miss it.
    QTest::newRow("cyrillic with yo") << QStringLiteral("\u0401\u043b\u043a\u0430");
    // The last character, U+4E00, has a zero byte in UTF-16.
    QTest::newRow("cjk") << QStringLiteral("\u8bfe\u7a0b\u4e00");
    // Neither Latin-1 nor windows-1251 holds both of these words, so a name passed through either
    // would be damaged.
    QTest::newRow("mixed") << QStringLiteral("\u00e9t\u00e9 \u043b\u0435\u0442\u043e");
}

void tst_PxTcpClientServer::namesRoundTrip()
{
    QFETCH(QString, name);
    auto client = connectClient();
    QVERIFY(client->IsConnected());
    QByteArray project("PK\x03\x04 ", 7);
    project += name.toUtf8();
    client->SaveProject(name + QStringLiteral(".pxf"), project);
    QVERIFY(waitIdle(*client));
    unsigned command = 0;
    QByteArray body;
    QCOMPARE(client->GetRequestResult(command, body), 1);
    QVERIFY(client->ProjectIsOpen(name));
    QFile stored(m_dir.filePath(QStringLiteral("Projects/") + name));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // Compares the file on disk itself, so a mistake that saving and fetching both make cannot
    // cancel out.
    QCOMPARE(stored.readAll(), project);
    stored.close();

    client->GetProjectsList();
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(command, body), 1);
    QDomDocument list;
    QVERIFY(list.setContent(body));
    QStringList listed;
    for (QDomElement e = list.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        listed << e.attribute(QStringLiteral("name"));
    QVERIFY2(listed.contains(name), qPrintable(listed.join(QLatin1Char('|'))));

    // A second editor opens it by the listed name and sees the first one's change.
    auto other = connectClient();
    QVERIFY(other->IsConnected());
    other->GetProject(name);
    QVERIFY(waitIdle(*other));
    QCOMPARE(other->GetRequestResult(command, body), 1);
    QCOMPARE(command, unsigned(CMD_GET_ROJECT));
    QCOMPARE(body, project);
    QVERIFY(other->ProjectIsOpen(name));
    QVERIFY(backdateProject(name));
    // Fetched again after the backdating, and the spy is made after that, so the next signal comes
    // from the other client's save rather than from the changed file time.
    other->GetProject(name);
    QVERIFY(waitIdle(*other));
    QSignalSpy changed(other.get(), &PxTcpClient::sigProjectChanged);
    client->SaveProject(name, project);
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 5000);
    QCOMPARE(changed.at(0).at(1).toString(), name);

    other->DeleteProject(name);
    QVERIFY(waitIdle(*other));
    QCOMPARE(other->GetRequestResult(), 1);
    QVERIFY(!stored.exists());
    client->GetProject(name);
    QVERIFY(waitIdle(*client));
    QCOMPARE(client->GetRequestResult(), int(RES_NO_SUCH_PROJECT));
}

void tst_PxTcpClientServer::changeByAnotherClientAnnouncedOnce()
{
    auto watcher = connectClient();
    auto writer = connectClient();
    QVERIFY(watcher->IsConnected() && writer->IsConnected());
    QByteArray first("version one");
    writer->SaveProject(QStringLiteral("shared"), first);
    QVERIFY(waitIdle(*writer));
    // Example: a save at 12:00:05 is re-dated to 11:59:05, and the watcher fetches that copy. A
    // second save still within 12:00:05 then differs by a minute; without this step both times
    // would be equal and the change would go unseen.
    QVERIFY(backdateProject(QStringLiteral("shared")));
    watcher->GetProject(QStringLiteral("shared"));
    QVERIFY(waitIdle(*watcher));
    QCOMPARE(watcher->GetRequestResult(), 1);

    QSignalSpy spy(watcher.get(), &PxTcpClient::sigProjectChanged);
    QByteArray second("version two");
    writer->SaveProject(QStringLiteral("shared"), second);
    QVERIFY(waitIdle(*writer));
    QCOMPARE(writer->GetRequestResult(), 1);
    // The watcher's poll may be answered after the save while the writer is still
    // waited for: the signal can come before a wait would start.
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 3000);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("shared"));
    // Gives later polls the chance to announce the same change again before the count is checked.
    QVERIFY(waitForPolls(*watcher, 3));
    QCOMPARE(spy.count(), 1);
    // The poll left the watcher's last fetch readable.
    unsigned command = 0;
    QByteArray body;
    QCOMPARE(watcher->GetRequestResult(command, body), 1);
    QCOMPARE(command, unsigned(CMD_GET_ROJECT));
    // Still the first version: the signal tells of a change but does not fetch the new contents.
    QCOMPARE(body, first);
}

void tst_PxTcpClientServer::ownSaveIsNoChange()
{
    auto client = connectClient();
    QByteArray data("mine");
    client->SaveProject(QStringLiteral("own"), data);
    QVERIFY(waitIdle(*client));
    QSignalSpy spy(client.get(), &PxTcpClient::sigProjectChanged);
    // Lets polls compare the stored copy with what this client saved; none of them may report it
    // as a change.
    QVERIFY(waitForPolls(*client, 3));
    QCOMPARE(spy.count(), 0);
}

void tst_PxTcpClientServer::serverStopEndsPendingRequest()
{
    auto client = connectClient();
    QVERIFY(client->IsConnected());
    QByteArray data("before stop");
    client->SaveProject(QStringLiteral("last"), data);
    QVERIFY(waitIdle(*client));
    m_server.terminate();
    QVERIFY(m_server.waitForFinished(10000));
    // Asked to terminate, the server has to shut down in order: a crash would show in the exit
    // status, a failed shutdown in the exit code.
    QCOMPARE(m_server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_server.exitCode(), 0);
    QVERIFY(QTest::qWaitFor([&] { return client->isReconnecting(); }, 5000));
    QVERIFY(!client->IsConnected());
    // Also ends the reconnecting, which would otherwise go on against a server that is gone.
    client->DisconnectFromServer();
    QVERIFY(!client->isReconnecting());
}

// Sockets, timers and QProcess need an event loop but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_PxTcpClientServer)
#include "tst_pxtcpclientserver.moc"
