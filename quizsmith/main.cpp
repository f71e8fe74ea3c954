/*
 * Starts the program: opens the log, stores the build date in the settings and returns the run
 * loop's exit code.
 */
#include <QApplication>
#include <QSettings>

#include "pxquizsmithlog.h"
#include "pxquizsmithprogram.h"
#include "pxutils.h"

int main(int argc, char *argv[])
{
    const QString productName = PxUtils::getProductNameFromType(PxUtils::Quizsmith);
    const QString buildDate = PxQuizsmithLog::buildDate();
    PxQuizsmithLog::openLogFile(productName, buildDate);

    QApplication app(argc, argv);
    qInstallMessageHandler(PxQuizsmithLog::logMessageHandler);

    QSettings settings(productName, QStringLiteral("App"));
    settings.setValue(QStringLiteral("UserInfo/Version"), buildDate);
    // Writes the value out now, before the run loop takes over.
    settings.sync();

    return PxQuizsmithProgram::runLoop(productName, buildDate);
}
