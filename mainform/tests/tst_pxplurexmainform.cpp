/*
 * Drives the editor's main window through its commands, toolbar files, document tree and close
 * handling, and checks the state each leaves behind. Each test function, and each data row, gets a
 * new form over an empty temporary data folder, so no test sees another's documents. Most tests
 * build documents with makeDocument, act through a command id, a form method or a tree click, then
 * compare the projects manager's current element with the tree and the scene. Where a command
 * opens modal dialogs, a dialog script listing the expected dialogs and the buttons to press is
 * built before the command runs, and done() is checked afterwards.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QToolBar>
#include "pxtreewidget.h"
#include <functional>

#include "pxclassicaction.h"
#include "pxdocument.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxmodaldriver.h"
#include "pxscripteddialogs.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxtestworkdir.h"
#include "pxutils.h"

// Exposes the protected slots the tests drive.
class TestForm : public PxPlurexMainForm
{
public:
    using PxPlurexMainForm::PxPlurexMainForm;
    using PxPlurexMainForm::closeEvent;
    using PxPlurexMainForm::deleteDocument;
    using PxPlurexMainForm::deletePage;
    using PxPlurexMainForm::onDocumentAdded;
    using PxPlurexMainForm::onTreeDeleteButtonClick;
};

using DialogScript = PxScriptedDialogs;

class tst_PxPlurexMainForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyDataFolderFallsBack();
    void existingHistoriesAreKept();
    void toolbarsAndMenusFromFiles();
    void toolbarEntries_data();
    void toolbarEntries();
    void actionRunsItsCommand();
    void brokenToolbarFilesWarn_data();
    void brokenToolbarFilesWarn();
    void deepToolbarFileRefused();
    void modeSwitchAndSetting();
    void treeRowsForNestedPages();
    void treeRowStyles();
    void currentAfterDeletingPage_data();
    void currentAfterDeletingPage();
    void closingOnlyDocumentLeavesNoCurrent();
    void dispatchTable_data();
    void dispatchTable();
    void navigationCommands();
    void closing_data();
    void closing();
    void closingStopsOnFailedSave();
    void deleteButtonKeepsDocumentWhenSaveFails();
    void screenshot();

private:
    PxDocument *makeDocument(const QString &name, const QStringList &pages);
    QString writeToolbarFile(const QString &body);

    // Made once in initTestCase and shared by all tests, unlike the two members below, which init
    // makes anew each time.
    PxTestWorkDir *m_work = nullptr;
    // The form is given this folder's path, so the folder has to outlive the form.
    QTemporaryDir *m_data = nullptr;
    TestForm *m_form = nullptr;
};

// Qt Test runs no test function when a check fails here, so nothing runs without a valid work
// folder.
void tst_PxPlurexMainForm::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
}

// Qt Test calls this before every test function and, for data-driven ones, before every row. A
// test can therefore count toolbars, documents and tree rows from zero.
void tst_PxPlurexMainForm::init()
{
    m_data = new QTemporaryDir;
    m_form = new TestForm(nullptr, m_data->path());
    m_form->resize(1000, 700);
}

// Runs after failed tests too. The form goes first, while the data folder it was given still
// exists; deleting the QTemporaryDir removes the folder and the files the test wrote there.
void tst_PxPlurexMainForm::cleanup()
{
    delete m_form;
    m_form = nullptr;
    delete m_data;
    m_data = nullptr;
}

// Creates a document with its pages and lists it in the tree. The pages must be given parents
// first: for "B2/B21/B211" the loop steps from the document to B2, then to B21, and creates B211
// there. A path part that matches no child is passed over, so the page would land one level too
// high without an error.
PxDocument *tst_PxPlurexMainForm::makeDocument(const QString &name, const QStringList &pages)
{
    PxProjectsManager *pm = m_form->projectsManager;
    PxDocument *doc = pm->createDocument(name, true);
    for (const QString &page : pages) {
        // "B/B1" makes B1 a child page of B.
        const QStringList path = page.split(QLatin1Char('/'));
        PxArchElement *parent = doc;
        for (int i = 0; i + 1 < path.size(); ++i) {
            // The range is evaluated once, so reassigning parent inside the loop does not change
            // the list being walked. There is no break, so of several siblings with the same name
            // the last one becomes the parent.
            for (PxArchElement *child : parent->logicChilds()) {
                if (static_cast<PxGraphicsPageItem *>(child)->name() == path.at(i))
                    parent = child;
            }
        }
        pm->createPage(parent, path.last(), QSizeF(800, 600), QString(), true);
    }
    // Called once all pages exist, so that the document's row is built with its page rows below
    // it.
    m_form->onDocumentAdded(doc);
    return doc;
}

// Writes the text as UTF-8 to one fixed path, replacing what an earlier call in the same test
// wrote. It returns an empty string on failure. An empty body counts as success, since write()
// then returns 0. The local QFile closes on return, so the form reads a complete file.
QString tst_PxPlurexMainForm::writeToolbarFile(const QString &body)
{
    const QString path = m_data->filePath(QStringLiteral("toolbar.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body.toUtf8()) < 0)
        return QString();
    return path;
}

// Searches depth first and returns the first match, or null: a child is compared before its own
// children are, and those come before the next sibling. The root itself is not compared. The cast
// relies on everything below a document being a page.
static PxGraphicsPageItem *pageNamed(PxArchElement *root, const QString &name)
{
    for (PxArchElement *child : root->logicChilds()) {
        auto *page = static_cast<PxGraphicsPageItem *>(child);
        if (page->name() == name)
            return page;
        if (PxGraphicsPageItem *below = pageNamed(child, name))
            return below;
    }
    return nullptr;
}

// Builds its own form, because the one from init already has a data folder.
void tst_PxPlurexMainForm::emptyDataFolderFallsBack()
{
    TestForm form(nullptr, QString());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/UnknownPlurex");
    QCOMPARE(form.userDataDir, expected);
    QVERIFY(QFileInfo(expected).isDir());
    // The work folders follow the data folder rather than the file-system root.
    QCOMPARE(form.projectsManager->workPath(), expected);
    QVERIFY(QFile::exists(expected + QStringLiteral("/usr_open.hsr")));
    QVERIFY(QFile::exists(expected + QStringLiteral("/usr_servers")));
    QCOMPARE(form.zoomFactor(), 1.0);
    QVERIFY(!form.toolPanelManager);
    QVERIFY(!form.classicInterface);
}

// The file is written before the form is constructed, since it is the constructor that fills in
// missing history files and must leave this one alone.
void tst_PxPlurexMainForm::existingHistoriesAreKept()
{
    QTemporaryDir dir;
    QFile own(dir.filePath(QStringLiteral("usr_open.hsr")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    QVERIFY(own.write("#F#\tmine\t01.01.2020\n") > 0);
    // Closing flushes the line to disk before the form looks at it, and lets the same QFile be
    // opened again for reading below.
    own.close();
    TestForm form(nullptr, dir.path());
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("#F#\tmine\t01.01.2020\n"));
    // A history file that was absent is still created next to the kept one, so each file is
    // decided on its own.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("usr_libs.hsr"))));
}

void tst_PxPlurexMainForm::toolbarsAndMenusFromFiles()
{
    const QStringList files = QDir(QStringLiteral("toolbars")).entryList({QStringLiteral("*.xml")}, QDir::Files,
                                                                         QDir::Name);
    QCOMPARE(files.size(), 15);
    for (const QString &file : files)
        m_form->createToolBar(QStringLiteral("toolbars/") + file);
    const QList<QToolBar *> toolBars = m_form->findChildren<QToolBar *>();
    QCOMPARE(toolBars.size(), 15);
    QSet<int> purposes;
    for (QToolBar *toolBar : toolBars) {
        purposes << PxPlurexMainForm::purposeOfToolBar(toolBar);
        QVERIFY2(!toolBar->actions().isEmpty(), qPrintable(toolBar->objectName()));
        for (QAction *action : toolBar->actions()) {
            // Separators are plain QActions, for which the cast gives null, so only real commands
            // are checked for a handler and an icon.
            if (auto *command = qobject_cast<PxClassicAction *>(action)) {
                QVERIFY2(m_form->isCommandHandled(command->commandId()), qPrintable(action->text()));
                QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
            }
        }
    }
    // Fifteen distinct values with a minimum of 1 and a maximum of 15 mean that each purpose from
    // 1 to 15 occurs exactly once. A purpose used by two files would shrink the set to 14.
    QCOMPARE(purposes.size(), 15);
    QCOMPARE(*std::min_element(purposes.begin(), purposes.end()), 1);
    QCOMPARE(*std::max_element(purposes.begin(), purposes.end()), 15);
    // Only the six menu purposes reach the menu bar.
    QCOMPARE(m_form->menuBar()->actions().size(), 6);
    QCOMPARE(m_form->menuBar()->actions().first()->text(), QStringLiteral("File"));
    // toolBarBreak() tells whether a toolbar starts a new row of the toolbar area: toolbar 7 does,
    // and toolbar 8 follows on the same row.
    QVERIFY(m_form->toolBarBreak(m_form->findChild<QToolBar *>(QStringLiteral("toolBar_7"))));
    QVERIFY(!m_form->toolBarBreak(m_form->findChild<QToolBar *>(QStringLiteral("toolBar_8"))));
}

// Each row is the inside of one MainPanel element and the actions it must give, in order.
void tst_PxPlurexMainForm::toolbarEntries_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("expected"); // text:id per action, "-" per separator

    QTest::newRow("plain action") << "<SubPanel tooltip=\"Open\" id=\"1\"/>" << "Open:1";
    QTest::newRow("missing id is new page") << "<SubPanel tooltip=\"X\"/>" << "X:0";
    QTest::newRow("missing tooltip") << "<SubPanel id=\"2\"/>" << "error:2";
    // 195 is the last valid id, so 196 is the first one refused. 300 cut to one byte would be 44,
    // a handled command, so it has to be dropped rather than wrapped round.
    QTest::newRow("id above the table skipped") << "<SubPanel tooltip=\"A\" id=\"300\"/><SubPanel tooltip=\"B\" id=\"196\"/>"
                                                << "";
    QTest::newRow("id no number skipped") << "<SubPanel tooltip=\"A\" id=\"abc\"/><SubPanel tooltip=\"B\" id=\"-1\"/>"
                                          << "";
    QTest::newRow("last id of the table") << "<SubPanel tooltip=\"E\" id=\"195\"/>" << "E:195";
    // A SubPanel with an empty id is a group whose children join the toolbar directly. Inside it,
    // a child with neither id nor tooltip becomes a separator whatever its active value, which
    // gives "-,P:31,Q:32,-".
    QTest::newRow("group with separators")
        << "<SubPanel id=\"\"><SubPanel active=\"0\"/><SubPanel tooltip=\"P\" id=\"31\"/>"
           "<SubPanel tooltip=\"Q\" id=\"32\" active=\"1\"/><SubPanel active=\"2\"/></SubPanel>"
        << "-,P:31,Q:32,-";
    // The id makes this child an action rather than a separator, and the missing tooltip shows up
    // as the text "error", as it does outside a group.
    QTest::newRow("group entry without tooltip") << "<SubPanel id=\"\"><SubPanel id=\"5\"/></SubPanel>"
                                                 << "error:5";
}

// The entries are wrapped in a panel of purpose 3, from which the toolbar gets its object name
// toolBar_3. A panel whose entries are all skipped still gives a toolbar and a menu, both empty.
void tst_PxPlurexMainForm::toolbarEntries()
{
    QFETCH(QString, entries);
    QFETCH(QString, expected);
    const QString path = writeToolbarFile(QStringLiteral("<r><MainPanel purpose=\"3\" tooltip=\"Tools\">") + entries
                                          + QStringLiteral("</MainPanel></r>"));
    QVERIFY(!path.isEmpty());
    m_form->createToolBar(path);
    auto *toolBar = m_form->findChild<QToolBar *>(QStringLiteral("toolBar_3"));
    QVERIFY(toolBar);
    QCOMPARE(toolBar->windowTitle(), QStringLiteral("Tools"));
    QStringList seen;
    for (QAction *action : toolBar->actions()) {
        // Separators are sorted out first, because the cast in the other branch gives null for
        // them and its result is used unchecked.
        if (action->isSeparator())
            seen << QStringLiteral("-");
        else
            seen << action->text() + QLatin1Char(':')
                        + QString::number(qobject_cast<PxClassicAction *>(action)->commandId());
    }
    QCOMPARE(seen.join(QLatin1Char(',')), expected);
    // The menu holds the same entries.
    QMenu *menu = m_form->menuBar()->actions().first()->menu();
    QCOMPARE(menu->actions().size(), toolBar->actions().size());
}

void tst_PxPlurexMainForm::brokenToolbarFilesWarn_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("debugLine");
    QTest::addColumn<QString>("reason");
    // The length is passed explicitly because the data holds zero bytes: without it QByteArray
    // would stop at the first one and the row would test only 8 of the 17 bytes.
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 17) << true << "is broken: .+ at line 1 column";
    QTest::newRow("cut short") << QByteArray("<r><MainPanel purpose=\"3\"><SubPanel id=\"1") << true
                               << "is broken: .+ at line 1 column";
    // This content is well-formed XML, so parsing succeeds and no debug line is expected, only the
    // warning about the missing element.
    QTest::newRow("no MainPanel") << QByteArray("<r><SubPanel id=\"1\"/></r>") << false << "holds no MainPanel element";
}

// A broken toolbar file leaves its toolbar out and says which file and why.
void tst_PxPlurexMainForm::brokenToolbarFilesWarn()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, debugLine);
    QFETCH(QString, reason);
    // Called with no text just to get the path; the raw bytes are written below, since the helper
    // would convert text to UTF-8 and could not carry arbitrary bytes.
    const QString path = writeToolbarFile(QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    // The debug line is written only with the category's debug level switched on.
    QLoggingCategory::setFilterRules(QStringLiteral("px.editor.debug=true"));
    // The guard resets the logging rules on every way out, including the early return of a failing
    // QVERIFY, so later tests do not run with debug output on.
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    // ignoreMessage() also makes the test fail if the message never comes, so it may only be
    // announced for the rows that reach the parse error.
    if (debugLine)
        QTest::ignoreMessage(QtDebugMsg, "Navernoe chtoto sluchilos'");
    // The path is escaped because dots and other special characters in it would act as pattern
    // syntax, while the reason is left as it is because the rows use ".+" in it.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Toolbar file ") + QRegularExpression::escape(path) + " " + reason));
    m_form->createToolBar(path);
    QVERIFY(m_form->findChildren<QToolBar *>().isEmpty());

    // A file that cannot be opened gets a different warning from one that cannot be parsed.
    const QString missing = m_data->filePath(QStringLiteral("missing.xml"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Toolbar file ")
                                                          + QRegularExpression::escape(missing) + " cannot be read: "));
    m_form->createToolBar(missing);
}

// Follows a command from the toolbar file to its effect: triggering the action with id 120 must
// reach the form and switch classicInterface on.
void tst_PxPlurexMainForm::actionRunsItsCommand()
{
    const QString path = writeToolbarFile(QStringLiteral(
        "<r><MainPanel purpose=\"5\"><SubPanel tooltip=\"Mode\" id=\"120\"/><SubPanel tooltip=\"Undo\" id=\"135\"/>"
        "</MainPanel><MainPanel purpose=\"6\"/></r>"));
    m_form->createToolBar(path);
    // The second MainPanel in the file gives no toolbar of its own.
    QCOMPARE(m_form->findChildren<QToolBar *>().size(), 1);
    auto *toolBar = m_form->findChild<QToolBar *>(QStringLiteral("toolBar_5"));
    // Shortcuts come from the command id, as the file names none: id 120 has no shortcut, and 135
    // gets Ctrl+Z for the whole application.
    QCOMPARE(toolBar->actions().at(0)->shortcut(), QKeySequence());
    QCOMPARE(toolBar->actions().at(1)->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_Z));
    QCOMPARE(toolBar->actions().at(1)->shortcutContext(), Qt::ApplicationShortcut);
    QVERIFY(!m_form->classicInterface);
    toolBar->actions().at(0)->trigger();
    QVERIFY(m_form->classicInterface);
}

void tst_PxPlurexMainForm::modeSwitchAndSetting()
{
    const QStringList files = QDir(QStringLiteral("toolbars")).entryList({QStringLiteral("*.xml")}, QDir::Files,
                                                                         QDir::Name);
    for (const QString &file : files)
        m_form->createToolBar(QStringLiteral("toolbars/") + file);
    // The window has to be on screen, because isVisible() is false for every child of a hidden
    // window and the checks for visible bars could not pass.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    auto *menuToolBar = m_form->findChild<QToolBar *>(QStringLiteral("toolBar_2"));
    auto *contextToolBar = m_form->findChild<QToolBar *>(QStringLiteral("toolBar_12"));

    m_form->setClassicInterface(false);
    QCOMPARE(PxUtils::getLastStyleFromGlobalSettings(PxUtils::Editor), QStringLiteral("plurex"));
    QVERIFY(!m_form->menuBar()->isVisible());
    QVERIFY(!menuToolBar->isVisible());
    QVERIFY(!contextToolBar->isVisible());

    // Command 120 toggles the mode. Both directions are run, and the stored style is read back
    // each time to show that it follows the window.
    m_form->onActionById(120);
    QVERIFY(m_form->classicInterface);
    QCOMPARE(PxUtils::getLastStyleFromGlobalSettings(PxUtils::Editor), QStringLiteral("classic"));
    QVERIFY(m_form->menuBar()->isVisible());
    QVERIFY(menuToolBar->isVisible());
    QVERIFY(!contextToolBar->isVisible()); // context toolbars keep their state

    m_form->onActionById(120);
    QVERIFY(!m_form->classicInterface);
    QCOMPARE(PxUtils::getLastStyleFromGlobalSettings(PxUtils::Editor), QStringLiteral("plurex"));
    QVERIFY(!menuToolBar->isVisible());
}

void tst_PxPlurexMainForm::treeRowsForNestedPages()
{
    makeDocument(QStringLiteral("Lesson A"), {QStringLiteral("A1")});
    // The document and its last page have no name, which brings out the "New Document" and "New
    // Page" texts the tree shows instead.
    PxDocument *b = makeDocument(QString(), {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B2/B21"),
                                             QStringLiteral("B2/B21/B211"), QString()});
    // makeDocument has already listed this document. Adding it again must replace its row, so the
    // count below stays at 2 rather than 3.
    m_form->onDocumentAdded(b);
    QTreeWidget *tree = m_form->documentTree->treeWidget;
    QCOMPARE(tree->topLevelItemCount(), 2);
    // The newer document is listed first.
    auto *top = dynamic_cast<PxGraphicsDocumentTreeItem *>(tree->topLevelItem(0));
    QVERIFY(top);
    QCOMPARE(top->element, static_cast<QGraphicsItem *>(b));
    QCOMPARE(top->kind, 5001);
    QCOMPARE(top->elementId, b->uniqueId());
    QCOMPARE(top->text(0), QStringLiteral("New Document"));
    QCOMPARE(top->toolTip(0), QStringLiteral("Project New Document"));
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Lesson A"));
    QCOMPARE(top->childCount(), 3);
    QCOMPARE(top->child(0)->text(0), QStringLiteral("B1"));
    QCOMPARE(top->child(2)->text(0), QStringLiteral("New Page"));
    QCOMPARE(top->child(2)->toolTip(0), QStringLiteral("Slide New Page"));
    // child(1) is B2, as the rows keep the order in which the pages were created.
    QTreeWidgetItem *b21 = top->child(1)->child(0);
    QCOMPARE(b21->text(0), QStringLiteral("B21"));
    QCOMPARE(b21->child(0)->text(0), QStringLiteral("B211"));
    QCOMPARE(static_cast<PxGraphicsDocumentTreeItem *>(b21)->kind, 5002);

    // Clicking a row makes its element current; the scene then shows that page.
    PxGraphicsPageItem *b211 = pageNamed(b, QStringLiteral("B211"));
    QTreeWidgetItem *row = b21->child(0);
    // Emits the tree's signal directly, with no mouse event. The form's reaction has finished when
    // the call returns, so the results can be compared at once.
    QMetaObject::invokeMethod(tree, "itemClicked", Q_ARG(QTreeWidgetItem *, row), Q_ARG(int, 0));
    QCOMPARE(m_form->projectsManager->currentElement(), static_cast<PxArchElement *>(b211));
    QCOMPARE(b211->scene(), static_cast<QGraphicsScene *>(m_form->scene));
    QVERIFY(row->isSelected());
    QVERIFY(b21->isExpanded());
    QVERIFY(!tree->topLevelItem(1)->isExpanded());
    // The scene is made 100 units wider and higher than the page it shows.
    QCOMPARE(m_form->scene->sceneRect(), QRectF(0, 0, b211->boundingRect().width() + 100,
                                                b211->boundingRect().height() + 100));

    // A document made current empties the scene but still shows its row.
    b->setCurrent();
    // A null scene() means the page was taken out of the scene when the document itself became
    // current.
    QVERIFY(!b211->scene());
    QVERIFY(top->isSelected());
}

// Compares a page with its default flags against one with all three flags switched off. As they
// change together, the test does not tell which flag affects which part of the font.
void tst_PxPlurexMainForm::treeRowStyles()
{
    PxDocument *doc = makeDocument(QStringLiteral("Doc"), {QStringLiteral("plain"), QStringLiteral("marked")});
    PxGraphicsPageItem *marked = pageNamed(doc, QStringLiteral("marked"));
    marked->setVisit(false);
    marked->setLock(false);
    marked->setPass(false);
    // The rows were built before the flags changed, so the document is listed again to have them
    // rebuilt with the new fonts.
    m_form->onDocumentAdded(doc);
    QTreeWidgetItem *top = m_form->documentTree->treeWidget->topLevelItem(0);
    const QFont plain = top->child(0)->font(0);
    // These are Qt 5 font weights, where 75 is bold and 50 is normal.
    QCOMPARE(plain.weight(), 75);
    QVERIFY(plain.underline());
    QVERIFY(!plain.italic());
    QCOMPARE(plain.family(), QStringLiteral("Arial"));
    const QFont done = top->child(1)->font(0);
    QCOMPARE(done.weight(), 50);
    QVERIFY(!done.underline());
    QVERIFY(done.italic());
}

// The rows state the rule for the next current page: the previous sibling of the deleted page,
// else the next sibling, else its parent, which may be the document. A current page outside the
// deleted branch is kept.
void tst_PxPlurexMainForm::currentAfterDeletingPage_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("expected"); // "" means the document

    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QTest::newRow("middle goes to previous") << abc << "B" << "B" << "A";
    QTest::newRow("first goes to next") << abc << "A" << "A" << "B";
    QTest::newRow("only page goes to document") << QStringList{QStringLiteral("A")} << "A" << "A" << "";
    QTest::newRow("other page keeps current") << abc << "C" << "A" << "C";
    const QStringList nested{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B/B1"), QStringLiteral("B/B1/B11")};
    // The current page B11 disappears along with its ancestor B, so the choice starts from B,
    // whose previous sibling is A, and not from B11.
    QTest::newRow("current below the deleted page") << nested << "B11" << "B" << "A";
    QTest::newRow("only child goes to parent page") << nested << "B11" << "B11" << "B1";
}

void tst_PxPlurexMainForm::currentAfterDeletingPage()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, current);
    QFETCH(QString, deleted);
    QFETCH(QString, expected);
    PxDocument *doc = makeDocument(QStringLiteral("Doc"), pages);
    pageNamed(doc, current)->setCurrent();
    PxGraphicsPageItem *gone = pageNamed(doc, deleted);
    m_form->deletePage(gone);
    PxArchElement *now = m_form->projectsManager->currentElement();
    if (expected.isEmpty())
        QCOMPARE(now, static_cast<PxArchElement *>(doc));
    else
        QCOMPARE(now, static_cast<PxArchElement *>(pageNamed(doc, expected)));
    // The tree must follow the model: the deleted page has no row left, and the new current
    // element has one.
    QVERIFY(!m_form->documentTree->findItemById(gone, nullptr));
    QVERIFY(m_form->documentTree->findItemById(now, nullptr));
    QVERIFY(!pageNamed(doc, deleted));
}

void tst_PxPlurexMainForm::closingOnlyDocumentLeavesNoCurrent()
{
    PxDocument *first = makeDocument(QStringLiteral("First"), {QStringLiteral("A")});
    PxDocument *second = makeDocument(QStringLiteral("Second"), {QStringLiteral("B")});
    pageNamed(second, QStringLiteral("B"))->setCurrent();
    m_form->deleteDocument(second);
    QCOMPARE(m_form->projectsManager->currentElement(), static_cast<PxArchElement *>(first));
    QCOMPARE(m_form->documentTree->treeWidget->topLevelItemCount(), 1);
    m_form->deleteDocument(first);
    QVERIFY(!m_form->projectsManager->currentElement());
    QCOMPARE(m_form->documentTree->treeWidget->topLevelItemCount(), 0);
    // The scene may keep other items of its own, so the check is only that no page is left among
    // them.
    for (QGraphicsItem *item : m_form->scene->items())
        QVERIFY(item->type() != PxGraphicsPageItem::Type);
}

// Covers all 256 values that a command id of type uchar can take, with the handled ones listed by
// hand.
void tst_PxPlurexMainForm::dispatchTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("handled");
    const QSet<int> handled{0,  1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  12,  13,  14,  17,  20,  21,  22,
                            23, 24, 25, 31, 32, 33, 44, 45, 47,  50,  55,  56,  57,  58,  59,  61,  62,  100, 101,
                            102, 111, 113, 120, 121, 125, 126, 127, 128, 130, 131, 132, 133, 134, 135, 191, 192, 195};
    // A set drops repeated values silently, so the count catches an id typed twice or left out
    // when the list is edited.
    QCOMPARE(handled.size(), 56);
    for (int id = 0; id <= 255; ++id)
        QTest::addRow("%d", id) << id << handled.contains(id);
}

// Handled ids are only looked up, not run, as a command may open a dialog; command 0, for one, can
// do so. Ids without a handler are run to show that nothing happens.
void tst_PxPlurexMainForm::dispatchTable()
{
    QFETCH(int, id);
    QFETCH(bool, handled);
    QCOMPARE(m_form->isCommandHandled(id), handled);
    if (handled)
        return;
    // An id without a handler shows nothing and writes nothing.
    static QStringList messages;
    // The list is static, so it still holds what an earlier row collected.
    messages.clear();
    // The handler must be a plain function pointer, which only a lambda without captures converts
    // to. That is why the message list is static and not a captured local.
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        messages << text;
    });
    m_form->onActionById(uchar(id));
    // The earlier handler is put back before the first check, so that a failure is reported by Qt
    // Test and does not end up in the list.
    qInstallMessageHandler(previous);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!m_form->classicInterface);
}

// Command 32 goes forward and 31 goes back through the pages in depth-first order: from the
// document to A, into its child A1, on to B, and back to A1.
void tst_PxPlurexMainForm::navigationCommands()
{
    PxDocument *doc = makeDocument(QStringLiteral("Doc"), {QStringLiteral("A"), QStringLiteral("A/A1"), QStringLiteral("B")});
    doc->setCurrent();
    m_form->onActionById(32);
    QCOMPARE(m_form->projectsManager->currentPage()->name(), QStringLiteral("A"));
    m_form->onActionById(32);
    QCOMPARE(m_form->projectsManager->currentPage()->name(), QStringLiteral("A1"));
    m_form->onActionById(32);
    QCOMPARE(m_form->projectsManager->currentPage()->name(), QStringLiteral("B"));
    m_form->onActionById(31);
    QCOMPARE(m_form->projectsManager->currentPage()->name(), QStringLiteral("A1"));

    // New page without a current element says so.
    m_form->projectsManager->setCurrentElement(nullptr);
    // The script has to exist before the command starts, because a modal dialog holds up the call
    // until a button is pressed.
    DialogScript script({{QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton")}});
    m_form->onActionById(0);
    QVERIFY(script.done());
    QVERIFY(script.texts.first().contains(QStringLiteral("Can't add page. Please select slide or document.")));
}

// The first button answers the question whether to close the application; each further one answers
// the save question of one document, in order.
void tst_PxPlurexMainForm::closing_data()
{
    QTest::addColumn<int>("documents");
    QTest::addColumn<QStringList>("buttons"); // the buttons clicked, one per dialog
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("savedFiles");

    QTest::newRow("no documents, yes") << 0 << QStringList{"okBtn"} << true << 0;
    QTest::newRow("no documents, no") << 0 << QStringList{"noBtn"} << false << 0;
    QTest::newRow("no documents, close button") << 0 << QStringList{"closeBtn"} << false << 0;
    QTest::newRow("two documents, no and no") << 2 << QStringList{"okBtn", "noBtn", "noBtn"} << true << 0;
    QTest::newRow("two documents, yes and yes") << 2 << QStringList{"okBtn", "okBtn", "okBtn"} << true << 2;
    // The first document is saved before the second question is cancelled, so one file remains on
    // disk although the window stays open.
    QTest::newRow("yes then cancel") << 2 << QStringList{"okBtn", "okBtn", "cancelBtn"} << false << 1;
    QTest::newRow("cancel first") << 2 << QStringList{"okBtn", "cancelBtn"} << false << 0;
}

void tst_PxPlurexMainForm::closing()
{
    QFETCH(int, documents);
    QFETCH(QStringList, buttons);
    QFETCH(bool, accepted);
    QFETCH(int, savedFiles);
    QList<PxDocument *> docs;
    for (int i = 0; i < documents; ++i) {
        PxDocument *doc = makeDocument(QStringLiteral("Урок %1").arg(i + 1), {QStringLiteral("P%1").arg(i)});
        // With a file name and the LocalDocument destination, saving writes straight to that file.
        // A new document would ask for a name first and add a dialog the script does not list.
        doc->setFileName(m_data->filePath(QStringLiteral("lesson%1.pxf").arg(i)));
        doc->setDestination(PxDocument::LocalDocument);
        docs << doc;
    }
    PxGraphicsPageItem *before = nullptr;
    if (documents) {
        before = pageNamed(docs.last(), QStringLiteral("P%1").arg(documents - 1));
        before->setCurrent();
    }
    QList<DialogScript::Step> steps;
    for (const QString &button : buttons)
        steps << DialogScript::Step{QStringLiteral("PxAcceptDlg"), button};
    DialogScript script(steps);
    QCloseEvent event;
    m_form->closeEvent(&event);
    QVERIFY(script.done());
    QCOMPARE(event.isAccepted(), accepted);
    QVERIFY(script.texts.first().contains(QStringLiteral("Application PlurexPro will be closed! Are you sure?")));
    // The second dialog asks about "Урок 1", so documents are asked about in the order they were
    // created, although the current page belongs to the last one.
    if (script.texts.size() > 1)
        QVERIFY2(script.texts.at(1).contains(QStringLiteral("Project \"Урок 1\" will be closed. Save?")),
                 qPrintable(script.texts.at(1)));
    int saved = 0;
    for (int i = 0; i < documents; ++i)
        saved += QFile::exists(m_data->filePath(QStringLiteral("lesson%1.pxf").arg(i))) ? 1 : 0;
    QCOMPARE(saved, savedFiles);
    // When the close is refused, the user must be back on the page that was current before, even
    // though the questions started with another document.
    if (!accepted && before)
        QCOMPARE(m_form->projectsManager->currentElement(), static_cast<PxArchElement *>(before));
}

void tst_PxPlurexMainForm::closingStopsOnFailedSave()
{
    PxDocument *first = makeDocument(QStringLiteral("First"), {QStringLiteral("A")});
    // The folder in this path does not exist, so the save fails.
    first->setFileName(m_data->filePath(QStringLiteral("missing/folder/first.pxf")));
    first->setDestination(PxDocument::LocalDocument);
    PxDocument *second = makeDocument(QStringLiteral("Second"), {QStringLiteral("B")});
    second->setFileName(m_data->filePath(QStringLiteral("second.pxf")));
    second->setDestination(PxDocument::LocalDocument);
    PxGraphicsPageItem *before = pageNamed(second, QStringLiteral("B"));
    before->setCurrent();

    // Close the application, save the first document, then dismiss the error message. No step
    // follows for the second document, because the failure must end the questions there.
    DialogScript script({{QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn")},
                         {QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn")},
                         {QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton")}});
    QCloseEvent event;
    m_form->closeEvent(&event);
    QVERIFY(script.done());
    QVERIFY(!event.isAccepted());
    // The expected text ends in a minus sign, so the error code must be negative while its exact
    // value is left open.
    QVERIFY2(script.texts.at(2).contains(QStringLiteral("Project can't be saved. Error code: -")),
             qPrintable(script.texts.at(2)));
    QVERIFY(!QFile::exists(m_data->filePath(QStringLiteral("second.pxf"))));
    QCOMPARE(m_form->projectsManager->currentElement(), static_cast<PxArchElement *>(before));
    QCOMPARE(m_form->projectsManager->documentsCount(), 2);

    // A new document whose save dialog is cancelled stops the close rather
    // than lose it.
    second->setDestination(PxDocument::NewDocument);
    // Close, do not save First, save Second, then leave the file dialog without choosing a file.
    // Answering "no" for First gets past its failing path, so that the new document is reached.
    DialogScript again({{QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn")},
                        {QStringLiteral("PxAcceptDlg"), QStringLiteral("noBtn")},
                        {QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn")},
                        {QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton")}});
    QCloseEvent secondEvent;
    m_form->closeEvent(&secondEvent);
    QVERIFY(again.done());
    QVERIFY(!secondEvent.isAccepted());
}

// The delete button asks whether to save. If saving fails, the document stays in the project and
// the tree; answering "no" removes it without saving.
void tst_PxPlurexMainForm::deleteButtonKeepsDocumentWhenSaveFails()
{
    PxDocument *doc = makeDocument(QStringLiteral("Doc"), {QStringLiteral("A")});
    doc->setFileName(m_data->filePath(QStringLiteral("missing/doc.pxf")));
    doc->setDestination(PxDocument::LocalDocument);
    doc->setCurrent();
    {
        // The inner block destroys this script before the next one is created, so only one is in
        // place at a time.
        DialogScript script({{QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn")},
                             {QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton")}});
        m_form->onTreeDeleteButtonClick();
        QVERIFY(script.done());
    }
    QCOMPARE(m_form->projectsManager->documentsCount(), 1);
    {
        DialogScript script({{QStringLiteral("PxAcceptDlg"), QStringLiteral("noBtn")}});
        m_form->onTreeDeleteButtonClick();
        QVERIFY(script.done());
    }
    QCOMPARE(m_form->projectsManager->documentsCount(), 0);
    QCOMPARE(m_form->documentTree->treeWidget->topLevelItemCount(), 0);
}

// Runs only when the environment variable names a folder. That folder must already exist, as
// save() does not create it and the last check would fail.
void tst_PxPlurexMainForm::screenshot()
{
    const QString target = qEnvironmentVariable("PX_SCREENSHOT_DIR");
    if (target.isEmpty())
        QSKIP("set PX_SCREENSHOT_DIR to write a picture of the window");
    const QStringList files = QDir(QStringLiteral("toolbars")).entryList({QStringLiteral("*.xml")}, QDir::Files,
                                                                         QDir::Name);
    for (const QString &file : files)
        m_form->createToolBar(QStringLiteral("toolbars/") + file);
    PxDocument *doc = makeDocument(QStringLiteral("Fractions"), {QStringLiteral("Halves"), QStringLiteral("Halves/Quarters"),
                                                                 QStringLiteral("Exercises")});
    m_form->projectsManager->createTextItem(pageNamed(doc, QStringLiteral("Halves")),
                                            QStringLiteral("<h1>One half</h1><p>Two equal parts.</p>"),
                                            QPointF(40, 40), QSizeF(400, 120));
    m_form->resize(1280, 800);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->hideContextToolBars(true);
    m_form->setClassicInterface(true);
    pageNamed(doc, QStringLiteral("Halves"))->setCurrent();
    m_form->documentTree->expandPanel(true);
    // The tree panel opens with an animation; the picture is taken only once it has stopped, or
    // the panel would appear half open. QTRY_VERIFY keeps events running while it waits.
    QTRY_VERIFY(m_form->documentTree->animation->state() != QAbstractAnimation::Running);
    QVERIFY(m_form->grab().save(target + QStringLiteral("/mainform.png")));
}

// Nesting 30,000 levels deep would overflow the stack of the tree builder.
void tst_PxPlurexMainForm::deepToolbarFileRefused()
{
    // Every opened SubPanel is closed again, so the file is well-formed and the test is about its
    // depth, not about a syntax error.
    const QString path = writeToolbarFile(QStringLiteral("<r><MainPanel purpose=\"3\">")
                                          + QStringLiteral("<SubPanel>").repeated(30000)
                                          + QStringLiteral("</SubPanel>").repeated(30000)
                                          + QStringLiteral("</MainPanel></r>"));
    QVERIFY(!path.isEmpty());
    m_form->createToolBar(path);
    QVERIFY(!m_form->findChild<QToolBar *>(QStringLiteral("toolBar_3")));
}

// Supplies main() with a QApplication, which widgets need. The .moc include below it is required
// because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_PxPlurexMainForm)
#include "tst_pxplurexmainform.moc"
