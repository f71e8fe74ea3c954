/*
 * Runs prepareApplicationRun against a local HTTP server and checks which requests arrived, what
 * the debug lines said and which windows came up. init gives each test a fresh server, empty
 * settings and no logs folder; a test then sets a host, writes a log or scripts an answer, and
 * calls run(). The start returns true whatever the requests came to, so their results are read
 * from the messages that collectMessage gathers. That works only because initTestCase installs the
 * handler and switches the debug category on.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "pxapplicationstart.h"
#include "pxmodaldriver.h"
#include "pxtesthttpserver.h"
#include "pxtestworkdir.h"

namespace {

// Filled by collectMessage and emptied in init, so sawMessage finds only lines of the running
// test.
QStringList s_messages;
QtMessageHandler s_previousHandler = nullptr;

// Passes each message on to the handler that was installed before, so normal test output is not
// swallowed.
void collectMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    s_messages.append(text);
    if (s_previousHandler)
        s_previousHandler(type, context, text);
}

// Counts the windows shown while it lives.
class WindowsShown : public QObject
{
public:
    // A filter on the application sees the events of all its widgets, so windows created deep
    // inside the start are counted without being known here.
    WindowsShown() { qApp->installEventFilter(this); }
    ~WindowsShown() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // isWindow() leaves out child widgets, which get Show events of their own when their
        // window appears.
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// The paths of the two requests, used as keys when a test scripts the server's answer to one of
// them.
const QByteArray kLogger = "/be/launcher/logger/";
const QByteArray kVersion = "/be/launcher/version/";
const PxUtils::ProductTypes kEdition = PxUtils::Quizsmith;

} // namespace

class tst_PxApplicationStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logsLiveInTheEditionDataFolder();
    void noHostContactsNobody();
    void refusedHostContactsNobody_data();
    void refusedHostContactsNobody();
    void configuredHostGetsBothRequests();
    void newerBuildShowsNotice();
    void noNoticeWithoutNewerBuild_data();
    void noNoticeWithoutNewerBuild();
    void missingLogFolderStillChecks();
    void unreachableServiceDoesNotStopStart();
    void silentServiceEndsWithTimeOuts();

private:
    void setHost(const QString &host);
    bool writeLog(const QString &name, const QByteArray &content);
    bool sawMessage(const QString &part) const;
    bool run();

    PxTestWorkDir *m_work = nullptr;
    // Made anew for each test by init and deleted by cleanup, while m_work is made once for the
    // whole run.
    PxTestHttpServer *m_server = nullptr;
};

void tst_PxApplicationStart::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    s_previousHandler = qInstallMessageHandler(collectMessage);
    // The start-up tells each step's result in its debug lines, written when switched on.
    QLoggingCategory::setFilterRules(QStringLiteral("px.appstart.debug=true"));
}

void tst_PxApplicationStart::init()
{
    s_messages.clear();
    QSettings(PxUtils::getProductNameFromType(kEdition), QStringLiteral("App")).clear();
    // A log left by an earlier test would be uploaded by the next one, and
    // missingLogFolderStillChecks needs the folder to be absent.
    QDir(PxApplicationStart::logsFolder(kEdition)).removeRecursively();
    m_server = new PxTestHttpServer;
    QVERIFY(m_server->listen());
    // Read after listen() and handed to the start, which would otherwise go to port 80.
    PxApplicationStart::setServicePort(m_server->port());
    // The time-out outlives a test, and some tests set 300 or 60000, so it is put back each time.
    PxApplicationStart::setRequestTimeout(5000);
}

void tst_PxApplicationStart::cleanup()
{
    // cleanup runs after a failed test as well, so a dialog or server left by an early return does
    // not reach the next test.
    PxModalDriver::closeAllModals();
    delete m_server;
    m_server = nullptr;
}

void tst_PxApplicationStart::setHost(const QString &host)
{
    PxUtils::setRegKeyValue(kEdition, QStringLiteral("UserInfo/Host"), host);
}

bool tst_PxApplicationStart::writeLog(const QString &name, const QByteArray &content)
{
    const QString folder = PxApplicationStart::logsFolder(kEdition);
    QFile file(folder + QLatin1Char('/') + name);
    // The chain fixes the order: the folder must exist before the file can be opened. A short
    // write or a failed flush also gives false.
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly)
           && file.write(content) == content.size() && file.flush();
}

bool tst_PxApplicationStart::sawMessage(const QString &part) const
{
    for (const QString &message : s_messages) {
        // A match on part of the line is enough, so tests need not repeat the prefix that the
        // start writes.
        if (message.contains(part))
            return true;
    }
    return false;
}

bool tst_PxApplicationStart::run()
{
    return PxApplicationStart::prepareApplicationRun(kEdition, PxUtils::Linux,
                                                     QStringLiteral("20140124"));
}

void tst_PxApplicationStart::logsLiveInTheEditionDataFolder()
{
    // The programs write their daily logs into the edition's per-user data
    // folder; the upload must look in the very same place.
    QCOMPARE(PxApplicationStart::logsFolder(PxUtils::Quizsmith),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/PlurexProQuizsmith/logs"));
}

void tst_PxApplicationStart::noHostContactsNobody()
{
    QVERIFY(writeLog(QStringLiteral("14.01.01.log"), "old"));
    // Nothing is waited for: no window shows (the progress window comes up only while
    // requests run), and a request would wait out this time-out.
    PxApplicationStart::setRequestTimeout(60000);
    // Must exist before run(), as it counts only the windows shown during its own life.
    WindowsShown shown;
    QVERIFY(run());
    QCOMPARE(shown.count(), 0);
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
    QVERIFY(sawMessage(QStringLiteral("No service host set")));
    // The setting exists from the first start on, so it can be edited.
    QSettings settings(PxUtils::getProductNameFromType(kEdition), QStringLiteral("App"));
    // Asks for the key and not its value, so a setting written with an empty value passes too.
    QVERIFY(settings.contains(QStringLiteral("UserInfo/Host")));
    QVERIFY(QFile::exists(PxApplicationStart::logsFolder(kEdition) + "/14.01.01.log"));
}

void tst_PxApplicationStart::refusedHostContactsNobody_data()
{
    QTest::addColumn<QString>("host");
    // Each row holds the server's own address plus one thing a bare host name cannot contain, so
    // the row tests that addition and not an unknown address.
    QTest::newRow("CR LF") << QStringLiteral("127.0.0.1\r\nX-Evil: 1");
    QTest::newRow("line feed") << QStringLiteral("127.0.0.1\n");
    QTest::newRow("path") << QStringLiteral("127.0.0.1/be");
    QTest::newRow("user info") << QStringLiteral("me@127.0.0.1");
}

void tst_PxApplicationStart::refusedHostContactsNobody()
{
    QFETCH(QString, host);
    setHost(host);
    QVERIFY(writeLog(QStringLiteral("14.01.01.log"), "old"));
    QVERIFY(run());
    QCOMPARE(m_server->connectionsBeforeProbe(), 0);
    QVERIFY(sawMessage(QStringLiteral("Service host refused")));
    QVERIFY(QFile::exists(PxApplicationStart::logsFolder(kEdition) + "/14.01.01.log"));
}

void tst_PxApplicationStart::configuredHostGetsBothRequests()
{
    setHost(QStringLiteral("127.0.0.1"));
    QVERIFY(writeLog(QStringLiteral("14.01.01.log"), "old"));
    QVERIFY(run());
    const QList<PxTestHttpServer::Request> &requests = m_server->requests();
    // Checked first, because at() below needs both entries. The order matters as well: logs, then
    // version.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).requestLine, QByteArray("POST /be/launcher/logger/ HTTP/1.1"));
    QVERIFY(requests.at(0).body.contains("filename=\"14.01.01.log.zip\""));
    QCOMPARE(requests.at(1).requestLine, QByteArray("POST /be/launcher/version/ HTTP/1.1"));
    QCOMPARE(requests.at(1).body, QByteArray("version=20140124&product=quizsmith&os=Linux"));
    // The two blanks and the quotes come from QDebug: the text ends in a blank, QDebug adds
    // another, and it prints a QString in quotes.
    QVERIFY(sawMessage(QStringLiteral("Sending logs result:  \"0\"")));
    QVERIFY(sawMessage(QStringLiteral("Check for update:  \"0\"")));
    // A log is gone from the disk once uploaded; the tests of failed uploads check the opposite.
    QVERIFY(!QFile::exists(PxApplicationStart::logsFolder(kEdition) + "/14.01.01.log"));
}

void tst_PxApplicationStart::newerBuildShowsNotice()
{
    setHost(QStringLiteral("127.0.0.1"));
    // The answer 20150101 is later than the 20140124 that run() sends, which makes the check's
    // result 1.
    m_server->setAnswer(kVersion, PxTestHttpServer::answer(200, "20150101"));
    PxModalDriver driver;
    QString message;
    bool progressVisible = false;
    // Called while run() is still blocked in the notice's exec(), so it has to close the dialog
    // for the test to go on.
    driver.onDialog(QStringLiteral("PxQuestionDlg"), [&](QWidget *dialog) {
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text().startsWith(QLatin1String("A new version")))
                message = label->text();
        }
        // Looked for at this moment because the start hides the progress window again before run()
        // returns.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("PxProgressDlg") && widget->isVisible())
                progressVisible = true;
        }
        static_cast<QDialog *>(dialog)->accept();
    });
    QVERIFY(run());
    QVERIFY(driver.handled());
    QVERIFY(!driver.timedOut());
    QCOMPARE(message,
             QStringLiteral("A new version is available. Please visit our site to download it."));
    QVERIFY(progressVisible);
    QVERIFY(sawMessage(QStringLiteral("Check for update:  \"1\"")));
}

void tst_PxApplicationStart::noNoticeWithoutNewerBuild_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");
    // An empty answer with status 200 means no newer build and gives 0, while a 404 gives the
    // error -12; neither may show the notice.
    QTest::newRow("empty answer") << 200 << QByteArray() << QStringLiteral("0");
    QTest::newRow("404") << 404 << QByteArray("missing") << QStringLiteral("-12");
}

void tst_PxApplicationStart::noNoticeWithoutNewerBuild()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    setHost(QStringLiteral("127.0.0.1"));
    m_server->setAnswer(kVersion, PxTestHttpServer::answer(status, body));
    PxModalDriver driver;
    // No dialog is expected, but if one came it would be accepted, and the test would fail at
    // handled() and not hang in exec().
    driver.onDialog(QStringLiteral("PxQuestionDlg"),
                    [](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); }, 500);
    QVERIFY(run());
    QVERIFY(!driver.handled());
    QVERIFY(sawMessage(QStringLiteral("Check for update:  \"%1\"").arg(result)));
}

void tst_PxApplicationStart::missingLogFolderStillChecks()
{
    setHost(QStringLiteral("127.0.0.1"));
    QVERIFY(run());
    // The missing folder gives -16 without any request, so the single request the server saw is
    // the version check.
    QVERIFY(sawMessage(QStringLiteral("Sending logs result:  \"-16\"")));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().requestLine,
             QByteArray("POST /be/launcher/version/ HTTP/1.1"));
}

void tst_PxApplicationStart::unreachableServiceDoesNotStopStart()
{
    setHost(QStringLiteral("127.0.0.1"));
    QVERIFY(writeLog(QStringLiteral("14.01.01.log"), "old"));
    // Closed only now, after init has handed its port to the start, so both requests go to a port
    // where the server no longer listens.
    m_server->close();
    QVERIFY(run());
    QVERIFY(sawMessage(QStringLiteral("Sending logs result:  \"-13\"")));
    QVERIFY(sawMessage(QStringLiteral("Check for update:  \"-13\"")));
    QVERIFY(QFile::exists(PxApplicationStart::logsFolder(kEdition) + "/14.01.01.log"));
}

void tst_PxApplicationStart::silentServiceEndsWithTimeOuts()
{
    setHost(QStringLiteral("127.0.0.1"));
    QVERIFY(writeLog(QStringLiteral("14.01.01.log"), "old"));
    m_server->setAnswer(kLogger, PxTestHttpServer::answer(200, "", PxTestHttpServer::Silent));
    m_server->setAnswer(kVersion, PxTestHttpServer::answer(200, "", PxTestHttpServer::Silent));
    // Keeps the test short: both requests have to run into the time-out, which init had set to
    // 5000 ms.
    PxApplicationStart::setRequestTimeout(300);
    QVERIFY(run());
    QVERIFY(sawMessage(QStringLiteral("Sending logs result:  \"-10\"")));
    QVERIFY(sawMessage(QStringLiteral("Check for update:  \"-10\"")));
    // Both requests reached the server although no answer came back. Without an answer the upload
    // does not count as done, so the log stays.
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(QFile::exists(PxApplicationStart::logsFolder(kEdition) + "/14.01.01.log"));
}

QTEST_MAIN(tst_PxApplicationStart)
#include "tst_pxapplicationstart.moc"
