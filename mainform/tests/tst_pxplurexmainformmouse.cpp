/*
 * Sends synthetic mouse and key events to the editor window's viewport and checks what gets
 * selected, moved, shown or edited. Around each test row, init() opens a window and cleanup()
 * closes it. A test places items with make(), calls showForm(), and then aims at pixels that
 * viewportPoint() works out from item coordinates. Results are read back from the scene's
 * selection, the item positions and the page's undo stack. The window has to be up before a point
 * is computed, because the mapping depends on the laid-out view and its scroll position.
 */
#include <QtTest>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <QTextEdit>

#include "pxdocument.h"
#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicspromenubutton.h"
#include "pxgraphicsscene.h"
#include "pxgraphicssvgitem.h"
#include "pxgraphicstablecellitem.h"
#include "pxgraphicstableitem.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicsview.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxmainformfixture.h"
#include "pxmodaldriver.h"
#include "pxnecropolis.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxscreenshot.h"
#include "pxtestworkdir.h"
#include "pxtoolpanel.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"

// The editor window driven as a teacher drives it: mouse presses, drags and
// double clicks on the view's viewport at the place where an item is shown.

namespace {

// doubleClickFormulaOpensEditor() expects the editor to show this text character for character, so
// a change of spacing here is a change of the expected result too.
const char Formula[] = "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>";
// Written to disk with its length taken by qstrlen(), so the text must not contain a zero byte.
const char SvgText[] = "<?xml version=\"1.0\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                       "<rect width=\"30\" height=\"20\" fill=\"#3a7\"/></svg>\n";

// Travels through the data tables as an int and is cast back with Kind(kind), which spares
// registering the enum as a metatype. Formula_ has its underscore because Formula already names
// the constant above.
enum Kind { Text, Formula_, Table, Launcher, Picture };

} // namespace

// QObject has to stay the first base, as moc requires. The fixture is a private base and supplies
// m_form, m_page, m_doc, m_files and m_data, which the tests use without declaring them here.
class tst_PxPlurexMainFormMouse : public QObject, private PxMainFormFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickSelects_data();
    void clickSelects();
    void clickShowsContextToolBar_data();
    void clickShowsContextToolBar();
    void clickOnEmptyPageDeselects();
    void modifierAdds_data();
    void modifierAdds();
    void plainClickReplacesSelection();
    void launcherButtonPressDoesNotSelect();
    void tableCellClickSelectsTable();
    void reselectAfterReopen_data();
    void reselectAfterReopen();
    void dragMovesAndUndoRestores_data();
    void dragMovesAndUndoRestores();
    void dragOfSelectionIsOneStep_data();
    void dragOfSelectionIsOneStep();
    void doubleClickTextAndType();
    void doubleClickFormulaOpensEditor();

private:
    // Returns nullptr when a file the item needs cannot be written.
    PxPageElement *make(Kind kind, const QPointF &pos);
    // Where a press on the item lands on its body (not on a handle, border or button).
    QPointF bodyPoint(PxPageElement *item) const;
    // Where a drag of the whole item starts: a table's cells edit their text instead.
    QPointF dragPoint(PxPageElement *item) const;
    // Press, release, double click and release, as a real double click arrives.
    void doubleClick(const QPoint &at);
    // Takes a point in the item's own coordinates and may scroll the view, so a point computed
    // earlier can be stale after a call for another item.
    QPoint viewportPoint(QGraphicsItem *item, const QPointF &local) const;
    void click(PxPageElement *item, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Sends one move with the given buttons held down; a drag is a press, several of these and a
    // release.
    void moveTo(const QPoint &point, Qt::MouseButtons buttons);
    QWidget *viewport() const;
    QList<QGraphicsItem *> selected() const;
    void showForm();
};

void tst_PxPlurexMainFormMouse::initTestCase()
{
    // A failure here makes QtTest run none of the test functions, as they all need the working
    // folder.
    QVERIFY(openWork());
}

void tst_PxPlurexMainFormMouse::init()
{
    QVERIFY(openWindow());
}

void tst_PxPlurexMainFormMouse::cleanup()
{
    closeWindow();
}

void tst_PxPlurexMainFormMouse::showForm()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // Typed keys go to the item that has the focus in the scene, and focus follows window
    // activation, so being exposed is not enough for the tests that type.
    QApplication::setActiveWindow(m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

// Builds the item through the projects manager on the current page, at a position in page
// coordinates. The launcher and the picture first need a file in the fixture's folder; the other
// kinds are made from memory.
PxPageElement *tst_PxPlurexMainFormMouse::make(Kind kind, const QPointF &pos)
{
    PxProjectsManager *pm = m_form->projectsManager;
    PxGraphicsPageItem *page = pm->currentPage();
    switch (kind) {
    case Text:
        return pm->createTextItem(page, QStringLiteral("Fractions are parts of a whole"), pos, QSizeF(260, 80));
    case Formula_:
        return pm->createFormulaItem(page, QString::fromLatin1(Formula), pos, QSizeF(160, 80));
    case Table:
        return pm->createTableItem(page, 2, 2, pos);
    case Launcher: {
        QFile quiz(m_files->filePath(QStringLiteral("quiz.pxf")));
        // The length is given explicitly, and a short write counts as a failure just like a failed
        // open.
        if (!quiz.open(QIODevice::WriteOnly) || quiz.write("PK\x05\x06", 4) != 4)
            return nullptr;
        // Closing flushes QFile's buffer, so the bytes are on disk before the path is handed over.
        quiz.close();
        return pm->createTestItem(page, quiz.fileName(), QStringLiteral("Fractions"), QStringLiteral("Try"), pos,
                                  QSizeF(200, 120));
    }
    case Picture: {
        QFile svg(m_files->filePath(QStringLiteral("shape.svg")));
        if (!svg.open(QIODevice::WriteOnly) || svg.write(SvgText) != qint64(qstrlen(SvgText)))
            return nullptr;
        svg.close();
        return pm->createSvgItem(page, svg.fileName(), pos, QSizeF(120, 90));
    }
    }
    // Reached only for a number outside the enum.
    return nullptr;
}

// The result is in the item's own coordinates. Items other than tables use a quarter of the width
// and half of the height: a size of 160 by 80 gives (40, 40), and 200 by 120 gives (50, 60).
QPointF tst_PxPlurexMainFormMouse::bodyPoint(PxPageElement *item) const
{
    // A fixed fraction of a table's size could fall on the gap between two cells, so the point is
    // taken from a cell. Adding cell->pos() turns the cell's centre into table coordinates, which
    // holds while the cell is a direct child and is neither scaled nor rotated.
    if (auto *table = dynamic_cast<PxGraphicsTableItem *>(item)) {
        // Inside the first cell, well away from every border gap.
        const PxGraphicsTableCellItem *cell = table->cells().first();
        return cell->pos() + cell->boundingRect().center();
    }
    // Left of the launcher's button, under its caption's first line.
    return QPointF(item->size().width() * 0.25, item->size().height() * 0.5);
}

// Differs from bodyPoint() for tables only, since a press inside a cell starts text editing and
// would not move the table.
QPointF tst_PxPlurexMainFormMouse::dragPoint(PxPageElement *item) const
{
    if (dynamic_cast<PxGraphicsTableItem *>(item))
        return QPointF(4, 4); // in the table's margin, more than 5 units from every cell
    return bodyPoint(item);
}

void tst_PxPlurexMainFormMouse::doubleClick(const QPoint &at)
{
    // For two quick clicks a widget gets the second press as a double-click event, which is why
    // mouseDClick() stands where a press would. All four events share one point, so none of them
    // can count as a drag.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QPoint tst_PxPlurexMainFormMouse::viewportPoint(QGraphicsItem *item, const QPointF &local) const
{
    // Scrolling comes first because it changes the result of mapFromScene(). With the order
    // reversed, the point would belong to the old scroll position.
    m_form->view->ensureVisible(item, 10, 10);
    return m_form->view->mapFromScene(item->mapToScene(local));
}

QWidget *tst_PxPlurexMainFormMouse::viewport() const
{
    // A scroll area gets its mouse events through its viewport, so the events are aimed there and
    // not at the view itself.
    return m_form->view->viewport();
}

// The scene promises no order for this list. Tests therefore compare it whole only when one item
// is expected, and otherwise check its size or each item's isSelected().
QList<QGraphicsItem *> tst_PxPlurexMainFormMouse::selected() const
{
    return m_form->scene->selectedItems();
}

void tst_PxPlurexMainFormMouse::click(PxPageElement *item, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, viewportPoint(item, bodyPoint(item)));
}

void tst_PxPlurexMainFormMouse::moveTo(const QPoint &point, Qt::MouseButtons buttons)
{
    // QTest::mouseMove moves the system cursor, which the offscreen platform ignores.
    QMouseEvent move(QEvent::MouseMove, point, viewport()->mapToGlobal(point), Qt::NoButton, buttons,
                     Qt::NoModifier);
    // Sent, not posted: the event lives on the stack, and the scene has handled the move by the
    // time this returns.
    QApplication::sendEvent(viewport(), &move);
}

// ---- Selecting ---------------------------------------------------------------------

void tst_PxPlurexMainFormMouse::clickSelects_data()
{
    // reselectAfterReopen_data() uses this table too, so a row added here runs in both tests.
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << int(Text);
    QTest::newRow("formula") << int(Formula_);
    QTest::newRow("table") << int(Table);
    QTest::newRow("test launcher") << int(Launcher);
    QTest::newRow("picture") << int(Picture);
}

void tst_PxPlurexMainFormMouse::clickSelects()
{
    QFETCH(int, kind);
    PxPageElement *item = make(Kind(kind), QPointF(120, 140));
    QVERIFY(item);
    showForm();
    // Makes sure that the selection seen below comes from the click and is not left over from
    // creating the item.
    m_form->scene->clearSelection();

    click(item);
    QCOMPARE(selected(), QList<QGraphicsItem *>{item});
    // A second plain click on the selected item keeps it selected and moves nothing.
    const QPointF before = item->pos();
    // QTest sends this as a plain press and release, so two clicks in quick succession do not
    // become a double click.
    click(item);
    QCOMPARE(selected(), QList<QGraphicsItem *>{item});
    QCOMPARE(item->pos(), before);
}

void tst_PxPlurexMainFormMouse::clickShowsContextToolBar_data()
{
    QTest::addColumn<bool>("classic");
    QTest::newRow("classic toolbars") << true;
    QTest::newRow("scene panels") << false;
}

void tst_PxPlurexMainFormMouse::clickShowsContextToolBar()
{
    QFETCH(bool, classic);
    // The path is relative to the process's current directory, and entryList() returns bare file
    // names, hence the folder put in front again below.
    for (const QString &file : QDir(QStringLiteral("toolbars")).entryList({QStringLiteral("*.xml")}, QDir::Files))
        m_form->createToolBar(QStringLiteral("toolbars/") + file);
    auto *manager = new PxToolPanelManager(nullptr);
    m_form->toolPanelManager = manager;
    // Connected before the panels are loaded, because a panelCreated signal emitted during loading
    // would otherwise never reach the form.
    connect(manager, &PxToolPanelManager::panelCreated, m_form, &PxPlurexMainForm::onPanelCreated);
    for (const QString &file : QDir(QStringLiteral("skins/panels")).entryList({QStringLiteral("*.xml")}, QDir::Files))
        manager->addMainToolPanel(QStringLiteral("skins/panels/") + file);
    m_form->setClassicInterface(classic);
    m_form->hideContextToolBars(true);
    // The formula is asked for 160 by 80 at y = 60 and so ends at y = 140, well above the text at
    // y = 300. Each click can hit only one of them.
    PxPageElement *formula = make(Formula_, QPointF(60, 60));
    PxPageElement *text = make(Text, QPointF(60, 300));
    showForm();
    m_form->scene->clearSelection();
    // The context toolbar in classic mode, the context panel otherwise.
    auto shown = [this, classic](QGraphicsItem *item) {
        if (classic) {
            // A null toolbar counts as hidden, and so does a null panel below. A check for "shown"
            // therefore needs the object to exist and to be visible.
            QToolBar *bar = m_form->getToolBarByItem(item);
            return bar && bar->isVisible();
        }
        PxToolPanel *panel = m_form->getToolPanel(item);
        return panel && panel->isVisible();
    };
    // Without this starting state, the checks after the first click could pass on a bar that was
    // visible all along.
    QVERIFY(!shown(formula) && !shown(text));

    click(formula);
    QVERIFY(shown(formula));
    QVERIFY(!shown(text));
    click(text);
    QVERIFY(shown(text));
    QVERIFY(!shown(formula));
}

void tst_PxPlurexMainFormMouse::clickOnEmptyPageDeselects()
{
    PxPageElement *item = make(Formula_, QPointF(60, 60));
    showForm();
    click(item);
    QCOMPARE(selected(), QList<QGraphicsItem *>{item});

    // The point is in page coordinates. The formula covers about (60, 60) to (220, 140), so (600,
    // 500) is far from it.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, viewportPoint(m_page, QPointF(600, 500)));
    QVERIFY(selected().isEmpty());
    // And the item is still reachable afterwards.
    click(item);
    QCOMPARE(selected(), QList<QGraphicsItem *>{item});
}

void tst_PxPlurexMainFormMouse::modifierAdds_data()
{
    QTest::addColumn<int>("modifier");
    QTest::newRow("ctrl") << int(Qt::ControlModifier);
    QTest::newRow("shift") << int(Qt::ShiftModifier);
}

void tst_PxPlurexMainFormMouse::modifierAdds()
{
    QFETCH(int, modifier);
    const auto mod = Qt::KeyboardModifiers(modifier);
    PxPageElement *first = make(Formula_, QPointF(60, 60));
    PxPageElement *second = make(Picture, QPointF(400, 60));
    PxPageElement *third = make(Text, QPointF(60, 300));
    showForm();

    // The first click carries no modifier, so it replaces whatever creating the items may have
    // left selected; only the next two add to it.
    click(first);
    click(second, mod);
    click(third, mod);
    QCOMPARE(selected().size(), 3);
    QVERIFY(first->isSelected() && second->isSelected() && third->isSelected());
    // The same press on a selected item takes it out again.
    click(second, mod);
    QVERIFY(first->isSelected() && !second->isSelected() && third->isSelected());
}

void tst_PxPlurexMainFormMouse::plainClickReplacesSelection()
{
    PxPageElement *first = make(Formula_, QPointF(60, 60));
    PxPageElement *second = make(Picture, QPointF(400, 60));
    showForm();
    click(first);
    click(second);
    // Comparing the whole list proves both halves: the second item came in and the first went out.
    QCOMPARE(selected(), QList<QGraphicsItem *>{second});
}

void tst_PxPlurexMainFormMouse::launcherButtonPressDoesNotSelect()
{
    auto *launcher = static_cast<PxGraphicsTestItem *>(make(Launcher, QPointF(100, 100)));
    QVERIFY(launcher);
    showForm();
    // The button's rectangle may still be empty right after the window appears. Its centre is used
    // as the target below, so the test polls until there is an area to hit.
    QTRY_VERIFY(!launcher->buttons().first()->m_placeRect.isEmpty());
    pxSaveScreenshot(m_form, QStringLiteral("launcher"));
    QSignalSpy clicked(launcher, &PxGraphicsTestItem::OnButtonClick);
    PxModalDriver driver; // the launcher plays its test in a dialog: close whatever opens
    // Set up before the press, since a modal dialog opened by the press keeps mousePress() from
    // returning until something closes it.
    driver.onDialog(QStringLiteral("QDialog"), [](QWidget *dialog) { dialog->close(); }, 5000);
    // In the launcher's coordinates, as viewportPoint() is called with the launcher.
    const QPointF button = launcher->buttons().first()->m_placeRect.center();
    QVERIFY(!launcher->isSelected());
    // The press is the button's alone: it plays the test and selects nothing.
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, viewportPoint(launcher, button));
    // Counting once after the press and again after the release shows that the press alone emits
    // the signal and the release adds no second one.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!launcher->isSelected());
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, viewportPoint(launcher, button));
    QCOMPARE(clicked.count(), 1);
}

void tst_PxPlurexMainFormMouse::tableCellClickSelectsTable()
{
    auto *table = static_cast<PxGraphicsTableItem *>(make(Table, QPointF(80, 80)));
    showForm();
    m_form->scene->clearSelection();
    // The last of the four cells in a 2 by 2 table, so not the one bodyPoint() aims at. The table
    // must keep at least four cells.
    PxGraphicsTableCellItem *cell = table->cells().at(3);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier,
                      viewportPoint(cell, cell->boundingRect().center()));
    // The press landed on a cell, yet the selection has to report the table that owns it.
    QCOMPARE(selected(), QList<QGraphicsItem *>{table});
    // The cell took the press as text editing does: it holds the focus for typing.
    QCOMPARE(m_form->scene->focusItem(), static_cast<QGraphicsItem *>(cell));
    // The keys are sent to the view, which hands them to the scene's focus item; the text arrives
    // only if the cell really has the focus.
    QTest::keyClicks(m_form->view, QStringLiteral("half"));
    QVERIFY2(cell->toPlainText().contains(QStringLiteral("half")), qPrintable(cell->toPlainText()));
}

void tst_PxPlurexMainFormMouse::reselectAfterReopen_data()
{
    clickSelects_data();
}

void tst_PxPlurexMainFormMouse::reselectAfterReopen()
{
    QFETCH(int, kind);
    QVERIFY(make(Kind(kind), QPointF(120, 140)));
    const QString path = m_files->filePath(QStringLiteral("lesson.pxf"));
    QCOMPARE(m_form->projectsManager->saveDocument(m_doc, path, PxProjectsManager::NativeFile, false), 0);

    // A second window opens the saved file, as the teacher does the next day.
    delete m_form;
    // Assigned back to m_form so that the helpers and cleanup() work on the new window. The page
    // is then asked from the new window's manager, as m_page is not updated here.
    m_form = new PxPlurexMainForm(nullptr, m_data->path());
    m_form->resize(1000, 700);
    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    PxGraphicsPageItem *page = m_form->projectsManager->currentPage();
    QVERIFY(page);
    QList<PxPageElement *> items;
    for (QGraphicsItem *child : page->childItems()) {
        // Children of the page that are not page elements are passed over, so the count below
        // covers only what was saved.
        if (auto *element = dynamic_cast<PxPageElement *>(child))
            items << element;
    }
    QCOMPARE(items.size(), 1);
    showForm();
    m_form->scene->clearSelection();

    click(items.first());
    QCOMPARE(selected(), QList<QGraphicsItem *>{items.first()});
}

// ---- Dragging ----------------------------------------------------------------------

void tst_PxPlurexMainFormMouse::dragMovesAndUndoRestores_data()
{
    // selectFirst separates a press that has to select and drag in one gesture from a drag of an
    // item that is already selected.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("selectFirst");
    QTest::newRow("formula, unselected") << int(Formula_) << false;
    QTest::newRow("formula, selected") << int(Formula_) << true;
    QTest::newRow("text, unselected") << int(Text) << false;
    QTest::newRow("table, unselected") << int(Table) << false;
    QTest::newRow("table, selected") << int(Table) << true;
    QTest::newRow("test launcher, unselected") << int(Launcher) << false;
}

void tst_PxPlurexMainFormMouse::dragMovesAndUndoRestores()
{
    QFETCH(int, kind);
    QFETCH(bool, selectFirst);
    PxPageElement *item = make(Kind(kind), QPointF(100, 120));
    showForm();
    m_form->scene->clearSelection();
    if (selectFirst)
        click(item);
    // Both values are taken after the optional click, so the checks below measure the drag alone.
    const QPointF start = item->pos();
    const int steps = m_page->undoStack->count();

    const QPoint from = viewportPoint(item, dragPoint(item));
    const QPoint by(60, 40);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The offset is multiplied before it is divided, giving (15, 10), (30, 20), (45, 30) and (60,
    // 40). The release repeats the last point and so adds no distance.
    for (int i = 1; i <= 4; ++i)
        moveTo(from + by * i / 4, Qt::LeftButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, from + by);

    // Viewport pixels per page unit. At a scale of 0.5 the drag of (60, 40) pixels moves the item
    // by (120, 80). Using m11() for both axes assumes a view that is scaled evenly and not
    // rotated.
    const qreal scale = m_form->view->transform().m11() * m_page->scale();
    QCOMPARE(item->pos(), start + QPointF(by) / scale);
    QVERIFY(item->isSelected());
    // The four moves must end up as a single undo step, or one undo would bring the item back only
    // part of the way.
    QCOMPARE(m_page->undoStack->count(), steps + 1);

    m_form->onActionById(135); // undo
    QCOMPARE(item->pos(), start);
}

void tst_PxPlurexMainFormMouse::dragOfSelectionIsOneStep_data()
{
    // The first selectedCount items get selected, and grabbed is an index into the same list. It
    // has to stay below selectedCount, or the drag would start on an unselected item.
    QTest::addColumn<int>("selectedCount");
    QTest::addColumn<int>("grabbed");
    QTest::newRow("three selected, drag the first") << 3 << 0;
    QTest::newRow("three selected, drag the last") << 3 << 2;
    QTest::newRow("two of three selected") << 2 << 1;
}

// Items selected with Ctrl and dragged together come back together with one undo.
void tst_PxPlurexMainFormMouse::dragOfSelectionIsOneStep()
{
    QFETCH(int, selectedCount);
    QFETCH(int, grabbed);
    const QList<PxPageElement *> items = {make(Formula_, QPointF(60, 60)), make(Picture, QPointF(400, 60)),
                                          make(Text, QPointF(60, 300))};
    showForm();
    m_form->scene->clearSelection();
    QList<QPointF> starts;
    for (int i = 0; i < items.size(); ++i) {
        // Recorded for the unselected items as well, because the test also checks that those stay
        // put.
        starts << items.at(i)->pos();
        if (i < selectedCount)
            click(items.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    QCOMPARE(selected().size(), selectedCount);
    const int steps = m_page->undoStack->count();

    PxPageElement *dragged = items.at(grabbed);
    const QPoint from = viewportPoint(dragged, dragPoint(dragged));
    // A quarter of this is 12.5 by 7.5, which rounds to whole pixels. Each point is counted from
    // the start and not from the previous one, so the fourth is exactly (50, 30).
    const QPoint by(50, 30);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i)
        moveTo(from + by * i / 4, Qt::LeftButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, from + by);

    const qreal scale = m_form->view->transform().m11() * m_page->scale();
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.at(i)->pos(), i < selectedCount ? starts.at(i) + QPointF(by) / scale : starts.at(i));
    QCOMPARE(selected().size(), selectedCount);
    QCOMPARE(m_page->undoStack->count(), steps + 1);

    m_form->onActionById(135); // undo
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.at(i)->pos(), starts.at(i));
    // The count is expected to fall back too, which shows that the whole drag was one step and
    // that an undone step is no longer counted.
    QCOMPARE(m_page->undoStack->count(), steps);
}

// ---- Double clicks -----------------------------------------------------------------

void tst_PxPlurexMainFormMouse::doubleClickTextAndType()
{
    auto *text = static_cast<PxGtaphicsTextItem *>(make(Text, QPointF(80, 80)));
    showForm();
    m_form->scene->clearSelection();
    // Used for the double click and for the single click after it, so both hit the same spot.
    const QPoint at = viewportPoint(text, QPointF(4, 8)); // before the first word

    doubleClick(at);
    QVERIFY(text->isSelected());
    QVERIFY(text->m_textItem->textInteractionFlags() & Qt::TextEditable);
    // A click at the start of the text puts the cursor there; typing goes in.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::keyClicks(m_form->view, QStringLiteral("Two "));
    QVERIFY2(text->m_textItem->toPlainText().contains(QStringLiteral("Two ")),
             qPrintable(text->m_textItem->toPlainText()));
    // The old words must survive: typing has to insert at the cursor, not replace a word the
    // double click may have left selected.
    QVERIFY(text->m_textItem->toPlainText().contains(QStringLiteral("parts of a whole")));
    QVERIFY(text->isSelected());
}

void tst_PxPlurexMainFormMouse::doubleClickFormulaOpensEditor()
{
    PxPageElement *formula = make(Formula_, QPointF(80, 80));
    showForm();
    m_form->scene->clearSelection();
    PxModalDriver driver;
    QString shown;
    // The handler runs while doubleClick() is still waiting inside the dialog's event loop. It
    // copies the text first and then closes the dialog, which lets doubleClick() return. If the
    // edit field is not found, the text stays empty and the comparison below fails.
    driver.onDialog(
        QStringLiteral("PxAddFormulaDlg"),
        [&shown](QWidget *dialog) {
            if (auto *edit = dialog->findChild<QTextEdit *>(QStringLiteral("formulaEdit")))
                shown = edit->toPlainText();
            dialog->close();
        },
        10000);
    doubleClick(viewportPoint(formula, bodyPoint(formula)));
    QVERIFY(driver.handled());
    QCOMPARE(shown, QString::fromLatin1(Formula));
    QVERIFY(formula->isSelected());
}

// Supplies main() with a QApplication. The .moc file is included below because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(tst_PxPlurexMainFormMouse)
#include "tst_pxplurexmainformmouse.moc"
