/*
 * Uploads small log folders with PxHttpAssistance::sendLogs() to a local PxTestHttpServer and
 * checks the result code and replies, the multipart request the server recorded, and the files
 * left in the folder. init() gives each test row an empty temporary folder and a server that
 * accepts logs; cleanup() removes both. Tests fill the folder with writeFile() and mostly send it
 * with upload(). Where the content of the archives matters, parseBody() hands the recorded body to
 * a Python script, so that it is judged by code other than the service's own.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "pxhttpassistance.h"
#include "pxtesthttpserver.h"

namespace {
const QByteArray kLogger = "/be/launcher/logger/";
}

class tst_PxSendLogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void requestHead();
    void bodyParsesAsMultipart();
    void answerLinesBecomeReplies_data();
    void answerLinesBecomeReplies();
    void logsStayWhenServiceRefuses_data();
    void logsStayWhenServiceRefuses();
    void missingFolderSendsNothing();
    void folderWithoutFilesSendsNothing_data();
    void folderWithoutFilesSendsNothing();
    void todaysLogIsNeitherSentNorDeleted();
    void oversizedArchiveIsSkippedAndNotRepacked();
    void refusedHostTouchesNoLog();
    void leftoverArchiveIsRepacked();

private:
    bool writeFile(const QString &name, const QByteArray &content);
    QString logPath(const QString &name) const { return m_logs->filePath(name); }
    qint16 upload(QStringList &replies, bool cancel = false);
    QJsonObject parseBody(const QByteArray &body);

    PxTestHttpServer *m_server = nullptr;
    // Deleting this object also removes the folder on disk with whatever a test has left in it.
    QTemporaryDir *m_logs = nullptr;
};

void tst_PxSendLogs::init()
{
    m_server = new PxTestHttpServer;
    QVERIFY(m_server->listen());
    // The default for the tests here; a test that needs another answer replaces it before its
    // upload.
    m_server->setAnswer(kLogger, PxTestHttpServer::answer(200, "accepted\n"));
    m_logs = new QTemporaryDir;
    QVERIFY(m_logs->isValid());
}

void tst_PxSendLogs::cleanup()
{
    delete m_logs;
    delete m_server;
    m_logs = nullptr;
    m_server = nullptr;
}

bool tst_PxSendLogs::writeFile(const QString &name, const QByteArray &content)
{
    QFile file(logPath(name));
    // A short write or a failed flush counts as failure, so a test does not go on with an
    // incomplete log. The file closes when it leaves scope, before an upload reads it.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

qint16 tst_PxSendLogs::upload(QStringList &replies, bool cancel)
{
    // Each upload gets a new service, so two uploads in one test share just the folder and the
    // server.
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    return service.sendLogs(m_logs->path(), replies, 5000, cancel);
}

// Passes the body through a temporary file to the Python script and returns the JSON it prints.
// Any failure gives an empty object, so a caller must check for the parts it expects.
QJsonObject tst_PxSendLogs::parseBody(const QByteArray &body)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("body.bin")));
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
        return QJsonObject();
    // Closing writes out buffered bytes; without it the script could read a truncated body.
    file.close();
    QProcess python;
    // PX_MULTIPART_PARSER must be defined by the build as a string literal with the script's path.
    // The last argument is the boundary and has to match the one in the request's Content-type
    // line.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral(PX_MULTIPART_PARSER), file.fileName(),
                  QStringLiteral("AaB03x")});
    // Waiting also fails when python3 cannot be started, so a machine without it fails the tests
    // that parse a body instead of skipping them.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

void tst_PxSendLogs::requestHead()
{
    QVERIFY(writeFile(QStringLiteral("14.01.24.log"), "line one\n"));
    QStringList replies;
    QCOMPARE(upload(replies), qint16(0));
    QCOMPARE(m_server->requests().size(), 1);
    const PxTestHttpServer::Request &request = m_server->requests().first();
    // The exact comparison includes the small t in Content-type and the absence of a User-Agent
    // line, both unlike the update requests. The length comes from the received body, because the
    // size of the archive is not known beforehand.
    const QByteArray head = "POST /be/launcher/logger/ HTTP/1.1\r\n"
                            "Host: 127.0.0.1\r\n"
                            "Content-type: multipart/form-data; boundary=AaB03x\r\n"
                            "Cache-Control: no-cache\r\n"
                            "Content-Length: " + QByteArray::number(request.body.size())
                            + "\r\n\r\n";
    QCOMPARE(request.head, head);
    // PK is how a zip archive begins, here directly after the empty line that ends the part's
    // head. The closing boundary below is the very end of the body, with no line break after it.
    QVERIFY(request.body.startsWith("--AaB03x\r\ncontent-disposition: form-data; "
                                    "name=\"logfile[]\"; filename=\"14.01.24.log.zip\"\r\n"
                                    "Content-Type: application/octet-stream\r\n\r\nPK"));
    QVERIFY(request.body.endsWith("\r\n--AaB03x--"));
}

void tst_PxSendLogs::bodyParsesAsMultipart()
{
    const QByteArray first = "10:11:12:345 Debug:first\n";
    QByteArray second;
    // Lines ending in CR LF, the same bytes that separate the multipart lines, must come back from
    // the archive unchanged.
    for (int i = 0; i < 2000; ++i)
        second += "10:11:12:345 Warning:line " + QByteArray::number(i) + "\r\n";
    QVERIFY(writeFile(QStringLiteral("14.01.22.log"), first));
    QVERIFY(writeFile(QStringLiteral("14.01.23.log"), second));
    // Taken before the upload, because accepted logs are deleted by it. The parts are expected in
    // this same unsorted order, so the index of a part also finds its log.
    const QStringList listed = QDir(m_logs->path()).entryList(QDir::Files, QDir::Unsorted);
    QStringList replies;
    QCOMPARE(upload(replies), qint16(0));
    QCOMPARE(m_server->requests().size(), 1);

    const QJsonObject parsed = parseBody(m_server->requests().first().body);
    QVERIFY2(!parsed.isEmpty(), "the Python parser could not read the body");
    QCOMPARE(parsed.value(QStringLiteral("defects")).toArray().size(), 0);
    const QJsonArray parts = parsed.value(QStringLiteral("parts")).toArray();
    QCOMPARE(parts.size(), 2);
    for (int i = 0; i < parts.size(); ++i) {
        const QJsonObject part = parts.at(i).toObject();
        const QString log = listed.at(i);
        QCOMPARE(part.value(QStringLiteral("name")).toString(), QStringLiteral("logfile[]"));
        QCOMPARE(part.value(QStringLiteral("disposition")).toString(), QStringLiteral("form-data"));
        QCOMPARE(part.value(QStringLiteral("filename")).toString(), log + QStringLiteral(".zip"));
        QCOMPARE(part.value(QStringLiteral("contentType")).toString(),
                 QStringLiteral("application/octet-stream"));
        QCOMPARE(part.value(QStringLiteral("defects")).toArray().size(), 0);
        const QJsonObject entries = part.value(QStringLiteral("entries")).toObject();
        // The archive holds one entry, named like the log without .zip; just the part's file name
        // carries that ending.
        QCOMPARE(entries.keys(), QStringList{log});
        const QByteArray expected = log == QLatin1String("14.01.22.log") ? first : second;
        // The script hands over contents as Base64, since JSON text cannot carry arbitrary bytes.
        QCOMPARE(QByteArray::fromBase64(entries.value(log).toString().toLatin1()), expected);
    }
    // Accepted logs and their archives are gone.
    QCOMPARE(QDir(m_logs->path()).entryList(QDir::Files), QStringList());
}

void tst_PxSendLogs::answerLinesBecomeReplies_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("replies");
    // The text is split at line feeds, so a final line feed yields an extra empty reply, and an
    // empty body yields one empty reply instead of an empty list.
    QTest::newRow("one line with line feed") << QByteArray("ok\n") << QStringList{"ok", ""};
    QTest::newRow("empty body") << QByteArray() << QStringList{""};
    QTest::newRow("two lines") << QByteArray("a\nb") << QStringList{"a", "b"};
    // The explicit length is needed; without it the array itself would already stop at the zero
    // byte.
    QTest::newRow("text ends at zero byte") << QByteArray("a\0b", 3) << QStringList{"a"};
    QTest::newRow("UTF-8") << QByteArray("\xc3\xa9t\xc3\xa9") << QStringList{QStringLiteral("été")};
}

void tst_PxSendLogs::answerLinesBecomeReplies()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, replies);
    m_server->setAnswer(kLogger, PxTestHttpServer::answer(200, answer));
    QVERIFY(writeFile(QStringLiteral("14.01.24.log"), "x"));
    // The old entry must be gone afterwards: a successful upload replaces the list and does not
    // append to it.
    QStringList got{QStringLiteral("old")};
    QCOMPARE(upload(got), qint16(0));
    QCOMPARE(got, replies);
}

void tst_PxSendLogs::logsStayWhenServiceRefuses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("framing");
    QTest::addColumn<int>("expected");
    QTest::newRow("500") << 500 << int(PxTestHttpServer::ContentLength) << -12;
    QTest::newRow("404") << 404 << int(PxTestHttpServer::ContentLength) << -12;
    QTest::newRow("no answer in time") << 200 << int(PxTestHttpServer::Silent) << -10;
}

void tst_PxSendLogs::logsStayWhenServiceRefuses()
{
    QFETCH(int, status);
    QFETCH(int, framing);
    QFETCH(int, expected);
    m_server->setAnswer(kLogger, PxTestHttpServer::answer(status, "no",
                                                          PxTestHttpServer::Framing(framing)));
    QVERIFY(writeFile(QStringLiteral("a.log"), "a"));
    QVERIFY(writeFile(QStringLiteral("b.log"), "b"));
    QStringList replies{QStringLiteral("old")};
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    // Calls the service directly because upload() has a fixed timeout of 5000. The silent row
    // waits out its timeout in real time, so it is kept short at 300.
    QCOMPARE(int(service.sendLogs(m_logs->path(), replies, 300, cancel)), expected);
    QCOMPARE(replies, QStringList{QStringLiteral("old")});
    // Both logs travel in one request, and a refusal or timeout does not lead to a second try.
    QCOMPARE(m_server->requests().size(), 1);
    // Nothing was lost: the logs wait for the next run, the archives are gone.
    QStringList left = QDir(m_logs->path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(left, (QStringList{QStringLiteral("a.log"), QStringLiteral("b.log")}));
}

void tst_PxSendLogs::missingFolderSendsNothing()
{
    PxHttpAssistance service(QStringLiteral("127.0.0.1"), m_server->port());
    bool cancel = false;
    QStringList replies;
    // A missing folder has its own code, -16, apart from the -50 of a folder with nothing to send.
    QCOMPARE(service.sendLogs(m_logs->filePath(QStringLiteral("missing")), replies, 5000, cancel),
             qint16(-16));
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
}

void tst_PxSendLogs::folderWithoutFilesSendsNothing_data()
{
    QTest::addColumn<QStringList>("subFolders");
    QTest::addColumn<QStringList>("hiddenFiles");
    QTest::newRow("empty") << QStringList() << QStringList();
    // The folder named x.log shows that a log's name is not enough; the entry must be a file.
    QTest::newRow("sub-folders only") << QStringList{"old", "x.log"} << QStringList();
    QTest::newRow("hidden file only") << QStringList() << QStringList{".hidden.log"};
}

void tst_PxSendLogs::folderWithoutFilesSendsNothing()
{
    QFETCH(QStringList, subFolders);
    QFETCH(QStringList, hiddenFiles);
    for (const QString &folder : subFolders)
        QVERIFY(QDir(m_logs->path()).mkdir(folder));
    for (const QString &file : hiddenFiles)
        QVERIFY(writeFile(file, "h"));
    QStringList replies;
    QCOMPARE(upload(replies), qint16(-50));
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
    for (const QString &folder : subFolders)
        QVERIFY(QFileInfo(logPath(folder)).isDir());
    for (const QString &file : hiddenFiles)
        QVERIFY(QFile::exists(logPath(file)));
}

void tst_PxSendLogs::todaysLogIsNeitherSentNorDeleted()
{
    const QString today = PxHttpAssistance::currentLogFileName();
    QVERIFY(writeFile(today, "being written"));
    QStringList replies;
    // A folder with just today's log counts as having nothing to send. The service itself supplies
    // the name, so the test does not repeat how it is formed.
    QCOMPARE(upload(replies), qint16(-50));
    QCOMPARE(m_server->connectionCount(), 0);

    QVERIFY(writeFile(QStringLiteral("00.01.01.log"), "old"));
    QCOMPARE(upload(replies), qint16(0));
    const QByteArray body = m_server->requests().first().body;
    QVERIFY(body.contains("filename=\"00.01.01.log.zip\""));
    // A zip archive stores entry names uncompressed, so this would also find today's log inside
    // another part's archive.
    QVERIFY(!body.contains(today.toUtf8()));
    QCOMPARE(QDir(m_logs->path()).entryList(QDir::Files), QStringList{today});
}

void tst_PxSendLogs::oversizedArchiveIsSkippedAndNotRepacked()
{
    // Random bytes do not compress, so the archive is larger than the limit.
    QByteArray noise(int(PxHttpAssistance::kMaxLogArchiveSize) + 1000, '\0');
    QRandomGenerator generator(7);
    // Fills whole 32-bit words, so up to three bytes at the end stay zero. The fixed seed gives
    // the same noise in each run.
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QVERIFY(writeFile(QStringLiteral("big.log"), noise));
    QVERIFY(writeFile(QStringLiteral("small.log"), "small"));

    QStringList replies;
    // Skipping the big log does not change the result: 0 says the request was accepted, not that
    // each log was in it.
    QCOMPARE(upload(replies), qint16(0));
    QByteArray body = m_server->requests().at(0).body;
    QVERIFY(body.contains("filename=\"small.log.zip\""));
    QVERIFY(!body.contains("filename=\"big.log"));
    QVERIFY(body.size() < PxHttpAssistance::kMaxLogArchiveSize);
    const QFileInfo archive(logPath(QStringLiteral("big.log.zip")));
    // The oversized archive stays beside its log, and its presence is what the next run is
    // expected to go by.
    QVERIFY(archive.size() > PxHttpAssistance::kMaxLogArchiveSize);
    const QDateTime packedAt = archive.lastModified();

    // The next run neither packs the big log again nor packs its archive.
    QCOMPARE(upload(replies), qint16(0));
    body = m_server->requests().at(1).body;
    // small.log was deleted after the first run and big.log is skipped, so the body is just the
    // closing boundary of 10 bytes. The request is still sent and gives 0, not the -50 of an empty
    // folder.
    QCOMPARE(body, QByteArray("--AaB03x--"));
    // An unchanged time shows that the archive was not written again.
    QCOMPARE(QFileInfo(logPath(QStringLiteral("big.log.zip"))).lastModified(), packedAt);
    QCOMPARE(QDir(m_logs->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("big.log"), QStringLiteral("big.log.zip")}));
}

void tst_PxSendLogs::refusedHostTouchesNoLog()
{
    QVERIFY(writeFile(QStringLiteral("a.log"), "a"));
    PxHttpAssistance service(QStringLiteral("127.0.0.1\r\nX: y"), m_server->port());
    bool cancel = false;
    QStringList replies;
    QCOMPARE(service.sendLogs(m_logs->path(), replies, 5000, cancel), qint16(-14));
    // The host is refused before any packing: the log is still there and no archive has appeared
    // beside it.
    QCOMPARE(QDir(m_logs->path()).entryList(QDir::Files), QStringList{QStringLiteral("a.log")});
    QCOMPARE(m_server->connectionCount(), 0);
}

void tst_PxSendLogs::leftoverArchiveIsRepacked()
{
    // An archive left by an interrupted run is neither sent as a log of its
    // own nor sent in place of a fresh one.
    QVERIFY(writeFile(QStringLiteral("a.log"), "fresh"));
    // The junk is far below the size limit, so it does not pass for the archive of an oversized
    // log. It is no zip either, so sending it as it stands would give no a.log entry below.
    QVERIFY(writeFile(QStringLiteral("a.log.zip"), "junk left behind"));
    QStringList replies;
    QCOMPARE(upload(replies), qint16(0));
    const QJsonObject parsed = parseBody(m_server->requests().first().body);
    const QJsonArray parts = parsed.value(QStringLiteral("parts")).toArray();
    QCOMPARE(parts.size(), 1);
    const QJsonObject entries = parts.at(0).toObject().value(QStringLiteral("entries")).toObject();
    QCOMPARE(QByteArray::fromBase64(entries.value(QStringLiteral("a.log")).toString().toLatin1()),
             QByteArray("fresh"));
    // After acceptance both the log and the archive are gone, including the name the leftover had.
    QCOMPARE(QDir(m_logs->path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(tst_PxSendLogs)
#include "tst_pxsendlogs.moc"
