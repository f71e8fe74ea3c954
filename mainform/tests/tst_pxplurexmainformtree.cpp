/*
 * Drives a real editor window through its view with mouse clicks, commands and scripted dialogs,
 * then checks what the project tree shows. The helpers open lessons written on the spot, and
 * TreeWork counts model signals from the moment it is built, so a test builds it after its set-up.
 * One test plays the same steps in a TestForm and a RefillingForm and compares their looks()
 * listings. Others check scroll position, selection, expansion and the page in the scene. The test
 * object holds windows and their data directories in lists, which cleanup() empties after each
 * test.
 */
#include <QtTest>

#include <QApplication>

#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "pxdocument.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicsview.h"
#include "pxgtaphicstextitem.h"
#include "pxpicturereader.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxscreenshot.h"
#include "pxscripteddialogs.h"
#include "pxtestworkdir.h"
#include "pxtreewidget.h"

// The project tree of a lesson open in the editor: the work behind it grows with what
// changed, not with the lesson, and it shows what filling it again would show.

namespace {

// Exposes the protected slots the tests drive.
class TestForm : public PxPlurexMainForm
{
public:
    using PxPlurexMainForm::PxPlurexMainForm;
    using PxPlurexMainForm::deletePage;
};

// A window that fills its tree again at every point where the editor did before it
// learnt to touch only the rows that changed: the tree the other window keeps row by row
// must look the same as this one after every step.
class RefillingForm : public TestForm
{
public:
    using TestForm::TestForm;

protected:
    // For a page, kinds 5 to 9 and PxStateChanged refill the whole tree here and do not reach the
    // base handler. Other kinds, and a call with a null page, go on to TestForm, so the rest of
    // the window behaves the same in both forms.
    void onProjecsManagerPageAction(PxGraphicsPageItem *page, ActionTypes action) override
    {
        const int kind = int(action);
        if (page && ((kind >= 5 && kind <= 9) || kind == PxStateChanged))
            rebuildTree(nullptr, nullptr, nullptr);
        else
            TestForm::onProjecsManagerPageAction(page, action);
    }
    // The base handler is not called from here, so in this window a document action changes the
    // tree through this refill or not at all.
    void onProjecsManagerDocumentAction(PxDocument *doc, ActionTypes action) override
    {
        if (doc && action == PxStateChanged)
            rebuildTree(nullptr, nullptr, nullptr);
    }
    void onDocumentAdded(PxDocument *) override { rebuildTree(nullptr, nullptr, nullptr); }
    void onPageAdded(PxGraphicsPageItem *) override { rebuildTree(nullptr, nullptr, nullptr); }
};

using TreeAction = std::function<void(TestForm *, PxDocument *)>;

// The work the tree's rows see, from its model's own signals: rows inserted, removed and
// changed, and refills (a refill makes every row again).
struct TreeWork
{
    // The lambdas capture this, so a TreeWork has to stay where it was built while it is
    // connected. It counts from construction on: what the tree did before, such as the opening of
    // the window, is not in its numbers.
    explicit TreeWork(QTreeWidget *tree)
    {
        QAbstractItemModel *model = tree->model();
        // The signal gives an inclusive range under one parent, hence the + 1: first 3 and last 5
        // are three rows. Rows below an inserted row that were attached to it beforehand are not
        // named by the signal and so are not counted.
        connections << QObject::connect(model, &QAbstractItemModel::rowsInserted,
                                        [this](const QModelIndex &, int first, int last) { inserted += last - first + 1; });
        connections << QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                                        [this](const QModelIndex &, int first, int last) { removed += last - first + 1; });
        // This counts signals, not rows: a row whose text, font and icon are set one after another
        // can add several. The limits in the tests are therefore limits on changes, not on rows
        // changed.
        connections << QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { ++changed; });
        connections << QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++refills; });
    }
    ~TreeWork()
    {
        // The tree's model outlives this object, because the window is deleted only in cleanup().
        // Without the disconnect, the signals sent while the window goes down would write into
        // counters that no longer exist.
        for (const QMetaObject::Connection &connection : connections)
            QObject::disconnect(connection);
    }
    // Refills are left out of this sum, so a test that limits touched() has to check refills on
    // its own. A model reset sends no signal for the single rows and would otherwise pass
    // unnoticed.
    int touched() const { return inserted + removed + changed; }
    QString text() const
    {
        return QStringLiteral("%1 refills, %2 rows inserted, %3 removed, %4 changed")
            .arg(refills)
            .arg(inserted)
            .arg(removed)
            .arg(changed);
    }

    QList<QMetaObject::Connection> connections;
    int inserted = 0;
    int removed = 0;
    int changed = 0;
    int refills = 0;
};

// Searches depth first and returns the first page of that name, so with two pages of one name the
// earlier in tree order wins. The root itself is not compared, elements that are no pages are
// still searched below, and the result is null when nothing matches.
PxGraphicsPageItem *pageNamed(PxArchElement *root, const QString &name)
{
    for (PxArchElement *child : root->logicChilds()) {
        auto *page = dynamic_cast<PxGraphicsPageItem *>(child);
        if (page && page->name() == name)
            return page;
        if (PxGraphicsPageItem *below = pageNamed(child, name))
            return below;
    }
    return nullptr;
}

// Returns the first open document of that name, or null. A step that renames a document must be
// followed by lookups of the new name.
PxDocument *documentNamed(PxPlurexMainForm *form, const QString &name)
{
    for (PxDocument *doc : form->projectsManager->documents()) {
        if (doc->name() == name)
            return doc;
    }
    return nullptr;
}

// Where a row's element sits: the names from its document down.
QString elementPath(const QGraphicsItem *item)
{
    // The graphics item is cast across to the project element it also is; an item that is none, or
    // a null pointer, gives "(none)". The walk goes upwards and prepends, so page A21 of the first
    // lesson reads "Lesson A/A2/A21". Names are used instead of addresses because two windows hold
    // different objects for the same page.
    auto *element = dynamic_cast<const PxArchElement *>(item);
    QStringList names;
    for (const PxArchElement *node = element; node; node = node->logicParent()) {
        if (auto *page = dynamic_cast<const PxGraphicsPageItem *>(node))
            names.prepend(page->name());
        else if (auto *doc = dynamic_cast<const PxDocument *>(node))
            names.prepend(doc->name());
    }
    return element ? names.join(QLatin1Char('/')) : QStringLiteral("(none)");
}

quint64 iconPrint(const QVariant &icon)
{
    // The pixels are hashed, not the icon's cache key: two windows may load the same picture
    // separately, and their icons would then have different keys though they look alike.
    const QImage image = icon.value<QIcon>().pixmap(QSize(16, 16)).toImage();
    return qHashBits(image.constBits(), size_t(image.sizeInBytes()));
}

// Everything a row shows and is, depth first, which row is current and where the tree
// is scrolled.
QStringList looks(QTreeWidget *tree)
{
    // The rows become lines of text, so two trees are compared as string lists and a difference
    // can be read in the output. The order of the lines is the order of the rows, which makes a
    // misplaced row a difference too.
    QStringList lines;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        auto *row = dynamic_cast<PxGraphicsDocumentTreeItem *>(item);
        QString element = QStringLiteral("not a project row");
        if (row) {
            // The id is reduced to whether the row holds the id of its own element. The ids
            // themselves stay out of the text, so the listings of two windows do not depend on
            // them being equal.
            auto *arch = dynamic_cast<const PxArchElement *>(row->element);
            element = QStringLiteral("%1 kind %2 active %3 id %4")
                          .arg(elementPath(row->element))
                          .arg(row->kind)
                          .arg(row->active)
                          .arg(arch && arch->uniqueId() == row->elementId ? QStringLiteral("its own")
                                                                          : QStringLiteral("another"));
        }
        // The indent is two spaces for each level, so a row that moved under another parent gives
        // a different line even when its text is the same. Flags, selection and expansion are
        // printed as numbers.
        lines << QStringLiteral("%1%2 | tip %3 | font %4 | icon %5 | flags %6 | selected %7 | expanded %8 | %9")
                     .arg(QString(depth * 2, QLatin1Char(' ')), item->text(0), item->toolTip(0),
                          item->font(0).toString())
                     .arg(iconPrint(item->data(0, Qt::DecorationRole)))
                     .arg(int(item->flags()))
                     .arg(item->isSelected())
                     .arg(item->isExpanded())
                     .arg(element);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    lines << QStringLiteral("current row: %1").arg(tree->currentItem() ? tree->currentItem()->text(0) : QString());
    lines << QStringLiteral("scrolled to: %1").arg(tree->verticalScrollBar()->value());
    return lines;
}

QTreeWidget *treeOf(PxPlurexMainForm *form)
{
    return form->documentTree->treeWidget;
}

// Where a widget of the tree panel shows in the window's view.
QPoint inTree(PxPlurexMainForm *form, QWidget *widget, const QPoint &local)
{
    // The tree panel is a widget embedded in the scene, so a point passes through three systems:
    // from the widget to the panel, from the panel to the scene, and from the scene to the view's
    // viewport. The result is right only for the present place of the panel and scroll position,
    // so it is worked out anew for each event.
    PxGraphicsDocumentTree *tree = form->documentTree;
    const QPointF inPanel = widget->mapTo(tree->widget(), local);
    return form->view->mapFromScene(tree->mapToScene(inPanel));
}

void clickInTree(PxPlurexMainForm *form, QWidget *widget, const QPoint &local)
{
    // The click goes to the view's viewport and reaches the tree through the scene, the way a
    // user's click does. Clicking the tree widget directly would pass by the view's and the
    // scene's own mouse handling.
    QTest::mouseClick(form->view->viewport(), Qt::LeftButton, Qt::NoModifier, inTree(form, widget, local));
}

void clickButton(PxPlurexMainForm *form, QWidget *button)
{
    clickInTree(form, button, button->rect().center());
}

// Shows the window with its tree panel slid open, as a teacher works with it.
void showWithTree(PxPlurexMainForm *form)
{
    // The checks here return from this helper only, not from the test that called it, which is why
    // openWindow() asks for currentTestFailed() afterwards. The wait for panel state 1 runs the
    // event loop until the panel has slid open; a point mapped earlier could miss its row.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    PxGraphicsDocumentTree *tree = form->documentTree;
    clickButton(form, tree->borderTreeButton);
    QTRY_COMPARE(tree->panelState(), 1);
}

// A click on the element's row, scrolled into sight first.
void clickRow(PxPlurexMainForm *form, PxArchElement *element)
{
    // scrollToItem() also expands collapsed parents, so clicking a hidden child row changes the
    // expansion of the tree. A row that is already in view is not scrolled, which lets a caller
    // choose the scroll position first.
    QTreeWidget *tree = treeOf(form);
    QTreeWidgetItem *row = form->documentTree->findItemById(element, nullptr);
    QVERIFY2(row, "the element has no row");
    tree->scrollToItem(row);
    const QRect shown = tree->visualItemRect(row);
    QVERIFY2(!shown.isEmpty(), "the row is not shown");
    clickInTree(form, tree->viewport(), shown.center());
    // Waits until the click has taken effect, so a step that follows can rely on the element being
    // the current one.
    QTRY_COMPARE(form->projectsManager->currentElement(), element);
}

using Step = PxScriptedDialogs::Step;

// Runs a command whose dialogs the steps answer.
void answered(PxPlurexMainForm *form, const QList<Step> &steps, const std::function<void()> &command)
{
    // The script is set up before the command runs, because the dialogs open inside the command.
    // Once it has returned, done() tells whether the expected dialogs came up; the window's name
    // in the message tells two windows of one test apart.
    PxScriptedDialogs script(steps);
    command();
    QVERIFY2(script.done(), qPrintable(form->objectName() + QStringLiteral(": a dialog was not shown")));
}

Step pageProperties(const std::function<void(QWidget *)> &fill)
{
    // The fill is captured by value: the Step is run later, when the dialog is on screen, and the
    // argument of this function is gone by then.
    return Step{QStringLiteral("PxPagePropertiesDlg"), QStringLiteral("okBtn"), [fill](QWidget *dialog) {
                    fill(dialog);
                    return true;
                }};
}

void addPage(PxPlurexMainForm *form)
{
    // The dialog is accepted as it opens, so the new page gets the name the dialog offers. The
    // page goes below the current one, and the current page stays current.
    answered(form, {PxScriptedDialogs::click(QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton"))},
             [form] { clickButton(form, form->documentTree->slideButton); });
}

void deleteCurrent(PxPlurexMainForm *form, const QString &button)
{
    // The caller picks the answer by button name: the tests use okBtn to delete the current page
    // and noBtn to close the current document.
    answered(form, {PxScriptedDialogs::click(QStringLiteral("PxAcceptDlg"), button)},
             [form] { clickButton(form, form->documentTree->deleteButton); });
}

void lockCurrent(PxPlurexMainForm *form)
{
    // The box is flipped, not set, so two calls in a row bring the page back to where it was.
    answered(form, {pageProperties([](QWidget *dialog) {
                 auto *lock = dialog->findChild<QCheckBox *>(QStringLiteral("lockBox"));
                 lock->setChecked(!lock->isChecked());
             })},
             [form] { form->onActionById(128); });
}

void renameCurrent(PxPlurexMainForm *form, const QString &name)
{
    answered(form, {pageProperties([name](QWidget *dialog) {
                 dialog->findChild<QLineEdit *>(QStringLiteral("nameLine"))->setText(name);
             })},
             [form] { form->onActionById(128); });
}

// Takes a page away as an undoable step and takes the step back with the undo command.
void removeAndUndo(PxPlurexMainForm *form, PxGraphicsPageItem *page)
{
    // The document is looked up while the page still hangs in it; once removed, the page no longer
    // leads up to its root. The document is made current before the undo command and remains so,
    // which is why a test that uses this helper expects the document as its current element.
    PxDocument *doc = dynamic_cast<PxDocument *>(page->rootParent());
    form->RemovePage(page);
    doc->setCurrent();
    form->onActionById(135);
}

// Where a row shows in the tree's viewport; empty when it is hidden below a collapsed row.
QRect rowPlace(QTreeWidget *tree, QTreeWidgetItem *row)
{
    // A row below a collapsed ancestor gives an empty rectangle, at whatever depth the collapsed
    // one is; whether the row itself is expanded plays no part. A row that is merely scrolled away
    // still gets a rectangle, outside the viewport, so an empty one means hidden and not just out
    // of sight.
    for (QTreeWidgetItem *up = row->parent(); up; up = up->parent()) {
        if (!up->isExpanded())
            return QRect();
    }
    return tree->visualItemRect(row);
}

bool rowInSight(QTreeWidget *tree, QTreeWidgetItem *row)
{
    // The whole rectangle has to lie inside the viewport: a row cut off at the top or bottom edge
    // counts as out of sight.
    const QRect place = rowPlace(tree, row);
    return !place.isEmpty() && tree->viewport()->rect().contains(place);
}

// The elements whose rows are expanded.
QSet<const QGraphicsItem *> expandedElements(QTreeWidget *tree)
{
    // The set holds elements, not rows, so sets taken before and after a change can be compared
    // even when the rows were made anew in between. The pointers serve as keys and are not
    // followed, so an entry for a deleted page does no harm.
    QSet<const QGraphicsItem *> expanded;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        auto *row = dynamic_cast<PxGraphicsDocumentTreeItem *>(*it);
        if (row && row->isExpanded())
            expanded << row->element;
    }
    return expanded;
}

// The tree and the scene show the current element: its row is the only one selected and
// in sight, and the scene holds its page and no other.
void checkCurrentShown(PxPlurexMainForm *form)
{
    // The selection is compared as a complete list, so a second row left selected by an earlier
    // step fails the check just as a missing one does.
    QTreeWidget *tree = treeOf(form);
    PxArchElement *current = form->projectsManager->currentElement();
    QVERIFY(current);
    QTreeWidgetItem *row = form->documentTree->findItemById(current, nullptr);
    QVERIFY2(row, "the current element has no row");
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{row});
    QVERIFY2(rowInSight(tree, row), qPrintable(row->text(0) + QStringLiteral(" is out of sight")));
    QList<QGraphicsItem *> shownPages;
    // A page counts as shown when it lies in the scene without a parent item. If the current
    // element is a document, no such page may be there.
    for (QGraphicsItem *item : form->scene->items()) {
        if (item->type() == PxGraphicsPageItem::Type && !item->parentItem())
            shownPages << item;
    }
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(current))
        QCOMPARE(shownPages, QList<QGraphicsItem *>{page});
    else
        QVERIFY(shownPages.isEmpty());
}

// Sends a mouse event to the window's view at a point of the tree's viewport, with the
// buttons held during it.
void mouseInTree(PxPlurexMainForm *form, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
                 Qt::MouseButtons held)
{
    // Unlike QTest's click functions, this sends one event at a time and lets the caller say which
    // buttons are down. For a press the held buttons include the pressed one, for a release they
    // no longer do, and a move during a drag has NoButton as its button and the left one held.
    // sendEvent() returns after the event was handled.
    QWidget *viewport = form->view->viewport();
    const QPoint at = inTree(form, form->documentTree->treeWidget->viewport(), local);
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// The row below the middle of the tree's viewport.
PxGraphicsDocumentTreeItem *middleRow(QTreeWidget *tree)
{
    // Null when the middle of the viewport is below the last row, or when the row there is not a
    // project row; callers test for it.
    return dynamic_cast<PxGraphicsDocumentTreeItem *>(tree->itemAt(tree->viewport()->rect().center()));
}

} // namespace

// A std::function can be a column of test data only as a known metatype: addColumn() and QFETCH
// below depend on this line.
Q_DECLARE_METATYPE(TreeAction)

class tst_PxPlurexMainFormTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void openMakesEachRowOnce_data();
    void openMakesEachRowOnce();
    void singleActionTouchesItsRows_data();
    void singleActionTouchesItsRows();
    void rowsShowWhatARefillShows();
    void rowIconIsTheSkinPicture();
    void rowsOfEveryStyleAreOfOneHeight();
    void clickedRowStaysWhereItWasClicked();
    void changesKeepTheTreeAsItWas_data();
    void changesKeepTheTreeAsItWas();
    void newLessonShowsItsFirstPage_data();
    void newLessonShowsItsFirstPage();
    void mouseKeepsTreeAndViewAgreeing_data();
    void mouseKeepsTreeAndViewAgreeing();
    void newSlideTakesANameTypedAtOnce();
    void idleLayoutGoesInPageOrder();

private:
    // A lesson of 1,000 pages "P1".."P1000"; P10, P500 and P700 have two child pages
    // each ("P10a", "P10b", ...).
    QString writeLongLesson();
    // The window with the long lesson open, scrolled to its middle and the row in the
    // middle of the tree clicked; P10's row was expanded by hand before.
    TestForm *openLongLessonAtItsMiddle();
    // A lesson saved as a native file: pages named "P1".. each with one text item; a
    // name "P2/P21" puts P21 below P2; states per page name, "vlp" for visited, locked, passed.
    QString writeLesson(const QString &name, const QStringList &pages, const QHash<QString, QString> &states = {});
    QString writeShortLesson(int pages);
    template <class Form>
    Form *openWindow();

    // The files in m_files live as long as the test object, so a lesson written by one test can be
    // opened by later ones. The windows and their data directories last for one test only.
    std::unique_ptr<PxTestWorkDir> m_work;
    std::unique_ptr<QTemporaryDir> m_files;
    QList<QTemporaryDir *> m_data;
    QList<PxPlurexMainForm *> m_forms;
};

void tst_PxPlurexMainFormTree::initTestCase()
{
    m_work = std::make_unique<PxTestWorkDir>();
    QVERIFY(m_work->isValid());
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

void tst_PxPlurexMainFormTree::cleanup()
{
    // The order matters: open dialogs are closed before the windows they belong to are deleted,
    // and the windows go before the directories they were given as their data path. This runs
    // after each data row too, so every row starts without windows.
    PxModalDriver::closeAllModals();
    qDeleteAll(m_forms);
    m_forms.clear();
    qDeleteAll(m_data);
    m_data.clear();
}

template <class Form>
Form *tst_PxPlurexMainFormTree::openWindow()
{
    // Each window gets a data directory of its own, so two windows in one test do not share files.
    // Directory and window enter the lists before the window is shown, so cleanup() deletes them
    // even when showing fails.
    auto *data = new QTemporaryDir;
    m_data << data;
    auto *form = new Form(nullptr, data->path());
    // The number is taken before the window is added to the list, so the first is "window 1" and
    // the second "window 2".
    form->setObjectName(QStringLiteral("window %1").arg(m_forms.size() + 1));
    form->resize(1000, 700);
    m_forms << form;
    showWithTree(form);
    // A failed check in showWithTree() has ended only that helper. Here it becomes a null result,
    // which the tests turn into their own failure.
    return QTest::currentTestFailed() ? nullptr : form;
}

QString tst_PxPlurexMainFormTree::writeLesson(const QString &name, const QStringList &pages,
                                              const QHash<QString, QString> &states)
{
    const QString work = m_files->filePath(name + QStringLiteral("-work"));
    QDir().mkpath(work);
    PxProjectsManager manager(work, true);
    PxDocument *doc = manager.createDocument(name, true);
    // Only the last two names of a path count. For "A22/A221" the page A221 goes below the page
    // named A22, wherever that one sits, so a page two levels down needs no longer path. The
    // parent has to come earlier in the list, since it is looked up among the pages already made.
    for (const QString &path : pages) {
        const QStringList names = path.split(QLatin1Char('/'));
        PxArchElement *parent = doc;
        if (names.size() > 1)
            parent = pageNamed(doc, names.at(names.size() - 2));
        PxGraphicsPageItem *page = manager.createPage(parent, names.last(), QSizeF(800, 600), QString(), true);
        manager.createTextItem(page, QStringLiteral("<p>%1</p>").arg(names.last()), QPointF(20, 20), QSizeF(200, 40));
        // A page missing from the hash gives an empty string and keeps its states as created. The
        // letters are tested one by one, so "vl" sets two states and their order does not matter.
        const QString state = states.value(names.last());
        if (state.contains(QLatin1Char('v')))
            page->setVisit(false);
        if (state.contains(QLatin1Char('l')))
            page->setLock(false);
        if (state.contains(QLatin1Char('p')))
            page->setPass(false);
    }
    // The file is named after the lesson, so two lessons written under one name would share a
    // path. A failed save returns an empty string, which callers check before they open it.
    const QString file = m_files->filePath(name + QStringLiteral(".pxf"));
    const int saved = manager.saveDocument(doc, file, PxProjectsManager::NativeFile, true);
    delete doc;
    return saved == 0 ? file : QString();
}

QString tst_PxPlurexMainFormTree::writeLongLesson()
{
    // The file is written once and shared by the tests that need it, as saving a thousand pages
    // for each data row would be slow. After a failed save the string is still empty, so the next
    // call tries again.
    static QString file;
    if (file.isEmpty()) {
        QStringList names;
        for (int p = 1; p <= 1000; ++p) {
            names << QStringLiteral("P%1").arg(p);
            // One arg() call replaces both %1 marks, so p = 10 gives "P10/P10a" and "P10/P10b".
            // With three such pages the lesson has 1,000 + 6 = 1,006 pages.
            if (p == 10 || p == 500 || p == 700)
                names << QStringLiteral("P%1/P%1a").arg(p) << QStringLiteral("P%1/P%1b").arg(p);
        }
        file = writeLesson(QStringLiteral("Long"), names);
    }
    return file;
}

TestForm *tst_PxPlurexMainFormTree::openLongLessonAtItsMiddle()
{
    const QString file = writeLongLesson();
    auto *form = openWindow<TestForm>();
    if (!form || file.isEmpty() || form->loadDocumentLocal(file) != 0)
        return nullptr;
    PxDocument *doc = form->projectsManager->currentDocument();
    QTreeWidget *tree = treeOf(form);
    // P10 lies far above the place scrolled to next, so its expanded state is out of sight. Its
    // two child rows also shift the rows below, which a tree that loses the expansion would show.
    form->documentTree->findItemById(pageNamed(doc, QStringLiteral("P10")), nullptr)->setExpanded(true);
    tree->scrollToItem(form->documentTree->findItemById(pageNamed(doc, QStringLiteral("P497")), nullptr),
                       QAbstractItemView::PositionAtCenter);
    // The row is taken from where the tree really stands and not assumed to be P497, because
    // centring depends on the height of the panel. The callers work with whatever page was
    // clicked.
    PxGraphicsDocumentTreeItem *row = middleRow(tree);
    if (!row)
        return nullptr;
    clickInTree(form, tree->viewport(), tree->visualItemRect(row).center());
    // A click that did not make the row's element current gives null, so the tests never start
    // from a half-prepared window.
    return form->projectsManager->currentElement() == row->element ? form : nullptr;
}

QString tst_PxPlurexMainFormTree::writeShortLesson(int pages)
{
    QStringList names;
    for (int p = 1; p <= pages; ++p)
        names << QStringLiteral("P%1").arg(p);
    // The number of pages is part of the lesson's name, so lessons of different lengths do not
    // overwrite each other's files.
    return writeLesson(QStringLiteral("Short%1").arg(pages), names);
}

void tst_PxPlurexMainFormTree::openMakesEachRowOnce_data()
{
    // Two lengths are tried against limits that grow in step with the number of pages. Work that
    // grows with its square may pass a short lesson but not one four times as long.
    QTest::addColumn<int>("pages");
    QTest::newRow("40 pages") << 40;
    QTest::newRow("160 pages") << 160;
}

// Reading each page sets its states, and each state change once filled the whole tree
// again, every row decoding its icon anew.
void tst_PxPlurexMainFormTree::openMakesEachRowOnce()
{
    QFETCH(int, pages);
    const QString file = writeShortLesson(pages);
    QVERIFY(!file.isEmpty());
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    // Built after the window is open and before the load, so the counts cover the opening of the
    // lesson alone.
    TreeWork work(treeOf(form));
    QCOMPARE(int(form->loadDocumentLocal(file)), 0);

    // One refill is allowed, as the tree may be filled as a whole once. With 40 pages at most 41
    // rows may be inserted, one for the document and one for each page, and at most 8 * 41 = 328
    // changes made. Filling again for each page would insert about 40 * 41 = 1,640 rows.
    QVERIFY2(work.refills <= 1, qPrintable(work.text()));
    QVERIFY2(work.inserted <= pages + 1, qPrintable(work.text()));
    QVERIFY2(work.changed <= 8 * (pages + 1), qPrintable(work.text()));
    QTreeWidgetItem *docRow = treeOf(form)->topLevelItem(0);
    QVERIFY(docRow);
    QCOMPARE(docRow->childCount(), pages);
    // One decoding of the slide picture serves every slide row.
    QSet<qint64> decoded;
    // Copies of one QIcon share their cache key, while icons decoded separately have different
    // keys even for the same picture. A single key over all the rows therefore shows that they
    // share one icon.
    for (int i = 0; i < docRow->childCount(); ++i)
        decoded << docRow->child(i)->data(0, Qt::DecorationRole).value<QIcon>().cacheKey();
    QCOMPARE(decoded.size(), 1);
}

void tst_PxPlurexMainFormTree::singleActionTouchesItsRows_data()
{
    QTest::addColumn<TreeAction>("action");
    // The most rows an action may insert, remove and change taken together. It is 0 where only the
    // current page or its contents change, and it does not depend on the 200 pages of the lesson.
    QTest::addColumn<int>("mostTouched");

    using Action = TreeAction;
    QTest::newRow("next page") << Action([](TestForm *form, PxDocument *) { form->onActionById(32); }) << 0;
    QTest::newRow("row clicked") << Action([](TestForm *form, PxDocument *doc) {
        clickRow(form, pageNamed(doc, QStringLiteral("P150")));
    }) << 0;
    QTest::newRow("page added") << Action([](TestForm *form, PxDocument *) { addPage(form); }) << 4;
    QTest::newRow("page deleted") << Action([](TestForm *form, PxDocument *) {
        deleteCurrent(form, QStringLiteral("okBtn"));
    }) << 4;
    QTest::newRow("page renamed") << Action([](TestForm *form, PxDocument *) {
        renameCurrent(form, QStringLiteral("Renamed"));
    }) << 4;
    QTest::newRow("page locked") << Action([](TestForm *form, PxDocument *) { lockCurrent(form); }) << 4;
    QTest::newRow("page state set by the model") << Action([](TestForm *, PxDocument *doc) {
        pageNamed(doc, QStringLiteral("P7"))->setPass(false);
    }) << 4;
    // The removal and the return of the row take two of the four, which leaves two for changes to
    // rows.
    QTest::newRow("page taken away and put back") << Action([](TestForm *form, PxDocument *doc) {
        removeAndUndo(form, pageNamed(doc, QStringLiteral("P90")));
    }) << 4;
    QTest::newRow("text item added and taken back") << Action([](TestForm *form, PxDocument *) {
        form->onActionById(4);
        form->onActionById(135);
    }) << 0;
    QTest::newRow("saved") << Action([](TestForm *form, PxDocument *) { form->onActionById(113); }) << 0;
    // One is enough for the whole lesson: taking out the document's row removes its 200 page rows
    // with it, and the model reports only the top row.
    QTest::newRow("closed") << Action([](TestForm *form, PxDocument *doc) {
        clickRow(form, doc);
        deleteCurrent(form, QStringLiteral("noBtn"));
    }) << 1;
}

// In a lesson of 200 pages, an action on one page touches a few rows and fills nothing again.
void tst_PxPlurexMainFormTree::singleActionTouchesItsRows()
{
    QFETCH(TreeAction, action);
    QFETCH(int, mostTouched);
    // Written by the first data row and reused by the others; they open it in windows of their
    // own.
    static QString file;
    if (file.isEmpty())
        file = writeShortLesson(200);
    QVERIFY(!file.isEmpty());
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    QCOMPARE(int(form->loadDocumentLocal(file)), 0);
    PxDocument *doc = form->projectsManager->currentDocument();
    QVERIFY(doc);
    // P100 becomes current before the counter is built, so showing it is not charged to the
    // action. It is also the page that the add, delete, rename and lock rows work on.
    pageNamed(doc, QStringLiteral("P100"))->setCurrent();

    TreeWork work(treeOf(form));
    action(form, doc);
    if (QTest::currentTestFailed())
        return;
    // Checked apart from touched(), which leaves refills out; without this line a full refill
    // could pass as zero rows touched.
    QVERIFY2(work.refills == 0, qPrintable(work.text()));
    QVERIFY2(work.touched() <= mostTouched, qPrintable(work.text()));
}

// Two windows run the same session; one keeps its tree row by row, the other fills it
// again wherever the editor once did. After every step both trees look the same: rows,
// order, texts, tool tips, icons, fonts, selection, expansion, the current row and where
// the tree is scrolled.
void tst_PxPlurexMainFormTree::rowsShowWhatARefillShows()
{
    const QString lessonA = writeLesson(QStringLiteral("Lesson A"),
                                        {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A2/A21"),
                                         QStringLiteral("A2/A22"), QStringLiteral("A22/A221"), QStringLiteral("A3"),
                                         QStringLiteral("A4")},
                                        {{QStringLiteral("A1"), QStringLiteral("v")},
                                         {QStringLiteral("A21"), QStringLiteral("vlp")},
                                         {QStringLiteral("A3"), QStringLiteral("l")}});
    const QString lessonB = writeLesson(QStringLiteral("Lesson B"), {QStringLiteral("B1"), QStringLiteral("B2")});
    QStringList longShape;
    // Every 30th page gets two child pages: L30, L60, L90, L120 and L150, so there are 160 pages
    // in all. The later steps use L75, which has none, and L90 and L120, which have some.
    for (int p = 1; p <= 150; ++p) {
        longShape << QStringLiteral("L%1").arg(p);
        if (p % 30 == 0)
            longShape << QStringLiteral("L%1/L%1a").arg(p) << QStringLiteral("L%1/L%1b").arg(p);
    }
    const QString lessonL = writeLesson(QStringLiteral("Lesson L"), longShape);
    QVERIFY(!lessonA.isEmpty() && !lessonB.isEmpty() && !lessonL.isEmpty());
    auto *kept = openWindow<TestForm>();
    auto *refilled = openWindow<RefillingForm>();
    QVERIFY(kept && refilled);

    using Action = std::function<void(TestForm *)>;
    // Looks through all open documents and takes the first match, so the page names of the three
    // lessons start with different letters. The function knows the names of the moment: after a
    // step has renamed A22, "A22" is not found any more.
    auto page = [](TestForm *form, const QString &name) {
        for (PxDocument *doc : form->projectsManager->documents()) {
            if (PxGraphicsPageItem *found = pageNamed(doc, name))
                return found;
        }
        return static_cast<PxGraphicsPageItem *>(nullptr);
    };
    // The steps form one session: each starts from what the earlier ones left, in the tree as well
    // as in the lesson. A step added or moved in the middle changes the current page, the names
    // and the scroll position for those after it.
    const QList<QPair<QString, Action>> steps = {
        {"lesson A opened", [&](TestForm *form) { QCOMPARE(int(form->loadDocumentLocal(lessonA)), 0); }},
        {"lesson B opened", [&](TestForm *form) { QCOMPARE(int(form->loadDocumentLocal(lessonB)), 0); }},
        {"row of A22 clicked", [&](TestForm *form) { clickRow(form, page(form, QStringLiteral("A22"))); }},
        {"rows expanded by hand",
         [&](TestForm *form) {
             form->documentTree->findItemById(page(form, QStringLiteral("A22")), nullptr)->setExpanded(true);
             form->documentTree->findItemById(documentNamed(form, QStringLiteral("Lesson B")), nullptr)
                 ->setExpanded(true);
         }},
        {"state of a page not shown", [&](TestForm *form) { page(form, QStringLiteral("A221"))->setVisit(false); }},
        {"current page renamed", [&](TestForm *form) { renameCurrent(form, QStringLiteral("A22 renamed")); }},
        {"current page locked", [&](TestForm *form) { lockCurrent(form); }},
        {"page added below the current one", [&](TestForm *form) { addPage(form); }},
        {"next page twice",
         [&](TestForm *form) {
             form->onActionById(32);
             form->onActionById(32);
         }},
        {"previous page", [&](TestForm *form) { form->onActionById(31); }},
        {"current page deleted", [&](TestForm *form) { deleteCurrent(form, QStringLiteral("okBtn")); }},
        {"row of A3 clicked", [&](TestForm *form) { clickRow(form, page(form, QStringLiteral("A3"))); }},
        {"A4 taken away and put back", [&](TestForm *form) { removeAndUndo(form, page(form, QStringLiteral("A4"))); }},
        {"A1 loses its name, then a state changes",
         [&](TestForm *form) {
             // A page's state change is a point where RefillingForm fills its tree again. With it
             // at the end of the step, that tree shows the page without a name, and the kept tree
             // has to show the same.
             page(form, QStringLiteral("A1"))->setName(QString());
             page(form, QStringLiteral("A3"))->setUnLock(false);
         }},
        {"pages added and one moved to the front by the model, then a state changes",
         [&](TestForm *form) {
             // X1 is taken out of A2's list and put back at index 0, ahead of A21, while X2 stays
             // behind the older children. The kept tree must follow this order, although the move
             // was made in the model and not by a command of the window.
             PxGraphicsPageItem *a2 = page(form, QStringLiteral("A2"));
             PxGraphicsPageItem *x1 = form->projectsManager->createPage(a2, QStringLiteral("X1"), QSizeF(800, 600),
                                                                        QString(), true);
             form->projectsManager->createPage(a2, QStringLiteral("X2"), QSizeF(800, 600), QString(), true);
             a2->removeLogicNode(x1);
             a2->insertLogicNode(0, x1);
             a2->setVisit(false);
         }},
        {"page A21 deleted by the window",
         [&](TestForm *form) { form->deletePage(page(form, QStringLiteral("A21"))); }},
        {"a page added by the model, then a state changes",
         [&](TestForm *form) {
             // The document is fetched before it is renamed and used through the pointer
             // afterwards. From here on it has to be looked up as "Lesson B renamed", as the
             // closing step does.
             PxDocument *b = documentNamed(form, QStringLiteral("Lesson B"));
             form->projectsManager->createPage(pageNamed(b, QStringLiteral("B1")), QStringLiteral("B11"),
                                               QSizeF(800, 600), QString(), true);
             b->setName(QStringLiteral("Lesson B renamed"));
             pageNamed(b, QStringLiteral("B2"))->setPass(false);
         }},
        {"new document",
         [&](TestForm *form) {
             // The two steps answer two dialogs in a row: the first gives the name, the second the
             // size of the first page. Both windows use the same name, since it shows in the
             // listings that are compared.
             answered(form,
                      {Step{QStringLiteral("PxSelectDocumentNameDlg"), QStringLiteral("okBtn"),
                            [](QWidget *dialog) {
                                if (auto *edit = dialog->findChild<QLineEdit *>())
                                    edit->setText(QStringLiteral("Lesson C"));
                                return true;
                            }},
                       PxScriptedDialogs::click(QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton"))},
                      [form] { clickButton(form, form->documentTree->projectButton); });
         }},
        {"lesson B closed",
         [&](TestForm *form) {
             clickRow(form, documentNamed(form, QStringLiteral("Lesson B renamed")));
             deleteCurrent(form, QStringLiteral("noBtn"));
         }},
        {"lesson A opened again over its open copy",
         [&](TestForm *form) {
             answered(form, {PxScriptedDialogs::click(QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn"))},
                      [&] { QCOMPARE(int(form->loadDocumentLocal(lessonA)), 0); });
         }},
        {"state of a document", [&](TestForm *form) {
             documentNamed(form, QStringLiteral("Lesson A"))->setLock(false);
         }},
        {"a long lesson opened", [&](TestForm *form) { QCOMPARE(int(form->loadDocumentLocal(lessonL)), 0); }},
        {"long tree scrolled, a row in its middle clicked",
         [&](TestForm *form) {
             // Centring the row first fixes the scroll position; the scroll inside clickRow() then
             // finds it in view and moves nothing. The tree stands away from its top for the steps
             // that follow, so a refill that fails to restore the position is seen.
             treeOf(form)->scrollToItem(form->documentTree->findItemById(page(form, QStringLiteral("L75")), nullptr),
                                        QAbstractItemView::PositionAtCenter);
             clickRow(form, page(form, QStringLiteral("L75")));
         }},
        {"a row below expanded by hand",
         [&](TestForm *form) {
             form->documentTree->findItemById(page(form, QStringLiteral("L90")), nullptr)->setExpanded(true);
         }},
        {"page added below the clicked one", [&](TestForm *form) { addPage(form); }},
        {"clicked page locked", [&](TestForm *form) { lockCurrent(form); }},
        {"clicked page deleted", [&](TestForm *form) { deleteCurrent(form, QStringLiteral("okBtn")); }},
        {"L90 taken away and put back", [&](TestForm *form) { removeAndUndo(form, page(form, QStringLiteral("L90"))); }},
        {"L120 shown", [&](TestForm *form) { page(form, QStringLiteral("L120"))->setCurrent(); }},
    };
    for (const auto &step : steps) {
        // Both windows take the step before anything is compared. The checks inside a step end
        // only its lambda, so the failure is picked up here and reported with the name of the
        // step.
        step.second(kept);
        step.second(refilled);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("step \"%1\" failed").arg(step.first)));
        const QStringList keptLooks = looks(treeOf(kept));
        const QStringList refilledLooks = looks(treeOf(refilled));
        // Both listings are printed before the test ends, because QVERIFY2 alone would name only
        // the step. The test stops at the first difference; later steps would build on it and
        // differ as well.
        if (keptLooks != refilledLooks)
            qWarning().noquote() << "after" << step.first << "\nkept:\n" << keptLooks.join(QLatin1Char('\n'))
                                 << "\nrefilled:\n" << refilledLooks.join(QLatin1Char('\n'));
        QVERIFY2(keptLooks == refilledLooks, qPrintable(step.first));
    }
}

// The icon shared by every slide row is the skin's picture as the picture reader gives it.
void tst_PxPlurexMainFormTree::rowIconIsTheSkinPicture()
{
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    QCOMPARE(int(form->loadDocumentLocal(writeShortLesson(3))), 0);
    QTreeWidgetItem *docRow = treeOf(form)->topLevelItem(0);
    QVERIFY(docRow && docRow->childCount() == 3);
    const QVariant fresh = QVariant::fromValue(PxPictureReader::icon(QStringLiteral("./skins/icons/slide.png")));
    // Two missing pictures would hash alike, so the comparison below means something only when the
    // picture was really read.
    QVERIFY(!fresh.value<QIcon>().isNull());
    QCOMPARE(iconPrint(docRow->child(2)->data(0, Qt::DecorationRole)), iconPrint(fresh));
    const QVariant book = QVariant::fromValue(PxPictureReader::icon(QStringLiteral("./skins/icons/open_book.png")));
    QCOMPARE(iconPrint(docRow->data(0, Qt::DecorationRole)), iconPrint(book));
}

// The tree lays its rows out as of one height: rows of documents and pages in every state
// (bold, underlined, italic) measure the same when each is measured alone.
void tst_PxPlurexMainFormTree::rowsOfEveryStyleAreOfOneHeight()
{
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    // With uniform heights the tree measures one row and uses its height for the rest. That is
    // right only if the fonts of all the row styles give the same height, which the rest of the
    // test measures.
    QVERIFY(treeOf(form)->uniformRowHeights());
    // Each page is named after the states it gets, except "none", which has no entry. Three
    // states, each set or not, make 2 * 2 * 2 = 8 pages.
    const QString file = writeLesson(QStringLiteral("Styles"),
                                     {QStringLiteral("none"), QStringLiteral("v"), QStringLiteral("l"),
                                      QStringLiteral("p"), QStringLiteral("vl"), QStringLiteral("vp"),
                                      QStringLiteral("lp"), QStringLiteral("vlp")},
                                     {{QStringLiteral("v"), QStringLiteral("v")},
                                      {QStringLiteral("l"), QStringLiteral("l")},
                                      {QStringLiteral("p"), QStringLiteral("p")},
                                      {QStringLiteral("vl"), QStringLiteral("vl")},
                                      {QStringLiteral("vp"), QStringLiteral("vp")},
                                      {QStringLiteral("lp"), QStringLiteral("lp")},
                                      {QStringLiteral("vlp"), QStringLiteral("vlp")}});
    QCOMPARE(int(form->loadDocumentLocal(file)), 0);
    // The same rows in a tree of the panel's kind that measures every row.
    PxTreeWidget measured(form->documentTree->container);
    // Must be off here: otherwise this tree too would take one height for all rows and a
    // difference could not show.
    measured.setUniformRowHeights(false);
    // clone() copies the row with its child rows, so the panel's tree keeps its own, and the new
    // tree owns the copy. The tree is expanded next because a row below a collapsed one has an
    // empty rectangle, whose height would spoil the set.
    measured.addTopLevelItem(treeOf(form)->topLevelItem(0)->clone());
    measured.expandAll();
    measured.resize(240, 600);
    measured.show();
    QSet<int> heights;
    QSet<QString> fonts;
    for (QTreeWidgetItemIterator it(&measured); *it; ++it) {
        heights << measured.visualItemRect(*it).height();
        fonts << (*it)->font(0).toString();
    }
    // The document's row and the eight pages make nine rows with eight fonts, so the document has
    // to share its font with one of the pages.
    QCOMPARE(fonts.size(), 8); // every mix of bold, underlined and italic
    QCOMPARE(heights.size(), 1);
    // One height among the rows is not enough: it must also be the one the panel's tree really
    // uses.
    QCOMPARE(*heights.cbegin(), treeOf(form)->visualItemRect(treeOf(form)->topLevelItem(0)).height());
}

// A click on a row in the middle of a long tree makes its page current and leaves the row
// where it was clicked: the next click lands where the user aims it.
void tst_PxPlurexMainFormTree::clickedRowStaysWhereItWasClicked()
{
    const QString file = writeLongLesson();
    QVERIFY(!file.isEmpty());
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    QCOMPARE(int(form->loadDocumentLocal(file)), 0);
    PxDocument *doc = form->projectsManager->currentDocument();
    QTreeWidget *tree = treeOf(form);
    tree->scrollToItem(form->documentTree->findItemById(pageNamed(doc, QStringLiteral("P600")), nullptr),
                       QAbstractItemView::PositionAtCenter);
    // Three clicks in a row show that the tree holds still after each, not only after the first.
    // Position and scroll value are read before each click, as the loop moves the tree on at its
    // end.
    for (int click = 0; click < 3; ++click) {
        PxGraphicsDocumentTreeItem *row = middleRow(tree);
        QVERIFY(row);
        const QRect place = tree->visualItemRect(row);
        const int scrolled = tree->verticalScrollBar()->value();
        // At value 0 a tree that jumps back to its top would look as if it had stayed in place.
        QVERIFY(scrolled > 0);
        QTest::mouseClick(form->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          inTree(form, tree->viewport(), place.center()));
        QTRY_COMPARE(form->projectsManager->currentElement(), dynamic_cast<PxArchElement *>(row->element));
        // Its text may narrow as the page is visited: its line stays.
        QCOMPARE(tree->visualItemRect(row).top(), place.top());
        QCOMPARE(tree->verticalScrollBar()->value(), scrolled);
        checkCurrentShown(form);
        // The next click goes to the row below.
        tree->verticalScrollBar()->setValue(scrolled + 1);
    }
}

void tst_PxPlurexMainFormTree::changesKeepTheTreeAsItWas_data()
{
    QTest::addColumn<TreeAction>("action");
    // Which element should be current afterwards: empty for the clicked page itself, "previous"
    // for the sibling before it, "document" for the lesson, otherwise the name of a page.
    QTest::addColumn<QString>("current");

    using Action = TreeAction;
    QTest::newRow("page added below the current one") << Action([](TestForm *form, PxDocument *) {
        addPage(form);
    }) << QString();
    QTest::newRow("page renamed") << Action([](TestForm *form, PxDocument *) {
        renameCurrent(form, QStringLiteral("Renamed"));
    }) << QString();
    QTest::newRow("page locked") << Action([](TestForm *form, PxDocument *) { lockCurrent(form); }) << QString();
    QTest::newRow("page deleted") << Action([](TestForm *form, PxDocument *) {
        deleteCurrent(form, QStringLiteral("okBtn"));
    }) << QStringLiteral("previous");
    QTest::newRow("page with child pages taken away and put back") << Action([](TestForm *form, PxDocument *doc) {
        removeAndUndo(form, pageNamed(doc, QStringLiteral("P10")));
    }) << QStringLiteral("document");
    QTest::newRow("page shown") << Action([](TestForm *form, PxDocument *doc) {
        pageNamed(doc, QStringLiteral("P700a"))->setCurrent();
    }) << QStringLiteral("P700a");
}

// In a lesson of 1,000 pages, after each change the rows that were expanded stay
// expanded, the current page's row is selected and in sight, the scene shows that page,
// and the tree scrolls only when the row was out of sight.
void tst_PxPlurexMainFormTree::changesKeepTheTreeAsItWas()
{
    QFETCH(TreeAction, action);
    QFETCH(QString, current);
    TestForm *form = openLongLessonAtItsMiddle();
    QVERIFY(form);
    QTreeWidget *tree = treeOf(form);
    PxDocument *doc = form->projectsManager->currentDocument();
    auto *clicked = dynamic_cast<PxGraphicsPageItem *>(form->projectsManager->currentElement());
    QVERIFY(clicked);
    // The expected element is worked out before the action runs, because the clicked page may be
    // gone afterwards and could no longer be asked for its neighbour.
    PxArchElement *expected = clicked;
    if (current == QLatin1String("previous"))
        expected = clicked->logicParent()->prevLogicChildElement(clicked);
    else if (current == QLatin1String("document"))
        expected = doc;
    else if (!current.isEmpty())
        expected = pageNamed(doc, current);
    QVERIFY(expected);
    QTreeWidgetItem *expectedRow = form->documentTree->findItemById(expected, nullptr);
    // Place and scroll value are recorded before the action. They are compared later only if the
    // row was in sight; P700a, for instance, lies below a collapsed row and has no place yet, so
    // there the tree is free to scroll.
    const bool wasInSight = rowInSight(tree, expectedRow);
    const QRect place = rowPlace(tree, expectedRow);
    const int scrolled = tree->verticalScrollBar()->value();
    QSet<const QGraphicsItem *> expanded = expandedElements(tree);
    // Makes sure that there is an expanded row to lose; with an empty set the comparison after the
    // action would hold whatever the tree did.
    QVERIFY(expanded.contains(pageNamed(doc, QStringLiteral("P10"))));

    action(form, doc);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(form->projectsManager->currentElement(), expected);
    checkCurrentShown(form);
    expanded.remove(clicked); // a deleted page's row is gone
    // Tests that the old set is contained in the new one, so rows may be expanded in addition, as
    // the clicked one is when a page is added below it. For P10, taken away and put back, it holds
    // only if the same page object returns with its row expanded.
    QVERIFY((expandedElements(tree) & expanded) == expanded);
    if (wasInSight) {
        QCOMPARE(tree->verticalScrollBar()->value(), scrolled);
        QCOMPARE(rowPlace(tree, form->documentTree->findItemById(expected, nullptr)).top(), place.top());
    }
    // A page added below the current one shows below its row.
    for (PxArchElement *child : expected->logicChilds())
        QVERIFY(!rowPlace(tree, form->documentTree->findItemById(child, nullptr)).isEmpty());
}

void tst_PxPlurexMainFormTree::newLessonShowsItsFirstPage_data()
{
    // The same two dialogs are reached by two ways, the command with id 33 and the button in the
    // tree panel, and both have to end with the new page shown.
    QTest::addColumn<bool>("fromTree");
    QTest::newRow("New command") << false;
    QTest::newRow("new-project button of the tree") << true;
}

// A new lesson, named in its dialog and given a first page in the next, shows that page at
// once: in the scene and as the tree's selected row.
void tst_PxPlurexMainFormTree::newLessonShowsItsFirstPage()
{
    QFETCH(bool, fromTree);
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    QCOMPARE(int(form->loadDocumentLocal(writeShortLesson(3))), 0);
    answered(form,
             {Step{QStringLiteral("PxSelectDocumentNameDlg"), QStringLiteral("okBtn"),
                   [](QWidget *dialog) {
                       // The fields are looked up by object name, and the step returns false when
                       // one is missing instead of typing into some other field.
                       auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("docNameEdit"));
                       if (!edit)
                           return false;
                       edit->setText(QStringLiteral("Fractions"));
                       return true;
                   }},
              Step{QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton"),
                   [](QWidget *dialog) {
                       auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
                       if (!edit)
                           return false;
                       edit->setText(QStringLiteral("Halves"));
                       return true;
                   }}},
             [form, fromTree] {
                 if (fromTree)
                     clickButton(form, form->documentTree->projectButton);
                 else
                     form->onActionById(33);
             });
    PxDocument *doc = documentNamed(form, QStringLiteral("Fractions"));
    QVERIFY(doc);
    PxGraphicsPageItem *first = pageNamed(doc, QStringLiteral("Halves"));
    QVERIFY(first);
    // Three things have to agree: the page is the current element, it lies in this window's scene,
    // and its row is the selected one, which the last call checks.
    QCOMPARE(form->projectsManager->currentElement(), static_cast<PxArchElement *>(first));
    QCOMPARE(first->scene(), static_cast<QGraphicsScene *>(form->scene));
    checkCurrentShown(form);
}

using MouseGesture = std::function<void(PxPlurexMainForm *, const QPoint &from, const QPoint &to)>;
Q_DECLARE_METATYPE(MouseGesture)

void tst_PxPlurexMainFormTree::mouseKeepsTreeAndViewAgreeing_data()
{
    QTest::addColumn<MouseGesture>("gesture");
    QTest::addColumn<bool>("choosesPressedRow"); // else the page on show stays
    // Makes a plain click with the given button on the row at "to"; the place of the row on show
    // is not needed for it.
    auto clickWith = [](Qt::MouseButton button) {
        return MouseGesture([button](PxPlurexMainForm *form, const QPoint &, const QPoint &to) {
            QTest::mouseClick(form->view->viewport(), button, Qt::NoModifier,
                              inTree(form, form->documentTree->treeWidget->viewport(), to));
        });
    };
    QTest::newRow("right click") << clickWith(Qt::RightButton) << false;
    QTest::newRow("middle click") << clickWith(Qt::MiddleButton) << false;
    QTest::newRow("right double click") << MouseGesture([](PxPlurexMainForm *form, const QPoint &, const QPoint &to) {
        QTest::mouseDClick(form->view->viewport(), Qt::RightButton, Qt::NoModifier,
                           inTree(form, form->documentTree->treeWidget->viewport(), to));
    }) << false;
    // Press and release are sent by hand and the left click follows at once at the same point, so
    // whatever the right press leaves behind must not keep the left click from choosing the row.
    QTest::newRow("right press, left click") << MouseGesture([](PxPlurexMainForm *form, const QPoint &, const QPoint &to) {
        mouseInTree(form, QEvent::MouseButtonPress, to, Qt::RightButton, Qt::RightButton);
        mouseInTree(form, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
        QTest::mouseClick(form->view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          inTree(form, form->documentTree->treeWidget->viewport(), to));
    }) << true;
    // The press falls on the other row and the pointer then passes over the row on show. With rows
    // 20 pixels high, from.y() = 300 and to.y() = 360 give 300 - 60 / 3 = 280, the row above. The
    // page pressed must win, not one the pointer was dragged across.
    QTest::newRow("left press dragged to another row") << MouseGesture([](PxPlurexMainForm *form, const QPoint &from,
                                                                          const QPoint &to) {
        mouseInTree(form, QEvent::MouseButtonPress, to, Qt::LeftButton, Qt::LeftButton);
        // Over the shown row to the row above it (the rows are three apart).
        const QPoint above(from.x(), from.y() - (to.y() - from.y()) / 3);
        mouseInTree(form, QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
        mouseInTree(form, QEvent::MouseMove, above, Qt::NoButton, Qt::LeftButton);
        mouseInTree(form, QEvent::MouseButtonRelease, above, Qt::LeftButton, Qt::NoButton);
    }) << true;
}

// In a lesson of 1,000 pages, whatever the mouse does on a row of the tree, the tree's
// selected row and the page on show are the same page: a right or middle click leaves
// both as they were, a left press shows the page pressed.
void tst_PxPlurexMainFormTree::mouseKeepsTreeAndViewAgreeing()
{
    QFETCH(MouseGesture, gesture);
    QFETCH(bool, choosesPressedRow);
    TestForm *form = openLongLessonAtItsMiddle();
    QVERIFY(form);
    QTreeWidget *tree = treeOf(form);
    PxArchElement *shown = form->projectsManager->currentElement();
    QTreeWidgetItem *shownRow = form->documentTree->findItemById(shown, nullptr);
    // Three rows further down the two rows are clearly apart, and the gesture that drags divides
    // their distance by this three. Changing the number here means changing it there as well.
    QTreeWidgetItem *other = tree->itemBelow(tree->itemBelow(tree->itemBelow(shownRow)));
    auto *otherRow = dynamic_cast<PxGraphicsDocumentTreeItem *>(other);
    QVERIFY(otherRow);
    QVERIFY(rowInSight(tree, otherRow));
    PxArchElement *pressed = dynamic_cast<PxArchElement *>(otherRow->element);
    QVERIFY(pressed && pressed != shown);

    gesture(form, tree->visualItemRect(shownRow).center(), tree->visualItemRect(otherRow).center());
    // Lets reactions that were posted to the event loop run before the state is looked at; a
    // change that arrives late would otherwise be missed.
    QCoreApplication::processEvents();

    pxSaveScreenshot(form, QStringLiteral("tree-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QCOMPARE(form->projectsManager->currentElement(), choosesPressedRow ? pressed : shown);
    checkCurrentShown(form);
    // A right click must not leave a menu open: it would take the next mouse events for itself.
    QVERIFY(!QApplication::activePopupWidget());
}

// The New slide dialog opens with the focus in its name field: a name typed at once and
// Enter make a page of that name.
void tst_PxPlurexMainFormTree::newSlideTakesANameTypedAtOnce()
{
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    QCOMPARE(int(form->loadDocumentLocal(writeShortLesson(3))), 0);
    PxDocument *doc = form->projectsManager->currentDocument();
    QVERIFY(doc);
    // The step names no real button, since the Enter key sent by the step itself ends the dialog.
    answered(form,
             {Step{QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("no button: Enter ends it"),
                   [](QWidget *dialog) {
                       // Keyboard focus is settled only once the dialog is the active window, so
                       // until then the step types nothing and returns false.
                       if (!dialog->isActiveWindow())
                           return false;
                       // The keys go to whatever widget has the focus and not to a field looked up
                       // by name. If the focus were elsewhere, the text would not reach the name
                       // and the page "Intro" would not be found below.
                       QWidget *focus = QApplication::focusWidget();
                       QTest::keyClicks(focus ? focus : dialog, QStringLiteral("Intro"));
                       pxSaveScreenshot(dialog, QStringLiteral("new-slide-typed"));
                       QTest::keyClick(focus ? focus : dialog, Qt::Key_Return);
                       return true;
                   }}},
             [form] { clickButton(form, form->documentTree->slideButton); });
    PxGraphicsPageItem *made = pageNamed(doc, QStringLiteral("Intro"));
    QVERIFY2(made, qPrintable(QStringLiteral("pages: %1").arg(doc->logicChilds().size())));
    QVERIFY(!pageNamed(doc, QStringLiteral("Slide_1")));
}

// The texts of the pages after the first are laid out while the editor waits, page after
// page from the second on: at every moment those laid out are those of the first pages.
void tst_PxPlurexMainFormTree::idleLayoutGoesInPageOrder()
{
    const QString file = writeLongLesson();
    QVERIFY(!file.isEmpty());
    auto *form = openWindow<TestForm>();
    QVERIFY(form);
    QCOMPARE(int(form->loadDocumentLocal(file)), 0);
    QList<PxGtaphicsTextItem *> texts;
    PxDocument *doc = form->projectsManager->currentDocument();
    // The list is gathered in the order in which the elements come, and the check below reads it
    // as the order of the pages. Only direct children of an element are looked at, which is where
    // writeLesson() puts its one text for each page.
    for (PxArchElement *element : doc->buildArchList(PxFlags::AllElements)) {
        for (QGraphicsItem *item : element->childItems()) {
            if (item->type() == PxGtaphicsTextItem::Type)
                texts << static_cast<PxGtaphicsTextItem *>(item);
        }
    }
    // One text for each of the 1,000 pages and the 6 child pages; any other number would mean that
    // the list does not match the pages one to one.
    QCOMPARE(texts.size(), 1006);
    auto laidOut = [&texts] {
        int count = 0;
        for (PxGtaphicsTextItem *text : texts)
            count += text->isTextDeferred() ? 0 : 1;
        return count;
    };
    // The order, looked at each time the editor has laid out some more.
    int seen = laidOut();
    // Some texts must still be waiting when the test begins to look, otherwise the loop would not
    // run and nothing about the order would be shown.
    QVERIFY(seen < texts.size());
    while (seen < texts.size()) {
        // Runs the event loop until at least one more text is laid out and fails if none is within
        // the time limit. As the count has to grow on each pass, the loop comes to an end.
        QTRY_VERIFY(laidOut() > seen);
        seen = laidOut();
        // No events run between the count and this loop, so the two belong to the same moment.
        // With seen = 3, the texts 0 to 2 must be laid out and those from 3 on still deferred; a
        // text laid out ahead of its turn leaves a gap and fails.
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(texts.at(i)->isTextDeferred() == (i >= seen),
                     qPrintable(QStringLiteral("text %1 of %2 laid out, %3 of %4 in all")
                                    .arg(i + 1)
                                    .arg(texts.size())
                                    .arg(seen)
                                    .arg(texts.size())));
    }
}

// Supplies a main() with a QApplication, which the windows need. The moc output is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_PxPlurexMainFormTree)
#include "tst_pxplurexmainformtree.moc"
