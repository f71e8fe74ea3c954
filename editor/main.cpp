// PlurexProEditor: the lesson editor. It hosts the main editor window: the
// per-user data folder, one toolbar per toolbar file, the scene tool panels,
// and a restart whenever the window ends the event loop with code 2.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <cstdio>

#include "pxplurexmainform.h"
#include "pxwindowfit.h"
#include "pxutils.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"

namespace {

const int RestartCode = 2;

QString editorDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + PxUtils::getProductNameFromType(PxUtils::Editor);
}

QStringList filesIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

void installPanels(PxPlurexMainForm *window)
{
    // The panel files ship with the skin; a "panels" folder beside it is read
    // when the skin carries none.
    QStringList panelFiles = filesIn(QStringLiteral("./skins/panels"));
    if (panelFiles.isEmpty())
        panelFiles = filesIn(QStringLiteral("./panels"));
    if (panelFiles.isEmpty())
        return;
    auto *manager = new PxToolPanelManager(nullptr);
    window->toolPanelManager = manager; // owned by the window from here on
    QObject::connect(manager, &PxToolPanelManager::panelButtonClick, window, &PxPlurexMainForm::onActionById);
    QObject::connect(manager, &PxToolPanelManager::panelCreated, window, &PxPlurexMainForm::onPanelCreated);
    for (const QString &path : panelFiles)
        manager->addMainToolPanel(path);
}

// Installs the two translations of the chosen language; the caller deletes them.
QList<QTranslator *> installTranslations()
{
    QList<QTranslator *> installed;
    const QString language = PxUtils::startLanguage(PxUtils::Editor);
    const QString folder = PxUtils::translationsFolder();
    if (folder.isEmpty())
        return installed;
    for (const QString &prefix : {QStringLiteral("/PlurexPro_utl_"), QStringLiteral("/PlurexPro_")}) {
        auto *translator = new QTranslator;
        if (translator->load(folder + prefix + language + QStringLiteral(".qm"))) {
            QCoreApplication::installTranslator(translator);
            installed << translator;
        } else {
            delete translator;
        }
    }
    return installed;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(PxUtils::getProductNameFromType(PxUtils::Editor));
    QCoreApplication::setApplicationName(QStringLiteral("App"));
    // Earlier builds kept the editor's settings under the unknown edition's name.
    PxUtils::carryOverSettings(PxUtils::Unknown, PxUtils::Editor);
    // "--check-start" shows the window, reports it and ends the loop: the smoke
    // test of the program.
    const bool checkStart = app.arguments().contains(QStringLiteral("--check-start"));

    int code = 0;
    do {
        const QList<QTranslator *> translations = installTranslations();
        auto *window = new PxPlurexMainForm(nullptr, editorDataFolder());
        window->setWindowTitle(QObject::tr("PlurexPro lesson editor"));
        PxToolPanelManager::skinsFolderPresent();
        for (const QString &path : filesIn(QStringLiteral("./toolbars")))
            window->createToolBar(path);
        // Context toolbars appear only for a selected item of their kind.
        window->hideContextToolBars(true);
        installPanels(window);
        // The window writes its mode under its own edition; read it back from there.
        window->setClassicInterface(PxUtils::getLastStyleFromGlobalSettings(PxUtils::Editor)
                                    != QStringLiteral("plurex"));
        // 1280 x 800 where the screen has room, otherwise the whole of its free area.
        const QSize preferred(1280, 800);
        PxWindowFit::fitToScreen(window, preferred);
        window->show();
        // Once shown the window's frame is known: fit again so the frame stays on screen too.
        QTimer::singleShot(0, window, [window, preferred] { PxWindowFit::fitToScreen(window, preferred); });
        if (checkStart) {
            QTimer::singleShot(0, window, [window] {
                printf("shown %d toolbars:%d\ntitle: %s\n", int(window->isVisible()),
                       window->findChildren<QToolBar *>().size(), window->windowTitle().toUtf8().constData());
                fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        code = app.exec();
        delete window;
        for (QTranslator *translator : translations) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    } while (code == RestartCode);
    return code;
}
