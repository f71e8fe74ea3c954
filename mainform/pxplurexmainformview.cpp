// Zoom, slide properties and scenarios, colour theme, language, about, and
// playing the test behind a page's test launcher.

#include "pxplurexmainform.h"
#include "pxeditorlogging.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include "pxaboutdlg.h"
#include "pxchoosestyledlg.h"
#include "pxclientsmanager.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicsview.h"
#include "pxlangsdlg.h"
#include "pxpagepropertiesdlg.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxscenarioslidedlg.h"
#include "pxservermanager.h"
#include "pxstylemanager.h"
#include "pxtestitem.h"
#include "pxtestplayerdlg3000.h"
#include "pxtestplayerwidget3000.h"
#include "pxtoolpanelsupport.h"
#include "pxutils.h"

namespace {
// The zoom is kept in whole tenths so that its limits are met exactly; adding
// 0.1 to a double again and again would overshoot them.
const int ZoomTenthsMin = 2;
const int ZoomTenthsMax = 30;
const int ZoomTenthsPerUnit = 10;

// Languages offered by the language command, by the code in a translation file's name.
struct LanguageName {
    const char *code;
    const char *name;
};
const LanguageName KnownLanguages[] = {
    {"ru", "Русский"},
    {"en", "English"},
};

QString knownLanguageName(const QString &code)
{
    for (const LanguageName &language : KnownLanguages) {
        if (code == QLatin1String(language.code))
            return QString::fromUtf8(language.name);
    }
    return QString();
}
} // namespace

void PxPlurexMainForm::registerViewCommands()
{
    m_commands[21] = &PxPlurexMainForm::cmdZoomIn;
    m_commands[22] = &PxPlurexMainForm::cmdZoomOut;
    m_commands[44] = &PxPlurexMainForm::cmdColourTheme;
    m_commands[45] = &PxPlurexMainForm::cmdServerList;
    m_commands[111] = &PxPlurexMainForm::cmdAbout;
    m_commands[125] = &PxPlurexMainForm::cmdScenario;
    m_commands[128] = &PxPlurexMainForm::cmdSlideProperties;
    m_commands[130] = &PxPlurexMainForm::cmdLanguage;
}

// ---- Zoom ------------------------------------------------------------------------

void PxPlurexMainForm::cmdZoomIn()
{
    zoomBy(1);
}

void PxPlurexMainForm::cmdZoomOut()
{
    zoomBy(-1);
}

void PxPlurexMainForm::zoomBy(int tenths)
{
    PxGraphicsPageItem *page = projectsManager->currentPage();
    if (!page)
        return;
    const int next = qRound(zoom * ZoomTenthsPerUnit) + tenths;
    if (next < ZoomTenthsMin || next > ZoomTenthsMax)
        return;
    zoom = double(next) / ZoomTenthsPerUnit;
    page->setScale(zoom);
    const QRectF bounds = page->boundingRect();
    scene->setSceneRect(0, 0, bounds.width() * zoom + 100, bounds.height() * zoom + 100);
    page->update();

    // Zooming in may leave the context panel where the item no longer is, so
    // it is shown again at its new place; zooming out only moves it.
    if (QGraphicsItem *item = firstSelectedItem()) {
        if (PxToolPanel *panel = getToolPanel(item)) {
            if (tenths > 0)
                setPanelVisible(panel, false);
            placePanel(panel, item);
            if (tenths > 0)
                setPanelVisible(panel, true);
        }
    }
    emit zoomChanged();
    emit newRect(view->mapToScene(view->rect()));
}

// ---- Slide properties and scenario -------------------------------------------------

void PxPlurexMainForm::cmdSlideProperties()
{
    PxGraphicsPageItem *page = projectsManager->currentPage();
    if (!page) {
        showMessage(tr("Can't open options dialog. Please select slide."));
        return;
    }
    PxPagePropertiesDlg dlg(this);
    dlg.setVisit(page->isVisited());
    dlg.setPass(page->isPassed());
    dlg.setLock(page->isLocked());
    dlg.setSlideName(page->name());
    dlg.setPageSize(page->rect().size());
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    if (dlg.exec() != 1)
        return;

    const QString name = dlg.getSlideName();
    if (!name.isEmpty())
        page->setName(name);
    // Editing the flags here never runs the page's scenario.
    if (dlg.isVisited() != page->isVisited()) {
        if (dlg.isVisited())
            page->setVisit(false);
        else
            page->setUnVisit(false);
    }
    if (dlg.isLocked() != page->isLocked()) {
        if (dlg.isLocked())
            page->setLock(false);
        else
            page->setUnLock(false);
    }
    if (dlg.isPassed() != page->isPassed()) {
        if (dlg.isPassed())
            page->setPass(false);
        else
            page->setUnPass(false);
    }
    const QSizeF size = dlg.pageSizeInPx();
    page->setRect(QRectF(QPointF(0, 0), size));
}

void PxPlurexMainForm::cmdScenario()
{
    PxArchElement *element = projectsManager->currentElement();
    if (!element)
        return;
    PxGraphicsDocumentTreeItem *row = rowOf(element->rootParent());
    if (!row)
        return;

    PxScenarioEngine *engine = &element->scenarioEngine;
    QStringList events = element->getEventsList();
    bool testMode = false;
    if (auto *launcher = dynamic_cast<PxGraphicsTestItem *>(firstSelectedItem())) {
        engine = &launcher->scenarioEngine;
        events = launcher->getEventsList();
        testMode = true;
    }

    // The dialog edits the engine in place and frees the copied row itself.
    PxScenarioSlideDlg dlg(this, engine);
    dlg.testMode = testMode;
    dlg.loadEventList(events);
    dlg.loadPageActionsList(element->getActionsList());
    if (auto *copy = static_cast<PxGraphicsDocumentTreeItem *>(row->clone()))
        dlg.setDocumentTreeItem(copy);
    dlg.exec();
}

// ---- Colour theme, server list, about, language ----------------------------------

void PxPlurexMainForm::cmdColourTheme()
{
    PxChooseStyleDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    dlg.setTheme(QFileInfo(styleManager->styleFileName()).baseName());
    if (dlg.exec() == 0 || dlg.theme().isEmpty())
        return;
    const QString name = dlg.theme();
    styleManager->appendStyle(name + QStringLiteral(".qss"));
    PxUtils::setRegKeyValue(PxUtils::getProductTypeFromNameString(productName), QStringLiteral("UserInfo/Style"),
                            name);
}

void PxPlurexMainForm::cmdServerList()
{
    if (!clientsManager)
        return;
    PxServerManager dlg(this);
    dlg.setOnlyManagementMode();
    dlg.setStyleSheet(styleManager->style());
    dlg.setClientsManager(clientsManager);
    centreOnScreen(&dlg);
    dlg.exec();
}

void PxPlurexMainForm::cmdAbout()
{
    PxAboutDlg dlg(this);
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    dlg.setVersion(PxAboutDlg::versionFromBuildDate(QStringLiteral(__DATE__)));
    dlg.exec();
}

PxPlurexMainForm::LanguageChoices PxPlurexMainForm::languageChoices(const QStringList &fileNames,
                                                                    const QString &currentCode)
{
    LanguageChoices choices;
    for (const QString &fileName : fileNames) {
        const int underscore = fileName.indexOf(QLatin1Char('_'));
        if (underscore < 0)
            continue;
        const QString code = fileName.mid(underscore + 1, 2);
        const QString name = knownLanguageName(code);
        // English is offered first whether or not its file is shipped: the
        // file itself, when there, must not offer it again.
        if (code.size() < 2 || name.isEmpty() || choices.codes.contains(code))
            continue;
        if (code == currentCode)
            choices.selected = choices.names.size();
        choices.names << name;
        choices.codes << code;
    }
    return choices;
}

void PxPlurexMainForm::cmdLanguage()
{
    // The translations are found wherever the editor was started from.
    const QString folder = PxUtils::translationsFolder();
    if (folder.isEmpty()) {
        showMessage(tr("No translations found: the interface stays in English."));
        return;
    }
    const QDir langs(folder);
    const PxUtils::ProductTypes edition = PxUtils::getProductTypeFromNameString(productName);
    const QStringList files = QStringList{QStringLiteral("PlurexPro_en.qm")} + langs.entryList(QDir::Files, QDir::NoSort);
    const LanguageChoices choices = languageChoices(files, PxUtils::getLehguageFromGlobalSettings(edition));

    PxLangsDlg dlg(this);
    dlg.setLanguageNames(choices.names);
    dlg.getCombo()->setCurrentIndex(choices.selected);
    dlg.setStyleSheet(styleManager->style());
    centreOnScreen(&dlg);
    if (dlg.exec() != 1)
        return;
    const int chosen = dlg.lenguageSelectId();
    if (chosen < 0 || chosen >= choices.codes.size())
        return;
    PxUtils::setLehguageToGlobalSettings(choices.codes.at(chosen), edition);

    if (askAccept(tr("Setting language"),
                  tr("The application needs a restart\nto apply the new language.\nRestart now?"), false)
        != 1)
        return;
    // The documents are asked about as on any close; the hosting program
    // restarts the editor on exit code 2.
    QCloseEvent event;
    closeEvent(&event);
    if (event.isAccepted())
        QCoreApplication::exit(2);
}

// ---- Playing a page's test -----------------------------------------------------

void PxPlurexMainForm::onGraphicsItemButtonClick(QGraphicsItem *item, char)
{
    QPointer<PxGraphicsTestItem> launcher = dynamic_cast<PxGraphicsTestItem *>(item);
    if (!launcher)
        return;
    PxTestPlayerDlg3000 dlg(this);
    dlg.setStyleSheet(styleManager->style());

    // Each play unpacks into a folder of its own, so a document being read
    // meanwhile never loses its files and an old test never mixes in.
    QDir().mkpath(projectsManager->workPath());
    QTemporaryDir folder(projectsManager->workPath() + QStringLiteral("/test_play_XXXXXX"));
    const qint16 code = folder.isValid() ? PxProjectsZipLib::unZip(launcher->resFileName(), folder.path())
                                         : qint16(PxProjectsZipLib::ZipTargetUnusable);
    if (code != 0) {
        qCDebug(pxEditor).noquote() << QStringLiteral("ZIP ERROR ") + QString::number(code)
                                  + QStringLiteral("onGraphicsItemButtonClick");
        showMessage(tr("Test can't be loaded."));
        return;
    }
    dlg.loadFromFile(folder.path());
    // A test without questions would be scored as passed without a single answer.
    const PxTestItem *test = dlg.player->testItem;
    if (!test || test->questions.isEmpty()) {
        folder.remove();
        showMessage(tr("Test can't be loaded."));
        return;
    }
    const int result = dlg.exec();
    folder.remove();
    if (result == 1) {
        const bool passed = dlg.isPassed();
        if (launcher)
            onTestResult(launcher, passed);
        return;
    }
    showMessage(tr("Test is not fully passed!"));
    if (launcher)
        onTestResult(launcher, false);
}

void PxPlurexMainForm::onTestResult(QGraphicsItem *, bool)
{
}
