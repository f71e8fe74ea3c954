#include <QGraphicsRectItem>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "pxgraphicsscene.h"
#include "pxgraphicsview.h"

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

QTEST_MAIN(tst_PxGraphicsRepresent)
#include "tst_pxgraphicsrepresent.moc"
