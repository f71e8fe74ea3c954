// The project tree and the current element of the main window.

#include "pxplurexmainform.h"

#include <QDebug>
#include "pxtreewidget.h"

#include "pxacceptdlg.h"
#include "pxdocument.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicsview.h"
#include "pxnecropolis.h"
#include "pxprojectsmanager.h"
#include "pxstylemanager.h"
#include "pxtomb.h"
#include "pxtombsubstance.h"
#include "pxtoolpanelsupport.h"
#include "pxpicturereader.h"

namespace {
const int DocumentRow = 5001;
const int SlideRow = 5002;
}

QFont PxPlurexMainForm::treeFont() const
{
    QFont font(QStringLiteral("Arial"));
    font.setWeight(75);
    font.setPointSize(qMax(1, int(resolutionCoefficient * 8 / dpiCoefficient)));
    return font;
}

void PxPlurexMainForm::rebuildTree(PxArchElement *, PxArchElement *element, PxGraphicsDocumentTreeItem *parentRow)
{
    if (!documentTree || !projectsManager)
        return;
    if (!element) {
        documentTree->treeWidget->clear();
        for (PxDocument *doc : projectsManager->documents()) {
            if (PxGraphicsDocumentTreeItem *row = makeRow(doc)) {
                documentTree->treeWidget->insertTopLevelItem(0, row);
                setTreeItemStyle(doc, row);
                if (doc == projectsManager->currentElement())
                    row->setSelected(true);
                for (PxArchElement *child : doc->logicChilds())
                    rebuildTree(nullptr, child, row);
            }
        }
        return;
    }
    if (!parentRow)
        return;
    PxGraphicsDocumentTreeItem *row = makeRow(element);
    if (!row)
        return;
    parentRow->addChild(row);
    setTreeItemStyle(element, row);
    if (element == projectsManager->currentElement())
        row->setSelected(true);
    for (PxArchElement *child : element->logicChilds())
        rebuildTree(nullptr, child, row);
}

PxGraphicsDocumentTreeItem *PxPlurexMainForm::makeRow(PxArchElement *element)
{
    QString text;
    QString tip;
    QString icon;
    int kind = 0;
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(element)) {
        kind = SlideRow;
        text = page->name().isEmpty() ? tr("New Page") : page->name();
        tip = tr("Slide") + QLatin1Char(' ') + text;
        icon = QStringLiteral("./skins/icons/slide.png");
    } else if (auto *doc = dynamic_cast<PxDocument *>(element)) {
        kind = DocumentRow;
        text = doc->name().isEmpty() ? tr("New Document") : doc->name();
        tip = tr("Project") + QLatin1Char(' ') + text;
        icon = QStringLiteral("./skins/icons/open_book.png");
    } else {
        return nullptr;
    }
    auto *row = new PxGraphicsDocumentTreeItem(kind);
    row->setData(0, Qt::DecorationRole, PxPictureReader::icon(icon));
    row->setData(0, Qt::DisplayRole, text);
    row->setData(0, Qt::ToolTipRole, tip);
    row->element = element;
    row->elementId = element->uniqueId();
    row->setData(0, Qt::FontRole, treeFont());
    return row;
}

void PxPlurexMainForm::setTreeItemStyle(PxArchElement *element, PxGraphicsDocumentTreeItem *row)
{
    if (!element || !row || !documentTree)
        return;
    const QVariant stored = row->data(0, Qt::FontRole);
    QFont font = stored.canConvert<QFont>() ? stored.value<QFont>() : QFont();
    font.setWeight(element->isVisited() ? 50 : 75);
    font.setUnderline(!element->isLocked());
    font.setItalic(element->isPassed());
    row->setData(0, Qt::FontRole, font);
}

void PxPlurexMainForm::showPage(PxGraphicsPageItem *page)
{
    page->setPos(50, 50);
    page->setScale(zoom);
    page->update();
    const QRectF b = page->boundingRect();
    scene->setSceneRect(0, 0, b.width() * zoom + 100, b.height() * zoom + 100);
    if (page->scene() != scene)
        scene->addItem(page);
    view->setCursor(Qt::ArrowCursor);
    emit newRect(view->mapToScene(QRect(0, 0, view->width(), view->height())));
}

void PxPlurexMainForm::onProjecsManagerAction(PxArchElement *element, ActionTypes action)
{
    if (action != PxCurrentElementChanged || !element)
        return;
    if (scene) {
        scene->clearSelection();
        scene->clearFocus();
        for (QGraphicsItem *item : scene->items()) {
            if (item->type() == PxGraphicsPageItem::Type && !item->parentItem())
                scene->removeItem(item);
        }
    }
    if (toolPanelManager)
        hideContextToolPanels(toolPanelManager);
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(element)) {
        if (scene && view)
            showPage(page);
    }
    revealRow(element);
}

void PxPlurexMainForm::revealRow(PxArchElement *element)
{
    if (!documentTree)
        return;
    QTreeWidget *tree = documentTree->treeWidget;
    tree->clearSelection();
    PxGraphicsDocumentTreeItem *row = documentTree->findItemById(element, nullptr);
    if (!row)
        return;
    setTreeItemStyle(element, row);
    row->setSelected(true);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(false);
    for (QTreeWidgetItem *up = row; up; up = up->parent())
        up->setExpanded(true);
    tree->scrollToItem(row);
}

void PxPlurexMainForm::onProjecsManagerPageAction(PxGraphicsPageItem *page, ActionTypes action)
{
    switch (int(action)) {
    case 1:
    case 2:
    case 3:
    case 20:
        if (page && documentTree) {
            if (PxGraphicsDocumentTreeItem *row = documentTree->findItemById(page, nullptr))
                row->setData(0, Qt::DisplayRole, page->name());
        }
        break;
    case 4:
        if (page && scene && view)
            showPage(page);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 22:
        if (page)
            rebuildTree(nullptr, nullptr, nullptr);
        break;
    default:
        break;
    }
}

void PxPlurexMainForm::onProjecsManagerDocumentAction(PxDocument *doc, ActionTypes action)
{
    if (action == PxStateChanged && doc)
        rebuildTree(nullptr, nullptr, nullptr);
}

void PxPlurexMainForm::onDocumentAdded(PxDocument *)
{
    rebuildTree(nullptr, nullptr, nullptr);
}

void PxPlurexMainForm::onPageAdded(PxGraphicsPageItem *)
{
    rebuildTree(nullptr, nullptr, nullptr);
}

void PxPlurexMainForm::onTreeWidgetClick(QTreeWidgetItem *row, int)
{
    auto *treeRow = dynamic_cast<PxGraphicsDocumentTreeItem *>(row);
    if (!treeRow)
        return;
    if (auto *element = dynamic_cast<PxArchElement *>(treeRow->element))
        element->setCurrent();
}

void PxPlurexMainForm::onTreeCreateDocumentButtonClick()
{
    createPageInteractive(createDocumentInteractive());
}

void PxPlurexMainForm::onTreeCreatePageButtonClick()
{
    if (projectsManager)
        createPageInteractive(projectsManager->currentElement());
}

void PxPlurexMainForm::onPrevElementClick()
{
    if (!projectsManager || !projectsManager->currentElement())
        return;
    if (PxArchElement *prev = projectsManager->currentElement()->prevLogicElementGlobal(PxFlags::AllElements))
        prev->setCurrent();
}

void PxPlurexMainForm::onNextElementClick()
{
    if (!projectsManager || !projectsManager->currentElement())
        return;
    if (PxArchElement *next = projectsManager->currentElement()->nextLogicElementGlobal(PxFlags::AllElements))
        next->setCurrent();
}

void PxPlurexMainForm::onTreeDeleteButtonClick()
{
    if (!projectsManager || !projectsManager->currentElement())
        return;
    PxArchElement *current = projectsManager->currentElement();
    if (auto *doc = dynamic_cast<PxDocument *>(current)) {
        const int answer = askAccept(tr("Closing project"), tr("CurrentProject will closed. Save?"), true);
        if (answer == 1) {
            // A document whose save failed or was cancelled stays open.
            const short result = save();
            if (result != 0) {
                if (result < 0)
                    showMessage(tr("Project can't be save. Error code: ") + QString::number(result));
                return;
            }
            deleteDocument(doc);
        } else if (answer == 2) {
            deleteDocument(doc);
        }
        return;
    }
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(current)) {
        if (askAccept(tr("Deleting Page."), tr("Current page will be deleted. Continue?"), false) == 1)
            deletePage(page);
    }
}

void PxPlurexMainForm::deleteDocument(PxDocument *doc)
{
    if (!doc)
        return;
    onDocumentDeleted(doc);
    delete doc;
}

void PxPlurexMainForm::deletePage(PxGraphicsPageItem *page)
{
    if (!page)
        return;
    onPageDeleted(page);
    delete page;
}

void PxPlurexMainForm::onDocumentDeleted(PxDocument *doc)
{
    if (!doc || !projectsManager)
        return;
    PxArchElement *current = projectsManager->currentElement();
    if (!doc->logicParent() && current && current->rootParent() == doc) {
        PxDocument *next = projectsManager->prevDocument(doc);
        if (!next)
            next = projectsManager->nextDocument(doc);
        if (next)
            next->setCurrent();
        else
            projectsManager->setCurrentElement(nullptr);
    }
    removeRow(doc);
}

void PxPlurexMainForm::onPageDeleted(PxGraphicsPageItem *page)
{
    if (!page || !projectsManager)
        return;
    PxArchElement *current = projectsManager->currentElement();
    const bool affected = current && (current == page || page->isItemInChilds(current));
    if (PxArchElement *parent = page->logicParent(); parent && affected) {
        PxArchElement *next = parent->prevLogicChildElement(page);
        if (!next)
            next = parent->nextLogicChildElement(page);
        if (!next)
            next = parent;
        next->setCurrent();
    }
    removeRow(page);
}

void PxPlurexMainForm::removeRow(PxArchElement *element)
{
    if (!documentTree)
        return;
    if (PxGraphicsDocumentTreeItem *row = documentTree->findItemById(element, nullptr)) {
        row->setSelected(false);
        delete row;
    }
}

bool PxPlurexMainForm::RemovePage(PxArchElement *element)
{
    auto *page = dynamic_cast<PxGraphicsPageItem *>(element);
    if (!page)
        return false;
    onPageDeleted(page);
    PxDocument *doc = projectsManager ? projectsManager->currentDocument() : nullptr;
    if (projectsManager)
        disconnect(page, &PxArchElement::itemAction, projectsManager, &PxProjectsManager::onArchElementChanged);
    PxNecropolis *stack = doc ? doc->undoStack : nullptr;
    if (!stack) {
        delete page;
        return false;
    }
    auto *tomb = new PxTomb();
    // The record watches the parent: once that page is gone, undo drops the
    // removed page rather than hang it under a dead element.
    tomb->toPlace(new PxTombSubstance(QRectF(), page, PxItemDeleted, true, page->logicParent()));
    page->setParentItem(nullptr);
    if (PxArchElement *parent = page->logicParent())
        parent->removeLogicNode(page);
    if (page->scene())
        page->scene()->removeItem(page);
    page->hide();
    if (!stack->toBury(tomb))
        delete tomb;
    return false;
}
