/*
 * Tests the project-tree panel inside a shown view, and PxTreeWidget on its own. Each test gets a
 * fresh scene, panel and view from init, and the panel is told the visible area by hand. Width
 * changes are animated, so tests call waitFinished before they compare sizes or press at positions
 * that depend on the width. Presses go through the view's viewport and take the same path as a
 * user's; the wheel event alone is sent straight to the panel.
 */
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxtreewidget.h"

class tst_PxGraphicsDocumentTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void stripTogglesPanel();
    void pressOnOpenPanelReachesTree();
    void expandPanelNoOps();
    void followsVisibleArea();
    void wheel_data();
    void wheel();
    void nestedRows();
    void findItemById();
    void inactiveRowsIgnorePresses_data();
    void inactiveRowsIgnorePresses();

private:
    void pressAt(qreal x, qreal y);
    bool waitFinished();
    PxGraphicsDocumentTreeItem *addRow(QTreeWidgetItem *parent, QGraphicsItem *element, int kind,
                                       const QString &text);

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    PxGraphicsDocumentTree *m_tree = nullptr;
    // Rows only need distinct element addresses to point at. These rectangles never enter the
    // scene, so the scene does not delete them.
    QGraphicsRectItem m_doc, m_page1, m_page2, m_child;
};

// Runs before each test and each data row. A failed check here keeps that test from running.
void tst_PxGraphicsDocumentTree::init()
{
    m_scene = new QGraphicsScene(0, 0, 1000, 1000);
    m_tree = new PxGraphicsDocumentTree();
    m_scene->addItem(m_tree);
    m_view = new QGraphicsView(m_scene);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->resize(600, 500);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // The slot is called by name, so invokeMethod returns false, and init fails, when its name or
    // argument type no longer fits.
    QVERIFY(QMetaObject::invokeMethod(m_tree, "onViewRectChange",
                                      Q_ARG(QPolygonF, m_view->mapToScene(m_view->viewport()->rect()))));
}

void tst_PxGraphicsDocumentTree::cleanup()
{
    // The view only looks at the scene and does not own it, so it goes first. Deleting the scene
    // deletes m_tree with it.
    delete m_view;
    delete m_scene;
}

// Takes a point in the panel's own coordinates and maps it through the scene to the viewport, so a
// test need not know where the panel stands.
void tst_PxGraphicsDocumentTree::pressAt(qreal x, qreal y)
{
    const QPoint at = m_view->mapFromScene(m_tree->mapToScene(QPointF(x, y)));
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, at);
}

bool tst_PxGraphicsDocumentTree::waitFinished()
{
    // An animation that has already stopped sends no further finished signal, and waiting for one
    // would run into the timeout. True therefore means at rest, and false means still running
    // after 2000 ms.
    if (m_tree->animation->state() != QAbstractAnimation::Running)
        return true;
    QSignalSpy spy(m_tree->animation, &QAbstractAnimation::finished);
    return spy.wait(2000);
}

PxGraphicsDocumentTreeItem *tst_PxGraphicsDocumentTree::addRow(QTreeWidgetItem *parent, QGraphicsItem *element,
                                                               int kind, const QString &text)
{
    auto *row = new PxGraphicsDocumentTreeItem(kind);
    // The element is set before the row goes into the tree, because an index such as
    // PxTreeRowIndex reads it on insertion and skips a row without one. The tree or the parent row
    // owns the new row.
    row->element = element;
    row->setText(0, text);
    if (parent)
        parent->addChild(row);
    else
        m_tree->treeWidget->addTopLevelItem(row);
    return row;
}

void tst_PxGraphicsDocumentTree::construction()
{
    QCOMPARE(m_tree->type(), int(QGraphicsItem::UserType) + 105);
    QCOMPARE(m_tree->size().width(), 40.0);
    // State 0 is the closed panel, of which only a strip 40 wide shows; the tests below also meet
    // 1 for open and 2 for moving.
    QCOMPARE(m_tree->panelState(), 0);
    QCOMPARE(m_tree->widget(), m_tree->container);
    QCOMPARE(m_tree->header->objectName(), QStringLiteral("panel_hd"));
    QCOMPARE(m_tree->projectButton->objectName(), QStringLiteral("tree_proj_btn"));
    QCOMPARE(m_tree->slideButton->objectName(), QStringLiteral("tree_slide_btn"));
    QCOMPARE(m_tree->deleteButton->objectName(), QStringLiteral("tree_del_btn"));
    QCOMPARE(m_tree->deleteButton->toolTip(), QStringLiteral("Close project/delete slide"));
    QCOMPARE(m_tree->treeWidget->objectName(), QStringLiteral("treeWidget"));
    QCOMPARE(m_tree->borderTreeButton->objectName(), QStringLiteral("borderTreeButton"));
    QVERIFY(m_tree->container->findChild<QPushButton *>(QStringLiteral("borderArrowButton")));
    QVERIFY(m_tree->container->findChild<QWidget *>(QStringLiteral("bord_widget")));
    QVERIFY(m_tree->treeWidget->isHeaderHidden());
    QCOMPARE(m_tree->treeWidget->columnCount(), 1);
    QCOMPARE(m_tree->treeWidget->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(m_tree->treeWidget->focusPolicy(), Qt::NoFocus);
    QVERIFY(m_tree->flags() & QGraphicsItem::ItemIsPanel);
    QVERIFY(!(m_tree->flags() & QGraphicsItem::ItemIsMovable));
}

void tst_PxGraphicsDocumentTree::stripTogglesPanel()
{
    // At x = 10 the press falls on the closed strip. Opening adds 200 to the width of 40, which
    // moves the strip to 200..240, so the closing press goes to x = 210.
    pressAt(10, 100);
    QCOMPARE(m_tree->animation->duration(), 400);
    QVERIFY(waitFinished());
    QCOMPARE(m_tree->panelState(), 1);
    QCOMPARE(m_tree->size().width(), 240.0);
    pressAt(210, 100);
    QVERIFY(waitFinished());
    QCOMPARE(m_tree->panelState(), 0);
    QCOMPARE(m_tree->size().width(), 40.0);
}

void tst_PxGraphicsDocumentTree::pressOnOpenPanelReachesTree()
{
    auto *row = addRow(nullptr, &m_doc, 5001, QStringLiteral("Lesson"));
    m_tree->expandPanel(true);
    QVERIFY(waitFinished());
    QSignalSpy clicked(m_tree->treeWidget, &QTreeWidget::itemClicked);
    const QRect rowRect = m_tree->treeWidget->visualItemRect(row);
    const QPoint inContainer = m_tree->treeWidget->viewport()->mapTo(m_tree->container, rowRect.center());
    // A press at 200 or beyond would land on the strip and close the panel, and the state check at
    // the end would then say nothing about the tree.
    QVERIFY(inContainer.x() < 200);
    pressAt(inContainer.x(), inContainer.y());
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(m_tree->panelState(), 1);
}

void tst_PxGraphicsDocumentTree::expandPanelNoOps()
{
    // Asking for the state the panel is already in must not start the animation, first when closed
    // and then when open.
    m_tree->expandPanel(false);
    QCOMPARE(m_tree->animation->state(), QAbstractAnimation::Stopped);
    m_tree->expandPanel(true);
    QVERIFY(waitFinished());
    m_tree->expandPanel(true);
    QCOMPARE(m_tree->animation->state(), QAbstractAnimation::Stopped);
    m_tree->expandPanel(false);
    QTRY_COMPARE(m_tree->panelState(), 2);
    // The panel is turned round twice while it closes. The last request has to win, so the
    // animation must head for the closed width of 40.
    m_tree->expandPanel(true);
    m_tree->expandPanel(false);
    QCOMPARE(m_tree->animation->endValue().toInt(), 40);
    QVERIFY(waitFinished());
    QCOMPARE(m_tree->size().width(), 40.0);
}

void tst_PxGraphicsDocumentTree::followsVisibleArea()
{
    m_tree->expandPanel(true);
    QVERIFY(waitFinished());
    // The panel takes the left edge of the area, starts 1 below its top (35 becomes 36) and is 5
    // shorter (600 becomes 595). Its width stays the 240 of the open panel.
    QVERIFY(QMetaObject::invokeMethod(m_tree, "onViewRectChange",
                                      Q_ARG(QPolygonF, QPolygonF(QRectF(-20, 35, 500, 600)))));
    QCOMPARE(m_tree->pos(), QPointF(-20, 36));
    QCOMPARE(m_tree->size(), QSizeF(240, 595));
}

void tst_PxGraphicsDocumentTree::wheel_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("change");
    QTest::newRow("positive") << 120 << -2;
    QTest::newRow("negative") << -120 << 2;
    // Only the sign of the delta counts, not its size, and zero goes the same way as a negative
    // one.
    QTest::newRow("zero") << 0 << 2;
}

void tst_PxGraphicsDocumentTree::wheel()
{
    QFETCH(int, delta);
    QFETCH(int, change);
    for (int i = 0; i < 100; ++i)
        addRow(nullptr, nullptr, 5002, QStringLiteral("Slide %1").arg(i));
    m_tree->expandPanel(true);
    QVERIFY(waitFinished());
    QScrollBar *bar = m_tree->treeWidget->verticalScrollBar();
    // The scroll range is known only once the rows are laid out, so this waits. Starting from 5
    // with a maximum above 10, the results 3 and 7 are both within range and no clamping can hide
    // a wrong step.
    QTRY_VERIFY(bar->maximum() > 10);
    bar->setValue(5);
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setDelta(delta);
    event.setOrientation(Qt::Vertical);
    event.setPos(QPointF(100, 100));
    m_scene->sendEvent(m_tree, &event);
    QCOMPARE(bar->value(), 5 + change);
    QVERIFY(event.isAccepted());
}

void tst_PxGraphicsDocumentTree::nestedRows()
{
    PxGraphicsDocumentTreeItem *doc = addRow(nullptr, &m_doc, 5001, QStringLiteral("Lesson"));
    PxGraphicsDocumentTreeItem *page = addRow(doc, &m_page1, 5002, QStringLiteral("Slide 1"));
    addRow(page, &m_child, 5002, QStringLiteral("Slide 1.1"));
    // A row under a collapsed parent has an empty rectangle, so everything is opened before
    // positions are compared.
    m_tree->treeWidget->expandAll();
    QCOMPARE(m_tree->treeWidget->topLevelItemCount(), 1);
    QCOMPARE(doc->childCount(), 1);
    QCOMPARE(page->childCount(), 1);
    const QRect parentRect = m_tree->treeWidget->visualItemRect(page);
    const QRect childRect = m_tree->treeWidget->visualItemRect(page->child(0));
    QVERIFY(childRect.left() > parentRect.left()); // nested rows are indented
    QVERIFY(childRect.top() > parentRect.top());
}

void tst_PxGraphicsDocumentTree::findItemById()
{
    // Three rows show m_page1: page, nested below it, and second at the top level. This lets the
    // checks tell which match is taken and where a search ends.
    PxGraphicsDocumentTreeItem *doc = addRow(nullptr, &m_doc, 5001, QStringLiteral("Lesson"));
    PxGraphicsDocumentTreeItem *page = addRow(doc, &m_page1, 5002, QStringLiteral("Slide 1"));
    PxGraphicsDocumentTreeItem *nested = addRow(page, &m_page1, 5002, QStringLiteral("Same element below"));
    auto *plain = new QTreeWidgetItem(QStringList{QStringLiteral("Plain")});
    doc->addChild(plain);
    plain->addChild(new PxGraphicsDocumentTreeItem(5002));
    static_cast<PxGraphicsDocumentTreeItem *>(plain->child(0))->element = &m_page2;
    PxGraphicsDocumentTreeItem *second = addRow(nullptr, &m_page1, 5001, QStringLiteral("Second"));

    QCOMPARE(m_tree->findItemById(&m_page1, nullptr), page);       // pre-order: the first match
    QCOMPARE(m_tree->findItemById(&m_page1, page), nested);        // never the starting row itself
    QCOMPARE(m_tree->findItemById(&m_page2, nullptr), nullptr);    // below a row of another class
    QCOMPARE(m_tree->findItemById(&m_child, nullptr), nullptr);
    QCOMPARE(m_tree->findItemById(&m_doc, nullptr), doc);
    // The search covers only what lies below the starting row. Nested has no children, so nothing
    // is found, although second shows the same element further on.
    QCOMPARE(m_tree->findItemById(&m_page1, nested), nullptr);
    QVERIFY(second);
}

void tst_PxGraphicsDocumentTree::inactiveRowsIgnorePresses_data()
{
    QTest::addColumn<bool>("notActive");
    QTest::addColumn<int>("clicks");
    QTest::newRow("active row") << false << 1;
    QTest::newRow("inactive row") << true << 0;
}

void tst_PxGraphicsDocumentTree::inactiveRowsIgnorePresses()
{
    QFETCH(bool, notActive);
    QFETCH(int, clicks);
    PxTreeWidget tree;
    tree.resize(200, 200);
    auto *row = new PxGraphicsDocumentTreeItem(5002);
    row->setText(0, QStringLiteral("Slide"));
    tree.addTopLevelItem(row);
    // Switching off first makes the active case a row that was switched back on, not one that was
    // never touched.
    row->setNotActive(true);
    row->setNotActive(notActive);
    QCOMPARE(row->isActive(), !notActive);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy clicked(&tree, &QTreeWidget::itemClicked);
    QSignalSpy pressed(&tree, &QTreeWidget::itemPressed);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(row).center());
    QCOMPARE(clicked.count(), clicks);
    // An inactive row must swallow the press itself, not just the click: no itemPressed, no
    // itemClicked and no selection.
    QCOMPARE(pressed.count(), clicks);
    QCOMPARE(row->isSelected(), !notActive);
}

QTEST_MAIN(tst_PxGraphicsDocumentTree)
#include "tst_pxgraphicsdocumenttree.moc"
