/*
 * Edits, for each scenario event, the ordered list of actions the engine holds. Choosing an event
 * rebuilds the action rows from its element; adding, moving and deleting then change the rows and
 * the element together, without waiting for OK. Rows and actions are matched by position alone, so
 * both lists must change in step. The caller supplies the engine, the event and action names and,
 * for picking slides, a tree item that this dialog owns and copies for each action dialog.
 */
#include "pxscenarioslidedlg.h"

#include <QAbstractButton>
#include <QDebug>
#include <QFile>
#include <QStyle>

#include "pxgraphicsdocumenttreeitem.h"
#include "pxscenarioactiondlg.h"
#include "pxscenarioactionelement.h"
#include "pxscenariocaptions.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"
#include "pxscenariolistitem.h"
#include "pxsharedpixmaps.h"
#include "ui_pxscenarioslidedlg.h"
#include "pxwidgetslogging.h"
#include "pxwidgetscreen.h"

namespace {

// Stored names, not captions, so they stay untranslated; the order is that of the cast types, 2
// giving "Next".
QString castTypeName(int castType)
{
    static const char *const names[] = {"Self", "AllChilds", "Next", "Prev", "Other"};
    if (castType < 0 || castType > PxScenarioActionElement::Other)
        return QString();
    return QString::fromLatin1(names[castType]);
}

// A skin without the picture leaves the button its caption ("Up", "+").
void setIconOrKeepText(QAbstractButton *button, const QString &path)
{
    if (!QFile::exists(path))
        return;
    button->setIcon(PxSharedPixmaps::icon(path));
    button->setIconSize(QSize(20, 20));
}

// The room a list or a tree takes beyond its rows' texts: a row's margins, the frame and
// a vertical scroll bar, which comes with more rows than the list shows.
int rowMargins(const QAbstractItemView *view)
{
    // The style's margin plus one pixel on both sides, and 6 more: a margin of 2 gives 2 * 3 + 6 =
    // 12.
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 6;
}

int viewFrame(const QAbstractItemView *view)
{
    // A frame of 1 and a scroll bar of 16 give 2 + 16 + 4 = 22 pixels.
    return 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 4;
}

} // namespace

PxScenarioSlideDlg::PxScenarioSlideDlg(QWidget *parent, PxScenarioEngine *engine)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxScenarioSlideDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, nullptr);
    setIconOrKeepText(m_ui->upBtn, QStringLiteral("./skins/icons/up.png"));
    setIconOrKeepText(m_ui->downBtn, QStringLiteral("./skins/icons/down.png"));
    setIconOrKeepText(m_ui->addActionBtn, QStringLiteral("./skins/icons/plus.png"));
    setIconOrKeepText(m_ui->delActionBtn, QStringLiteral("./skins/icons/minus.png"));
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->label_2);
    m_ui->actionList->setFocusPolicy(Qt::NoFocus);
    m_ui->actionList->setRootIsDecorated(false);
    m_ui->eventList->setFocusPolicy(Qt::NoFocus);

    connect(m_ui->addActionBtn, SIGNAL(clicked()), this, SLOT(newAction()));
    connect(m_ui->delActionBtn, SIGNAL(clicked()), this, SLOT(delAction()));
    connect(m_ui->upBtn, SIGNAL(clicked()), this, SLOT(upAction()));
    connect(m_ui->downBtn, SIGNAL(clicked()), this, SLOT(downAction()));
    connect(m_ui->eventList, SIGNAL(itemSelectionChanged()), this, SLOT(onEventChosen()));
    connectOkCancel(m_ui->okBtn, nullptr, m_ui->closeBtn);
    finishSkin(m_ui->headerScenSlideDlg, m_ui->bodyScenSlideDlg, m_ui->footerScenSlideDlg, 7, 10);
    fitCaptions();

    // The dialog does not delete the engine, so the engine has to stay alive while the dialog uses
    // it.
    m_engine = engine;
    testMode = false;
}

PxScenarioSlideDlg::~PxScenarioSlideDlg()
{
    // The tree item is this dialog's own; action dialogs receive clones of it, so none of them
    // deletes it.
    delete m_documentTreeItem;
    delete m_ui;
}

void PxScenarioSlideDlg::setScenarioEngine(PxScenarioEngine *engine)
{
    m_engine = engine;
}

PxScenarioEngine *PxScenarioSlideDlg::getScenarioEngine() const
{
    return m_engine;
}

void PxScenarioSlideDlg::setDocumentTreeItem(PxGraphicsDocumentTreeItem *item)
{
    // Setting the same item again must not delete it, or the dialog would keep a dangling pointer.
    if (item == m_documentTreeItem)
        return;
    delete m_documentTreeItem;
    m_documentTreeItem = item;
}

void PxScenarioSlideDlg::loadEventList(QStringList names)
{
    m_ui->eventList->clear();
    const QFont font = rowFont();
    for (const QString &name : names) {
        auto *row = new QListWidgetItem(PxScenarioCaptions::event(name), m_ui->eventList);
        row->setData(Qt::UserRole, name);
        row->setData(Qt::FontRole, font);
    }
}

void PxScenarioSlideDlg::loadPageActionsList(QStringList names)
{
    m_pageActions = names;
}

QFont PxScenarioSlideDlg::rowFont() const
{
    return PxWidgetScreen::entryFont(8, getResolutioinCoefficient(), getDpiCoefficient());
}

// The lists make room for their longest captions in the window's language: a caption
// is read whole, never shortened with "…".
void PxScenarioSlideDlg::fitCaptions()
{
    const QFont font = rowFont();
    const int events = PxScenarioCaptions::widest(PxScenarioCaptions::events(), font) + rowMargins(m_ui->eventList);
    m_ui->eventList->setMinimumWidth(events + viewFrame(m_ui->eventList));
    const int actions = PxScenarioCaptions::widest(PxScenarioCaptions::actions(), font) + rowMargins(m_ui->actionList);
    const int casts = PxScenarioCaptions::widest(PxScenarioCaptions::castTypes(), font) + rowMargins(m_ui->actionList);
    m_ui->actionList->setColumnWidth(0, actions);
    // Column 0 has its exact width and the minimum leaves room for column 1: 100 and 80 with 22
    // around them make 202.
    m_ui->actionList->setMinimumWidth(actions + casts + viewFrame(m_ui->actionList));
    widenToBody(m_ui->headerScenSlideDlg, m_ui->bodyScenSlideDlg, m_ui->footerScenSlideDlg);
}

QString PxScenarioSlideDlg::currentEventName() const
{
    const QListWidgetItem *row = m_ui->eventList->currentItem();
    return row ? row->data(Qt::UserRole).toString() : QString();
}

// Gives null without an engine or a current row, and also when the engine holds no element for the
// event yet.
PxScenarioEventElement *PxScenarioSlideDlg::currentEvent() const
{
    if (!m_engine || !m_ui->eventList->currentItem())
        return nullptr;
    return m_engine->findEvent(currentEventName());
}

// Adds only the visible row; the caller keeps the event's actions in step.
void PxScenarioSlideDlg::appendActionRow(const QString &actionName, const QString &archElementId,
                                         int castType, const QFont &font)
{
    auto *row = new PxScenarioListItem(actionName, archElementId);
    row->setText(1, PxScenarioCaptions::castType(castType));
    row->setData(1, Qt::UserRole, castTypeName(castType));
    row->setData(0, Qt::FontRole, font);
    row->setData(1, Qt::FontRole, font);
    m_ui->actionList->addTopLevelItem(row);
}

void PxScenarioSlideDlg::onEventChosen()
{
    // Cleared before the event is looked up, so an event without an element shows an empty list
    // instead of the previous one's rows.
    m_ui->actionList->clear();
    const QFont font = rowFont();
    const PxScenarioEventElement *event = currentEvent();
    if (!event)
        return;
    const QList<PxScenarioActionElement *> actions = event->actions();
    for (const PxScenarioActionElement *action : actions) {
        if (action)
            appendActionRow(action->actionName(), action->archElementId(), action->castType(), font);
    }
}

void PxScenarioSlideDlg::newAction()
{
    const QFont font = rowFont();
    if (m_ui->eventList->selectedItems().isEmpty() || !m_engine)
        return;

    PxScenarioActionDlg dlg(this);
    // The action dialog's tree deletes its rows, so it gets a clone; the cast relies on clone()
    // giving the same class as the original.
    if (m_documentTreeItem)
        dlg.addTreeItem(static_cast<PxGraphicsDocumentTreeItem *>(m_documentTreeItem->clone()));
    dlg.loadActionBox(m_pageActions);
    if (testMode)
        dlg.setTestMode();
    if (dlg.exec() != 1)
        return;

    const QString actionName = dlg.actionName;
    const QString slideId = dlg.slideId;
    const int castType = dlg.castType;
    appendActionRow(actionName, slideId, castType, font);

    const QString eventName = currentEventName();
    qCDebug(pxWidgets) << "Bums!!!! " << eventName;
    PxScenarioEventElement *event = m_engine->findEvent(eventName);
    // An event without an element gets one with its first action.
    if (!event) {
        event = new PxScenarioEventElement(eventName);
        m_engine->addEvent(event);
    }
    qCDebug(pxWidgets) << "Bums!!!! " << slideId;
    // The row was appended at the end, so the action has to end up last as well for positions to
    // agree.
    event->addAction(new PxScenarioActionElement(
        slideId, QString(), PxScenarioActionElement::castTypeFromValue(castType), actionName));
}

void PxScenarioSlideDlg::upAction()
{
    moveCurrentAction(-1);
}

void PxScenarioSlideDlg::downAction()
{
    moveCurrentAction(1);
}

void PxScenarioSlideDlg::moveCurrentAction(int step)
{
    QTreeWidgetItem *current = m_ui->actionList->currentItem();
    if (!current)
        return;
    const int row = m_ui->actionList->indexOfTopLevelItem(current);
    const int target = row + step;
    PxScenarioEventElement *event = currentEvent();
    // Both counts are checked because the rows and the actions are separate lists: of three rows,
    // row 2 moved by 1 aims at 3 and stops here.
    if (row < 0 || target < 0 || !event || target >= event->actionsCount()
        || target >= m_ui->actionList->topLevelItemCount())
        return;
    // The event moves first; if it refuses, the rows stay as they are.
    if (!event->moveAction(row, target))
        return;
    // Taking the row shifts the later ones up, and inserting at target still fits: with A, B, C,
    // moving B down takes it from 1 and puts it at 2, after C.
    QTreeWidgetItem *taken = m_ui->actionList->takeTopLevelItem(row);
    m_ui->actionList->insertTopLevelItem(target, taken);
    // Made current again so that repeated presses keep moving the same row.
    m_ui->actionList->setCurrentItem(taken);
}

// The row's position is its action's position in the event: with two actions
// of one name, the row chosen is the action removed.
void PxScenarioSlideDlg::delAction()
{
    QTreeWidgetItem *current = m_ui->actionList->currentItem();
    if (!current)
        return;
    // The index has to be read before the row is taken out, as the event needs it too.
    const int row = m_ui->actionList->indexOfTopLevelItem(current);
    QTreeWidgetItem *taken = m_ui->actionList->takeTopLevelItem(row);
    if (PxScenarioEventElement *event = currentEvent())
        delete event->takeAction(row);
    // takeTopLevelItem ends the tree's ownership, so the row is deleted here.
    delete taken;
}
