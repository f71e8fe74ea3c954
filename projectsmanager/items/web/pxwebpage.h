#pragma once

#include <QUrl>
#include <QWebPage>
#include "pxprojectsmanagerlib_export.h"

// The page behind a web item's view. Web content comes from documents, so a user's
// navigation (link, form, history) is followed only to web addresses.
class PXPROJECTSMANAGERLIB_EXPORT PxWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit PxWebPage(QObject *parent = nullptr);

    // True for a valid http or https address.
    static bool isWebAddress(const QUrl &url);

signals:
    // A user's navigation of the main frame that is going ahead.
    void navigationAccepted(const QUrl &url);

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
};
