/*
 * Runs three POST exchanges with the web service as blocking calls: version check, update download
 * and log upload. Each creates a fresh PxHttpClient, passes the host step, sends its request,
 * waits in a local event loop and checks the answer's head; a scope guard then releases the
 * client. The client's requestFinished signal reaches onRequestFinished, which sets the flag, id
 * and error that the waiting side reads. Deadlines count from m_started, so each step restarts the
 * clock before it waits. The flags must be cleared before a step is issued, or its completion
 * could be lost.
 */
#include "pxhttpassistance.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "pxhttpclient.h"
#include "pxhttprequestheader.h"
#include "pxprojectsziplib.h"
#include "pxhttpserviceslogging.h"

namespace {

const char kVersionPath[] = "/be/launcher/version/";
const char kUpdatePath[] = "/be/launcher/update/";
const char kLoggerPath[] = "/be/launcher/logger/";
const char kBoundary[] = "AaB03x";
const char kArchiveSuffix[] = ".zip";
// How often a wait looks at the caller's cancel flag, which nobody signals.
const int kCancelPollMs = 20;

// Percent-encoding keeps a value from breaking the form: an '&' or '=' inside it would otherwise
// start a new field or split this one. A version of "1.2 b" becomes "version=1.2%20b". The name
// goes in as it is, so it must need no encoding.
QByteArray formField(const char *name, const QString &value)
{
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

PxHttpRequestHeader launcherHeader(const char *path, const QString &host)
{
    PxHttpRequestHeader header(QStringLiteral("POST"), QLatin1String(path), 1, 1);
    header.setValue(QStringLiteral("Host"), host);
    header.setValue(QStringLiteral("User-Agent"), QStringLiteral("User Agent"));
    header.setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    return header;
}

QByteArray productAndOs(PxUtils::ProductTypes edition, PxUtils::OsTypes os)
{
    return formField("product", PxUtils::getNameStringFromProductType(edition)) + '&'
           + formField("os", PxUtils::getNameFromOsType(os));
}

} // namespace

PxHttpAssistance::PxHttpAssistance(QString host, quint16 port, QObject *parent)
    : QObject(parent), m_host(host), m_port(port)
{
    setClock(Clock());
}

void PxHttpAssistance::setClock(Clock clock)
{
    if (!clock) {
        // The steady clock doesn't jump when the system time is changed, so a deadline can't pass
        // early or be pushed back by that.
        clock = [] {
            using namespace std::chrono;
            return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    }
    m_clock = std::move(clock);
    restartClock();
}

void PxHttpAssistance::restartClock()
{
    m_started = m_clock();
}

PxHttpAssistance::~PxHttpAssistance()
{
    releaseClient();
}

// Two tests must both pass: a pattern for the permitted characters, then QUrl in strict mode for
// the structure. The name pattern takes 1 to 253 characters (1 + 251 + 1) that begin and end with
// a letter or digit. An empty host fits neither pattern and is refused.
bool PxHttpAssistance::isValidHost(const QString &host)
{
    // Anchored whole: "$" alone would let a trailing line feed through.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9](?:[A-Za-z0-9._-]{0,251}[A-Za-z0-9])?")));
    static const QRegularExpression ipv6(
        QRegularExpression::anchoredPattern(QStringLiteral("\\[[0-9A-Fa-f:.]{2,45}\\]")));
    if (!name.match(host).hasMatch() && !ipv6.match(host).hasMatch())
        return false;
    const QUrl url(QStringLiteral("http://") + host + QLatin1Char('/'), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() && url.port() < 0;
}

QString PxHttpAssistance::currentLogFileName()
{
    return QDate::currentDate().toString(QStringLiteral("yy.MM.dd")) + QStringLiteral(".log");
}

QString PxHttpAssistance::strFromCode(quint16 code)
{
    Q_UNUSED(code)
    return QString();
}

// An earlier client is aborted and deleted first, so its late signals can't be taken for those of
// the new request.
qint16 PxHttpAssistance::createClient()
{
    restartClock();
    releaseClient();
    m_client = new PxHttpClient();
    connect(m_client, &PxHttpClient::requestFinished, this, &PxHttpAssistance::onRequestFinished);
    return m_client ? Success : NoClient;
}

// May be called repeatedly, as the scope guards and the destructor do: the pointer is cleared
// after the delete, and a null one returns at once.
void PxHttpAssistance::releaseClient()
{
    if (!m_client)
        return;
    m_client->abort();
    delete m_client;
    m_client = nullptr;
}

void PxHttpAssistance::clearFinished()
{
    m_finished = false;
    m_finishedId = -1;
    m_error = 0;
}

// Host check and host step, shared by every request operation.
qint16 PxHttpAssistance::prepareHost(quint16 timeoutMs, bool &cancel)
{
    if (!isValidHost(m_host)) {
        qCDebug(pxHttp) << "PxHttpAssistance:" << "refusing service host" << m_host;
        return InvalidHost;
    }
    clearFinished();
    // setHost opens no connection; it reports completion from a zero timer, so the flags change
    // only once waitFor runs events.
    const int id = m_client->setHost(m_host, m_port);
    restartClock();
    const qint16 waited = waitFor(id, timeoutMs, cancel);
    if (waited != Success)
        return waited;
    if (m_error == 1)
        return ClientError;
    const PxHttpResponseHeader response = m_client->lastResponse();
    if (response.isValid())
        qCDebug(pxHttp) << "#MUSTREMOVED# Http Response: " << response.toString();
    m_client->readAll();
    clearFinished();
    return Success;
}

// Runs a local event loop until the request id is reported finished, the
// caller's cancel flag is up or the activity clock reaches the time-out.
qint16 PxHttpAssistance::waitFor(int id, quint16 timeoutMs, bool &cancel)
{
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    // onRequestFinished was connected first, in createClient, so the flags are already set when
    // this connection ends the loop.
    connect(m_client, &PxHttpClient::requestFinished, &loop, &QEventLoop::quit);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (;;) {
        // The order of the checks decides ties: a raised cancel flag wins over the deadline, and
        // the deadline over a finished request. A time-out of 0 therefore gives TimedOut even if
        // the request is done.
        if (cancel)
            return Cancelled;
        const qint64 elapsed = m_clock() - m_started;
        if (elapsed >= timeoutMs)
            return TimedOut;
        if (m_finished && m_finishedId == id) {
            restartClock();
            return Success;
        }
        // Sleeps for the shorter of the poll interval and the time left: with a time-out of 5000
        // and 4990 elapsed that is 10 ms, with 100 elapsed it is 20 ms. Whatever ends the loop,
        // the checks above decide what happened.
        wake.start(int(qMin<qint64>(timeoutMs - elapsed, kCancelPollMs)));
        loop.exec();
    }
}

// Success here says only that the exchange ended without a client failure; the answer's head still
// has to go through takeAcceptedResponse. A cancelled or late wait passes its own code on.
qint16 PxHttpAssistance::sendRequest(const PxHttpRequestHeader &header, const QByteArray &body,
                                     QIODevice *target, quint16 timeoutMs, bool &cancel)
{
    clearFinished();
    const int id = m_client->request(header, body, target);
    restartClock();
    const qint16 waited = waitFor(id, timeoutMs, cancel);
    if (waited != Success)
        return waited;
    if (m_error == 1) {
        qCDebug(pxHttp) << "PxHttpAssistance:" << "request failed:" << m_client->errorString();
        return ClientError;
    }
    return Success;
}

// The answer's head, logged; only a whole head with status 200 counts as accepted.
qint16 PxHttpAssistance::takeAcceptedResponse(const QString *version)
{
    // The client also reports no error when the head was malformed or the connection closed before
    // one came; the response is then invalid and is refused here.
    const PxHttpResponseHeader response = m_client->lastResponse();
    if (!response.isValid())
        return BadAnswer;
    if (version)
        qCDebug(pxHttp) << "#MUSTREMOVED# " << *version << " Http Response: " << response.toString();
    else
        qCDebug(pxHttp) << "#MUSTREMOVED# Http Response: " << response.toString();
    return response.statusCode() == 200 ? Success : BadAnswer;
}

// The body of the answer is the verdict: empty gives Success, and any byte at all gives
// NewerBuild. The text itself is logged, not returned.
qint16 PxHttpAssistance::checkForUpdate(QString version, PxUtils::ProductTypes edition,
                                        PxUtils::OsTypes os, quint16 timeoutMs, bool &cancel)
{
    if (createClient() != Success)
        return NoClient;
    const auto guard = qScopeGuard([this]() { releaseClient(); });
    qint16 result = prepareHost(timeoutMs, cancel);
    if (result != Success)
        return result;

    const QByteArray body = formField("version", version) + '&' + productAndOs(edition, os);
    PxHttpRequestHeader header = launcherHeader(kVersionPath, m_host);
    header.setContentLength(body.size());
    result = sendRequest(header, body, nullptr, timeoutMs, cancel);
    if (result != Success)
        return result;

    result = takeAcceptedResponse(&version);
    if (result != Success)
        return result;
    const QByteArray answer = m_client->readAll();
    qCDebug(pxHttp) << answer;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return answer.isEmpty() ? Success : NewerBuild;
}

qint16 PxHttpAssistance::getUpdate(PxUtils::ProductTypes edition, PxUtils::OsTypes os,
                                   QIODevice *target, quint16 timeoutMs, bool &cancel)
{
    // Without a target the client would collect the download in its own buffer, which this method
    // doesn't read, so the call is refused.
    if (!target) {
        restartClock();
        releaseClient();
        return NoClient;
    }
    if (createClient() != Success)
        return NoClient;
    const auto guard = qScopeGuard([this]() { releaseClient(); });
    qint16 result = prepareHost(timeoutMs, cancel);
    if (result != Success)
        return result;

    const QByteArray body = productAndOs(edition, os);
    PxHttpRequestHeader header = launcherHeader(kUpdatePath, m_host);
    header.setContentLength(body.size());
    // Body bytes are written to target as they arrive, before the status is checked below. On a
    // result other than Success it may hold part of a download or the text of an error answer.
    result = sendRequest(header, body, target, timeoutMs, cancel);
    if (result != Success)
        return result;

    result = takeAcceptedResponse();
    if (result != Success)
        return result;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return Success;
}

// The logs to upload, in the order the file system lists them. Archives left
// by an earlier run and the log being written today are not logs to send.
QStringList PxHttpAssistance::listLogFiles(const QString &folder) const
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    const QString today = currentLogFileName();
    QStringList logs;
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String(kArchiveSuffix), Qt::CaseInsensitive) || name == today)
            continue;
        logs.append(name);
    }
    return logs;
}

// Packs one log and appends its archive as a part of the body; true when the
// part went in. An archive over the size limit stays beside its log, so later
// runs skip that log without packing it again.
bool PxHttpAssistance::appendLogPart(QByteArray &body, const QString &folder,
                                     const QString &fileName)
{
    const QString archivePath = folder + QLatin1Char('/') + fileName + QLatin1String(kArchiveSuffix);
    QFileInfo archive(archivePath);
    if (archive.isFile() && archive.size() > kMaxLogArchiveSize) {
        qCDebug(pxHttp) << "PxHttpAssistance::" << "sendLogs"
                 << " Log File more then 1000000 bytes, ignore for send...";
        return false;
    }
    const qint16 packed = PxProjectsZipLib::zipFile(folder, archivePath);
    if (packed != 0) {
        qCDebug(pxHttp) << "PxHttpAssistance::" << "sendLogs" << " can't pack " << fileName << packed;
        QFile::remove(archivePath);
        return false;
    }
    // QFileInfo may still hold what it read before packing, so the size is fetched again.
    archive.refresh();
    if (archive.size() > kMaxLogArchiveSize) {
        qCDebug(pxHttp) << "PxHttpAssistance::" << "sendLogs"
                 << " Log File more then 1000000 bytes, ignore for send...";
        return false;
    }
    // Skips this log only; a smaller one later in the list may still fit. With 7500000 bytes in
    // the body, an archive of 600000 would make 8100000, over the limit of 8000000, while one of
    // 400000 goes in.
    if (body.size() + archive.size() > kMaxUploadSize) {
        QFile::remove(archivePath);
        return false; // sent with a later run
    }
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly)) {
        QFile::remove(archivePath);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A short read would put a cut archive in the upload and let sendLogs delete its log, so the
    // sizes must agree.
    const bool complete = bytes.size() == archive.size();
    file.close();
    QFile::remove(archivePath);
    if (!complete)
        return false;
    body += QByteArray("--") + kBoundary + "\r\n";
    body += "content-disposition: ";
    body += "form-data; name=\"logfile[]\"; filename=\"";
    body += (fileName + QLatin1String(kArchiveSuffix)).toUtf8();
    body += "\"\r\n";
    body += "Content-Type: application/octet-stream\r\n";
    body += "\r\n";
    body += bytes;
    body += "\r\n";
    return true;
}

void PxHttpAssistance::deleteLogs(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFile::exists(path) && !QFile::remove(path))
            qCDebug(pxHttp) << "#MUSTREMOVED# Can't delete file: " << path;
    }
}

// Packs, uploads and then deletes logs, in that order, so a failure before the accepted answer
// leaves the log files in place. The sent list names only logs whose part went into the body;
// skipped ones are not deleted.
qint16 PxHttpAssistance::sendLogs(QString folder, QStringList &replies, quint16 timeoutMs,
                                  bool &cancel)
{
    qCDebug(pxHttp) << "LOGS PATH: " << folder;
    if (createClient() != Success)
        return NoClient;
    const auto guard = qScopeGuard([this]() { releaseClient(); });
    if (!QDir(folder).exists())
        return NoLogFolder;
    qint16 result = prepareHost(timeoutMs, cancel);
    if (result != Success)
        return result;

    PxHttpRequestHeader header(QStringLiteral("POST"), QLatin1String(kLoggerPath), 1, 1);
    header.setValue(QStringLiteral("Host"), m_host);
    header.setValue(QStringLiteral("Content-type"),
                    QStringLiteral("multipart/form-data; boundary=") + QLatin1String(kBoundary));
    header.setValue(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));

    const QDir dir(folder);
    // The folder is looked at again because events ran during the host step and it may have gone
    // since.
    if (!dir.exists())
        return NoLogFiles;
    const QStringList names = listLogFiles(folder);
    if (names.isEmpty())
        return NoLogFiles;

    const QString absolute = dir.absolutePath();
    QByteArray body;
    QStringList sent;
    for (const QString &name : names) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (appendLogPart(body, absolute, name))
            sent.append(absolute + QLatin1Char('/') + name);
    }
    body += QByteArray("--") + kBoundary + "--";
    header.setContentLength(body.size());
    qCDebug(pxHttp) << "#MUSTREMOVED# Http Rquest: " << header.toString();

    result = sendRequest(header, body, nullptr, timeoutMs, cancel);
    if (result != Success)
        return result;
    result = takeAcceptedResponse();
    if (result != Success)
        return result;

    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const QByteArray answer = m_client->readAll();
    qCDebug(pxHttp) << "Recived binary data: ";
    qCDebug(pxHttp) << answer;
    // Only logs the service accepted are removed.
    deleteLogs(sent);
    // The reply ends at the first zero byte, if there is one. Empty lines are kept, so "a\nb\n"
    // gives three strings, the last one empty, and an empty answer gives a list with one empty
    // string.
    const int zero = answer.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? answer : answer.left(zero));
    replies = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    return Success;
}

void PxHttpAssistance::onChancel()
{
    m_cancelled = true;
}

void PxHttpAssistance::onDataReadProgress(int done, int total)
{
    Q_UNUSED(done)
    Q_UNUSED(total)
    restartClock();
}

void PxHttpAssistance::onDataSendProgress(int done, int total)
{
    Q_UNUSED(done)
    Q_UNUSED(total)
    restartClock();
}

void PxHttpAssistance::onDone(bool error)
{
    Q_UNUSED(error)
}

void PxHttpAssistance::onReadyRead(const PxHttpResponseHeader &resp)
{
    Q_UNUSED(resp)
}

// Only records the outcome; waitFor compares the id and decides what it means.
void PxHttpAssistance::onRequestFinished(int id, bool error)
{
    m_finishedId = id;
    m_error = error ? 1 : 0;
    m_finished = true;
}

void PxHttpAssistance::onRequestStarted(int id)
{
    Q_UNUSED(id)
}

void PxHttpAssistance::onStateChanged(int state)
{
    Q_UNUSED(state)
}
