// A teacher's whole session in the lesson editor, in each language and colour
// theme: a new lesson, one item of every kind the editor inserts, the
// properties of an item and of the page, the page's scenario, the language,
// about and server dialogs, then saved, closed, opened again in the same window
// and previewed (the presentation mode and the page's test played). Every window
// and dialog on the way is looked at: screenshots on request, and in the test's
// 1366 x 768 run, no cut text, no overlapping widgets, no empty picture.

#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <vector>

#include "pxmainformfixture.h"
#include "pxclassicaction.h"
#include "pxdocument.h"
#include "pxfiledialogfills.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicstestitem.h"
#include "pxmodaldriver.h"
#include "pxpageelement.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxscreenrun.h"
#include "pxsessionrecorder.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxtypetext.h"
#include "pxwindowfit.h"

namespace {

using Fill = std::function<void(QWidget *)>;

// One insert command: its id, the dialog it asks with (none for text), the
// button that accepts it and what the teacher gives it.
struct Insert {
    int id;
    // Names the views handed to the recorder: "table" gives "insert-table" for the filled dialog
    // and "table" for the page with the item on it.
    QString step;
    QString dialog;
    QString button;
    // May be empty, for a dialog that is accepted as it opens.
    Fill fill;
};

// A short write counts as failure, and so does an error, since write() then returns -1. The file
// is closed when it goes out of scope.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writePicture(const QString &path)
{
    // A new QImage holds undefined pixels, so the gradient has to fill the whole rectangle before
    // anything else is drawn.
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(240, 220, 160));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(60, 130, 60));
    // Centred at y 210 with a vertical radius of 60, the ellipse spans 150 to 270, so only its top
    // 50 rows fall inside the picture, as a hill.
    painter.drawEllipse(QPoint(120, 210), 160, 60);
    painter.end();
    return image.save(path);
}

void click(QWidget *widget)
{
    // Lets callers pass the result of a search straight in: a null widget fails the test here
    // instead of crashing. The check leaves only this function, so the caller's next lines still
    // run.
    QVERIFY2(widget, "nothing to click");
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Builds a function that runs later, once the dialog is open. The strings are captured by value
// because the caller's temporaries are gone by then.
Fill typeInto(const QString &name, const QString &text)
{
    return [name, text](QWidget *dialog) {
        QWidget *field = dialog->findChild<QLineEdit *>(name);
        // The same name is tried as a one-line field first, then as a text area. That makes the
        // static_cast below sound: a field that is no QLineEdit can only have come from this
        // second search.
        if (!field)
            field = dialog->findChild<QTextEdit *>(name);
        QVERIFY2(field, qPrintable(name));
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->clear();
        else
            static_cast<QTextEdit *>(field)->clear();
        pxTypeText(field, text);
    };
}

Fill spins(int columns, int rows)
{
    return [columns, rows](QWidget *dialog) {
        for (const auto &value : {qMakePair(QStringLiteral("colSpinBox"), columns),
                                  qMakePair(QStringLiteral("rowSpinBox"), rows)}) {
            auto *spin = dialog->findChild<QSpinBox *>(value.first);
            QVERIFY2(spin, qPrintable(value.first));
            // The typed number replaces the old one; added to a 2, a typed 3 would make 23.
            spin->selectAll();
            pxTypeText(spin, QString::number(value.second));
        }
    };
}

// chooseFile() gives a function that returns whether it succeeded. This wraps it as a Fill, which
// returns nothing, and turns a false into a test failure naming the file.
Fill pick(const QString &folder, const QString &name)
{
    return [folder, name](QWidget *dialog) { QVERIFY2(chooseFile(folder, name)(dialog), qPrintable(name)); };
}

} // namespace

// One row is one session, run from start to end in a single window by session(). The helpers
// return nothing and report through QtTest checks, which leave only the helper that failed. That
// is why session() asks currentTestFailed() after its main steps: each step builds on the state
// the one before it left, such as the open lesson or the saved file.
class tst_LessonSession : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void session_data();
    void session();

private:
    void useLanguage(const QString &code);
    void runCommand(int id);
    void answered(int id, const QString &className, const QString &step, const QString &button, const Fill &fill);
    void chooseTheme(const QString &theme);
    void newLesson(const QString &name);
    void insert(const Insert &item);
    void lookAtSettings();
    void serverList();
    void saveLesson(const QString &folder, const QString &name);
    void closeLesson();
    void playTest();
    QList<PxPageElement *> pageItems() const;

    PxTestLanguages m_languages;
    std::unique_ptr<PxTestWorkDir> m_work;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<PxPlurexMainForm> m_form;
    std::unique_ptr<PxSessionRecorder> m_look;
};

// Runs after a failed row too, when some of the pointers may still be null, which reset() accepts.
// Dialogs left open go first, then the window, and only then the folders it was working with. The
// languages are cleared when no window is left.
void tst_LessonSession::cleanup()
{
    PxModalDriver::closeAllModals();
    m_form.reset();
    m_look.reset();
    m_data.reset();
    m_work.reset();
    m_languages.clear();
}

// The translations of the language, English too, as the program installs them:
// the English translation mends slips of the sources' texts.
void tst_LessonSession::useLanguage(const QString &code)
{
    QVERIFY2(m_languages.use(code), qPrintable(m_languages.failure()));
}

void tst_LessonSession::session_data()
{
    PxTestLanguages::addLanguageThemeRows();
}

// A click on the command's toolbar button; a command only in a menu or a
// drop-down is triggered as its entry would.
void tst_LessonSession::runCommand(int id)
{
    // Several actions can share an id, so the search goes on past one without a usable button. If
    // none has one, the last match is triggered.
    PxClassicAction *found = nullptr;
    for (PxClassicAction *action : m_form->findChildren<PxClassicAction *>()) {
        if (action->commandId() != id)
            continue;
        found = action;
        for (QWidget *widget : action->associatedWidgets()) {
            auto *button = qobject_cast<QToolButton *>(widget);
            // A button in a hidden toolbar, or one that is disabled, can't be clicked by a user,
            // so it is passed over.
            if (button && button->isVisible() && button->isEnabled()) {
                click(button);
                return;
            }
        }
    }
    QVERIFY2(found, qPrintable(QStringLiteral("no command %1").arg(id)));
    // QAction::trigger() does nothing on a disabled action; answered() would then report that no
    // dialog was handled.
    found->trigger();
}

// Runs the command; its dialog is looked at once filled, then accepted with a click.
void tst_LessonSession::answered(int id, const QString &className, const QString &step, const QString &button,
                                 const Fill &fill)
{
    PxModalDriver driver;
    PxSessionRecorder *look = m_look.get();
    // The handler is set before the command runs, since a modal dialog holds the command until it
    // is closed. The fill and the names are captured by value, the recorder as a plain pointer
    // that m_look keeps alive.
    driver.onDialog(className, [look, step, button, fill](QWidget *dialog) {
        // Calling an empty std::function throws, and lookAtSettings() passes one for each of its
        // dialogs.
        if (fill)
            fill(dialog);
        // Has to come between filling and clicking: earlier the dialog shows no input, later it
        // may be closed.
        look->look(dialog, step);
        click(PxModalDriver::findButton(dialog, button));
    }, 30000);
    runCommand(id);
    QVERIFY2(driver.handled() && !driver.timedOut(), qPrintable(step));
}

void tst_LessonSession::chooseTheme(const QString &theme)
{
    answered(44, QStringLiteral("PxChooseStyleDlg"), QStringLiteral("theme-chooser"), QStringLiteral("acceptStyleBtn"),
             [theme](QWidget *dialog) {
                 auto *combo = dialog->findChild<QComboBox *>();
                 QVERIFY(combo);
                 // An unknown theme makes findData() return -1, which leaves no current entry. The
                 // comparison below then fails instead of the session running on in another theme.
                 combo->setCurrentIndex(combo->findData(theme));
                 QCOMPARE(combo->currentData().toString(), theme);
             });
}

// "New project": the lesson's name, then its first page's name and size.
void tst_LessonSession::newLesson(const QString &name)
{
    PxModalDriver driver;
    PxSessionRecorder *look = m_look.get();
    bool pageAsked = false;
    // The handler takes the driver by reference to register the next dialog on it, so both run
    // within the life of this method's locals.
    driver.onDialog(QStringLiteral("PxSelectDocumentNameDlg"), [&driver, &pageAsked, look, name](QWidget *dialog) {
        typeInto(QStringLiteral("docNameEdit"), name)(dialog);
        look->look(dialog, QStringLiteral("lesson-name"));
        // Set up before okBtn is clicked, as the page size dialog follows that click.
        driver.onDialog(QStringLiteral("PxSelectPageSizeDlg"), [&pageAsked, look](QWidget *sizes) {
            pageAsked = true;
            look->look(sizes, QStringLiteral("page-size"));
            click(PxModalDriver::findButton(sizes, QStringLiteral("pushButton")));
        });
        click(PxModalDriver::findButton(dialog, QStringLiteral("okBtn")));
    });
    runCommand(33);
    // The second dialog may still be on its way when the command returns, so its flag is polled.
    QTRY_VERIFY(pageAsked);
    QCOMPARE(m_form->projectsManager->documentsCount(), 1);
    // The new lesson shows its first page at once, ready for the items.
    PxGraphicsPageItem *page = nullptr;
    // A lesson's logical children need not all be pages, so each is cast and the first that fits
    // is kept.
    for (PxArchElement *child : m_form->projectsManager->documents().first()->logicChilds()) {
        if (!page)
            page = dynamic_cast<PxGraphicsPageItem *>(child);
    }
    QVERIFY(page);
    QCOMPARE(m_form->projectsManager->currentPage(), page);
    // Being current is not enough: the page must also be in the window's scene, or the items
    // inserted next would not show.
    QCOMPARE(page->scene(), static_cast<QGraphicsScene *>(m_form->scene));
}

QList<PxPageElement *> tst_LessonSession::pageItems() const
{
    return pxCurrentPageItems(m_form.get());
}

// The item is inserted, then put in its own place on a grid of the page so
// that every item shows.
void tst_LessonSession::insert(const Insert &item)
{
    const int before = pageItems().size();
    if (item.dialog.isEmpty())
        runCommand(item.id);
    else
        answered(item.id, item.dialog, QStringLiteral("insert-") + item.step, item.button, item.fill);
    const QList<PxPageElement *> items = pageItems();
    QVERIFY2(items.size() == before + 1, qPrintable(item.step));
    // Counts on the list ending with the newest item, after the check above that exactly one was
    // added.
    PxPageElement *added = items.last();
    const QSizeF page = m_form->projectsManager->currentPage()->boundingRect().size();
    const qreal cellWidth = page.width() / 3;
    const qreal cellHeight = page.height() / 3;
    // The count before the insert picks the cell, row by row: with 4 items there already, the new
    // one goes to column 1, row 1, the middle. The nine inserts of session() fill cells 0 to 8; a
    // tenth would land in row 3, below the page.
    added->setPos(QPointF((before % 3) * cellWidth, (before / 3) * cellHeight));
    // Only an item too big for its cell is shrunk. The 8 units taken off each side keep it clear
    // of its neighbours, and its proportions stay.
    if (added->size().width() > cellWidth || added->size().height() > cellHeight)
        added->setSize(QSizeF(cellWidth - 8, cellHeight - 8), Qt::KeepAspectRatio);
    m_look->look(m_form.get(), item.step);
}

// The dialogs of the page, of its selected item and of the program, each looked at
// and left as it was.
void tst_LessonSession::lookAtSettings()
{
    // Each row names the button that closes its dialog. The scenario and about dialogs are left
    // through okBtn, but with nothing filled in.
    const struct {
        int id;
        const char *dialog;
        const char *step;
        const char *button;
    } dialogs[] = {
        {121, "PxItemEffectsDlg", "object-properties", "cancelBtn"},
        {128, "PxPagePropertiesDlg", "slide-properties", "cancelBtn"},
        {125, "PxScenarioSlideDlg", "slide-scenario", "okBtn"},
        {130, "PxLangsDlg", "language", "cancelBtn"},
        {111, "PxAboutDlg", "about", "okBtn"},
    };
    for (const auto &dialog : dialogs) {
        answered(dialog.id, QLatin1String(dialog.dialog), QLatin1String(dialog.step), QLatin1String(dialog.button), {});
        // answered() can't stop this loop itself, so a failure is looked for before the next
        // dialog is opened.
        if (QTest::currentTestFailed())
            return;
    }
    serverList();
}

// The list of classroom servers, and the form of a new one.
void tst_LessonSession::serverList()
{
    PxModalDriver driver;
    // A second driver, because the form opens while the first is still inside its handler for the
    // list. Both are declared out here so that they outlive the nested calls.
    PxModalDriver form;
    PxSessionRecorder *look = m_look.get();
    bool formSeen = false;
    driver.onDialog(QStringLiteral("PxServerManager"), [look, &form, &formSeen](QWidget *dialog) {
        look->look(dialog, QStringLiteral("server-list"));
        // Registered before PB_Add is clicked, which brings the form up. The list itself is
        // cancelled last.
        form.onDialog(QStringLiteral("PxServerSettingsDlg"), [look, &formSeen](QWidget *settings) {
            formSeen = true;
            look->look(settings, QStringLiteral("server-settings"));
            click(PxModalDriver::findButton(settings, QStringLiteral("PB_Cancel_2")));
        }, 30000);
        click(PxModalDriver::findButton(dialog, QStringLiteral("PB_Add")));
        click(PxModalDriver::findButton(dialog, QStringLiteral("PB_Cancel")));
    }, 30000);
    runCommand(45);
    QVERIFY2(driver.handled() && !driver.timedOut(), "server-list");
    // The first driver only knows about the list, so the flag tells whether the form ever
    // appeared.
    QVERIFY2(formSeen, "server-settings");
}

// "Save as": the name typed, the lesson file type chosen.
void tst_LessonSession::saveLesson(const QString &folder, const QString &name)
{
    answered(2, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("save-dialog"), QStringLiteral("pushButton_2"),
             [folder, name](QWidget *dialog) {
                 qobject_cast<PxOpenSaveFileDlg *>(dialog)->setCurDir(folder);
                 auto *types = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
                 QVERIFY(types);
                 // The type's wording changes with the language but its pattern does not, so the
                 // entry is found by "(*.pxf)". Its full text is then passed on as the dialog
                 // shows it.
                 const int lesson = types->findText(QStringLiteral("(*.pxf)"), Qt::MatchContains);
                 QVERIFY(lesson >= 0);
                 QVERIFY(saveAs(name, types->itemText(lesson))(dialog));
             });
    // An accepted dialog does not prove a file was written, and the session opens this one again
    // later.
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(name)));
}

// The lesson's row made current, then the tree's close button: it is saved, so no.
void tst_LessonSession::closeLesson()
{
    // value(0) gives null for an empty list, where first() would be undefined, so the next check
    // can report it.
    PxDocument *doc = m_form->projectsManager->documents().value(0);
    QVERIFY(doc);
    doc->setCurrent();
    // The project tree slid open, as the click on its strip opens it.
    m_form->documentTree->expandPanel(true);
    // The panel takes time to slide, so its state is polled before the button in it is expected to
    // show.
    QTRY_COMPARE(m_form->documentTree->panelState(), 1);
    QVERIFY(m_form->documentTree->deleteButton->isVisible());
    m_look->look(m_form.get(), QStringLiteral("project-tree"));
    PxModalDriver driver;
    PxSessionRecorder *look = m_look.get();
    driver.onDialog(QStringLiteral("PxAcceptDlg"), [look](QWidget *dialog) {
        look->look(dialog, QStringLiteral("close-question"));
        click(PxModalDriver::findButton(dialog, QStringLiteral("noBtn")));
    });
    // The tree lives in the scene: its buttons take their clicks through the view.
    m_form->documentTree->deleteButton->click();
    QVERIFY(driver.handled());
    // Polled, as the document may go after the click has returned. session() counts on no lesson
    // being left when it opens the file again.
    QTRY_COMPARE(m_form->projectsManager->documentsCount(), 0);
}

// The launcher's play button: the player's pages, the right answer ("Yes") and
// the finish, which shows the learner the result.
void tst_LessonSession::playTest()
{
    PxGraphicsTestItem *launcher = nullptr;
    for (PxPageElement *item : pageItems()) {
        if (auto *test = dynamic_cast<PxGraphicsTestItem *>(item))
            launcher = test;
    }
    QVERIFY(launcher);
    PxModalDriver driver;
    PxModalDriver messages;
    PxSessionRecorder *look = m_look.get();
    // Within this method the name hides the member function answered(). The handler sets it by
    // reference, so it must live until the player closes.
    bool answered = false;
    QString result;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg3000"), [look, &messages, &answered, &result](QWidget *player) {
        look->look(player, QStringLiteral("preview-start"));
        click(PxModalDriver::findButton(player, QStringLiteral("nextBtn")));
        look->look(player, QStringLiteral("preview-question"));
        for (QRadioButton *choice : player->findChildren<QRadioButton *>()) {
            // The player may hold choices of pages not shown, so only visible ones count. The flag
            // is read back from the button: a click that did not take leaves it false and the next
            // visible choice is tried.
            if (!answered && choice->isVisible()) {
                click(choice);
                answered = choice->isChecked();
            }
        }
        // Set before okBtn is clicked, because finishing opens this dialog on top of the player.
        // The text is copied out while the label still exists.
        messages.onDialog(QStringLiteral("PxQuestionDlg"), [look, &result](QWidget *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("label")))
                result = label->text();
            look->look(dialog, QStringLiteral("preview-result"));
            click(PxModalDriver::findButton(dialog, QStringLiteral("pushButton")));
        }, 30000);
        click(PxModalDriver::findButton(player, QStringLiteral("okBtn")));
        // A player still open after the result would keep its modal loop running, so it is
        // dismissed here.
        if (player->isVisible())
            qobject_cast<QDialog *>(player)->reject();
    });
    // Raises the launcher's own signal, so no position of its play button on the page is needed.
    emit launcher->OnButtonClick(launcher, 0);
    QVERIFY(driver.handled());
    QVERIFY2(answered, "no answer to pick on the question's page");
    QVERIFY2(messages.handled(), "Finish showed no result");
    // Looks the text up in the player's translation context, so the same check works in each
    // language. One question answered right gives 1 of 1.
    const auto player = [](const char *text) { return QCoreApplication::translate("PxTestPlayerWidget3000", text); };
    QCOMPARE(result, player("Test passed! You scored %1 of %2 points!").arg(1).arg(1));
}

void tst_LessonSession::session()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    const bool russian = language == QLatin1String("ru");
    useLanguage(language);
    m_work = std::make_unique<PxTestWorkDir>();
    QVERIFY(m_work->isValid());
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    const QString files = m_work->filePath(QStringLiteral("lessons"));
    QVERIFY(QDir().mkpath(files));
    QVERIFY(writePicture(QDir(files).filePath(QStringLiteral("meadow.png"))));
    // The length is passed because the text holds zero bytes: without it QByteArray would stop
    // after "RIFF" and keep 4 bytes instead of 12. The file is a bare header with no sound in it.
    QVERIFY(writeFile(QDir(files).filePath(QStringLiteral("bell.wav")), QByteArray("RIFF\0\0\0\0WAVE", 12)));
    QVERIFY(writeFile(QDir(files).filePath(QStringLiteral("movie.swf")), QByteArray("FWS\x09", 4)));
    // Packs a folder of test data into a lesson file, which the test launcher is given below.
    QCOMPARE(int(PxProjectsZipLib::zip(QStringLiteral(PX_TEST_DATA_DIR "/view/yesno"),
                                       QDir(files).filePath(QStringLiteral("weather.pxf")))), 0);
    // Named after the row, so that one row's session can be told from another's.
    m_look = std::make_unique<PxSessionRecorder>(QStringLiteral("editor-%1-%2").arg(language, theme));
    // Returns the reason as text, and an empty text when the screen will do. Asked before the
    // window is built, so an unsuitable screen is not reported as a fault of the layout.
    const QString unfit = PxScreenRun::unfitScreen();
    QVERIFY2(unfit.isEmpty(), qPrintable(unfit));

    // The window as the lesson editor builds it.
    m_form = std::make_unique<PxPlurexMainForm>(nullptr, m_data->path());
    const QDir toolbars(QStringLiteral("toolbars"));
    // A relative folder, so it is looked up from the current directory. Sorting by name builds the
    // toolbars in the same order on each run.
    for (const QString &name : toolbars.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        m_form->createToolBar(toolbars.filePath(name));
    m_form->hideContextToolBars(true);
    m_form->setClassicInterface(true);
    PxWindowFit::fitToScreen(m_form.get(), QSize(1280, 800));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_look->look(m_form.get(), QStringLiteral("start"));
    chooseTheme(theme);
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_form.get(), QStringLiteral("themed"));

    newLesson(russian ? QStringLiteral("Погода, 3 класс") : QStringLiteral("Weather, year 3"));
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_form.get(), QStringLiteral("new-lesson"));
    // The order decides each item's cell on the page. The file items need the files written above,
    // and the two web addresses lead to the machine itself and to a reserved name that never
    // resolves, so no outside server is needed.
    const QList<Insert> inserts = {
        {4, QStringLiteral("text"), QString(), QString(), {}},
        {5, QStringLiteral("picture"), QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
         pick(files, QStringLiteral("meadow.png"))},
        {17, QStringLiteral("table"), QStringLiteral("PxAddTableDlg"), QStringLiteral("pushButton_2"), spins(3, 4)},
        {61, QStringLiteral("formula"), QStringLiteral("PxAddFormulaDlg"), QStringLiteral("okBtn"),
         typeInto(QStringLiteral("formulaEdit"), QStringLiteral("<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"))},
        {13, QStringLiteral("audio"), QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
         pick(files, QStringLiteral("bell.wav"))},
        {100, QStringLiteral("web-page"), QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"),
         typeInto(QStringLiteral("lineEdit"), QStringLiteral("http://127.0.0.1:9/lesson.html"))},
        {101, QStringLiteral("online-video"), QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"),
         typeInto(QStringLiteral("lineEdit"), QStringLiteral("https://video.example.invalid/watch?v=abc"))},
        {102, QStringLiteral("flash"), QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
         pick(files, QStringLiteral("movie.swf"))},
        {126, QStringLiteral("test-launcher"), QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
         pick(files, QStringLiteral("weather.pxf"))},
    };
    for (const Insert &item : inserts) {
        insert(item);
        if (QTest::currentTestFailed())
            return;
    }

    lookAtSettings();
    if (QTest::currentTestFailed())
        return;

    const QString fileName = russian ? QStringLiteral("погода.pxf") : QStringLiteral("weather-lesson.pxf");
    saveLesson(files, fileName);
    if (QTest::currentTestFailed())
        return;
    closeLesson();
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_form.get(), QStringLiteral("closed"));
    answered(1, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("open-dialog"), QStringLiteral("pushButton_2"),
             pick(files, fileName));
    // closeLesson() ended with no lesson open, so the one counted here can only come from the
    // file.
    QCOMPARE(m_form->projectsManager->documentsCount(), 1);
    // The items may appear after the dialog has closed, so the count is polled until it matches
    // what was inserted.
    QTRY_COMPARE(pageItems().size(), inserts.size());
    m_look->look(m_form.get(), QStringLiteral("reopened"));

    // The preview: the presentation mode, the page's test played, back to editing.
    runCommand(120);
    m_look->look(m_form.get(), QStringLiteral("presentation"));
    playTest();
    if (QTest::currentTestFailed())
        return;
    // The same command leaves the presentation again. It is called on the form directly, so it
    // does not depend on finding a button or an action.
    m_form->onActionById(120);
    m_look->look(m_form.get(), QStringLiteral("end"));

    // What the recorder found along the way is gathered and reported together at the end, so one
    // poor window does not hide the next. A row stopped earlier by a failed step does not get this
    // far.
    const QStringList failures = m_look->failures();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_LessonSession)
#include "tst_lessonsession.moc"
