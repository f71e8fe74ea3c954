/*
 * Runs update checks and downloads of PxHttpAssistance against a PxTestHttpServer on the local
 * machine, then compares result codes, the requests the server recorded and the bytes written to
 * the target. Qt Test calls init() and cleanup() around each test row, so a row has a server of
 * its own and its counts start at zero. Slots ending in _data supply the rows for the test of the
 * same name. Where the moment of a deadline matters, a TestClock replaces the service's clock and
 * the server's requestReceived signal moves it, which ties the timing to events and not to the
 * speed of the machine.
 */
#include <QBuffer>
#include <QTimer>
#include <QtTest>

#include "pxhttpassistance.h"
#include "pxhttpclient.h"
#include "pxtesthttpserver.h"

namespace {

// A clock for a service's deadlines that stands still where the test puts it: a deadline
// passes at the event the test chooses, however long the machine takes meanwhile. A move
// may hold the clock at one time for a number of looks and then go on to a later one.
class TestClock
{
public:
    // The returned function keeps a pointer to this object, so the clock must live as long as the
    // service may still call it.
    PxHttpAssistance::Clock function()
    {
        return [this] { return read(); };
    }
    // Reading the time here does not count as a look, so a test can check the clock without using
    // up the looks it has set.
    qint64 now() const { return m_now; }
    // The clock shows at for its next looks looks, then then; for good when looks is -1.
    void move(qint64 at, int looks = -1, qint64 then = 0)
    {
        m_now = at;
        m_looksLeft = looks;
        m_then = then;
    }

private:
    qint64 read()
    {
        // After move(299, 3, 300) three reads return 299 while m_looksLeft falls from 3 to 0. The
        // fourth read finds 0, takes over 300 and leaves m_looksLeft at -1, so the clock then
        // stays at 300.
        if (m_looksLeft == 0)
            m_now = m_then;
        if (m_looksLeft >= 0)
            --m_looksLeft;
        return m_now;
    }

    qint64 m_now = 0;
    // Looks left before the jump to m_then; -1 means no jump is pending and the time stands still.
    int m_looksLeft = -1;
    qint64 m_then = 0;
};

const char kVersionPath[] = "/be/launcher/version/";

} // namespace

class tst_PxHttpAssistance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void requestHead_data();
    void requestHead();
    void versionIsFormEncoded();
    void updateAnswers_data();
    void updateAnswers();
    void downloadWritesTarget_data();
    void downloadWritesTarget();
    void downloadWithoutTargetSendsNothing();
    void refusedHost_data();
    void refusedHost();
    void acceptedHost_data();
    void acceptedHost();
    void silentServerTimesOutAtItsOwnDeadline_data();
    void silentServerTimesOutAtItsOwnDeadline();
    void interimAnswers_data();
    void interimAnswers();
    void zeroTimeoutEndsFirstWait();
    void cancelBeforeStart();
    void cancelDuringWait();
    void connectionRefusedIsClientError();
    void callsInARowUseFreshConnections();
    void strFromCodeIsEmpty();

private:
    // Created in init() and deleted in cleanup(), so it must not be used outside a running test.
    PxTestHttpServer *m_server = nullptr;
};

void tst_PxHttpAssistance::init()
{
    m_server = new PxTestHttpServer;
    // When this check fails in init(), Qt Test does not run the test function itself, so no test
    // works with a server that is not listening.
    QVERIFY(m_server->listen());
}

void tst_PxHttpAssistance::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

void tst_PxHttpAssistance::requestHead_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("body");
    // The Content-Length lines below are computed from these texts, 43 bytes for the check and 26
    // for the download, so a changed field keeps head and body in step. The download sends no
    // version.
    const QByteArray check = "version=20140124&product=quizsmith&os=Linux";
    const QByteArray fetch = "product=quizsmith&os=Linux";
    QTest::newRow("update check") << false
        << QByteArray("POST /be/launcher/version/ HTTP/1.1\r\n"
                      "Host: 127.0.0.1\r\n"
                      "User-Agent: User Agent\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n"
                      "Content-Length: " + QByteArray::number(check.size()) + "\r\n\r\n")
        << check;
    QTest::newRow("update download") << true
        << QByteArray("POST /be/launcher/update/ HTTP/1.1\r\n"
                      "Host: 127.0.0.1\r\n"
                      "User-Agent: User Agent\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n"
                      "Content-Length: " + QByteArray::number(fetch.size()) + "\r\n\r\n")
        << fetch;
}

void tst_PxHttpAssistance::requestHead()
{
    QFETCH(bool, download);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    const qint16 result = download
        ? service.getUpdate(PxUtils::Quizsmith, PxUtils::Linux, &target, 5000, cancel)
        : service.checkForUpdate(QStringLiteral("20140124"), PxUtils::Quizsmith, PxUtils::Linux,
                                 5000, cancel);
    // No answer is set in this test, so the 0 of the update check relies on the server's default
    // answer being a success with an empty body.
    QCOMPARE(result, qint16(0));
    QCOMPARE(m_server->requests().size(), 1);
    // The head is compared byte for byte: a header line that is added, respelled or moved fails
    // here, even if a server would accept it.
    QCOMPARE(m_server->requests().first().head, head);
    QCOMPARE(m_server->requests().first().body, body);
}

void tst_PxHttpAssistance::versionIsFormEncoded()
{
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    QCOMPARE(service.checkForUpdate(QStringLiteral("2014 01&x=é"), PxUtils::Editor,
                                    PxUtils::Windows, 5000, cancel), qint16(0));
    QCOMPARE(m_server->requests().size(), 1);
    const PxTestHttpServer::Request &request = m_server->requests().first();
    // The blank becomes %20, the ampersand %26, the equals sign %3D, and the accented letter its
    // two UTF-8 bytes %C3%A9. Unescaped, the ampersand would end the version and start a field
    // named x.
    const QByteArray body = "version=2014%2001%26x%3D%C3%A9&product=editor&os=Windows";
    QCOMPARE(request.body, body);
    // The length counts the encoded bytes, 56 here, and not the characters of the version. The
    // line breaks on both sides make this match a whole header line, so 560 would not pass.
    QVERIFY(request.head.contains("\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"));
}

// The rows fix how an answer becomes a result: 200 with at least one byte is 1, whatever the byte
// says, 200 with an empty body is 0, and another status is -12 with or without a body. The framing
// must not change this, so full and empty bodies appear in all three ways of marking the end.
void tst_PxHttpAssistance::updateAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("expected");
    QTest::newRow("200 with body: newer build") << 200 << QByteArray("1.2.3") << int(PxTestHttpServer::ContentLength) << 1;
    QTest::newRow("200 one byte: newer build") << 200 << QByteArray("0") << int(PxTestHttpServer::ContentLength) << 1;
    QTest::newRow("200 empty: nothing newer") << 200 << QByteArray() << int(PxTestHttpServer::ContentLength) << 0;
    QTest::newRow("404") << 404 << QByteArray() << int(PxTestHttpServer::ContentLength) << -12;
    QTest::newRow("500 with body") << 500 << QByteArray("oops") << int(PxTestHttpServer::ContentLength) << -12;
    QTest::newRow("chunked body") << 200 << QByteArray("abcdef") << int(PxTestHttpServer::Chunked) << 1;
    QTest::newRow("chunked empty") << 200 << QByteArray() << int(PxTestHttpServer::Chunked) << 0;
    QTest::newRow("body until close") << 200 << QByteArray("x") << int(PxTestHttpServer::CloseDelimited) << 1;
    QTest::newRow("empty until close") << 200 << QByteArray() << int(PxTestHttpServer::CloseDelimited) << 0;
    // An unreadable head counts as a bad answer (-12), not as a client error (-13), although 200
    // stands in the status column.
    QTest::newRow("no valid answer head") << 200 << QByteArray() << int(PxTestHttpServer::Garbage) << -12;
}

void tst_PxHttpAssistance::updateAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The framing travels as an int and is cast back below, so the enum needs no registration as a
    // meta-type for the test table.
    QFETCH(int, framing);
    QFETCH(int, expected);
    m_server->setAnswer("/be/launcher/version/",
                        PxTestHttpServer::answer(status, body, PxTestHttpServer::Framing(framing)));
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    QCOMPARE(int(service.checkForUpdate(QStringLiteral("20140124"), PxUtils::Quizsmith,
                                        PxUtils::Linux, 5000, cancel)), expected);
}

void tst_PxHttpAssistance::downloadWritesTarget_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("expected");
    QTest::newRow("200") << 200 << int(PxTestHttpServer::ContentLength) << 0;
    QTest::newRow("200 chunked") << 200 << int(PxTestHttpServer::Chunked) << 0;
    // A failed download still leaves the answer's body in the target. Callers must go by the
    // result code and not by whether something was written.
    QTest::newRow("404 body still written") << 404 << int(PxTestHttpServer::ContentLength) << -12;
}

void tst_PxHttpAssistance::downloadWritesTarget()
{
    QFETCH(int, status);
    QFETCH(int, framing);
    QFETCH(int, expected);
    QByteArray payload(70000, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 1792 + 1, which is 1 after the cut to a char. A lost, doubled or swapped block thus
    // shows up in the comparison.
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7 + i / 251);
    m_server->setAnswer("/be/launcher/update/",
                        PxTestHttpServer::answer(status, payload, PxTestHttpServer::Framing(framing)));
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    QBuffer target;
    QVERIFY(target.open(QIODevice::WriteOnly));
    // Bytes written beforehand show that the download continues at the target's current position
    // and neither rewinds nor empties the device. The isOpen() check below covers the other half:
    // closing it is left to the caller.
    target.write("kept:");
    QCOMPARE(int(service.getUpdate(PxUtils::Quizsmith, PxUtils::Linux, &target, 5000, cancel)),
             expected);
    QVERIFY(target.isOpen());
    QCOMPARE(target.data(), QByteArray("kept:") + payload);
}

void tst_PxHttpAssistance::downloadWithoutTargetSendsNothing()
{
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    // A null target is refused with its own code, -15, before a connection is made.
    QCOMPARE(service.getUpdate(PxUtils::Quizsmith, PxUtils::Linux, nullptr, 5000, cancel),
             qint16(-15));
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
}

// The host text ends up in the Host line of the request head, where a CR LF would open a further
// header line. The port is a separate argument, so a host that carries one is refused too. The
// trailing blank shows that the text is not trimmed into a valid one, and a bare IPv6 address
// needs the brackets seen in acceptedHost_data().
void tst_PxHttpAssistance::refusedHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("empty") << QString();
    QTest::newRow("CR LF header injection") << QStringLiteral("127.0.0.1\r\nX-Evil: 1");
    QTest::newRow("line feed") << QStringLiteral("127.0.0.1\n");
    QTest::newRow("trailing blank") << QStringLiteral("127.0.0.1 ");
    QTest::newRow("inner blank") << QStringLiteral("evil host");
    QTest::newRow("slash") << QStringLiteral("127.0.0.1/x");
    QTest::newRow("user info") << QStringLiteral("user@127.0.0.1");
    QTest::newRow("port") << QStringLiteral("127.0.0.1:80");
    QTest::newRow("scheme") << QStringLiteral("http://127.0.0.1");
    QTest::newRow("bare IPv6") << QStringLiteral("::1");
}

void tst_PxHttpAssistance::refusedHost()
{
    QFETCH(QString, host);
    QVERIFY(!PxHttpAssistance::isValidHost(host));
    // The constructor takes the bad host without complaint; the refusal comes as -14 from each
    // call. The target is open, so the second call cannot fail for want of one.
    PxHttpAssistance service(host, m_server->port());
    bool cancel = false;
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    5000, cancel), qint16(-14));
    QCOMPARE(service.getUpdate(PxUtils::Quizsmith, PxUtils::Linux, &target, 5000, cancel),
             qint16(-14));
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
}

void tst_PxHttpAssistance::acceptedHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("IPv4") << QStringLiteral("127.0.0.1");
    QTest::newRow("name") << QStringLiteral("service.example.org");
    QTest::newRow("name with dash and underscore") << QStringLiteral("my-host_1");
    QTest::newRow("bracketed IPv6") << QStringLiteral("[::1]");
}

void tst_PxHttpAssistance::acceptedHost()
{
    QFETCH(QString, host);
    // Checks just the static rule and sends nothing, so the names need not resolve.
    QVERIFY(PxHttpAssistance::isValidHost(host));
}

void tst_PxHttpAssistance::silentServerTimesOutAtItsOwnDeadline_data()
{
    QTest::addColumn<bool>("answeredFirst");
    QTest::newRow("first request") << false;
    QTest::newRow("after a request answered a moment before its deadline") << true;
}

// A request to a silent service times out when its own deadline passes, counted from
// when it was sent: not a look earlier, and not from an earlier request's start.
void tst_PxHttpAssistance::silentServerTimesOutAtItsOwnDeadline()
{
    QFETCH(bool, answeredFirst);
    const quint16 deadline = 300;
    TestClock clock;
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    service.setClock(clock.function());
    bool cancel = false;
    if (answeredFirst) {
        m_server->setAnswer(kVersionPath, PxTestHttpServer::answer(200, "new"));
        // On arrival of the first request the clock goes from 0 to 299 for good, so the answer
        // comes one millisecond before the deadline. With the service as context object the
        // connection ends together with it, and no later signal reaches the local clock.
        const auto late = connect(m_server, &PxTestHttpServer::requestReceived, &service,
                                  [&clock, deadline] { clock.move(deadline - 1); });
        QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                        deadline, cancel), qint16(1));
        disconnect(late);
    }
    // This is 0 in the first row and 299 in the second. The clock then holds at 299 or 598 and
    // ends at 300 or 599. A deadline counted from the earlier request's start would already have
    // passed at 598.
    const qint64 sent = clock.now();
    m_server->setAnswer(kVersionPath, PxTestHttpServer::answer(200, QByteArray(), PxTestHttpServer::Silent));
    // The clock stands a millisecond short of the deadline for three looks, then reaches it.
    connect(m_server, &PxTestHttpServer::requestReceived, &service,
            [&clock, sent, deadline] { clock.move(sent + deadline - 1, 3, sent + deadline); });
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    deadline, cancel), qint16(-10));
    // A wait that gave up too early would also return -10, but would leave the clock a millisecond
    // short of this value.
    QCOMPARE(clock.now(), sent + deadline);
    QCOMPARE(m_server->requests().size(), answeredFirst ? 2 : 1);
}

void tst_PxHttpAssistance::interimAnswers_data()
{
    QTest::addColumn<int>("interim");
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("expected");
    QTest::newRow("three before the answer") << 3 << int(PxTestHttpServer::ContentLength) << 1;
    // Together with the last row this tests the limit from both sides: 16 interim answers still
    // lead to the real answer, 17 fail the request. Both rows use the constant, so they follow a
    // changed limit.
    QTest::newRow("as many as allowed") << PxHttpClient::kMaxInterimAnswers << int(PxTestHttpServer::Chunked) << 1;
    // 5 MB of interim answers in one go, then the answer or nothing at all.
    QTest::newRow("flood before the answer") << 200000 << int(PxTestHttpServer::ContentLength) << -13;
    // Without a final answer the result is still -13 and not the timeout's -10, so the refusal
    // does not depend on the answer ever coming.
    QTest::newRow("flood and no answer") << 200000 << int(PxTestHttpServer::Silent) << -13;
    QTest::newRow("one more than allowed") << PxHttpClient::kMaxInterimAnswers + 1
                                           << int(PxTestHttpServer::ContentLength) << -13;
}

// A service sending interim answers without end fails the request as a client error
// well within its deadline, rather than holding the program's start until it.
void tst_PxHttpAssistance::interimAnswers()
{
    QFETCH(int, interim);
    QFETCH(int, framing);
    QFETCH(int, expected);
    PxTestHttpServer::Answer answer = PxTestHttpServer::answer(200, "1.2.3", PxTestHttpServer::Framing(framing));
    answer.interimAnswers = interim;
    m_server->setAnswer("/be/launcher/version/", answer);
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    TestClock clock;
    service.setClock(clock.function());
    bool cancel = false;
    const quint16 deadline = 10000;
    // The clock stands still: the answer, or the client's refusal of the flood, ends the
    // wait. A client that read on without end would reach the deadline after some
    // thousands of looks (a minute of its wakes), not hang the test.
    connect(m_server, &PxTestHttpServer::requestReceived, &service,
            [&clock, deadline] { clock.move(0, 3000, deadline); });
    QCOMPARE(int(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                        deadline, cancel)), expected);
    // The clock shows 0 unless the wait has used up its 3000 looks, so this tells a prompt end
    // from one that came after the deadline.
    QVERIFY2(clock.now() < deadline, "the deadline ended the wait");
}

void tst_PxHttpAssistance::zeroTimeoutEndsFirstWait()
{
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    // Zero means no time at all, not an unlimited wait: the call ends as a timeout before the
    // server sees a connection. The service's own clock is in use here.
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    0, cancel), qint16(-10));
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
}

void tst_PxHttpAssistance::cancelBeforeStart()
{
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = true;
    QStringList replies{QStringLiteral("untouched")};
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    5000, cancel), qint16(-11));
    QTemporaryDir logs;
    // The folder is empty, which would otherwise give -50, so -11 shows that the cancel flag takes
    // precedence. The replies must keep their old content as well.
    QCOMPARE(service.sendLogs(logs.path(), replies, 5000, cancel), qint16(-11));
    QCOMPARE(replies, QStringList{QStringLiteral("untouched")});
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
}

void tst_PxHttpAssistance::cancelDuringWait()
{
    // The server stays silent, so the wait can end through the flag or through the deadline, and
    // the result -11 instead of -10 tells which it was.
    m_server->setAnswer("/be/launcher/version/",
                        PxTestHttpServer::answer(200, QByteArray(), PxTestHttpServer::Silent));
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    TestClock clock;
    service.setClock(clock.function());
    // The flag goes up once the request is sent; three looks later the clock passes the
    // deadline, for a wait that did not look at the flag.
    connect(m_server, &PxTestHttpServer::requestReceived, &service, [&cancel, &clock]() {
        // This works because the service looks at the caller's own variable during the wait, not
        // at a copy made when the call began.
        cancel = true;
        clock.move(0, 3, 30000);
    });
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    30000, cancel), qint16(-11));
}

void tst_PxHttpAssistance::connectionRefusedIsClientError()
{
    // The port is read before the server closes, so the request goes to a local port that was in
    // use a moment ago and now refuses the connection.
    const quint16 port = m_server->port();
    m_server->close();
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), port);
    bool cancel = false;
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    5000, cancel), qint16(-13));
}

void tst_PxHttpAssistance::callsInARowUseFreshConnections()
{
    m_server->setAnswer("/be/launcher/version/", PxTestHttpServer::answer(200, "new"));
    // One service object makes both calls, so leftovers of the first answer would show in the
    // second. Two connections for two requests confirm that none is reused.
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    5000, cancel), qint16(1));
    QCOMPARE(service.checkForUpdate(QStringLiteral("1"), PxUtils::Quizsmith, PxUtils::Linux,
                                    5000, cancel), qint16(1));
    QCOMPARE(m_server->connectionCount(), 2);
    QCOMPARE(m_server->requests().size(), 2);
}

void tst_PxHttpAssistance::strFromCodeIsEmpty()
{
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), 80);
    // The cast wraps negative codes, for example -10 to 65526, so this covers the values a caller
    // gets when passing on a result. No request is made.
    for (const int code : {0, 1, -10, -11, -12, -13, -14, -15, -16, -50})
        QVERIFY(service.strFromCode(quint16(code)).isEmpty());
}

QTEST_MAIN(tst_PxHttpAssistance)
#include "tst_pxhttpassistance.moc"
