/*
 * Keeps the list of open documents and the current element, makes documents and pages under fresh
 * identifiers, and records edits of page items so that they can be undone. Item signals arrive in
 * slots that either pass them on as manager signals or wrap them in substances, which recordStep
 * buries as one tomb on the current element's undoStack. unDo raises the latest tomb and takes its
 * records back through undoRecord. Edits are therefore recorded only while a current element with
 * an undoStack is set and no document is being read.
 */
#include "model/pxprojectsmanager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRandomGenerator>
#include <atomic>
#include "model/pxdocument.h"
#include "model/pxfolderhelpers.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxlistneighbour.h"
#include "model/pxnecropolis.h"
#include "model/pxpageelement.h"
#include "model/pxprojectslog.h"
#include "model/pxscenariorunner.h"
#include "model/pxtomb.h"
#include "model/pxtombsubstance.h"
#include "pxutils.h"

// The manager's item factory is defined with the items (items/pxprojectsmanageritems.cpp),
// its loading and saving with the formats (formats/pxprojectsmanagerformats.cpp).

namespace {
// Bounds each search for a free identifier or file name: after 50 taken candidates the generators
// return an empty string instead of looping on.
const int uniqueAttempts = 50;
} // namespace

PxProjectsManager::PxProjectsManager(QString workPath, bool editableMode)
    : QObject(nullptr)
    , m_workPath(workPath)
    , m_fileWatcher(new QFileSystemWatcher())
    , m_editableMode(editableMode)
{
    // Registration lets these types travel in a QVariant and be found by name at run time, as
    // queued signals need.
    qRegisterMetaType<ActionTypes>("ActionTypes");
    qRegisterMetaType<PxNecropolisChanges>("PxNecropolisChanges");
    qRegisterMetaType<PxArchElement *>();
    qRegisterMetaType<PxDocument *>();
    qRegisterMetaType<PxGraphicsPageItem *>();
    qRegisterMetaType<PxPageElement *>();
    qRegisterMetaType<QGraphicsItem::GraphicsItemChange>("QGraphicsItem::GraphicsItemChange");
    connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &PxProjectsManager::onLocalFileChanged);
}

// The watcher was made without a parent, so it has to be deleted here by hand.
PxProjectsManager::~PxProjectsManager()
{
    // Documents unwatch their files only while the watcher exists; it goes first.
    delete m_fileWatcher;
    // The documents deleted below see this null through fileWatcher(); left dangling, the pointer
    // would lead them to a deleted watcher.
    m_fileWatcher = nullptr;
    // The loop walks a copy, so it stays valid even if a document's destruction changes
    // m_documents.
    const QList<PxDocument *> documents = m_documents;
    for (PxDocument *doc : documents) {
        qCDebug(pxProjects) << "Deleting document: " << (doc ? doc->fileName() : QString());
        delete doc;
        qCDebug(pxProjects) << "Deleted document";
    }
    m_documents.clear();
}

QString PxProjectsManager::workPath() const
{
    return m_workPath;
}

QFileSystemWatcher *PxProjectsManager::fileWatcher() const
{
    return m_fileWatcher;
}

QList<PxDocument *> PxProjectsManager::documents() const
{
    return m_documents;
}

int PxProjectsManager::documentsCount() const
{
    return m_documents.size();
}

PxDocument *PxProjectsManager::firstDocument() const
{
    return m_documents.isEmpty() ? nullptr : m_documents.first();
}

PxDocument *PxProjectsManager::nextDocument(PxDocument *doc) const
{
    return pxListNeighbour(m_documents, doc, 1);
}

PxDocument *PxProjectsManager::prevDocument(PxDocument *doc) const
{
    return pxListNeighbour(m_documents, doc, -1);
}

// Takes a document off the list without deleting it. The tree change is announced only if the
// document was listed, while the current element is cleared in either case, so it does not go on
// pointing at a removed document.
void PxProjectsManager::removeDocument(PxArchElement *element)
{
    auto *doc = dynamic_cast<PxDocument *>(element);
    if (!doc)
        return;
    if (m_documents.removeAll(doc) > 0)
        noteLogicChange(nullptr, doc, false);
    if (m_currentElement == doc)
        setCurrentElement(nullptr);
}

PxArchElement *PxProjectsManager::currentElement() const
{
    return m_currentElement;
}

// Climbs from the current element to the root of its logical tree; null when nothing is current or
// the root is not a document.
PxDocument *PxProjectsManager::currentDocument() const
{
    if (!m_currentElement)
        return nullptr;
    return dynamic_cast<PxDocument *>(m_currentElement->rootParent());
}

PxGraphicsPageItem *PxProjectsManager::currentPage() const
{
    return dynamic_cast<PxGraphicsPageItem *>(m_currentElement);
}

void PxProjectsManager::setCurrentElement(PxArchElement *element)
{
    if (element == m_currentElement)
        return;
    // Stored before the calls below, so code run by stopAllActivities or managerAction already
    // finds the new element through currentElement(). Clearing sends managerAction with null.
    m_currentElement = element;
    if (element)
        element->stopAllActivities();
    if (m_sendingChangeEvents)
        emit managerAction(element, PxCurrentElementChanged);
}

// Reaches the open documents; those made later take m_editableMode in privateCreateDocument.
void PxProjectsManager::setEditableMode(bool editable)
{
    m_editableMode = editable;
    const QList<PxDocument *> documents = m_documents;
    for (PxDocument *doc : documents) {
        if (doc)
            doc->setEditableMode(editable);
    }
}

bool PxProjectsManager::editableMode() const
{
    return m_editableMode;
}

void PxProjectsManager::enableSendingChangeEvents(bool enable)
{
    m_sendingChangeEvents = enable;
}

bool PxProjectsManager::isSendingChangeEvents() const
{
    return m_sendingChangeEvents;
}

void PxProjectsManager::sendDocumentSignal(PxDocument *doc, ActionTypes action)
{
    if (m_sendingChangeEvents)
        emit documentAction(doc, action);
}

void PxProjectsManager::sendPageSignal(PxGraphicsPageItem *page, ActionTypes action)
{
    if (m_sendingChangeEvents)
        emit pageAction(page, action);
}

// Goes out even while change events are switched off, unlike sendDocumentSignal and
// sendPageSignal. Documents have no logical parent and are reported with a null one.
void PxProjectsManager::noteLogicChange(PxArchElement *parent, PxArchElement *child, bool added)
{
    emit logicTreeChanged(parent, child, added);
}

PxDocument *PxProjectsManager::createDocument(QString name, QString source, bool)
{
    return privateCreateDocument(name, source);
}

PxDocument *PxProjectsManager::createDocument(QString name, bool)
{
    return privateCreateDocument(name, QString());
}

PxDocument *PxProjectsManager::privateCreateDocument(QString name, QString)
{
    qCDebug(pxProjects) << "Need to remove doc created0.1";
    auto *doc = new PxDocument(this);
    qCDebug(pxProjects) << "Need to remove doc created0.1/1";
    doc->setEditableMode(m_editableMode);
    ++m_createdCount;
    doc->setName(name);
    // The identifier must be set before the folder path, which is built from it: work path "/w"
    // and identifier "ab" give "/w/abTMPT".
    doc->m_uniqueId = generateUniqueId(name);

    const QString tmpPath = workPath() + "/" + doc->uniqueId() + "TMPT";
    qCDebug(pxProjects) << "Need to remove doc created0.2";
    QDir tmp(tmpPath);
    // A folder left under this name is removed first, so its old files do not turn up in the new
    // document.
    if (tmp.exists())
        removeFolder(tmp);
    QDir().mkpath(tmpPath);
    doc->setTmpPath(tmpPath);
    doc->setDestination(PxDocument::NewDocument);
    doc->setFileName(QLatin1String(""));

    // Listed and announced only once its name, identifier and folder are set, so listeners to
    // logicTreeChanged meet a document ready to use.
    m_documents.append(doc);
    noteLogicChange(nullptr, doc, true);
    qCDebug(pxProjects) << "Need to remove doc created0.3";
    connect(doc, &PxArchElement::itemAction, this, &PxProjectsManager::onArchElementChanged);
    return doc;
}

// Makes a page under parent in the logical tree; null without a parent. An id passed in is used as
// it stands, with no check against the open documents, so the caller answers for its uniqueness;
// an empty one is replaced by a generated one.
PxGraphicsPageItem *PxProjectsManager::createPage(PxArchElement *parent, QString name, QSizeF size,
                                                  QString id, bool)
{
    if (!parent)
        return nullptr;
    auto *page = new PxGraphicsPageItem(this);
    page->setName(name);
    page->m_uniqueId = id.isEmpty() ? generateUniqueId(name) : id;
    page->setRect(QRectF(0, 0, size.width(), size.height()));
    // Below the default z value of 0, so the page lies under top-level items that keep the
    // default.
    page->setZValue(-1);
    parent->addLogicNode(page);
    page->setEditableMode(m_editableMode);
    connect(page, &PxArchElement::itemAction, this, &PxProjectsManager::onArchElementChanged);
    return page;
}

QString PxProjectsManager::drawIdentifier()
{
    // The clock alone repeats within one millisecond; the counter keeps every draw apart.
    static std::atomic<quint64> counter{0};
    // The dash keeps the random number and the counter apart: without it, 4 with 27 and 42 with 7
    // would both read 427. With clock 1000, random number 42 and counter 7 the hashed text is
    // "100042-7".
    const QString text = QString::number(QDateTime::currentMSecsSinceEpoch())
                         + QString::number(QRandomGenerator::global()->bounded(RAND_MAX)) + "-"
                         + QString::number(++counter);
    return PxUtils::calcMD5(text);
}

QString PxProjectsManager::generateUniqueId(QString)
{
    // The test is turned round: checkIdForUnique answers true for a free identifier, isTaken must
    // answer true for a used one.
    return generateUniqueId([this](const QString &id) { return !checkIdForUnique(id); });
}

// Draws until isTaken turns a candidate down, at most uniqueAttempts times. A caller needing many
// identifiers can test against a set such as openIdentifiers() returns, which spares a walk
// through all documents for each draw.
QString PxProjectsManager::generateUniqueId(const std::function<bool(const QString &)> &isTaken)
{
    for (int attempt = 0; attempt < uniqueAttempts; ++attempt) {
        const QString id = drawIdentifier();
        if (!isTaken(id))
            return id;
    }
    return QString();
}

namespace {

// Shared by all managers in the process and only ever counted up, so a cost is measured as the
// difference between two readings of identifierListsBuilt().
std::atomic<quint64> identifierLists{0};

// Every element of doc, for an identifier look-up.
QList<PxArchElement *> identifierList(PxDocument *doc)
{
    ++identifierLists;
    return doc->buildArchList(PxFlags::AllElements);
}

} // namespace

quint64 PxProjectsManager::identifierListsBuilt()
{
    return identifierLists;
}

// True when no open document or element of one carries id. The document's own identifier is
// compared first, since a match there saves building its element list; otherwise the list is built
// anew on every call.
bool PxProjectsManager::checkIdForUnique(QString id)
{
    for (PxDocument *doc : qAsConst(m_documents)) {
        if (!doc)
            continue;
        if (doc->uniqueId() == id)
            return false;
        const QList<PxArchElement *> elements = identifierList(doc);
        for (PxArchElement *element : elements) {
            if (element->uniqueId() == id)
                return false;
        }
    }
    return true;
}

// A snapshot: identifiers given out after the call are not in it, so whoever keeps testing against
// the set has to add them.
QSet<QString> PxProjectsManager::openIdentifiers() const
{
    QSet<QString> ids;
    for (PxDocument *doc : m_documents) {
        if (!doc)
            continue;
        for (PxArchElement *element : identifierList(doc))
            ids.insert(element->uniqueId());
    }
    return ids;
}

// Returns a bare file name, not a path, that is free in the folder of path. The suffix is the part
// after the last dot, so "a.tar.gz" yields a name ending in ".gz". No file is created.
QString PxProjectsManager::generateUniqueFilename(QString path)
{
    const QFileInfo info(path);
    for (int attempt = 0; attempt < uniqueAttempts; ++attempt) {
        const QString name = drawIdentifier() + "." + info.suffix();
        if (!QFileInfo::exists(info.absolutePath() + "/" + name))
            return name;
    }
    return QString();
}

QStringList PxProjectsManager::getPageNames(PxDocument *doc)
{
    QStringList names;
    if (!doc)
        return names;
    const QList<PxArchElement *> childs = doc->logicChilds();
    for (PxArchElement *child : childs)
        getPageNames(dynamic_cast<PxGraphicsPageItem *>(child), names);
    return names;
}

// Depth first, each page before its subpages: A holding B, followed by C, gives A, B, C. A child
// that is not a page becomes null in the cast and ends the recursion there.
void PxProjectsManager::getPageNames(PxGraphicsPageItem *page, QStringList &names)
{
    if (!page)
        return;
    names.append(page->name());
    const QList<PxArchElement *> childs = page->logicChilds();
    for (PxArchElement *child : childs)
        getPageNames(dynamic_cast<PxGraphicsPageItem *>(child), names);
}

PxArchElement *PxProjectsManager::findInCurrentDocument(QString id)
{
    PxDocument *doc = currentDocument();
    if (!doc)
        return nullptr;
    const QList<PxArchElement *> elements = doc->buildArchList(PxFlags::AllElements);
    for (PxArchElement *element : elements) {
        if (element->uniqueId() == id)
            return element;
    }
    return nullptr;
}

// The path is compared as text, so another spelling of the same file does not match. Server
// documents are left out because their names may equal a local one; findRemoteDocument looks those
// up.
PxDocument *PxProjectsManager::findLocalDocumentByFileName(QString path) const
{
    for (PxDocument *doc : m_documents) {
        if (doc && doc->fileName() == path && doc->destination() != PxDocument::ServerDocument)
            return doc;
    }
    return nullptr;
}

// A name alone does not identify a server document: host, port and user must match too, so equally
// named documents on two servers stay distinct.
PxDocument *PxProjectsManager::findRemoteDocument(QString name, PxDocumentServerInfo info) const
{
    for (PxDocument *doc : m_documents) {
        if (!doc || doc->fileName() != name || doc->destination() != PxDocument::ServerDocument)
            continue;
        const PxDocumentServerInfo server = doc->serverInfo();
        if (server.hostname == info.hostname && server.port == info.port && server.user == info.user)
            return doc;
    }
    return nullptr;
}

bool PxProjectsManager::isScenarioInDocument(PxDocument *document)
{
    if (!document)
        return false;
    qCDebug(pxProjects) << "SCENE TEST 0";
    const QList<PxArchElement *> elements = document->buildArchList(PxFlags::AllElements);
    if (elements.isEmpty())
        return false;
    qCDebug(pxProjects) << "SCENE TEST 1";
    for (PxArchElement *element : elements) {
        if (!element->scenarioEngine.events().isEmpty()) {
            qCDebug(pxProjects) << "SCENE TEST 2";
            return true;
        }
    }
    qCDebug(pxProjects) << "SCENE TEST 3";
    return false;
}

// Relays documents and pages, whatever m_sendingChangeEvents says; actions of other elements end
// here.
void PxProjectsManager::onArchElementChanged(PxArchElement *item, ActionTypes action)
{
    if (auto *doc = dynamic_cast<PxDocument *>(item))
        emit documentAction(doc, action);
    else if (auto *page = dynamic_cast<PxGraphicsPageItem *>(item))
        emit pageAction(page, action);
}

void PxProjectsManager::onGraphicsItemChanged(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change)
{
    emit itemChanged(item, change);
}

void PxProjectsManager::onScenarioAction(QObject *obj, QString fnName, QList<QVariant> vars)
{
    // Only scenario events and actions may be run by name, never any other method.
    if (vars.size() > 4 || !PxScenarioRunner::isScenarioMethod(obj, fnName))
        return;
    // Arguments left unset have no name, which tells invokeMethod where the list ends. The size
    // check above keeps vars within these four places.
    QGenericArgument args[4];
    for (int i = 0; i < vars.size(); ++i)
        args[i] = QGenericArgument(vars.at(i).typeName(), vars.at(i).constData());
    // The arguments point into vars, so the call has to be direct: the method finishes before vars
    // goes away. The type names must fit the method's parameters, or nothing is invoked.
    QMetaObject::invokeMethod(obj, fnName.toLatin1().constData(), Qt::DirectConnection, args[0], args[1],
                              args[2], args[3]);
}

void PxProjectsManager::onGraphicsItemButtonClick(QGraphicsItem *item, char btn_type)
{
    emit graphicsItemButtonClick(item, btn_type);
}

void PxProjectsManager::onLocalFileChanged(const QString &path)
{
    if (m_documents.isEmpty())
        return;
    qCDebug(pxProjects) << "Lpcal File Changed? try to emit signal....start";
    QString changedName;
    // Several documents may have the same file open. Each one concerned is marked first, and the
    // signal follows once, after the loop, so its receivers find all of them in the ChangeReported
    // state.
    for (PxDocument *doc : qAsConst(m_documents)) {
        if (!doc || doc->fileName() != path)
            continue;
        if (doc->changeState() != PxDocument::ChangeIgnored && doc->isControlChanging()) {
            doc->setChangeState(PxDocument::ChangeReported);
            changedName = doc->fileName();
        }
    }
    if (changedName.isEmpty())
        return;
    qCDebug(pxProjects) << "Lpcal File Changed? try to emit signal....";
    emit documentLocalFileChanged(changedName);
}

void PxProjectsManager::onPageElementControlSignal(PxPageElement *element)
{
    emit pageElementControlSignal(element);
}

void PxProjectsManager::connectItemResource(PxPageElement *item)
{
    if (item)
        connect(item, &PxPageElement::resourceChanged, this, &PxProjectsManager::onItemResourceChanged);
}

// Call once per item: the connections are not unique, so a second call would record each later
// change twice. The resourceChanged signal is not connected here but in connectItemResource.
void PxProjectsManager::registerCreatedItem(PxPageElement *item, QGraphicsItem *parent)
{
    if (!item)
        return;
    connect(item, &PxPageElement::itemChanged, this, &PxProjectsManager::onGraphicsItemChanged);
    connect(item, &PxPageElement::pageElementChanged, this, &PxProjectsManager::onPageElementChanged);
    connect(item, &PxPageElement::pageElementsMoved, this, &PxProjectsManager::onPageElementsMoved);
    connect(item, &PxPageElement::pageElementEnterEditMode, this, &PxProjectsManager::onPageElementControlSignal);
    // The empty rectangle only fills the place of an old value; undoing a creation reads the item
    // and its parent instead.
    recordChange(new PxTombSubstance(QVariant(QRectF(0, 0, 0, 0)), item, PxItemCreated, false, parent));
}

// Finds a document only for an item lying directly on a page; an item nested in another item gives
// null.
PxDocument *PxProjectsManager::getDocument(PxPageElement *item)
{
    if (!item)
        return nullptr;
    auto *page = dynamic_cast<PxGraphicsPageItem *>(item->parentItem());
    if (!page || page->type() != PxGraphicsPageItem::Type)
        return nullptr;
    return dynamic_cast<PxDocument *>(page->rootParent());
}

// Brings a newly chosen file into the document's temporary folder. The answer goes back through
// newGenerateName, so the signal must be delivered directly; when nothing is copied or shared, it
// keeps the value it came with.
void PxProjectsManager::onItemResourceChanged(PxPageElement *item, QString, QString fileName,
                                              QString &newGenerateName)
{
    qCDebug(pxProjects) << "YOHOOOOO!!!";
    PxDocument *doc = getDocument(item);
    if (!QFileInfo::exists(fileName) || !item || !doc)
        return;
    const QFileInfo source(fileName);
    const QFileInfo dest(doc->tmpPath() + "/" + source.fileName());
    if (source.absoluteFilePath() != dest.absoluteFilePath())
        qCDebug(pxProjects) << "aaaaaaaaammmmmmmm!!!!!!!!!!";
    if (!dest.exists()) {
        if (QFile::copy(fileName, dest.filePath()))
            newGenerateName = dest.filePath();
        return;
    }
    // The same content is already there: items showing one file share one copy.
    if (source.absoluteFilePath() == dest.absoluteFilePath()
        || PxUtils::calcFileMD5(dest.absoluteFilePath()) == PxUtils::calcFileMD5(fileName)) {
        newGenerateName = dest.absoluteFilePath();
        return;
    }
    // Another file has the name: the copy takes a free one, so the item never keeps
    // a file outside its document.
    for (int attempt = 0; attempt < uniqueAttempts; ++attempt) {
        // Only the last suffix is split off: "a.b.png" with the draw 123 becomes "a.b123.png".
        const QString renamed = doc->tmpPath() + "/" + source.completeBaseName()
                                + QString::number(QRandomGenerator::global()->bounded(RAND_MAX)) + "."
                                + source.suffix();
        if (QFileInfo::exists(renamed))
            continue;
        if (QFile::copy(fileName, renamed))
            newGenerateName = renamed;
        return;
    }
}

// The value is the state before the change, which undoRecord later puts back. The parent is noted
// now, because undoing a deletion needs to know where the item was.
void PxProjectsManager::onPageElementChanged(PxPageElement *item, PxNecropolisChanges change,
                                             const QVariant &value)
{
    if (!item)
        return;
    recordChange(new PxTombSubstance(value, item, change, false, item->parentItem()));
}

// Puts the whole drag into one step, so a single undo returns every recorded item. Null items are
// skipped, and so are entries without a partner in the other list.
void PxProjectsManager::onPageElementsMoved(const QList<PxPageElement *> &items, const QList<QPointF> &oldPositions)
{
    QList<PxTombSubstance *> substances;
    for (int i = 0; i < items.size() && i < oldPositions.size(); ++i) {
        if (items.at(i))
            substances.append(new PxTombSubstance(QVariant(oldPositions.at(i)), items.at(i), PxItemMoved, false,
                                                  items.at(i)->parentItem()));
    }
    recordStep(substances);
}

void PxProjectsManager::recordChange(PxTombSubstance *substance)
{
    recordStep({substance});
}

// Takes ownership of the substances on every path: they are deleted at once, or go into a tomb
// that the stack keeps or that is deleted here when refused.
void PxProjectsManager::recordStep(const QList<PxTombSubstance *> &substances)
{
    PxArchElement *current = m_currentElement;
    // Items made while a document is read are part of it, not an edit of the current page.
    if (substances.isEmpty() || m_reading || !current || !current->undoStack) {
        qDeleteAll(substances);
        return;
    }
    auto *tomb = new PxTomb();
    for (PxTombSubstance *substance : substances)
        tomb->toPlace(substance);
    if (!current->undoStack->toBury(tomb))
        delete tomb;
}

// True means a step was taken off the stack, even if its records found nothing left to restore.
// All records are applied to the element that was current at the start.
bool PxProjectsManager::unDo()
{
    PxArchElement *current = m_currentElement;
    if (!current || !current->undoStack || current->undoStack->isEmpty())
        return false;
    PxTomb *tomb = current->undoStack->toRaise();
    if (!tomb)
        return false;
    for (PxTombSubstance *substance : qAsConst(tomb->m_substances))
        undoRecord(current, substance);
    delete tomb; // records still owning their item delete it
    return true;
}

void PxProjectsManager::undoRecord(PxArchElement *current, PxTombSubstance *substance)
{
    QGraphicsItem *item = substance->item();
    if (!item)
        return; // the item is gone: nothing to take back
    QGraphicsItem *parent = substance->parentItem();
    switch (substance->m_change) {
    case PxItemMoved:
        if (current->isItemInChilds(item))
            item->setPos(substance->m_oldValue.toPointF());
        break;
    case PxItemResized:
        if (current->isItemInChilds(item)) {
            const QRectF old = substance->m_oldValue.toRectF();
            // A resize can also shift the item, so the old rectangle holds both parts: (10, 20,
            // 100, 50) restores position 10, 20 and size 100 by 50.
            item->setPos(old.topLeft());
            if (auto *element = dynamic_cast<PxPageElement *>(item))
                element->setSize(old.size(), Qt::IgnoreAspectRatio);
        }
        break;
    case PxItemCreated:
        if (parent && current->isItemInChilds(parent)) {
            // Sent before the delete, while receivers can still use the pointer.
            emit itemChanged(item, QGraphicsItem::ItemParentChange);
            delete item;
            // The item is already deleted; a record still owning it would delete it again along
            // with the tomb.
            substance->m_owns = false;
        }
        break;
    case PxItemDeleted:
        if (parent && current->isItemInChilds(parent)) {
            // Back in place, the item belongs to its parent again, so the record gives up
            // ownership; otherwise deleting the tomb in unDo would destroy what was just restored.
            restoreRemovedItem(substance);
            substance->m_owns = false;
        } else {
            qCDebug(pxProjects) << "Undo: the parent of a removed item is gone; the item is dropped";
        }
        break;
    }
}

// Expects a substance whose item still exists, which undoRecord checks beforehand.
void PxProjectsManager::restoreRemovedItem(PxTombSubstance *substance)
{
    QGraphicsItem *item = substance->item();
    auto *page = dynamic_cast<PxGraphicsPageItem *>(item);
    auto *logicParent = dynamic_cast<PxArchElement *>(substance->parentItem());
    if (page && logicParent) {
        // A removed page goes back to its place in the logical tree, not under a graphics parent.
        logicParent->insertLogicNode(substance->logicIndex(), page);
        // The page may still hold the connection from createPage; the unique flag prevents a
        // second one, which would relay each action twice.
        connect(page, &PxArchElement::itemAction, this, &PxProjectsManager::onArchElementChanged,
                Qt::UniqueConnection);
        page->setVisible(true);
        if (auto *doc = dynamic_cast<PxDocument *>(page->rootParent()))
            sendDocumentSignal(doc, PxStateChanged); // the project tree is rebuilt on this
        return;
    }
    // This also brings the item into its parent's scene. Its position is relative to the parent
    // and is not altered by the call, so the item reappears where it stood.
    item->setParentItem(substance->parentItem());
    item->setVisible(true);
}
