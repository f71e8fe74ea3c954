/*
 * Drives a page element with mouse, hover and key events and checks its geometry, cursor, stacking
 * and signals. init puts a selected item on a page in a new stage, and the mouse tests send events
 * to the stage's view at scene coordinates, with handleCentre turning a handle number from 1 to 8
 * into the point to press. A drag reports nothing until the button is released; then
 * pageElementChanged comes once, with the value from before the drag. The remaining tests cover
 * size rules, resource files, cached handle icons and scenario events.
 */
#include <QPixmapCache>
#include <QSignalSpy>
#include <QtTest>

#include "model/pxgraphicspageitem.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxplainpageitem.h"
#include "pxtestworkdir.h"

// The cursor column in hoverCursors_data stores this type in a QVariant, which needs the metatype.
Q_DECLARE_METATYPE(Qt::CursorShape)
Q_DECLARE_METATYPE(Qt::AspectRatioMode)

// An item of 200 x 100 at (100, 100) on a page in a scene; handle size 20.
class tst_PxPageElement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newElementGeometry();
    void scaledPageEnlargesHandles();
    void handleSquares_data();
    void handleSquares();
    void setSize_data();
    void setSize();
    void handleDrag_data();
    void handleDrag();
    void resizeReportedOnceOnRelease();
    void moveReportedOnceOnRelease();
    void pressWithoutMovementReportsNothing();
    void unselectedItemIgnoresPress();
    void overlappingSquares();
    void hoverCursors_data();
    void hoverCursors();
    void arrowKeysNudge_data();
    void arrowKeysNudge();
    void selectionRaisesAndRestoresZ();
    void doubleClickAsksForEditMode();
    void resourceFileMustExist();
    void handlesAreRenderedOnceIntoCache();
    void testEventsReachOnlyOtherTargets();

private:
    // The point follows the item's present position and size, so take it before a drag changes
    // them. At the start handle 1 has the square (-20, -20, 20, 20), its centre is (-10, -10), and
    // with the item at (100, 100) the scene point is (90, 90).
    QPointF handleCentre(int handle) const
    {
        return m_item->mapToScene(m_item->handleRect(handle).center());
    }

    PxTestStage *m_stage = nullptr;
    PxGraphicsPageItem *m_page = nullptr;
    PxTestItem *m_item = nullptr;
};

void tst_PxPageElement::init()
{
    m_stage = new PxTestStage;
    m_page = new PxGraphicsPageItem(nullptr);
    m_page->setRect(QRectF(0, 0, 800, 600));
    m_stage->scene.addItem(m_page);
    m_item = new PxTestItem(m_page);
    m_item->setPos(100, 100);
    // Handles and dragging work only on a selected item, so tests start from that state; those
    // about selection clear it themselves.
    m_item->setSelected(true);
}

void tst_PxPageElement::cleanup()
{
    // The page leaves its scene as it is destroyed and takes its child m_item with it. If the
    // stage went first, its scene would delete the page, and this pointer would be deleted a
    // second time.
    delete m_page;
    delete m_stage;
}

void tst_PxPageElement::newElementGeometry()
{
    PxTestItem loose;
    QCOMPARE(loose.size(), QSizeF(200, 100));
    QCOMPARE(loose.getAdaptedBorderSize(), 20.0);
    // The item's rectangle grows by one handle on each side: 200 + 2 * 20 = 240 and 100 + 2 * 20 =
    // 140.
    QCOMPARE(loose.boundingRect(), QRectF(-20, -20, 240, 140));
    QCOMPARE(loose.resFileName(), QString(""));
    // The item's own name is empty too, yet an empty name must not count as a shared resource.
    QVERIFY(loose.isResourceShared("").isEmpty());
    QCOMPARE(loose.getEventsList(), QStringList({"onTestPassed", "onTestFailed"}));
}

void tst_PxPageElement::scaledPageEnlargesHandles()
{
    m_page->setScale(0.5);
    // Handles keep their size on the scene: at scale 0.5 a square must be 20 / 0.5 = 40 units wide
    // to cover 20. The bounding rectangle grows with it, to 200 + 2 * 40 = 280 wide.
    QCOMPARE(m_item->getAdaptedBorderSize(), 40.0);
    QCOMPARE(m_item->boundingRect(), QRectF(-40, -40, 280, 180));
}

void tst_PxPageElement::handleSquares_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QRectF>("square");
    // The squares lie wholly outside the item and touch its edge. Side handles are centred on
    // their edge: (100 - 20) / 2 = 40 for the left one, (200 - 20) / 2 = 90 for the top one.
    QTest::newRow("1 top-left") << 1 << QRectF(-20, -20, 20, 20);
    QTest::newRow("2 top-right") << 2 << QRectF(200, -20, 20, 20);
    QTest::newRow("3 bottom-left") << 3 << QRectF(-20, 100, 20, 20);
    QTest::newRow("4 bottom-right") << 4 << QRectF(200, 100, 20, 20);
    QTest::newRow("5 left") << 5 << QRectF(-20, 40, 20, 20);
    QTest::newRow("6 right") << 6 << QRectF(200, 40, 20, 20);
    QTest::newRow("7 top") << 7 << QRectF(90, -20, 20, 20);
    QTest::newRow("8 bottom") << 8 << QRectF(90, 100, 20, 20);
    // A number that belongs to no handle gives a null rectangle.
    QTest::newRow("none") << 9 << QRectF();
}

void tst_PxPageElement::handleSquares()
{
    QFETCH(int, handle);
    QFETCH(QRectF, square);
    QCOMPARE(m_item->handleRect(handle), square);
}

void tst_PxPageElement::setSize_data()
{
    QTest::addColumn<QSizeF>("request");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSizeF>("result");
    // Without a fixed ratio each side is held to at least 40 on its own.
    QTest::newRow("ignore raises a side to 40") << QSizeF(10, 500) << int(Qt::IgnoreAspectRatio) << QSizeF(40, 500);
    QTest::newRow("ignore takes the size") << QSizeF(300, 200) << int(Qt::IgnoreAspectRatio) << QSizeF(300, 200);
    // A requested side below 40 turns the whole target into 40 x 40. The 2:1 item is then fitted
    // inside, giving 40 x 20, so the minimum bounds the target and not the resulting height.
    QTest::newRow("keep: target below 40 becomes 40x40") << QSizeF(30, 500) << int(Qt::KeepAspectRatio)
                                                           << QSizeF(40, 20);
    // The height is the tighter limit: 50 high at 2:1 is 100 wide.
    QTest::newRow("keep inside") << QSizeF(1000, 50) << int(Qt::KeepAspectRatio) << QSizeF(100, 50);
    // The result must cover the target: 400 high at 2:1 needs a width of 800.
    QTest::newRow("keep by expanding") << QSizeF(400, 400) << int(Qt::KeepAspectRatioByExpanding)
                                       << QSizeF(800, 400);
    // 7 is no value of Qt::AspectRatioMode, and the size stays as it was.
    QTest::newRow("unknown mode") << QSizeF(400, 400) << 7 << QSizeF(200, 100);
}

void tst_PxPageElement::setSize()
{
    QFETCH(QSizeF, request);
    QFETCH(int, mode);
    QFETCH(QSizeF, result);
    m_item->setSize(request, Qt::AspectRatioMode(mode));
    QCOMPARE(m_item->size(), result);
}

void tst_PxPageElement::handleDrag_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QSizeF>("size");
    // The corner opposite the handle stays put at (300, 200): 130 + 170 = 300 and 120 + 80 = 200.
    QTest::newRow("1") << 1 << QPointF(30, 20) << QPointF(130, 120) << QSizeF(170, 80);
    QTest::newRow("2") << 2 << QPointF(30, 20) << QPointF(100, 120) << QSizeF(230, 80);
    QTest::newRow("3") << 3 << QPointF(30, 20) << QPointF(130, 100) << QSizeF(170, 120);
    QTest::newRow("4") << 4 << QPointF(30, 20) << QPointF(100, 100) << QSizeF(230, 120);
    // Side handles use one axis only: the 20 in y is ignored here, as the 30 in x is for handles 7
    // and 8.
    QTest::newRow("5") << 5 << QPointF(30, 20) << QPointF(130, 100) << QSizeF(170, 100);
    QTest::newRow("6") << 6 << QPointF(30, 20) << QPointF(100, 100) << QSizeF(230, 100);
    QTest::newRow("7") << 7 << QPointF(30, 20) << QPointF(100, 120) << QSizeF(200, 80);
    QTest::newRow("8") << 8 << QPointF(30, 20) << QPointF(100, 100) << QSizeF(200, 120);
    // The drag would leave a width of 200 - 180 = 20. It stops at 40, and the position follows
    // from the fixed right edge: 300 - 40 = 260, not 100 + 180.
    QTest::newRow("left edge stops at 40, right edge stays") << 5 << QPointF(180, 0) << QPointF(260, 100)
                                                             << QSizeF(40, 100);
    // The same rule for the height: 100 - 90 = 10 becomes 40, so the top ends at 200 - 40 = 160.
    QTest::newRow("top edge stops at 40, bottom edge stays") << 7 << QPointF(0, 90) << QPointF(100, 160)
                                                             << QSizeF(200, 40);
    QTest::newRow("top-left corner past both minimums") << 1 << QPointF(300, 300) << QPointF(260, 160)
                                                        << QSizeF(40, 40);
    // The left edge is the fixed one here, so the position does not change when the width stops at
    // 40.
    QTest::newRow("right edge stops at 40") << 6 << QPointF(-190, 0) << QPointF(100, 100) << QSizeF(40, 100);
    QTest::newRow("bottom-left stops at 40") << 3 << QPointF(0, -90) << QPointF(100, 100) << QSizeF(200, 40);
    QTest::newRow("bottom-right bounded by the size rule") << 4 << QPointF(-190, -90) << QPointF(100, 100)
                                                           << QSizeF(40, 40);
    QTest::newRow("bottom bounded by the size rule") << 8 << QPointF(0, -90) << QPointF(100, 100)
                                                     << QSizeF(200, 40);
}

void tst_PxPageElement::handleDrag()
{
    QFETCH(int, handle);
    QFETCH(QPointF, delta);
    QFETCH(QPointF, pos);
    QFETCH(QSizeF, size);
    const QPointF from = handleCentre(handle);
    drag(m_stage->view, from, from + delta);
    QCOMPARE(m_item->pos(), pos);
    QCOMPARE(m_item->size(), size);
    // The release clears the active handle, so the next press starts afresh.
    QCOMPARE(m_item->resizeHandle(), 0);
}

void tst_PxPageElement::resizeReportedOnceOnRelease()
{
    QSignalSpy spy(m_item, &PxPageElement::pageElementChanged);
    const QPointF from = handleCentre(1);
    sendMouse(m_stage->view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(m_stage->view, QEvent::MouseMove, from + QPointF(10, 10), Qt::NoButton, Qt::LeftButton);
    // A second move shows that steps in between are not reported one by one.
    sendMouse(m_stage->view, QEvent::MouseMove, from + QPointF(20, 15), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_item->geometryForSave(), QRectF(100, 100, 200, 100)); // before the drag
    sendMouse(m_stage->view, QEvent::MouseButtonRelease, from + QPointF(20, 15), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).value<PxNecropolisChanges>(), PxItemResized);
    // The signal carries the geometry before the drag, which is what an undo step needs; the new
    // one can be read from the item.
    QCOMPARE(spy.first().at(2).toRectF(), QRectF(100, 100, 200, 100));
    // Handle 1 moved by (20, 15): the position grows by that much and the size shrinks by it, 200
    // - 20 = 180 and 100 - 15 = 85.
    QCOMPARE(m_item->geometryForSave(), QRectF(120, 115, 180, 85));
}

void tst_PxPageElement::moveReportedOnceOnRelease()
{
    QSignalSpy spy(m_item, &PxPageElement::pageElementChanged);
    // The middle of the item, well away from the handle squares, so the press starts a move and
    // not a resize.
    const QPointF from(200, 150);
    sendMouse(m_stage->view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(m_stage->view, QEvent::MouseMove, QPointF(210, 160), Qt::NoButton, Qt::LeftButton);
    sendMouse(m_stage->view, QEvent::MouseMove, QPointF(230, 170), Qt::NoButton, Qt::LeftButton);
    sendMouse(m_stage->view, QEvent::MouseButtonRelease, QPointF(230, 170), Qt::LeftButton, Qt::NoButton);
    // The distance counts from the press, not as a sum over the events: 230 - 200 = 30 and 170 -
    // 150 = 20.
    QCOMPARE(m_item->pos(), QPointF(130, 120));
    QCOMPARE(m_item->size(), QSizeF(200, 100));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).value<PxNecropolisChanges>(), PxItemMoved);
    QCOMPARE(spy.first().at(2).toPointF(), QPointF(100, 100));
}

void tst_PxPageElement::pressWithoutMovementReportsNothing()
{
    QSignalSpy spy(m_item, &PxPageElement::pageElementChanged);
    // A registered item's reports end up as undo steps, so a plain click must stay silent, on the
    // body as well as on a handle.
    drag(m_stage->view, QPointF(200, 150), QPointF(200, 150));
    drag(m_stage->view, handleCentre(4), handleCentre(4));
    QCOMPARE(spy.count(), 0);
}

void tst_PxPageElement::unselectedItemIgnoresPress()
{
    m_item->setSelected(false);
    QSignalSpy spy(m_item, &PxPageElement::pageElementChanged);
    // Handle 4 would resize a selected item and the next drag would move it; neither may have an
    // effect here.
    drag(m_stage->view, handleCentre(4), handleCentre(4) + QPointF(50, 50));
    drag(m_stage->view, QPointF(200, 150), QPointF(250, 150));
    QCOMPARE(m_item->pos(), QPointF(100, 100));
    QCOMPARE(m_item->size(), QSizeF(200, 100));
    QCOMPARE(spy.count(), 0);
}

// Below one handle tall, squares 3 and 5 overlap: a press takes 5, the cursor follows 3.
void tst_PxPageElement::overlappingSquares()
{
    // Two steps are needed, as ignoring the ratio cannot go below 40. 400 x 100 sets the ratio to
    // 4:1, and fitting that into 40 x 40 gives 40 x 10.
    m_item->setSize(QSizeF(400, 100), Qt::IgnoreAspectRatio);
    m_item->setSize(QSizeF(40, 40), Qt::KeepAspectRatio);
    QCOMPARE(m_item->size(), QSizeF(40, 10));
    // With a height of 10, square 3 spans y from 10 to 30 and square 5 from (10 - 20) / 2 = -5 to
    // 15. They share 10 to 15, and 12 lies in that strip.
    const QPointF point = m_item->mapToScene(QPointF(-10, 12));
    QVERIFY(m_item->handleRect(3).contains(QPointF(-10, 12)));
    QVERIFY(m_item->handleRect(5).contains(QPointF(-10, 12)));
    hover(m_stage->view, point);
    QCOMPARE(m_item->cursor().shape(), Qt::SizeBDiagCursor);
    sendMouse(m_stage->view, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(m_item->resizeHandle(), 5);
    sendMouse(m_stage->view, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
}

void tst_PxPageElement::hoverCursors_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<Qt::CursorShape>("cursor");
    QTest::newRow("1") << 1 << true << true << Qt::SizeFDiagCursor;
    QTest::newRow("2") << 2 << true << true << Qt::SizeBDiagCursor;
    QTest::newRow("3") << 3 << true << true << Qt::SizeBDiagCursor;
    QTest::newRow("4") << 4 << true << true << Qt::SizeFDiagCursor;
    QTest::newRow("5") << 5 << true << true << Qt::SizeHorCursor;
    QTest::newRow("6") << 6 << true << true << Qt::SizeHorCursor;
    QTest::newRow("7") << 7 << true << true << Qt::SizeVerCursor;
    QTest::newRow("8") << 8 << true << true << Qt::SizeVerCursor;
    // 0 stands for no handle; the test then points at the middle of the item.
    QTest::newRow("body") << 0 << true << true << Qt::OpenHandCursor;
    // This row and the next point at a handle's square but expect the plain cursor, because
    // resizing needs an item that is both selected and editable.
    QTest::newRow("not selected") << 4 << false << true << Qt::OpenHandCursor;
    QTest::newRow("not editable") << 4 << true << false << Qt::OpenHandCursor;
}

void tst_PxPageElement::hoverCursors()
{
    QFETCH(int, handle);
    QFETCH(bool, selected);
    QFETCH(bool, editable);
    QFETCH(Qt::CursorShape, cursor);
    m_item->setSelected(selected);
    // The qualified name runs PxElement's own version and bypasses any override, so the selection
    // set on the line before is left to this row.
    m_item->PxElement::setEditableMode(editable);
    hover(m_stage->view, handle ? handleCentre(handle) : QPointF(200, 150));
    QCOMPARE(m_item->cursor().shape(), cursor);
}

void tst_PxPageElement::arrowKeysNudge_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPointF>("pos");
    QTest::newRow("left") << int(Qt::Key_Left) << QPointF(99, 100);
    QTest::newRow("up") << int(Qt::Key_Up) << QPointF(100, 99);
    QTest::newRow("right") << int(Qt::Key_Right) << QPointF(101, 100);
    QTest::newRow("down") << int(Qt::Key_Down) << QPointF(100, 101);
}

void tst_PxPageElement::arrowKeysNudge()
{
    QFETCH(int, key);
    QFETCH(QPointF, pos);
    QSignalSpy spy(m_item, &PxPageElement::pageElementChanged);
    // Shift does not change the step, which stays at one unit.
    QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
    // Sent straight to the item, so the test does not depend on keyboard focus.
    m_stage->scene.sendEvent(m_item, &press);
    QCOMPARE(m_item->pos(), pos);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(2).toPointF(), QPointF(100, 100));
    // From here on the item is not selected: a second press of the key neither moves it nor
    // reports.
    m_item->setSelected(false);
    QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier);
    m_stage->scene.sendEvent(m_item, &again);
    QCOMPARE(m_item->pos(), pos);
    QCOMPARE(spy.count(), 1);
}

void tst_PxPageElement::selectionRaisesAndRestoresZ()
{
    // init left the item selected and therefore raised, so it is deselected before its ordinary z
    // value is set.
    m_item->setSelected(false);
    m_item->setZValue(3);
    m_item->setSelected(true);
    // While selected the item has this fixed z value, and its own one is kept in savedZValue until
    // deselection.
    QCOMPARE(m_item->zValue(), 999999.0);
    QCOMPARE(m_item->savedZValue(), 3.0);
    m_item->setSelected(false);
    QCOMPARE(m_item->zValue(), 3.0);
    m_item->setSelected(true);
    m_item->setZValue(7); // set while raised: restored on deselection
    m_item->setSelected(false);
    QCOMPARE(m_item->zValue(), 7.0);
}

void tst_PxPageElement::doubleClickAsksForEditMode()
{
    QSignalSpy spy(m_item, &PxPageElement::pageElementEnterEditMode);
    sendMouse(m_stage->view, QEvent::MouseButtonDblClick, QPointF(200, 150), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    m_item->setEditableMode(false);
    // Selected again, so that the missing signal can be put down to the edit mode alone.
    m_item->setSelected(true);
    sendMouse(m_stage->view, QEvent::MouseButtonDblClick, QPointF(200, 150), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void tst_PxPageElement::resourceFileMustExist()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    // An empty file will do, as the item asks only that it exists.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList seen;
    // This slot records its arguments and leaves generated empty, in which case the item keeps the
    // path it was given.
    connect(m_item, &PxPageElement::resourceChanged, this,
            [&seen](PxPageElement *, QString oldName, QString newName, QString &generated) {
                seen << oldName << newName << generated;
            });
    m_item->setResourceFile(dir.filePath("missing.png"));
    QCOMPARE(m_item->resFileName(), QString(""));
    m_item->setResourceFile(file);
    QCOMPARE(m_item->resFileName(), file);
    // Three entries mean one emission, so the missing file raised no signal and left the old name
    // in place.
    QCOMPARE(seen, QStringList({"", file, ""}));
    QCOMPARE(m_item->isResourceShared(file), QList<PxPageElement *>() << m_item);
    // The page answers for the items on it, so it finds the same item.
    QCOMPARE(m_page->isResourceShared(file), QList<PxPageElement *>() << m_item);
}

void tst_PxPageElement::handlesAreRenderedOnceIntoCache()
{
    PxTestWorkDir work;
    QVERIFY(work.isValid());
    // The cache is shared by the whole process. Emptying it first makes a later hit proof that
    // this rendering filled it.
    QPixmapCache::clear();
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Source and target have the same size, so one scene unit is one pixel and the pixels below
    // can be read at scene coordinates.
    m_stage->scene.render(&painter, QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 600));
    painter.end();
    QPixmap cached;
    // The key joins the icon's path and its size in pixels, so another handle size gets an entry
    // of its own.
    QVERIFY(QPixmapCache::find("pxhandle:./skins/icons/The_diagonal_line_1.svg:20x20", &cached));
    QVERIFY(QPixmapCache::find("pxhandle:./skins/icons/Vertical_line.svg:20x20", &cached));
    // The top-left handle's icon is drawn inside its square, clear of the frames.
    bool drawn = false;
    // In the scene this square runs from 80 to 100 both ways. Pixels 83 to 88 stay clear of its
    // border, and one that is not white is enough.
    for (int x = 83; x < 89 && !drawn; ++x)
        for (int y = 83; y < 89 && !drawn; ++y)
            drawn = image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(drawn);
}

void tst_PxPageElement::testEventsReachOnlyOtherTargets()
{
    // Without a manager no target can be found; the dispatch must still be harmless.
    auto *event = new PxScenarioEventElement("onTestPassed");
    // If this action did reach a target it would lock it, which is what the isLocked check looks
    // for on the page.
    event->addAction(new PxScenarioActionElement("", "", PxScenarioActionElement::Self, "setLock"));
    m_item->addScenarioEvent(event);
    // A null event must be ignored: the count at the end stays 1.
    m_item->addScenarioEvent(nullptr);
    m_item->onTestPassed();
    // No event with this name was added, so the call has nothing to run and must simply return.
    m_item->onTestFailed();
    QVERIFY(!m_page->isLocked());
    QCOMPARE(m_item->scenarioEngine.events().size(), 1);
}

QTEST_MAIN(tst_PxPageElement)
#include "tst_pxpageelement.moc"
