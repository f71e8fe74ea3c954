/*
 * Drives the main window the way a user would: a test builds a small document, sends a numbered
 * command through onActionById and checks the page, the tree, the settings or the files
 * afterwards. The dialogs behind those commands are modal and block the call, so the answers are
 * registered first, through PxModalDriver, MessageCollector or DialogSteps, and run while the
 * command is still on the stack. Whether a dialog was answered is asserted after the command
 * returns. The window and its data folder are made anew around each data row, while the work
 * folder object is shared by the whole run. The later tests start a page's test launcher by
 * emitting its button signal and read the outcome from ViewForm.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <functional>

#include "pxansweryesnoitem.h"
#include "pxabstractquestion.h"
#include "pxclientsmanager.h"
#include "pxdocument.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicsview.h"
#include "pxgtaphicstextitem.h"
#include "pxmodaldriver.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"
#include "pxscenarioslidedlg.h"
#include "pxscreenshot.h"
#include "pxstylemanager.h"
#include "pxtestitem.h"
#include "pxtestplayerdlg3000.h"
#include "pxtestplayerwidget3000.h"
#include "pxtestworkdir.h"
#include "pxtoolpanel.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"
#include "pxutils.h"

namespace {

// Records every test result the window hands on.
class ViewForm : public PxPlurexMainForm
{
public:
    using PxPlurexMainForm::PxPlurexMainForm;
    using PxPlurexMainForm::onDocumentAdded;
    using PxPlurexMainForm::onGraphicsItemButtonClick;

    // The item pointer is kept for comparison with the launcher and is not owned here.
    struct Result {
        QGraphicsItem *item;
        bool passed;
    };
    QList<Result> results;

protected:
    // The base version is not called, so a result ends in this list and nothing the base class
    // would do with it happens during these tests.
    void onTestResult(QGraphicsItem *item, bool passed) override { results.append({item, passed}); }
};

// Answers every message box with OK and keeps its text, in order. Runs on a
// driver of its own, so it also answers boxes opened inside another dialog.
class MessageCollector
{
public:
    MessageCollector() { arm(); }
    QStringList messages;

private:
    // Registers one answer and, from inside that answer, registers the next, so a chain of boxes
    // is handled by a single driver. The text is read before the click, while the box and its
    // label still exist.
    void arm()
    {
        m_driver.onDialog(QStringLiteral("PxQuestionDlg"), [this](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("label")))
                messages.append(label->text());
            // Re-arming comes before the click because the click ends the box, and the code that
            // opened it may open another one straight away. The driver has to be waiting again by
            // then.
            arm();
            if (QAbstractButton *ok = PxModalDriver::findButton(dialog, QStringLiteral("pushButton")))
                ok->click();
        }, 60000);
    }
    PxModalDriver m_driver;
};

// Answers dialogs that follow one another: each step waits for a visible
// dialog of its class and runs its action, which must end that dialog.
class DialogSteps : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    DialogSteps()
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogSteps::poll);
        // Polling from a timer works because a modal dialog runs its own event loop, in which the
        // timer keeps firing while the command that opened the dialog is blocked.
        m_timer.start(20);
    }
    // Runs before the members are destroyed. A test that leaves early through a failed check thus
    // asks for open modal dialogs to be closed here as well as in cleanup().
    ~DialogSteps() override { PxModalDriver::closeAllModals(); }

    // Steps are matched strictly in the order they were added. A dialog of a later step's class
    // stays unanswered until the steps before it have run.
    void add(const QString &className, Action action) { m_steps.append({className, std::move(action)}); }
    void click(const QString &className, const QString &button)
    {
        // The button name is captured by value because the action runs later, when the caller's
        // argument may be gone. If the button is not found, the step still counts as done and the
        // dialog stays open.
        add(className, [button](QWidget *dialog) {
            if (QAbstractButton *b = PxModalDriver::findButton(dialog, button))
                b->click();
        });
    }
    // True also when no step was ever added, so it proves something only after add() or click().
    bool done() const { return m_steps.isEmpty(); }
    QStringList seen; // class names of the dialogs answered, in order

private:
    struct Step {
        QString className;
        Action action;
    };
    void poll()
    {
        // The timer goes on ticking after the last step, and first() must not be called on an
        // empty list.
        if (m_steps.isEmpty())
            return;
        QWidget *dialog = PxModalDriver::findDialog(m_steps.first().className);
        if (!dialog)
            return;
        // The step is moved out of the list before its action runs. The local copy keeps the
        // std::function alive even if the action adds further steps, and the same step cannot be
        // run a second time. One tick handles at most one dialog.
        const Step step = m_steps.takeFirst();
        seen << step.className;
        step.action(dialog);
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

// QVERIFY2 returns from this helper only. When the button is missing, the failure is recorded but
// the calling dialog handler carries on with its next line.
void clickButton(QWidget *dialog, const QString &name)
{
    QAbstractButton *button = PxModalDriver::findButton(dialog, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// Sends real key events instead of calling setText(), so the edit emits textEdited and applies its
// validator as it does for a user. An empty text sends no keys after the Backspace and leaves the
// field empty.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// True while the event loop has been asked to end: a new loop then returns at once.
bool exitRequested()
{
    // Normally the zero timer fires inside the new loop and exec() returns 5, so the answer is
    // false. After QApplication::exit() a new loop returns -1 without running, so the answer is
    // true. The probe is the timer's context object, so a shot that did not fire dies with it.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(5); });
    return probe.exec() != 5;
}

// Creates the parent folders first, so callers can name paths such as "langs/x.qm" in folders that
// do not exist yet. A relative path is taken from the current directory. An existing file is
// overwritten, and a failed open or a short write gives false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives the bare names of the folders matching test_play_*, hidden ones included. A work path that
// does not exist gives an empty list, the same as one without such folders.
QStringList playFolders(const QString &workPath)
{
    return QDir(workPath).entryList({QStringLiteral("test_play_*")}, QDir::Dirs | QDir::Hidden);
}

// A well-formed test with a name and a description but an empty Questions element. brokenTest()
// packs it for the row where the archive can be read and there is nothing to ask.
const char *const MinimalTest =
    "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Empty\">"
    "<Description>D</Description><Questions/></Test></TestObjectRow></Project></Version_20130212>";

} // namespace

// Qt Test calls init() and cleanup() around each test function and, for a function with a _data
// partner, around each of its rows. A test may therefore change, delete or replace m_form freely,
// as long as m_form is null or a live window when it ends.
class tst_PxPlurexMainFormView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void zoomSteps_data();
    void zoomSteps();
    void zoomSceneRect();
    void zoomPlacesPanel_data();
    void zoomPlacesPanel();
    void slideProperties_data();
    void slideProperties();
    void slidePropertiesWithoutPage();
    void reopenedPageShowsItsPaperSize_data();
    void reopenedPageShowsItsPaperSize();
    void scenarioOfCurrentPage();
    void scenarioOfSelectedLauncher();
    void scenarioWithoutTreeRow();
    void colourTheme_data();
    void colourTheme();
    void serverList();
    void serverListWithoutClients();
    void about();
    void languageChoices_data();
    void languageChoices();
    void languageCommand_data();
    void languageCommand();
    void languageFromAnotherFolder();
    void playTest_data();
    void playTest();
    void playTestEnterGoesToTheFirstQuestion();
    void hostileTestArchive_data();
    void hostileTestArchive();
    void brokenTest_data();
    void brokenTest();
    void buttonOfOtherItems();

private:
    // A document with its pages, listed in the project tree; the first page is current.
    PxGraphicsPageItem *makeDocument(const QString &pageName, const QStringList &morePages = QStringList());
    // Returns the path of the archive made in the data folder, or an empty string when zipping
    // fails, which callers check before use.
    QString packTest(const QString &folder, const QString &name);
    // The file does not have to exist: the panel and scenario tests pass a path to nothing, since
    // they do not play the test.
    PxGraphicsTestItem *addLauncher(PxGraphicsPageItem *page, const QString &file);

    // Made once in initTestCase() and kept through all tests.
    PxTestWorkDir *m_work = nullptr;
    // Fresh for each row. The window is built on its path, and the tests put their archives and
    // documents there too.
    QTemporaryDir *m_data = nullptr;
    ViewForm *m_form = nullptr;
};

void tst_PxPlurexMainFormView::initTestCase()
{
    m_work = new PxTestWorkDir;
    // Without this setting, closing a dialog that was the last visible window could end the
    // application's loop with code 0, and languageCommand() could no longer tell its exit codes
    // apart.
    QVERIFY(m_work->isValid());
    // The language command runs inside the application's own event loop here.
    QApplication::setQuitOnLastWindowClosed(false);
}

void tst_PxPlurexMainFormView::init()
{
    m_data = new QTemporaryDir;
    // The window is resized but not shown. It gets the data folder as its path, so the folder has
    // to exist before it.
    m_form = new ViewForm(nullptr, m_data->path());
    m_form->resize(1000, 700);
}

void tst_PxPlurexMainFormView::cleanup()
{
    // The order matters: open dialogs go first, then the window they belong to, and last the
    // folder the window was working in. Both pointers are cleared because cleanup() also runs
    // after a test that failed half way.
    PxModalDriver::closeAllModals();
    delete m_form;
    m_form = nullptr;
    delete m_data;
    m_data = nullptr;
}

// All pages are created before onDocumentAdded(), so the tree is filled from a complete document.
// The first page is made current last, since the slide commands work on the current element. The
// result is that first page; the further ones are reached through its logicParent().
PxGraphicsPageItem *tst_PxPlurexMainFormView::makeDocument(const QString &pageName, const QStringList &morePages)
{
    PxProjectsManager *pm = m_form->projectsManager;
    PxDocument *doc = pm->createDocument(QStringLiteral("Lesson"), true);
    PxGraphicsPageItem *page = pm->createPage(doc, pageName, QSizeF(800, 600), QString(), true);
    for (const QString &name : morePages)
        pm->createPage(doc, name, QSizeF(800, 600), QString(), true);
    m_form->onDocumentAdded(doc);
    page->setCurrent();
    return page;
}

QString tst_PxPlurexMainFormView::packTest(const QString &folder, const QString &name)
{
    const QString file = m_data->filePath(name);
    // zip() reports success as 0, hence the comparison.
    return PxProjectsZipLib::zip(folder, file) == 0 ? file : QString();
}

PxGraphicsTestItem *tst_PxPlurexMainFormView::addLauncher(PxGraphicsPageItem *page, const QString &file)
{
    return m_form->projectsManager->createTestItem(page, file, QStringLiteral("Weather"), QStringLiteral("Start"),
                                                   QPointF(20, 20), QSizeF(200, 100));
}

// ---- Zoom ---------------------------------------------------------------------------

void tst_PxPlurexMainFormView::zoomSteps_data()
{
    QTest::addColumn<QString>("commands"); // "+" zoom in, "-" zoom out
    QTest::addColumn<bool>("withPage");
    QTest::addColumn<double>("expected");
    // The column applied counts the steps that really change the zoom. A step beyond a limit must
    // change nothing and send no signal. A step is 0.1 and the range is 0.2 to 3.0, starting from
    // 1.0.
    QTest::addColumn<int>("applied");

    QTest::newRow("one step in") << "+" << true << 1.1 << 1;
    // 1.0 plus 20 steps of 0.1 is 3.0. The next row sends a 21st step and still expects 3.0 with
    // 20 applied.
    QTest::newRow("twenty in reach the top") << QString(20, '+') << true << 3.0 << 20;
    QTest::newRow("top is not passed") << QString(21, '+') << true << 3.0 << 20;
    // 1.0 minus 8 steps of 0.1 is 0.2, the lower limit, so the ninth step of the next row is
    // dropped.
    QTest::newRow("eight out reach the bottom") << QString(8, '-') << true << 0.2 << 8;
    QTest::newRow("bottom is not passed") << QString(9, '-') << true << 0.2 << 8;
    QTest::newRow("in and out come back exactly") << QStringLiteral("+-+-+-++--") << true << 1.0 << 10;
    // 8 steps down to 0.2, then 28 up to 3.0, then one that is dropped: 8 + 28 = 36 applied out of
    // 37. The row after it goes the other way with 20 + 28 = 48 out of 49.
    QTest::newRow("bottom to top") << QString(8, '-') + QString(28, '+') + QStringLiteral("+") << true << 3.0 << 36;
    QTest::newRow("top to bottom") << QString(20, '+') + QString(28, '-') + QStringLiteral("-") << true << 0.2
                                   << 48;
    // With no page there is nothing to scale, so the factor stays 1.0 and neither signal is sent.
    QTest::newRow("no page") << QStringLiteral("+-") << false << 1.0 << 0;
}

void tst_PxPlurexMainFormView::zoomSteps()
{
    QFETCH(QString, commands);
    QFETCH(bool, withPage);
    QFETCH(double, expected);
    QFETCH(int, applied);
    PxGraphicsPageItem *page = withPage ? makeDocument(QStringLiteral("Zoomed")) : nullptr;
    // The spies are created after the document, so signals sent while it was being built are not
    // counted.
    QSignalSpy zoomed(m_form, &PxPlurexMainForm::zoomChanged);
    QSignalSpy rects(m_form, &PxPlurexMainForm::newRect);
    for (QChar command : commands)
        m_form->onActionById(command == QLatin1Char('+') ? 21 : 22);
    // Exact, not fuzzy: the limits must be met in whole steps.
    QVERIFY2(m_form->zoomFactor() == expected, qPrintable(QString::number(m_form->zoomFactor(), 'g', 17)));
    QCOMPARE(zoomed.count(), applied);
    QCOMPARE(rects.count(), applied);
    if (page)
        QVERIFY(page->scale() == expected);
}

// The scene rectangle is the scaled page plus a fixed 100 in each direction, and the 100 itself is
// not scaled. A bounding box 800 wide gives 980 after one step in and 900 back at 1.0. The test
// measures the real box first because a border may make it larger than the page.
void tst_PxPlurexMainFormView::zoomSceneRect()
{
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Wide"));
    // The page's own rectangle, its border included.
    const QSizeF own = page->boundingRect().size();
    QVERIFY(own.width() >= 800 && own.height() >= 600);
    QSignalSpy rects(m_form, &PxPlurexMainForm::newRect);
    m_form->onActionById(21);
    QCOMPARE(m_form->scene->sceneRect(), QRectF(0, 0, own.width() * 1.1 + 100, own.height() * 1.1 + 100));
    QCOMPARE(page->sceneBoundingRect().size(), own * 1.1);
    QCOMPARE(rects.count(), 1);
    // newRect must carry the part of the scene the view shows after the zoom, so it is compared
    // with the view's own mapping, taken before the next command changes it.
    const QPolygonF visible = rects.first().first().value<QPolygonF>();
    QCOMPARE(visible, m_form->view->mapToScene(m_form->view->rect()));
    m_form->onActionById(22);
    QCOMPARE(m_form->scene->sceneRect(), QRectF(0, 0, own.width() + 100, own.height() + 100));
}

// Zooming in brings up the selected launcher's panel even if it was hidden, while zooming out
// leaves its visibility alone. The four rows cover both commands with both starting states.
void tst_PxPlurexMainFormView::zoomPlacesPanel_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("shownAfter");

    QTest::newRow("zoom in shows a hidden panel") << 21 << false << true;
    QTest::newRow("zoom in keeps a shown panel") << 21 << true << true;
    QTest::newRow("zoom out leaves a hidden panel hidden") << 22 << false << false;
    QTest::newRow("zoom out keeps a shown panel") << 22 << true << true;
}

void tst_PxPlurexMainFormView::zoomPlacesPanel()
{
    QFETCH(int, command);
    QFETCH(bool, shownBefore);
    QFETCH(bool, shownAfter);
    auto *manager = new PxToolPanelManager(nullptr);
    m_form->toolPanelManager = manager;
    // Connected before addMainToolPanel(), because a panelCreated signal sent during that call
    // would otherwise not reach the window and getToolPanel() could find nothing.
    connect(manager, &PxToolPanelManager::panelCreated, m_form, &PxPlurexMainForm::onPanelCreated);
    manager->addMainToolPanel(QStringLiteral("skins/panels/panel_test.xml"));
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    PxGraphicsTestItem *launcher = addLauncher(page, m_data->filePath(QStringLiteral("none.pxf")));
    PxToolPanel *panel = m_form->getToolPanel(launcher);
    QVERIFY(panel);
    launcher->setSelected(true);
    // Only the command's own placing is looked at here, not the window's
    // reaction to the view's new scroll area, which always shows the panel.
    QVERIFY(QObject::disconnect(m_form->view, SIGNAL(newRect(QPolygonF)), m_form, SLOT(onViewRectChanged(QPolygonF))));
    // Set after the selection and the disconnect, so the starting visibility is the row's own and
    // not a side effect of the setup.
    panel->setVisible(shownBefore);
    m_form->onActionById(quint8(command));
    QCOMPARE(panel->isVisible(), shownAfter);
}

// ---- Slide properties ---------------------------------------------------------------

void tst_PxPlurexMainFormView::slideProperties_data()
{
    QTest::addColumn<bool>("flagsBefore");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<bool>("visit");
    QTest::addColumn<bool>("pass");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("button");
    // False means that the page must look exactly as it did before the command, whatever was typed
    // or ticked.
    QTest::addColumn<bool>("applied");

    QTest::newRow("all changed") << false << "Renamed" << true << true << true << "1024" << "okBtn" << true;
    QTest::newRow("flags switched off") << true << "Renamed" << false << false << false << "640" << "okBtn" << true;
    // Clearing the name field is not an error: the other values are applied and the page stays
    // "Slide".
    QTest::newRow("empty name keeps the old one") << false << "" << true << false << true << "700" << "okBtn" << true;
    // The visited box is ticked and the passed box is not. The page has an onVisit action that
    // would pass it, so a page that ends up passed shows that its scenario was run.
    QTest::newRow("visited on runs no scenario") << false << "Slide" << true << false << false << "800" << "okBtn"
                                                 << true;
    QTest::newRow("cancel changes nothing") << false << "Renamed" << true << true << true << "1024" << "cancelBtn"
                                            << false;
    QTest::newRow("close button changes nothing") << true << "Renamed" << false << false << false << "1024"
                                                  << "closeBtn" << false;
}

void tst_PxPlurexMainFormView::slideProperties()
{
    QFETCH(bool, flagsBefore);
    QFETCH(QString, typedName);
    QFETCH(bool, visit);
    QFETCH(bool, pass);
    QFETCH(bool, lock);
    QFETCH(QString, width);
    QFETCH(QString, button);
    QFETCH(bool, applied);
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    if (flagsBefore) {
        // The argument is not the new value of the flag: after these three calls the page reads as
        // visited, passed and locked. The row "close button changes nothing" relies on this, as it
        // expects all three to be still on.
        page->setVisit(false);
        page->setPass(false);
        page->setLock(false);
    }
    // Were the page's scenario run, visiting would pass it.
    auto *onVisit = new PxScenarioEventElement(QStringLiteral("onVisit"));
    onVisit->addAction(new PxScenarioActionElement(QString(), QString(), PxScenarioActionElement::Self,
                                                   QStringLiteral("setPass")));
    page->scenarioEngine.addEvent(onVisit);

    QStringList shown;
    DialogSteps steps;
    // The handler runs inside onActionById(128), while the locals it captures by reference are
    // still alive. It reads the starting values before typing anything. lineEdit_2 holds the width
    // and lineEdit_3 the height, which stays untouched.
    steps.add(QStringLiteral("PxPagePropertiesDlg"), [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("slide-properties"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("nameLine"));
        shown << name->text()
              << QString::number(dialog->findChild<QCheckBox *>(QStringLiteral("visitBox"))->isChecked())
              << dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->text()
              << dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_3"))->text();
        typeInto(name, typedName);
        dialog->findChild<QCheckBox *>(QStringLiteral("visitBox"))->setChecked(visit);
        dialog->findChild<QCheckBox *>(QStringLiteral("passBox"))->setChecked(pass);
        dialog->findChild<QCheckBox *>(QStringLiteral("lockBox"))->setChecked(lock);
        typeInto(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2")), width);
        clickButton(dialog, button);
    });
    m_form->onActionById(128);
    QVERIFY(steps.done());
    // The dialog starts from the page as it is.
    QCOMPARE(shown, (QStringList{QStringLiteral("Slide"), QString::number(flagsBefore), QStringLiteral("800"),
                                 QStringLiteral("600")}));

    // The name changes only if the dialog was accepted and something was typed. With "" and okBtn
    // the expected name is still "Slide". The tree row has to show the same name as the page.
    const QString expectedName = applied && !typedName.isEmpty() ? typedName : QStringLiteral("Slide");
    QCOMPARE(page->name(), expectedName);
    QCOMPARE(m_form->documentTree->findItemById(page, nullptr)->text(0), expectedName);
    QCOMPARE(page->isVisited(), applied ? visit : flagsBefore);
    QCOMPARE(page->isPassed(), applied ? pass : flagsBefore);
    QCOMPARE(page->isLocked(), applied ? lock : flagsBefore);
    QCOMPARE(page->rect(), QRectF(0, 0, applied ? width.toDouble() : 800, 600));
}

void tst_PxPlurexMainFormView::slidePropertiesWithoutPage()
{
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    // Making the document the current element leaves no current page, which is the state the
    // message is about. The next check confirms this before the command is sent.
    static_cast<PxArchElement *>(page->logicParent())->setCurrent();
    QVERIFY(!m_form->projectsManager->currentPage());
    MessageCollector messages;
    m_form->onActionById(128);
    QCOMPARE(messages.messages, QStringList{QStringLiteral("Can't open options dialog. Please select slide.")});
}

void tst_PxPlurexMainFormView::reopenedPageShowsItsPaperSize_data()
{
    // The preset is a row of the sizePageBox list, and the shown text is what that list must
    // display after reopening. Landscape keeps the paper's name, since orientation is held apart
    // from it by a radio button.
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("width"); // typed over the preset's, when given
    QTest::addColumn<QString>("shown");

    QTest::newRow("A4") << 1 << false << "" << "A4 [21x29.7]";
    QTest::newRow("A4 landscape") << 1 << true << "" << "A4 [21x29.7]";
    QTest::newRow("Letter") << 3 << false << "" << "Letter [21.59x27.94]";
    // A typed width of 700 no longer matches the A4 preset, so the reopened page must be reported
    // as a custom size.
    QTest::newRow("typed width") << 1 << false << "700" << "User settings";
}

// A page made on a paper size, saved and opened again in a program started afresh:
// its properties name that paper and its orientation.
void tst_PxPlurexMainFormView::reopenedPageShowsItsPaperSize()
{
    QFETCH(int, preset);
    QFETCH(bool, landscape);
    QFETCH(QString, width);
    QFETCH(QString, shown);
    PxProjectsManager *pm = m_form->projectsManager;
    PxDocument *doc = pm->createDocument(QStringLiteral("Lesson"), true);
    m_form->onDocumentAdded(doc);
    DialogSteps steps;
    steps.add(QStringLiteral("PxSelectPageSizeDlg"), [&](QWidget *dialog) {
        // The preset is chosen first and the width typed afterwards, so that the typed value
        // replaces the one that came with the preset.
        dialog->findChild<QComboBox *>(QStringLiteral("sizePageBox"))->setCurrentIndex(preset);
        if (landscape)
            dialog->findChild<QRadioButton *>(QStringLiteral("radioButton"))->click();
        if (!width.isEmpty())
            typeInto(dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_2")), width);
        clickButton(dialog, QStringLiteral("pushButton"));
    });
    PxGraphicsPageItem *page = m_form->createPageInteractive(doc);
    QVERIFY(steps.done());
    QVERIFY(page);
    // Copied out now, because the page and its document are not touched again once the window is
    // deleted.
    const QSizeF size = page->rect().size();
    const QString path = m_data->filePath(QStringLiteral("paper.pxf"));
    QCOMPARE(pm->saveDocument(doc, path, PxProjectsManager::NativeFile, false), 0);

    // A new window on the same data folder has no document in memory, so the paper size can come
    // only from what was saved. m_form is replaced at once, which lets cleanup() delete the new
    // one as usual.
    delete m_form;
    m_form = new ViewForm(nullptr, m_data->path());
    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    auto *reopened = dynamic_cast<PxGraphicsPageItem *>(
        m_form->projectsManager->firstDocument()->firstLogicChildElement());
    QVERIFY(reopened);
    QCOMPARE(reopened->rect().size(), size);
    // The properties command works on the current page, so the reopened page has to be made
    // current first.
    reopened->setCurrent();

    QString named;
    // Starts as the opposite of the expected value, so the comparison cannot succeed unless the
    // dialog was really read.
    bool across = !landscape;
    steps.add(QStringLiteral("PxPagePropertiesDlg"), [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("reopened-page-%1").arg(QLatin1String(QTest::currentDataTag())));
        named = dialog->findChild<QComboBox *>(QStringLiteral("sizePageBox"))->currentText();
        across = dialog->findChild<QRadioButton *>(QStringLiteral("radioButton"))->isChecked();
        clickButton(dialog, QStringLiteral("okBtn"));
    });
    m_form->onActionById(128);
    QVERIFY(steps.done());
    QCOMPARE(named, shown);
    QCOMPARE(across, landscape);
    // Opening the properties and accepting them leaves the page as it was.
    QCOMPARE(reopened->rect().size(), size);
}

// ---- Scenario -----------------------------------------------------------------------

void tst_PxPlurexMainFormView::scenarioOfCurrentPage()
{
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    // Two drivers are needed because the action dialog opens from within the slide dialog. While
    // slideDriver is still inside its handler, waiting in the click on addActionBtn, actionDriver
    // answers the inner one.
    PxModalDriver actionDriver;
    actionDriver.onDialog(QStringLiteral("PxScenarioActionDlg"), [](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("scenario-action"));
        auto *actions = dialog->findChild<QComboBox *>(QStringLiteral("actionBox"));
        actions->setCurrentIndex(actions->findData(QStringLiteral("setLock")));
        // The rows of typeBox follow the values of the cast type, so the enumerator serves as the
        // index, and the same value is expected from castType() at the end.
        dialog->findChild<QComboBox *>(QStringLiteral("typeBox"))->setCurrentIndex(PxScenarioActionElement::Next);
        clickButton(dialog, QStringLiteral("okBtn"));
    });
    QStringList offered;
    // Starts as true, the wrong answer for a page, so it has to be set by the handler to pass.
    bool testMode = true;
    PxModalDriver slideDriver;
    slideDriver.onDialog(QStringLiteral("PxScenarioSlideDlg"), [&](QWidget *dialog) {
        testMode = qobject_cast<PxScenarioSlideDlg *>(dialog)->testMode;
        auto *events = dialog->findChild<QListWidget *>(QStringLiteral("eventList"));
        for (int i = 0; i < events->count(); ++i)
            offered << events->item(i)->data(Qt::UserRole).toString();
        // The event is found by the key stored under Qt::UserRole rather than by its visible text.
        // indexOf() gives -1 if onPass is not offered, and then no row is selected.
        events->setCurrentRow(offered.indexOf(QStringLiteral("onPass")));
        pxSaveScreenshot(dialog, QStringLiteral("scenario"));
        // This click returns after the action dialog has been closed, so okBtn is pressed with the
        // new action already in the list.
        clickButton(dialog, QStringLiteral("addActionBtn"));
        clickButton(dialog, QStringLiteral("okBtn"));
    });
    m_form->onActionById(125);
    QVERIFY(slideDriver.handled());
    QVERIFY(actionDriver.handled());
    QVERIFY(!testMode);
    QCOMPARE(offered, page->getEventsList());
    PxScenarioEventElement *onPass = page->scenarioEngine.findEvent(QStringLiteral("onPass"));
    QVERIFY(onPass);
    QCOMPARE(onPass->actions().size(), 1);
    QCOMPARE(onPass->actions().first()->actionName(), QStringLiteral("setLock"));
    QCOMPARE(int(onPass->actions().first()->castType()), int(PxScenarioActionElement::Next));
}

// A launcher selected on the current page takes precedence over the page: the same command now
// edits the launcher's scenario, with testMode on. The actions offered are those of a page, since
// they are carried out on a slide chosen in the tree.
void tst_PxPlurexMainFormView::scenarioOfSelectedLauncher()
{
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"), {QStringLiteral("Target")});
    // makeDocument() returns the first page, so the second one is fetched as the last child of
    // their document. The name check guards that assumption.
    auto *target = static_cast<PxGraphicsPageItem *>(page->logicParent()->lastLogicChildElement());
    QCOMPARE(target->name(), QStringLiteral("Target"));
    PxGraphicsTestItem *launcher = addLauncher(page, m_data->filePath(QStringLiteral("none.pxf")));
    // The selection is cleared first so that the launcher is the single selected item, as the
    // order of selectedItems() is not defined for several.
    m_form->scene->clearSelection();
    launcher->setSelected(true);
    QCOMPARE(m_form->scene->selectedItems().value(0), static_cast<QGraphicsItem *>(launcher));
    // Taken before the command, to show at the end that the action went to the launcher and that
    // the page gained no event.
    const int pageEventsBefore = page->scenarioEngine.events().size();

    QStringList actionsOffered;
    PxModalDriver actionDriver;
    actionDriver.onDialog(QStringLiteral("PxScenarioActionDlg"), [&](QWidget *dialog) {
        auto *actions = dialog->findChild<QComboBox *>(QStringLiteral("actionBox"));
        for (int i = 0; i < actions->count(); ++i)
            actionsOffered << actions->itemData(i).toString();
        actions->setCurrentIndex(actions->findData(QStringLiteral("setUnLock")));
        // A launcher's action always names its slide.
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        // topLevelItem(0) is null for an empty tree, hence the test in the loop condition. No
        // slide would then be chosen, and the check of archElementId() would fail instead of the
        // test crashing.
        QTreeWidgetItem *document = tree->topLevelItem(0);
        for (int i = 0; document && i < document->childCount(); ++i) {
            if (document->child(i)->text(0) == QLatin1String("Target"))
                tree->setCurrentItem(document->child(i));
        }
        clickButton(dialog, QStringLiteral("okBtn"));
    });
    QStringList offered;
    bool testMode = false;
    PxModalDriver slideDriver;
    slideDriver.onDialog(QStringLiteral("PxScenarioSlideDlg"), [&](QWidget *dialog) {
        testMode = qobject_cast<PxScenarioSlideDlg *>(dialog)->testMode;
        auto *events = dialog->findChild<QListWidget *>(QStringLiteral("eventList"));
        for (int i = 0; i < events->count(); ++i)
            offered << events->item(i)->data(Qt::UserRole).toString();
        events->setCurrentRow(0);
        clickButton(dialog, QStringLiteral("addActionBtn"));
        clickButton(dialog, QStringLiteral("okBtn"));
    });
    m_form->onActionById(125);
    QVERIFY(slideDriver.handled());
    QVERIFY(actionDriver.handled());
    QVERIFY(testMode);
    QVERIFY(!offered.isEmpty());
    QCOMPARE(offered, launcher->getEventsList());
    QCOMPARE(actionsOffered, page->getActionsList());
    PxScenarioEventElement *event = launcher->scenarioEngine.findEvent(offered.first());
    QVERIFY(event);
    QCOMPARE(event->actions().size(), 1);
    QCOMPARE(event->actions().first()->actionName(), QStringLiteral("setUnLock"));
    QCOMPARE(event->actions().first()->archElementId(), target->uniqueId());
    QCOMPARE(page->scenarioEngine.events().size(), pageEventsBefore);
}

void tst_PxPlurexMainFormView::scenarioWithoutTreeRow()
{
    // The handler is there for the failing case: should the dialog open after all, it is closed so
    // that the run does not block, and handled() reports it.
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxScenarioSlideDlg"), [](QWidget *dialog) { dialog->close(); });
    m_form->onActionById(125); // no current element
    PxProjectsManager *pm = m_form->projectsManager;
    // onDocumentAdded() is left out on purpose, so the document exists and is current but has no
    // row in the tree. In that state the command must open nothing, just as without a current
    // element.
    PxDocument *doc = pm->createDocument(QStringLiteral("Unlisted"), true);
    pm->createPage(doc, QStringLiteral("P"), QSizeF(800, 600), QString(), true);
    doc->setCurrent();
    QVERIFY(!m_form->documentTree->findItemById(doc, nullptr));
    m_form->onActionById(125);
    QVERIFY(!driver.handled());
}

// ---- Colour theme, server list, about -----------------------------------------------

void tst_PxPlurexMainFormView::colourTheme_data()
{
    QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
    QTest::addColumn<QString>("button");

    QTest::newRow("another theme") << "Chalk" << "acceptStyleBtn";
    QTest::newRow("cancelled") << "Chalk" << "cancelBtn";
    QTest::newRow("closed") << "Chalk" << "closeBtn";
}

void tst_PxPlurexMainFormView::colourTheme()
{
    QFETCH(QString, chosen);
    QFETCH(QString, button);
    QVERIFY(writeFile(QStringLiteral("style/Chalk.qss"), "QWidget { color: #123456; }"));
    // The stored choice is emptied first, so a value found afterwards was written by this command.
    // For the two refusing buttons it has to stay empty.
    PxUtils::setRegKeyValue(PxUtils::Editor, QStringLiteral("UserInfo/Style"), QString());
    PxStyleManager *styles = m_form->styleManager;
    // Gives the window a known starting theme. The check on the style text makes sure that it was
    // really loaded, as otherwise the comparison after cancelling would match empty with empty.
    styles->appendStyle(QStringLiteral("meadow.qss"));
    const QString before = styles->style();
    QVERIFY(!before.isEmpty());

    QString preselected;
    DialogSteps steps;
    steps.add(QStringLiteral("PxChooseStyleDlg"), [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("colour-theme"));
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("styleComboBox"));
        // Entries are identified by the file name without its extension: "meadow" for meadow.qss,
        // "Chalk" for the file written above.
        preselected = box->currentData().toString();
        box->setCurrentIndex(box->findData(chosen));
        clickButton(dialog, button);
    });
    m_form->onActionById(44);
    QVERIFY(steps.done());
    QCOMPARE(preselected, QStringLiteral("meadow"));
    const bool accepted = button == QLatin1String("acceptStyleBtn");
    const QString stored = PxUtils::getRegKeyValue(PxUtils::Editor, QStringLiteral("UserInfo/Style"));
    if (!accepted) {
        QCOMPARE(styles->style(), before);
        QVERIFY(stored.isEmpty());
        return;
    }
    QCOMPARE(stored, chosen);
    QCOMPARE(QFileInfo(styles->styleFileName()).fileName(), chosen + QStringLiteral(".qss"));
    // The colour appears in the sheet this test wrote, so finding it shows that the file's content
    // was loaded and not just its name taken over.
    QVERIFY(styles->style().contains(QLatin1String("#123456")));
    // Widgets that follow the theme get it at once.
    QCOMPARE(m_form->documentTree->container->styleSheet(), styles->style());
}

void tst_PxPlurexMainFormView::serverList()
{
    const QString listFile = m_data->filePath(QStringLiteral("usr_servers"));
    // Removed before the command so that its existence afterwards proves it was written in this
    // run. The dialog is cancelled, and the list must be stored even then.
    QFile::remove(listFile);
    bool connectHidden = false;
    DialogSteps steps;
    steps.add(QStringLiteral("PxServerManager"), [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("server-list"));
        // isHidden() asks whether the button itself was hidden, whereas isVisible() would also be
        // false because of a hidden parent. Opened from this command, the dialog is for editing
        // the list and offers no connecting.
        connectHidden = PxModalDriver::findButton(dialog, QStringLiteral("PB_Select"))->isHidden();
        clickButton(dialog, QStringLiteral("PB_Cancel"));
    });
    m_form->onActionById(45);
    QVERIFY(steps.done());
    QVERIFY(connectHidden);
    // The dialog stores the list when it goes.
    QVERIFY(QFile::exists(listFile));
}

void tst_PxPlurexMainFormView::serverListWithoutClients()
{
    delete m_form->clientsManager;
    // Set to null after the delete so that the window sees a missing manager and not a dangling
    // pointer. The command must then do nothing.
    m_form->clientsManager = nullptr;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxServerManager"), [](QWidget *dialog) { dialog->close(); });
    m_form->onActionById(45);
    QVERIFY(!driver.handled());
}

void tst_PxPlurexMainFormView::about()
{
    QString version;
    DialogSteps steps;
    steps.add(QStringLiteral("PxAboutDlg"), [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("about"));
        version = dialog->findChild<QLabel *>(QStringLiteral("version_label"))->text();
        clickButton(dialog, QStringLiteral("okBtn"));
    });
    m_form->onActionById(111);
    QVERIFY(steps.done());
    // The library's build date, written yyyyMMdd.
    const QDate built = QDate::fromString(version, QStringLiteral("yyyyMMdd"));
    QVERIFY2(built.isValid(), qPrintable(version));
    // One day of slack accepts a library built where the calendar was already a day ahead of this
    // machine.
    QVERIFY(built <= QDate::currentDate().addDays(1));
    QVERIFY(built.year() >= 2020);
}

// ---- Language -----------------------------------------------------------------------

void tst_PxPlurexMainFormView::languageChoices_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("selected");

    const QString russian = QString::fromUtf8("Русский");
    const QString english = QStringLiteral("English");
    QTest::newRow("utility files are skipped")
        << QStringList{"PlurexPro_en.qm", "PlurexPro_ru.qm", "PlurexPro_utl_ru.qm", "PlurexPro_utl_en.qm"} << ""
        << QStringList{english, russian} << QStringList{"en", "ru"} << 0;
    QTest::newRow("stored russian is preselected")
        << QStringList{"PlurexPro_en.qm", "PlurexPro_ru.qm"} << "ru" << QStringList{english, russian}
        << QStringList{"en", "ru"} << 1;
    QTest::newRow("shipped english file offers english once")
        << QStringList{"PlurexPro_en.qm", "PlurexPro_en.qm", "PlurexPro_ru.qm", "PlurexPro_utl_en.qm"} << "en"
        << QStringList{english, russian} << QStringList{"en", "ru"} << 0;
    QTest::newRow("shipped english file, russian stored")
        << QStringList{"PlurexPro_en.qm", "PlurexPro_en.qm", "PlurexPro_ru.qm"} << "ru"
        << QStringList{english, russian} << QStringList{"en", "ru"} << 1;
    // "de" is in the files and in the settings but is not offered, so the index falls back to 0.
    // An index of -1 would leave the dialog with no language chosen.
    QTest::newRow("unknown stored code selects the first")
        << QStringList{"PlurexPro_en.qm", "PlurexPro_de.qm", "PlurexPro_ru.qm"} << "de"
        << QStringList{english, russian} << QStringList{"en", "ru"} << 0;
    // Of the four names just PlurexPro_en.qm yields a language: readme.txt has no underscore, and
    // the last two end before a full code. The stored "ru" is then not on offer, so index 0 is
    // selected.
    QTest::newRow("names without underscore or code are skipped")
        << QStringList{"PlurexPro_en.qm", "readme.txt", "PlurexPro_r", "PlurexPro_"} << "ru" << QStringList{english}
        << QStringList{"en"} << 0;
}

void tst_PxPlurexMainFormView::languageChoices()
{
    QFETCH(QStringList, files);
    QFETCH(QString, current);
    QFETCH(QStringList, names);
    QFETCH(QStringList, codes);
    QFETCH(int, selected);
    // Called as a static function on plain lists, so these rules are checked without files,
    // settings or a dialog.
    const PxPlurexMainForm::LanguageChoices choices = PxPlurexMainForm::languageChoices(files, current);
    QCOMPARE(choices.names, names);
    QCOMPARE(choices.codes, codes);
    QCOMPARE(choices.selected, selected);
}

void tst_PxPlurexMainFormView::languageCommand_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");        // the name picked in the dialog
    QTest::addColumn<QStringList>("answers");   // buttons of the dialogs after the language dialog
    QTest::addColumn<QString>("expectedCode");
    QTest::addColumn<bool>("restart");

    const QString russian = QString::fromUtf8("Русский");
    // The first answer is the button of the language dialog itself, and the rest go in order to
    // the PxAcceptDlg boxes that follow. Here the language is accepted and the restart declined:
    // "ru" is stored and the program runs on.
    QTest::newRow("russian, restart later") << "" << russian << QStringList{"okBtn", "noBtn"} << "ru" << false;
    QTest::newRow("cancelled keeps the stored code") << "ru" << "English" << QStringList{"cancelBtn"} << "ru"
                                                     << false;
    // Three agreements: the language, the restart and the closing of the window. Only this row
    // expects the program to end with the restart code. The next one refuses at the last question,
    // which keeps the new language but cancels the restart.
    QTest::newRow("restart now") << "ru" << "English" << QStringList{"okBtn", "okBtn", "okBtn"} << "en" << true;
    QTest::newRow("restart refused at closing") << "" << russian << QStringList{"okBtn", "okBtn", "noBtn"} << "ru"
                                                << false;
}

void tst_PxPlurexMainFormView::languageCommand()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QStringList, answers);
    QFETCH(QString, expectedCode);
    QFETCH(bool, restart);
    // Leftovers from an earlier row would add languages that are not shipped, so the folder is
    // rebuilt each time.
    QDir(QStringLiteral("langs")).removeRecursively();
    // The folder holds what the suite ships: a translation file for each of its sources.
    const QStringList shipped = QDir(QStringLiteral(PX_RESOURCES_DIR "/langs"))
                                        .entryList({QStringLiteral("*.ts")}, QDir::Files);
    QVERIFY(shipped.contains(QStringLiteral("PlurexPro_en.ts")));
    for (const QString &source : shipped)
        QVERIFY(writeFile(QStringLiteral("langs/") + QFileInfo(source).completeBaseName() + QStringLiteral(".qm"), "x"));
    PxUtils::setLehguageToGlobalSettings(stored, PxUtils::Editor);

    QStringList offered;
    QString preselected;
    DialogSteps steps;
    steps.add(QStringLiteral("PxLangsDlg"), [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("language"));
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        preselected = box->currentText();
        box->setCurrentIndex(box->findText(chosen));
        clickButton(dialog, answers.first());
    });
    for (int i = 1; i < answers.size(); ++i)
        steps.click(QStringLiteral("PxAcceptDlg"), answers.at(i));

    // Run inside the application's loop, as the editor does, to see whether
    // it is asked to end with the restart code.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Ends the run with code 9 if a dialog is left waiting. exit() also ends nested loops, so this
    // gets out of a blocked dialog, and 9 matches neither of the codes expected below.
    connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(9); });
    watchdog.start(60000);
    // Posted with a zero timer so that the command runs once exec() has started, because an exit
    // request made before that would not reach the loop.
    QTimer::singleShot(0, m_form, [this] {
        m_form->onActionById(130);
        // Ends the loop with 7 only if the command did not ask for an end itself. A plain exit(7)
        // would overwrite the restart code 2 and hide it.
        if (!exitRequested())
            QApplication::exit(7);
    });
    const int code = QApplication::exec();
    QVERIFY(steps.done());
    QCOMPARE(offered, (QStringList{QStringLiteral("English"), QString::fromUtf8("Русский")}));
    // With nothing stored, English is the preselected language.
    QCOMPARE(preselected, stored == QLatin1String("ru") ? QString::fromUtf8("Русский") : QStringLiteral("English"));
    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Editor), expectedCode);
    QCOMPARE(code, restart ? 2 : 7);
}

// Started from a folder without "langs", the editor offers the languages of the
// translations it finds beside the program.
void tst_PxPlurexMainFormView::languageFromAnotherFolder()
{
    // Without the folder in the current directory the list has to come from elsewhere, and both
    // languages are still expected. The dialog is cancelled, so the stored language stays as it
    // was.
    QDir(QStringLiteral("langs")).removeRecursively();
    QStringList offered;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxLangsDlg"), [&offered](QWidget *dialog) {
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        clickButton(dialog, QStringLiteral("cancelBtn"));
    });
    m_form->onActionById(130);
    QVERIFY(driver.handled());
    QCOMPARE(offered, (QStringList{QStringLiteral("English"), QString::fromUtf8("Русский")}));
}

// ---- Playing a page's test ----------------------------------------------------------

void tst_PxPlurexMainFormView::playTest_data()
{
    QTest::addColumn<int>("answer"); // 0 "Yes" (right), 1 "No"
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<bool>("notPassedMessage");

    QTest::newRow("finished and passed") << 0 << "okBtn" << true << false;
    QTest::newRow("finished, not passed") << 1 << "okBtn" << false << false;
    // The right answer is chosen here too, but closing the player instead of finishing means not
    // passed, and this is the row that expects the message about it. A finished test with a wrong
    // answer gives no such message.
    QTest::newRow("closed") << 0 << "closeBtn" << false << true;
}

void tst_PxPlurexMainFormView::playTest()
{
    QFETCH(int, answer);
    QFETCH(QString, button);
    QFETCH(bool, passed);
    QFETCH(bool, notPassedMessage);
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    const QString file = packTest(QStringLiteral(PX_TEST_DATA_DIR "/view/yesno"), QStringLiteral("weather.pxf"));
    QVERIFY(!file.isEmpty());
    PxGraphicsTestItem *launcher = addLauncher(page, file);
    // The folder the document reader unpacks into must survive a play.
    const QString workPath = m_form->projectsManager->workPath();
    // A stand-alone marker in the reader's folder. It is checked while the player is open and
    // again afterwards, because unpacking the test must neither clear that folder at the start nor
    // remove it during the clean-up.
    const QString readerFile = workPath + QStringLiteral("/tmp_path/document.xml");
    QVERIFY(writeFile(readerFile, "<reader/>"));

    MessageCollector messages;
    QStringList during;
    bool readerKept = false;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&](QWidget *dialog) {
        readerKept = QFile::exists(readerFile);
        // While the player is open there must be exactly one folder of its own, and none after it
        // has closed.
        during = playFolders(workPath);
        auto *player = qobject_cast<PxTestPlayerDlg3000 *>(dialog);
        // The player opens on a start page, so one step forward is needed before an answer of the
        // first question can be clicked.
        clickButton(dialog, QStringLiteral("nextBtn"));
        pxSaveScreenshot(dialog, QStringLiteral("test-player"));
        auto *yesNo = qobject_cast<PxAnswerYesNoItem *>(player->player->testItem->questions.at(0)->answers.at(answer));
        QVERIFY(yesNo);
        yesNo->radioButton->click();
        clickButton(dialog, button);
    });
    // The slot runs inside the emit, so control comes back here after the player and its message
    // have been dealt with, and the results can be read at once.
    emit launcher->OnButtonClick(launcher, 0);
    QVERIFY(driver.handled());
    QVERIFY(readerKept);
    QCOMPARE(during.size(), 1);
    QVERIFY(playFolders(workPath).isEmpty());
    QVERIFY(QFile::exists(readerFile));
    QCOMPARE(m_form->results.size(), 1);
    QCOMPARE(m_form->results.first().item, static_cast<QGraphicsItem *>(launcher));
    QCOMPARE(m_form->results.first().passed, passed);
    QCOMPARE(messages.messages.contains(QStringLiteral("Test is not fully passed!")), notPassedMessage);
}

// Enter on the player's start page shows the first question: it never scores the test
// nobody answered, and the launcher hears of no result until the learner ends the play.
void tst_PxPlurexMainFormView::playTestEnterGoesToTheFirstQuestion()
{
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    const QString file = packTest(QStringLiteral(PX_TEST_DATA_DIR "/view/yesno"), QStringLiteral("weather.pxf"));
    QVERIFY(!file.isEmpty());
    PxGraphicsTestItem *launcher = addLauncher(page, file);
    MessageCollector messages;
    // -1 is no page of the player, so the comparison with 1 fails if the handler did not run.
    int shown = -1;
    bool open = false;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [&](QWidget *dialog) {
        QWidget *focus = QApplication::focusWidget();
        // The key goes to the widget that has the focus if it belongs to this dialog, as with a
        // real key press. On a platform where the window was not activated there may be none, and
        // the dialog itself gets the key.
        QTest::keyClick(focus && focus->window() == dialog ? focus : dialog, Qt::Key_Return);
        shown = dialog->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex();
        open = dialog->isVisible();
        clickButton(dialog, QStringLiteral("closeBtn"));
    });
    emit launcher->OnButtonClick(launcher, 0);
    QVERIFY(driver.handled());
    QCOMPARE(shown, 1);
    QVERIFY(open);
    // Exactly one message is expected, the one from closing. A second would mean that Enter had
    // already ended the play.
    QCOMPARE(messages.messages, QStringList{QStringLiteral("Test is not fully passed!")});
}

void tst_PxPlurexMainFormView::hostileTestArchive_data()
{
    QTest::addColumn<QString>("fixture");
    // absoluteFilePath() joins a relative name to the work folder and returns an absolute one
    // unchanged, so one column serves both rows: the first becomes a file directly in the work
    // folder, the second stays under /tmp.
    QTest::addColumn<QString>("outside"); // where the hostile entry would land, relative to the work folder

    QTest::newRow("entry climbing out") << "hostile_test.pxf" << "escaped_test.txt";
    QTest::newRow("absolute entry") << "absolute_test.pxf" << "/tmp/absolute_test.txt";
}

void tst_PxPlurexMainFormView::hostileTestArchive()
{
    QFETCH(QString, fixture);
    QFETCH(QString, outside);
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    const QString file = m_data->filePath(fixture);
    QVERIFY(QFile::copy(QStringLiteral(PX_TEST_DATA_DIR "/view/") + fixture, file));
    PxGraphicsTestItem *launcher = addLauncher(page, file);
    const QString workPath = m_form->projectsManager->workPath();
    const QString landing = QDir(workPath).absoluteFilePath(outside);
    // A file that was there beforehand says nothing about this run, so its presence is then not
    // held against the test.
    const bool existedBefore = QFile::exists(landing);

    MessageCollector messages;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [](QWidget *dialog) { dialog->close(); });
    emit launcher->OnButtonClick(launcher, 0);
    // The archive must be refused as a whole: no player, no file outside the play folder, no
    // folder left over, no result, and one message telling the user.
    QVERIFY(!driver.handled());
    if (!existedBefore)
        QVERIFY(!QFile::exists(landing));
    QVERIFY(playFolders(workPath).isEmpty());
    QVERIFY(m_form->results.isEmpty());
    QCOMPARE(messages.messages, QStringList{QStringLiteral("Test can't be loaded.")});
}

void tst_PxPlurexMainFormView::brokenTest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no test.xml") << "no-test-xml";
    QTest::newRow("test without questions") << "no-questions";
    QTest::newRow("not a zip archive") << "not-zip";
    QTest::newRow("missing file") << "missing";
}

// Each kind builds a different file that must lead to the same end. For "missing" no branch
// applies and nothing is written, so the launcher points to a file that is not there.
void tst_PxPlurexMainFormView::brokenTest()
{
    QFETCH(QString, kind);
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    const QString folder = m_data->filePath(QStringLiteral("source"));
    QString file = m_data->filePath(QStringLiteral("broken.pxf"));
    if (kind == QLatin1String("no-test-xml")) {
        QVERIFY(writeFile(folder + QStringLiteral("/picture.txt"), "not a test"));
        file = packTest(folder, QStringLiteral("broken.pxf"));
    } else if (kind == QLatin1String("no-questions")) {
        QVERIFY(writeFile(folder + QStringLiteral("/test.xml"), MinimalTest));
        file = packTest(folder, QStringLiteral("broken.pxf"));
    } else if (kind == QLatin1String("not-zip")) {
        // Starts with the letters PK, as a zip file does, but has none of the structure that
        // should follow.
        QVERIFY(writeFile(file, "PK but not really a zip archive"));
    }
    QVERIFY(!file.isEmpty());
    PxGraphicsTestItem *launcher = addLauncher(page, file);

    MessageCollector messages;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [](QWidget *dialog) { dialog->close(); });
    emit launcher->OnButtonClick(launcher, 0);
    QVERIFY(!driver.handled());
    // A test that could not be read never counts as played, let alone passed.
    QVERIFY(m_form->results.isEmpty());
    QVERIFY(!messages.messages.isEmpty());
    // Only the last message is fixed, since a more specific one may come before it, depending on
    // where reading fails.
    QCOMPARE(messages.messages.last(), QStringLiteral("Test can't be loaded."));
    QVERIFY(playFolders(m_form->projectsManager->workPath()).isEmpty());
}

void tst_PxPlurexMainFormView::buttonOfOtherItems()
{
    PxGraphicsPageItem *page = makeDocument(QStringLiteral("Slide"));
    PxGtaphicsTextItem *text = m_form->projectsManager->createTextItem(page, QStringLiteral("<p>x</p>"),
                                                                       QPointF(10, 10), QSizeF(100, 50));
    QVERIFY(text);
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("QDialog"), [](QWidget *dialog) { dialog->close(); });
    // The slot is called directly, for an item that is not a test launcher and for a null item.
    // Both must be ignored, without a dialog and without a result.
    m_form->onGraphicsItemButtonClick(text, 0);
    m_form->onGraphicsItemButtonClick(nullptr, 0);
    QVERIFY(!driver.handled());
    QVERIFY(m_form->results.isEmpty());
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need. The .moc include below
// has to follow the class, because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(tst_PxPlurexMainFormView)
#include "tst_pxplurexmainformview.moc"
