#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Posts a test result report to the learning-management service: a form field
// "data" to "/php/getter.php/" of the configured host, waiting in a local event
// loop up to a time-out. Its messages are shown by the player and translated in
// the player's context.
class PxTestResultSender
{
public:
    enum Status {
        Sent = 0,
        NoHost,      // no service configured
        InvalidHost, // the setting names no usable http address
        NetworkError,
        TimedOut,
        BadStatus    // the service answered with a status other than 2xx
    };

    // The request address for a host setting; invalid when the setting is unusable.
    static QUrl requestUrl(const QString &host);
    // The form-encoded body: "data=" and the report, percent-encoded as UTF-8.
    static QByteArray requestBody(const QString &report);

    Status post(const QString &host, const QString &report, int timeoutMs);
    // What went wrong with the last post, for the learner.
    QString errorText() const;
    int httpStatus() const;

private:
    QString m_errorText;
    int m_httpStatus = 0;
};
