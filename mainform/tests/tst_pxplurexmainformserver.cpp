/*
 * Tests how the editor window saves, lists, opens and reloads projects on a classroom server,
 * mostly against the real server program running on the loopback address. Small in-process servers
 * take over where a test needs silence, a hang in mid-session or an oversized reply. One server
 * process and its stored projects last for the whole run, while each test row gets a new window
 * and data folder. Modal dialogs block the calls that open them, so a test sets up its scripted
 * answers first and then triggers the action. Results are checked in the window, in the server's
 * project folder and in the history files.
 */
#include <QtTest>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "pxclientsmanager.h"
#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxhistorymanager.h"
#include "pxmessage.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxprotocol.h"
#include "pxscreenshot.h"
#include "pxscripteddialogs.h"
#include "pxtcpclient.h"
#include "pxtestworkdir.h"
#include "pxwelcome.h"

// Exposes the protected slot the tests drive.
class SharingForm : public PxPlurexMainForm
{
public:
    using PxPlurexMainForm::PxPlurexMainForm;
    using PxPlurexMainForm::deleteDocument;
    using PxPlurexMainForm::onFromServerDocumentChanged;
    using PxPlurexMainForm::onLocalDocumentFileChanged;
};

namespace {
// The account that entry() and connectedClient() log in with. The password is later searched for
// in the server log and the history files, so it must be a string that cannot turn up there by
// chance.
const QString User = QStringLiteral("visitator");
const QString Password = QStringLiteral("80716");
// Class names of the two dialogs the scripts wait for. Message is closed with its single
// pushButton and carries failure texts; Question is the one answered with okBtn or noBtn.
const QString Message = QStringLiteral("PxQuestionDlg");
const QString Question = QStringLiteral("PxAcceptDlg");

// The classroom server program, started on 127.0.0.1 with a free port and a
// working folder of its own.
class ServerProcess
{
public:
    // Returns true only once the port is known. Without PX_SERVER_PROGRAM it is always false, and
    // the port stays 0.
    bool start(const QStringList &extra = {})
    {
#ifdef PX_SERVER_PROGRAM
        if (!m_dir.isValid())
            return false;
        m_process.setWorkingDirectory(m_dir.path());
        // Sent to a file so that log() can read it later; only standard output is left for the
        // start-up line read below.
        m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")));
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The number
        // actually chosen has to be read from what the server prints.
        m_process.start(QStringLiteral(PX_SERVER_PROGRAM), QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                                                       QStringLiteral("--listen"),
                                                                       QStringLiteral("127.0.0.1")}
                                                               + extra);
        if (!m_process.waitForStarted(10000))
            return false;
        // qWaitFor() keeps the event loop running, which QProcess needs to take in output. The
        // wait ends at the first complete line or after ten seconds.
        if (!QTest::qWaitFor([&] { return m_process.canReadLine(); }, 10000))
            return false;
        const QString line = QString::fromUtf8(m_process.readLine());
        // Takes the digits between a colon and a comma, so a line containing ":40213," gives
        // 40213. A line without that pattern leaves the port at 0, which counts as a failed start.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(":(\\d+),")).match(line);
        m_port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
        return m_port != 0;
#else
        Q_UNUSED(extra);
        return false;
#endif
    }
    bool stop()
    {
        // A process that never started or has already ended counts as stopped, so a second call
        // does no harm.
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.terminate();
        // False when the server has not ended within ten seconds of being asked to.
        return m_process.waitForFinished(10000);
    }
    quint16 port() const { return m_port; }
    // The server keeps its projects under its working folder, which lets the tests look at stored
    // files without going through the protocol.
    QString projectPath(const QString &name) const { return m_dir.filePath(QStringLiteral("Projects/") + name); }
    QString log() const
    {
        QFile file(m_dir.filePath(QStringLiteral("server.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The entry a user would have in the server list. Tests that go through another port take this
    // one and replace only the port.
    PxServerProperty entry(const QString &name) const
    {
        PxServerProperty p;
        p.name = name;
        p.hostname = QStringLiteral("127.0.0.1");
        p.port = m_port;
        p.user = User;
        p.password = Password;
        return p;
    }

private:
    // Declared before the process and therefore destroyed after it: QProcess's destructor ends a
    // server that is still running before its folder is removed.
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// Relays one connection to the server and back; once muted it stops passing
// the server's answers on, as a server that hangs would.
class MutingRelay : public QObject
{
public:
    // False when no port could be opened. Must be called before port() gives a usable number.
    bool listen(quint16 serverPort)
    {
        m_serverPort = serverPort;
        // Captures this, so new connections are taken only as long as the relay lives.
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_listener.nextPendingConnection()) {
                // A child of the client socket, so deleting the client on disconnect removes both
                // ends of the relayed connection.
                auto *server = new QTcpSocket(client);
                // Connecting goes on in the background. A QTcpSocket holds what is written
                // meanwhile and sends it once connected, so early requests are not lost.
                server->connectToHost(QHostAddress::LocalHost, m_serverPort);
                connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
                connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
                    // Read even when muted: the bytes are dropped, not held back. Requests still
                    // reach the server and the connection stays open, so the client sees only
                    // silence.
                    const QByteArray answer = server->readAll();
                    if (!m_muted)
                        client->write(answer);
                });
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
        return m_listener.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_listener.serverPort(); }
    // There is no way back; once muted, the relay stays silent for the rest of its life.
    void mute() { m_muted = true; }

private:
    QTcpServer m_listener;
    quint16 m_serverPort = 0;
    bool m_muted = false;
};

// A classroom server that takes any login and answers the list of its projects with
// the body it was given; polls for change times get an empty list, other requests
// a bare success.
class ListingServer : public QObject
{
public:
    // Listens from the moment it is constructed, on a port chosen by the system, and sends the
    // list as given without checking it.
    explicit ListingServer(const QByteArray &list) : m_list(list)
    {
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *peer = m_listener.nextPendingConnection())
                serve(peer);
        });
        m_listener.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_listener.serverPort(); }
    // Lets a test prove that the client really asked for the list, and how often.
    int listsSent() const { return m_listsSent; }

private:
    void serve(QTcpSocket *peer)
    {
        // Buffer and welcome flag belong to one connection. The lambda shares ownership of them,
        // so they live as long as the signal connection does.
        auto received = QSharedPointer<QByteArray>::create();
        auto welcomed = QSharedPointer<bool>::create(false);
        connect(peer, &QTcpSocket::readyRead, peer, [this, peer, received, welcomed] {
            *received += peer->readAll();
            // TCP delivers a stream, so the welcome may come in pieces; nothing is answered until
            // all of it is there. Bytes beyond it stay in the buffer and are read as requests
            // below.
            if (!*welcomed && received->size() >= PxWelcome::SIZE) {
                received->remove(0, PxWelcome::SIZE);
                peer->write(PxWelcome{PxProtocol::WELCOME_AGREED, PxProtocol::PROTOCOL_VERSION}.toBytes());
                *welcomed = true;
            }
            // One read can bring several requests, so the loop goes on until less than a full
            // header is left.
            while (*welcomed && received->size() >= PxMessage::SIZE) {
                const PxMessage request = PxMessage::fromBytes(received->constData());
                // The header has arrived but not its whole body: with a datasize of 10, SIZE + 10
                // bytes are needed. Nothing is removed, so the next readyRead parses the same
                // header again.
                if (received->size() < PxMessage::SIZE + int(request.datasize))
                    return;
                received->remove(0, PxMessage::SIZE + int(request.datasize));
                peer->write(answer(request.command));
            }
        });
        connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
    }

    // Echoes the command in the reply. Login alone gets its own state; any other command gets
    // plain success, with a body for the two commands that expect one.
    QByteArray answer(quint32 command)
    {
        PxMessage reply;
        reply.command = command;
        reply.state = command == PxProtocol::CMD_AUTORIZATION ? PxProtocol::RES_LOGIN_ACCEPTED : PxProtocol::RES_SUCCESS;
        QByteArray body;
        if (command == PxProtocol::CMD_GET_ROJECTS_LIST) {
            body = m_list;
            ++m_listsSent;
        } else if (command == PxProtocol::CMD_LAST_MODIFIED) {
            // A well-formed list without projects, so a poll finds nothing to report as changed.
            body = "<!DOCTYPE PxServer>\n<projectlist/>\n";
        }
        // Set once the body has been chosen, because the reader takes its length from the header
        // that goes out in front.
        reply.datasize = quint32(body.size());
        return reply.toBytes() + body;
    }

    QTcpServer m_listener;
    QByteArray m_list;
    int m_listsSent = 0;
};

// A missing file and an empty one both give an empty array. history() relies on this for a window
// that has not written a record yet.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the document's own order and skips children that are not pages, so comparing the list
// checks the order of pages as well as their names.
QStringList pageNames(PxDocument *doc)
{
    QStringList names;
    for (PxArchElement *child : doc->logicChilds()) {
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child))
            names << page->name();
    }
    return names;
}

// The pages of a native archive, read by a manager of its own.
QStringList archivePages(const QByteArray &bytes)
{
    // A folder of its own keeps this manager's files apart from those of the window under test. It
    // is declared first so that it outlives the manager and the document.
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("copy.pxf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    PxProjectsManager reader(work.path(), true);
    // Starts as a failure, so a loader that leaves it untouched is not taken for success.
    short error = -1;
    bool cancel = false;
    std::unique_ptr<PxDocument> doc(reader.loadDocument(path, PxProjectsManager::NativeFile, error, cancel));
    // A failed load gives an empty list, which cannot equal the page lists the tests expect.
    return doc && error == 0 ? pageNames(doc.get()) : QStringList();
}

// A native archive of a lesson with the given pages, written by a manager of its own.
QByteArray lessonArchive(const QStringList &pages)
{
    // The folder disappears when this function returns, so the archive is handed back as bytes and
    // not as a path.
    QTemporaryDir work;
    PxProjectsManager writer(work.path(), true);
    std::unique_ptr<PxDocument> doc(writer.createDocument(QStringLiteral("Lesson"), false));
    for (const QString &page : pages)
        writer.createPage(doc.get(), page, QSizeF(800, 600), QString(), false);
    const QString path = work.filePath(QStringLiteral("out.pxf"));
    // Callers check for an empty array, the sign that saving failed.
    if (writer.saveDocument(doc.get(), path, PxProjectsManager::NativeFile, false) != 0)
        return {};
    return readBytes(path);
}

// Clicks the button after saving a picture of the dialog (see pxSaveScreenshot).
PxScriptedDialogs::Step clickShown(const QString &className, const QString &button, const QString &picture)
{
    // The step runs after this function has returned, so the picture name is captured by value.
    return {className, button, [picture](QWidget *dialog) {
                pxSaveScreenshot(dialog, picture);
                return true;
            }};
}

// Chooses the server entry of that name in the server list dialog.
PxScriptedDialogs::Step chooseServer(const QString &name)
{
    // The entry is made current before the button is pressed, since the dialog works on the chosen
    // row.
    return {QStringLiteral("PxServerManager"), QStringLiteral("PB_Select"), [name](QWidget *dialog) {
                auto *list = dialog->findChild<QListWidget *>(QStringLiteral("TW_ServerList"));
                const QList<QListWidgetItem *> rows =
                    list ? list->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem *>();
                // Exactly one row has to match. A missing list widget, an unknown name and a
                // duplicate name all end here without choosing anything.
                if (rows.size() != 1)
                    return false;
                list->setCurrentItem(rows.first());
                pxSaveScreenshot(dialog, QStringLiteral("server-list"));
                return true;
            }};
}

// Types the project name before okBtn is pressed. The name is not checked here, so refused names
// can be entered this way too.
PxScriptedDialogs::Step projectName(const QString &name)
{
    return {QStringLiteral("PxSelectDocumentNameDlg"), QStringLiteral("okBtn"), [name](QWidget *dialog) {
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("docNameEdit"));
                if (!edit)
                    return false;
                edit->setText(name);
                return true;
            }};
}

PxScriptedDialogs::Step chooseProject(const QString &name)
{
    return {QStringLiteral("PxSelectDocumensDlg"), QStringLiteral("pushButton"), [name](QWidget *dialog) {
                // Looked up by type alone, so this relies on the dialog having a single list
                // widget.
                auto *list = dialog->findChild<QListWidget *>();
                const QList<QListWidgetItem *> rows =
                    list ? list->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem *>();
                if (rows.size() != 1)
                    return false;
                list->setCurrentItem(rows.first());
                pxSaveScreenshot(dialog, QStringLiteral("server-documents"));
                return true;
            }};
}

// Runs the event loop until the client's request is over. False means it was still busy after ten
// seconds; whether the request succeeded has to be asked separately with GetRequestResult().
bool waitIdle(PxTcpClient &client)
{
    return QTest::qWaitFor([&] { return !client.RequestIsProcessing(); }, 10000);
}

// A second user's connection; the caller checks IsConnected().
std::unique_ptr<PxTcpClient> connectedClient(quint16 port)
{
    auto client = std::make_unique<PxTcpClient>();
    client->ConnectToServer(QStringLiteral("127.0.0.1"), port, User, Password);
    // The result is not used here: a connection that failed or is still pending shows up when the
    // caller checks IsConnected().
    waitIdle(*client);
    return client;
}
} // namespace

class tst_PxPlurexMainFormServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void projectNames_data();
    void projectNames();
    void historyRecordsKeepNoPassword();
    void saveListOpenAndChangeNotice_data();
    void saveListOpenAndChangeNotice();
    void refusedNameSendsNothing_data();
    void refusedNameSendsNothing();
    void refusedSaveKeepsDocument();
    void failedFetchLoadsNothing_data();
    void failedFetchLoadsNothing();
    void failedReloadKeepsOpenCopy();
    void unwritableCopySendsNothing();
    void waitBlocksInputAndDefersNotices_data();
    void waitBlocksInputAndDefersNotices();
    void failedLocalReloadIsReported();
    void projectListBeyondTheBoundsOfRepliesIsRefused_data();
    void projectListBeyondTheBoundsOfRepliesIsRefused();

private:
    void requireServer();
    PxDocument *makeLesson();
    QString history(const char *file) const;

    // m_work, m_server and m_serverUp last for the whole run; m_data and m_form are replaced for
    // each test row. Projects stay on the shared server between tests, so each test stores under
    // names of its own.
    PxTestWorkDir *m_work = nullptr;
    ServerProcess *m_server = nullptr;
    bool m_serverUp = false;
    QTemporaryDir *m_data = nullptr;
    SharingForm *m_form = nullptr;
};

void tst_PxPlurexMainFormServer::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    // Short periods: change polls five times a second, no wait beyond a few seconds.
    PxTcpClient::setTimerPeriods(200, 3000, 3000, 200);
    m_server = new ServerProcess;
    // Only remembered, not verified: tests that need the server check m_serverUp, and the others
    // still run when it could not start.
    m_serverUp = m_server->start();
}

void tst_PxPlurexMainFormServer::cleanupTestCase()
{
    if (m_serverUp) {
        QVERIFY(m_server->stop());
        // Read after the stop, when the log is complete, and before the delete below, which
        // removes the folder the log lies in.
        QVERIFY2(!m_server->log().contains(Password), "the password reached the server log");
    }
    delete m_server;
    delete m_work;
    // The periods are static and shared by all clients, so the defaults are put back.
    PxTcpClient::resetTimerPeriods();
}

void tst_PxPlurexMainFormServer::init()
{
    m_data = new QTemporaryDir;
    // The data folder is new, so the history files and temporary copies found there come from this
    // test row alone.
    m_form = new SharingForm(nullptr, m_data->path());
    m_form->resize(1000, 700);
    // Gives the window the entry that chooseServer() looks for by name.
    if (m_serverUp)
        m_form->clientsManager->append(m_server->entry(QStringLiteral("Classroom")));
}

void tst_PxPlurexMainFormServer::cleanup()
{
    // A test that failed half-way may leave a dialog open, and that dialog could still refer to
    // the window deleted next.
    PxModalDriver::closeAllModals();
    // The window goes before its data folder, so the folder is not removed while the window may
    // still use it.
    delete m_form;
    m_form = nullptr;
    delete m_data;
    m_data = nullptr;
}

void tst_PxPlurexMainFormServer::requireServer()
{
#ifndef PX_SERVER_PROGRAM
    QSKIP("the classroom server program is not part of this build");
#endif
}

// The title "Lesson" is what change notices quote, while the name on the server is set separately
// by each save.
PxDocument *tst_PxPlurexMainFormServer::makeLesson()
{
    PxProjectsManager *pm = m_form->projectsManager;
    PxDocument *doc = pm->createDocument(QStringLiteral("Lesson"), false);
    pm->createPage(doc, QStringLiteral("Intro"), QSizeF(800, 600), QString(), false);
    // The window's commands work on the current element, so the new page is made current before a
    // test triggers one.
    doc->firstLogicChildElement()->setCurrent();
    return doc;
}

QString tst_PxPlurexMainFormServer::history(const char *file) const
{
    return QString::fromUtf8(readBytes(m_data->filePath(QLatin1String(file))));
}

void tst_PxPlurexMainFormServer::projectNames_data()
{
    // The codes are 0 for an accepted name, -12 for one that is too long, -13 for a character that
    // is not allowed and -14 for an empty name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("latin, digits, underscore") << "Lesson_07" << 0 << QString();
    // This row and the next pin the limit: 30 characters pass, 31 do not.
    QTest::newRow("thirty characters") << QString(30, QLatin1Char('a')) << 0 << QString();
    QTest::newRow("thirty-one characters") << QString(31, QLatin1Char('a')) << -12 << "Name is too long!";
    // 31 blanks break both rules. The expected -12 fixes the order: length is checked before
    // characters.
    QTest::newRow("too long before a bad character") << QString(31, QLatin1Char(' ')) << -12 << "Name is too long!";
    QTest::newRow("blank") << "my lesson" << -13 << "invalid character - space";
    QTest::newRow("hyphen") << "my-lesson" << -13 << "invalid character - '-'";
    // Both the dot and the hyphen are refused, and the message has to name the dot, which comes
    // first.
    QTest::newRow("first bad character named") << "a.b-c" << -13 << "invalid character - '.'";
    QTest::newRow("empty") << QString() << -14 << "Name is not selected";
    // Russian letters are allowed, including yo, which lies outside the main range of the Cyrillic
    // alphabet in Unicode. The accented Latin letter below is still refused.
    QTest::newRow("russian capitals") << QStringLiteral("УРОК_1") << 0 << QString();
    QTest::newRow("russian with yo") << QStringLiteral("ёлка") << 0 << QString();
    QTest::newRow("latin-1 letter") << QStringLiteral("café") << -13 << "invalid character - 'é'";
}

void tst_PxPlurexMainFormServer::projectNames()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, message);
    QString shown;
    // Cast to int because QCOMPARE needs the same type on both sides, and the data column holds an
    // int.
    QCOMPARE(int(PxPlurexMainForm::checkServerProjectName(name, &shown)), code);
    // An accepted name must leave the text empty. For a refused one it is enough that the text
    // contains the expected words.
    if (message.isEmpty())
        QVERIFY(shown.isEmpty());
    else
        QVERIFY2(shown.contains(message), qPrintable(shown));
}

void tst_PxPlurexMainFormServer::historyRecordsKeepNoPassword()
{
    PxServerProperty server;
    server.name = QStringLiteral("Room 5");
    server.hostname = QStringLiteral("school.lan");
    server.port = 8080;
    server.user = QStringLiteral("teacher");
    server.password = QStringLiteral("secret");
    // The record is one line of tab-separated fields. The password's field stays in place but
    // empty, so the date after it keeps its position: eight fields in all.
    const QStringList document = PxPlurexMainForm::serverDocumentHistoryRecord(QStringLiteral("fractions"), server)
                                     .split(QLatin1Char('\t'));
    QCOMPARE(document,
             QStringList({QStringLiteral("#$#"), QStringLiteral("fractions"), QStringLiteral("Room 5"),
                          QStringLiteral("school.lan"), QStringLiteral("8080"), QStringLiteral("teacher"), QString(),
                          QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}));
    // The library record has no project name, which leaves seven fields, and it writes the year
    // with two digits where the document record uses four.
    const QStringList library = PxPlurexMainForm::serverHistoryRecord(server).split(QLatin1Char('\t'));
    QCOMPARE(library, QStringList({QStringLiteral("#L#"), QStringLiteral("Room 5"), QStringLiteral("school.lan"),
                                   QStringLiteral("8080"), QStringLiteral("teacher"), QString(),
                                   QDate::currentDate().toString(QStringLiteral("dd.MM.yy"))}));
}

void tst_PxPlurexMainFormServer::saveListOpenAndChangeNotice_data()
{
    // The Russian name checks that non-Latin text survives the protocol, the server's file name,
    // the project list and the history file.
    QTest::addColumn<QString>("name");
    QTest::newRow("latin") << QStringLiteral("lesson_1");
    QTest::newRow("russian") << QStringLiteral("Урок_ёлка_1");
}

void tst_PxPlurexMainFormServer::saveListOpenAndChangeNotice()
{
    QFETCH(QString, name);
    requireServer();
    QVERIFY(m_serverUp);
    PxProjectsManager *pm = m_form->projectsManager;
    PxDocument *doc = makeLesson();

    // Save to the server: command 20.
    {
        // In place before the command, which opens both dialogs and does not return until they are
        // answered. The braces end this script before the next one starts.
        PxScriptedDialogs steps({chooseServer(QStringLiteral("Classroom")), projectName(name)});
        m_form->onActionById(20);
        QVERIFY(steps.done());
        // Failures are reported in this dialog, so its absence means that the save raised no
        // complaint.
        QVERIFY(!PxModalDriver::findDialog(Message));
    }
    QCOMPARE(doc->destination(), PxDocument::ServerDocument);
    QCOMPARE(doc->fileName(), name);
    QCOMPARE(doc->serverInfo().port, m_server->port());
    // Reads the stored file straight from the server's folder, so this does not depend on the
    // window's own idea of what it sent.
    QCOMPARE(archivePages(readBytes(m_server->projectPath(name))), QStringList(QStringLiteral("Intro")));
    // The temporary copy made for sending must be gone after a successful save.
    QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("toserver.tmp"))));
    const QString port = QString::number(m_server->port());
    // The two tabs after the user name enclose the empty password field. The date that follows is
    // left out of the comparison.
    QVERIFY2(history("usr_open.hsr").contains(QStringLiteral("#$#\t") + name + QStringLiteral("\tClassroom\t127.0.0.1\t")
                                              + port + QStringLiteral("\tvisitator\t\t")),
             qPrintable(history("usr_open.hsr")));
    QVERIFY2(history("usr_libs.hsr").contains(QStringLiteral("#L#\tClassroom\t127.0.0.1\t") + port
                                              + QStringLiteral("\tvisitator\t\t")),
             qPrintable(history("usr_libs.hsr")));
    QVERIFY(!history("usr_open.hsr").contains(Password));
    QVERIFY(!history("usr_libs.hsr").contains(Password));

    // Save again: command 113 sends it back under the same name.
    pm->createPage(doc, QStringLiteral("Homework"), QSizeF(800, 600), QString(), false);
    // No script is running: the document already knows its server and its name, so this save must
    // not need any dialog.
    m_form->onActionById(113);
    QVERIFY(!PxModalDriver::findDialog(Message));
    QCOMPARE(archivePages(readBytes(m_server->projectPath(name))),
             QStringList({QStringLiteral("Intro"), QStringLiteral("Homework")}));
    // Taken after the save has ended, so it is no earlier than the change time the server stored.
    // The wait further down compares the clock with it.
    const qint64 savedAt = QDateTime::currentSecsSinceEpoch();
    m_form->deleteDocument(doc);
    QCOMPARE(pm->documentsCount(), 0);

    // Open from the server: command 47 lists the projects.
    {
        PxScriptedDialogs steps({chooseServer(QStringLiteral("Classroom")), chooseProject(name)});
        m_form->onActionById(47);
        QVERIFY(steps.done());
        QVERIFY(!PxModalDriver::findDialog(Message));
    }
    QCOMPARE(pm->documentsCount(), 1);
    // A QPointer turns null when the document is deleted, which is how the test notices below that
    // the reload replaced it.
    QPointer<PxDocument> opened = pm->firstDocument();
    QCOMPARE(opened->destination(), PxDocument::ServerDocument);
    QCOMPARE(opened->fileName(), name);
    QCOMPARE(pageNames(opened), QStringList({QStringLiteral("Intro"), QStringLiteral("Homework")}));
    QCOMPARE(pm->currentElement(), opened->firstLogicChildElement());

    // Another user changes it; the window offers to reload it.
    PxScriptedDialogs steps({PxScriptedDialogs::click(Question, QStringLiteral("okBtn"))});
    auto other = connectedClient(m_server->port());
    QVERIFY(other->IsConnected());
    // The server keeps change times to the second.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > savedAt, 3000);
    // Has "Added elsewhere" where the saved lesson had "Homework", so the page list tells the
    // reloaded document from the old one.
    QByteArray changed = lessonArchive({QStringLiteral("Intro"), QStringLiteral("Added elsewhere")});
    QVERIFY(!changed.isEmpty());
    other->SaveProject(name, changed);
    QVERIFY(waitIdle(*other));
    QCOMPARE(other->GetRequestResult(), 1);
    // The notice comes from the window's own polling, so the test waits for it and does not
    // trigger it.
    QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    QVERIFY2(steps.texts.first().contains(QStringLiteral("Project \"Lesson\" was changed by another user.")),
             qPrintable(steps.texts.first()));
    // Reloading creates a new document and deletes the old one. The count below makes sure that
    // the two do not remain side by side.
    QTRY_VERIFY(!opened);
    QCOMPARE(pm->documentsCount(), 1);
    PxDocument *reloaded = pm->firstDocument();
    QCOMPARE(reloaded->fileName(), name);
    QCOMPARE(pageNames(reloaded), QStringList({QStringLiteral("Intro"), QStringLiteral("Added elsewhere")}));
    QVERIFY(!PxModalDriver::findDialog(Message));
}

void tst_PxPlurexMainFormServer::refusedNameSendsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // One row for each kind of refusal that can be typed into the dialog: a letter that is not
    // allowed, a blank and too great a length.
    QTest::newRow("latin-1 letter") << QStringLiteral("Café") << "invalid character - 'é'";
    QTest::newRow("blank") << QStringLiteral("my lesson") << "invalid character - space";
    QTest::newRow("too long") << QString(31, QLatin1Char('x')) << "Name is too long!";
}

void tst_PxPlurexMainFormServer::refusedNameSendsNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    requireServer();
    QVERIFY(m_serverUp);
    PxDocument *doc = makeLesson();
    // Three dialogs in this order: choose the server, type the name, close the message that
    // refuses it. The data tag makes the picture's file name differ for each row.
    PxScriptedDialogs steps({chooseServer(QStringLiteral("Classroom")), projectName(name),
                             clickShown(Message, QStringLiteral("pushButton"),
                                        QStringLiteral("refused-name-") + QString::fromLatin1(QTest::currentDataTag()))});
    QVERIFY(m_form->saveToRemote() < 0);
    QVERIFY(steps.done());
    QVERIFY2(steps.texts.last().contains(message), qPrintable(steps.texts.last()));
    // A refused name must leave the document as new, not bound to the server that had already been
    // chosen.
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
    QVERIFY(!QFile::exists(m_server->projectPath(name)));
    // The window's data folder is new, so a single project marker in the history would have to
    // come from this refused save.
    QVERIFY(!history("usr_open.hsr").contains(QStringLiteral("#$#")));
}

void tst_PxPlurexMainFormServer::refusedSaveKeepsDocument()
{
    requireServer();
    ServerProcess denying;
    // A second server process that refuses writes, so the shared one stays writable for the other
    // tests.
    QVERIFY(denying.start({QStringLiteral("--deny-write")}));
    m_form->clientsManager->append(denying.entry(QStringLiteral("Read only")));
    PxDocument *doc = makeLesson();
    PxScriptedDialogs steps({chooseServer(QStringLiteral("Read only")), projectName(QStringLiteral("kept")),
                             PxScriptedDialogs::click(Message, QStringLiteral("pushButton"))});
    // Wrapped in short because QCOMPARE compares equal types only, and saveToRemote() returns a
    // short.
    QCOMPARE(m_form->saveToRemote(), short(-6));
    QVERIFY(steps.done());
    QVERIFY2(steps.texts.last().contains(QStringLiteral("You have no right to edit it!")),
             qPrintable(steps.texts.last()));
    // Name and destination may change only after the server has accepted the project.
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
    QVERIFY(doc->fileName().isEmpty());
    QVERIFY(!QFile::exists(denying.projectPath(QStringLiteral("kept"))));
    // The temporary copy must be removed on the failing path as well.
    QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("toserver.tmp"))));
    QVERIFY(denying.stop());
}

void tst_PxPlurexMainFormServer::failedFetchLoadsNothing_data()
{
    QTest::addColumn<bool>("hang");
    QTest::addColumn<QString>("code");
    // The two failures have to stay distinguishable: -1021 is an answer from the server, -1005 is
    // the lack of one.
    QTest::newRow("server has no such project") << false << "-1021";
    QTest::newRow("answer never comes") << true << "-1005";
}

void tst_PxPlurexMainFormServer::failedFetchLoadsNothing()
{
    QFETCH(bool, hang);
    QFETCH(QString, code);
    requireServer();
    QVERIFY(m_serverUp);
    auto writer = connectedClient(m_server->port());
    QVERIFY(writer->IsConnected());
    QByteArray lesson = lessonArchive({QStringLiteral("Only page")});
    // Both projects are stored for real. The hanging case later asks for "another", which exists,
    // so its failure can only come from the silence.
    writer->SaveProject(QStringLiteral("fetched"), lesson);
    writer->SaveProject(QStringLiteral("another"), lesson);
    QVERIFY(waitIdle(*writer));
    QCOMPARE(writer->GetRequestResult(), 1);
    // Placed between window and server so that the answers can be cut off after one fetch has
    // succeeded on the same connection.
    MutingRelay relay;
    QVERIFY(relay.listen(m_server->port()));
    PxServerProperty server = m_server->entry(QStringLiteral("Relayed"));
    server.port = relay.port();
    m_form->clientsManager->append(server);
    // This fetch has to succeed: it leaves one open document and its bytes behind, and the failing
    // fetch must not reuse either.
    QCOMPARE(m_form->loadDocumentRemote(server, QStringLiteral("fetched")), short(0));
    QCOMPARE(m_form->projectsManager->documentsCount(), 1);

    // The connection still holds the bytes of that fetch; a project whose
    // fetch failed must never be opened from them.
    if (hang)
        relay.mute();
    PxScriptedDialogs steps({PxScriptedDialogs::click(Message, QStringLiteral("pushButton"))});
    QVERIFY(m_form->loadDocumentRemote(server, hang ? QStringLiteral("another") : QStringLiteral("missing")) < 0);
    QVERIFY(steps.done());
    QVERIFY2(steps.texts.first().contains(code), qPrintable(steps.texts.first()));
    QCOMPARE(m_form->projectsManager->documentsCount(), 1);
    // The document count alone would not show a replaced document, so the name of the one still
    // open is checked too.
    QCOMPARE(m_form->projectsManager->firstDocument()->fileName(), QStringLiteral("fetched"));
}

void tst_PxPlurexMainFormServer::failedReloadKeepsOpenCopy()
{
    requireServer();
    QVERIFY(m_serverUp);
    auto writer = connectedClient(m_server->port());
    QVERIFY(writer->IsConnected());
    QByteArray lesson = lessonArchive({QStringLiteral("First"), QStringLiteral("Second")});
    writer->SaveProject(QStringLiteral("vanishing"), lesson);
    QVERIFY(waitIdle(*writer));
    const PxServerProperty server = m_server->entry(QStringLiteral("Classroom"));
    QCOMPARE(m_form->loadDocumentRemote(server, QStringLiteral("vanishing")), short(0));
    // Shows by turning null if the reload deletes the document, where a plain pointer would
    // dangle.
    QPointer<PxDocument> open = m_form->projectsManager->firstDocument();
    // This page exists only in the open copy. Finding it at the end proves that the copy was
    // neither replaced nor fetched again.
    m_form->projectsManager->createPage(open, QStringLiteral("Unsaved"), QSizeF(800, 600), QString(), false);
    writer->DeleteProject(QStringLiteral("vanishing"));
    QVERIFY(waitIdle(*writer));

    // The notice names a project by its connection, so the test needs the same client object that
    // the window uses.
    PxTcpClient *client = m_form->clientsManager->getClientPointer(server.hostname, server.port, server.user);
    QVERIFY(client);
    // The reload is accepted, fails because the project is gone, and is then reported in two
    // messages, each of which has to be closed.
    PxScriptedDialogs steps({PxScriptedDialogs::click(Question, QStringLiteral("okBtn")),
                             PxScriptedDialogs::click(Message, QStringLiteral("pushButton")),
                             PxScriptedDialogs::click(Message, QStringLiteral("pushButton"))});
    // Called directly, so the test does not have to wait for a poll to notice the deletion.
    m_form->onFromServerDocumentChanged(client, QStringLiteral("vanishing"));
    QVERIFY(steps.done());
    QVERIFY(open);
    QCOMPARE(pageNames(open), QStringList({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Unsaved")}));
    QCOMPARE(m_form->projectsManager->documentsCount(), 1);
}

// A folder is put where the temporary copy should be written. Its inner folder keeps it from being
// empty, so it cannot be cleared away with a plain rmdir either.
void tst_PxPlurexMainFormServer::unwritableCopySendsNothing()
{
    requireServer();
    QVERIFY(m_serverUp);
    // The copy for the server cannot be written where a folder stands in its way.
    QVERIFY(QDir(m_data->path()).mkpath(QStringLiteral("toserver.tmp/inside")));
    PxDocument *doc = makeLesson();
    const PxServerProperty server = m_server->entry(QStringLiteral("Classroom"));
    PxTcpClient *client = m_form->clientsManager->getClientPointer(server.hostname, server.port, server.user);
    // Saving has to stop at the local copy, before anything is sent; the check below confirms that
    // the server stored nothing.
    QCOMPARE(m_form->internalSaveDocumentToServer(doc, client, QStringLiteral("blocked")), short(-4));
    QVERIFY(!QFile::exists(m_server->projectPath(QStringLiteral("blocked"))));
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
}

void tst_PxPlurexMainFormServer::waitBlocksInputAndDefersNotices_data()
{
    QTest::addColumn<bool>("localFile");
    QTest::newRow("another user changed the project") << false;
    QTest::newRow("another program changed a local file") << true;
}

void tst_PxPlurexMainFormServer::waitBlocksInputAndDefersNotices()
{
    QFETCH(bool, localFile);
    // A server that accepts connections and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    // The sockets are kept so that the connection stays open and the client has to run into its
    // time limit.
    QList<QTcpSocket *> accepted;
    // The lambda refers to local variables, so it must not outlive this function; it cannot,
    // because silent is a local too and its connections end with it.
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            accepted << socket;
    });
    PxServerProperty quiet;
    quiet.name = QStringLiteral("Quiet");
    quiet.hostname = QStringLiteral("127.0.0.1");
    quiet.port = silent.serverPort();
    quiet.user = User;
    m_form->clientsManager->append(quiet);
    PxTcpClient *client = m_form->clientsManager->getClientPointer(quiet.hostname, quiet.port, quiet.user);
    QVERIFY(client);

    // Made to look like a document opened from the quiet server, without any contact with it.
    // save() then goes to that server and does not ask for one.
    PxDocument *doc = makeLesson();
    PxDocumentServerInfo info;
    info.name = quiet.name;
    info.hostname = quiet.hostname;
    info.port = quiet.port;
    info.user = quiet.user;
    doc->setServerInfo(info);
    doc->setDestination(PxDocument::ServerDocument);
    doc->setFileName(QStringLiteral("quiet"));
    // The save must not delete the document it is working on, even though a notice about that
    // document arrives meanwhile.
    QPointer<PxDocument> guarded = doc;
    // A local document whose file another program changes meanwhile.
    const QString localPath = m_data->filePath(QStringLiteral("local.pxf"));
    PxDocument *local = nullptr;
    if (localFile) {
        local = m_form->projectsManager->createDocument(QStringLiteral("Local"), false);
        m_form->projectsManager->createPage(local, QStringLiteral("Page"), QSizeF(800, 600), QString(), false);
        QCOMPARE(m_form->projectsManager->saveDocument(local, localPath, PxProjectsManager::NativeFile, false), 0);
        local->setDestination(PxDocument::LocalDocument);
        local->setFileName(localPath);
        // Makes the server document current again, since save() is meant to act on it and not on
        // the local document just created.
        doc->firstLogicChildElement()->setCurrent();
    }
    // Null from the start in the row without a local file, which the check near the end allows
    // for.
    QPointer<PxDocument> guardedLocal = local;

    // While the window waits: a modal notice is up, and another user's change
    // of this very document arrives.
    QString modalDuringWait;
    // save() does not return while it waits, so the change has to be injected by a timer that
    // fires inside its event loop.
    QTimer during;
    during.setSingleShot(true);
    connect(&during, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Records "none" when no modal dialog is up; the comparison after the save then fails with
        // a readable value.
        modalDuringWait = modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("none");
        if (modal)
            pxSaveScreenshot(modal, QStringLiteral("server-wait"));
        if (localFile)
            m_form->onLocalDocumentFileChanged(localPath);
        else
            emit m_form->clientsManager->projectChanged(client, QStringLiteral("quiet"));
    });
    // 100 ms is far shorter than the three-second periods set in initTestCase(), so the timer
    // fires while the save is still waiting.
    during.start(100);

    // The order is part of the test: the failed save is reported first, and only then comes the
    // question about the change. The question is answered with no, so no document is reloaded.
    PxScriptedDialogs steps({PxScriptedDialogs::click(Message, QStringLiteral("pushButton")),
                             PxScriptedDialogs::click(Question, QStringLiteral("noBtn"))});
    QCOMPARE(m_form->save(), short(-5));
    // The progress dialog is modal, which is what keeps the user from working in the window during
    // the wait.
    QCOMPARE(modalDuringWait, QStringLiteral("PxProgressDlg"));
    QVERIFY(guarded);
    // The change is asked about once the save is over, not in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(steps.done(), 10000);
    QVERIFY2(steps.texts.first().contains(QStringLiteral("Connection with server lost.")),
             qPrintable(steps.texts.first()));
    const QString changed = localFile ? QStringLiteral("Project \"Local\" was changed by another user.")
                                      : QStringLiteral("Project \"Lesson\" was changed by another user.");
    QVERIFY2(steps.texts.last().contains(changed), qPrintable(steps.texts.last()));
    QVERIFY(guarded);
    // With a local file the guarded document must still be alive; without one the pointer was null
    // all along.
    QCOMPARE(guardedLocal.isNull(), !localFile);
    // Deletes the sockets while their server still exists. As they are its children, it would
    // otherwise delete them itself.
    qDeleteAll(accepted);
}

void tst_PxPlurexMainFormServer::failedLocalReloadIsReported()
{
    const QString path = m_data->filePath(QStringLiteral("lesson.pxf"));
    const QByteArray archive = lessonArchive({QStringLiteral("Intro"), QStringLiteral("Practice")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(archive), qint64(archive.size()));
    file.close();
    PxProjectsManager *pm = m_form->projectsManager;
    // Cuts the manager's own file notice off from the window, so rewriting the file below does not
    // raise a second question next to the one triggered by hand.
    disconnect(pm, &PxProjectsManager::documentLocalFileChanged, m_form, nullptr);
    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    QPointer<PxDocument> open = pm->firstDocument();

    // Another program leaves the file half-written.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Half an archive cannot be loaded as a lesson, which forces the reload to fail after the user
    // has agreed to it.
    QVERIFY(file.write(archive.left(archive.size() / 2)) > 0);
    file.close();
    // Agreeing to the reload comes first; the message that follows has to say that the open copy
    // was kept.
    PxScriptedDialogs steps({PxScriptedDialogs::click(Question, QStringLiteral("okBtn")),
                             PxScriptedDialogs::click(Message, QStringLiteral("pushButton"))});
    m_form->onLocalDocumentFileChanged(path);
    QVERIFY(steps.done());
    QVERIFY2(steps.texts.last().contains(QStringLiteral("The open copy is kept.")), qPrintable(steps.texts.last()));
    QVERIFY(open);
    QCOMPARE(pm->documentsCount(), 1);
    // The pages come from memory now, since the file on disk no longer holds a complete archive.
    QCOMPARE(pageNames(open), QStringList({QStringLiteral("Intro"), QStringLiteral("Practice")}));
}

void tst_PxPlurexMainFormServer::projectListBeyondTheBoundsOfRepliesIsRefused_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("reason");
    // Opens two elements before the nested ones, so 20 levels of x lie inside projectlist and
    // project and reach a depth of 22, beyond the 16 allowed. The row itself stays tiny, so size
    // cannot be the reason for the refusal.
    const QByteArray head = "<!DOCTYPE PxServer>\n<projectlist number=\"1\">\n <project name=\"deep\">";
    QTest::newRow("nested 20 deep") << head + QByteArray("<x>").repeated(20) + QByteArray("</x>").repeated(20)
                                               + "</project>\n</projectlist>\n"
                                    << "it is nested deeper than 16 levels";
    QByteArray many = "<!DOCTYPE PxServer>\n<projectlist number=\"80000\">\n";
    // Each line takes 220 bytes plus the digits of its number. 80000 lines make about 17.99
    // million bytes, above the 16,777,216 bytes of 16 MiB, and the nesting stays shallow.
    for (int i = 0; i < 80000; ++i)
        many += " <project name=\"" + QByteArray(200, 'n') + QByteArray::number(i) + "\"/>\n";
    many += "</projectlist>\n";
    QTest::newRow("17 MiB of projects") << many << "it is larger than 16 MiB";
}

// The list of a server's projects is a reply like the others, read within the fixed
// bounds of replies rather than those of a lesson file of its size: beyond them the
// teacher is told why, and no list is offered.
void tst_PxPlurexMainFormServer::projectListBeyondTheBoundsOfRepliesIsRefused()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, reason);
    ListingServer listing(list);
    // The client's debug log would hold the whole list.
    QLoggingCategory::setFilterRules(QStringLiteral("px.network.client.debug=false"));
    // Runs when the function is left, also when a failed check returns early, so the log filter
    // does not carry over to other tests.
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    // Only the account data is taken from this entry. The port is replaced below, so the test
    // works even if the server program never started.
    PxServerProperty server = m_server->entry(QStringLiteral("Listing"));
    server.port = listing.port();
    m_form->clientsManager->append(server);
    PxScriptedDialogs steps({PxScriptedDialogs::click(Message, QStringLiteral("pushButton"))});
    // With an empty project name the window has to fetch the list first to offer a choice, and the
    // refused list ends the call there.
    QVERIFY(m_form->loadDocumentRemote(server, QString()) < 0);
    // One request only: the client must not ask again after refusing the reply.
    QCOMPARE(listing.listsSent(), 1);
    QVERIFY(steps.done());
    QVERIFY2(steps.texts.first().contains(QStringLiteral("The list of the server's projects was not read: ") + reason),
             qPrintable(steps.texts.first()));
    // The script holds a single step, for the message. No project gets chosen and no document may
    // have been opened.
    QCOMPARE(m_form->projectsManager->documentsCount(), 0);
}

// QTEST_MAIN creates the QApplication that the window and its dialogs need. The generated code for
// the Q_OBJECT class above is included right after it.
QTEST_MAIN(tst_PxPlurexMainFormServer)
#include "tst_pxplurexmainformserver.moc"
