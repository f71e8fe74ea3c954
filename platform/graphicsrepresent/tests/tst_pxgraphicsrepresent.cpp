#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "pxgraphicsscene.h"
#include "pxgraphicsview.h"
#include "pxitemeffect.h"

namespace {

// An item that, like the editor's page items, takes a press only once selected
// and keeps a child that is no item of its own (a caption, a cell).
class SelectedOnlyItem : public QGraphicsRectItem
{
public:
    explicit SelectedOnlyItem(const QRectF &rect)
        : QGraphicsRectItem(rect)
    {
        setFlags(ItemIsSelectable | ItemIsMovable);
        auto *part = new QGraphicsRectItem(rect.adjusted(10, 10, -10, -10), this);
        part->setFlag(ItemIsSelectable, false);
    }
    int presses = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (!isSelected()) {
            event->ignore();
            return;
        }
        ++presses;
        QGraphicsRectItem::mousePressEvent(event);
    }
};

// An item of given bounds, which it can also shrink without telling its scene, as an item
// that forgets prepareGeometryChange does.
class BoundsItem : public QGraphicsItem
{
public:
    explicit BoundsItem(const QRectF &bounds, QGraphicsItem *parent = nullptr)
        : QGraphicsItem(parent)
        , m_bounds(bounds)
    {
    }
    void shrinkUnannounced(const QRectF &bounds) { m_bounds = bounds; }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    QRectF m_bounds;
};

QGraphicsEffect *blur(qreal radius)
{
    auto *effect = new QGraphicsBlurEffect;
    effect->setBlurRadius(radius);
    return effect;
}

} // namespace

class tst_PxGraphicsRepresent : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newRectOnScroll_data();
    void newRectOnScroll();
    void newRectOnResize();
    void newRectOnZoom();
    void newRectOnSceneRectChange();
    void noNewRectWithoutChange();
    void sceneKeepsReportedArea();
    void mousePressReported_data();
    void mousePressReported();
    void pressSelects_data();
    void pressSelects();
    void pressOnPanelSelectsNothing();
    void effectChangeKeepsIndexTrue_data();
    void effectChangeKeepsIndexTrue();
    void itemGoneFromSceneNeverFound();

private:
    static QRectF reported(const QSignalSpy &spy) { return spy.last().at(0).value<QPolygonF>().boundingRect(); }

    PxGraphicsScene *m_scene = nullptr;
    PxGraphicsView *m_view = nullptr;
};

void tst_PxGraphicsRepresent::init()
{
    m_scene = new PxGraphicsScene();
    m_scene->setSceneRect(0, 0, 2000, 2000);
    m_view = new PxGraphicsView();
    m_view->setScene(m_scene);
    connect(m_view, &PxGraphicsView::newRect, m_scene, &PxGraphicsScene::newRect);
    m_view->resize(400, 300);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void tst_PxGraphicsRepresent::cleanup()
{
    delete m_view;
    delete m_scene;
}

void tst_PxGraphicsRepresent::newRectOnScroll_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("horizontal") << true;
    QTest::newRow("vertical") << false;
}

void tst_PxGraphicsRepresent::newRectOnScroll()
{
    QFETCH(bool, horizontal);
    QSignalSpy spy(m_view, &PxGraphicsView::newRect);
    const QRectF before = m_view->visibleSceneArea().boundingRect();
    QScrollBar *bar = horizontal ? m_view->horizontalScrollBar() : m_view->verticalScrollBar();
    bar->setValue(bar->value() + 120);
    QCOMPARE(spy.count(), 1);
    const QRectF after = reported(spy);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(horizontal ? after.left() - before.left() : after.top() - before.top(), 120.0);
}

void tst_PxGraphicsRepresent::newRectOnResize()
{
    QSignalSpy spy(m_view, &PxGraphicsView::newRect);
    m_view->resize(600, 500);
    QVERIFY(spy.count() >= 1);
    QCOMPARE(reported(spy).size(), QSizeF(600, 500));
}

void tst_PxGraphicsRepresent::newRectOnZoom()
{
    QSignalSpy spy(m_view, &PxGraphicsView::newRect);
    m_view->scale(2, 2);
    QVERIFY(spy.count() >= 1);
    QCOMPARE(reported(spy).size(), QSizeF(200, 150));
    m_view->resetTransform();
    QCOMPARE(reported(spy).size(), QSizeF(400, 300));
}

void tst_PxGraphicsRepresent::newRectOnSceneRectChange()
{
    // A scene smaller than the view is centred: a new scene rectangle moves the
    // visible area although no scroll bar value changes.
    m_scene->setSceneRect(0, 0, 100, 100);
    QTRY_COMPARE(m_view->horizontalScrollBar()->maximum(), 0);
    const QPointF before = m_view->visibleSceneArea().boundingRect().center();
    QSignalSpy spy(m_view, &PxGraphicsView::newRect);
    m_scene->setSceneRect(0, 0, 200, 100);
    QTRY_VERIFY(spy.count() >= 1);
    QCOMPARE(reported(spy).center() - before, QPointF(50, 0));
}

void tst_PxGraphicsRepresent::noNewRectWithoutChange()
{
    QSignalSpy spy(m_view, &PxGraphicsView::newRect);
    m_view->reportVisibleArea();
    m_view->scale(1, 1);
    m_view->viewport()->update();
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

void tst_PxGraphicsRepresent::sceneKeepsReportedArea()
{
    m_view->verticalScrollBar()->setValue(250);
    QCOMPARE(m_scene->visibleArea(), m_view->visibleSceneArea());
    QCOMPARE(m_scene->visibleArea().boundingRect().top(), 250.0);
}

void tst_PxGraphicsRepresent::mousePressReported_data()
{
    QTest::addColumn<bool>("panelItem");
    QTest::addColumn<bool>("reported");
    QTest::newRow("empty scene area") << false << true;
    QTest::newRow("ordinary item") << false << true;
    QTest::newRow("panel item") << true << false;
}

void tst_PxGraphicsRepresent::mousePressReported()
{
    QFETCH(bool, panelItem);
    QFETCH(bool, reported);
    auto *item = new QGraphicsRectItem(0, 0, 100, 100);
    item->setFlag(QGraphicsItem::ItemIsPanel, panelItem);
    if (QByteArray(QTest::currentDataTag()) != "empty scene area")
        m_scene->addItem(item);
    else
        delete item;
    QSignalSpy spy(m_scene, &PxGraphicsScene::onMousePressed);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, m_view->mapFromScene(QPointF(50, 50)));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, m_view->mapFromScene(QPointF(50, 50)));
    QCOMPARE(spy.count(), reported ? 1 : 0);
}

void tst_PxGraphicsRepresent::pressSelects_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("second"); // where the second press lands
    QTest::addColumn<QList<int>>("selected"); // items selected afterwards: 0 left, 1 right
    QTest::newRow("plain press moves the selection") << int(Qt::NoModifier) << QPointF(350, 50) << QList<int>{1};
    QTest::newRow("ctrl adds") << int(Qt::ControlModifier) << QPointF(350, 50) << QList<int>{0, 1};
    QTest::newRow("shift adds") << int(Qt::ShiftModifier) << QPointF(350, 50) << QList<int>{0, 1};
    QTest::newRow("ctrl on the selected item takes it out") << int(Qt::ControlModifier) << QPointF(50, 50)
                                                             << QList<int>{};
    QTest::newRow("empty area clears") << int(Qt::NoModifier) << QPointF(200, 250) << QList<int>{};
    QTest::newRow("ctrl on an empty area keeps it") << int(Qt::ControlModifier) << QPointF(200, 250)
                                                     << QList<int>{0};
}

void tst_PxGraphicsRepresent::pressSelects()
{
    QFETCH(int, modifiers);
    QFETCH(QPointF, second);
    QFETCH(QList<int>, selected);
    QList<SelectedOnlyItem *> items{new SelectedOnlyItem(QRectF(0, 0, 100, 100)),
                                    new SelectedOnlyItem(QRectF(300, 0, 100, 100))};
    for (SelectedOnlyItem *item : items)
        m_scene->addItem(item);
    // On the inner part, which is no selectable item itself.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->mapFromScene(QPointF(50, 50)));
    QVERIFY(items.at(0)->isSelected());
    // The press reached the item once it was selected, so it could start a drag.
    QCOMPARE(items.at(0)->presses, 1);

    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                      m_view->mapFromScene(second));
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.at(i)->isSelected(), selected.contains(i));
}

void tst_PxGraphicsRepresent::pressOnPanelSelectsNothing()
{
    auto *item = new SelectedOnlyItem(QRectF(0, 0, 100, 100));
    m_scene->addItem(item);
    auto *panel = new QGraphicsRectItem(0, 0, 60, 60);
    panel->setFlag(QGraphicsItem::ItemIsPanel);
    panel->setZValue(10);
    m_scene->addItem(panel);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->mapFromScene(QPointF(30, 30)));
    QVERIFY(!item->isSelected());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->mapFromScene(QPointF(80, 80)));
    QVERIFY(item->isSelected());
}

void tst_PxGraphicsRepresent::effectChangeKeepsIndexTrue_data()
{
    QTest::addColumn<int>("replacement"); // 0 none, 1 a small blur, 2 a near shadow
    QTest::addColumn<bool>("watchChild");
    QTest::newRow("blur taken away") << 0 << false;
    QTest::newRow("blur replaced by a small one") << 1 << false;
    QTest::newRow("blur replaced by a near shadow") << 2 << false;
    QTest::newRow("child of an item whose blur is taken away") << 0 << true;
}

// A scene with a spatial index (Qt's default) files an item with its effect's margins: once
// the effect is taken away or replaced and the item has left the scene, no search of the
// scene hands the item out (once deleted, it would be a dangling pointer).
void tst_PxGraphicsRepresent::effectChangeKeepsIndexTrue()
{
    QFETCH(int, replacement);
    QFETCH(bool, watchChild);
    QGraphicsScene scene(0, 0, 2000, 2000);
    scene.setBspTreeDepth(10);
    auto *item = new BoundsItem(QRectF(0, 0, 200, 200));
    auto *child = new BoundsItem(QRectF(20, 20, 50, 50), item);
    item->setPos(900, 900);
    scene.addItem(item);
    const QRectF everywhere = scene.sceneRect();
    PxItemEffect::set(item, blur(100));
    QVERIFY(scene.items(everywhere).contains(item)); // filed with the blur's margins

    QGraphicsEffect *next = nullptr;
    if (replacement == 1) {
        next = blur(1);
    } else if (replacement == 2) {
        auto *shadow = new QGraphicsDropShadowEffect;
        shadow->setOffset(1, 1);
        shadow->setBlurRadius(1);
        next = shadow;
    }
    PxItemEffect::set(item, next);
    QCOMPARE(item->graphicsEffect(), next);
    QVERIFY(scene.items(everywhere).contains(item));

    QGraphicsItem *watched = watchChild ? static_cast<QGraphicsItem *>(child) : item;
    scene.removeItem(item);
    QVERIFY(!scene.items(everywhere).contains(watched));
    delete item;
}

// An item whose bounds shrank unannounced and that then left the scene is never found in
// the scene again: the editor's scene files its items under no stale rectangle.
void tst_PxGraphicsRepresent::itemGoneFromSceneNeverFound()
{
    // Items enough for an index to cut the scene into cells.
    for (int i = 0; i < 144; ++i) {
        auto *small = new BoundsItem(QRectF(0, 0, 10, 10));
        small->setPos((i % 12) * 160, (i / 12) * 160);
        m_scene->addItem(small);
    }
    auto *item = new BoundsItem(QRectF(0, 0, 1600, 1600));
    item->setPos(200, 200);
    m_scene->addItem(item);
    const QRectF everywhere = m_scene->sceneRect();
    QVERIFY(m_scene->items(everywhere).contains(item));
    item->shrinkUnannounced(QRectF(750, 750, 100, 100));
    m_scene->removeItem(item);
    QVERIFY(!m_scene->items(everywhere).contains(item));
    QVERIFY(!m_scene->items(QPointF(300, 300)).contains(item));
    delete item;
}

QTEST_MAIN(tst_PxGraphicsRepresent)
#include "tst_pxgraphicsrepresent.moc"
