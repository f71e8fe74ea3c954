#pragma once

#include <QUrl>
#include <QWebPage>
#include "pxprojectsmanagerlib_export.h"

// The page behind a web item's view. Web content comes from documents, so a user's
// navigation (link, form, history) is followed only to web addresses. A frame that
// cannot be loaded shows why in the language in use, not in the engine's own words.
class PXPROJECTSMANAGERLIB_EXPORT PxWebPage : public QWebPage
{
    Q_OBJECT
public:
    explicit PxWebPage(QObject *parent = nullptr);

    // True for a valid http or https address.
    static bool isWebAddress(const QUrl &url);

    // Why url could not be loaded, translated, from the error the engine reports.
    static QString errorText(ErrorDomain domain, int error, const QUrl &url);
    // The page a frame shows when its content could not be loaded: the translated notice,
    // and under it the reason when one is given.
    static QString failureHtml(const QString &reason = QString());
    // Why the main frame's last load failed; empty after a load that did not.
    QString mainFrameError() const { return m_mainFrameError; }

    bool supportsExtension(Extension extension) const override;
    bool extension(Extension extension, const ExtensionOption *option = nullptr,
                   ExtensionReturn *output = nullptr) override;

signals:
    // A user's navigation of the main frame that is going ahead.
    void navigationAccepted(const QUrl &url);

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;

private:
    QString m_mainFrameError;
};
