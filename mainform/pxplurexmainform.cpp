/*
 * Runs the editor's main window and its two interfaces: classic tool bars with menus, and tool
 * panels that float in the scene. The constructor settles the data folder, then builds the view,
 * scene, projects manager and project tree and wires their signals together. A purpose number
 * links tool bars, panels and items: up to 6 stands for the menu ones, above 6 for context ones
 * chosen by the type of the selected item. Item changes from the projects manager and moves of the
 * view show, hide or place the matching context bar or panel. Closing goes through the open
 * documents one by one and can be stopped at any of them.
 */
#include "pxplurexmainform.h"
#include "pxeditorlogging.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include "pxtreewidget.h"

#include "pxacceptdlg.h"
#include "pxclassicaction.h"
#include "pxclientsmanager.h"
#include "pxdocument.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicswebitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicsview.h"
#include "pxhistorymanager.h"
#include "pxpaneltexts.h"
#include "pxprojectsmanager.h"
#include "pxquestiondlg.h"
#include "pxstylemanager.h"
#include "pxtcpclient.h"
#include "pxutils.h"
#include "pxxmlchars.h"
#include "pxtoolpanelsupport.h"
#include "pxsharedpixmaps.h"
#include "pxprojecttreechanges.h"
#include "pxtreerowindex.h"
#include "pxxmlreadrules.h"

// The order of the steps matters: the data folder must be settled and created before default files
// are copied into it, and the copies must be in place before the managers that receive their paths
// are built.
PxPlurexMainForm::PxPlurexMainForm(QWidget *parent, QString userDataDir)
    : QMainWindow(parent)
{
    // No character a lesson file can't hold enters any text of the editor.
    PxXmlChars::installForApplication();
    initialized = true;
    productName = PxUtils::getProductNameFromType(PxUtils::Editor);
    lastPath = PxUtils::getLastPathFromGlobalSettings(PxUtils::getProductTypeFromNameString(productName));
    loadFormats = tr("All Documents (*.pxf *.txt *.docx *.pptx);;Plurex Document (*.pxf);;Text Document (*.txt);;"
                     "RTF Document (*.rtf);;MS Document (*.docx *.pptx)");
    saveFormats = tr("Plurex Document (*.pxf);;Text Document(*.txt);;SCORM 1.2 (*.zip);;SCORM 2004 (*.zip);;"
                     "HTML5 (*.zip)");
    this->userDataDir = userDataDir;
    classicInterface = false;
    // An empty argument falls back to the per-user data folder, never to the
    // file-system root.
    if (this->userDataDir.isEmpty())
        this->userDataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                            + QStringLiteral("/UnknownPlurex");
    // QFile::copy creates no folders, so the default files could not be copied if this one were
    // missing.
    if (!QDir(this->userDataDir).exists())
        QDir().mkpath(this->userDataDir);
    zoom = 1.0;

    copyDefaultFile(QStringLiteral("usr_open.hsr"));
    copyDefaultFile(QStringLiteral("usr_libs.hsr"));
    openHistory = new PxHistoryManager(this->userDataDir + QStringLiteral("/usr_open.hsr"));
    libsHistory = new PxHistoryManager(this->userDataDir + QStringLiteral("/usr_libs.hsr"));

    view = new PxGraphicsView(this);
    view->horizontalScrollBar()->setCursor(Qt::PointingHandCursor);
    view->verticalScrollBar()->setCursor(Qt::PointingHandCursor);
    scene = new PxGraphicsScene(this);
    scene->setObjectName(QStringLiteral("graphicsScene"));
    view->setScene(scene);
    view->setObjectName(QStringLiteral("graphicsView"));
    setCentralWidget(view);
    // A changed view area goes both to this window, which moves the context panel along, and to
    // the scene.
    connect(view, SIGNAL(newRect(QPolygonF)), this, SLOT(onViewRectChanged(QPolygonF)));
    connect(view, SIGNAL(newRect(QPolygonF)), scene, SLOT(newRect(QPolygonF)));
    connect(scene, SIGNAL(onMousePressed()), this, SLOT(onSceneMousePress()));

    // The work folders of the manager live in the resolved data folder.
    projectsManager = new PxProjectsManager(this->userDataDir, true);
    connect(projectsManager, &PxProjectsManager::graphicsItemButtonClick, this,
            &PxPlurexMainForm::onGraphicsItemButtonClick);
    connect(projectsManager, &PxProjectsManager::documentAction, this,
            &PxPlurexMainForm::onProjecsManagerDocumentAction);
    connect(projectsManager, &PxProjectsManager::pageAction, this, &PxPlurexMainForm::onProjecsManagerPageAction);
    connect(projectsManager, &PxProjectsManager::managerAction, this, &PxPlurexMainForm::onProjecsManagerAction);
    connect(projectsManager, &PxProjectsManager::itemChanged, this, &PxPlurexMainForm::onProjecsManagerItemsAction);
    connect(projectsManager, &PxProjectsManager::documentLocalFileChanged, this,
            &PxPlurexMainForm::onLocalDocumentFileChanged);
    connect(projectsManager, &PxProjectsManager::pageElementControlSignal, this,
            &PxPlurexMainForm::onPageElementControlSignal);

    // The style manager has to exist before the tree, whose container is registered with it two
    // lines below.
    styleManager = new PxStyleManager();
    documentTree = new PxGraphicsDocumentTree();
    styleManager->addWidgetForControl(documentTree->container);
    auto *shadow = new QGraphicsDropShadowEffect();
    shadow->setOffset(1, 0);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(64, 64, 64, 255));
    documentTree->setGraphicsEffect(shadow);
    connect(view, SIGNAL(newRect(QPolygonF)), documentTree, SLOT(onViewRectChange(QPolygonF)));
    // The tree also listens to this window's own newRect, so the window can hand it an area
    // without the view having changed.
    connect(this, SIGNAL(newRect(QPolygonF)), documentTree, SLOT(onViewRectChange(QPolygonF)));
    scene->addItem(documentTree);
    connectTree();
    m_treeRows = new PxTreeRowIndex(documentTree->treeWidget);
    m_treeChanges = new PxProjectTreeChanges;
    connect(projectsManager, &PxProjectsManager::logicTreeChanged, this, &PxPlurexMainForm::onLogicTreeChanged);

    copyDefaultFile(QStringLiteral("usr_servers"));
    clientsManager = new PxClientsManager(this->userDataDir + QStringLiteral("/usr_servers"));
    // Queued, so the slot runs later from the event loop and not inside the clients manager's own
    // call.
    connect(clientsManager, &PxClientsManager::projectChanged, this, &PxPlurexMainForm::onFromServerDocumentChanged,
            Qt::QueuedConnection);

    // The window may have no native handle yet at this point; the primary screen is measured then.
    resolutionCoefficient = calculateResolutionCoefficient();
    dpiCoefficient = calculateDpiCoefficient();
    buildCommandTable();
}

// Panels, managers and the tree are deleted here by hand, before the base class destructor deletes
// the window's children. Pointers are cleared as they go, so the null checks elsewhere hold if
// something is still called during the teardown.
PxPlurexMainForm::~PxPlurexMainForm()
{
    deleteToolPanelManager(toolPanelManager);
    toolPanelManager = nullptr;
    delete projectsManager;
    projectsManager = nullptr;
    delete styleManager;
    styleManager = nullptr;
    delete openHistory;
    openHistory = nullptr;
    delete libsHistory;
    libsHistory = nullptr;
    delete clientsManager;
    clientsManager = nullptr;
    // The tree was added to the scene, which would otherwise delete it. An item that is deleted
    // first takes itself out of its scene, so it is not deleted twice.
    delete documentTree;
    documentTree = nullptr;
    m_treeRows = nullptr; // went with the tree
    delete m_treeChanges;
    m_treeChanges = nullptr;
}

// Gives a new data folder its starting files. A file that is already there is kept, so the user's
// own history is not overwritten, and a missing default is passed over silently. The source path
// depends on the working directory.
void PxPlurexMainForm::copyDefaultFile(const QString &name)
{
    const QString target = userDataDir + QLatin1Char('/') + name;
    const QString source = QStringLiteral("./defhistory/") + name;
    if (!QFile::exists(target) && QFile::exists(source))
        QFile::copy(source, target);
}

// Connections by SIGNAL and SLOT text are checked only at run time, so a renamed slot still
// compiles. The results are collected to log a warning for each one that failed; the window
// carries on without it.
void PxPlurexMainForm::connectTree()
{
    const bool connected[] = {
        bool(connect(documentTree->projectButton, SIGNAL(clicked()), this, SLOT(onTreeCreateDocumentButtonClick()))),
        bool(connect(documentTree->slideButton, SIGNAL(clicked()), this, SLOT(onTreeCreatePageButtonClick()))),
        bool(connect(documentTree->deleteButton, SIGNAL(clicked()), this, SLOT(onTreeDeleteButtonClick()))),
        // The press that selects a row shows its page at once; the click that follows
        // finds it current.
        bool(connect(documentTree->treeWidget, SIGNAL(itemPressed(QTreeWidgetItem *, int)), this,
                     SLOT(onTreeWidgetClick(QTreeWidgetItem *, int)))),
        bool(connect(documentTree->treeWidget, SIGNAL(itemClicked(QTreeWidgetItem *, int)), this,
                     SLOT(onTreeWidgetClick(QTreeWidgetItem *, int)))),
    };
    for (bool ok : connected) {
        if (!ok)
            qCWarning(pxEditor) << "failed to connect signal to slot\n";
    }
}

// Scale of the screen against 1366 x 768, taking the smaller ratio so that scaled content fits
// both ways. A 1280 x 1024 screen gives 0.94 by width and 1.33 by height, so the result is 0.94.
double PxPlurexMainForm::calculateResolutionCoefficient()
{
    QScreen *shown = windowHandle() ? windowHandle()->screen() : nullptr;
    const QRect screen = (shown ? shown : QGuiApplication::primaryScreen())->geometry();
    // QRect::right() is left + width - 1, hence the 1 added back here and for the height.
    const double width = screen.right() - screen.left() + 1;
    const double height = screen.bottom() - screen.top() + 1;
    return qMin(width / 1366.0, height / 768.0);
}

double PxPlurexMainForm::calculateDpiCoefficient()
{
    // 96 dpi counts as 1.0, so 120 dpi gives 1.25.
    return QApplication::desktop()->logicalDpiX() / 96.0;
}

// ---- Toolbar files ---------------------------------------------------------

void PxPlurexMainForm::createToolBar(QString xmlPath)
{
    // Every early return below comes before a widget is created, so a file that is missing, broken
    // or without a MainPanel adds neither a tool bar nor a menu.
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(pxEditor).noquote() << "Toolbar file" << xmlPath << "cannot be read:" << file.errorString();
        return;
    }
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    if (!PxXmlReadRules::setContent(doc, &file, false, &error, &line, &column)) {
        qCDebug(pxEditor) << "Navernoe chtoto sluchilos'";
        qCWarning(pxEditor).noquote() << "Toolbar file" << xmlPath << "is broken:" << error << "at line" << line
                                      << "column" << column;
        file.close();
        return;
    }
    file.close();
    const QDomElement mainPanel = doc.documentElement().firstChildElement(QStringLiteral("MainPanel"));
    if (mainPanel.isNull()) {
        qCWarning(pxEditor).noquote() << "Toolbar file" << xmlPath << "holds no MainPanel element";
        return;
    }

    const QString purpose = mainPanel.attribute(QStringLiteral("purpose"), QStringLiteral("1"));
    const QString title = PxPanelTexts::translated(
        mainPanel.attribute(QStringLiteral("tooltip"), QStringLiteral("Menu")));
    auto *toolBar = new QToolBar(title, this);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // The purpose is kept only in the object name, and purposeOfToolBar() reads it back from
    // there. Changing the name format means changing both places.
    toolBar->setObjectName(QStringLiteral("toolBar_") + purpose);
    toolBar->setMinimumHeight(35);
    toolBar->setIconSize(QSize(30, 30));
    auto *menu = new QMenu(title, menuBar());

    for (QDomElement sub = mainPanel.firstChildElement(QStringLiteral("SubPanel")); !sub.isNull();
         sub = sub.nextSiblingElement(QStringLiteral("SubPanel"))) {
        const QString tooltip = sub.attribute(QStringLiteral("tooltip"), QStringLiteral("error"));
        // A missing id counts as "0" and makes a plain entry. Only an id that is present but empty
        // marks a group, whose children are added in its place, one level deep.
        const QString idText = sub.attribute(QStringLiteral("id"), QStringLiteral("0"));
        if (!idText.isEmpty()) {
            addToolBarEntry(toolBar, menu, tooltip, idText);
            continue;
        }
        for (QDomElement entry = sub.firstChildElement(QStringLiteral("SubPanel")); !entry.isNull();
             entry = entry.nextSiblingElement(QStringLiteral("SubPanel"))) {
            // An inactive child stands for a separator. Text that is not a number reads as 0 and
            // so gives a separator too.
            if (entry.attribute(QStringLiteral("active"), QStringLiteral("1")).toInt() != 1) {
                toolBar->addSeparator();
                menu->addSeparator();
                continue;
            }
            addToolBarEntry(toolBar, menu, entry.attribute(QStringLiteral("tooltip"), QStringLiteral("error")),
                            entry.attribute(QStringLiteral("id"), QStringLiteral("0")));
        }
    }

    const int purposeNumber = purpose.toInt();
    // The break must come before the tool bar is added, so that purpose 7 starts a new row.
    if (purposeNumber == 7)
        addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBar);
    // Menus of other purposes are filled as well but not put into the menu bar; those commands are
    // reached through their tool bar.
    if (purposeNumber >= 1 && purposeNumber <= 6)
        menuBar()->addMenu(menu);
}

// Tool bar and menu share a single action, so both report the same id to onActionById().
void PxPlurexMainForm::addToolBarEntry(QToolBar *toolBar, QMenu *menu, const QString &tooltip,
                                       const QString &idText)
{
    // An id that is no number of the command table would run another command
    // once cut to eight bits, so it is left out.
    bool ok = false;
    const uint id = idText.toUInt(&ok);
    // Cut to eight bits, 391 would become 135, since 391 - 256 = 135.
    if (!ok || id > uint(LastCommandId)) {
        qCWarning(pxEditor) << "Toolbar entry" << tooltip << "skipped: command id" << idText << "is not in 0 ..."
                   << LastCommandId;
        return;
    }
    auto *action = new PxClassicAction(uchar(id));
    const QString text = PxPanelTexts::translated(tooltip);
    action->setToolTip(text);
    action->setText(text);
    // Command 135 alone gets a key here: Ctrl+Z, valid in any window of the application.
    if (id == 135) {
        action->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Z));
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    action->setIcon(PxSharedPixmaps::icon(findIconPath(idText.toInt())));
    connect(action, &PxClassicAction::classicAction, this, &PxPlurexMainForm::onActionById);
    // The window never deletes its actions one by one; tying them to the window
    // lets them go with it.
    action->setParent(this);
    toolBar->addAction(action);
    menu->addAction(action);
}

// Reads the icon list anew on each call and returns the path of the first icon with this id. Ids
// are compared as text, so "07" in the list does not match 7. An unreadable list or an unknown id
// gives the fixed name at the end instead of an empty path.
QString PxPlurexMainForm::findIconPath(int id)
{
    QFile file(QStringLiteral("./skins/icons_pack.xml"));
    QDomDocument doc;
    if (file.open(QIODevice::ReadOnly) && PxXmlReadRules::setContent(doc, &file)) {
        const QString key = QString::number(id);
        for (QDomElement icon = doc.documentElement().firstChildElement(QStringLiteral("icon")); !icon.isNull();
             icon = icon.nextSiblingElement(QStringLiteral("icon"))) {
            if (icon.attribute(QStringLiteral("id")) == key)
                return icon.attribute(QStringLiteral("path"));
        }
    }
    return QStringLiteral("Poteryashka");
}

// Puts a new panel into the scene, which owns it from then on, and lets it follow the visible area
// from both the view and this window.
void PxPlurexMainForm::onPanelCreated(PxToolPanelHorizontal *panel)
{
    if (!panel)
        return;
    scene->addItem(panel);
    connect(view, SIGNAL(newRect(QPolygonF)), panel, SLOT(on_view_change_rect(QPolygonF)));
    connect(this, SIGNAL(newRect(QPolygonF)), panel, SLOT(on_view_change_rect(QPolygonF)));
    // Context panels start hidden and appear once a matching item is selected.
    panel->setVisible(panel->purpose <= 6);
}

// ---- Interface modes -------------------------------------------------------

int PxPlurexMainForm::purposeOfToolBar(const QToolBar *toolBar)
{
    // "toolBar_7" gives 7. A name without an underscore is read whole, and one that is no number
    // gives 0, so such a bar is treated like the menu ones.
    const QString name = toolBar->objectName();
    const int underscore = name.indexOf(QLatin1Char('_'));
    return quint16(name.mid(underscore + 1).toUInt());
}

// Maps an item's type to the purpose of its context bar or panel; 0 means it has none. Qt's
// built-in items have types below UserType, so their difference is negative and ends in the
// default case.
int PxPlurexMainForm::purposeOfItem(QGraphicsItem *item)
{
    if (!item)
        return 0;
    switch (item->type() - QGraphicsItem::UserType) {
    case 50:
        return 7;
    case 51:
    case 54:
        return 8;
    case 53:
        return 9;
    case 55:
        if (auto *web = dynamic_cast<PxGraphicsWebItem *>(item)) {
            // Web items share one type and differ by contentKind: 0, 1 and 2 give 10, 11 and 15.
            // The range is checked first because the kind is used as an array index.
            static const int byKind[] = {10, 11, 15};
            if (web->contentKind >= 0 && web->contentKind <= 2)
                return byKind[web->contentKind];
        }
        return 0;
    case 56:
        return 12;
    case 58:
        return 13;
    case 59:
        return 14;
    default:
        return 0;
    }
}

void PxPlurexMainForm::setClassicInterface(bool classic)
{
    classicInterface = classic;
    PxUtils::setLastStyleToGlobalSettings(classic ? QStringLiteral("classic") : QStringLiteral("plurex"),
                                          PxUtils::getProductTypeFromNameString(productName));
    // The selection is dropped before the switch, so no item is left whose context bar or panel
    // would belong to the interface being hidden.
    if (scene) {
        scene->clearSelection();
        scene->clearFocus();
    }
    if (classic) {
        hideAllClassicIface(false, true);
        hideAllToolPanels(toolPanelManager, true, false);
    } else {
        hideAllClassicIface(true, false);
        hideAllToolPanels(toolPanelManager, false, true);
    }
}

// When hiding, onlyMenuToolBars has no effect and every tool bar goes. When showing with it set,
// bars above purpose 6 are left as they are, not hidden.
void PxPlurexMainForm::hideAllClassicIface(bool hide, bool onlyMenuToolBars)
{
    menuBar()->setVisible(!hide);
    for (QToolBar *toolBar : findChildren<QToolBar *>()) {
        if (hide)
            toolBar->hide();
        else if (!onlyMenuToolBars || purposeOfToolBar(toolBar) <= 6)
            toolBar->show();
    }
}

void PxPlurexMainForm::hideContextToolBars(bool hide)
{
    for (QToolBar *toolBar : findChildren<QToolBar *>()) {
        if (purposeOfToolBar(toolBar) > 6)
            toolBar->setVisible(!hide);
    }
}

PxToolPanel *PxPlurexMainForm::getToolPanel(QGraphicsItem *item)
{
    if (!item || !toolPanelManager)
        return nullptr;
    return findToolPanel(toolPanelManager, purposeOfItem(item));
}

QToolBar *PxPlurexMainForm::getToolBarByItem(QGraphicsItem *item)
{
    if (!item || !toolPanelManager)
        return nullptr;
    const int purpose = purposeOfItem(item);
    // Stops here because a tool bar whose name holds no number also reads as purpose 0 and would
    // match.
    if (purpose == 0)
        return nullptr;
    for (QToolBar *toolBar : findChildren<QToolBar *>()) {
        if (purposeOfToolBar(toolBar) == purpose)
            return toolBar;
    }
    return nullptr;
}

void PxPlurexMainForm::placePanel(PxToolPanel *panel, QGraphicsItem *item)
{
    // Above the item, or below it where the view has no room above; and always within
    // the view, clear of its scroll bars and of the project tree's strip, as wide as the
    // panel opens. A turned item's bounds reach far beyond what it shows.
    const QRectF r = item->sceneBoundingRect();
    const QSizeF size = openPanelSize(panel);
    // Measured in scene units, so scrolling and zooming are already taken into account.
    QRectF room = view->mapToScene(view->viewport()->rect()).boundingRect();
    room.setLeft(room.left() + PxGraphicsDocumentTree::ClosedWidth);
    // With a room from 0 to 600, a panel 80 high and an item at 50 that is 40 high, y is -30, so
    // the panel goes below, to 90. An item 560 high gives 610, which is then pulled back to 520
    // and overlaps the item.
    qreal y = r.top() - size.height();
    if (room.top() > y)
        y = r.top() + r.height();
    // The left edge wins: a panel wider than the room starts at its left side and runs out on the
    // right.
    const qreal x = qMax(room.left(), qMin(r.left(), room.right() - size.width()));
    y = qMax(room.top(), qMin(y, room.bottom() - size.height()));
    movePanelTo(panel, QPointF(x, y));
}

// Null when nothing is selected. The scene returns selected items in no particular order, so with
// several selected it is not fixed which one comes first.
QGraphicsItem *PxPlurexMainForm::firstSelectedItem() const
{
    if (!scene)
        return nullptr;
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// A press on the scene folds the menu panels and the project tree, to uncover the page.
void PxPlurexMainForm::onSceneMousePress()
{
    if (!toolPanelManager)
        return;
    expandMenuToolPanels(toolPanelManager, false);
    documentTree->expandPanel(false);
}

void PxPlurexMainForm::onViewRectChanged(const QPolygonF &)
{
    if (!scene || classicInterface)
        return;
    QGraphicsItem *item = firstSelectedItem();
    if (!item)
        return;
    if (PxToolPanel *panel = getToolPanel(item)) {
        // Hidden while it moves, so the panel shows up again only at its new place.
        setPanelVisible(panel, false);
        placePanel(panel, item);
        setPanelVisible(panel, true);
    }
}

// Keeps the context bar or panel in step with an item. Moving and reparenting matter only to
// floating panels, since a classic tool bar does not follow its item; selection matters to both
// interfaces.
void PxPlurexMainForm::onProjecsManagerItemsAction(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change)
{
    if (!item)
        return;
    const bool panelMode = !classicInterface && toolPanelManager;
    switch (change) {
    case QGraphicsItem::ItemPositionChange:
    case QGraphicsItem::ItemPositionHasChanged:
        if (panelMode && projectsManager->currentPage()) {
            if (PxToolPanel *panel = getToolPanel(item))
                placePanel(panel, item);
        }
        break;
    // The item is about to change its parent or leave it, so its panel is hidden and not placed.
    case QGraphicsItem::ItemParentChange:
        if (panelMode && projectsManager->currentPage()) {
            if (PxToolPanel *panel = getToolPanel(item))
                setPanelVisible(panel, false);
        }
        break;
    case QGraphicsItem::ItemSelectedHasChanged:
        if (!toolPanelManager)
            break;
        if (classicInterface) {
            hideContextToolBars(true);
            if (item->isSelected() && projectsManager->currentPage()) {
                if (QToolBar *toolBar = getToolBarByItem(item))
                    toolBar->show();
            }
        } else {
            // Every context panel is hidden first, so a deselected item needs no step of its own
            // and a selected one shows just its own panel.
            hideContextToolPanels(toolPanelManager);
            if (item->isSelected() && projectsManager->currentPage()) {
                if (PxToolPanel *panel = getToolPanel(item)) {
                    placePanel(panel, item);
                    setPanelVisible(panel, true);
                }
            }
        }
        break;
    default:
        break;
    }
}

// ---- Closing ---------------------------------------------------------------

int PxPlurexMainForm::askAccept(const QString &caption, const QString &text, bool withCancel)
{
    PxAcceptDlg dlg(this);
    dlg.setCaption(caption);
    dlg.setText(text);
    dlg.hideButton(!withCancel);
    dlg.setStyleSheet(styleManager->style());
    // Callers compare the result with 1 and 2. Any other value, even a negative one wrapped by the
    // cast, matches neither and counts as a refusal.
    return quint16(dlg.exec());
}

void PxPlurexMainForm::showMessage(const QString &text)
{
    PxQuestionDlg dlg(this);
    dlg.setMessage(text);
    dlg.exec();
}

// A close event arrives accepted, so returning without ignore() lets the window close. The
// documents are asked about only after the general question has been answered with yes.
void PxPlurexMainForm::closeEvent(QCloseEvent *event)
{
    if (askAccept(tr("Application close"), tr("Application PlurexPro will be closed! Are you sure?"), false) != 1) {
        event->ignore();
        return;
    }
    if (!projectsManager || projectsManager->documentsCount() == 0)
        return;
    if (!askToSaveDocuments())
        event->ignore();
}

// Asks document by document; false when the user cancelled or a save failed,
// in which case the page that was current before is current again.
bool PxPlurexMainForm::askToSaveDocuments()
{
    // Saving changes the current page, so the present one is noted for the way back.
    PxGraphicsPageItem *remembered = projectsManager->currentPage();
    for (PxDocument *doc = projectsManager->firstDocument(); doc; doc = projectsManager->nextDocument(doc)) {
        const QString text = tr("Project \"%1\" will be closed. Save?").arg(doc->name());
        const int answer = askAccept(tr("Closing a project"), text, true);
        // Answer 2 leaves this document unsaved and goes on to the next; anything but 1 or 2 falls
        // through to the cancel path below.
        if (answer == 2)
            continue;
        if (answer == 1) {
            // save() takes no document, so the one being asked about has to be made current first.
            doc->setCurrent();
            const short result = save();
            if (result == 0)
                continue;
            // A cancelled save dialog (1) stops the close as well: the document
            // would otherwise go unsaved.
            if (result < 0)
                showMessage(withReadFailure(tr("Project can't be saved. Error code: %1").arg(result)));
        }
        // Reached after a cancel or a failed save. Documents saved earlier in the loop stay saved.
        if (remembered)
            remembered->setCurrent();
        return false;
    }
    return true;
}
