#include "items/web/pxwebpage.h"

#include <QNetworkRequest>
#include <QWebFrame>

PxWebPage::PxWebPage(QObject *parent)
    : QWebPage(parent)
{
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
    const bool accepted = QWebPage::acceptNavigationRequest(frame, request, type);
    if (accepted && frame == mainFrame())
        emit navigationAccepted(request.url());
    return accepted;
}
