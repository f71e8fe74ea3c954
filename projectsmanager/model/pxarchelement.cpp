/*
 * Keeps the logical tree of a document: a node owns an ordered list of children and holds a plain
 * pointer to its parent. The add, insert and remove methods change both sides of that relation and
 * then notify the manager. Navigation treats the tree as one pre-order sequence from the root,
 * filtered by the locked and passed flags, which is either listed in full or stepped through.
 * State setters store a flag, emit itemAction and, if asked, run a scenario event whose actions
 * pick their targets from the same tree. Page items hang on the node through the separate graphics
 * tree, so operations on a whole element walk both.
 */
#include "model/pxarchelement.h"

#include <QDebug>
#include <QFileInfo>
#include "model/pxlistneighbour.h"
#include "model/pxlogicwalk.h"
#include "model/pxnecropolis.h"
#include "model/pxpageelement.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "model/pxscenariorunner.h"
#include "pxscenarioactionelement.h"

namespace {
const quint16 undoCapacity = 100;

// One counter per thread, so counting needs no lock and a reading taken on one thread is not
// disturbed by work on another.
thread_local quint64 logicLooksHere = 0;

// The page items directly on an element, in graphics child order.
QList<PxPageElement *> pageElementsOf(const QGraphicsItem *item)
{
    QList<PxPageElement *> elements;
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children) {
        if (auto *element = dynamic_cast<PxPageElement *>(child))
            elements.append(element);
    }
    return elements;
}
} // namespace

PxArchElement::PxArchElement(PxProjectsManager *manager)
    : QGraphicsObject(nullptr)
    , scenarioEngine(nullptr)
    , undoStack(new PxNecropolis(undoCapacity))
    , m_rect(0, 0, 0, 0)
    , m_manager(manager)
{
    // Qt needs the type registered to carry it as the argument of itemAction over a queued
    // connection.
    qRegisterMetaType<ActionTypes>("ActionTypes");
    setFlag(QGraphicsItem::ItemIsFocusable, true);
}

// The graphics children are still alive throughout this body, because QGraphicsItem deletes them
// in its own destructor, which runs later.
PxArchElement::~PxArchElement()
{
    delete undoStack;
    undoStack = nullptr;
    // Each child leaves the list before it is deleted. Its destructor calls removeLogicNode on
    // this node, which then finds nothing and returns, so the list is not changed in the middle of
    // the delete and the manager gets no removal notice for it.
    while (!m_logicChilds.isEmpty()) {
        PxArchElement *child = m_logicChilds.takeFirst();
        delete child;
    }
    // Matters when a node is deleted directly: the parent would otherwise keep a dangling pointer
    // and delete it a second time.
    if (m_logicParent)
        m_logicParent->removeLogicNode(this);
}

// Empty because the node paints nothing itself. Child items still draw, since Qt does not clip
// them to the parent by default. The size kept in m_rect is separate and does not show up here.
QRectF PxArchElement::boundingRect() const
{
    return QRectF(0, 0, 0, 0);
}

void PxArchElement::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

void PxArchElement::stopAllActivities()
{
    // Iterates over a copy, so a child that alters the list while stopping does not upset the
    // loop.
    const QList<PxArchElement *> childs = m_logicChilds;
    for (PxArchElement *child : childs) {
        if (child)
            child->stopAllActivities();
    }
    for (PxPageElement *element : pageElementsOf(this))
        element->stopAllActivities();
}

// Needs two passes because logic children and graphics children are held in different trees.
// Graphics items that are not a PxElement are left alone.
void PxArchElement::setEditableMode(bool editable)
{
    PxElement::setEditableMode(editable);
    for (PxArchElement *child : qAsConst(m_logicChilds)) {
        if (child)
            child->setEditableMode(editable);
    }
    const QList<QGraphicsItem *> items = childItems();
    for (QGraphicsItem *item : items) {
        if (auto *element = dynamic_cast<PxElement *>(item))
            element->setEditableMode(editable);
    }
}

QString PxArchElement::uniqueId() const
{
    return m_uniqueId;
}

PxProjectsManager *PxArchElement::manager() const
{
    return m_manager;
}

int PxArchElement::addLogicNode(PxArchElement *child)
{
    return insertLogicNode(m_logicChilds.size(), child);
}

int PxArchElement::insertLogicNode(int index, PxArchElement *child)
{
    if (!child)
        return -1;
    // Only a child of this element can be in its list already: a new one costs no search.
    if (child->m_logicParent == this) {
        logicLooksHere += m_logicChilds.size();
        if (m_logicChilds.contains(child))
            return 0;
    }
    // Clamping makes a position that no longer fits usable: with 3 children, index 7 becomes 3 and
    // appends, and index -2 becomes 0.
    const int at = qBound(0, index, m_logicChilds.size());
    m_logicChilds.insert(at, child);
    child->m_logicIndexHint = at;
    child->setLogicParent(this);
    // Sent last, when the list, the position hint and the parent pointer already agree, so the
    // manager can query the tree from inside the call.
    if (m_manager)
        m_manager->noteLogicChange(this, child, true);
    return 0;
}

// Detaches without deleting, so ownership passes to the caller. A null or a node that is not a
// direct child is ignored and produces no notice.
void PxArchElement::removeLogicNode(PxArchElement *child)
{
    if (!child || !m_logicChilds.contains(child))
        return;
    m_logicChilds.removeAll(child);
    child->setLogicParent(nullptr);
    if (m_manager)
        m_manager->noteLogicChange(this, child, false);
}

void PxArchElement::removeLogicNodes()
{
    const QList<PxArchElement *> childs = m_logicChilds;
    // The list is emptied before the first notice, so the manager sees a node without children in
    // every call. The detached children are not deleted and lose their owner here.
    m_logicChilds.clear();
    for (PxArchElement *child : childs) {
        if (!child)
            continue;
        child->setLogicParent(nullptr);
        if (m_manager)
            m_manager->noteLogicChange(this, child, false);
    }
}

QList<PxArchElement *> PxArchElement::logicChilds() const
{
    return m_logicChilds;
}

int PxArchElement::logicNodesCount() const
{
    return m_logicChilds.size();
}

PxArchElement *PxArchElement::logicParent() const
{
    return m_logicParent;
}

// Writes the child's side only. The parent's list and the manager are not touched, so tree changes
// should go through addLogicNode, insertLogicNode or the remove methods.
void PxArchElement::setLogicParent(PxArchElement *parent)
{
    m_logicParent = parent;
}

PxArchElement *PxArchElement::firstLogicChildElement() const
{
    return m_logicChilds.isEmpty() ? nullptr : m_logicChilds.first();
}

PxArchElement *PxArchElement::lastLogicChildElement() const
{
    return m_logicChilds.isEmpty() ? nullptr : m_logicChilds.last();
}

PxArchElement *PxArchElement::nextLogicChildElement(PxArchElement *child) const
{
    return pxListNeighbour(m_logicChilds, child, 1);
}

PxArchElement *PxArchElement::prevLogicChildElement(PxArchElement *child) const
{
    return pxListNeighbour(m_logicChilds, child, -1);
}

PxArchElement *PxArchElement::rootParent() const
{
    const PxArchElement *node = this;
    while (node->logicParent())
        node = node->logicParent();
    return const_cast<PxArchElement *>(node);
}

// Searches the descendants at any depth but does not count this node itself, unlike the overload
// for graphics items. The static type of the argument picks the overload, so
// node->isItemInChilds(node) lands here and is normally false.
bool PxArchElement::isItemInChilds(PxArchElement *element) const
{
    for (PxArchElement *child : m_logicChilds) {
        if (child == element || (child && child->isItemInChilds(element)))
            return true;
    }
    return false;
}

// Counts this node as a match, then searches the logic children recursively and the page items,
// which look through their own contents.
bool PxArchElement::isItemInChilds(QGraphicsItem *item) const
{
    if (item == static_cast<const QGraphicsItem *>(this))
        return true;
    for (PxArchElement *child : m_logicChilds) {
        if (child && (child == item || child->isItemInChilds(item)))
            return true;
    }
    for (PxPageElement *element : pageElementsOf(this)) {
        if (element == item || element->isItemInChilds(item))
            return true;
    }
    return false;
}

// Descends only through matching items: a direct page item of another type is skipped together
// with whatever lies beneath it.
QList<QGraphicsItem *> PxArchElement::findChildGraphicItems(int type) const
{
    QList<QGraphicsItem *> found;
    for (PxPageElement *element : pageElementsOf(this)) {
        if (element->type() != type)
            continue;
        found.append(element);
        found.append(element->findChildGraphicItems(type));
    }
    return found;
}

// Gathers the users of a file from this node's page items, from the subtree of logic children and
// from the items held as deleted by the undo stack. An empty name yields an empty list.
QList<PxPageElement *> PxArchElement::isResourceShared(QString fileName) const
{
    QList<PxPageElement *> shared;
    if (fileName.isEmpty())
        return shared;
    for (PxPageElement *element : pageElementsOf(this))
        shared.append(element->isResourceShared(fileName));
    for (PxArchElement *child : m_logicChilds) {
        if (child)
            shared.append(child->isResourceShared(fileName));
    }
    if (undoStack) {
        // Deleted items are compared by absolute path, so a relative and an absolute spelling of
        // the same location match. They count as users because their resource is still referred to
        // from the undo stack.
        const QString wanted = QFileInfo(fileName).absoluteFilePath();
        const QList<QGraphicsItem *> deleted = undoStack->deletedItemsInNecropolis();
        for (QGraphicsItem *item : deleted) {
            auto *element = dynamic_cast<PxPageElement *>(item);
            if (element && QFileInfo(element->resFileName()).absoluteFilePath() == wanted)
                shared.append(element);
        }
    }
    return shared;
}

// The one filter behind both the listing and the stepping, which must agree on which elements
// belong to the sequence.
bool PxArchElement::isTakenBy(PxFlags::PxArchElementFlags flags) const
{
    if (flags.testFlag(PxFlags::AllElements))
        return true;
    // An empty flag set that gets this far selects the locked elements, not all of them.
    if (!flags)
        return m_locked;
    // Each flag can only reject, so they combine as "and": SkipLocked with OnlyPassed takes an
    // unlocked, passed element, while OnlyPassed with SkipPassed takes nothing.
    return !(flags.testFlag(PxFlags::SkipLocked) && m_locked)
           && !(flags.testFlag(PxFlags::OnlyPassed) && !m_passed)
           && !(flags.testFlag(PxFlags::SkipPassed) && m_passed);
}

// Adds the node before its children, which gives pre-order: a document with pages A and B, where A
// has a child A1, lists as document, A, A1, B. A node the filter rejects is left out, but its
// children are still visited.
void PxArchElement::addToArchList(QList<PxArchElement *> &list, PxFlags::PxArchElementFlags flags)
{
    ++logicLooksHere;
    if (isTakenBy(flags))
        list.append(this);
    for (PxArchElement *child : qAsConst(m_logicChilds)) {
        if (child)
            child->addToArchList(list, flags);
    }
}

// Starts from the root, so the result is the same whichever node of the tree it is called on.
QList<PxArchElement *> PxArchElement::buildArchList(PxFlags::PxArchElementFlags flags)
{
    QList<PxArchElement *> list;
    rootParent()->addToArchList(list, flags);
    return list;
}

PxArchElement *PxArchElement::logicChildAt(int index) const
{
    if (index < 0 || index >= m_logicChilds.size())
        return nullptr;
    ++logicLooksHere;
    PxArchElement *child = m_logicChilds.at(index);
    // Leaves the position with the child, so a following logicIndexInParent on it needs no search.
    if (child)
        child->m_logicIndexHint = index;
    return child;
}

// The position is remembered; a child put in or taken out before it moves it, and the
// next look finds it again once.
int PxArchElement::logicIndexInParent() const
{
    if (!m_logicParent)
        return -1;
    const QList<PxArchElement *> &siblings = m_logicParent->m_logicChilds;
    // The hint is trusted only if the parent's list really has this node at that place. Nothing
    // has to update the hints of siblings when the list changes: if a node is put in before the
    // one at 2, slot 2 holds another node, the check fails and the search finds 3.
    if (m_logicIndexHint < 0 || m_logicIndexHint >= siblings.size() || siblings.at(m_logicIndexHint) != this) {
        m_logicIndexHint = siblings.indexOf(const_cast<PxArchElement *>(this));
        // Counts the entries the search compared: a hit at index 3 is 4 looks, a miss is the whole
        // list.
        logicLooksHere += m_logicIndexHint < 0 ? siblings.size() : m_logicIndexHint + 1;
    }
    return m_logicIndexHint;
}

quint64 PxArchElement::logicLooks()
{
    return logicLooksHere;
}

// The element after (before) this one in the list buildArchList makes, found by walking
// the tree from here rather than listing it: Next and Previous cost the same in a lesson
// of any size.
PxArchElement *PxArchElement::nextLogicElementGlobal(PxFlags::PxArchElementFlags flags)
{
    if (!isTakenBy(flags))
        return nullptr; // the list holds only the elements taken
    PxArchElement *node = this;
    // Steps at least once, then passes over rejected elements. With pages 1, 2 and 3 and page 2
    // locked, SkipLocked leads from 1 to 3, and the end of the tree gives null.
    do
        node = pxLogicNext(node);
    while (node && !node->isTakenBy(flags));
    return node;
}

PxArchElement *PxArchElement::prevLogicElementGlobal(PxFlags::PxArchElementFlags flags)
{
    if (!isTakenBy(flags))
        return nullptr;
    PxArchElement *node = this;
    // Mirrors the forward walk, so in the order document, A, A1, B the element before B is A1 and
    // not its sibling A.
    do
        node = pxLogicPrev(node);
    while (node && !node->isTakenBy(flags));
    return node;
}

// Lists the whole tree to get one element, so unlike a step its cost grows with the document. The
// root itself comes first if the filter takes it.
PxArchElement *PxArchElement::firstLogicElementGlobal(PxFlags::PxArchElementFlags flags)
{
    const QList<PxArchElement *> list = buildArchList(flags);
    return list.isEmpty() ? nullptr : list.first();
}

void PxArchElement::setNextCurrent(PxFlags::PxArchElementFlags flags)
{
    if (PxArchElement *next = nextLogicElementGlobal(flags))
        next->setCurrent();
}

void PxArchElement::setPrevCurrent(PxFlags::PxArchElementFlags flags)
{
    if (PxArchElement *prev = prevLogicElementGlobal(flags))
        prev->setCurrent();
}

void PxArchElement::setFirstCurrent(PxFlags::PxArchElementFlags flags)
{
    PxArchElement *first = firstLogicElementGlobal(flags);
    // When this node is already the first, the manager is not asked to select it again.
    if (!first || first == this)
        return;
    qCDebug(pxProjects) << "ONNEXTELEMCLICK !!!";
    first->setCurrent();
}

void PxArchElement::setCurrent()
{
    if (m_manager)
        m_manager->setCurrentElement(this);
}

QRectF PxArchElement::rect() const
{
    return m_rect;
}

void PxArchElement::setRect(const QRectF &rect)
{
    // Qt requires this call before the geometry changes, so it has to stay ahead of the
    // assignment.
    prepareGeometryChange();
    m_rect = rect;
    emit itemAction(this, PxRectChanged);
}

bool PxArchElement::isLocked() const
{
    return m_locked;
}

bool PxArchElement::isPassed() const
{
    return m_passed;
}

bool PxArchElement::isVisited() const
{
    return m_visited;
}

// Shared by the setters of all three flags, which pass the member to change by reference. The
// signal goes out even when the value stays the same.
void PxArchElement::setState(bool &flag, bool value)
{
    flag = value;
    emit itemAction(this, PxStateChanged);
}

// The flag is stored and itemAction emitted before the event runs, so the scenario sees the new
// state. Passing false holds back only the scenario event, not the signal. The other setters with
// an event follow the same order.
void PxArchElement::setLock(bool generateEvent)
{
    setState(m_locked, true);
    if (generateEvent)
        onLock();
}

void PxArchElement::setUnLock(bool generateEvent)
{
    setState(m_locked, false);
    if (generateEvent)
        onUnLock();
}

void PxArchElement::setPass(bool generateEvent)
{
    setState(m_passed, true);
    if (generateEvent)
        onPass();
}

void PxArchElement::setUnPass(bool generateEvent)
{
    setState(m_passed, false);
    if (generateEvent)
        onUnPass();
}

void PxArchElement::setVisit(bool generateEvent)
{
    setState(m_visited, true);
    if (generateEvent)
        onVisit();
}

// Has no scenario event to run, so the argument is ignored.
void PxArchElement::setUnVisit(bool)
{
    setState(m_visited, false);
}

void PxArchElement::addScenarioEvent(PxScenarioEventElement *event)
{
    if (event)
        scenarioEngine.addEvent(event);
}

// Finds actions through Qt's meta-object by the tag in front of their declaration. They are
// Q_INVOKABLE methods, which Qt reports as Method, whereas the events are slots, hence the
// different kind in getEventsList. An action added without its tag is not found by it.
QStringList PxArchElement::getActionsList() const
{
    return PxScenarioRunner::taggedMethodNames(metaObject(), QMetaMethod::Method,
                                               "PX_SCENARIO_ARCH_ELEMENT_ACTION_ITEM", true);
}

QStringList PxArchElement::getEventsList() const
{
    return PxScenarioRunner::taggedMethodNames(metaObject(), QMetaMethod::Slot,
                                               "PX_SCENARIO_ARCH_ELEMENT_EVENT_ITEM", false);
}

void PxArchElement::onLock()
{
    runEvent(QStringLiteral("onLock"));
}

void PxArchElement::onPass()
{
    runEvent(QStringLiteral("onPass"));
}

void PxArchElement::onUnLock()
{
    runEvent(QStringLiteral("onUnLock"));
}

void PxArchElement::onUnPass()
{
    runEvent(QStringLiteral("onUnPass"));
}

void PxArchElement::onVisit()
{
    runEvent(QStringLiteral("onVisit"));
}

// Passes the runner a callback instead of a ready list, so the targets are worked out from the
// tree as it stands when the runner asks.
void PxArchElement::runEvent(const QString &name)
{
    PxScenarioRunner::dispatch(this, scenarioEngine, name,
                               [this](const PxScenarioActionElement &action) { return actionTargets(action); });
}

// Turns the target kind of an action into elements. No neighbour, no manager or an unhandled kind
// gives an empty list.
QList<PxArchElement *> PxArchElement::actionTargets(const PxScenarioActionElement &action)
{
    QList<PxArchElement *> targets;
    switch (action.castType()) {
    case PxScenarioActionElement::Self:
        targets.append(this);
        break;
    case PxScenarioActionElement::AllChilds:
        // Direct children only, deeper descendants are not included.
        targets = m_logicChilds;
        break;
    case PxScenarioActionElement::Next:
        // Next and Prev move through the whole tree and not just among siblings, and AllElements
        // makes them ignore the locked and passed flags.
        if (PxArchElement *next = nextLogicElementGlobal(PxFlags::AllElements))
            targets.append(next);
        break;
    case PxScenarioActionElement::Prev:
        if (PxArchElement *prev = prevLogicElementGlobal(PxFlags::AllElements))
            targets.append(prev);
        break;
    case PxScenarioActionElement::Other:
        if (PxArchElement *other = m_manager ? m_manager->findInCurrentDocument(action.archElementId()) : nullptr)
            targets.append(other);
        break;
    }
    return targets;
}
