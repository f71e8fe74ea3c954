#include <QtTest>

#include <functional>
#include <vector>

#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxlogicwalk.h"

// Next and Previous walk a lesson's logical tree from the current element: they give the
// elements in the order of the whole tree's list, and a step costs the same however many
// pages the lesson has.

namespace {

// A node that counts every look the walk takes at a node.
struct CountedNode
{
    CountedNode *parent = nullptr;
    int indexInParent = -1;
    std::vector<CountedNode *> children;
    int *looks = nullptr;

    CountedNode *logicParent() const { return ++*looks, parent; }
    int logicNodesCount() const { return ++*looks, int(children.size()); }
    CountedNode *logicChildAt(int i) const { return ++*looks, children.at(size_t(i)); }
    int logicIndexInParent() const { return ++*looks, indexInParent; }
};

// A tree of the given number of pages below a root: a flat run, with every tenth page
// holding three child pages, one of which holds one more.
struct CountedTree
{
    explicit CountedTree(int pages)
    {
        nodes.reserve(size_t(pages) * 2 + 1);
        root = add(nullptr);
        for (int p = 0; p < pages; ++p) {
            CountedNode *page = add(root);
            if (p % 10 == 9) {
                add(page);
                add(add(page));
                add(page);
            }
        }
    }
    CountedNode *add(CountedNode *parent)
    {
        nodes.push_back(std::make_unique<CountedNode>());
        CountedNode *node = nodes.back().get();
        node->looks = &looks;
        if (parent) {
            node->parent = parent;
            node->indexInParent = int(parent->children.size());
            parent->children.push_back(node);
        }
        return node;
    }
    std::vector<std::unique_ptr<CountedNode>> nodes;
    CountedNode *root = nullptr;
    int looks = 0;
};

PxGraphicsPageItem *page(const QString &name, PxArchElement *parent)
{
    auto *made = new PxGraphicsPageItem(nullptr);
    made->setObjectName(name);
    parent->addLogicNode(made);
    return made;
}

// A document of pages "P1".. with child pages below some of them, as named in shape:
// "P2/P21" puts P21 below P2.
PxDocument *document(const QStringList &shape)
{
    auto *doc = new PxDocument(nullptr);
    doc->setObjectName(QStringLiteral("doc"));
    QHash<QString, PxArchElement *> byName;
    for (const QString &path : shape) {
        const QStringList names = path.split(QLatin1Char('/'));
        PxArchElement *parent = names.size() > 1 ? byName.value(names.at(names.size() - 2)) : doc;
        byName.insert(names.last(), page(names.last(), parent));
    }
    return doc;
}

PxDocument *flatDocument(int pages)
{
    QStringList shape;
    for (int p = 1; p <= pages; ++p)
        shape << QStringLiteral("P%1").arg(p);
    return document(shape);
}

} // namespace

class tst_PxLogicWalk : public QObject
{
    Q_OBJECT
private slots:
    void followsTheListOrder_data();
    void followsTheListOrder();
    void stepLooksAtAFewNodes_data();
    void stepLooksAtAFewNodes();
    void nextAndPreviousCostTheSameInALongLesson();
    void addingPagesLooksAtNoSibling();
};

void tst_PxLogicWalk::followsTheListOrder_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("locked");
    QTest::addColumn<QStringList>("passed");
    QTest::newRow("every element") << int(PxFlags::AllElements) << QStringList() << QStringList();
    QTest::newRow("locked skipped") << int(PxFlags::SkipLocked)
                                    << QStringList{"P2", "P21", "P2111", "P4", "P5"} << QStringList();
    QTest::newRow("only passed") << int(PxFlags::OnlyPassed) << QStringList()
                                 << QStringList{"P1", "P212", "P3", "P5"};
    QTest::newRow("passed skipped, locked skipped")
        << int(PxFlags::SkipPassed | PxFlags::SkipLocked) << QStringList{"P22"} << QStringList{"P1", "P2111"};
}

// For every element of a tree with nested child pages, the next and previous elements are
// its neighbours in the list of the whole tree, whatever the elements taken.
void tst_PxLogicWalk::followsTheListOrder()
{
    QFETCH(int, flags);
    QFETCH(QStringList, locked);
    QFETCH(QStringList, passed);
    std::unique_ptr<PxDocument> doc(document({"P1", "P2", "P2/P21", "P21/P211", "P211/P2111", "P21/P212", "P2/P22",
                                              "P3", "P4", "P4/P41", "P41/P411", "P5"}));
    QList<PxArchElement *> everything = doc->buildArchList(PxFlags::AllElements);
    QCOMPARE(everything.size(), 13);
    for (PxArchElement *element : everything) {
        if (locked.contains(element->objectName()))
            element->setLock(false);
        if (passed.contains(element->objectName()))
            element->setPass(false);
    }
    const auto taken = PxFlags::PxArchElementFlags(flags);
    const QList<PxArchElement *> list = doc->buildArchList(taken);
    for (PxArchElement *element : everything) {
        const int at = list.indexOf(element);
        PxArchElement *next = at >= 0 ? list.value(at + 1) : nullptr;
        PxArchElement *prev = at >= 1 ? list.value(at - 1) : nullptr;
        QCOMPARE(element->nextLogicElementGlobal(taken), next);
        QCOMPARE(element->prevLogicElementGlobal(taken), prev);
    }
    // After a page is taken away and put back at the front, the walk knows its new place.
    PxArchElement *p3 = everything.at(8);
    QCOMPARE(p3->objectName(), QStringLiteral("P3"));
    doc->removeLogicNode(p3);
    doc->insertLogicNode(0, p3);
    const QList<PxArchElement *> moved = doc->buildArchList(PxFlags::AllElements);
    for (int i = 0; i < moved.size(); ++i) {
        QCOMPARE(moved.at(i)->nextLogicElementGlobal(PxFlags::AllElements), moved.value(i + 1));
        QCOMPARE(moved.at(i)->prevLogicElementGlobal(PxFlags::AllElements), i ? moved.at(i - 1) : nullptr);
    }
}

void tst_PxLogicWalk::stepLooksAtAFewNodes_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("10 pages") << 10;
    QTest::newRow("20,000 pages") << 20000;
}

// The nodes a step looks at do not grow with the tree: a walk of the whole tree one way
// and back looks at a few nodes a step, the same few whatever its size.
void tst_PxLogicWalk::stepLooksAtAFewNodes()
{
    QFETCH(int, pages);
    CountedTree tree(pages);
    int steps = 0;
    int most = 0;
    auto walk = [&](const std::function<CountedNode *(CountedNode *)> &step, CountedNode *from) {
        for (CountedNode *node = from; node; ++steps) {
            tree.looks = 0;
            node = step(node);
            most = qMax(most, tree.looks);
        }
    };
    walk(pxLogicNext<CountedNode>, tree.root);
    QCOMPARE(steps, int(tree.nodes.size()));
    walk(pxLogicPrev<CountedNode>, pxLogicLastBelow(tree.root));
    QCOMPARE(steps, 2 * int(tree.nodes.size()));
    // The deepest step climbs three levels: a dozen looks or so, never more than 20.
    QVERIFY2(most <= 20, qPrintable(QString::number(most)));
}

// Next and Previous through the real elements of a lesson of 20,000 pages cost what they
// cost in a lesson of 10: the elements looked at in a thousand steps each way, from a page
// just put in its lesson (once the whole list was built at every step).
void tst_PxLogicWalk::nextAndPreviousCostTheSameInALongLesson()
{
    auto looks = [](int pages) {
        std::unique_ptr<PxDocument> doc(flatDocument(pages));
        PxArchElement *node = doc->logicChilds().at(pages / 2);
        const quint64 before = PxArchElement::logicLooks();
        for (int round = 0; round < 500; ++round) {
            for (int i = 0; i < 2; ++i)
                node = node->nextLogicElementGlobal(PxFlags::AllElements);
            for (int i = 0; i < 2; ++i)
                node = node->prevLogicElementGlobal(PxFlags::AllElements);
        }
        return node == doc->logicChilds().at(pages / 2) ? qint64(PxArchElement::logicLooks() - before) : qint64(-1);
    };
    const qint64 shortLesson = looks(10);
    const qint64 longLesson = looks(20000);
    QVERIFY(shortLesson >= 0 && longLesson >= 0);
    const QString told = QStringLiteral("%1 elements looked at in 2,000 steps at 20,000 pages, %2 at 10")
                             .arg(longLesson)
                             .arg(shortLesson);
    QVERIFY2(longLesson == shortLesson, qPrintable(told));
    // A step looks at its neighbour and no further.
    QVERIFY2(longLesson <= 2 * 2000, qPrintable(told));
}

// Building a lesson page by page stays linear: a new page is put in without searching
// the pages already there, and one already there is still refused.
void tst_PxLogicWalk::addingPagesLooksAtNoSibling()
{
    const quint64 before = PxArchElement::logicLooks();
    std::unique_ptr<PxDocument> doc(flatDocument(20000));
    const quint64 looks = PxArchElement::logicLooks() - before;
    QVERIFY2(looks == 0, qPrintable(QStringLiteral("%1 elements looked at while adding 20,000 pages").arg(looks)));

    PxArchElement *third = doc->logicChilds().at(2);
    doc->insertLogicNode(0, third);
    QCOMPARE(doc->logicNodesCount(), 20000);
    QCOMPARE(doc->logicChilds().indexOf(third), 2);
}

QTEST_MAIN(tst_PxLogicWalk)
#include "tst_pxlogicwalk.moc"
