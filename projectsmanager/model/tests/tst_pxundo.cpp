/*
 * Checks the undo stacks: how steps are merged, dropped and listed, and how the manager's unDo
 * reverts each kind of change. A PxTombSubstance records one change to one item, a PxTomb groups
 * records into a step, and a PxNecropolis stacks the steps. The first tests drive a stack directly
 * with plain items; the later ones go through the manager, whose unDo works on the stack of the
 * current element. Time comes from a fake clock that tests advance by hand, so the merge window
 * can be checked to the millisecond.
 */
#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxnecropolis.h"
#include "model/pxprojectsmanager.h"
#include "model/pxtomb.h"
#include "model/pxtombsubstance.h"
#include "pxplainpageitem.h"

namespace {
// Milliseconds, read by each PxTomb through the installed time source. It is a global because that
// source is a plain function without state.
qint64 fakeNow = 0;
qint64 fakeClock() { return fakeNow; }

// Plain items stand for page items where only their identity matters.
QGraphicsRectItem plainItems[160];
// Indexes 150 and 151 lie beyond those the loops use, which go up to 149 in unboundedStack.
QGraphicsItem *const itemA = &plainItems[150];
QGraphicsItem *const itemB = &plainItems[151];

// Builds a step whose records all name the same item, with old positions (0,0), (1,1) and so on.
// The false flag leaves the item outside the record's ownership, which matters because these items
// are static and must not be deleted.
PxTomb *step(QGraphicsItem *item, PxNecropolisChanges change, int records = 1)
{
    auto *tomb = new PxTomb();
    for (int i = 0; i < records; ++i)
        tomb->toPlace(new PxTombSubstance(QVariant(QPointF(i, i)), item, change, false, nullptr));
    return tomb;
}

// Offers a step at a time; a refused step is deleted as the recorders do.
bool offer(PxNecropolis &stack, PxTomb *tomb)
{
    // True means the stack has taken the step over; after false it still belongs to the caller.
    if (stack.toBury(tomb))
        return true;
    delete tomb;
    return false;
}
} // namespace

class tst_PxUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void mergeWindow_data();
    void mergeWindow();
    void mergeCountsFromFirstStep();
    void fullStackDropsOldest();
    void refusedStepStillCostsOldest();
    void unboundedStack();
    void emptyAndNullSteps();
    void deletedItemsListed();

    void unDoWithNothingReturnsFalse();
    void unDoMove();
    void unDoNudge();
    void unDoResize();
    void unDoCreation();
    void unDoDeletion();
    void unDoDeletionWithoutParentDropsItem();
    void unDoPageRemovalRestoresItsPlace();
    void recordOfDestroyedItemIsDropped();
    void itemsOfClosedDocumentAreNotTouched();
    void resourceOfDeletedItemStillShared();

private:
    PxTestItem *newItem(PxGraphicsPageItem *page, const QPointF &pos);

    // init and cleanup renew these for each test function and data row; the document and page
    // belong to the manager's project and are not deleted here.
    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
    PxDocument *m_doc = nullptr;
    PxGraphicsPageItem *m_page = nullptr;
};

void tst_PxUndo::init()
{
    // Set before anything is created, so a time advanced by an earlier row cannot leak into this
    // one.
    fakeNow = 1000000;
    PxTomb::setTimeSource(&fakeClock);
    m_dir = new QTemporaryDir;
    m_manager = new PxProjectsManager(m_dir->path(), true);
    m_doc = m_manager->createDocument("doc", false);
    m_page = m_manager->createPage(m_doc, "page", QSizeF(800, 600), "", true);
    // unDo picks its stack by the current element, so tests that go through the manager work on
    // this page's stack unless they choose another.
    m_page->setCurrent();
}

void tst_PxUndo::cleanup()
{
    delete m_manager;
    delete m_dir;
    // Uninstalled after the manager is gone, so that steps made or freed until then still see the
    // fake clock.
    PxTomb::setTimeSource(nullptr);
}

// Registering the item puts a creation step on the current page's stack, so a test that makes one
// change afterwards finds two steps. Tests then advance the clock by 10000, past the merge window,
// to keep the next change apart.
PxTestItem *tst_PxUndo::newItem(PxGraphicsPageItem *page, const QPointF &pos)
{
    auto *item = new PxTestItem(page);
    item->setPos(pos);
    m_manager->registerCreatedItem(item, page);
    return item;
}

// A second step is merged only if it has one record, for the same item and the same kind of
// change, no more than 5000 ms after the first: 5000 leaves one step, 5001 makes two. A negative
// difference counts as inside the window.
void tst_PxUndo::mergeWindow_data()
{
    QTest::addColumn<qint64>("delay");
    QTest::addColumn<bool>("sameItem");
    QTest::addColumn<int>("secondChange");
    QTest::addColumn<int>("secondRecords");
    QTest::addColumn<int>("steps");
    QTest::newRow("3 s: merged") << qint64(3000) << true << 1 << 1 << 1;
    QTest::newRow("exactly 5 s: merged") << qint64(5000) << true << 1 << 1 << 1;
    QTest::newRow("5001 ms: new step") << qint64(5001) << true << 1 << 1 << 2;
    QTest::newRow("6 s: new step") << qint64(6000) << true << 1 << 1 << 2;
    QTest::newRow("clock went back: merged") << qint64(-100) << true << 1 << 1 << 1;
    QTest::newRow("other item") << qint64(100) << false << 1 << 1 << 2;
    QTest::newRow("size after position") << qint64(100) << true << 2 << 1 << 2;
    QTest::newRow("two records") << qint64(100) << true << 1 << 2 << 2;
}

void tst_PxUndo::mergeWindow()
{
    QFETCH(qint64, delay);
    QFETCH(bool, sameItem);
    QFETCH(int, secondChange);
    QFETCH(int, secondRecords);
    QFETCH(int, steps);
    PxNecropolis stack(100);
    QVERIFY(offer(stack, step(itemA, PxItemMoved)));
    fakeNow += delay;
    // The result is ignored because refusal is how a merge shows itself: the new step is deleted,
    // the older one stays, and the count remains 1.
    offer(stack, step(sameItem ? itemA : itemB, PxNecropolisChanges(secondChange), secondRecords));
    QCOMPARE(stack.count(), steps);
}

// Reports every 2 s: stored at 0 s and 6 s, the kept step holds the oldest value.
void tst_PxUndo::mergeCountsFromFirstStep()
{
    PxNecropolis stack(100);
    for (int i = 0; i < 4; ++i) {
        auto *tomb = new PxTomb();
        tomb->toPlace(new PxTombSubstance(QVariant(QPointF(i, 0)), itemA, PxItemMoved, false, nullptr));
        offer(stack, tomb);
        fakeNow += 2000;
    }
    QCOMPARE(stack.count(), 2);
    // Steps come off newest first, and the caller then owns what it has raised.
    PxTomb *newest = stack.toRaise();
    QCOMPARE(newest->m_substances.first()->m_oldValue.toPointF(), QPointF(3, 0));
    PxTomb *oldest = stack.toRaise();
    QCOMPARE(oldest->m_substances.first()->m_oldValue.toPointF(), QPointF(0, 0));
    delete newest;
    delete oldest;
}

// Each step has its own item, so none merge. The 101st pushes out the step for item 0, and the
// last one raised is therefore for item 1.
void tst_PxUndo::fullStackDropsOldest()
{
    PxNecropolis stack(100);
    for (int i = 0; i < 101; ++i) {
        QVERIFY(offer(stack, step(&plainItems[i], PxItemMoved)));
        QVERIFY(stack.count() <= 100);
    }
    QCOMPARE(stack.count(), 100);
    PxTomb *last = nullptr;
    while (PxTomb *tomb = stack.toRaise()) {
        // Frees the previous step only once a newer one is in hand, so that the oldest survives
        // the loop for the comparison.
        delete last;
        last = tomb;
    }
    QCOMPARE(last->m_substances.first()->m_item, &plainItems[1]);
    delete last;
}

// Room is made before the merge is considered: the full stack of 100 drops its oldest step, then
// the new one is refused as a repeat of item 99, leaving 99.
void tst_PxUndo::refusedStepStillCostsOldest()
{
    PxNecropolis stack(100);
    for (int i = 0; i < 100; ++i)
        offer(stack, step(&plainItems[i], PxItemMoved));
    QVERIFY(!offer(stack, step(&plainItems[99], PxItemMoved)));
    QCOMPARE(stack.count(), 99);
}

// A limit of 0 means no limit, so all 150 steps stay.
void tst_PxUndo::unboundedStack()
{
    PxNecropolis stack(0);
    for (int i = 0; i < 150; ++i)
        offer(stack, step(&plainItems[i], PxItemMoved));
    QCOMPARE(stack.count(), 150);
}

void tst_PxUndo::emptyAndNullSteps()
{
    PxNecropolis stack(100);
    QVERIFY(!stack.toBury(nullptr));
    QCOMPARE(stack.toRaise(), nullptr);
    PxTomb tomb;
    tomb.toPlace(nullptr);
    QVERIFY(tomb.m_substances.isEmpty());
    // The time is taken when the step is constructed, not when it is put on the stack.
    QCOMPARE(tomb.m_timestamp, fakeNow);
}

void tst_PxUndo::deletedItemsListed()
{
    PxNecropolis stack(100);
    auto *removed = new PxTestItem();
    offer(stack, step(itemA, PxItemMoved));
    auto *tomb = new PxTomb();
    tomb->toPlace(new PxTombSubstance(QVariant(QRectF()), removed, PxItemDeleted, true, nullptr));
    offer(stack, tomb);
    // Only the item of the deletion record is listed; the moved itemA is not.
    QCOMPARE(stack.deletedItemsInNecropolis(), QList<QGraphicsItem *>() << removed);
    QPointer<PxTestItem> guard(removed);
    delete stack.toRaise(); // the record owns the item and destroys it
    QVERIFY(!guard);
    QVERIFY(stack.deletedItemsInNecropolis().isEmpty());
}

// The page is current but its stack is empty, since creating the page left no step there. Without
// a current element there is no stack to use at all.
void tst_PxUndo::unDoWithNothingReturnsFalse()
{
    QVERIFY(!m_manager->unDo());
    m_manager->setCurrentElement(nullptr);
    QVERIFY(!m_manager->unDo());
}

void tst_PxUndo::unDoMove()
{
    PxTestItem *item = newItem(m_page, QPointF(100, 100));
    fakeNow += 10000;
    PxTestStage stage;
    stage.scene.addItem(m_page);
    item->setSelected(true);
    // The drag covers 30 to the right and 10 down, taking the item from (100,100) to (130,110).
    drag(stage.view, QPointF(200, 150), QPointF(230, 160));
    QCOMPARE(item->pos(), QPointF(130, 110));
    QCOMPARE(m_page->undoStack->count(), 2); // creation and move
    QVERIFY(m_manager->unDo());
    QCOMPARE(item->pos(), QPointF(100, 100));
    // A scene deletes the items it still holds, so the page has to leave it before the stage goes
    // out of scope; cleanup would otherwise meet a destroyed page.
    stage.scene.removeItem(m_page);
}

void tst_PxUndo::unDoNudge()
{
    PxTestItem *item = newItem(m_page, QPointF(100, 50));
    fakeNow += 10000;
    QGraphicsScene scene;
    scene.addItem(m_page);
    item->setSelected(true);
    // The presses come 0, 500 and 1000 ms after the first, all inside the window. The step kept is
    // the first, with old position (100,50), so a single undo takes back all three.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        scene.sendEvent(item, &left);
        fakeNow += 500;
    }
    // Taken out before the comparisons, because a failing one returns at once and the scene would
    // delete the page with it.
    scene.removeItem(m_page);
    QCOMPARE(item->pos(), QPointF(97, 50));
    QCOMPARE(m_page->undoStack->count(), 2); // the nudges merged into one step
    QVERIFY(m_manager->unDo());
    QCOMPARE(item->pos(), QPointF(100, 50));
}

void tst_PxUndo::unDoResize()
{
    PxTestItem *item = newItem(m_page, QPointF(10, 10));
    fakeNow += 10000;
    item->setSize(QSizeF(300, 200), Qt::IgnoreAspectRatio);
    item->setPos(40, 50);
    // The change is reported after it has happened, with the old state as one rectangle: position
    // (10,10) and size 200 by 100. Undo restores both from it.
    m_manager->onPageElementChanged(item, PxItemResized, QVariant(QRectF(10, 10, 200, 100)));
    QVERIFY(m_manager->unDo());
    QCOMPARE(item->pos(), QPointF(10, 10));
    QCOMPARE(item->size(), QSizeF(200, 100));
}

void tst_PxUndo::unDoCreation()
{
    PxTestItem *item = newItem(m_page, QPointF(10, 10));
    QPointer<PxTestItem> guard(item);
    bool aliveAtSignal = false;
    connect(m_manager, &PxProjectsManager::itemChanged, this,
            [&](QGraphicsItem *changed, QGraphicsItem::GraphicsItemChange change) {
                // Listeners receive the bare pointer, so the signal has to come before the item is
                // destroyed.
                if (changed == item && change == QGraphicsItem::ItemParentChange)
                    aliveAtSignal = !guard.isNull();
            });
    QVERIFY(m_manager->unDo());
    QVERIFY(aliveAtSignal);
    QVERIFY(!guard);
    QVERIFY(m_page->childItems().isEmpty());
    // Undoing a creation must not itself be recorded as a new step.
    QVERIFY(!m_manager->unDo());
}

void tst_PxUndo::unDoDeletion()
{
    PxTestItem *item = newItem(m_page, QPointF(10, 10));
    item->setZValue(4);
    fakeNow += 10000;
    // The editor's delete command: record, detach, hide.
    auto *tomb = new PxTomb();
    // Recorded while the item is still attached, because parentItem() is null after the detach and
    // undo needs the parent. The true flag makes the record own the item, which has no parent to
    // delete it from then on.
    tomb->toPlace(new PxTombSubstance(QVariant(QRectF()), item, PxItemDeleted, true, item->parentItem()));
    item->setParentItem(nullptr);
    item->setVisible(false);
    QVERIFY(m_page->undoStack->toBury(tomb));
    QVERIFY(m_manager->unDo());
    QCOMPARE(item->parentItem(), m_page);
    QVERIFY(item->isVisible());
    QCOMPARE(item->zValue(), 4.0);
    QCOMPARE(item->pos(), QPointF(10, 10));
}

void tst_PxUndo::unDoDeletionWithoutParentDropsItem()
{
    PxGraphicsPageItem *other = m_manager->createPage(m_doc, "other", QSizeF(800, 600), "", true);
    auto *item = new PxTestItem(other);
    QPointer<PxTestItem> guard(item);
    auto *tomb = new PxTomb();
    tomb->toPlace(new PxTombSubstance(QVariant(QRectF()), item, PxItemDeleted, true, other));
    item->setParentItem(nullptr);
    QVERIFY(m_page->undoStack->toBury(tomb));
    // The recorded parent is not inside the current page: the item goes with the step.
    QVERIFY(m_manager->unDo());
    QVERIFY(!guard);
    QCOMPARE(m_page->undoStack->count(), 0);
}

void tst_PxUndo::unDoPageRemovalRestoresItsPlace()
{
    PxGraphicsPageItem *b = m_manager->createPage(m_doc, "B", QSizeF(800, 600), "", true);
    m_manager->createPage(m_doc, "C", QSizeF(800, 600), "", true);
    // The removal is recorded in the document's stack, so the document has to be current for unDo
    // to find it.
    m_doc->setCurrent();
    // The editor's page removal, recorded in the document's stack.
    auto *tomb = new PxTomb();
    // The logic parent is read before removeLogicNode cuts the link.
    tomb->toPlace(new PxTombSubstance(QVariant(QRectF()), b, PxItemDeleted, true, b->logicParent()));
    disconnect(b, &PxArchElement::itemAction, m_manager, &PxProjectsManager::onArchElementChanged);
    b->setParentItem(nullptr);
    m_doc->removeLogicNode(b);
    b->setVisible(false);
    QVERIFY(m_doc->undoStack->toBury(tomb));
    QCOMPARE(m_manager->getPageNames(m_doc), QStringList({"page", "C"}));
    QVERIFY(m_doc->undoStack->deletedItemsInNecropolis().contains(b));

    QSignalSpy docs(m_manager, &PxProjectsManager::documentAction);
    QVERIFY(m_manager->unDo());
    // B returns to its place between the two pages rather than to the end.
    QCOMPARE(m_manager->getPageNames(m_doc), QStringList({"page", "B", "C"}));
    QCOMPARE(b->logicParent(), m_doc);
    QCOMPARE(b->parentItem(), nullptr);
    QVERIFY(b->isVisible());
    QCOMPARE(m_page->nextLogicElementGlobal(PxFlags::AllElements), b);
    QVERIFY(docs.count() >= 1); // the project tree is told to rebuild
    QSignalSpy pages(m_manager, &PxProjectsManager::pageAction);
    b->setName("B again");
    // The removal disconnected B from the manager, so a count of 1 shows that undo connected it
    // again, and just once.
    QCOMPARE(pages.count(), 1);
}

// The item is deleted behind the stack's back. Both steps still count as undone and return true;
// the third call returns false because the stack is empty.
void tst_PxUndo::recordOfDestroyedItemIsDropped()
{
    PxTestItem *item = newItem(m_page, QPointF(10, 10));
    fakeNow += 10000;
    m_manager->onPageElementChanged(item, PxItemMoved, QVariant(QPointF(1, 1)));
    delete item;
    QVERIFY(m_manager->unDo()); // the move step: nothing left to move
    QVERIFY(m_manager->unDo()); // the creation step: nothing left to delete
    QVERIFY(!m_manager->unDo());
}

// A creation recorded in page A's stack for an item of another document.
void tst_PxUndo::itemsOfClosedDocumentAreNotTouched()
{
    PxDocument *other = m_manager->createDocument("other", false);
    PxGraphicsPageItem *otherPage = m_manager->createPage(other, "p", QSizeF(800, 600), "", true);
    newItem(otherPage, QPointF(5, 5));
    // The step landed on m_page, the current page, although the item sits on a page of the other
    // document.
    QCOMPARE(m_page->undoStack->count(), 1);
    delete other;
    QVERIFY(m_manager->unDo());
}

void tst_PxUndo::resourceOfDeletedItemStillShared()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.png");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    auto *item = new PxTestItem(m_page);
    item->setResourceFile(file);
    auto *tomb = new PxTomb();
    tomb->toPlace(new PxTombSubstance(QVariant(QRectF()), item, PxItemDeleted, true, m_page));
    item->setParentItem(nullptr);
    QVERIFY(m_page->undoStack->toBury(tomb));
    // The detached item can still come back through undo, so its file must count as in use while
    // the record holds it.
    QCOMPARE(m_doc->isResourceShared(file), QList<PxPageElement *>() << item);
    QVERIFY(m_doc->isResourceShared("").isEmpty());
}

QTEST_MAIN(tst_PxUndo)
#include "tst_pxundo.moc"
