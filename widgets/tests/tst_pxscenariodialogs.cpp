/*
 * Drives the slide scenario dialog, the action dialog it opens and the tree rows behind them, and
 * checks that what is chosen on screen reaches the scenario engine unchanged. The helpers build a
 * small tree of slides, press "+" with an answer prepared for the modal dialog, and turn both the
 * engine and the visible list into strings of one format, so that the two can be compared
 * directly. A test that adds actions fills the dialog with events, action names and the tree, and
 * chooses an event before pressing "+", which opens nothing without one. Actions and cast types
 * are picked by index, so the order of these lists matters. The later tests look at captions,
 * clipped text and window placement in English and Russian.
 */
#include <QComboBox>
#include <QDomDocument>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "pxgraphicsdocumenttreeitem.h"
#include "pxmodaldriver.h"
#include "pxscreenrun.h"
#include "pxscreenshot.h"
#include "pxscenarioactiondlg.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"
#include "pxscenariolistitem.h"
#include "pxscenarioslidedlg.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxwidgetchecks.h"

namespace {

// Tests choose these by position, so the order is part of what they expect: index 2 must stay
// setVisit for the cast type test, and index 3 is the fourth action, the one that hides the slides
// caption.
const QStringList pageActions = {"setPass", "setLock", "setVisit", "setUnPass"};

// A row that tells when it is destroyed.
class CountedRow : public PxGraphicsDocumentTreeItem
{
public:
    // The flag belongs to the caller and must outlive the row, because the destructor writes
    // through the pointer.
    explicit CountedRow(int kind, bool *destroyed) : PxGraphicsDocumentTreeItem(kind), m_destroyed(destroyed) {}
    ~CountedRow() override { *m_destroyed = true; }

private:
    bool *m_destroyed;
};

// Without a parent the caller owns the row; with one, the parent deletes it. The caption differs
// from the id ("caption s3" against "s3"), so a mix-up of the two shows in a comparison.
PxGraphicsDocumentTreeItem *row(int kind, const QString &id, PxGraphicsDocumentTreeItem *parent = nullptr)
{
    auto *item = new PxGraphicsDocumentTreeItem(kind);
    item->elementId = id;
    item->setText(0, QStringLiteral("caption ") + id);
    if (parent)
        parent->addChild(item);
    return item;
}

// A document "doc" with slides s1, s2 (holding s2a) and s3.
PxGraphicsDocumentTreeItem *documentTree()
{
    // The root is the one row that still needs an owner, since the slides are deleted with it.
    // Callers either hand it to a dialog or keep it in a scoped pointer.
    auto *doc = row(PxGraphicsDocumentTreeItem::DocumentRow, "doc");
    row(PxGraphicsDocumentTreeItem::SlideRow, "s1", doc);
    auto *s2 = row(PxGraphicsDocumentTreeItem::SlideRow, "s2", doc);
    row(PxGraphicsDocumentTreeItem::SlideRow, "s2a", s2);
    row(PxGraphicsDocumentTreeItem::SlideRow, "s3", doc);
    return doc;
}

// Gives the parent's id before those of its children, so documentTree() reads doc, s1, s2, s2a,
// s3. A row of another class adds no id, but its children are still visited.
QStringList idsInPreOrder(const QTreeWidgetItem *item)
{
    QStringList ids;
    if (auto *r = dynamic_cast<const PxGraphicsDocumentTreeItem *>(item))
        ids << r->elementId;
    for (int i = 0; i < item->childCount(); ++i)
        ids << idsInPreOrder(item->child(i));
    return ids;
}

// Searches nested rows too and returns the first match, or null when no row has the id. Rows of
// other classes are passed over.
QTreeWidgetItem *findRow(QTreeWidget *tree, const QString &id)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
        auto *r = dynamic_cast<PxGraphicsDocumentTreeItem *>(*it);
        if (r && r->elementId == id)
            return r;
    }
    return nullptr;
}

// Finds a widget at any depth by type and object name. The result is null when the dialog has no
// such widget: shownTexts() relies on that to serve both dialogs, while other callers use the
// pointer at once and need the widget to exist.
template<typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// "name/target/cast" for every action of the event, in order.
QStringList engineActions(const PxScenarioEngine &engine, const QString &event)
{
    // An event the engine doesn't have and an event without actions both give an empty list; a
    // test that must tell them apart asks findEvent() itself. An action without a target leaves
    // the middle part empty, as in "setLock//2".
    QStringList result;
    const PxScenarioEventElement *e = engine.findEvent(event);
    if (!e)
        return result;
    for (const PxScenarioActionElement *a : e->actions())
        result << a->actionName() + '/' + a->archElementId() + '/' + QString::number(a->castType());
    return result;
}

// The same description read from the names the dialog's rows keep, the cast type by its name.
QStringList listedActions(QWidget *dialog)
{
    // The position of a name is its cast type number, Self being 0 and Other 4, which makes the
    // result comparable with engineActions(). A name not in the list gives -1, and so a string
    // that matches no valid action.
    static const QStringList names = {"Self", "AllChilds", "Next", "Prev", "Other"};
    QStringList result;
    auto *list = child<QTreeWidget>(dialog, "actionList");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // The cast is unchecked, so the list may hold nothing but PxScenarioListItem rows.
        auto *r = static_cast<PxScenarioListItem *>(list->topLevelItem(i));
        const QString name = r->data(0, Qt::UserRole).toString();
        result << name + '/' + r->archElementId + '/'
                      + QString::number(names.indexOf(r->data(1, Qt::UserRole).toString()));
        // The name is kept both as item data and as a member. If they differ, this extra entry
        // makes the caller's comparison fail.
        if (name != r->actionName)
            result << "row keeps two names";
    }
    return result;
}

// One prepared answer to the action dialog. It is filled as an aggregate, so {1, -1, "s2"} means
// the second action, the type box untouched, slide s2, and OK, because accept is left at its
// default.
struct ActionChoice
{
    int action;       // index in the action box
    int castType;     // -1 leaves the type box alone
    QString slide;    // empty: no slide chosen
    bool accept = true;
};

// Presses "+" on the slide dialog and answers the action dialog as told.
bool addAction(PxScenarioSlideDlg &dlg, const ActionChoice &choice)
{
    // The answer is registered before "+" is pressed, because the modal dialog has come and gone
    // by the time click() returns and the driver is asked for the outcome.
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxScenarioActionDlg"), [choice](QWidget *d) {
        child<QComboBox>(d, "actionBox")->setCurrentIndex(choice.action);
        // The type is set before the slide, in the order a user has to follow: the tree takes
        // input only under Other.
        if (choice.castType >= 0)
            child<QComboBox>(d, "typeBox")->setCurrentIndex(choice.castType);
        auto *tree = child<QTreeWidget>(d, "treeWidget");
        if (!choice.slide.isEmpty())
            tree->setCurrentItem(findRow(tree, choice.slide));
        child<QPushButton>(d, choice.accept ? "okBtn" : "cancelBtn")->click();
    });
    child<QToolButton>(&dlg, "addActionBtn")->click();
    // True means that the dialog opened and was answered, by Cancel as well as by OK. Whether an
    // action was added has to be checked in the engine.
    return driver.handled() && !driver.timedOut();
}

// Every text the rows of a list or a box show, column by column.
QStringList shownTexts(QWidget *dialog)
{
    // Works on either dialog, as widgets that are not there are skipped. A slide dialog gives one
    // text for an event and two for an action row; an action dialog gives the entries of its two
    // boxes.
    QStringList texts;
    if (auto *events = child<QListWidget>(dialog, "eventList")) {
        for (int i = 0; i < events->count(); ++i)
            texts << events->item(i)->text();
    }
    if (auto *actions = child<QTreeWidget>(dialog, "actionList")) {
        for (int i = 0; i < actions->topLevelItemCount(); ++i)
            texts << actions->topLevelItem(i)->text(0) << actions->topLevelItem(i)->text(1);
    }
    for (const char *name : {"actionBox", "typeBox"}) {
        if (auto *box = child<QComboBox>(dialog, name)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        }
    }
    return texts;
}

// "event: action/cast ..." for every event of the engine as it is saved.
QStringList savedScenario(const PxScenarioEngine &engine)
{
    // Goes through the real save code instead of reading the engine's objects, so the strings show
    // what would be written to the file, for example "onVisit: setUnLock/0".
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("page"));
    engine.save(doc, root);
    QStringList result;
    // The engine puts one element under the root and the events inside it, hence the two steps
    // down. If nothing was written, the null elements end the loop at once and the result is
    // empty.
    for (QDomElement event = root.firstChildElement().firstChildElement(QStringLiteral("event")); !event.isNull();
         event = event.nextSiblingElement(QStringLiteral("event"))) {
        QString line = event.attribute(QStringLiteral("name")) + ':';
        for (QDomElement action = event.firstChildElement(QStringLiteral("action")); !action.isNull();
             action = action.nextSiblingElement(QStringLiteral("action")))
            line += ' ' + action.attribute(QStringLiteral("name")) + '/' + action.attribute(QStringLiteral("castType"));
        result << line;
    }
    return result;
}

// The row becomes current first, because the move and delete buttons act on the current row.
void choose(QWidget *dlg, const char *button, int row)
{
    auto *list = child<QTreeWidget>(dlg, "actionList");
    list->setCurrentItem(list->topLevelItem(row));
    child<QToolButton>(dlg, button)->click();
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a test once for each row
// its _data slot adds.
class tst_PxScenarioDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cloneKeepsSourceOrder();
    void cloneCopiesRowMembers();
    void notActiveRowTakesNoFlags();
    void actionDialogStartsOnSelf();
    void actionDialogTreeFollowsOther();
    void actionDialogOnlySlideRowsSetTheId();
    void actionDialogHidesSlidesCaptionFromFourthAction();
    void otherWithoutSlideCannotBeAccepted();
    void testModeForcesOther();
    void loadEventListReplacesFormRows();
    void noEventChosenOpensNothing();
    void everyCastTypeReachesTheEngine_data();
    void everyCastTypeReachesTheEngine();
    void cancelAddsNothing();
    void addDeleteAndMoveKeepEngineInStep();
    void eventChoiceShowsItsActions();
    void documentRowIsFreedWithTheDialog();
    void captionsShownNamesSaved_data();
    void captionsShownNamesSaved();
    void captionsReadWhole_data();
    void captionsReadWhole();
    void actionDialogCoversItsParent_data();
    void actionDialogCoversItsParent();
    void screenshot();

private:
    // A member rather than a local of initTestCase(), so the working directory object lasts for
    // the whole run.
    PxTestWorkDir m_work;
};

void tst_PxScenarioDialogs::initTestCase()
{
    // A failure here keeps the tests from running at all.
    QVERIFY(m_work.isValid());
}

void tst_PxScenarioDialogs::cloneKeepsSourceOrder()
{
    // The source row s2 holds s2a and, after the next line, a plain row. The copy must keep the
    // slides in order and drop the plain row, so s2 goes from two children to one.
    QScopedPointer<PxGraphicsDocumentTreeItem> doc(documentTree());
    doc->child(1)->addChild(new QTreeWidgetItem(QStringList() << "plain row")); // left out
    QScopedPointer<QTreeWidgetItem> copy(doc->clone());
    QVERIFY(dynamic_cast<PxGraphicsDocumentTreeItem *>(copy.data()));
    QCOMPARE(idsInPreOrder(copy.data()), QStringList({"doc", "s1", "s2", "s2a", "s3"}));
    QCOMPARE(copy->child(1)->childCount(), 1);
    QCOMPARE(copy->child(2)->text(0), QString("caption s3"));
    // A copy starts outside any tree widget, so it can be added to another one, and until then its
    // holder has to delete it.
    QVERIFY(!copy->treeWidget());
}

void tst_PxScenarioDialogs::cloneCopiesRowMembers()
{
    PxGraphicsDocumentTreeItem source(PxGraphicsDocumentTreeItem::SlideRow);
    // No object lives at this address. The test compares the pointer and nothing else, so clone()
    // has to copy it without following it.
    auto *element = reinterpret_cast<QGraphicsItem *>(quintptr(0x1000));
    source.element = element;
    source.elementId = "{slide}";
    source.setNotActive(true);
    source.setData(0, Qt::ToolTipRole, "tip");
    QScopedPointer<PxGraphicsDocumentTreeItem> copy(static_cast<PxGraphicsDocumentTreeItem *>(source.clone()));
    QCOMPARE(copy->element, element);
    QCOMPARE(copy->elementId, QString("{slide}"));
    QCOMPARE(copy->kind, int(PxGraphicsDocumentTreeItem::SlideRow));
    QCOMPARE(copy->isActive(), false);
    // Being not active must survive the copy in both forms, the state that isActive() reports and
    // the empty item flags.
    QCOMPARE(copy->flags(), Qt::ItemFlags());
    QCOMPARE(copy->data(0, Qt::ToolTipRole).toString(), QString("tip"));
    // The kind of row is kept apart from Qt's own item type, which stays at the default 0 even for
    // a slide row.
    QCOMPARE(copy->type(), 0);
}

void tst_PxScenarioDialogs::notActiveRowTakesNoFlags()
{
    PxGraphicsDocumentTreeItem item(PxGraphicsDocumentTreeItem::DocumentRow);
    QVERIFY(item.isActive());
    QVERIFY(!item.element);
    QVERIFY(item.elementId.isEmpty());
    item.setNotActive(true);
    // With no flags the row can be neither selected nor used. Making it active again must restore
    // the set below, which does not include ItemIsDropEnabled.
    QCOMPARE(item.flags(), Qt::ItemFlags());
    item.setNotActive(false);
    QVERIFY(item.isActive());
    QCOMPARE(item.flags(), Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable
                               | Qt::ItemIsEnabled);
}

void tst_PxScenarioDialogs::actionDialogStartsOnSelf()
{
    // A new dialog stands on Self, where no slide is needed, so its tree is disabled and OK is
    // available once actions are loaded.
    PxScenarioActionDlg dlg;
    QCOMPARE(dlg.castType, 0);
    QVERIFY(dlg.actionName.isEmpty());
    QVERIFY(dlg.slideId.isEmpty());
    QVERIFY(!child<QTreeWidget>(&dlg, "treeWidget")->isEnabled());
    QVERIFY(child<QComboBox>(&dlg, "typeBox")->isEnabled());
    QCOMPARE(child<QComboBox>(&dlg, "typeBox")->currentText(), QString("This object"));
    // Filling the box selects its first entry, and that must reach actionName as well. Otherwise a
    // user who accepts the first action without touching the box would get an empty name.
    dlg.loadActionBox(pageActions);
    QCOMPARE(dlg.actionName, QString("setPass"));
    QCOMPARE(child<QComboBox>(&dlg, "actionBox")->currentText(), QString("Mark as passed"));
    QVERIFY(child<QPushButton>(&dlg, "okBtn")->isEnabled());
}

void tst_PxScenarioDialogs::actionDialogTreeFollowsOther()
{
    PxScenarioActionDlg dlg;
    dlg.addTreeItem(documentTree());
    auto *type = child<QComboBox>(&dlg, "typeBox");
    auto *tree = child<QTreeWidget>(&dlg, "treeWidget");
    // Index 4 is Other. The positions in the type box equal the cast type numbers, which is why
    // castType can be compared with the index.
    type->setCurrentIndex(4);
    QVERIFY(tree->isEnabled());
    QCOMPARE(dlg.castType, 4);
    tree->setCurrentItem(findRow(tree, "s3"));
    QCOMPARE(dlg.slideId, QString("s3"));
    type->setCurrentIndex(2);
    QVERIFY(!tree->isEnabled());
    QCOMPARE(dlg.castType, 2);
    // Leaving Other keeps the slide chosen before, so a filled slideId alone doesn't mean that the
    // action has a slide as its target; castType has to be read with it.
    QCOMPARE(dlg.slideId, QString("s3")); // kept
}

void tst_PxScenarioDialogs::actionDialogOnlySlideRowsSetTheId()
{
    PxScenarioActionDlg dlg;
    dlg.addTreeItem(documentTree());
    auto *tree = child<QTreeWidget>(&dlg, "treeWidget");
    child<QComboBox>(&dlg, "typeBox")->setCurrentIndex(4);
    tree->setCurrentItem(findRow(tree, "s2a"));
    QCOMPARE(dlg.slideId, QString("s2a"));
    tree->setCurrentItem(findRow(tree, "doc"));
    // Three cases are told apart here: a slide row sets the id, a document row leaves the earlier
    // id as it was, and having no current row clears it.
    QCOMPARE(dlg.slideId, QString("s2a"));
    tree->setCurrentItem(nullptr);
    QVERIFY(dlg.slideId.isEmpty());
}

void tst_PxScenarioDialogs::actionDialogHidesSlidesCaptionFromFourthAction()
{
    PxScenarioActionDlg dlg;
    dlg.loadActionBox(pageActions);
    auto *caption = child<QLabel>(&dlg, "label_2");
    // isHidden() is used because the dialog is never shown: isVisible() would be false for the
    // label whether or not the dialog had hidden it.
    QVERIFY(!caption->isHidden());
    child<QComboBox>(&dlg, "actionBox")->setCurrentIndex(3);
    QVERIFY(caption->isHidden());
    QCOMPARE(dlg.actionName, QString("setUnPass"));
    // Going back from index 3 to 1 must show the caption again, so the dialog has to decide on
    // each change and not just hide it once.
    child<QComboBox>(&dlg, "actionBox")->setCurrentIndex(1);
    QVERIFY(!caption->isHidden());
}

void tst_PxScenarioDialogs::otherWithoutSlideCannotBeAccepted()
{
    PxScenarioActionDlg dlg;
    dlg.addTreeItem(documentTree());
    dlg.loadActionBox(pageActions);
    bool refusedWithoutSlide = false;
    bool refusedOnDocumentRow = false;
    PxModalDriver driver;
    // The lambda runs inside exec() below, while the captured locals are still alive.
    driver.onDialog(QStringLiteral("PxScenarioActionDlg"), [&](QWidget *d) {
        child<QComboBox>(d, "typeBox")->setCurrentIndex(4);
        auto *ok = child<QPushButton>(d, "okBtn");
        ok->click();
        // Clicking a disabled button does nothing, so the click alone would not show that the
        // dialog itself refuses. Calling the slot by name goes past the button, as other ways of
        // accepting do.
        QMetaObject::invokeMethod(d, "accept");
        refusedWithoutSlide = d->isVisible() && !ok->isEnabled();
        auto *tree = child<QTreeWidget>(d, "treeWidget");
        tree->setCurrentItem(findRow(tree, "doc")); // a document row is no target
        QMetaObject::invokeMethod(d, "accept");
        // No slide was chosen before the document row, so there is still no id and the dialog must
        // stay open. Choosing s1 then lets the same dialog be accepted.
        refusedOnDocumentRow = d->isVisible();
        tree->setCurrentItem(findRow(tree, "s1"));
        ok->click();
    });
    // exec() returns 1, QDialog::Accepted, from the last click. Had an earlier attempt closed the
    // dialog, the flag set after it would be false.
    QCOMPARE(dlg.exec(), 1);
    QVERIFY(refusedWithoutSlide);
    QVERIFY(refusedOnDocumentRow);
    QCOMPARE(dlg.slideId, QString("s1"));
    QCOMPARE(dlg.castType, 4);
}

void tst_PxScenarioDialogs::testModeForcesOther()
{
    PxScenarioActionDlg dlg;
    dlg.addTreeItem(documentTree());
    // Test mode fixes the type at Other and locks the box. As no slide is chosen yet, OK is
    // disabled from the start.
    dlg.setTestMode();
    auto *type = child<QComboBox>(&dlg, "typeBox");
    QCOMPARE(type->currentIndex(), 4);
    QVERIFY(!type->isEnabled());
    QCOMPARE(dlg.castType, 4);
    QVERIFY(child<QTreeWidget>(&dlg, "treeWidget")->isEnabled());
    QVERIFY(!child<QPushButton>(&dlg, "okBtn")->isEnabled());

    // Through the slide dialog: a test item's action always names its slide.
    PxScenarioEngine engine;
    PxScenarioSlideDlg slideDlg(nullptr, &engine);
    slideDlg.testMode = true;
    slideDlg.loadEventList({"onTestPassed"});
    slideDlg.loadPageActionsList(pageActions);
    slideDlg.setDocumentTreeItem(documentTree());
    child<QListWidget>(&slideDlg, "eventList")->setCurrentRow(0);
    // The type is left alone with -1, so the 4 in the expected "setLock/s2/4" can come only from
    // the test mode passed on by the slide dialog.
    QVERIFY(addAction(slideDlg, {1, -1, "s2"}));
    QCOMPARE(engineActions(engine, "onTestPassed"), QStringList({"setLock/s2/4"}));
}

void tst_PxScenarioDialogs::loadEventListReplacesFormRows()
{
    PxScenarioEngine engine;
    PxScenarioSlideDlg dlg(nullptr, &engine);
    auto *events = child<QListWidget>(&dlg, "eventList");
    // The form brings two rows of its own. Loading three events must replace them, giving 3 rows
    // and not 5.
    QCOMPARE(events->count(), 2);
    dlg.loadEventList({"onVisit", "onPass", "onLock"});
    QCOMPARE(events->count(), 3);
    // The row keeps the event's name in UserRole and shows a caption as its text. The name is what
    // finds the event in the engine, so it must not change with the language.
    QCOMPARE(events->item(2)->data(Qt::UserRole).toString(), QString("onLock"));
    QCOMPARE(events->item(2)->text(), QString("When the slide is locked"));
    // Loading leaves no row chosen, so an event has to be picked before actions can be added.
    QVERIFY(!events->currentItem());
    // The weight 75 is bold on Qt's scale from 0 to 99.
    QCOMPARE(events->item(0)->data(Qt::FontRole).value<QFont>().weight(), 75);
    // Scaled down for a small screen, the rows would be smaller than any text around them.
    QVERIFY(events->item(0)->data(Qt::FontRole).value<QFont>().pointSize() >= 8);
    // The dialog works on the caller's engine itself, not on a copy, which is why the tests can
    // read their local engine right after a click.
    QCOMPARE(dlg.getScenarioEngine(), &engine);
    QVERIFY(!dlg.testMode);
}

void tst_PxScenarioDialogs::noEventChosenOpensNothing()
{
    PxScenarioEngine engine;
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.loadEventList({"onVisit"});
    dlg.setDocumentTreeItem(documentTree());
    PxModalDriver driver;
    // The answer is prepared although no dialog is expected: if one did open, it would be closed
    // and reported through handled() instead of blocking the test.
    driver.clickButton(QStringLiteral("PxScenarioActionDlg"), QStringLiteral("okBtn"), 200);
    child<QToolButton>(&dlg, "addActionBtn")->click();
    QVERIFY(!driver.handled());
    // Pressing "+" without an event must not leave an empty event behind either.
    QVERIFY(engine.events().isEmpty());
    QCOMPARE(child<QTreeWidget>(&dlg, "actionList")->topLevelItemCount(), 0);
}

void tst_PxScenarioDialogs::everyCastTypeReachesTheEngine_data()
{
    // The name is what the row stores and the caption is what it shows; for Next the two look the
    // same in English, so the other rows are the ones that reveal a mix-up. Only Other carries a
    // slide, a nested one.
    QTest::addColumn<int>("castType");
    QTest::addColumn<QString>("slide");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Self") << 0 << QString() << "Self" << "This object";
    QTest::newRow("AllChilds") << 1 << QString() << "AllChilds" << "All nested";
    QTest::newRow("Next") << 2 << QString() << "Next" << "Next";
    QTest::newRow("Prev") << 3 << QString() << "Prev" << "Previous";
    QTest::newRow("Other, nested slide") << 4 << "s2a" << "Other" << "Other";
}

void tst_PxScenarioDialogs::everyCastTypeReachesTheEngine()
{
    QFETCH(int, castType);
    QFETCH(QString, slide);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    PxScenarioEngine engine;
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.loadEventList({"onVisit", "onPass"});
    dlg.loadPageActionsList(pageActions);
    dlg.setDocumentTreeItem(documentTree());
    // The second event is chosen, not the first, so a dialog that fell back to the first row would
    // be caught by the last check, which expects no onVisit in the engine.
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(1);
    // Index 2 in pageActions is setVisit, the name expected below in both the engine and the row.
    QVERIFY(addAction(dlg, {2, castType, slide}));

    const PxScenarioEventElement *event = engine.findEvent("onPass");
    QVERIFY(event); // created on the first action
    QCOMPARE(event->actionsCount(), 1);
    const PxScenarioActionElement *action = event->actions().first();
    QCOMPARE(int(action->castType()), castType);
    QCOMPARE(action->actionName(), QString("setVisit"));
    QCOMPARE(action->archElementId(), slide);
    // The chosen slide goes into archElementId; the page id stays empty whatever the cast type.
    QVERIFY(action->pageElementId().isEmpty());
    auto *row = child<QTreeWidget>(&dlg, "actionList")->topLevelItem(0);
    QCOMPARE(row->text(1), shown);
    QCOMPARE(row->data(1, Qt::UserRole).toString(), name);
    QCOMPARE(row->text(0), QString("setVisit")); // an action without a caption shows its name
    QCOMPARE(row->data(1, Qt::FontRole).value<QFont>().family(), QString("Arial"));
    QVERIFY(!engine.findEvent("onVisit"));
}

void tst_PxScenarioDialogs::cancelAddsNothing()
{
    PxScenarioEngine engine;
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.loadEventList({"onVisit"});
    dlg.loadPageActionsList(pageActions);
    dlg.setDocumentTreeItem(documentTree());
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(0);
    ActionChoice choice{0, 0, QString()};
    choice.accept = false;
    // True here means that Cancel was pressed. The checks below then show that the event is not
    // created when the action dialog is cancelled, even though an event row was chosen.
    QVERIFY(addAction(dlg, choice));
    QVERIFY(engine.events().isEmpty());
    QCOMPARE(child<QTreeWidget>(&dlg, "actionList")->topLevelItemCount(), 0);
}

void tst_PxScenarioDialogs::addDeleteAndMoveKeepEngineInStep()
{
    PxScenarioEngine engine;
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.loadEventList({"onVisit", "onPass"});
    dlg.loadPageActionsList(pageActions);
    dlg.setDocumentTreeItem(documentTree());
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(0);
    // Compares the engine and the visible list with the same expectation. A failed QCOMPARE leaves
    // only the lambda, so the test is marked as failed but its later steps still run.
    auto step = [&](const QStringList &expected) {
        QCOMPARE(engineActions(engine, "onVisit"), expected);
        QCOMPARE(listedActions(&dlg), expected);
    };

    // Two actions share the name setPass and differ in their slide, so moving or deleting by name
    // instead of by position would give a wrong list.
    QVERIFY(addAction(dlg, {0, 4, "s1"}));
    QVERIFY(addAction(dlg, {1, 2, QString()}));
    QVERIFY(addAction(dlg, {0, 4, "s3"})); // the same name again
    step({"setPass/s1/4", "setLock//2", "setPass/s3/4"});

    choose(&dlg, "upBtn", 0); // first row does not move up
    step({"setPass/s1/4", "setLock//2", "setPass/s3/4"});
    choose(&dlg, "downBtn", 2); // last row does not move down
    step({"setPass/s1/4", "setLock//2", "setPass/s3/4"});

    // Row 2 changes places with row 1: s1, setLock, s3 becomes s1, s3, setLock.
    choose(&dlg, "upBtn", 2);
    step({"setPass/s1/4", "setPass/s3/4", "setLock//2"});
    QCOMPARE(child<QTreeWidget>(&dlg, "actionList")->currentItem()->data(0, Qt::UserRole).toString(),
             QString("setPass"));
    // The selection follows the moved action to its new row, so pressing the button again would go
    // on moving the same action.
    QCOMPARE(child<QTreeWidget>(&dlg, "actionList")->indexOfTopLevelItem(
                 child<QTreeWidget>(&dlg, "actionList")->currentItem()), 1);
    choose(&dlg, "downBtn", 0);
    step({"setPass/s3/4", "setPass/s1/4", "setLock//2"});

    // The second of two equal names goes, not the first.
    choose(&dlg, "delActionBtn", 1);
    // Row 1 was setPass for s1. A search by name would have found row 0 and left "setPass/s1/4"
    // here.
    step({"setPass/s3/4", "setLock//2"});
    choose(&dlg, "delActionBtn", 0);
    step({"setLock//2"});

    // Another event keeps its own list.
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(1);
    QCOMPARE(listedActions(&dlg), QStringList());
    QVERIFY(addAction(dlg, {3, 1, QString()}));
    QCOMPARE(engineActions(engine, "onPass"), QStringList({"setUnPass//1"}));
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(0);
    // Coming back to the first event must show its remaining action and not the one just added to
    // onPass.
    step({"setLock//2"});
    choose(&dlg, "delActionBtn", 0);
    // Deleting the last action empties both lists. This does not tell whether the event itself
    // stays in the engine, since engineActions() gives the same result either way.
    step({});
}

void tst_PxScenarioDialogs::eventChoiceShowsItsActions()
{
    PxScenarioEngine engine;
    auto *event = new PxScenarioEventElement("onLock");
    // The target id is stored with a cast type other than Other too, so it must come through to
    // the row as "setVisit/id7/3".
    event->addAction(new PxScenarioActionElement("id7", "", PxScenarioActionElement::Prev, "setVisit"));
    event->addAction(new PxScenarioActionElement("", "", PxScenarioActionElement::Self, "setPass"));
    engine.addEvent(event);
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.loadEventList({"onVisit", "onLock"});
    // The engine already holds actions, but none are listed until their event is chosen.
    QCOMPARE(listedActions(&dlg), QStringList());
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(1);
    QCOMPARE(listedActions(&dlg), QStringList({"setVisit/id7/3", "setPass//0"}));
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(0);
    // The engine has no onVisit, so choosing it must clear the rows left by onLock.
    QCOMPARE(listedActions(&dlg), QStringList());
}

void tst_PxScenarioDialogs::documentRowIsFreedWithTheDialog()
{
    // The flags stand outside the inner block because the second row is destroyed together with
    // the dialog, at the end of that block.
    bool firstGone = false;
    bool secondGone = false;
    {
        PxScenarioEngine engine;
        PxScenarioSlideDlg dlg(nullptr, &engine);
        dlg.setDocumentTreeItem(new CountedRow(PxGraphicsDocumentTreeItem::DocumentRow, &firstGone));
        dlg.setDocumentTreeItem(new CountedRow(PxGraphicsDocumentTreeItem::DocumentRow, &secondGone));
        // Setting a new document row deletes the previous one at once. The dialog owns the row it
        // was given, so a caller must not delete it or use it after replacing it.
        QVERIFY(firstGone);
        QVERIFY(!secondGone);
    }
    QVERIFY(secondGone);
}

// The lists show what a teacher reads, in the window's language; the engine and
// the saved scenario keep the names the program finds events and actions by.
void tst_PxScenarioDialogs::captionsShownNamesSaved_data()
{
    QTest::addColumn<QString>("language");
    // A pattern that no shown text may match. In English the name "Next" passes because it is also
    // the caption; in Russian it would be caught as Latin letters.
    QTest::addColumn<QString>("fault");
    // A programmer's name: a word with a capital inside ("onTestPassed", "AllChilds").
    QTest::newRow("English") << "en" << R"(\b[a-z]+[A-Z]\w*|\b[A-Z][a-z]+[A-Z]\w*)";
    // Any Latin letter in a Russian window.
    QTest::newRow("Russian") << "ru" << "[A-Za-z]";
}

void tst_PxScenarioDialogs::captionsShownNamesSaved()
{
    QFETCH(QString, language);
    QFETCH(QString, fault);
    PxTestLanguages languages;
    // The language is switched before the dialogs are built and filled, so their captions are
    // looked up in it.
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QStringList events = {"onLock", "onPass", "onUnLock", "onUnPass", "onVisit", "onTestPassed", "onTestFailed"};
    const QStringList actions = {"setLock", "setPass", "setUnLock", "setUnPass"};
    PxScenarioEngine engine;
    auto *visit = new PxScenarioEventElement("onVisit");
    visit->addAction(new PxScenarioActionElement("", "", PxScenarioActionElement::Self, "setUnLock"));
    engine.addEvent(visit);
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.loadEventList(events);
    dlg.loadPageActionsList(actions);
    dlg.setDocumentTreeItem(documentTree());
    auto *eventList = child<QListWidget>(&dlg, "eventList");
    eventList->setCurrentRow(events.indexOf("onTestPassed"));
    // The lists here are in another order than pageActions, so positions are looked up by name.
    QVERIFY(addAction(dlg, {actions.indexOf("setLock"), PxScenarioActionElement::AllChilds, QString()}));
    QStringList shown = shownTexts(&dlg);
    eventList->setCurrentRow(events.indexOf("onVisit"));
    shown << shownTexts(&dlg);
    PxScenarioActionDlg actionDlg;
    actionDlg.loadActionBox(actions);
    shown << shownTexts(&actionDlg);

    const QStringList faulty = shown.filter(QRegularExpression(fault));
    QVERIFY2(faulty.isEmpty(), qPrintable(faulty.join(", ")));
    // Counts the texts so that empty lists can't pass the pattern check: 7 events twice, 2 texts
    // for one action row twice, then 4 actions and 5 cast types, 27 in all.
    QCOMPARE(shown.size(), 2 * events.size() + 2 + 2 + actions.size() + 5);
    // The names are the same in both languages. onVisit comes first because it was added before
    // the dialog created onTestPassed; 0 is Self and 1 is AllChilds.
    QCOMPARE(savedScenario(engine), QStringList({"onVisit: setUnLock/0", "onTestPassed: setLock/1"}));
}

void tst_PxScenarioDialogs::captionsReadWhole_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    // Each dialog is combined with both languages and each theme, and the three words make up the
    // row's name, so a failure tells which window to look at.
    for (const char *dialog : {"slide", "action"}) {
        for (const char *language : {"en", "ru"}) {
            for (const QString &theme : PxTestLanguages::themes())
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(dialog), QLatin1String(language), theme)))
                    << dialog << language << theme;
        }
    }
}

// Every caption, in the lists and in the boxes (closed, whatever is chosen, and opened),
// is read whole on the screen teachers have.
void tst_PxScenarioDialogs::captionsReadWhole()
{
    PX_REQUIRE_SCREEN_RUN(QStringLiteral("The scenario dialogs' window checks"));
    QFETCH(QString, dialog);
    QFETCH(QString, language);
    QFETCH(QString, theme);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QString sheet = PxTestLanguages::themeSheet(theme);
    // An empty sheet would leave the window unstyled and the check would pass for the wrong look,
    // so it counts as a failure.
    QVERIFY2(!sheet.isEmpty(), qPrintable(theme));
    const QStringList events = {"onLock", "onUnLock", "onPass", "onUnPass", "onVisit", "onTestPassed", "onTestFailed"};
    const QStringList actions = {"setLock", "setUnLock", "setPass", "setUnPass"};
    // The event chosen holds every action with every cast type.
    PxScenarioEngine engine;
    auto *chosen = new PxScenarioEventElement("onUnPass");
    for (const QString &action : actions) {
        // Relies on the cast types being consecutive from Self to Other. With four actions this
        // gives 20 rows.
        for (int type = PxScenarioActionElement::Self; type <= PxScenarioActionElement::Other; ++type)
            chosen->addAction(new PxScenarioActionElement("s1", "", PxScenarioActionElement::castTypeFromValue(type), action));
    }
    engine.addEvent(chosen);
    PxScenarioSlideDlg slide(nullptr, &engine);
    PxScenarioActionDlg action;
    QWidget *shown = &slide;
    if (dialog == QLatin1String("slide")) {
        slide.loadEventList(events);
        slide.loadPageActionsList(actions);
        child<QListWidget>(&slide, "eventList")->setCurrentRow(events.indexOf("onUnPass"));
    } else {
        action.addTreeItem(documentTree());
        action.loadActionBox(actions);
        // Nested rows are opened so that the caption of s2a is on show as well.
        child<QTreeWidget>(&action, "treeWidget")->expandAll();
        shown = &action;
    }
    // The sheet is set before the window is shown, since fonts and padding change the sizes that
    // are measured. The texts are checked once the window is exposed.
    shown->setStyleSheet(sheet);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QStringList faults = pxClippedTexts(shown);
    // A box may have room for one entry and cut off another, so each is chosen in turn and the
    // whole window checked again, because a choice can also change other widgets.
    for (QComboBox *box : shown->findChildren<QComboBox *>()) {
        const int was = box->currentIndex();
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            faults << pxClippedTexts(shown);
        }
        // Restores the first choice, so the screenshot shows the dialog as it opened and the next
        // box is tried from the same state.
        box->setCurrentIndex(was);
    }
    pxSaveScreenshot(shown, QStringLiteral("scenario-%1-%2-%3").arg(dialog, language, theme));
    for (QComboBox *box : shown->findChildren<QComboBox *>()) {
        if (!box->isEnabled())
            continue;
        box->showPopup();
        // The opened list is a window of its own and would not be in a picture of the dialog, so
        // the view's window is taken.
        pxSaveScreenshot(box->view()->window(),
                         QStringLiteral("scenario-%1-%2-%3-%4").arg(dialog, language, theme, box->objectName()));
        box->hidePopup();
    }
    // A clipped text is found again at each box entry tried; once is enough in the report.
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_PxScenarioDialogs::actionDialogCoversItsParent_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("testLauncher");
    // How far the parent is moved before "+" is pressed. The moves go in different directions, so
    // a dialog placed by the screen's centre or by the parent's old position would miss.
    QTest::addColumn<QPoint>("moved");
    for (const char *language : {"en", "ru"}) {
        QTest::newRow(qPrintable(QStringLiteral("slide %1 where it opened").arg(QLatin1String(language))))
            << language << false << QPoint();
        QTest::newRow(qPrintable(QStringLiteral("slide %1 moved").arg(QLatin1String(language))))
            << language << false << QPoint(-70, 45);
        QTest::newRow(qPrintable(QStringLiteral("test launcher %1 moved").arg(QLatin1String(language))))
            << language << true << QPoint(60, -40);
    }
}

// "+" opens the action dialog centred over the scenario dialog and over the whole of
// it: the list, the buttons and the close button below it don't show beside it.
void tst_PxScenarioDialogs::actionDialogCoversItsParent()
{
    QFETCH(QString, language);
    QFETCH(bool, testLauncher);
    QFETCH(QPoint, moved);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    PxScenarioEngine engine;
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.testMode = testLauncher;
    dlg.loadEventList({"onVisit", "onPass", "onTestPassed"});
    dlg.loadPageActionsList(pageActions);
    dlg.setDocumentTreeItem(documentTree());
    // An event must be chosen, or "+" would open no dialog.
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(1);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.move(dlg.pos() + moved);
    // Taken after the move and with the window frame, as the action dialog is measured below, so
    // the two rectangles can be compared.
    const QRect parent = dlg.frameGeometry();

    QRect opened;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxScenarioActionDlg"), [&opened](QWidget *d) {
        // The place is read while the dialog is open and kept in a local of the test, because the
        // dialog is closed by the time it is compared.
        opened = d->frameGeometry();
        pxSaveScreenshot(d, QStringLiteral("scenario-action-over-parent"));
        QTest::mouseClick(child<QPushButton>(d, "cancelBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(&dlg, "addActionBtn"), Qt::LeftButton);
    QVERIFY(driver.handled() && !driver.timedOut());
    const QPoint offCentre = opened.center() - parent.center();
    // One pixel is allowed for whole-number rounding: a parent 400 wide at x 100 has its centre at
    // 299, and a dialog 501 wide at x 50 has its at 300. One pixel off in both directions gives 2
    // and fails.
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(QStringLiteral("parent %1,%2 %3x%4, action dialog %5,%6 %7x%8")
                            .arg(parent.x()).arg(parent.y()).arg(parent.width()).arg(parent.height())
                            .arg(opened.x()).arg(opened.y()).arg(opened.width()).arg(opened.height())));
    // Being centred is not enough, as a smaller dialog would leave the parent's edges in view.
    // Equal edges count as covered.
    QVERIFY(opened.contains(parent));
}

void tst_PxScenarioDialogs::screenshot()
{
    const QString dir = qEnvironmentVariable("PX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("PX_SCREENSHOT_DIR not set");
    PxScenarioEngine engine;
    auto *event = new PxScenarioEventElement("onPass");
    event->addAction(new PxScenarioActionElement("s1", "", PxScenarioActionElement::Other, "setPass"));
    event->addAction(new PxScenarioActionElement("", "", PxScenarioActionElement::Next, "setLock"));
    engine.addEvent(event);
    PxScenarioSlideDlg dlg(nullptr, &engine);
    dlg.loadEventList({"onVisit", "onPass", "onLock"});
    child<QListWidget>(&dlg, "eventList")->setCurrentRow(1);
    dlg.show();
    // Saving fails if the directory doesn't exist, as it is not created here, and then the test
    // fails instead of leaving no picture unnoticed.
    QVERIFY(dlg.grab().save(dir + "/scenarioslide.png"));
    PxScenarioActionDlg action;
    action.addTreeItem(documentTree());
    action.loadActionBox(pageActions);
    // Other is chosen so that the tree is pictured enabled, with its nested slides opened.
    child<QComboBox>(&action, "typeBox")->setCurrentIndex(4);
    child<QTreeWidget>(&action, "treeWidget")->expandAll();
    action.show();
    QVERIFY(action.grab().save(dir + "/scenarioaction.png"));
}

QTEST_MAIN(tst_PxScenarioDialogs)
#include "tst_pxscenariodialogs.moc"
