/*
 * Drives a sliding tool panel, built from a small XML file, through real mouse events in a shown
 * view and checks its geometry, state and signals. init() makes a fresh manager, scene, view and
 * root panel for each test or data row, and cleanup() takes them down again. Most tests open the
 * panel or its nested group, wait for the slide to end and then compare positions and visibility.
 * A panelState() of 0 means closed, 1 open and 2 moving, so state and size are only settled once
 * waitFinished() has returned. Children are reached by index, which ties the tests to the order of
 * entries in the XML.
 */
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"
#include "pxtoolpanelvertical.h"

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint go on to the widget, so counting doesn't change what is
        // drawn.
        return false;
    }
};

} // namespace

class tst_PxToolPanels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newPanelGeometry();
    void lengths();
    void headOpensPanel();
    void layoutWhileOpening();
    void directionZeroKeepsRightEdge();
    void commandRelease_data();
    void commandRelease();
    void rightButtonIgnored();
    void lockButton();
    void groupFaceTogglesGroup();
    void groupEntryRelease();
    void hoverWhileMoving();
    void docking();
    void dockingIgnoredForPositionTypeOne();
    void itemChangePos();
    void lockPictureFollowsPinned();
    void noRepaintLoopWhenIdle();

private:
    // In the root panel index 0 is the head, 1 to 4 are the entries in XML order (21, 22, the
    // group, 135) and the last child is the lock button. The result is null if the child isn't a
    // PxToolPanel.
    PxToolPanel *child(const QGraphicsItem *item, int index) const
    {
        return qobject_cast<PxToolPanel *>(item->childItems().at(index)->toGraphicsObject());
    }
    void click(QGraphicsItem *item, Qt::MouseButton button = Qt::LeftButton);
    void press(QGraphicsItem *item);
    void release(QGraphicsItem *item);
    bool waitFinished(QPropertyAnimation *animation);

    QString m_oldCwd;
    QTemporaryDir *m_dir = nullptr;
    PxToolPanelManager *m_manager = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    PxToolPanelHorizontal *m_root = nullptr;
};

void tst_PxToolPanels::init()
{
    // The working folder belongs to the whole process, so it is kept here for cleanup() to put
    // back.
    m_oldCwd = QDir::currentPath();
    m_dir = new QTemporaryDir();
    QFile file(m_dir->filePath(QStringLiteral("panel.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The lengths in the tests follow from this layout: four entries of 60 give the root's 240,
    // and three group entries of 50 give the group's 150. Adding or removing an entry shifts both
    // these sums and the child indexes.
    const QByteArray xml =
        "<d><MainPanel purpose=\"1\" postype=\"2\" borderpos=\"50\" direction=\"1\" id=\"201\">"
        "<SubPanel id=\"21\"/><SubPanel id=\"22\"/>"
        "<SubPanel id=\"\"><SubPanel id=\"218\" active=\"0\"/><SubPanel id=\"100\"/><SubPanel id=\"101\"/>"
        "<SubPanel id=\"102\"/></SubPanel>"
        "<SubPanel id=\"135\"/></MainPanel></d>";
    QCOMPARE(file.write(xml), qint64(xml.size()));
    // The manager reads the file by name, so the content has to be flushed to disk first.
    file.close();
    // The real skins and icons, as the editor reads them from its working folder.
    QVERIFY(QDir::setCurrent(QStringLiteral(PX_RESOURCES_DIR)));
    m_manager = new PxToolPanelManager();
    m_manager->addMainToolPanel(file.fileName());
    QCOMPARE(m_manager->panels.size(), 1);
    m_root = m_manager->panels.first();
    m_scene = new QGraphicsScene(0, 0, 2000, 2000);
    m_manager->setTheScene(m_scene);
    m_root->setPos(100, 100);
    m_view = new QGraphicsView(m_scene);
    m_view->resize(800, 700);
    m_view->show();
    // Mouse positions and paint counts need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void tst_PxToolPanels::cleanup()
{
    // A scene deletes the items still in it, so the manager goes first, while its panel pointers
    // are still valid.
    delete m_view;
    delete m_manager;
    delete m_scene;
    delete m_dir;
    QDir::setCurrent(m_oldCwd);
}

void tst_PxToolPanels::press(QGraphicsItem *item)
{
    const QPoint at = m_view->mapFromScene(item->mapToScene(item->boundingRect().center()));
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, at);
}

void tst_PxToolPanels::release(QGraphicsItem *item)
{
    const QPoint at = m_view->mapFromScene(item->mapToScene(item->boundingRect().center()));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, at);
}

// The point is worked out once, before the press, so the release lands on the same spot even if
// the press moves the item. The item must be visible and inside the 800 by 700 view for the events
// to reach it.
void tst_PxToolPanels::click(QGraphicsItem *item, Qt::MouseButton button)
{
    const QPoint at = m_view->mapFromScene(item->mapToScene(item->boundingRect().center()));
    QTest::mousePress(m_view->viewport(), button, {}, at);
    QTest::mouseRelease(m_view->viewport(), button, {}, at);
}

bool tst_PxToolPanels::waitFinished(QPropertyAnimation *animation)
{
    // An animation that isn't running counts as finished, since its signal would never come. A
    // true result therefore doesn't prove that a slide took place; the state checks after the call
    // do that.
    if (animation->state() != QAbstractAnimation::Running)
        return true;
    QSignalSpy spy(animation, &QAbstractAnimation::finished);
    return spy.wait(2000);
}

void tst_PxToolPanels::newPanelGeometry()
{
    PxToolPanelVertical vertical(nullptr, nullptr);
    QCOMPARE(vertical.rect(), QRectF(0, 0, 60, 50));
    QCOMPARE(vertical.boundingRect(), QRectF(0, 0, 60, 50));
    QCOMPARE(vertical.type(), int(QGraphicsItem::UserType) + 101);
    // Only the size of the rectangle reaches boundingRect(): 30 by 20 at (10, 10) still gives a
    // bounding rectangle starting at (0, 0).
    vertical.setRect(QRectF(10, 10, 30, 20));
    QCOMPARE(vertical.boundingRect(), QRectF(0, 0, 30, 20));
    PxToolPanelHorizontal horizontal(nullptr, nullptr);
    QCOMPARE(horizontal.type(), int(QGraphicsItem::UserType) + 101);
    QCOMPARE(horizontal.zValue(), 1.0);
    QVERIFY(horizontal.flags() & QGraphicsItem::ItemIsPanel);
}

void tst_PxToolPanels::lengths()
{
    QCOMPARE(m_root->calculateLength(), 240);
    QCOMPARE(m_root->panelState(), 0);
    auto *group = qobject_cast<PxToolPanelVertical *>(child(m_root, 3));
    QCOMPARE(group->calculateLength(), 150);
    PxToolPanelVertical empty(m_root, nullptr);
    // Without entries there is nothing to slide, and the state reads 1 rather than 0.
    QCOMPARE(empty.calculateLength(), 0);
    QCOMPARE(empty.panelState(), 1);
}

void tst_PxToolPanels::headOpensPanel()
{
    QSignalSpy commands(m_manager, &PxToolPanelManager::panelButtonClick);
    click(child(m_root, 0));
    QCOMPARE(m_root->animation->duration(), 240);
    // The panel is raised as soon as opening starts, and below it drops back to 1 as soon as
    // closing starts, so both values are checked before the wait.
    QCOMPARE(m_root->zValue(), 2.0);
    QVERIFY(waitFinished(m_root->animation));
    QCOMPARE(m_root->panelState(), 1);
    // The closed width of 100 plus the slide of 240 gives 340, and the lock, 20 wide, sits at the
    // right end: 340 - 20 = 320.
    QCOMPARE(m_root->rect().width(), 340.0);
    QCOMPARE(m_root->childItems().last()->x(), 320.0);
    for (int i = 1; i <= 4; ++i)
        QVERIFY(child(m_root, i)->isVisible());
    QCOMPARE(commands.count(), 0); // the head carries no command

    click(child(m_root, 0));
    QCOMPARE(m_root->zValue(), 1.0);
    QVERIFY(waitFinished(m_root->animation));
    QCOMPARE(m_root->panelState(), 0);
    QCOMPARE(m_root->rect().width(), 100.0);
    QVERIFY(!child(m_root, 1)->isVisible());
}

void tst_PxToolPanels::layoutWhileOpening()
{
    // Freezes the slide halfway without running the animation. At 120 the width is 100 + 120 = 220
    // and the lock is at 200; two entries of 60 fit into the 120, so the third and fourth stay
    // hidden.
    m_root->setSlidelH(120);
    QVERIFY(QMetaObject::invokeMethod(m_root, "onAnimationChanged", Q_ARG(QVariant, QVariant(120))));
    QCOMPARE(m_root->rect(), QRectF(0, 0, 220, 50));
    QCOMPARE(m_root->childItems().last()->x(), 200.0);
    QVERIFY(child(m_root, 1)->isVisible());
    QVERIFY(child(m_root, 2)->isVisible());
    QVERIFY(!child(m_root, 3)->isVisible());
    QVERIFY(!child(m_root, 4)->isVisible());
}

// With direction 0 the panel grows to the left. It starts at x 100 with width 100, so its right
// edge is at 200; fully open it is at x -140 with width 340, which is 200 again.
void tst_PxToolPanels::directionZeroKeepsRightEdge()
{
    m_root->direction = 0;
    const qreal right = m_root->x() + m_root->rect().width();
    m_root->expandPanelNew(true);
    // The edge must hold during the slide too, so this waits for the moving state instead of the
    // end.
    QTRY_VERIFY(m_root->panelState() == 2);
    QCOMPARE(m_root->x() + m_root->rect().width(), right);
    QVERIFY(waitFinished(m_root->animation));
    QCOMPARE(m_root->x() + m_root->rect().width(), right);
    QCOMPARE(m_root->x(), 100.0 - 240.0);
}

void tst_PxToolPanels::commandRelease_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::newRow("unpinned panel closes") << false;
    QTest::newRow("pinned panel stays open") << true;
}

void tst_PxToolPanels::commandRelease()
{
    QFETCH(bool, pinned);
    m_root->pinned = pinned;
    m_root->expandPanelNew(true);
    QVERIFY(waitFinished(m_root->animation));
    QSignalSpy commands(m_manager, &PxToolPanelManager::panelButtonClick);
    click(child(m_root, 2));
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).value<uchar>(), uchar(22));
    // With a pinned panel no slide starts, so this returns at once; otherwise it waits for the
    // panel to close.
    QVERIFY(waitFinished(m_root->animation));
    QCOMPARE(m_root->panelState(), pinned ? 1 : 0);
    QVERIFY(!child(m_root, 2)->pressed);
}

void tst_PxToolPanels::rightButtonIgnored()
{
    m_root->expandPanelNew(true);
    QVERIFY(waitFinished(m_root->animation));
    QSignalSpy commands(m_manager, &PxToolPanelManager::panelButtonClick);
    click(child(m_root, 1), Qt::RightButton);
    QCOMPARE(commands.count(), 0);
    QCOMPARE(m_root->panelState(), 1);
}

void tst_PxToolPanels::lockButton()
{
    PxToolPanel *lock = child(m_root, m_root->childItems().size() - 1);
    QCOMPARE(lock->toolTip(), QStringLiteral("Unlock"));
    QSignalSpy emitted(lock, &PxToolPanel::OnButtonClick);
    click(lock);
    QVERIFY(m_root->pinned);
    QCOMPARE(lock->toolTip(), QStringLiteral("Lock"));
    // The lock switches pinned without emitting OnButtonClick, unlike a button that carries a
    // command.
    QCOMPARE(emitted.count(), 0);
    QVERIFY(lock->pressed); // a release never clears the lock button
    click(lock);
    QVERIFY(!m_root->pinned);
    QCOMPARE(lock->toolTip(), QStringLiteral("Unlock"));
}

void tst_PxToolPanels::groupFaceTogglesGroup()
{
    m_root->expandPanelNew(true);
    QVERIFY(waitFinished(m_root->animation));
    auto *group = qobject_cast<PxToolPanelVertical *>(child(m_root, 3));
    PxToolPanel *face = child(group, 0);
    click(face);
    // Opening the group raises the root panel from 2 to 3, not just the group within it.
    QCOMPARE(m_root->zValue(), 3.0);
    QVERIFY(waitFinished(group->animation));
    QCOMPARE(group->panelState(), 1);
    // The face of 50 stays in view above the three entries: 50 + 150 = 200.
    QCOMPARE(group->rect().height(), 200.0);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(child(group, i)->isVisible());
    QCOMPARE(m_root->panelState(), 1);

    click(face);
    QVERIFY(waitFinished(group->animation));
    QCOMPARE(group->panelState(), 0);
    QVERIFY(!child(group, 1)->isVisible());
    QCOMPARE(m_root->panelState(), 1);
}

void tst_PxToolPanels::groupEntryRelease()
{
    m_root->expandPanelNew(true);
    QVERIFY(waitFinished(m_root->animation));
    auto *group = qobject_cast<PxToolPanelVertical *>(child(m_root, 3));
    group->expandPanel(true);
    QVERIFY(waitFinished(group->animation));
    QSignalSpy commands(m_manager, &PxToolPanelManager::panelButtonClick);
    click(child(group, 2));
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).value<uchar>(), uchar(101));
    QVERIFY(waitFinished(group->animation));
    // A command from a group entry closes only the group. The root stays open although it isn't
    // pinned, unlike after a command from one of its own entries.
    QCOMPARE(group->panelState(), 0);
    QCOMPARE(m_root->panelState(), 1);
}

void tst_PxToolPanels::hoverWhileMoving()
{
    m_root->expandPanelNew(true);
    QTRY_COMPARE(m_root->panelState(), 2);
    PxToolPanel *button = child(m_root, 1);
    // The event is sent straight to the button, so the result doesn't depend on where the mouse
    // pointer is. Entering is ignored while the panel moves and has to be sent again once it
    // rests.
    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    m_scene->sendEvent(button, &enter);
    QVERIFY(!button->hovered);
    QVERIFY(waitFinished(m_root->animation));
    m_scene->sendEvent(button, &enter);
    QVERIFY(button->hovered);
    QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
    m_scene->sendEvent(button, &leave);
    QVERIFY(!button->hovered);
}

void tst_PxToolPanels::docking()
{
    m_root->expandPanelNew(true);
    QVERIFY(waitFinished(m_root->animation));
    m_view->verticalScrollBar()->setValue(300);
    // The whole view is mapped, scroll bars included, which is why their thickness is taken off in
    // the expected position.
    const QPolygonF visible = m_view->mapToScene(m_view->rect());
    m_root->on_view_change_rect(visible);

    const QRectF v = visible.boundingRect();
    const int s = m_view->verticalScrollBar()->sizeHint().width();
    const int h = m_view->horizontalScrollBar()->sizeHint().height();
    const QRect screen = m_view->screen()->geometry();
    const qreal k = qMin(screen.width() / 1366.0, screen.height() / 768.0);
    const qreal f = k < 1 ? 1.15 : 0.85;
    QCOMPARE(m_root->x(), v.left() + v.width() - 340 - s);
    // The free height is taken at 50 percent and divided by the screen scale. For a 1920 by 1080
    // screen and a scroll bar of 16, k is about 1.406 and f is 0.85, so the offset is 634 * 0.5 /
    // 1.195, about 265.
    QCOMPARE(m_root->y(), v.top() + (700 - 50 - h) * 50 / 100.0 / (k * f));
    QCOMPARE(m_root->slideOrigin.y(), m_root->y());

    // Closing after docking keeps the panel at the dock.
    const QPointF docked = m_root->pos();
    m_root->expandPanelNew(false);
    QVERIFY(waitFinished(m_root->animation));
    QCOMPARE(m_root->pos(), docked);
}

void tst_PxToolPanels::dockingIgnoredForPositionTypeOne()
{
    m_root->posType = 1;
    m_root->on_view_change_rect(m_view->mapToScene(m_view->rect()));
    QCOMPARE(m_root->pos(), QPointF(100, 100));
}

void tst_PxToolPanels::itemChangePos()
{
    // A point with both coordinates zero is ignored, while (0, 5) moves the panel: one zero
    // coordinate is still a valid position.
    m_root->onItemChangePos(QPointF(0, 0));
    QCOMPARE(m_root->pos(), QPointF(100, 100));
    m_root->onItemChangePos(QPointF(0, 5));
    QCOMPARE(m_root->pos(), QPointF(0, 5));
}

void tst_PxToolPanels::lockPictureFollowsPinned()
{
    PxToolPanel *lock = child(m_root, m_root->childItems().size() - 1);
    auto render = [&]() {
        QImage image(20, 50, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels; without the fill the two pictures could differ by
        // chance.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        lock->paint(&painter, nullptr, nullptr);
        painter.end();
        return image;
    };
    // The field is set directly, with no click, so picture and tooltip have to follow from paint()
    // alone.
    m_root->pinned = true;
    const QImage locked = render();
    QCOMPARE(lock->toolTip(), QStringLiteral("Lock"));
    m_root->pinned = false;
    const QImage unlocked = render();
    QCOMPARE(lock->toolTip(), QStringLiteral("Unlock"));
    QVERIFY(locked != unlocked);
}

void tst_PxToolPanels::noRepaintLoopWhenIdle()
{
    m_root->expandPanelNew(true);
    QVERIFY(waitFinished(m_root->animation));
    auto *group = qobject_cast<PxToolPanelVertical *>(child(m_root, 3));
    group->expandPanel(true);
    QVERIFY(waitFinished(group->animation));
    PaintCounter counter;
    // A graphics view paints on its viewport, so the filter goes there and not on the view.
    m_view->viewport()->installEventFilter(&counter);
    // repaint() paints before it returns, which gives a fixed starting count of 1. A paint() that
    // asked for another update would push the count up during the wait.
    m_view->viewport()->repaint();
    QCOMPARE(counter.paints, 1);
    // Counting over an interval is the point here: an idle scene paints no more.
    QTest::qWait(1000);
    QCOMPARE(counter.paints, 1);
}

QTEST_MAIN(tst_PxToolPanels)
#include "tst_pxtoolpanels.moc"
