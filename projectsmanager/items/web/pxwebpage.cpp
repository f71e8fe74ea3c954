/*
 * Decides which navigations a web item's page may follow and words the failures of its loads.
 * Navigations by the user are checked against isWebAddress, and accepted ones of the main frame
 * are announced by a signal. When a frame fails to load, the engine calls extension, which turns
 * the error into a sentence with errorText, wraps it with failureHtml and remembers it if the main
 * frame was hit.
 */
#include "items/web/pxwebpage.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebFrame>

PxWebPage::PxWebPage(QObject *parent)
    : QWebPage(parent)
{
    // Cleared at each start, so a reason never outlives the load it belongs to. Whoever needs it
    // must read it before starting another load.
    connect(this, &QWebPage::loadStarted, this, [this] { m_mainFrameError.clear(); });
}

bool PxWebPage::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool PxWebPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    // Loads the item asks for itself (NavigationTypeOther, reload) are not the user's.
    const bool byUser = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted
                        || type == NavigationTypeFormResubmitted || type == NavigationTypeBackOrForward;
    if (!byUser)
        return QWebPage::acceptNavigationRequest(frame, request, type);
    if (!isWebAddress(request.url()))
        return false;
    // The base class has the last word, so the signal waits for its answer. Navigation inside an
    // iframe is not announced, since it does not change the address of the item's page.
    const bool accepted = QWebPage::acceptNavigationRequest(frame, request, type);
    if (accepted && frame == mainFrame())
        emit navigationAccepted(request.url());
    return accepted;
}

QString PxWebPage::errorText(ErrorDomain domain, int error, const QUrl &url)
{
    const QString host = url.host();
    // toDisplayString leaves out a password held in the address, so it does not appear in the
    // message.
    const QString page = url.toDisplayString();
    // The meaning of error depends on the domain. Here it is an HTTP status, so 404 reads as not
    // found and 500 is quoted as a number; further down it is a QNetworkReply code.
    if (domain == Http) {
        if (error == 404 || error == 410)
            return tr("The page %1 was not found.").arg(page);
        if (error == 401 || error == 403 || error == 407)
            return tr("Access to the page %1 is denied.").arg(page);
        return tr("The server %1 answered with error %2.").arg(host).arg(error);
    }
    if (domain != QtNetwork)
        return tr("The page %1 could not be shown.").arg(page);
    switch (QNetworkReply::NetworkError(error)) {
    case QNetworkReply::HostNotFoundError:
        return tr("Host %1 not found.").arg(host);
    case QNetworkReply::ConnectionRefusedError:
        return tr("The server %1 refused the connection.").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return tr("The server %1 closed the connection.").arg(host);
    case QNetworkReply::TimeoutError:
        return tr("The server %1 did not answer in time.").arg(host);
    case QNetworkReply::OperationCanceledError:
        return tr("The loading of the page %1 was stopped.").arg(page);
    case QNetworkReply::SslHandshakeFailedError:
        return tr("No secure connection to %1 could be made.").arg(host);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return tr("The network is not available.");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return tr("The page %1 sends on to another address too often or insecurely.").arg(page);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return tr("The proxy server could not be used.");
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return tr("The page %1 was not found.").arg(page);
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::AuthenticationRequiredError:
        return tr("Access to the page %1 is denied.").arg(page);
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return tr("The address %1 cannot be opened.").arg(page);
    default:
        return tr("The page %1 could not be loaded.").arg(page);
    }
}

// The reason may quote an address from a document, so it is escaped and shows as text, never as
// markup.
QString PxWebPage::failureHtml(const QString &reason)
{
    QString html = QStringLiteral("<div align=\"center\" style=\"font-size: 50\"> %1</div>")
                       .arg(tr("Unable to Load Page!").toHtmlEscaped());
    if (!reason.isEmpty())
        html += QStringLiteral("<div align=\"center\">%1</div>").arg(reason.toHtmlEscaped());
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>%1</body></html>").arg(html);
}

bool PxWebPage::supportsExtension(Extension extension) const
{
    // The engine asks extension for an error page only if this answers true.
    return extension == ErrorPageExtension || QWebPage::supportsExtension(extension);
}

bool PxWebPage::extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output)
{
    if (extension != ErrorPageExtension)
        return QWebPage::extension(extension, option, output);
    const auto *failure = static_cast<const ErrorPageExtensionOption *>(option);
    auto *page = static_cast<ErrorPageExtensionReturn *>(output);
    if (!failure || !page)
        return false;
    const QString reason = errorText(failure->domain, failure->error, failure->url);
    // An iframe that fails shows its reason in its own frame. It must not be recorded here,
    // because the item reads this text as the reason for its whole page.
    if (failure->frame == mainFrame())
        m_mainFrameError = reason;
    page->baseUrl = failure->url;
    page->contentType = QStringLiteral("text/html");
    page->encoding = QStringLiteral("utf-8");
    page->content = failureHtml(reason).toUtf8();
    return true;
}
