/*
 * Checks the host setting, posts the report and blocks in a nested event loop until the reply
 * finishes or a timer fires. post drives it all, taking the address from requestUrl and the body
 * from requestBody. It resets m_httpStatus and m_errorText on entry, so read both before posting
 * again.
 */
#include "pxtestresultsender.h"
#include "pxtesttoolslogging.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const char kReportPath[] = "/php/getter.php/";

} // namespace

QUrl PxTestResultSender::requestUrl(const QString &host)
{
    const QString text = host.trimmed();
    if (text.isEmpty())
        return QUrl();
    QUrl url = text.contains(QLatin1String("://"))
        ? QUrl(text, QUrl::StrictMode)
        : QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return QUrl();
    url.setPath(QLatin1String(kReportPath));
    return url;
}

QByteArray PxTestResultSender::requestBody(const QString &report)
{
    // Encoding turns "&", "=" and "+" into escapes, so a report "a&b" goes out as data=a%26b and
    // stays one field.
    return QByteArrayLiteral("data=") + QUrl::toPercentEncoding(report);
}

PxTestResultSender::Status PxTestResultSender::post(const QString &host, const QString &report, int timeoutMs)
{
    m_httpStatus = 0;
    m_errorText.clear();
    if (host.trimmed().isEmpty()) {
        m_errorText = QCoreApplication::translate("PxTestPlayerWidget3000",
                                                  "No result service is set up.");
        return NoHost;
    }
    const QUrl url = requestUrl(host);
    if (!url.isValid()) {
        m_errorText = QCoreApplication::translate("PxTestPlayerWidget3000",
                                                  "The result service address is not valid.");
        return InvalidHost;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("User-agent"));
    // A redirect is not followed: a 302 comes back as the answer and ends as BadStatus.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager.post(request, requestBody(report));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A reply that had already finished would never quit the loop, leaving only the timer to end
    // it. User input is held back while waiting, so a click cannot re-enter the caller.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    Status status = Sent;
    if (!reply->isFinished()) {
        reply->abort();
        m_errorText = QCoreApplication::translate("PxTestPlayerWidget3000",
                                                  "The result service did not answer in time.");
        status = TimedOut;
    } else {
        // With no HTTP answer the attribute is unset and converts to 0, which selects NetworkError
        // below. A 404 keeps its number and becomes BadStatus.
        m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_httpStatus >= 200 && m_httpStatus < 300) {
            status = Sent;
        } else if (m_httpStatus != 0) {
            m_errorText = QCoreApplication::translate("PxTestPlayerWidget3000",
                                                      "The result service answered with status %1.")
                              .arg(m_httpStatus);
            status = BadStatus;
        } else {
            m_errorText = QCoreApplication::translate("PxTestPlayerWidget3000",
                                                      "The result service could not be reached.");
            status = NetworkError;
        }
    }
    qCDebug(pxTests) << "Test result report:" << (status == Sent ? "sent" : "not sent") << "status" << m_httpStatus;
    // Deleted while the local manager, its parent, still exists.
    delete reply;
    return status;
}

QString PxTestResultSender::errorText() const
{
    return m_errorText;
}

int PxTestResultSender::httpStatus() const
{
    return m_httpStatus;
}
