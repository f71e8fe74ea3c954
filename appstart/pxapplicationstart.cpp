/*
 * Uploads an edition's logs and then asks the service for a newer build, with a progress window up
 * meanwhile. prepareApplicationRun reads the host from the edition's settings, leaves early when
 * it is empty or refused, and otherwise hands the service object and the window to runRequests.
 * The results go to the debug log only, except a newer build, which also brings up a notice. The
 * time-out and the port are variables of the whole process, so the setters must be called before
 * prepareApplicationRun to count for it.
 */
#include "pxapplicationstart.h"

#include <QApplication>
#include <QDebug>
#include <QStandardPaths>
#include <QStringList>

#include "pxhttpassistance.h"
#include "pxprogressdlg.h"
#include "pxquestiondlg.h"
#include "pxstylemanager.h"
#include "pxappstartlogging.h"

namespace {

const char kHostKey[] = "UserInfo/Host";
const char kLogsFolderName[] = "logs";
const quint16 kDefaultTimeoutMs = 10000;
const quint16 kDefaultPort = 80;

// One value for the whole process, not one per edition. The type caps the time-out at 65535 ms, a
// little over a minute.
quint16 s_timeoutMs = kDefaultTimeoutMs;
quint16 s_port = kDefaultPort;

QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The service host of the edition; a missing setting is created with the
// built-in host so that it can be edited from the first start on.
QString serviceHost(PxUtils::ProductTypes edition)
{
    QString host = PxUtils::getRegKeyValue(edition, QLatin1String(kHostKey));
    // A stored but empty value counts as missing too, so clearing the setting brings the built-in
    // host back at the next start.
    if (host.isEmpty()) {
        host = PxUtils::builtInServiceHost();
        PxUtils::setRegKeyValue(edition, QLatin1String(kHostKey), host);
    }
    return host;
}

void runRequests(PxHttpAssistance &service, PxProgressDlg &progress, const QString &style,
                 PxUtils::ProductTypes edition, PxUtils::OsTypes os, const QString &version,
                 bool &cancel)
{
    QStringList replies;
    const QString longName = PxUtils::getProductNameFromType(edition);
    // The logs go first, and the update check follows whatever this returned: a failed upload does
    // not skip it.
    const qint16 sent = service.sendLogs(PxApplicationStart::logsFolder(edition), replies,
                                         s_timeoutMs, cancel);
    qCDebug(pxAppStart) << "LOGS PATH: " << dataLocation();
    qCDebug(pxAppStart) << "PRODUCTNAME: " << longName;
    qCDebug(pxAppStart) << "PX_GLOBALDEFS_LOGS_PATH: " << kLogsFolderName;
    qCDebug(pxAppStart) << "prepareApplicationRun" << " Sending logs result: " << QString::number(sent);

    progress.setMessage(QApplication::translate("QApplication", "Checking for updates..."));
    const qint16 checked = service.checkForUpdate(version, edition, os, s_timeoutMs, cancel);
    qCDebug(pxAppStart) << "prepareApplicationRun" << " Check for update: " << QString::number(checked);
    // Error codes and "nothing newer" both end here, with no word to the user.
    if (checked != PxHttpAssistance::NewerBuild)
        return;
    PxQuestionDlg notice(nullptr);
    notice.setStyleSheet(style);
    notice.setMessage(QApplication::translate(
        "QApplication", "A new version is available. Please visit our site to download it."));
    // Blocks until the user closes the notice; the progress window is hidden only after that, back
    // in prepareApplicationRun.
    notice.exec();
}

} // namespace

PxApplicationStart::PxApplicationStart() = default;

QString PxApplicationStart::logsFolder(PxUtils::ProductTypes edition)
{
    // For Quizsmith this gives the generic data folder followed by "/PlurexProQuizsmith/logs".
    return dataLocation() + QLatin1Char('/') + PxUtils::getProductNameFromType(edition)
           + QLatin1Char('/') + QLatin1String(kLogsFolderName);
}

void PxApplicationStart::setRequestTimeout(quint16 timeoutMs)
{
    s_timeoutMs = timeoutMs;
}

quint16 PxApplicationStart::requestTimeout()
{
    return s_timeoutMs;
}

void PxApplicationStart::setServicePort(quint16 port)
{
    s_port = port;
}

quint16 PxApplicationStart::servicePort()
{
    return s_port;
}

bool PxApplicationStart::prepareApplicationRun(PxUtils::ProductTypes edition, PxUtils::OsTypes os,
                                               QString version)
{
    // The progress window keeps a pointer to this flag, so it is declared before the window and
    // thus outlives it.
    bool cancel = false;
    const QString host = serviceHost(edition);
    if (host.isEmpty()) {
        qCDebug(pxAppStart) << "prepareApplicationRun" << " No service host set: logs and updates skipped";
        return true;
    }
    if (!PxHttpAssistance::isValidHost(host)) {
        qCDebug(pxAppStart) << "prepareApplicationRun" << " Service host refused: " << host;
        return true;
    }

    PxStyleManager *styles = new PxStyleManager();
    PxProgressDlg progress(&cancel, nullptr);
    progress.setCaption(PxUtils::getProductNameFromType(edition) + QLatin1Char(' ')
                        + QApplication::translate("QApplication", "Starting..."));
    progress.setStyleSheet(styles->style());
    progress.setMessage(QApplication::translate("QApplication", "Sending logs..."));
    // Nothing can stop the requests but their time-outs: offer no Cancel.
    progress.disableButtons(true);
    progress.setVisible(true);

    PxHttpAssistance service(host, s_port);
    runRequests(service, progress, styles->style(), edition, os, version, cancel);

    progress.setVisible(false);
    delete styles;
    return true;
}
