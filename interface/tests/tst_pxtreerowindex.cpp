#include <QGraphicsObject>
#include <QGraphicsRectItem>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "pxgraphicsdocumenttreeitem.h"
#include "pxtreerowindex.h"
#include "pxtreewidget.h"

// The index finds the row of an element however the rows came and went: it must agree
// with a walk of the tree after every change, and never hand out a row that is gone.
class tst_PxTreeRowIndex : public QObject
{
    Q_OBJECT

private slots:
    void followsTheTree_data();
    void followsTheTree();
    void rowShowingAnotherElementIsNotFound();
    void newElementAtAGoneElementsAddressHasNoRow_data();
    void newElementAtAGoneElementsAddressHasNoRow();

private:
    PxGraphicsDocumentTreeItem *row(QGraphicsItem *element)
    {
        auto *made = new PxGraphicsDocumentTreeItem(PxGraphicsDocumentTreeItem::SlideRow);
        made->element = element;
        return made;
    }
};

using TreeChange = std::function<void(PxTreeWidget *, PxGraphicsDocumentTreeItem *doc,
                                      PxGraphicsDocumentTreeItem *page, PxGraphicsDocumentTreeItem *child)>;
Q_DECLARE_METATYPE(TreeChange)

void tst_PxTreeRowIndex::followsTheTree_data()
{
    QTest::addColumn<TreeChange>("change");
    QTest::newRow("nothing") << TreeChange([](PxTreeWidget *, auto *, auto *, auto *) {});
    QTest::newRow("child row deleted") << TreeChange([](PxTreeWidget *, auto *, auto *, auto *child) { delete child; });
    QTest::newRow("row deleted with its child") << TreeChange([](PxTreeWidget *, auto *, auto *page, auto *) {
        delete page;
    });
    QTest::newRow("row taken, then put back elsewhere") << TreeChange([](PxTreeWidget *tree, auto *doc, auto *page,
                                                                         auto *) {
        doc->takeChild(doc->indexOfChild(page));
        tree->addTopLevelItem(page);
    });
    QTest::newRow("row taken and kept out") << TreeChange([](PxTreeWidget *, auto *doc, auto *page, auto *) {
        doc->takeChild(doc->indexOfChild(page));
        delete page;
    });
    QTest::newRow("children taken") << TreeChange([](PxTreeWidget *, auto *doc, auto *, auto *) {
        qDeleteAll(doc->takeChildren());
    });
    QTest::newRow("top-level row taken") << TreeChange([](PxTreeWidget *tree, auto *, auto *, auto *) {
        delete tree->takeTopLevelItem(0);
    });
    QTest::newRow("tree cleared") << TreeChange([](PxTreeWidget *tree, auto *, auto *, auto *) { tree->clear(); });
    QTest::newRow("tree cleared and filled again") << TreeChange([](PxTreeWidget *tree, auto *doc, auto *, auto *) {
        QGraphicsItem *element = doc->element;
        tree->clear();
        auto *again = new PxGraphicsDocumentTreeItem(PxGraphicsDocumentTreeItem::DocumentRow);
        again->element = element;
        tree->addTopLevelItem(again);
    });
}

void tst_PxTreeRowIndex::followsTheTree()
{
    QFETCH(TreeChange, change);
    PxTreeWidget tree;
    PxTreeRowIndex index(&tree);
    QGraphicsRectItem docElement, pageElement, childElement, laterElement;
    // Rows put below a row before it joins the tree are known as it joins.
    PxGraphicsDocumentTreeItem *doc = row(&docElement);
    PxGraphicsDocumentTreeItem *page = row(&pageElement);
    doc->addChild(page);
    tree.addTopLevelItem(doc);
    PxGraphicsDocumentTreeItem *child = row(&childElement);
    page->addChild(child);
    doc->insertChild(0, row(&laterElement));

    change(&tree, doc, page, child);

    int rows = 0;
    for (QGraphicsItem *element : {static_cast<QGraphicsItem *>(&docElement), static_cast<QGraphicsItem *>(&pageElement),
                                   static_cast<QGraphicsItem *>(&childElement),
                                   static_cast<QGraphicsItem *>(&laterElement)}) {
        PxGraphicsDocumentTreeItem *walked = nullptr;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            auto *shown = dynamic_cast<PxGraphicsDocumentTreeItem *>(*it);
            if (shown && shown->element == element && !walked)
                walked = shown;
        }
        QCOMPARE(index.rowOf(element), walked);
        rows += walked ? 1 : 0;
    }
    QCOMPARE(index.size(), rows);
}

void tst_PxTreeRowIndex::rowShowingAnotherElementIsNotFound()
{
    PxTreeWidget tree;
    QGraphicsRectItem first, second;
    PxGraphicsDocumentTreeItem *shown = row(&first);
    tree.addTopLevelItem(shown);
    // An index made over a filled tree knows its rows.
    PxTreeRowIndex index(&tree);
    QCOMPARE(index.rowOf(&first), shown);
    shown->element = &second;
    QCOMPARE(index.rowOf(&first), nullptr);
    QCOMPARE(index.rowOf(nullptr), nullptr);
}

namespace {
// An element of a document as the tree sees it: a graphics object.
class Element : public QGraphicsObject
{
public:
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};
} // namespace

void tst_PxTreeRowIndex::newElementAtAGoneElementsAddressHasNoRow_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::newRow("collapsed row") << false;
    QTest::newRow("expanded row") << true;
}

// An element is deleted while its row stays in the tree (the tree catches up later); a
// new element made at the very same address has no row, and no expansion, of its own.
void tst_PxTreeRowIndex::newElementAtAGoneElementsAddressHasNoRow()
{
    QFETCH(bool, expanded);
    PxTreeWidget tree;
    PxTreeRowIndex index(&tree);
    alignas(Element) unsigned char place[sizeof(Element)];
    auto *gone = new (place) Element;
    PxGraphicsDocumentTreeItem *stale = row(gone);
    tree.addTopLevelItem(stale);
    stale->addChild(row(nullptr));
    stale->setExpanded(expanded);
    QCOMPARE(index.rowOf(gone), stale);
    QCOMPARE(index.wasExpanded(gone), expanded);
    gone->~Element();

    auto *made = new (place) Element;
    QCOMPARE(static_cast<void *>(made), static_cast<void *>(place));
    QCOMPARE(index.rowOf(made), nullptr);
    QVERIFY(!index.shows(stale, made));
    QVERIFY(!index.wasExpanded(made));
    // The row made for the gone element is still found as such, to be taken away.
    QCOMPARE(index.rowMadeFor(made), stale);

    // Once the new element has a row, that row is its own.
    PxGraphicsDocumentTreeItem *fresh = row(made);
    tree.addTopLevelItem(fresh);
    QCOMPARE(index.rowOf(made), fresh);
    QVERIFY(!index.wasExpanded(made));
    delete stale;
    QCOMPARE(index.rowOf(made), fresh);
    delete fresh;
    made->~Element();
}

QTEST_MAIN(tst_PxTreeRowIndex)
#include "tst_pxtreerowindex.moc"
