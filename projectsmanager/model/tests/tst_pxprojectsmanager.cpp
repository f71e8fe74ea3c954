/*
 * Exercises the projects manager together with real documents and pages, checking what its getters
 * return, which signals it emits and what it leaves on disk. Before each test function Qt Test
 * calls init(), which builds a new manager over its own temporary directory, and afterwards
 * cleanup(), so no test sees another's documents. Tests build a small tree of a document with
 * nested pages, act on it through the manager or the elements, then compare. Signal spies are
 * attached after the setup steps where only later signals should count. Ownership matters
 * throughout: listed documents go with the manager, while a document taken off its list has to be
 * deleted by the test.
 */
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <tuple>

#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"

// Accepts exactly 32 lowercase hexadecimal digits; the anchors at both ends make a longer string
// or an added suffix fail.
static bool isIdentifier(const QString &id)
{
    return QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch();
}

// Qt Test finds the tests by reflection: private slots without arguments run in the order
// declared, except init, cleanup and names ending in _data, which it treats specially. A new test
// must therefore be declared under private slots, or it will compile and silently never run.
class tst_PxProjectsManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newManagerIsEmpty();
    void createDocumentMakesEmptyTemporaryFolder();
    void documentsNeverShareTemporaryFolder();
    void createPageAppendsConfiguredChild();
    void createPageUnderNullParentGivesNull();
    void createPageKeepsGivenId();
    void documentNavigation();
    void currentElementSignals();
    void currentElementWithoutSending();
    void currentDocumentAndPage();
    void removeDocument();
    void stepCurrentThroughTree();
    void unlistedDocumentOutlivesManager();
    void deletingCurrentPageClearsCurrent();
    void relaysElementSignals();
    void tellsEveryLogicTreeChange();
    void editableModeReachesEveryElement();
    void uniqueIdsUnderBurst();
    void checkIdForUniqueFollowsOpenDocuments();
    // Not a test of its own: Qt Test calls it first to fill the table, then runs uniqueFilename()
    // once for each row.
    void uniqueFilename_data();
    void uniqueFilename();
    void uniqueFilenamesDifferWithinOneTick();
    void pageNamesInPreOrder();
    void findInCurrentDocument();
    void findDocumentsByFile();
    void fileNameMovesWatching();
    void localFileChangeReportedOnce();
    void destroyingManagerRemovesTemporaryFolders();

private:
    QTemporaryDir *m_dir = nullptr;
    // A test that destroys the manager itself must set this to null, because cleanup() deletes it
    // again.
    PxProjectsManager *m_manager = nullptr;
};

void tst_PxProjectsManager::init()
{
    // The directory is made first because the manager is handed its path as the work path.
    m_dir = new QTemporaryDir;
    m_manager = new PxProjectsManager(m_dir->path(), true);
}

void tst_PxProjectsManager::cleanup()
{
    // The manager goes before the directory, so that it can still clear its documents' folders
    // inside it. Deleting null does nothing, which covers the tests that have already destroyed
    // the manager.
    delete m_manager;
    delete m_dir;
}

void tst_PxProjectsManager::newManagerIsEmpty()
{
    QCOMPARE(m_manager->documentsCount(), 0);
    QCOMPARE(m_manager->firstDocument(), nullptr);
    QCOMPARE(m_manager->currentElement(), nullptr);
    QCOMPARE(m_manager->currentDocument(), nullptr);
    QCOMPARE(m_manager->currentPage(), nullptr);
    QCOMPARE(m_manager->workPath(), m_dir->path());
}

void tst_PxProjectsManager::createDocumentMakesEmptyTemporaryFolder()
{
    // Attached before the document is created, so the count of 0 at the end proves that creating a
    // document does not make it current.
    QSignalSpy current(m_manager, &PxProjectsManager::managerAction);
    PxDocument *doc = m_manager->createDocument("", false);
    QVERIFY(doc);
    QCOMPARE(doc->name(), QString(""));
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
    QCOMPARE(doc->fileName(), QString(""));
    QVERIFY(isIdentifier(doc->uniqueId()));
    // The folder name is derived from the identifier: work path, slash, the 32 digits, then TMPT.
    // Unique identifiers thus give separate folders.
    QCOMPARE(doc->tmpPath(), m_dir->path() + "/" + doc->uniqueId() + "TMPT");
    QVERIFY(QDir(doc->tmpPath()).exists());
    QVERIFY(QDir(doc->tmpPath()).isEmpty());
    QCOMPARE(m_manager->documentsCount(), 1);
    QCOMPARE(m_manager->currentElement(), nullptr);
    QCOMPARE(current.count(), 0);
}

void tst_PxProjectsManager::documentsNeverShareTemporaryFolder()
{
    PxDocument *first = m_manager->createDocument("a", false);
    // A file and a subfolder make the first folder non-empty, so the test would notice if creating
    // the second document reused or emptied it.
    QFile leftover(first->tmpPath() + "/left.txt");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    QDir(first->tmpPath()).mkdir("sub");
    // A second document can never be given the folder of the first.
    PxDocument *second = m_manager->createDocument("b", false);
    QVERIFY(second->tmpPath() != first->tmpPath());
    QVERIFY(QFile::exists(first->tmpPath() + "/left.txt"));
}

void tst_PxProjectsManager::createPageAppendsConfiguredChild()
{
    PxDocument *doc = m_manager->createDocument("", false);
    // With an earlier sibling present, the check on the last child shows that a new page is
    // appended; with a single page, first and last would be the same.
    PxGraphicsPageItem *first = m_manager->createPage(doc, "first", QSizeF(100, 100), "", true);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "", QSizeF(800, 600), "", true);
    QVERIFY(page);
    QCOMPARE(page->name(), QString(""));
    QVERIFY(isIdentifier(page->uniqueId()));
    QVERIFY(page->uniqueId() != first->uniqueId());
    QCOMPARE(page->rect(), QRectF(0, 0, 800, 600));
    QCOMPARE(page->zValue(), -1.0);
    QCOMPARE(doc->lastLogicChildElement(), page);
    QCOMPARE(page->logicParent(), doc);
    QCOMPARE(page->manager(), m_manager);
    QCOMPARE(m_manager->currentElement(), nullptr);
}

void tst_PxProjectsManager::createPageUnderNullParentGivesNull()
{
    QCOMPARE(m_manager->createPage(nullptr, "x", QSizeF(10, 10), "", true), nullptr);
}

void tst_PxProjectsManager::createPageKeepsGivenId()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *a = m_manager->createPage(doc, "a", QSizeF(10, 10), "", true);
    // The identifier of a living page is passed on purpose. It is taken as given, with no check
    // for duplicates, so a caller that supplies one is responsible for its uniqueness.
    PxGraphicsPageItem *b = m_manager->createPage(doc, "b", QSizeF(10, 10), a->uniqueId(), true);
    QCOMPARE(b->uniqueId(), a->uniqueId());
}

void tst_PxProjectsManager::documentNavigation()
{
    PxDocument *a = m_manager->createDocument("a", false);
    PxDocument *b = m_manager->createDocument("b", false);
    // Never put on the manager's list. Its neighbours must be null: a search that returned index
    // -1 for it and then added 1 would land on index 0 and wrongly give a.
    PxDocument stranger(nullptr);
    QCOMPARE(m_manager->firstDocument(), a);
    QCOMPARE(m_manager->nextDocument(a), b);
    QCOMPARE(m_manager->nextDocument(b), nullptr);
    QCOMPARE(m_manager->prevDocument(b), a);
    QCOMPARE(m_manager->prevDocument(a), nullptr);
    QCOMPARE(m_manager->nextDocument(&stranger), nullptr);
    QCOMPARE(m_manager->prevDocument(&stranger), nullptr);
    QCOMPARE(m_manager->nextDocument(nullptr), nullptr);
}

void tst_PxProjectsManager::currentElementSignals()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    QSignalSpy spy(m_manager, &PxProjectsManager::managerAction);
    // The element passes the request on to its manager, which emits the signal with the element
    // and the action type.
    page->setCurrent();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<PxArchElement *>(), page);
    QCOMPARE(spy.at(0).at(1).value<ActionTypes>(), PxCurrentElementChanged);
    // Setting the element that is already current is no change, so the count stays at 1.
    m_manager->setCurrentElement(page);
    QCOMPARE(spy.count(), 1);
    // Clearing is a change like any other and is announced with a null element, which receivers
    // have to expect.
    m_manager->setCurrentElement(nullptr);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<PxArchElement *>(), nullptr);
}

void tst_PxProjectsManager::currentElementWithoutSending()
{
    PxDocument *doc = m_manager->createDocument("", false);
    QSignalSpy current(m_manager, &PxProjectsManager::managerAction);
    QSignalSpy docs(m_manager, &PxProjectsManager::documentAction);
    m_manager->enableSendingChangeEvents(false);
    QVERIFY(!m_manager->isSendingChangeEvents());
    // The switch silences the announcement, not the change itself: the current element still moves
    // to doc while both spies stay at 0.
    m_manager->setCurrentElement(doc);
    QCOMPARE(m_manager->currentElement(), doc);
    m_manager->sendDocumentSignal(doc, PxRectChanged);
    QCOMPARE(current.count(), 0);
    QCOMPARE(docs.count(), 0);
    doc->setRect(QRectF(0, 0, 1, 1)); // the relay does not look at the switch
    QCOMPARE(docs.count(), 1);
}

void tst_PxProjectsManager::currentDocumentAndPage()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    // Nested two levels below the document, so finding the current document takes more than a look
    // at the direct parent.
    PxGraphicsPageItem *child = m_manager->createPage(page, "c", QSizeF(10, 10), "", true);
    child->setCurrent();
    QCOMPARE(m_manager->currentPage(), child);
    QCOMPARE(m_manager->currentDocument(), doc);
    doc->setCurrent();
    // A document is not a page: when it is current itself there is no current page, yet it still
    // counts as the current document.
    QCOMPARE(m_manager->currentPage(), nullptr);
    QCOMPARE(m_manager->currentDocument(), doc);
}

void tst_PxProjectsManager::removeDocument()
{
    PxDocument *a = m_manager->createDocument("a", false);
    PxDocument *b = m_manager->createDocument("b", false);
    PxGraphicsPageItem *page = m_manager->createPage(b, "p", QSizeF(10, 10), "", true);
    a->setCurrent();
    // Taking the current document off the list also clears the current element.
    m_manager->removeDocument(a);
    QCOMPARE(m_manager->currentElement(), nullptr);
    QCOMPARE(m_manager->documentsCount(), 1);
    page->setCurrent();
    m_manager->removeDocument(b);
    // Here the current element is a page inside the removed document, not the document itself, and
    // it stays current. It is cleared only when the page is destroyed along with b below.
    QCOMPARE(m_manager->currentElement(), page);
    m_manager->removeDocument(page); // not a document: ignored
    m_manager->removeDocument(nullptr);
    QCOMPARE(m_manager->documentsCount(), 0);
    delete a; // the caller owns unlisted documents
    delete b;
    QCOMPARE(m_manager->currentElement(), nullptr);
}

void tst_PxProjectsManager::stepCurrentThroughTree()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *a = m_manager->createPage(doc, "A", QSizeF(10, 10), "", true);
    PxGraphicsPageItem *a1 = m_manager->createPage(a, "A1", QSizeF(10, 10), "", true);
    PxGraphicsPageItem *b = m_manager->createPage(doc, "B", QSizeF(10, 10), "", true);
    doc->setCurrent();
    QList<PxArchElement *> visited;
    // The tree is walked in pre-order, children before the next sibling: doc to a, a to a1, a1 to
    // b. The fourth step finds nothing after b and stays there instead of wrapping round or
    // becoming null.
    for (int i = 0; i < 4; ++i) {
        m_manager->currentElement()->setNextCurrent(PxFlags::AllElements);
        visited << m_manager->currentElement();
    }
    QCOMPARE(visited, QList<PxArchElement *>({a, a1, b, b}));
    // Stepping back is the exact reverse of pre-order, so it enters the previous sibling's subtree
    // and reaches a1, not a.
    b->setPrevCurrent(PxFlags::AllElements);
    QCOMPARE(m_manager->currentElement(), a1);
    QSignalSpy spy(m_manager, &PxProjectsManager::managerAction);
    a1->setFirstCurrent(PxFlags::AllElements);
    QCOMPARE(m_manager->currentElement(), doc);
    doc->setFirstCurrent(PxFlags::AllElements);
    // The single signal comes from the move from a1 to doc. Asking again from doc, which is
    // already first, emits nothing.
    QCOMPARE(spy.count(), 1);
    a->setLock(false);
    b->setFirstCurrent(PxFlags::PxArchElementFlags()); // locked only: A comes first
    QCOMPARE(m_manager->currentElement(), a);
}

void tst_PxProjectsManager::unlistedDocumentOutlivesManager()
{
    PxDocument *doc = m_manager->createDocument("kept", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    page->setCurrent();
    // Unlisting hands the document to the test, so the manager's destructor leaves it alone
    // although its page is still current.
    m_manager->removeDocument(doc);
    delete m_manager;
    m_manager = nullptr;
    // The document's link to the manager is cleared when the manager dies; otherwise the
    // setCurrent() below would go through a dangling pointer.
    QCOMPARE(doc->manager(), nullptr);
    page->setCurrent(); // no manager any more: nothing happens
    delete doc;
}

void tst_PxProjectsManager::deletingCurrentPageClearsCurrent()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    page->setCurrent();
    // Destroying a page has to detach it on both sides: from its parent's children and from the
    // manager's current element. Either one left behind would point at freed memory.
    delete page;
    QCOMPARE(m_manager->currentElement(), nullptr);
    QCOMPARE(doc->logicNodesCount(), 0);
}

void tst_PxProjectsManager::relaysElementSignals()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    QSignalSpy docs(m_manager, &PxProjectsManager::documentAction);
    QSignalSpy pages(m_manager, &PxProjectsManager::pageAction);
    page->setName("renamed");
    page->setPass(false);
    doc->setLock(false);
    // Each element's signals are relayed only under its own kind: the name and pass changes of the
    // page make two page actions, and the document's lock change makes the one document action.
    QCOMPARE(pages.count(), 2);
    QCOMPARE(pages.at(0).at(1).value<ActionTypes>(), PxPageNameChanged);
    QCOMPARE(pages.at(1).at(1).value<ActionTypes>(), PxStateChanged);
    QCOMPARE(docs.count(), 1);
    QCOMPARE(docs.at(0).at(0).value<PxDocument *>(), doc);
}

// A view mirroring the documents learns of every child added or taken and of every
// document opened or closed, whether or not change events are being sent.
void tst_PxProjectsManager::tellsEveryLogicTreeChange()
{
    // Kept as addresses only: a child taken away may be on its way out.
    using Change = std::tuple<const PxArchElement *, const PxArchElement *, bool>;
    QList<Change> seen;
    // Serves as the context of the connection and is declared after the log, so it is destroyed
    // first and disconnects the lambda. Without it, documents closed by the manager in cleanup()
    // would write into a log that no longer exists.
    QObject listening;
    connect(m_manager, &PxProjectsManager::logicTreeChanged, &listening,
            [&seen](PxArchElement *parent, PxArchElement *child, bool added) {
                seen << Change{parent, child, added};
            });
    // Hands over the log and empties it, so each comparison covers only the changes since the
    // previous call.
    auto told = [&seen] {
        const QList<Change> taken = seen;
        seen.clear();
        return taken;
    };
    m_manager->enableSendingChangeEvents(false);
    PxDocument *doc = m_manager->createDocument("", false);
    // A null parent stands for the manager's own list of documents.
    QCOMPARE(told(), QList<Change>{Change(nullptr, doc, true)});
    PxGraphicsPageItem *a = m_manager->createPage(doc, "a", QSizeF(10, 10), "", true);
    PxGraphicsPageItem *b = m_manager->createPage(doc, "b", QSizeF(10, 10), "", true);
    PxGraphicsPageItem *c = m_manager->createPage(a, "c", QSizeF(10, 10), "", true);
    QCOMPARE(told(), (QList<Change>{Change(doc, a, true), Change(doc, b, true), Change(a, c, true)}));
    doc->removeLogicNode(b);
    // Removing and reinserting b is told as two changes, one false and one true. The repeated
    // insertion adds no third entry.
    doc->insertLogicNode(0, b);
    doc->insertLogicNode(0, b); // already there: nothing changes
    QCOMPARE(told(), (QList<Change>{Change(doc, b, false), Change(doc, b, true)}));
    delete c;
    QCOMPARE(told(), QList<Change>{Change(a, c, false)});
    // A page deleted with its parent goes with it: only the parent's leaving is told.
    m_manager->createPage(a, "d", QSizeF(10, 10), "", true);
    // Discards the entry for adding the page "d", so that only the deletion of a is compared next.
    told();
    delete a;
    QCOMPARE(told(), QList<Change>{Change(doc, a, false)});
    // Detaches b without deleting it, so the test has to delete it. By then b has no parent, and
    // its destruction is not reported.
    doc->removeLogicNodes();
    QCOMPARE(told(), QList<Change>{Change(doc, b, false)});
    delete b;
    QCOMPARE(told(), QList<Change>());
    // A listed document that is deleted directly takes itself off the manager's list, which keeps
    // the manager from deleting it a second time.
    delete doc;
    QCOMPARE(told(), QList<Change>{Change(nullptr, doc, false)});
}

void tst_PxProjectsManager::editableModeReachesEveryElement()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    PxGraphicsPageItem *child = m_manager->createPage(page, "c", QSizeF(10, 10), "", true);
    m_manager->setEditableMode(false);
    QVERIFY(!doc->isEditableMode());
    QVERIFY(!child->isEditableMode());
    // A page made after the switch starts out non-editable too, so the mode is also applied at
    // creation and not just pushed to existing elements.
    QVERIFY(!m_manager->createPage(doc, "n", QSizeF(10, 10), "", true)->isEditableMode());
}

// Identifiers drawn in one burst (far more than one per millisecond) never repeat.
void tst_PxProjectsManager::uniqueIdsUnderBurst()
{
    PxDocument *doc = m_manager->createDocument("", false);
    QSet<QString> seen;
    seen.insert(doc->uniqueId());
    for (int i = 0; i < 2000; ++i) {
        // The seed is the same each time and the identifiers are given to no element, so their
        // difference can come neither from the argument nor from a search through open documents.
        const QString id = m_manager->generateUniqueId("seed");
        QVERIFY(isIdentifier(id));
        QVERIFY2(!seen.contains(id), qPrintable(id));
        seen.insert(id);
    }
    // Pages draw from the same supply and are checked against the same set, which ends with 1 +
    // 2000 + 200 = 2201 distinct identifiers.
    for (int i = 0; i < 200; ++i) {
        PxGraphicsPageItem *page = m_manager->createPage(doc, "", QSizeF(1, 1), "", true);
        QVERIFY(!seen.contains(page->uniqueId()));
        seen.insert(page->uniqueId());
    }
}

void tst_PxProjectsManager::checkIdForUniqueFollowsOpenDocuments()
{
    // With no document open, nothing can clash and any string counts as unique.
    QVERIFY(m_manager->checkIdForUnique("anything"));
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    PxGraphicsPageItem *child = m_manager->createPage(page, "c", QSizeF(10, 10), "", true);
    // Copied out beforehand, because the document and its pages no longer exist when the
    // identifiers are checked again.
    const QString docId = doc->uniqueId();
    const QString childId = child->uniqueId();
    QVERIFY(!m_manager->checkIdForUnique(docId));
    QVERIFY(!m_manager->checkIdForUnique(childId));
    // Deleting the document destroys its nested pages as well, so both identifiers are free again.
    delete doc;
    QVERIFY(m_manager->checkIdForUnique(docId));
    QVERIFY(m_manager->checkIdForUnique(childId));
}

void tst_PxProjectsManager::uniqueFilename_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("png") << "picture.png" << "^[0-9a-f]{32}\\.png$";
    // The dot is added even when there is no suffix, so "picture" gives 32 digits followed by a
    // bare dot.
    QTest::newRow("no suffix") << "picture" << "^[0-9a-f]{32}\\.$";
    QTest::newRow("last suffix only") << "archive.tar.gz" << "^[0-9a-f]{32}\\.gz$";
}

void tst_PxProjectsManager::uniqueFilename()
{
    QFETCH(QString, file);
    QFETCH(QString, pattern);
    // The path need not exist, and no such file is created here. The result is a bare file name
    // without the directory, which is why the check below puts the directory in front again.
    const QString name = PxProjectsManager::generateUniqueFilename(m_dir->path() + "/" + file);
    QVERIFY2(QRegularExpression(pattern).match(name).hasMatch(), qPrintable(name));
    QVERIFY(!QFile::exists(m_dir->path() + "/" + name));
}

void tst_PxProjectsManager::uniqueFilenamesDifferWithinOneTick()
{
    // A set drops duplicates, so its size reaches 500 only if no two names are equal, even though
    // the input path never changes.
    QSet<QString> names;
    for (int i = 0; i < 500; ++i)
        names.insert(PxProjectsManager::generateUniqueFilename(m_dir->path() + "/a.png"));
    QCOMPARE(names.size(), 500);
}

void tst_PxProjectsManager::pageNamesInPreOrder()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *a = m_manager->createPage(doc, "A", QSizeF(10, 10), "", true);
    m_manager->createPage(a, "A1", QSizeF(10, 10), "", true);
    m_manager->createPage(a, "A2", QSizeF(10, 10), "", true);
    m_manager->createPage(doc, "B", QSizeF(10, 10), "", true);
    // Parents come before their children, and the document adds no entry for itself.
    QCOMPARE(m_manager->getPageNames(doc), QStringList({"A", "A1", "A2", "B"}));
    QCOMPARE(m_manager->getPageNames(nullptr), QStringList());
    // This overload appends to the caller's list, keeping "x", and includes the starting element
    // because it is a page.
    QStringList names("x");
    m_manager->getPageNames(a, names);
    QCOMPARE(names, QStringList({"x", "A", "A1", "A2"}));
}

void tst_PxProjectsManager::findInCurrentDocument()
{
    PxDocument *doc = m_manager->createDocument("", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
    PxDocument *other = m_manager->createDocument("", false);
    PxGraphicsPageItem *otherPage = m_manager->createPage(other, "o", QSizeF(10, 10), "", true);
    // Nothing is current yet, so there is no document to search and the result is null although
    // the page exists.
    QCOMPARE(m_manager->findInCurrentDocument(page->uniqueId()), nullptr);
    page->setCurrent();
    QCOMPARE(m_manager->findInCurrentDocument(doc->uniqueId()), doc);
    QCOMPARE(m_manager->findInCurrentDocument(page->uniqueId()), page);
    // The search stops at the border of the current document: an element of another open document
    // is not found.
    QCOMPARE(m_manager->findInCurrentDocument(otherPage->uniqueId()), nullptr);
}

void tst_PxProjectsManager::findDocumentsByFile()
{
    PxDocument *local = m_manager->createDocument("l", false);
    PxDocument *remote = m_manager->createDocument("r", false);
    // Both documents carry the same file name, so only the destination and the server data can
    // tell them apart.
    local->setFileName("project");
    local->setDestination(PxDocument::LocalDocument);
    remote->setFileName("project");
    remote->setDestination(PxDocument::ServerDocument);
    PxDocumentServerInfo info{"srv", "host", 8080, "user", "secret"};
    remote->setServerInfo(info);

    QCOMPARE(m_manager->findLocalDocumentByFileName("project"), local);
    local->setDestination(PxDocument::ServerDocument);
    QCOMPARE(m_manager->findLocalDocumentByFileName("project"), nullptr);
    // Made local again so that the remote searches below have a local document of the same name to
    // pass over.
    local->setDestination(PxDocument::LocalDocument);

    // The server's display name and the password differ, yet the document is found, so neither
    // takes part in the match. The two variants below each change one field, the port and then the
    // user, and either one is enough to miss.
    PxDocumentServerInfo same{"other name", "host", 8080, "user", "other password"};
    QCOMPARE(m_manager->findRemoteDocument("project", same), remote);
    PxDocumentServerInfo otherPort = same;
    otherPort.port = 8081;
    QCOMPARE(m_manager->findRemoteDocument("project", otherPort), nullptr);
    PxDocumentServerInfo otherUser = same;
    otherUser.user = "else";
    QCOMPARE(m_manager->findRemoteDocument("project", otherUser), nullptr);
}

void tst_PxProjectsManager::fileNameMovesWatching()
{
    PxDocument *doc = m_manager->createDocument("", false);
    const QString first = m_dir->filePath("one.pxf");
    const QString second = m_dir->filePath("two.pxf");
    // The files must really exist, since QFileSystemWatcher refuses paths that are not there.
    for (const QString &path : {first, second}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QSignalSpy spy(doc, &PxDocument::fileNameChanged);
    doc->setFileName(first);
    QCOMPARE(m_manager->fileWatcher()->files(), QStringList(first));
    // The same name again is no change: the signal count stays at 1.
    doc->setFileName(first);
    QCOMPARE(spy.count(), 1);
    doc->setFileName(second);
    // The old path has to be dropped as the new one is added; otherwise the list would hold both
    // and changes to the old file would still be reported.
    QCOMPARE(m_manager->fileWatcher()->files(), QStringList(second));
    // The name is accepted even though the file cannot be watched, and the previous watch is still
    // removed.
    doc->setFileName(m_dir->filePath("missing.pxf"));
    QVERIFY(m_manager->fileWatcher()->files().isEmpty());
    QCOMPARE(doc->fileName(), m_dir->filePath("missing.pxf"));
    doc->setFileName("");
    // One signal for each real change: first, second, missing and empty make 4, while the repeated
    // first adds none.
    QCOMPARE(spy.count(), 4);
}

void tst_PxProjectsManager::localFileChangeReportedOnce()
{
    PxDocument *a = m_manager->createDocument("a", false);
    PxDocument *b = m_manager->createDocument("b", false);
    PxDocument *ignored = m_manager->createDocument("c", false);
    // All three documents share one file name, so a single file change concerns each of them.
    for (PxDocument *doc : {a, b, ignored}) {
        doc->setFileName("same.pxf");
        doc->setChangeState(PxDocument::ChangeIgnored);
    }
    a->setChangeState(PxDocument::ChangeReported);
    b->setChangeState(PxDocument::ChangeReported);
    QSignalSpy spy(m_manager, &PxProjectsManager::documentLocalFileChanged);
    // The slot is called directly, so the test needs neither a real file nor a wait for the
    // watcher.
    m_manager->onLocalFileChanged("same.pxf");
    // Two documents qualify but the signal is sent once, since it is about the file and not about
    // each document.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QString("same.pxf"));
    QCOMPARE(ignored->changeState(), PxDocument::ChangeIgnored);
    a->setToControlChanging(false);
    b->setToControlChanging(false);
    // With control switched off for a and b, only the ignoring document is left for this name, so
    // nothing is emitted. The next name belongs to no document and is silent as well.
    m_manager->onLocalFileChanged("same.pxf");
    m_manager->onLocalFileChanged("other.pxf");
    QCOMPARE(spy.count(), 1);
}

void tst_PxProjectsManager::destroyingManagerRemovesTemporaryFolders()
{
    QStringList folders;
    for (int i = 0; i < 3; ++i) {
        PxDocument *doc = m_manager->createDocument(QString::number(i), false);
        PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(10, 10), "", true);
        m_manager->createPage(page, "c", QSizeF(10, 10), "", true);
        // A file inside makes each folder non-empty, so removing it takes more than a plain rmdir.
        QFile f(doc->tmpPath() + "/document.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        folders << doc->tmpPath();
    }
    // A page is current while the manager is destroyed, so the teardown also has to cope with its
    // current element disappearing.
    m_manager->firstDocument()->firstLogicChildElement()->setCurrent();
    delete m_manager;
    m_manager = nullptr;
    for (const QString &folder : folders)
        QVERIFY2(!QDir(folder).exists(), qPrintable(folder));
    // Beyond the three known folders, nothing else may remain in the work directory.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

// Supplies main() with an application object and runs the class. The moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file; without it the meta-object code
// would be missing at link time.
QTEST_MAIN(tst_PxProjectsManager)
#include "tst_pxprojectsmanager.moc"
