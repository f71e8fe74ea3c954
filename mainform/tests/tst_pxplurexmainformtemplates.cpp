/*
 * Drives the main form's four template commands through onActionById and answers their modal
 * dialogs from a script. Around every test row, init builds a new form and makeFixtures writes six
 * .pxf files into m_files, the folder the file dialogs start in. Commands 131 and 133 load a slide
 * or an element template, 132 and 134 save one. The tests build a small lesson, run a command
 * while a PxScriptedDialogs object is alive, then count pages and items. The script has to exist
 * before the command starts, because a modal dialog blocks the call until it is answered.
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "pxdocument.h"
#include "pxfilesystemwidget.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgtaphicstextitem.h"
#include "pxpageelement.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxscripteddialogs.h"
#include "pxtestworkdir.h"

namespace {
// Has to equal an entry of the dialog's type list, since saveAs looks it up with findText, which
// matches the whole entry by default.
const QString PxfFilter = QStringLiteral("Plurex Document (*.pxf)");
const QString FileDialog = QStringLiteral("PxOpenSaveFileDlg");
// The words cross over here: class PxAcceptDlg is the one with yes and no buttons, while class
// PxQuestionDlg, in the next constant, is a message closed with its pushButton.
const QString Question = QStringLiteral("PxAcceptDlg");
const QString Message = QStringLiteral("PxQuestionDlg");

// Types a name into the save dialog under the native filter and saves.
PxScriptedDialogs::Step saveAs(const QString &name)
{
    // A step holds the dialog's class, the button to click and a setup function. In this dialog
    // pushButton_2 accepts and pushButton cancels. The name is captured by value because the setup
    // runs after saveAs has returned.
    return {FileDialog, QStringLiteral("pushButton_2"), [name](QWidget *dialog) {
                auto *types = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
                // A missing widget or filter entry is reported as false, so the script does not go
                // on with a half-filled dialog unnoticed.
                if (!types || !edit || types->findText(PxfFilter) < 0)
                    return false;
                // The filter goes first and the name second, so the typed name is what stands in
                // the field at the end, whatever switching the type does to it.
                types->setCurrentIndex(types->findText(PxfFilter));
                edit->setText(name);
                return true;
            }};
}

// Picks a listed file in the open dialog.
PxScriptedDialogs::Step choose(const QString &fileName)
{
    // Works on the folder the dialog opened in, so the form's lastPath has to point at the file's
    // folder before the command runs.
    return {FileDialog, QStringLiteral("pushButton_2"), [fileName](QWidget *dialog) {
                auto *browser = dialog->findChild<PxFilesystemWidget *>();
                const QList<QListWidgetItem *> rows =
                    browser ? browser->findItems(fileName, Qt::MatchExactly) : QList<QListWidgetItem *>();
                // A missing browser gives an empty list and fails here too, as does a name that is
                // not listed or is listed twice.
                if (rows.size() != 1)
                    return false;
                browser->setCurrentItem(rows.first());
                if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")))
                    edit->setText(fileName);
                return true;
            }};
}

// Looks one level down and keeps the order of the logical children. Given a document it lists its
// own pages, given a page the pages nested under it; loadSlideTemplateByKind relies on the second
// use.
QList<PxGraphicsPageItem *> pagesOf(PxArchElement *element)
{
    QList<PxGraphicsPageItem *> pages;
    for (PxArchElement *child : element->logicChilds()) {
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child))
            pages << page;
    }
    return pages;
}

// Walks the graphics children, not the logical ones used by pagesOf. The tests count on a nested
// page staying out of this list: the "project, yes" row expects one new page and no new item.
QList<PxPageElement *> itemsOf(PxGraphicsPageItem *page)
{
    QList<PxPageElement *> items;
    for (QGraphicsItem *child : page->childItems()) {
        if (auto *item = dynamic_cast<PxPageElement *>(child))
            items << item;
    }
    return items;
}
} // namespace

// QtTest runs a slot once for each row of its _data slot, with init and cleanup around each row,
// so no row sees the documents or files left by another.
class tst_PxPlurexMainFormTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedSlideTemplateNames_data();
    void savedSlideTemplateNames();
    void saveSlideTemplateNeedsPage();
    void saveElementTemplate();
    void saveElementTemplateNeedsSelection();
    void cancelledFileDialogChangesNothing();
    void slideTemplateAddedTwice();
    void loadSlideTemplateByKind_data();
    void loadSlideTemplateByKind();
    void loadElementTemplateByKind_data();
    void loadElementTemplateByKind();

private:
    // Template files written by a manager of their own: a page template, an
    // element template, a whole project and a file that is none of them.
    void makeFixtures();
    PxDocument *makeLesson();

    // Made once for the whole run, while the three members below are replaced for every row.
    PxTestWorkDir *m_work = nullptr;
    QTemporaryDir *m_data = nullptr;
    QTemporaryDir *m_files = nullptr;
    PxPlurexMainForm *m_form = nullptr;
};

void tst_PxPlurexMainFormTemplates::initTestCase()
{
    m_work = new PxTestWorkDir;
    // A failure in initTestCase keeps QtTest from running the test functions at all.
    QVERIFY(m_work->isValid());
}

void tst_PxPlurexMainFormTemplates::init()
{
    m_data = new QTemporaryDir;
    m_files = new QTemporaryDir;
    // The form works on an empty data folder of its own, so documents made in one row are gone in
    // the next.
    m_form = new PxPlurexMainForm(nullptr, m_data->path());
    m_form->resize(1000, 700);
    // The file dialogs start in this folder; choose() finds the fixtures only because of it.
    m_form->lastPath = m_files->path();
    // A failed check inside makeFixtures leaves just that function, but QtTest records the failure
    // during init and skips the test function.
    makeFixtures();
}

void tst_PxPlurexMainFormTemplates::cleanup()
{
    // The form goes before the folders it was given, because deleting a QTemporaryDir removes the
    // folder from disk.
    delete m_form;
    m_form = nullptr;
    delete m_files;
    m_files = nullptr;
    delete m_data;
    m_data = nullptr;
}

void tst_PxPlurexMainFormTemplates::makeFixtures()
{
    // Declared before the manager and therefore destroyed after it, so the folder outlives the
    // manager working in it.
    QTemporaryDir work;
    PxProjectsManager manager(work.path(), true);
    PxDocument *doc = manager.createDocument(QStringLiteral("Source"), false);
    PxGraphicsPageItem *page = manager.createPage(doc, QStringLiteral("Template page"), QSizeF(800, 600), QString(), false);
    PxGtaphicsTextItem *text =
        manager.createTextItem(page, QStringLiteral("Halves and quarters"), QPointF(10, 10), QSizeF(200, 60));
    // The same page with its single text item feeds the three files below. That is why loading the
    // page or the project adds one page, and loading the element adds one item.
    page->setCurrent();
    QCOMPARE(manager.savePage(page, m_files->filePath(QStringLiteral("page.pxf"))), 0);
    QCOMPARE(manager.saveElement(text, m_files->filePath(QStringLiteral("element.pxf"))), 0);
    QCOMPARE(manager.saveDocument(doc, m_files->filePath(QStringLiteral("project.pxf")), PxProjectsManager::NativeFile,
                                  false),
             0);
    // The document is released while its manager still exists; the saved files no longer need it.
    delete doc;
    QFile other(m_files->filePath(QStringLiteral("other.pxf")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    // Plain text under a .pxf name, so unpacking is what fails. The QFile flushes and closes when
    // the function returns, before a test reads it.
    QVERIFY(other.write("not an archive") > 0);
    // Archives made by hand: a document.xml that is no lesson or template, and one whose
    // first element has more attributes than any program of ours writes.
    QByteArray flood = "<Other";
    // Yields a0='' up to a49999=''. The names differ because XML forbids repeating an attribute
    // within an element, so the document stays well-formed and its attribute count is what gets it
    // refused.
    for (int i = 0; i < 50000; ++i)
        flood += " a" + QByteArray::number(i) + "=''";
    const QList<QPair<QString, QByteArray>> made{
        {QStringLiteral("nothing.pxf"), QByteArray("<Version_20130212><Other/></Version_20130212>")},
        {QStringLiteral("hostile.pxf"), "<Version_20130212>" + flood + "/><PageTemplate/></Version_20130212>"}};
    for (const auto &file : made) {
        QTemporaryDir folder;
        QFile xml(folder.filePath(QStringLiteral("document.xml")));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        QVERIFY(xml.write(file.second) == file.second.size());
        // Closing flushes QFile's buffer; zipped before that, document.xml could be packed short
        // or empty.
        xml.close();
        QCOMPARE(int(PxProjectsZipLib::zip(folder.path(), m_files->filePath(file.first), true)), 0);
    }
}

// The lesson has one page, Intro, with one text item, and that page is current. The "1 +" in the
// later item counts is this text.
PxDocument *tst_PxPlurexMainFormTemplates::makeLesson()
{
    PxProjectsManager *pm = m_form->projectsManager;
    PxDocument *doc = pm->createDocument(QStringLiteral("Lesson"), false);
    PxGraphicsPageItem *page = pm->createPage(doc, QStringLiteral("Intro"), QSizeF(800, 600), QString(), false);
    pm->createTextItem(page, QStringLiteral("Fractions are parts"), QPointF(20, 20), QSizeF(300, 80));
    page->setCurrent();
    return doc;
}

void tst_PxPlurexMainFormTemplates::savedSlideTemplateNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("suffix appended") << "slide" << "slide.pxf";
    QTest::newRow("suffix kept") << "slide.pxf" << "slide.pxf";
    // The suffix is recognised in either case and left as typed. An ending other than pxf counts
    // as part of the name, so slide.old becomes slide.old.pxf.
    QTest::newRow("suffix in capitals kept") << "SLIDE.PXF" << "SLIDE.PXF";
    QTest::newRow("dotted name gets the suffix") << "slide.old" << "slide.old.pxf";
    QTest::newRow("dotted name with suffix kept") << "slide.v2.pxf" << "slide.v2.pxf";
}

void tst_PxPlurexMainFormTemplates::savedSlideTemplateNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    makeLesson();
    // A new subfolder holds none of the fixtures, so the listing below shows just what the command
    // wrote.
    const QString folder = m_files->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    m_form->lastPath = folder;
    {
        PxScriptedDialogs steps({saveAs(typed)});
        m_form->onActionById(132);
        QVERIFY(steps.done());
    }
    // Comparing the whole listing also catches a second file, such as one saved under the name
    // without its suffix.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList(written));
    // checkPxfType gives 1 for a page template; saveElementTemplate below expects 2 for an
    // element.
    QCOMPARE(m_form->projectsManager->checkPxfType(QDir(folder).filePath(written)), 1);
    // Both sides are resolved first, because a temporary folder may be reached through a symbolic
    // link and be spelled in two ways.
    QCOMPARE(QDir(m_form->lastPath).canonicalPath(), QDir(folder).canonicalPath());
}

void tst_PxPlurexMainFormTemplates::saveSlideTemplateNeedsPage()
{
    // The document is current but has no page, so the command has no slide to save.
    m_form->projectsManager->createDocument(QStringLiteral("Empty"), false)->setCurrent();
    PxScriptedDialogs steps({PxScriptedDialogs::click(Message, QStringLiteral("pushButton"))});
    m_form->onActionById(132);
    QVERIFY(steps.done());
    QVERIFY2(steps.texts.first().contains(QStringLiteral("Can't save. Please select slide.")),
             qPrintable(steps.texts.first()));
    // The refusal comes in place of the file dialog, not after it.
    QVERIFY(!PxModalDriver::findDialog(FileDialog));
}

void tst_PxPlurexMainFormTemplates::saveElementTemplate()
{
    PxDocument *doc = makeLesson();
    PxGraphicsPageItem *page = pagesOf(doc).first();
    PxPageElement *second = m_form->projectsManager->createTextItem(page, QStringLiteral("Second"), QPointF(20, 200),
                                                                    QSizeF(300, 80));
    // selectedItems() reports only items that are in the scene, so the page has to be shown before
    // its text can be selected.
    QVERIFY(page->scene());
    m_form->scene->clearSelection();
    // The page holds two texts and just the second is selected, so the command has to go by the
    // selection.
    second->setSelected(true);
    QVERIFY(!m_form->scene->selectedItems().isEmpty());
    {
        PxScriptedDialogs steps({saveAs(QStringLiteral("item"))});
        m_form->onActionById(134);
        QVERIFY(steps.done());
    }
    const QString path = m_files->filePath(QStringLiteral("item.pxf"));
    QCOMPARE(m_form->projectsManager->checkPxfType(path), 2);

    // The saved item comes back onto another page.
    PxGraphicsPageItem *other = m_form->projectsManager->createPage(doc, QStringLiteral("Other"), QSizeF(800, 600),
                                                                    QString(), false);
    // Loading the file back shows that it holds a usable text item, which the type check alone
    // would not.
    QCOMPARE(m_form->projectsManager->loadPageOrElement(other, path), short(0));
    QCOMPARE(itemsOf(other).size(), 1);
    auto *copy = dynamic_cast<PxGtaphicsTextItem *>(itemsOf(other).first());
    QVERIFY(copy);
}

void tst_PxPlurexMainFormTemplates::saveElementTemplateNeedsSelection()
{
    makeLesson();
    // The lesson has an item, yet none is selected, so the command has nothing to save.
    m_form->scene->clearSelection();
    PxScriptedDialogs steps({PxScriptedDialogs::click(Message, QStringLiteral("pushButton"))});
    m_form->onActionById(134);
    QVERIFY(steps.done());
    QVERIFY2(steps.texts.first().contains(QStringLiteral("Can't save. Please select item.")),
             qPrintable(steps.texts.first()));
    QVERIFY(!PxModalDriver::findDialog(FileDialog));
}

void tst_PxPlurexMainFormTemplates::cancelledFileDialogChangesNothing()
{
    PxDocument *doc = makeLesson();
    // A folder that cannot exist makes any write to lastPath by a cancelled dialog visible at the
    // end.
    m_form->lastPath = QStringLiteral("/nonexistent-folder");
    // makeLesson left a page current, so 132 gets past its check for a slide and does reach the
    // file dialog.
    for (int id : {131, 132, 133}) {
        PxScriptedDialogs steps({PxScriptedDialogs::click(FileDialog, QStringLiteral("pushButton"))});
        m_form->onActionById(uchar(id));
        QVERIFY2(steps.done(), qPrintable(QString::number(id)));
        QVERIFY(!PxModalDriver::findDialog(Message));
    }
    QCOMPARE(m_form->lastPath, QStringLiteral("/nonexistent-folder"));
    QCOMPARE(pagesOf(doc).size(), 1);
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files).size(), 6); // the fixtures alone
}

void tst_PxPlurexMainFormTemplates::slideTemplateAddedTwice()
{
    PxDocument *doc = makeLesson();
    // With the document current instead of the page, the templates become pages beside Intro and
    // not pages nested under it.
    doc->setCurrent();
    for (int round = 0; round < 2; ++round) {
        PxScriptedDialogs steps({choose(QStringLiteral("page.pxf"))});
        m_form->onActionById(131);
        QVERIFY(steps.done());
        QVERIFY(!PxModalDriver::findDialog(Message));
    }
    const QList<PxGraphicsPageItem *> pages = pagesOf(doc);
    // Intro comes first, followed by the two copies in the order they were added.
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.at(1)->name(), QStringLiteral("Template page"));
    QCOMPARE(pages.at(2)->name(), QStringLiteral("Template page"));
    // Each copy is an element of its own, with items of its own.
    QVERIFY(pages.at(1)->uniqueId() != pages.at(2)->uniqueId());
    QCOMPARE(itemsOf(pages.at(1)).size(), 1);
    QCOMPARE(itemsOf(pages.at(2)).size(), 1);
    QVERIFY(itemsOf(pages.at(1)).first() != itemsOf(pages.at(2)).first());
    // Looking up the second copy's id must give the second copy; an id shared with the first could
    // lead to the wrong page.
    QCOMPARE(m_form->projectsManager->findInCurrentDocument(pages.at(2)->uniqueId()),
             static_cast<PxArchElement *>(pages.at(2)));
}

void tst_PxPlurexMainFormTemplates::loadSlideTemplateByKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("answer"); // the question's button; empty when none is asked
    // Holds the text expected in the last dialog: the yes/no question when answer is set,
    // otherwise the refusal message.
    QTest::addColumn<QString>("question"); // or the message, when the file is refused
    QTest::addColumn<int>("newPages");
    QTest::addColumn<int>("newItems");
    QTest::newRow("page template loads at once") << "page.pxf" << QString() << QString() << 1 << 0;
    // A file of another kind is offered, not refused: yes adds the element to the current page, no
    // leaves the lesson as it was.
    QTest::newRow("element, yes") << "element.pxf" << "okBtn" << "The chosen file is an element." << 0 << 1;
    QTest::newRow("element, no") << "element.pxf" << "noBtn" << "The chosen file is an element." << 0 << 0;
    QTest::newRow("project, yes") << "project.pxf" << "okBtn" << "The chosen file is a project." << 1 << 0;
    QTest::newRow("project, no") << "project.pxf" << "noBtn" << "The chosen file is a project." << 0 << 0;
    QTest::newRow("no archive") << "other.pxf" << QString()
                                << "The file can't be loaded as a template.\nThe file was not unpacked: " << 0 << 0;
    QTest::newRow("no template") << "nothing.pxf" << QString()
                                 << "The file can't be loaded as a template.\nThe file's document.xml holds no "
                                    "lesson, page or element."
                                 << 0 << 0;
    // The file does contain a PageTemplate after the flooded element, but reading stops at the
    // attribute limit before that can count.
    QTest::newRow("beyond the bounds")
        << "hostile.pxf" << QString()
        << "The file's document.xml was not read: one of its elements has more than 1000 attributes." << 0 << 0;
}

void tst_PxPlurexMainFormTemplates::loadSlideTemplateByKind()
{
    QFETCH(QString, file);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(int, newPages);
    QFETCH(int, newItems);
    PxDocument *doc = makeLesson();
    PxGraphicsPageItem *page = pagesOf(doc).first();
    QList<PxScriptedDialogs::Step> script{choose(file)};
    // The file dialog comes first in every row. A question or a message follows it, never both,
    // and a page template needs no second step.
    if (!answer.isEmpty())
        script << PxScriptedDialogs::click(Question, answer);
    else if (!question.isEmpty())
        script << PxScriptedDialogs::click(Message, QStringLiteral("pushButton"));
    // Announced before the command, since QtTest matches messages as they arrive and fails the
    // test if an announced one does not come.
    if (file == "hostile.pxf")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML not read: an element holds more than 1000"));
    {
        PxScriptedDialogs steps(script);
        m_form->onActionById(131);
        QVERIFY(steps.done());
        if (!question.isEmpty())
            QVERIFY2(steps.texts.last().contains(question), qPrintable(steps.texts.last()));
        QVERIFY(!PxModalDriver::findDialog(Message));
        QVERIFY(!PxModalDriver::findDialog(Question));
    }
    // The page is current, so loaded pages are looked for under it and not under the document.
    QCOMPARE(pagesOf(page).size(), newPages);
    QCOMPARE(itemsOf(page).size(), 1 + newItems);
}

void tst_PxPlurexMainFormTemplates::loadElementTemplateByKind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("newItems");
    QTest::newRow("element loads") << "element.pxf" << QString() << 1;
    // Unlike the slide command, this one refuses pages and projects with a message and offers no
    // choice.
    QTest::newRow("page template refused") << "page.pxf" << "Can't load. This file is set of Slides." << 0;
    QTest::newRow("project refused") << "project.pxf" << "Can't load. This file is Project." << 0;
    QTest::newRow("no archive") << "other.pxf" << "The file can't be loaded as a template." << 0;
    QTest::newRow("no template") << "nothing.pxf" << "holds no lesson, page or element." << 0;
}

void tst_PxPlurexMainFormTemplates::loadElementTemplateByKind()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(int, newItems);
    PxDocument *doc = makeLesson();
    PxGraphicsPageItem *page = pagesOf(doc).first();
    QList<PxScriptedDialogs::Step> script{choose(file)};
    if (!message.isEmpty())
        script << PxScriptedDialogs::click(Message, QStringLiteral("pushButton"));
    {
        PxScriptedDialogs steps(script);
        m_form->onActionById(133);
        QVERIFY(steps.done());
        if (!message.isEmpty())
            QVERIFY2(steps.texts.last().contains(message), qPrintable(steps.texts.last()));
        QVERIFY(!PxModalDriver::findDialog(Message));
    }
    // A refused page or project must leave no page behind, neither under the current page nor
    // beside it.
    QCOMPARE(pagesOf(page).size(), 0);
    QCOMPARE(pagesOf(doc).size(), 1);
    QCOMPARE(itemsOf(page).size(), 1 + newItems);
}

// QTEST_MAIN supplies main() with a QApplication, which widgets need. The .moc is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_PxPlurexMainFormTemplates)
#include "tst_pxplurexmainformtemplates.moc"
