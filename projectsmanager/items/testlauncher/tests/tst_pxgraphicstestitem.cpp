/*
 * Exercises a launcher item, a caption with a button under it that stands for a test file, from
 * its initial state and layout to mouse and key input, scenario events and its saved XML. Tests
 * that aim at the button paint the scene first, because painting fills in the rectangle that
 * presses are matched against, and then send events and check signals, selection and position.
 * Saving goes through saved(), which writes the item under a new Page element, and reading back
 * goes through the item's reconstruct(). The tests build their own items and share just the work
 * directory with the button's picture.
 */
#include <QDomDocument>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "items/audio/pxgraphicspromenubutton.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxgraphicsscene.h"
#include "pxitemtesthelpers.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxplainpageitem.h"
#include "pxtestworkdir.h"


namespace {

// Away from the scene's origin, so that mixing up item and scene coordinates shows as a missed hit
// or a wrong position.
const QPointF ItemPos(100, 100);

// Saves item under a new Page element and returns the element it wrote there, or a null element if
// it wrote none. Callers pass a fresh doc, so that Page becomes its root; roundTrip relies on that
// when it reads the text back.
QDomElement saved(PxGraphicsTestItem &item, QDomDocument &doc, const QString &folder)
{
    QDomElement page = doc.createElement("Page");
    doc.appendChild(page);
    item.save(folder, doc, page);
    return page.firstChildElement();
}

// The editor's scene (it selects on a press) shown active in view, one to one.
void showStage(QGraphicsScene &scene, QGraphicsView &view)
{
    // With the scene as large as the frameless view and aligned to its top left corner, nothing
    // scrolls and scene coordinates equal viewport pixels.
    scene.setSceneRect(0, 0, 800, 600);
    view.setScene(&scene);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(800, 600);
    view.show();
    // Items take keyboard focus only in an active scene. Sending the activation directly spares
    // the tests from depending on a window system that may not activate the window.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&scene, &activation);
}

} // namespace

// QtTest runs the private slots in the order of their declaration; one ending in _data fills the
// table for the slot it is named after, which then runs once per row. A new test therefore needs
// its declaration here as well as its body.
class tst_PxGraphicsTestItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void newLauncher();
    void buttonIconMasksWhite();
    void pressesBeforePaintMissButton();
    void pressOnButton_data();
    void pressOnButton();
    void hoverOverButton();
    void buttonInsideLauncher();
    void pressBesideButtonReachesPageElement();
    void doubleClick_data();
    void doubleClick();
    void captionEditing_data();
    void captionEditing();
    void shownLessonLauncher();
    void captionFitsHeight();
    void resultFiresScenario_data();
    void resultFiresScenario();
    void newFileClearsPassed();
    void roundTrip();
    void plainTextsAppliedUnchanged();
    void defaultsWhenAbsent();
    void otherElementUntouched();
    void saveKeepsFileInFolder();
    void saveWithoutTestFile();

private:
    // A member, so that it exists before the first launcher is built and lasts until the last
    // test: the button has its picture as soon as the launcher is constructed.
    PxTestWorkDir m_workDir; // skins/test_button.png
};

void tst_PxGraphicsTestItem::initTestCase()
{
    // When a check fails in initTestCase, QtTest runs none of the other tests.
    QVERIFY(m_workDir.isValid());
    // QSignalSpy can record a signal argument only if its type is known to the meta-type system;
    // pressOnButton reads the clicked item back out of the spy.
    qRegisterMetaType<QGraphicsItem *>();
}

void tst_PxGraphicsTestItem::newLauncher()
{
    PxGraphicsTestItem item("/tests/quiz.pxf");
    // Custom items number their types from QGraphicsItem::UserType, which is 65536, so this one is
    // UserType + 58.
    QCOMPARE(item.type(), 65594);
    QCOMPARE(item.size(), QSizeF(200, 100));
    QCOMPARE(item.resFileName(), QString("/tests/quiz.pxf"));
    QCOMPARE(item.caption()->m_textItem->toPlainText(), QString("Test description"));
    QCOMPARE(item.caption()->pos(), QPointF(20, 20));
    QCOMPARE(item.caption()->parentItem(), &item);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsSelectable);
    QVERIFY(item.flags() & QGraphicsItem::ItemIsMovable);
    // The caption must not be selectable or movable by itself, or a press on it could drag it out
    // of the launcher instead of acting on the launcher as a whole.
    QVERIFY(!(item.caption()->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable)));
    QVERIFY(!item.isResizable());
    QVERIFY(!item.isPassed());
    QVERIFY(item.buttonText().isEmpty());
    QCOMPARE(item.buttons().size(), 1);
    PxGraphicsProMenuButton *button = item.buttons().first();
    // The same 1 that pressOnButton expects as the second argument of OnButtonClick.
    QCOMPARE(int(button->m_type), 1);
    QVERIFY(!button->m_twoState);
    QCOMPARE(QRectF(*button), QRectF(0, 0, 160, 36)); // the picture's size: room for the handles either side
    QVERIFY(item.getEventsList().contains("onTestPassed"));
}

void tst_PxGraphicsTestItem::buttonIconMasksWhite()
{
    // Braces are needed here: with round brackets, item(QString()) would declare a function rather
    // than an object.
    PxGraphicsTestItem item{QString()};
    const QImage icon = item.buttons().first()->m_pixmap.toImage();
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);      // the white corner is masked out
    // Halfway down the 36 pixel high picture and well inside its 160 pixel width.
    QVERIFY(qAlpha(icon.pixel(100, 18)) > 0); // the face is drawn
}

// Until the launcher has been painted its button has no place, so a press hits no button wherever
// it lands. There is deliberately no renderScene() call in this test.
void tst_PxGraphicsTestItem::pressesBeforePaintMissButton()
{
    PxTestStage stage;
    auto *item = new PxGraphicsTestItem(QString{});
    // The scene owns the item from here on and deletes it, so the tests that do this never delete
    // it themselves.
    stage.scene.addItem(item);
    item->setPos(ItemPos);
    QSignalSpy clicks(item, &PxGraphicsTestItem::OnButtonClick);
    // Halfway across the 200 by 100 launcher and in its lower part, under the caption.
    sendMouse(stage.view, QEvent::MouseButtonPress, item->mapToScene(QPointF(100, 80)), Qt::LeftButton,
              Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(item->buttons().first()->m_placeRect.isEmpty());
}

// Either mouse button works the launcher's button, and the left one does so in a lesson that is
// shown rather than edited too.
void tst_PxGraphicsTestItem::pressOnButton_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("editable");
    QTest::newRow("left") << int(Qt::LeftButton) << true;
    QTest::newRow("right") << int(Qt::RightButton) << true;
    QTest::newRow("left in a shown lesson") << int(Qt::LeftButton) << false;
}

// The click is reported on the press, without waiting for the release, and the press stops there:
// it neither selects the launcher nor begins to move it.
void tst_PxGraphicsTestItem::pressOnButton()
{
    QFETCH(int, button);
    QFETCH(bool, editable);
    PxTestStage stage;
    auto *item = new PxGraphicsTestItem(QString{});
    stage.scene.addItem(item);
    item->setPos(ItemPos);
    item->setCaptionText("Quiz"); // fits the launcher around its button
    item->setEditableMode(editable);
    // Has to come after the caption and the mode are set and before m_placeRect is read, since the
    // button's place is worked out while painting.
    renderScene(stage.scene);
    const QRectF place = item->buttons().first()->m_placeRect;
    QVERIFY(!place.isEmpty());
    QSignalSpy clicks(item, &PxGraphicsTestItem::OnButtonClick);
    const Qt::MouseButton mouse = Qt::MouseButton(button);
    sendMouse(stage.view, QEvent::MouseButtonPress, item->mapToScene(place.center()), mouse, mouse);
    QCOMPARE(clicks.count(), 1);
    // The launcher is handed over as a QGraphicsItem pointer. The cast brings both sides to that
    // type, which QCOMPARE requires, and adjusts the address if that base is not the first one.
    QCOMPARE(clicks.first().at(0).value<QGraphicsItem *>(), static_cast<QGraphicsItem *>(item));
    QCOMPARE(clicks.first().at(1).value<char>(), char(1));
    QVERIFY(!item->isSelected());
    // On a release the button is no longer among those held, hence NoButton. The position is
    // compared after it, so that a move begun by the press would show.
    sendMouse(stage.view, QEvent::MouseButtonRelease, item->mapToScene(place.center()), mouse, Qt::NoButton);
    QCOMPARE(item->pos(), ItemPos);
}

void tst_PxGraphicsTestItem::hoverOverButton()
{
    PxTestStage stage;
    auto *item = new PxGraphicsTestItem(QString{});
    stage.scene.addItem(item);
    item->setPos(ItemPos);
    item->setCaptionText("Quiz");
    renderScene(stage.scene);
    // Starting beside the button makes the next hover a crossing inside the launcher, not an entry
    // into it; the cursor has to change on the way in and change back on the way out.
    hover(stage.view, item->mapToScene(QPointF(5, 5)));
    hover(stage.view, item->mapToScene(item->buttons().first()->m_placeRect.center()));
    QCOMPARE(item->cursor().shape(), Qt::PointingHandCursor);
    hover(stage.view, item->mapToScene(QPointF(5, 5)));
    QCOMPARE(item->cursor().shape(), Qt::OpenHandCursor);
}

// The button is centred on the bounding rectangle, handles included, yet
// measured from the item's edge: its picture must leave room for that.
void tst_PxGraphicsTestItem::buttonInsideLauncher()
{
    PxTestStage stage;
    auto *item = new PxGraphicsTestItem(QString{});
    stage.scene.addItem(item);
    item->setPos(ItemPos);
    item->setCaptionText("Quiz");
    renderScene(stage.scene);
    const QRectF place = item->buttons().first()->m_placeRect;
    QVERIFY(!place.isEmpty());
    // m_placeRect is in the launcher's own coordinates, so the frame starts at 0, 0 and leaves out
    // the handles that the bounding rectangle adds around it.
    const QRectF frame(QPointF(0, 0), item->size());
    QVERIFY2(frame.contains(place), qPrintable(QStringLiteral("button %1..%2 in a launcher 0..%3")
                                                  .arg(place.left()).arg(place.right()).arg(frame.width())));
    // What shows of the button (its white is masked out) sits in the middle.
    const QImage icon = item->buttons().first()->m_pixmap.toImage();
    // Scans the middle row of the picture for its first and last visible column. The starting
    // values are out of range on purpose: a row with nothing visible leaves last below first,
    // which fails the check after the loop.
    int first = icon.width();
    int last = -1;
    for (int x = 0; x < icon.width(); ++x) {
        if (qAlpha(icon.pixel(x, icon.height() / 2)) > 0) {
            first = qMin(first, x);
            last = x;
        }
    }
    QVERIFY(last >= first);
    // Column x covers x to x + 1, hence the + 1. With visible columns 10 to 149 the middle is (10
    // + 149 + 1) / 2 = 80, and a button placed at 20 puts it at 100, the middle of a launcher 200
    // wide. One pixel of difference is allowed for rounding.
    QVERIFY(qAbs(place.left() + (first + last + 1) / 2.0 - frame.width() / 2) <= 1.0);
}

// A press that misses the button must go on to the page element, which moves the launcher. The
// point 5, 5 is clear of the button and also of the caption, which starts at 20, 20.
void tst_PxGraphicsTestItem::pressBesideButtonReachesPageElement()
{
    PxTestStage stage;
    auto *item = new PxGraphicsTestItem(QString{});
    stage.scene.addItem(item);
    item->setPos(ItemPos);
    item->setSelected(true);
    renderScene(stage.scene);
    QSignalSpy clicks(item, &PxGraphicsTestItem::OnButtonClick);
    drag(stage.view, item->mapToScene(QPointF(5, 5)), item->mapToScene(QPointF(35, 25)));
    QCOMPARE(clicks.count(), 0);
    // From 5, 5 to 35, 25 is a shift of 30, 20, so the launcher ends at 130, 120.
    QCOMPARE(item->pos(), ItemPos + QPointF(30, 20));
}

void tst_PxGraphicsTestItem::doubleClick_data()
{
    QTest::addColumn<QPointF>("at"); // in the launcher
    QTest::addColumn<bool>("selected");
    // The caption sits at 20, 20 in the launcher, so 24, 24 is just inside it, while 5, 5 is above
    // and to the left of it.
    QTest::newRow("on the caption") << QPointF(24, 24) << true;
    QTest::newRow("on the caption, launcher not selected") << QPointF(24, 24) << false;
    QTest::newRow("beside the caption") << QPointF(5, 5) << true;
    QTest::newRow("beside the caption, launcher not selected") << QPointF(5, 5) << false;
}

// A double-click anywhere on a launcher being edited is the page element's: the window
// asks for another test file. The caption is left as it was, even once the time for a
// second click has passed.
void tst_PxGraphicsTestItem::doubleClick()
{
    QFETCH(QPointF, at);
    QFETCH(bool, selected);
    PxGraphicsScene scene;
    QGraphicsView view;
    showStage(scene, view);
    auto *item = new PxGraphicsTestItem(QString{});
    scene.addItem(item);
    item->setPos(ItemPos);
    item->setSelected(selected);
    renderScene(scene);
    QSignalSpy pageElement(item, &PxPageElement::pageElementEnterEditMode);
    const QPoint point = view.mapFromScene(item->mapToScene(at));
    // A real double-click begins with a plain click. On the caption of a selected launcher that
    // click alone would start the editing, so this is the case where the second click has to call
    // it off.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(pageElement.count(), 1);
    // Holds for the rows that start unselected as well, because the first click selects the
    // launcher.
    QVERIFY(item->isSelected());
    // An edit put off until no second click can follow would show only after the interval; twice
    // its length leaves room for a late timer.
    QTest::qWait(2 * QApplication::doubleClickInterval());
    QVERIFY(!(item->caption()->m_textItem->textInteractionFlags() & Qt::TextEditable));
    QVERIFY(!item->isEditModeEnabled());
    QCOMPARE(item->pos(), ItemPos);
}

// The column at matters to the click rows alone, since F2 goes to the item with the focus. The
// last column tells whether the gesture should open the caption for editing.
void tst_PxGraphicsTestItem::captionEditing_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("edits");
    QTest::newRow("click on the caption of the selected launcher") << "click" << true << QPointF(24, 24) << true;
    QTest::newRow("click on the caption selects the launcher only") << "click" << false << QPointF(24, 24) << false;
    QTest::newRow("click beside the caption") << "click" << true << QPointF(5, 5) << false;
    QTest::newRow("F2 on the selected launcher") << "F2" << true << QPointF(24, 24) << true;
    QTest::newRow("F2 on a launcher not selected") << "F2" << false << QPointF(24, 24) << false;
}

// The caption is edited from a click on it once its launcher is selected (when no second
// click follows) or from F2; the keys then reach the caption. Deselecting the launcher ends
// the editing.
void tst_PxGraphicsTestItem::captionEditing()
{
    QFETCH(QString, gesture);
    QFETCH(bool, selected);
    QFETCH(QPointF, at);
    QFETCH(bool, edits);
    PxGraphicsScene scene;
    QGraphicsView view;
    showStage(scene, view);
    auto *item = new PxGraphicsTestItem(QString{});
    scene.addItem(item);
    item->setPos(ItemPos);
    item->setCaptionText("Quiz on fractions");
    item->setSelected(selected);
    renderScene(scene);
    QSignalSpy pageElement(item, &PxPageElement::pageElementEnterEditMode);
    const QPoint point = view.mapFromScene(item->mapToScene(at));
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QVERIFY(item->isSelected());
    } else {
        // The launcher gets the focus in both F2 rows, so the key reaches it either way and the
        // selection alone decides whether editing starts.
        item->setFocus();
        QTest::keyClick(view.viewport(), Qt::Key_F2);
    }
    PxGtaphicsTextItemPrivate *text = item->caption()->m_textItem;
    if (edits) {
        // Polls, because after a click the editing starts only when the double-click time has run
        // out.
        QTRY_VERIFY(text->textInteractionFlags() & Qt::TextEditable);
    } else {
        // There is no change to poll for when nothing should happen, so this waits until a late
        // start would have shown.
        QTest::qWait(2 * QApplication::doubleClickInterval());
        QVERIFY(!(text->textInteractionFlags() & Qt::TextEditable));
        return;
    }
    QVERIFY(text->hasFocus());
    QCOMPARE(pageElement.count(), 0);
    // The keys are sent to the view, so they arrive in the caption only if it holds the scene's
    // focus. The capital Z is not in "Quiz on fractions", whose own z is small, so finding it
    // proves that the key was typed in.
    QTest::keyClicks(view.viewport(), "Z");
    QVERIFY2(text->toPlainText().contains(QLatin1Char('Z')), qPrintable(text->toPlainText()));
    QCOMPARE(item->pos(), ItemPos);

    // Inside the 800 by 600 scene but far from the launcher. A press on an empty place clears the
    // scene's selection, and losing the selection is what must end the editing.
    const QPoint empty = view.mapFromScene(QPointF(700, 550));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    QVERIFY(!item->isSelected());
    QVERIFY(!(text->textInteractionFlags() & Qt::TextEditable));
    QVERIFY(!text->hasFocus());
    QVERIFY(!text->m_isEditing);
}

// The caption follows the launcher's mode but must never gain flags of its own. The switch back to
// editing is the risky step, as it could make the caption selectable and movable along with the
// launcher, so its flags are checked again after it.
void tst_PxGraphicsTestItem::shownLessonLauncher()
{
    PxGraphicsTestItem item{QString()};
    item.setEditableMode(false);
    QVERIFY(!(item.flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable)));
    QVERIFY(!item.caption()->isEditableMode());
    QVERIFY(!(item.caption()->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable)));
    item.setEditableMode(true);
    QVERIFY(!(item.caption()->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable)));
}

void tst_PxGraphicsTestItem::captionFitsHeight()
{
    PxGraphicsTestItem item{QString()};
    item.setCaptionText("<p>One line</p>");
    const qreal small = item.caption()->boundingRect().height();
    // The height follows the caption: its own height, 50 of spacing and the 36 of the button's
    // picture. A caption 24 high would give 24 + 50 + 36 = 110.
    QCOMPARE(item.size().height(), small + 50 + 36);
    item.setCaptionText("<p>One</p><p>Two</p><p>Three</p><p>Four</p><p>Five</p>");
    const qreal tall = item.caption()->boundingRect().height();
    QVERIFY(tall > small);
    QCOMPARE(item.size().height(), tall + 50 + 36);
    // A longer caption makes the launcher taller, never wider.
    QCOMPARE(item.size().width(), 200.0);
}

void tst_PxGraphicsTestItem::resultFiresScenario_data()
{
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("otherEvent");
    QTest::newRow("passed sets the next page passed") << true << "onTestPassed" << "setPass" << "onTestFailed";
    QTest::newRow("failed locks the next page") << false << "onTestFailed" << "setLock" << "onTestPassed";
}

// Setting the result on the launcher must fire the event of that result and not the opposite one.
// The actions find their page by its unique id, so the effect shows on the next page although the
// launcher lies on the first.
void tst_PxGraphicsTestItem::resultFiresScenario()
{
    QFETCH(bool, passed);
    QFETCH(QString, event);
    QFETCH(QString, action);
    QFETCH(QString, otherEvent);

    QTemporaryDir work;
    PxProjectsManager manager(work.path(), true);
    PxDocument *doc = manager.createDocument("D", false);
    PxGraphicsPageItem *first = manager.createPage(doc, "First", QSizeF(800, 600), "", true);
    PxGraphicsPageItem *next = manager.createPage(doc, "Next", QSizeF(800, 600), "", true);
    next->setUnPass(false);
    next->setUnLock(false);
    manager.setCurrentElement(first);
    // As a child of the first page the launcher belongs to that page, which deletes it.
    auto *item = new PxGraphicsTestItem(QString(), first);

    // The wanted event acts on the next page; the other one would do both.
    auto *wanted = new PxScenarioEventElement(event);
    wanted->addAction(new PxScenarioActionElement(next->uniqueId(), "", PxScenarioActionElement::Other, action));
    // In the failed row, carrying out this Self action would make the next page passed and break
    // the check on isPassed() below.
    wanted->addAction(new PxScenarioActionElement(next->uniqueId(), "", PxScenarioActionElement::Self, "setPass"));
    item->addScenarioEvent(wanted);
    auto *unwanted = new PxScenarioEventElement(otherEvent);
    unwanted->addAction(new PxScenarioActionElement(next->uniqueId(), "", PxScenarioActionElement::Other, "setPass"));
    unwanted->addAction(new PxScenarioActionElement(next->uniqueId(), "", PxScenarioActionElement::Other, "setLock"));
    item->addScenarioEvent(unwanted);

    item->setPassed(passed);
    QCOMPARE(item->isPassed(), passed);
    // A passed test leaves the next page passed and not locked, a failed one locked and not
    // passed. Had both events fired, it would be both, and one of these two checks would fail in
    // either row.
    QCOMPARE(next->isPassed(), passed);
    QCOMPARE(next->isLocked(), !passed);
    QVERIFY(!first->isPassed()); // Self reaches nothing from a launcher
}

// A result belongs to the file it was reached with, so another file starts as not passed. Neither
// path has to exist for this.
void tst_PxGraphicsTestItem::newFileClearsPassed()
{
    PxGraphicsTestItem item{QString()};
    item.setPassed(true);
    QVERIFY(item.isPassed());
    QSignalSpy resource(&item, &PxPageElement::resourceChanged);
    item.setResourceFile("/tests/other.pxf");
    QVERIFY(!item.isPassed());
    QCOMPARE(item.resFileName(), QString("/tests/other.pxf"));
    // Setting the file by this call must not report a changed resource.
    QCOMPARE(resource.count(), 0);
}

// Writes a launcher, reads it into a second one, and writes that again. Comparing the two elements
// catches a value that is written but not read back.
void tst_PxGraphicsTestItem::roundTrip()
{
    QTemporaryDir source;
    QTemporaryDir folder;
    const QString test = source.filePath("quiz.pxf");
    // Any bytes will do, as the test only looks at the file being copied beside the document.
    QVERIFY(writeBytes(test, "PK-test"));
    PxGraphicsTestItem item(test);
    item.setPos(15, 25.5);
    item.setZValue(6);
    item.setButtonText(QString::fromUtf8("Начать тест »"));
    item.setCaptionText(QString::fromUtf8("<p><b>Контрольная</b> работа &amp; quiz</p>"));
    auto *event = new PxScenarioEventElement("onTestPassed");
    event->addAction(new PxScenarioActionElement("page-id", "", PxScenarioActionElement::Other, "setPass"));
    item.addScenarioEvent(event);

    QDomDocument doc;
    QDomElement e = saved(item, doc, folder.path());
    QCOMPARE(e.tagName(), QString("TestObject"));
    QCOMPARE(e.attribute("file_name"), QString("quiz.pxf"));
    QVERIFY(e.hasAttribute("rotate") && e.hasAttribute("opacity"));
    // A launcher writes no effects element, although it does write rotation and opacity.
    QVERIFY(e.firstChildElement("effects").isNull());
    // The button's text is stored as the Base64 of its UTF-8 bytes. Base64 is plain ASCII, so
    // turning it into a string as Latin-1 loses nothing.
    QCOMPARE(e.firstChildElement("buttonText").text(),
             QString::fromLatin1(QString::fromUtf8("Начать тест »").toUtf8().toBase64()));
    QCOMPARE(e.firstChildElement("scenario").firstChildElement().isNull(), false);
    QVERIFY(QFile::exists(folder.filePath("quiz.pxf")));

    // Read back from text, as a document reader would.
    QDomDocument parsed;
    QVERIFY(parsed.setContent(doc.toString()));
    QDomElement read = parsed.documentElement().firstChildElement();
    PxGraphicsTestItem copy{QString()};
    QCOMPARE(copy.reconstruct(folder.path(), read), &copy);
    QCOMPARE(copy.resFileName(), folder.path() + "/quiz.pxf");
    QCOMPARE(copy.pos(), QPointF(15, 25.5));
    QCOMPARE(copy.zValue(), 6.0);
    QCOMPARE(copy.buttonText(), item.buttonText());
    // Qt writes the HTML of a re-read document with more explicit spans: compare the text
    // and its formats.
    QCOMPARE(copy.caption()->m_textItem->toPlainText(), QString::fromUtf8("Контрольная работа & quiz"));
    QTextCursor cursor(copy.caption()->m_textItem->document());
    // charFormat() describes the character before the cursor. The bold first word has 11 letters,
    // so position 2 lies within it, and position 15 is three letters into the second word, after
    // the space.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(15);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
    // The height depends on the caption, so equal sizes also mean that the layout was redone for
    // the text read back.
    QCOMPARE(copy.size(), item.size());

    QDomDocument again;
    QDomElement second = saved(copy, again, folder.path());
    // These two are taken out of both elements, and everything else has to match.
    for (const char *name : {"scenario", "captionText"}) {
        second.removeChild(second.firstChildElement(name));
        e.removeChild(e.firstChildElement(name));
    }
    QVERIFY(sameTree(second, e));
}

// Texts that are not in the form the launcher writes must be taken as they stand. "Go on!" cannot
// be Base64, with its space and exclamation mark, and the caption carries no HTML tags.
void tst_PxGraphicsTestItem::plainTextsAppliedUnchanged()
{
    PxGraphicsTestItem item{QString()};
    QDomDocument doc;
    doc.setContent(QString("<TestObject><captionText>Read the text, then start.</captionText>"
                           "<buttonText>Go on!</buttonText></TestObject>"));
    QDomElement e = doc.documentElement();
    item.reconstruct("/lesson", e);
    QCOMPARE(item.buttonText(), QString("Go on!"));
    QCOMPARE(item.caption()->m_textItem->toPlainText(), QString("Read the text, then start."));
}

// An absent attribute resets its value rather than keeping what the item had: the position goes
// back to 0, 0, the old button text is cleared, and the width becomes 100, not the 200 of a new
// launcher.
void tst_PxGraphicsTestItem::defaultsWhenAbsent()
{
    PxGraphicsTestItem item{QString()};
    item.setPos(40, 40);
    item.setButtonText("old");
    QDomDocument doc;
    doc.setContent(QString("<TestObject rotate='45' opacity='0.5'/>"));
    QDomElement e = doc.documentElement();
    item.reconstruct("/lesson", e);
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.size().width(), 100.0);
    // The folder, a slash and an empty file name.
    QCOMPARE(item.resFileName(), QString("/lesson/"));
    QVERIFY(item.buttonText().isEmpty());
    QVERIFY(item.caption()->m_textItem->toPlainText().isEmpty());
    QCOMPARE(item.rotation(), 0.0); // rotation and opacity are not read back
    QCOMPARE(item.opacity(), 1.0);
}

// The tag decides. A launcher has a position and a file name too, so without a check on the tag
// these attributes would have been taken over. The refusal is a null result, with the item left as
// it was.
void tst_PxGraphicsTestItem::otherElementUntouched()
{
    PxGraphicsTestItem item("/tests/quiz.pxf");
    QDomDocument doc;
    doc.setContent(QString("<TextObject x='9' file_name='b.pxf'/>"));
    QDomElement e = doc.documentElement();
    QVERIFY(!item.reconstruct("/lesson", e));
    QCOMPARE(item.resFileName(), QString("/tests/quiz.pxf"));
    QCOMPARE(item.pos(), QPointF(0, 0));
}

// A file of the same name that is already in the folder wins over the launcher's own. The two
// contents differ, so the bytes read at the end tell which one survived.
void tst_PxGraphicsTestItem::saveKeepsFileInFolder()
{
    QTemporaryDir source;
    QTemporaryDir folder;
    QVERIFY(writeBytes(source.filePath("quiz.pxf"), "new"));
    QVERIFY(writeBytes(folder.filePath("quiz.pxf"), "kept"));
    PxGraphicsTestItem item(source.filePath("quiz.pxf"));
    QDomDocument doc;
    QCOMPARE(saved(item, doc, folder.path()).attribute("file_name"), QString("quiz.pxf"));
    QFile kept(folder.filePath("quiz.pxf"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

// A missing test file does not stop the saving: the element still gets the bare file name, and
// nothing is created in the folder.
void tst_PxGraphicsTestItem::saveWithoutTestFile()
{
    QTemporaryDir folder;
    PxGraphicsTestItem item("/nowhere/missing.pxf");
    QDomDocument doc;
    QCOMPARE(saved(item, doc, folder.path()).attribute("file_name"), QString("missing.pxf"));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Supplies main() with a QApplication, which items that draw text and pixmaps need.
QTEST_MAIN(tst_PxGraphicsTestItem)
#include "tst_pxgraphicstestitem.moc"
