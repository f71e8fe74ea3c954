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
#include "pxplaintext.h"
#include "pxprojectsmanager.h"
#include "pxstylemanager.h"
#include "pxtomb.h"
#include "pxtombsubstance.h"
#include "pxtoolpanelsupport.h"
#include "pxsharedpixmaps.h"
#include "pxprojecttreechanges.h"
#include "pxtreerowindex.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSet>

namespace {
const int DocumentRow = 5001;
const int SlideRow = 5002;

// The kind of row the tree shows for an element, or 0 for none.
int rowKind(PxArchElement *element)
{
    if (dynamic_cast<PxGraphicsPageItem *>(element))
        return SlideRow;
    if (dynamic_cast<PxDocument *>(element))
        return DocumentRow;
    return 0;
}

QTreeWidgetItem *childRow(QTreeWidget *tree, QTreeWidgetItem *parentRow, int at)
{
    return parentRow ? parentRow->child(at) : tree->topLevelItem(at);
}

int childRowCount(QTreeWidget *tree, QTreeWidgetItem *parentRow)
{
    return parentRow ? parentRow->childCount() : tree->topLevelItemCount();
}

QTreeWidgetItem *takeChildRow(QTreeWidget *tree, QTreeWidgetItem *parentRow, int at)
{
    return parentRow ? parentRow->takeChild(at) : tree->takeTopLevelItem(at);
}

// True when the row at position at below parentRow shows element; a null element
// stands for the position before the first row or after the last.
bool rowShows(const PxTreeRowIndex *rows, QTreeWidget *tree, QTreeWidgetItem *parentRow, int at,
              PxArchElement *element)
{
    if (!element)
        return at < 0 || at >= childRowCount(tree, parentRow);
    return at >= 0 && at < childRowCount(tree, parentRow) && rows->shows(childRow(tree, parentRow, at), element);
}
} // namespace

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
        QTreeWidget *tree = documentTree->treeWidget;
        // The rows made again open as they were, and the tree stays where it was scrolled.
        const int scrolled = tree->verticalScrollBar()->value();
        tree->clear();
        // The rows now show the documents as they are: what changed before is in them.
        m_treeChanges->clear();
        m_treeRowsFont = treeFont();
        m_treeFilled = true;
        for (PxDocument *doc : projectsManager->documents())
            addRows(doc, nullptr, 0);
        tree->doItemsLayout();
        tree->verticalScrollBar()->setValue(scrolled);
        showCurrentRow();
        return;
    }
    if (parentRow)
        addRows(element, parentRow, parentRow->childCount());
}

// Makes the row of element and, below it, those of its logic children, and puts it at
// position at among the rows of parentRow (among the top-level rows when it is null).
PxGraphicsDocumentTreeItem *PxPlurexMainForm::addRows(PxArchElement *element, QTreeWidgetItem *parentRow, int at)
{
    PxGraphicsDocumentTreeItem *row = makeRow(element);
    if (!row)
        return nullptr;
    if (parentRow)
        parentRow->insertChild(at, row);
    else
        documentTree->treeWidget->insertTopLevelItem(at, row);
    setTreeItemStyle(element, row);
    if (element == projectsManager->currentElement())
        row->setSelected(true);
    for (PxArchElement *child : element->logicChilds())
        addRows(child, row, row->childCount());
    if (m_treeRows->wasExpanded(element))
        row->setExpanded(true);
    return row;
}

PxGraphicsDocumentTreeItem *PxPlurexMainForm::makeRow(PxArchElement *element)
{
    const int kind = rowKind(element);
    if (!kind)
        return nullptr;
    auto *row = new PxGraphicsDocumentTreeItem(kind);
    row->setData(0, Qt::DecorationRole,
                 PxSharedPixmaps::icon(kind == SlideRow ? QStringLiteral("./skins/icons/slide.png")
                                                        : QStringLiteral("./skins/icons/open_book.png")));
    row->element = element;
    fillRow(row, element);
    row->setData(0, Qt::FontRole, treeFont());
    return row;
}

// The text, tool tip and identifier of an element's row.
void PxPlurexMainForm::fillRow(PxGraphicsDocumentTreeItem *row, PxArchElement *element)
{
    QString text;
    QString tip;
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(element)) {
        text = page->name().isEmpty() ? tr("New Page") : page->name();
        tip = tr("Slide %1").arg(text);
    } else if (auto *doc = dynamic_cast<PxDocument *>(element)) {
        text = doc->name().isEmpty() ? tr("New Document") : doc->name();
        tip = tr("Project %1").arg(text);
    }
    row->setData(0, Qt::DisplayRole, text);
    row->setData(0, Qt::ToolTipRole, PxPlainText::asWritten(tip));
    row->elementId = element->uniqueId();
}

PxGraphicsDocumentTreeItem *PxPlurexMainForm::rowOf(const QGraphicsItem *element) const
{
    return m_treeRows ? m_treeRows->rowOf(element) : nullptr;
}

void PxPlurexMainForm::onLogicTreeChanged(PxArchElement *parent, PxArchElement *child, bool added)
{
    if (m_treeChanges)
        m_treeChanges->noteChild(parent, child, added);
}

// Where the tree used to be filled again, it shows what a refill would: the rows of
// the elements added or taken since, the text and style of those changed, the current
// element's row the only one selected and shown. The rest stays untouched: rows left
// expanded stay so, and the tree stays where it was scrolled.
void PxPlurexMainForm::refreshTree()
{
    if (!documentTree || !projectsManager)
        return;
    if (!m_treeFilled || treeFont() != m_treeRowsFont) {
        rebuildTree(nullptr, nullptr, nullptr);
        return;
    }
    placeChangedRows();
    for (const QPointer<PxArchElement> &element : m_treeChanges->takeRowChanges()) {
        if (element)
            refreshRow(element);
    }
    // A document's name changes without a word to the tree, and there are few of them.
    for (PxDocument *doc : projectsManager->documents())
        refreshRow(doc);
    showCurrentRow();
}

void PxPlurexMainForm::placeChangedRows()
{
    bool documentsChanged = false;
    for (const PxProjectTreeChanges::ChildChange &change : m_treeChanges->takeChildChanges()) {
        if (change.topLevel) {
            documentsChanged = true;
            continue;
        }
        // Rows below a parent that is gone went, or go, with the parent's own row.
        QTreeWidgetItem *parentRow = change.parent ? rowOf(change.parent.data()) : nullptr;
        if (!parentRow)
            continue;
        if (change.added) {
            if (change.child)
                placeAddedRow(change.parent, parentRow, change.child);
        } else if (PxGraphicsDocumentTreeItem *row = m_treeRows->rowMadeFor(change.childKey);
                   row && row->parent() == parentRow) {
            delete row;
        }
    }
    if (documentsChanged) {
        // The newest document is listed first.
        QList<PxArchElement *> shown;
        for (PxDocument *doc : projectsManager->documents())
            shown.prepend(doc);
        syncChildRows(nullptr, shown);
    }
}

// A child added since: its rows go to its place, found from its neighbours; when the
// rows around it are not those of its neighbours, the parent's rows are matched whole.
void PxPlurexMainForm::placeAddedRow(PxArchElement *parent, QTreeWidgetItem *parentRow, PxArchElement *child)
{
    if (child->logicParent() != parent)
        return; // taken away again since; that change is in the list too
    if (PxGraphicsDocumentTreeItem *row = rowOf(child); row && row->parent() == parentRow)
        return;
    const QList<PxArchElement *> childs = parent->logicChilds();
    const int at = !childs.isEmpty() && childs.last() == child ? childs.size() - 1 : childs.indexOf(child);
    QTreeWidget *tree = documentTree->treeWidget;
    if (at >= 0 && parentRow->childCount() == childs.size() - 1
        && rowShows(m_treeRows, tree, parentRow, at - 1, childs.value(at - 1))
        && rowShows(m_treeRows, tree, parentRow, at, childs.value(at + 1)))
        addRows(child, parentRow, at);
    else
        syncChildRows(parentRow, childs);
}

// Makes the rows below parentRow (the top-level rows when null) those of the elements
// listed, in order: rows of elements no longer there go, rows still right stay, and
// the missing ones are made.
void PxPlurexMainForm::syncChildRows(QTreeWidgetItem *parentRow, const QList<PxArchElement *> &elements)
{
    QTreeWidget *tree = documentTree->treeWidget;
    QSet<const QGraphicsItem *> wanted;
    for (PxArchElement *element : elements) {
        if (rowKind(element))
            wanted.insert(element);
    }
    for (int i = childRowCount(tree, parentRow) - 1; i >= 0; --i) {
        // A row whose element is gone goes, even when a new element took its address.
        const auto *row = dynamic_cast<PxGraphicsDocumentTreeItem *>(childRow(tree, parentRow, i));
        if (!row || !wanted.contains(row->element) || !m_treeRows->shows(row, row->element))
            delete takeChildRow(tree, parentRow, i);
    }
    int at = 0;
    for (PxArchElement *element : elements) {
        if (!wanted.contains(element))
            continue;
        if (!rowShows(m_treeRows, tree, parentRow, at, element))
            addRows(element, parentRow, at);
        ++at;
    }
    // Rows left over stood in another order.
    while (childRowCount(tree, parentRow) > at)
        delete takeChildRow(tree, parentRow, childRowCount(tree, parentRow) - 1);
}

void PxPlurexMainForm::refreshRow(PxArchElement *element)
{
    PxGraphicsDocumentTreeItem *row = rowOf(element);
    if (!row)
        return;
    fillRow(row, element);
    // The row keeps the tree font it was made with (a new one fills the tree again); the
    // style sets all the font shows of the element's states.
    setTreeItemStyle(element, row);
}

// After every change the current element's row is the only one selected, its parent
// rows are expanded, and the tree scrolls only when the row is out of sight. No row is
// current: a row removed while current would hand the selection to its neighbour.
void PxPlurexMainForm::showCurrentRow()
{
    QTreeWidget *tree = documentTree->treeWidget;
    PxArchElement *current = projectsManager->currentElement();
    PxGraphicsDocumentTreeItem *row = current ? rowOf(current) : nullptr;
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.size() != (row ? 1 : 0) || (row && selected.first() != row)) {
        tree->clearSelection();
        if (row)
            row->setSelected(true);
    }
    forgetCurrentRow();
    if (!row)
        return;
    for (QTreeWidgetItem *up = row->parent(); up; up = up->parent()) {
        if (!up->isExpanded())
            up->setExpanded(true);
    }
    tree->scrollToItem(row, QAbstractItemView::EnsureVisible);
}

void PxPlurexMainForm::forgetCurrentRow()
{
    QItemSelectionModel *selection = documentTree->treeWidget->selectionModel();
    if (selection && selection->currentIndex().isValid())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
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

// The row of a new current element is selected and expanded, and shown as after any
// change: rows left expanded stay so, and a row in sight does not move.
void PxPlurexMainForm::revealRow(PxArchElement *element)
{
    if (!documentTree || !projectsManager)
        return;
    if (PxGraphicsDocumentTreeItem *row = rowOf(element)) {
        setTreeItemStyle(element, row);
        row->setExpanded(true);
    }
    showCurrentRow();
}

void PxPlurexMainForm::onProjecsManagerPageAction(PxGraphicsPageItem *page, ActionTypes action)
{
    switch (int(action)) {
    case 1:
    case 2:
    case 3:
    case 20:
        if (page && documentTree) {
            if (PxGraphicsDocumentTreeItem *row = rowOf(page))
                row->setData(0, Qt::DisplayRole, page->name());
            // The next refill would show the name as new rows show it, tool tip too.
            m_treeChanges->noteRow(page);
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
        if (page) {
            m_treeChanges->noteRow(page);
            refreshTree();
        }
        break;
    default:
        break;
    }
}

void PxPlurexMainForm::onProjecsManagerDocumentAction(PxDocument *doc, ActionTypes action)
{
    if (action == PxStateChanged && doc)
        refreshTree();
}

void PxPlurexMainForm::onDocumentAdded(PxDocument *)
{
    refreshTree();
}

void PxPlurexMainForm::onPageAdded(PxGraphicsPageItem *)
{
    refreshTree();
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
    PxDocument *doc = createDocumentInteractive();
    showNewDocument(doc, createPageInteractive(doc));
}

// A new lesson is shown at once: its first page, or the lesson itself when the page was
// not made, becomes current, in the scene and in the tree.
void PxPlurexMainForm::showNewDocument(PxDocument *doc, PxGraphicsPageItem *firstPage)
{
    if (firstPage)
        firstPage->setCurrent();
    else if (doc)
        doc->setCurrent();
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
        const int answer = askAccept(tr("Closing a project"), tr("The current project will be closed. Save it?"), true);
        if (answer == 1) {
            // A document whose save failed or was cancelled stays open.
            const short result = save();
            if (result != 0) {
                if (result < 0)
                    showMessage(withReadFailure(tr("Project can't be saved. Error code: %1").arg(result)));
                return;
            }
            deleteDocument(doc);
        } else if (answer == 2) {
            deleteDocument(doc);
        }
        return;
    }
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(current)) {
        if (askAccept(tr("Deleting a page"), tr("Current page will be deleted. Continue?"), false) == 1)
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
    if (!documentTree || !projectsManager)
        return;
    if (PxGraphicsDocumentTreeItem *row = rowOf(element)) {
        forgetCurrentRow();
        row->setSelected(false);
        delete row;
    }
    showCurrentRow();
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
