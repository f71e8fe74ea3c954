/*
 * Runs the main window in a loop so that the program can restart itself without ending the
 * process. Each pass reads the language again, installs the translators, builds a new window and
 * runs the event loop until it returns an exit code. A QApplication must exist before runLoop is
 * called.
 */
#include "pxquizsmithprogram.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include "pxapplicationstart.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxquizsmithfiles.h"
#include "pxutils.h"

namespace {
const PxUtils::ProductTypes kEdition = PxUtils::Quizsmith;

void loadTranslation(QTranslator &translator, const QString &baseName, const QString &language)
{
    const QString folder = PxQuizsmithFiles::langsFolder();
    if (!folder.isEmpty())
        translator.load(folder + QLatin1Char('/') + baseName + language + QStringLiteral(".qm"));
    // Without a folder or a matching file the translator stays empty and the source texts are
    // shown.
    QCoreApplication::installTranslator(&translator);
}
}

QString PxQuizsmithProgram::chooseLanguage()
{
    return PxUtils::startLanguage(kEdition);
}

int PxQuizsmithProgram::runLoop(const QString &productName, const QString &buildDate,
                                const WindowHook &hook)
{
    // The libraries find the edition's settings (the test player's result service
    // among them) through the application's organisation name, as in every
    // program of the suite.
    QCoreApplication::setOrganizationName(productName);
    QCoreApplication::setApplicationName(QStringLiteral("App"));
    qint16 code = 0;
    for (int pass = 0;; ++pass) {
        const QString language = chooseLanguage();
        // Both translators live for one pass and must outlast the window; their destructors take
        // them out of the application, so the next pass starts without the old language.
        QTranslator utilities;
        QTranslator program;
        loadTranslation(utilities, QStringLiteral("PlurexPro_utl_"), language);
        // Qt searches the translator installed last first, so the program's own texts win over the
        // utilities'.
        loadTranslation(program, QStringLiteral("PlurexPro_"), language);

        PxApplicationStart::prepareApplicationRun(kEdition, PxUtils::getCurrentOsType(), buildDate);
        auto *window = new PxQuizsmith3000MainWnd(productName, nullptr);
        window->show();
        if (hook)
            hook(window, pass);
        code = qint16(QApplication::exec());
        // Deleted by hand because it has no parent, and before the translators go.
        delete window;
        if (code != 2)
            break;
    }
    return code;
}
