/*
 * Checks the logic tree that documents and pages form: flattening with filters, navigation, adding
 * and removing children, state signals, links and destruction. Many cases build a fresh Tree,
 * change the state of a few pages and compare the outcome as a comma-separated list of object
 * names. The expected order throughout is each parent before its children, here doc, A, A1, A2, B.
 */
#include <QSignalSpy>
#include <QtTest>

#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"

// A document with pages A (children A1, A2) and B, built without a manager.
struct Tree
{
    Tree()
    {
        doc = new PxDocument(nullptr);
        doc->setObjectName("doc");
        a = page("A", doc);
        a1 = page("A1", a);
        a2 = page("A2", a);
        b = page("B", doc);
    }
    // The document deletes the pages still in its tree, so a test that takes a page out must
    // delete it or put it back.
    ~Tree() { delete doc; }
    static PxGraphicsPageItem *page(const QString &name, PxArchElement *parent)
    {
        auto *p = new PxGraphicsPageItem(nullptr);
        p->setObjectName(name);
        p->setName(name);
        parent->addLogicNode(p);
        return p;
    }
    PxDocument *doc;
    PxGraphicsPageItem *a, *a1, *a2, *b;
};

// A null element prints as "null", which lets a data row name a missing neighbour just like a real
// one.
static QString names(const QList<PxArchElement *> &list)
{
    QStringList out;
    for (PxArchElement *e : list)
        out << (e ? e->objectName() : QString("null"));
    return out.join(',');
}

// Qt Test runs the private slots as test cases; a slot ending in _data fills the table for the
// slot of the same name and is not a case itself.
class tst_PxArchElement : public QObject
{
    Q_OBJECT
private slots:
    void flattening_data();
    void flattening();
    void flatteningStartsAtRoot();
    void globalNavigation_data();
    void globalNavigation();
    void navigationOfFilteredOutElement();
    void navigationOfSmallTrees();
    void childNavigation();
    void addLogicNodeTwiceKeepsList();
    void removeLogicNodeOfStrangerLeavesItAlone();
    void insertLogicNodeClampsPosition();
    void isItemInChildsFindsDeepDescendant();
    void stateSettersEmitAndRunNoEventWithoutFlag();
    void setRectEmitsAndKeepsEmptyBoundingRect();
    void destructionDeletesChildrenDepthFirst();
    void linksAreSymmetricAndClearedOnDestruction();
    void newDocumentIsPassed();
    void pageBoundingRectIsWidenedByHalfUnit();
};

// The rows give the flags as plain numbers, so they fix the numeric value of each filter bit as
// well as its effect. Bits combine by narrowing: 1 drops the locked A and B, 2 keeps the passed
// doc, A1 and B, and 1|2 leaves doc and A1. Asking for passed and not passed at once leaves
// nothing.
void tst_PxArchElement::flattening_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected");
    // A and B are locked; doc, A1 and B are passed.
    QTest::newRow("no flag: locked only") << 0 << "A,B";
    QTest::newRow("8: every node") << 8 << "doc,A,A1,A2,B";
    QTest::newRow("8 wins over 1") << (8 | 1) << "doc,A,A1,A2,B";
    QTest::newRow("1: skip locked, children still visited") << 1 << "doc,A1,A2";
    QTest::newRow("2: passed only") << 2 << "doc,A1,B";
    QTest::newRow("4: not passed only") << 4 << "A,A2";
    QTest::newRow("1|2: passed, not locked") << (1 | 2) << "doc,A1";
    QTest::newRow("1|4: neither locked nor passed") << (1 | 4) << "A2";
    QTest::newRow("2|4: none") << (2 | 4) << "";
}

void tst_PxArchElement::flattening()
{
    QFETCH(int, flags);
    QFETCH(QString, expected);
    Tree t;
    // The argument is not the new state: setLock(false) locks the page and setPass(false) marks it
    // passed, as the state setter test below confirms.
    t.a->setLock(false);
    t.b->setLock(false);
    t.a1->setPass(false);
    t.b->setPass(false);
    // The call starts at the leaf A2, yet the list must cover the whole tree.
    QCOMPARE(names(t.a2->buildArchList(PxFlags::PxArchElementFlags(flags))), expected);
}

void tst_PxArchElement::flatteningStartsAtRoot()
{
    Tree t;
    QCOMPARE(names(t.a1->buildArchList(PxFlags::AllElements)), QString("doc,A,A1,A2,B"));
}

// Next and previous are the neighbours in the flattened order, so A2 leads out of its parent to B,
// and B leads back to A2 rather than to its sibling A.
void tst_PxArchElement::globalNavigation_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("prev");
    QTest::newRow("document") << "doc" << "A" << "null";
    QTest::newRow("into child pages") << "A" << "A1" << "doc";
    QTest::newRow("between children") << "A1" << "A2" << "A";
    QTest::newRow("out of child pages") << "A2" << "B" << "A1";
    QTest::newRow("last") << "B" << "null" << "A2";
}

void tst_PxArchElement::globalNavigation()
{
    QFETCH(QString, from);
    QFETCH(QString, next);
    QFETCH(QString, prev);
    Tree t;
    // Each row builds its own tree, so the row can only name the element, which is then looked up
    // here.
    const QList<PxArchElement *> all = t.doc->buildArchList(PxFlags::AllElements);
    PxArchElement *element = nullptr;
    for (PxArchElement *e : all)
        if (e->objectName() == from)
            element = e;
    QVERIFY(element);
    QCOMPARE(names({element->nextLogicElementGlobal(PxFlags::AllElements)}), next);
    QCOMPARE(names({element->prevLogicElementGlobal(PxFlags::AllElements)}), prev);
}

void tst_PxArchElement::navigationOfFilteredOutElement()
{
    Tree t;
    t.a->setLock(false);
    // The locked A is not in the filtered list itself, so it has no place to step from and both
    // directions give null.
    QCOMPARE(t.a->nextLogicElementGlobal(PxFlags::SkipLocked), nullptr);
    QCOMPARE(t.a->prevLogicElementGlobal(PxFlags::SkipLocked), nullptr);
    // With A left out the list is doc, A1, A2, so doc comes right before A1.
    QCOMPARE(t.a1->prevLogicElementGlobal(PxFlags::SkipLocked), t.doc);
    // A new document counts as passed, so skipping passed elements drops doc as well and A1
    // becomes the first.
    QCOMPARE(t.doc->firstLogicElementGlobal(PxFlags::SkipLocked | PxFlags::SkipPassed), t.a1);
}

void tst_PxArchElement::navigationOfSmallTrees()
{
    PxDocument doc(nullptr);
    QCOMPARE(doc.nextLogicElementGlobal(PxFlags::AllElements), nullptr);
    QCOMPARE(doc.prevLogicElementGlobal(PxFlags::AllElements), nullptr);
    // On the heap because the document, once it has the page as a child, deletes it.
    auto *page = new PxGraphicsPageItem(nullptr);
    doc.addLogicNode(page);
    QCOMPARE(page->nextLogicElementGlobal(PxFlags::AllElements), nullptr);
    QCOMPARE(page->prevLogicElementGlobal(PxFlags::AllElements), &doc);
}

// Unlike the global navigation, these calls look at direct children only and stop at either end
// instead of moving to another level. The root is its own rootParent.
void tst_PxArchElement::childNavigation()
{
    Tree t;
    QCOMPARE(t.doc->firstLogicChildElement(), t.a);
    QCOMPARE(t.doc->lastLogicChildElement(), t.b);
    QCOMPARE(t.doc->nextLogicChildElement(t.a), t.b);
    QCOMPARE(t.doc->nextLogicChildElement(t.b), nullptr);
    QCOMPARE(t.doc->prevLogicChildElement(t.a), nullptr);
    QCOMPARE(t.doc->prevLogicChildElement(t.a1), nullptr); // not a direct child
    QCOMPARE(t.a1->firstLogicChildElement(), nullptr);
    QCOMPARE(t.a2->rootParent(), t.doc);
    QCOMPARE(t.doc->rootParent(), t.doc);
}

void tst_PxArchElement::addLogicNodeTwiceKeepsList()
{
    Tree t;
    // Adding a child again reports success but must not list it twice; the count below stays at 2.
    QCOMPARE(t.doc->addLogicNode(t.b), 0);
    QCOMPARE(t.doc->addLogicNode(nullptr), -1);
    QCOMPARE(t.doc->logicNodesCount(), 2);
}

void tst_PxArchElement::removeLogicNodeOfStrangerLeavesItAlone()
{
    Tree t;
    // A1 is a grandchild of doc, so doc must not clear the parent link that belongs to A.
    t.doc->removeLogicNode(t.a1);
    QCOMPARE(t.a1->logicParent(), t.a);
    t.a->removeLogicNode(t.a1);
    QCOMPARE(t.a1->logicParent(), nullptr);
    QCOMPARE(t.a->logicNodesCount(), 1);
    // A1 is out of the tree by now, so the Tree destructor would not delete it.
    delete t.a1;
}

void tst_PxArchElement::insertLogicNodeClampsPosition()
{
    Tree t;
    auto *c = new PxGraphicsPageItem(nullptr);
    c->setObjectName("C");
    QCOMPARE(t.doc->insertLogicNode(1, c), 0);
    QCOMPARE(names(t.doc->logicChilds()), QString("A,C,B"));
    // Taken out first, so that the second insertion starts from A,B again. Position 99 lies past
    // the end and must mean appending.
    t.doc->removeLogicNode(c);
    t.doc->insertLogicNode(99, c);
    QCOMPARE(names(t.doc->logicChilds()), QString("A,B,C"));
    QCOMPARE(c->logicParent(), t.doc);
}

void tst_PxArchElement::isItemInChildsFindsDeepDescendant()
{
    Tree t;
    // Puts a page four levels below doc: A, A1, A1a, deep.
    PxGraphicsPageItem *deep = Tree::page("deep", Tree::page("A1a", t.a1));
    QVERIFY(t.doc->isItemInChilds(static_cast<PxArchElement *>(deep)));
    QVERIFY(t.doc->isItemInChilds(static_cast<QGraphicsItem *>(deep)));
    // The casts choose the overload, and the two differ for the element itself: the QGraphicsItem
    // one counts doc as inside doc, the PxArchElement one does not.
    QVERIFY(t.doc->isItemInChilds(static_cast<QGraphicsItem *>(t.doc)));
    QVERIFY(!t.doc->isItemInChilds(static_cast<PxArchElement *>(t.doc)));
    QVERIFY(!t.b->isItemInChilds(static_cast<PxArchElement *>(deep)));
}

void tst_PxArchElement::stateSettersEmitAndRunNoEventWithoutFlag()
{
    PxGraphicsPageItem page(nullptr);
    QSignalSpy spy(&page, &PxArchElement::itemAction);
    page.setLock(false);
    QVERIFY(page.isLocked());
    page.setLock(false); // the same value is reported again
    page.setUnVisit(true);
    page.setVisit(false);
    page.setUnPass(false);
    // Five setter calls give five signals, the repeated setLock included, so listeners cannot take
    // a signal as proof that the state differs.
    QCOMPARE(spy.count(), 5);
    for (const QList<QVariant> &args : spy)
        QCOMPARE(args.at(1).value<ActionTypes>(), PxStateChanged);
    QVERIFY(page.isVisited());
    QVERIFY(!page.isPassed());
}

void tst_PxArchElement::setRectEmitsAndKeepsEmptyBoundingRect()
{
    PxDocument doc(nullptr);
    QSignalSpy spy(&doc, &PxArchElement::itemAction);
    doc.setRect(QRectF(0, 0, 800, 600));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).value<ActionTypes>(), PxRectChanged);
    QCOMPARE(doc.rect(), QRectF(0, 0, 800, 600));
    // A document keeps an empty bounding rectangle whatever its rect is, unlike a page, whose
    // bounding rectangle follows its rect.
    QCOMPARE(doc.boundingRect(), QRectF(0, 0, 0, 0));
}

void tst_PxArchElement::destructionDeletesChildrenDepthFirst()
{
    auto *t = new Tree;
    QStringList order;
    for (PxArchElement *e : t->doc->buildArchList(PxFlags::AllElements)) {
        // The name is copied now, because by the time destroyed is sent the element is already
        // being torn down and should not be asked for it.
        const QString name = e->objectName();
        connect(e, &QObject::destroyed, this, [&order, name] { order << name; });
    }
    delete t;
    // Children go before their parent, so doc comes last although it leads the flattened order.
    QCOMPARE(order.join(','), QString("A1,A2,A,B,doc"));
}

void tst_PxArchElement::linksAreSymmetricAndClearedOnDestruction()
{
    PxDocument a(nullptr);
    auto *b = new PxGraphicsPageItem(nullptr);
    a.linkElement(b);
    // The second identical link must be ignored: the list keeps one entry, and b lists a as
    // linking to it.
    a.linkElement(b);
    QCOMPARE(a.linkedNodes().size(), 1);
    QCOMPARE(b->linkedToNodes(), QList<PxElement *>() << &a);
    // With links both ways b stands in both lists of a, so deleting it shows that each list drops
    // the dead pointer.
    b->linkElement(&a);
    delete b;
    QVERIFY(a.linkedNodes().isEmpty());
    QVERIFY(a.linkedToNodes().isEmpty());
}

// Fixes the starting state that other code may rely on: passed, unlocked, unmodified, writable,
// with an identifier and an empty file name.
void tst_PxArchElement::newDocumentIsPassed()
{
    PxDocument doc(nullptr);
    QVERIFY(doc.isPassed());
    QVERIFY(!doc.isLocked());
    QCOMPARE(doc.destination(), PxDocument::NewDocument);
    QCOMPARE(doc.fileName(), QString(""));
    QCOMPARE(doc.changeState(), PxDocument::ChangeReported);
    QVERIFY(!doc.readOnly());
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.serverInfo().port, quint16(0));
    QVERIFY(!doc.uniqueId().isNull());
    QCOMPARE(doc.type(), QGraphicsItem::UserType + 21);
    doc.setTmpPath("/x");
    // An empty path is ignored, so the earlier one remains.
    doc.setTmpPath("");
    QCOMPARE(doc.tmpPath(), QString("/x"));
}

void tst_PxArchElement::pageBoundingRectIsWidenedByHalfUnit()
{
    PxGraphicsPageItem page(nullptr);
    page.setRect(QRectF(0, 0, 1024, 768));
    // Half a unit is added on every side, so the origin moves to -0.5 and 1024 by 768 grows to
    // 1025 by 769.
    QCOMPARE(page.boundingRect(), QRectF(-0.5, -0.5, 1025, 769));
    QCOMPARE(page.type(), QGraphicsItem::UserType + 20);
    QVERIFY(!(page.flags() & QGraphicsItem::ItemIsSelectable));
    QSignalSpy spy(&page, &PxArchElement::itemAction);
    // Setting the name it already has must still send one signal.
    page.setName(page.name());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).value<ActionTypes>(), PxPageNameChanged);
}

// The Q_OBJECT class is declared in this source file, not in a header, so its moc file has to be
// included after it.
QTEST_MAIN(tst_PxArchElement)
#include "tst_pxarchelement.moc"
