#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "pxgraphicsscene.h"
#include "pxgraphicsview.h"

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

QTEST_MAIN(tst_PxGraphicsRepresent)
#include "tst_pxgraphicsrepresent.moc"
