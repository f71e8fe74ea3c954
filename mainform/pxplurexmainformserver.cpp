// Page and element templates, and documents saved to and opened from
// classroom servers.

#include "pxplurexmainform.h"
#include "pxeditorlogging.h"

#include <algorithm>

#include <QDate>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QListWidget>
#include <QPointer>
#include <QScreen>

#include "pxclientsmanager.h"
#include "pxdocument.h"
#include "pxhistorymanager.h"
#include "pxprogressdlg.h"
#include "pxprojectsmanager.h"
#include "pxpeerlimits.h"
#include "pxprotocolxml.h"
#include "pxquestiondlg.h"
#include "pxreadfailure.h"
#include "pxselectdocumensdlg.h"
#include "pxselectdocumentnamedlg.h"
#include "pxservermanager.h"
#include "pxstylemanager.h"
#include "pxtcpclient.h"

namespace {
// A name of 30 characters still passes and one of 31 is refused. The count is QString::size(),
// which is in UTF-16 units.
const int MaxProjectNameLength = 30;
// waitForServer() does not tell how a request ended. Its result code is compared with this value,
// and any other code counts as a failure.
const int RequestSucceeded = 1;
const int WriteDenied = -1050;
// fetchToTemporaryFile() compares this with the command number that comes with an answer, to be
// sure that the answer belongs to a project fetch.
const int FetchCommand = 21;
// Block size in bytes, 1 MiB, for reading a file from disk in readWholeFile(). The bytes are still
// gathered into one array.
const qint64 SendChunk = 1048576;
const qint64 FetchWriteChunk = 4096;

// Runs a function when the scope ends, however it is left.
template <typename F>
class ScopeExit
{
public:
    // The type of the function is deduced from the argument, so a lambda can be passed without
    // naming F.
    explicit ScopeExit(F f)
        : m_f(f)
    {
    }
    ~ScopeExit() { m_f(); }
    // A copy would run the function a second time, and the count of server operations would go
    // down twice for one operation.
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    F m_f;
};

// The letters, digits and underscore a project name may hold, looked up in lower case.
bool isAllowedNameCharacter(QChar c)
{
    // Lowering the case first lets one range serve both cases: U+0416 becomes U+0436 and passes.
    // U+0451 is tested by itself because it lies outside the range that ends at U+044F.
    const QChar lower = c.toLower();
    const ushort u = lower.unicode();
    return lower == QLatin1Char('_') || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z')
           || (u >= 0x0430 && u <= 0x044F) || u == 0x0451;
}

PxServerProperty propertyOf(const PxDocumentServerInfo &info)
{
    // This and serverInfoOf() are inverses and copy the same five fields. A field added to one
    // needs its line in the other, or it is lost on the way between a document and its connection.
    PxServerProperty p;
    p.name = info.name;
    p.hostname = info.hostname;
    p.port = info.port;
    p.user = info.user;
    p.password = info.password;
    return p;
}

PxDocumentServerInfo serverInfoOf(const PxServerProperty &p)
{
    PxDocumentServerInfo info;
    info.name = p.name;
    info.hostname = p.hostname;
    info.port = p.port;
    info.user = p.user;
    info.password = p.password;
    return info;
}

QString temporaryPath(const QString &folder, const char *name)
{
    // The name is fixed, so the file left by one operation is replaced by the next one that uses
    // the same name.
    return folder + QLatin1Char('/') + QLatin1String(name);
}

// The whole file, read in blocks; false when it cannot be read completely.
bool readWholeFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file of 2.5 MiB arrives in blocks of 1, 1 and 0.5 MiB. An empty block before the end means
    // that reading failed, and without that test the loop would never finish.
    while (!file.atEnd()) {
        const QByteArray block = file.read(SendChunk);
        if (block.isEmpty())
            return false;
        bytes.append(block);
    }
    // Comparing the sizes catches a file that ended early or changed its length during the
    // reading. An empty file counts as read, so the caller tests for empty bytes itself.
    return file.error() == QFileDevice::NoError && bytes.size() == file.size();
}

// Writes the bytes in blocks; false on the first block that is not written whole.
bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (QFile::exists(path))
        QFile::remove(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // For 10000 bytes the blocks are 4096, 4096 and 1808.
    for (qint64 at = 0; at < bytes.size(); at += FetchWriteChunk) {
        const qint64 size = qMin(FetchWriteChunk, qint64(bytes.size()) - at);
        if (file.write(bytes.constData() + at, size) != size)
            return false;
    }
    // QFile buffers what is written, so an error such as a full disk may show up only when the
    // buffer is flushed.
    return file.flush() && file.error() == QFileDevice::NoError;
}
} // namespace

void PxPlurexMainForm::registerSharingCommands()
{
    // These entries go into the table that registerItemCommands() fills too, so the numbers must
    // differ from the ones used there.
    m_commands[131] = &PxPlurexMainForm::cmdLoadSlideTemplate;
    m_commands[132] = &PxPlurexMainForm::cmdSaveSlideTemplate;
    m_commands[133] = &PxPlurexMainForm::cmdLoadElementTemplate;
    m_commands[134] = &PxPlurexMainForm::cmdSaveElementTemplate;
}

// ---- Records and names -----------------------------------------------------------------

QString PxPlurexMainForm::serverDocumentHistoryRecord(const QString &projectName, const PxServerProperty &server)
{
    // A record is one line of fields separated by tabs and is read by position, so the empty field
    // has to stay and a field must not contain a tab. The password is not written.
    const QStringList fields{QStringLiteral("#$#"), projectName, server.name, server.hostname,
                             QString::number(server.port), server.user, QString(),
                             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))};
    return fields.join(QLatin1Char('\t'));
}

QString PxPlurexMainForm::serverHistoryRecord(const PxServerProperty &server)
{
    // The marker in front tells a server's record from a document's. There is no project name
    // here, and the year has two digits instead of four.
    const QStringList fields{QStringLiteral("#L#"), server.name, server.hostname, QString::number(server.port),
                             server.user, QString(), QDate::currentDate().toString(QStringLiteral("dd.MM.yy"))};
    return fields.join(QLatin1Char('\t'));
}

short PxPlurexMainForm::checkServerProjectName(const QString &name, QString *message)
{
    QString text;
    short result = 0;
    // The first rule that fails decides the code: -12 for length, -13 for a character and -14 for
    // an empty name. An allowed name gives 0 and an empty message.
    if (name.size() > MaxProjectNameLength) {
        text = tr("Name is too long! The project is not saved!");
        result = -12;
    }
    // The loop is skipped when the length has already failed and stops at the first bad character:
    // "my lesson" gives -13 because of the space at index 2.
    for (int i = 0; result == 0 && i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (isAllowedNameCharacter(c))
            continue;
        // A space gets a message of its own, since a blank between quotes would be hard to see.
        text = c == QLatin1Char(' ') ? tr("The project name contains an invalid character - space")
                                     : tr("The project name contains an invalid character - '%1'").arg(c);
        result = -13;
    }
    if (result == 0 && name.isEmpty()) {
        text = tr("Name is not selected, the project is not saved!");
        result = -14;
    }
    if (message)
        *message = text;
    return result;
}

// ---- Waiting for a server ------------------------------------------------------------

// Pumps the event loop until the connection has answered or given up. The
// modal wait notice keeps the user's input away from the window meanwhile.
bool PxPlurexMainForm::waitForServer(PxTcpClient *clientArg, QWidget *progressArg, const QString &message)
{
    // Events handled during the wait can delete the connection. The guarded pointer then becomes
    // null, and the loop ends instead of asking a deleted object.
    QPointer<PxTcpClient> client = clientArg;
    // Without a progress dialog, or with a widget of another class, the wait goes on without a
    // notice.
    auto *progress = qobject_cast<PxProgressDlg *>(progressArg);
    if (progress) {
        progress->setMessage(message);
        progress->setModal(true);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The notice is centred by its own size: on a screen of 1920 x 1080 at the origin, a
        // dialog of 400 x 200 goes to 759, 439.
        progress->move(screen.center() - QPoint(progress->width() / 2, progress->height() / 2));
        progress->show();
    }
    // WaitForMoreEvents puts the thread to sleep until something arrives, so the wait does not
    // keep the processor busy.
    while (client && client->RequestIsProcessing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (progress)
        progress->hide();
    // True says only that the connection object still exists. Whether it is connected, or how the
    // request ended, has to be asked afterwards.
    return !client.isNull();
}

bool PxPlurexMainForm::isKnownClient(PxTcpClient *client) const
{
    if (!client || !clientsManager)
        return false;
    // The pointer may belong to a connection that is already deleted, so it is only compared with
    // the manager's own pointers and never followed.
    for (int i = 0; i < clientsManager->total(); ++i) {
        const PxServerProperty p = clientsManager->getParamFromNum(i);
        if (clientsManager->getClientPointer(p.hostname, p.port, p.user) == client)
            return true;
    }
    return false;
}

// A change notice is kept for later while a server operation runs: answering
// it could delete the document that operation is using.
bool PxPlurexMainForm::deferWhileServerBusy(const QString &localPath)
{
    // True means that the notice has been stored and the caller must leave it alone. Only the path
    // is filled in, and by that replayDeferredChanges() tells a local file from a server project.
    if (m_serverOperations == 0)
        return false;
    DeferredChange change;
    change.path = localPath;
    m_deferredChanges.append(change);
    return true;
}

void PxPlurexMainForm::endServerOperation()
{
    // Operations nest: saveToRemote() counts 1 and internalSaveDocumentToServer() inside it 2, and
    // the stored notices are released when the count is back to 0.
    if (--m_serverOperations > 0 || m_deferredChanges.isEmpty())
        return;
    // The call is queued because this runs from a ScopeExit at the end of an operation. The replay
    // may open dialogs and delete documents, so it waits until that operation has returned.
    QMetaObject::invokeMethod(this, [this] { replayDeferredChanges(); }, Qt::QueuedConnection);
}

void PxPlurexMainForm::replayDeferredChanges()
{
    // Another operation may have begun between the queued call and now. The notices stay stored,
    // and the end of that operation queues the replay again.
    if (m_serverOperations > 0)
        return;
    QVector<DeferredChange> changes;
    // The handlers below can run server operations of their own and store new notices. Taking the
    // list out first keeps the loop apart from those additions.
    changes.swap(m_deferredChanges);
    QVector<DeferredChange> done;
    for (const DeferredChange &change : qAsConst(changes)) {
        // Several notices about the same file or the same project on the same connection are
        // answered once, so two changes during one save lead to one question.
        const bool repeated = std::any_of(done.cbegin(), done.cend(), [&](const DeferredChange &d) {
            return d.path == change.path && d.project == change.project && d.server.hostname == change.server.hostname
                   && d.server.port == change.server.port && d.server.user == change.server.user;
        });
        if (repeated)
            continue;
        done.append(change);
        if (!change.path.isEmpty()) {
            onLocalDocumentFileChanged(change.path);
        } else if (clientsManager) {
            const PxServerProperty &s = change.server;
            // The notice holds the server's properties, not a pointer, and the connection is
            // looked up again here. If it has left the list meanwhile, the handler rejects it.
            onFromServerDocumentChanged(clientsManager->getClientPointer(s.hostname, s.port, s.user), change.project);
        }
    }
}

// ---- Saving to a server ------------------------------------------------------------------

short PxPlurexMainForm::internalSaveDocumentToServer(PxDocument *documentArg, PxTcpClient *clientArg, QString name)
{
    // Returns 0 when the server has taken the project. Otherwise -1, -2 and -3 stand for a missing
    // manager, document or connection, -4 for a local copy that could not be written or read, -5
    // for a lost connection and -6 for a refusal by the server.
    if (!projectsManager)
        return -1;
    if (!documentArg)
        return -2;
    if (!clientArg) {
        qCDebug(pxEditor) << "PxPlurexMainForm::internalSaveDocumentToServer() > Client not found in manager!";
        return -3;
    }
    ++m_serverOperations;
    // Declared before the other locals, this is destroyed after them, so the operation counts as
    // running until the progress dialog is gone.
    ScopeExit operation([this] { endServerOperation(); });
    // Waiting for the server handles events, and these may delete the document or the connection.
    // Both are held in guarded pointers and tested again after each wait.
    QPointer<PxDocument> document = documentArg;
    QPointer<PxTcpClient> client = clientArg;
    bool cancel = false;
    PxProgressDlg progress(&cancel, this);
    progress.disableButtons(true);

    const QString tmp = temporaryPath(userDataDir, "toserver.tmp");
    if (QFile::exists(tmp))
        QFile::remove(tmp);
    // The name is read before saving, while the document is known to exist; it is needed
    // afterwards to restore the watch.
    const QString watched = document->fileName();
    const int written = projectsManager->saveDocument(document, tmp, PxProjectsManager::NativeFile, false);
    // The copy for the server is no document file of its own: the watch stays
    // on the file the document belongs to.
    if (QFileSystemWatcher *watcher = projectsManager->fileWatcher()) {
        watcher->removePath(tmp);
        // The watch is renewed only for a local document whose file exists and is not being
        // watched already. A server document's file name is a project name and no path on this
        // disk.
        if (document && document->destination() == PxDocument::LocalDocument && QFileInfo::exists(watched)
            && !watcher->files().contains(watched))
            watcher->addPath(watched);
    }
    if (written != 0 || !document) {
        qCDebug(pxEditor) << "PxPlurexMainForm::internalSaveDocumentToServer() > Save in tmp for server ERROR! Code: "
                 << written;
        QFile::remove(tmp);
        // The two causes are kept apart: -4 if the copy could not be written, -2 if the document
        // disappeared during the save.
        return document ? -4 : -2;
    }

    if (!client->IsConnected()) {
        client->ConnectToServer();
        waitForServer(client, &progress, tr("Connecting to the server..."));
    }
    // The pointer is tested before the connection, since the wait above may have ended because the
    // object was deleted.
    if (!client || !client->IsConnected()) {
        PxQuestionDlg message(this);
        message.setMessage(tr("Connection with server lost. Please, try later."));
        message.exec();
        qCDebug(pxEditor) << "PxPlurexMainForm::internalSaveDocumentToServer() > Client is not connected to server!";
        return -5;
    }
    // The server enters the history only after a connection has been made, so one that cannot be
    // reached leaves no record.
    libsHistory->addToHistory(serverHistoryRecord(client->GetPxServerProperty()));

    // Nothing is sent unless the whole document could be read back.
    QByteArray bytes;
    const bool read = readWholeFile(tmp, bytes);
    if (!read || bytes.isEmpty()) {
        qCDebug(pxEditor) << "PxPlurexMainForm::internalSaveDocumentToServer() > the copy for the server cannot be read";
        QFile::remove(tmp);
        return -4;
    }
    client->SaveProject(name, bytes);
    // This function's hold on the bytes is given up before the wait, which can be long for a large
    // document.
    bytes.clear();
    if (!waitForServer(client, &progress, tr("Sending file to the server..."))) {
        QFile::remove(tmp);
        return -5;
    }
    // The result is read only after waitForServer() has returned true, because the connection
    // object has to exist for it.
    const int code = client->GetRequestResult();
    if (code == RequestSucceeded) {
        QFile::remove(tmp);
        return 0;
    }
    {
        PxQuestionDlg message(this);
        // Missing rights get a message of their own, and other codes are shown as a number. Both
        // cases return -6, so the caller cannot tell them apart.
        message.setMessage(code == WriteDenied ? tr("You have no right to edit it!")
                                               : tr("The file can't be saved to the server. Error code: %1").arg(code));
        message.exec();
    }
    QFile::remove(tmp);
    return -6;
}

short PxPlurexMainForm::saveToRemote()
{
    // The steps are choosing a server, asking for a name, checking it and sending the document.
    // Only after a successful send does the document become one of that server, so a failure
    // leaves its destination and name as they were.
    if (!projectsManager || !projectsManager->currentDocument() || !clientsManager)
        return -15;
    ++m_serverOperations;
    ScopeExit operation([this] { endServerOperation(); });
    QPointer<PxDocument> document = projectsManager->currentDocument();

    PxServerProperty chosen;
    {
        PxServerManager servers(this);
        servers.setStyleSheet(styleManager->style());
        servers.setClientsManager(clientsManager);
        if (servers.exec() == 0) {
            PxQuestionDlg message(this);
            message.setStyleSheet(styleManager->style());
            message.setMessage(tr("Server not selected. Project save fail."));
            message.exec();
            return -11;
        }
        // The properties are copied out while the dialog still exists, since it is destroyed at
        // the end of the block.
        chosen = servers.GetCurSrvProp();
    }
    // The dialog gives properties, not a connection. The connection is found by host, port and
    // user, and there may be none, in which case the result is -22.
    QPointer<PxTcpClient> client =
        clientsManager->getClientFromId(clientsManager->getId(chosen.hostname, chosen.port, chosen.user));
    if (!client)
        return -22;

    QString name;
    {
        PxSelectDocumentNameDlg nameDlg(this);
        nameDlg.setStyleSheet(styleManager->style());
        nameDlg.setModal(true);
        if (nameDlg.exec() == 0)
            return -16;
        name = nameDlg.text();
    }
    QString refusal;
    // The check comes before anything is written or sent. Its codes, -12 to -14, are passed on
    // unchanged, and the reason is shown here.
    const short check = checkServerProjectName(name, &refusal);
    if (check != 0) {
        showMessage(refusal);
        return check;
    }
    // The dialogs above ran event loops of their own, so the document and the connection may have
    // gone since they were first looked up.
    if (!document)
        return -15;
    if (!client)
        return -22;

    const short result = internalSaveDocumentToServer(document, client, name);
    if (result != 0 || !document || !client)
        return result;
    const PxServerProperty server = client->GetPxServerProperty();
    // saveServerDocument() later finds the connection through this server information and uses the
    // file name as the project name, so destination, information and name have to be set together.
    document->setDestination(PxDocument::ServerDocument);
    document->setServerInfo(serverInfoOf(server));
    document->setFileName(name);
    if (document->destination() == PxDocument::ServerDocument)
        openHistory->addToHistory(serverDocumentHistoryRecord(name, server));
    return 0;
}

// The server branch of save: the document goes back to its server under its name.
short PxPlurexMainForm::saveServerDocument(PxDocument *documentArg)
{
    if (!clientsManager || !documentArg)
        return -20;
    QPointer<PxDocument> document = documentArg;
    // The information is copied before the save, because it is needed for the history record after
    // a wait in which the document may be deleted.
    const PxDocumentServerInfo info = document->serverInfo();
    PxTcpClient *client = clientsManager->getClientFromId(clientsManager->getId(info.hostname, info.port, info.user));
    if (!client)
        return -20;
    const QString name = document->fileName();
    const short result = internalSaveDocumentToServer(document, client, name);
    if (result != 0)
        return result;
    // The save itself has succeeded at this point. If the document was closed meanwhile, only its
    // name and the history record are left out.
    if (document) {
        document->setFileName(name);
        openHistory->addToHistory(serverDocumentHistoryRecord(QFileInfo(name).baseName(), propertyOf(info)));
    }
    return 0;
}

// ---- Opening from a server -----------------------------------------------------------------

void PxPlurexMainForm::cmdOpenFromServer()
{
    if (!clientsManager)
        return;
    PxServerProperty chosen;
    {
        PxServerManager servers(this);
        servers.setStyleSheet(styleManager->style());
        servers.setClientsManager(clientsManager);
        if (servers.exec() == 0)
            return;
        chosen = servers.GetCurSrvProp();
    }
    // Clearing the stored failure first makes sure that withReadFailure() adds nothing left over
    // from an earlier attempt.
    PxReadFailure::clear();
    // The empty name makes the loading code fetch the server's list and let the user choose a
    // project.
    const short result = loadDocumentRemote(chosen, QString());
    if (result != 0)
        showMessage(withReadFailure(tr("Project can't be loaded. Error code: %1").arg(result)));
}

short PxPlurexMainForm::loadDocumentRemote(PxServerProperty server, QString name)
{
    // No copy has been agreed on, so openRemoteDocument() asks the user itself before it replaces
    // an open one.
    return openRemoteDocument(server, name, nullptr);
}

// Opens a project of a server. agreedCopy is an open copy the user has
// already agreed to replace; whatever copy is replaced stays open until the
// new one has been loaded.
short PxPlurexMainForm::openRemoteDocument(PxServerProperty server, QString name, PxDocument *agreedCopy)
{
    if (!clientsManager)
        return -1;
    // The connection is looked up first, before the operation is counted, so this early return has
    // nothing to undo.
    QPointer<PxTcpClient> client =
        clientsManager->getClientFromId(clientsManager->getId(server.hostname, server.port, server.user));
    if (!client) {
        showMessage(tr("The connection to the server is lost. The document can't be loaded."));
        return -1;
    }
    ++m_serverOperations;
    ScopeExit operation([this] { endServerOperation(); });
    // Held as a guarded pointer because the waits and dialogs below can close this copy. It then
    // becomes null and is not deleted a second time at the end.
    QPointer<PxDocument> openCopy = agreedCopy;
    bool cancel = false;
    PxProgressDlg progress(&cancel, this);
    progress.disableButtons(true);

    if (!client->IsConnected()) {
        client->ConnectToServer();
        waitForServer(client, &progress, tr("Connecting to the server..."));
        if (!client || !client->IsConnected()) {
            showMessage(tr("Connection with server lost. Please, try later."));
            return -5;
        }
    }
    // Read from the live connection and kept by value, so the document can be given its server's
    // data even if the connection is deleted later.
    const PxServerProperty connection = client->GetPxServerProperty();
    libsHistory->addToHistory(serverHistoryRecord(server));

    // With a name given, the list is skipped and the project is fetched directly.
    if (name.isEmpty()) {
        client->GetProjectsList();
        if (!waitForServer(client, &progress, tr("Getting the list of projects...")))
            return -6;
        unsigned command = 0;
        QByteArray body;
        const int code = client->GetRequestResult(command, body);
        if (code != RequestSucceeded) {
            showMessage(code == WriteDenied ? tr("You have no right to edit it!")
                                            : tr("The file can't be loaded from the server. Error code: %1").arg(code));
            return -6;
        }
        if (body.isEmpty())
            return -7;
        PxSelectDocumensDlg list(this);
        list.setStyleSheet(styleManager->style());
        // The list is a server's reply: read within the fixed bounds of replies.
        QDomDocument xml;
        PxXmlRefusal refusal;
        if (!PxProtocolXml::readBody(xml, body, PxPeerLimits::replyBounds(), &refusal)) {
            qCWarning(pxEditor).noquote() << "Projects list not read:" << refusal.text();
            showMessage(refusal.isNull() ? tr("Document has wrong format or corrupted.")
                                         : tr("The list of the server's projects was not read: %1.")
                                               .arg(refusal.userText()));
            return -8;
        }
        QFont font(QStringLiteral("Arial"));
        font.setWeight(75);
        // The size is cut to a whole number and never falls below 1, as a font needs a positive
        // point size. With coefficients of 1.5 and 1.25, 10 becomes 12.
        font.setPointSize(qMax(1, int(10 * getResolutioinCoefficient() / getDpiCoefficient())));
        // Only direct children of the root with this tag are listed, in the order of the reply. An
        // entry without a name attribute is shown as "unnamed".
        for (QDomElement e = xml.documentElement().firstChildElement(QStringLiteral("project")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("project"))) {
            auto *row = new QListWidgetItem(e.attribute(QStringLiteral("name"), QStringLiteral("unnamed")));
            row->setFont(font);
            list.docsList()->addItem(row);
        }
        // The first row is made current so that the user can accept the list at once; in an empty
        // list there is still no current item.
        list.docsList()->setCurrentRow(0);
        if (list.exec() != 1)
            return -9;
        const QList<QListWidgetItem *> selected = list.docsList()->selectedItems();
        if (!selected.isEmpty()) {
            name = selected.first()->text();
        } else if (!list.docsList()->currentItem()) {
            showMessage(QStringLiteral("Document is not select!"));
            return -9;
        }
        if (name.isEmpty()) {
            showMessage(tr("Document has wrong format or corrupted."));
            return -99;
        }
        // The list was open for as long as the user liked, and the connection may have been
        // removed in that time.
        if (!client)
            return -1;
    }

    const PxDocumentServerInfo info = serverInfoOf(connection);
    // A copy agreed on beforehand skips the question. If that copy was closed during the waits
    // above, the pointer is null and the search is made after all.
    if (!openCopy) {
        PxDocument *found = projectsManager ? projectsManager->findRemoteDocument(name, info) : nullptr;
        if (found && client->ProjectIsOpen(name)) {
            if (askAccept(tr("Reopening a project"),
                          tr("This project is already open.\nAll unsaved changes will be lost.\nContinue?"), false)
                != 1)
                return -10;
            // The copy is only noted here. It is deleted further down, once the new document has
            // been loaded, so a failed fetch leaves the user's open copy in place.
            openCopy = found;
        }
    }
    if (!client)
        return -1;

    // The project goes through a file on disk because loadDocument() reads from a path.
    const short fetched = fetchToTemporaryFile(client, name, &progress);
    if (fetched != 0)
        return fetched;

    progress.setMessage(tr("Loading document from server. Please wait."));
    // waitForServer() has hidden the notice after the fetch, so it is shown again for the loading.
    progress.show();
    short result = 0;
    PxDocument *doc = loadFetchedDocument(name, connection, result);
    progress.hide();
    if (!doc)
        return result;
    if (doc->destination() != PxDocument::ServerDocument) {
        deleteDocument(doc);
        return 0;
    }
    openHistory->addToHistory(serverDocumentHistoryRecord(doc->fileName(), propertyOf(doc->serverInfo())));
    // The comparison keeps the document just loaded from being deleted if it is the very one that
    // was to be replaced.
    if (openCopy && openCopy != doc)
        deleteDocument(openCopy);
    onDocumentAdded(doc);
    onDocumentLoaded(doc);
    return 0;
}

// Fetches the project into "fromserver.tmp": 0, or the code of the failure,
// which has been shown when the server reported it.
short PxPlurexMainForm::fetchToTemporaryFile(PxTcpClient *clientArg, const QString &name, QWidget *progress)
{
    // Code -7 covers a connection that has gone, a failed or foreign answer and an empty body; -10
    // means that the temporary file could not be written.
    QPointer<PxTcpClient> client = clientArg;
    client->GetProject(name);
    if (!waitForServer(client, progress, tr("Getting the project from the server...")))
        return -7;
    unsigned command = 0;
    QByteArray body;
    const int code = client->GetRequestResult(command, body);
    // A failed fetch leaves the bytes of an earlier answer behind: they are
    // never taken for this project.
    if (code != RequestSucceeded || command != unsigned(FetchCommand)) {
        PxQuestionDlg message(this);
        message.setMessage(tr("The file can't be loaded from the server. Error code: %1").arg(code));
        message.exec();
        return -7;
    }
    if (body.isEmpty())
        return -7;
    // The file is written only after the answer has passed the tests above, so a failed fetch does
    // not overwrite it.
    if (!writeWholeFile(temporaryPath(userDataDir, "fromserver.tmp"), body))
        return -10;
    return 0;
}

PxDocument *PxPlurexMainForm::loadFetchedDocument(const QString &name, const PxServerProperty &server, short &result)
{
    short error = 0;
    bool cancel = false;
    // The document gets the project name and the server's data from the caller, since the path
    // names just the temporary file.
    PxDocument *doc = projectsManager ? projectsManager->loadDocument(temporaryPath(userDataDir, "fromserver.tmp"),
                                                                      name, serverInfoOf(server),
                                                                      PxProjectsManager::NativeFile, error, cancel,
                                                                      true)
                                      : nullptr;
    // Both conditions must hold: a document that comes with an error is deleted below, and a
    // missing document counts as a failure even when the error is 0.
    if (error == 0 && doc) {
        result = 0;
        return doc;
    }
    if (doc)
        deleteDocument(doc);
    PxQuestionDlg message(this);
    message.setMessage(tr("Document has wrong format or corrupted."));
    message.exec();
    // The code is meaningful to the caller together with the null return; the user has already
    // seen the message by then.
    result = -99;
    return nullptr;
}

void PxPlurexMainForm::onFromServerDocumentChanged(PxTcpClient *client, QString name)
{
    // The notice is queued: the connection may have left the list since.
    if (!projectsManager || !isKnownClient(client))
        return;
    // The connection is asked for its properties only after isKnownClient() has found it in the
    // list, as the pointer might be stale before that.
    const PxServerProperty server = client->GetPxServerProperty();
    if (m_serverOperations > 0) {
        DeferredChange change;
        // The properties are stored in place of the pointer, which might no longer be valid when
        // the notice is replayed.
        change.server = server;
        change.project = name;
        m_deferredChanges.append(change);
        return;
    }
    // A change to a project that is not open here concerns nobody, and the notice is dropped
    // without a message.
    QPointer<PxDocument> open = projectsManager->findRemoteDocument(name, serverInfoOf(server));
    if (!open)
        return;
    const QString documentName = open->name();
    // The question is asked first and the document tested after it, because the user or another
    // event may have closed the copy while the question was open.
    if (askAccept(projectChangedText(documentName, false), projectChangedText(documentName, true), false) != 1
        || !open)
        return;
    PxReadFailure::clear();
    // Passing the open copy tells openRemoteDocument() that the user has agreed, so the question
    // about unsaved changes is not asked twice.
    const short result = openRemoteDocument(server, name, open);
    if (result != 0)
        showMessage(withReadFailure(tr("Project can't be loaded. Error code: %1").arg(result)));
}
