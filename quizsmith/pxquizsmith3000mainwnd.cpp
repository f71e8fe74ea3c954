/*
 * Builds the main window and runs everything around the question editor: the welcome page, recent
 * files, icons, scaling, style, language and closing. A stacked widget switches between page 0,
 * the editor, and page 1, the welcome page. The state shared by these methods is testItem, null
 * while no test is open: replaceTest takes a new test in, and dropTest lets it go after making the
 * question list forget it. Closing the test or the window asks first, and a save that does not
 * happen keeps the test open. The constructor's steps depend on each other, so their order
 * matters.
 */
#include "pxquizsmith3000mainwnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>

#include "pxembeddedobjectpreview.h"
#include "pxhistorymanager.h"
#include "pxprogressdlg.h"
#include "pxquizsmithdialogs.h"
#include "pxquizsmithfiles.h"
#include "pxquizsmithlog.h"
#include "pxscreenscale.h"
#include "pxstylemanager.h"
#include "pxtestitem.h"
#include "pxtestsettingsdlg.h"
#include "pxlayoutitems.h"
#include "pxlazyquestionlist.h"
#include "pxscrollintoview.h"
#include "pxtestxmlreader.h"
#include "pxtestxmlwriter.h"
#include "pxutils.h"
#include "pxxmlchars.h"
#include "pxwelcomepage.h"
#include "ui_pxquizsmith3000mainwnd.h"

#include "pxprojectsziplib.h"
#include "pxsharedpixmaps.h"
#include "pxquizsmithlogging.h"

namespace {
const char kTestFilter[] = QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Plurex Document (*.pxf)");

// Icons of the form's buttons; a file missing from the icon pack is taken
// from the program's own skin folder.
struct ButtonIcon {
    // A plain file name, which skinIcon looks up in the skin folders.
    const char *file;
    // Width and height of the square icon, in pixels.
    int side;
};

// Tries three places in turn. For "add_white.png" these are ./skins/icons/add_white.png, then
// ./skins/quizsmith/add_white.svg, then ./skins/quizsmith/add_white.png. The paths are relative to
// the working directory, so the program has to run from the folder that holds skins.
QIcon skinIcon(const QString &file)
{
    const QString packed = QStringLiteral("./skins/icons/") + file;
    if (QFileInfo::exists(packed))
        return PxSharedPixmaps::icon(packed);
    // completeBaseName drops just the last suffix, so the SVG must have the same name as the PNG
    // it stands in for.
    const QString own = QStringLiteral("./skins/quizsmith/") + QFileInfo(file).completeBaseName()
            + QStringLiteral(".svg");
    if (QFileInfo::exists(own))
        return PxSharedPixmaps::icon(own);
    // The last place is not checked for existence; whatever PxSharedPixmaps makes of the path is
    // returned.
    return PxSharedPixmaps::icon(QStringLiteral("./skins/quizsmith/") + file);
}

// Keeps a scroll area no taller than its content, so the room it does not need
// goes to the answers and it scrolls only when the window is too small.
class ContentHeightLimit : public QObject
{
public:
    // The scroll area becomes the parent and deletes this object, so callers need not keep the
    // pointer. The area must already have its content widget, which is used at once.
    ContentHeightLimit(QScrollArea *area)
        : QObject(area)
        , m_area(area)
    {
        // The content widget is watched, not the area, because a layout request reaches the widget
        // whose contents changed.
        area->widget()->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            apply();
        // False passes the event on, so the content widget still handles its own layout request.
        return false;
    }

private:
    void apply()
    {
        // The frame is drawn above and below the content, hence twice its width: content 200 high
        // in a frame 1 wide gives a maximum of 202.
        m_area->setMaximumHeight(m_area->widget()->sizeHint().height() + 2 * m_area->frameWidth());
    }

    QScrollArea *m_area;
};
}

PxQuizsmith3000MainWnd::PxQuizsmith3000MainWnd(QString productName, QWidget *parent)
    : QMainWindow(parent)
    , productName(productName)
    , ui(new Ui_PxQuizsmith3000MainWnd)
{
    // No character a test file can't hold enters any text of the program.
    PxXmlChars::installForApplication();
    ui->setupUi(this);
    // Given as a function because dataPath is still empty here; a path built now would be just
    // "/tmp_path".
    ui->textEdit->setPictureFolder([this] { return workFolder(); });
    ui->testNameLabel->setTextFormat(Qt::PlainText); // the test's name as typed, never markup
    m_questionList = new PxLazyQuestionList(ui->scrollArea, ui->questionLayout, this);
    m_answerScroller = new PxScrollIntoView(ui->answersArea);
    lastPath = PxUtils::getLastPathFromGlobalSettings(PxUtils::getProductTypeFromNameString(productName));
    dataPath = PxQuizsmithLog::dataFolder(productName);
    setWindowTitle(productName);
    // Creates any parent folders too and succeeds when the folder exists. It comes before the
    // history managers, whose files lie in this folder.
    QDir().mkpath(dataPath);
    openHistory = new PxHistoryManager(dataPath + QStringLiteral("/usr_open.hsr"));
    libsHistory = new PxHistoryManager(dataPath + QStringLiteral("/usr_libs.hsr"));

    // The welcome page must exist before fillRecentLists adds rows to it, and that method also
    // reads both histories created above.
    setupWelcomePage();
    fillRecentLists();
    setupIcons();
    applyEditorLook();
    hideUnusedControls();
    setupPreview();
    // The signals are connected before limitTexts sets the ranges. A value changed by a range does
    // no harm, as testItem is still null and the handlers find no current question.
    connectForm();
    limitTexts();

    // Both coefficients are stored before rescaleWindow, because rescaleChildren reads
    // resolutionCoefficient as well as the factors passed to it.
    resolutionCoefficient = calculateResolutionCoefficient();
    dpiCoefficient = calculateDpiCoefficient();
    styleManager = new PxStyleManager;
    styleManager->addWidgetForControl(this);
    testItem = nullptr;
    rescaleWindow(resolutionCoefficient, dpiCoefficient);
    // Comes after the rescaling, so the height limit is taken from the content at its scaled size.
    fitSettingsPanel();

    auto *fullscreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    fullscreen->setContext(Qt::WindowShortcut);
    connect(fullscreen, &QShortcut::activated, this, &PxQuizsmith3000MainWnd::onFullscreenToggleAction);
}

PxQuizsmith3000MainWnd::~PxQuizsmith3000MainWnd()
{
    // Goes first, while the question list and the form's widgets that it works with still exist.
    dropTest();
    delete m_questionObject;
    // Frees just the struct of pointers; the widgets are children of the window and go with it.
    delete ui;
    delete openHistory;
    delete libsHistory;
    delete styleManager;
    // QGraphicsView::setScene does not take ownership of the scene, so it is deleted here, while
    // the view goes with its parent widget.
    delete previewScene;
}

void PxQuizsmith3000MainWnd::setupWelcomePage()
{
    auto *container = new QWidget;
    auto *vertical = new QVBoxLayout;
    auto *horizontal = new QHBoxLayout;
    welcomePage = new PxWelcomePage;
    vertical->addWidget(welcomePage);
    horizontal->addLayout(vertical);
    container->setLayout(horizontal);
    // addWidget appends the page, so its index is the number of pages already there. The fixed
    // index 1, here and in the other methods, relies on the form having one page of its own, the
    // editor at 0.
    ui->stackedWidget->addWidget(container);
    ui->stackedWidget->setCurrentIndex(1);

    auto *shadow = new QGraphicsDropShadowEffect(welcomePage);
    shadow->setOffset(3.0, 3.0);
    shadow->setBlurRadius(15.0);
    shadow->setColor(QColor(104, 104, 104, 255));
    welcomePage->setGraphicsEffect(shadow);

    welcomePage->addingProductControls(productName);
    // This signal carries just an id. A connection by member pointer can't fill in the slot's
    // default argument, so the lambda calls it with the empty link.
    connect(welcomePage, &PxWelcomePage::startButtonActivated, this,
            [this](int id) { onWelcomeLinkClicked(id); });
    connect(welcomePage, &PxWelcomePage::linkClicked, this, &PxQuizsmith3000MainWnd::onWelcomeLinkClicked);
}

void PxQuizsmith3000MainWnd::setupIcons()
{
    // Button, icon file and side in pixels. The question and answer buttons for adding, deleting
    // and moving use the same files.
    const QList<QPair<QToolButton *, ButtonIcon>> icons = {
        { ui->openBtn, { "open.png", 30 } },
        { ui->importBtn, { "import.png", 30 } },
        { ui->settingsBtn, { "properties.png", 30 } },
        { ui->saveBtn, { "save_as.png", 30 } },
        { ui->addQuestionBtn, { "add_white.png", 25 } },
        { ui->delQuestionBtn, { "del_white.png", 25 } },
        { ui->searchBtn, { "zoom_pan_new.png", 30 } },
        { ui->quitBtn, { "exit_new.png", 30 } },
        { ui->addAnswerBtn, { "add_white.png", 25 } },
        { ui->delAnswerBtn, { "del_white.png", 25 } },
        { ui->upAnswerBtn, { "up_white.png", 25 } },
        { ui->downAnswerBtn, { "down_white.png", 25 } },
        { ui->upQuestionBtn, { "up_white.png", 25 } },
        { ui->downQuestionBtn, { "down_white.png", 25 } },
        { ui->picAnswerBtn, { "picture_white.png", 25 } },
        { ui->objAnswerBtn, { "object_white.png", 25 } },
        { ui->pictureBtn, { "picture_white.png", 20 } },
        { ui->pxfBtn, { "47 white.png", 20 } },
        { ui->hideBtn, { "down_white.png", 25 } },
        { ui->previewBtn, { "video.png", 30 } },
        { ui->descriptionBtn, { "description.png", 35 } },
    };
    for (const auto &entry : icons) {
        entry.first->setIcon(skinIcon(QString::fromLatin1(entry.second.file)));
        entry.first->setIconSize(QSize(entry.second.side, entry.second.side));
    }
}

// The editor's section headers: blue bars with white captions and icons, on
// top of whatever colour theme is in force.
void PxQuizsmith3000MainWnd::applyEditorLook()
{
    // The sheet is set on the editor page, so its selectors reach just that page's widgets, and Qt
    // prefers it to rules inherited from the window or the application. The names after # are
    // object names from the form: renaming a widget there silently loses its look.
    ui->page_2->setStyleSheet(QStringLiteral(
        "#header, #ansControlWidget, #header_3, #header_4, #widget {"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a86c5, stop:1 #2c5f98);"
        " border-radius: 4px; }"
        "#header QLabel, #ansControlWidget QLabel, #header_3 QLabel, #header_4 QLabel, #widget QLabel {"
        " color: white; background: transparent; }"
        "#header QToolButton, #ansControlWidget QToolButton, #header_3 QToolButton, #header_4 QToolButton {"
        " background: transparent; border: none; border-radius: 4px; }"
        "#header QToolButton:hover, #ansControlWidget QToolButton:hover, #header_3 QToolButton:hover,"
        " #header_4 QToolButton:hover { background: rgba(255, 255, 255, 60); }"
        "#toolWidget { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e3e8ee);"
        " border-bottom: 1px solid #c4ccd5; }"
        "#toolWidget QToolButton { background: transparent; border: 1px solid transparent; border-radius: 4px; }"
        "#toolWidget QToolButton:hover { background: #dce7f3; border-color: #a9bfd8; }"
        "#testNameLabel { color: #1f4f86; }"
        "#captionWidget { background: #e9eff6; border-radius: 3px; } #captionWidget QLabel { color: #2c5f98; }"));
}

void PxQuizsmith3000MainWnd::hideUnusedControls()
{
    // Some of these come back later: updateEditorState shows the delete and move buttons of the
    // questions, and updateAnswerControls those of the answers and the add button.
    const QList<QWidget *> hidden = {
        ui->importBtn, ui->themeBtn, ui->searchBtn, ui->themeLine, ui->delQuestionBtn,
        ui->upAnswerBtn, ui->downAnswerBtn, ui->upQuestionBtn, ui->downQuestionBtn,
        ui->descriptionBtn, ui->addAnswerBtn, ui->delAnswerBtn, ui->objAnswerBtn,
        ui->picAnswerBtn, ui->pxfBtn, ui->pictureBtn, ui->label_9, ui->triesSpin
    };
    // A widget hidden explicitly stays hidden when its window is shown, until show or setVisible
    // is called on it.
    for (QWidget *widget : hidden)
        widget->hide();
}

void PxQuizsmith3000MainWnd::fitSettingsPanel()
{
    new ContentHeightLimit(ui->settingsScrollArea);
}

void PxQuizsmith3000MainWnd::setupPreview()
{
    // Created without a parent; adding it to the form's layout below gives it one.
    previewView = new QGraphicsView;
    previewView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    previewView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    previewView->setMinimumSize(50, 50);
    previewView->setMaximumSize(60, 60);
    previewScene = new QGraphicsScene;
    previewView->setScene(previewScene);
    ui->resourceLayout->addWidget(previewView);
    previewView->hide();
}

void PxQuizsmith3000MainWnd::connectForm()
{
    using W = PxQuizsmith3000MainWnd;
    connect(ui->settingsBtn, &QToolButton::clicked, this, &W::testSettings);
    connect(ui->addQuestionBtn, &QToolButton::clicked, this, &W::newQuestion);
    connect(ui->delQuestionBtn, &QToolButton::clicked, this, &W::deleteQuestion);
    connect(ui->addAnswerBtn, &QToolButton::clicked, this, &W::newAnswer);
    connect(ui->delAnswerBtn, &QToolButton::clicked, this, &W::deleteAnswer);
    connect(ui->textEdit, &QTextEdit::textChanged, this, &W::currentQuestionTextChanged);
    connect(ui->correctLine, &QLineEdit::textChanged, this, &W::currentQuestionRightNotificationChanged);
    connect(ui->incorrectLine, &QLineEdit::textChanged, this, &W::currentQuestionWrongNotificationChanged);
    connect(ui->triesSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &W::currentQuestionTriesChanged);
    // The radio buttons use clicked, which setChecked does not emit, so filling the editor does
    // not trigger them. The textChanged and valueChanged signals above do fire for changes made by
    // code, and m_showingQuestion guards against those.
    connect(ui->shuflingOnBtn, &QRadioButton::clicked, this, &W::currentQuestionShufflingChanged);
    connect(ui->shuflingOffBtn, &QRadioButton::clicked, this, &W::currentQuestionShufflingChanged);
    connect(ui->scoreSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &W::currentQuestionScoreChanged);
    connect(ui->passScoreSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &W::currentQuestionPassingScoreChanged);
    connect(ui->pictureBtn, &QToolButton::clicked, this, &W::currentQuestionChoosePicture);
    connect(ui->pxfBtn, &QToolButton::clicked, this, &W::currentQuestionChooseObject);
    connect(ui->picAnswerBtn, &QToolButton::clicked, this, &W::currentAnswerChoosePicture);
    connect(ui->objAnswerBtn, &QToolButton::clicked, this, &W::currentAnswerChooseObject);
    connect(ui->quitBtn, &QToolButton::clicked, this, &W::closing);
    connect(ui->hideBtn, &QToolButton::clicked, this, &W::hideSettings);
    // clicked carries a bool, which can't be turned into saveTest's QString; the lambda drops it
    // and lets the default empty name apply.
    connect(ui->saveBtn, &QToolButton::clicked, this, [this]() { saveTest(); });
    connect(ui->openBtn, &QToolButton::clicked, this, &W::loadTest);
    connect(ui->previewBtn, &QToolButton::clicked, this, &W::testPreview);
    connect(ui->upQuestionBtn, &QToolButton::clicked, this, &W::upQuestion);
    connect(ui->downQuestionBtn, &QToolButton::clicked, this, &W::downQuestion);
    connect(ui->upAnswerBtn, &QToolButton::clicked, this, &W::upAnswer);
    connect(ui->downAnswerBtn, &QToolButton::clicked, this, &W::downAnswer);
}

// ---- screen scaling ----

double PxQuizsmith3000MainWnd::calculateResolutionCoefficient() const
{
    // screenAt returns null when the window's centre lies on no screen; then the primary screen
    // counts, and without one a size of 1366 by 768.
    const QScreen *screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return PxScreenScale::resolutionCoefficientFor(screen ? screen->geometry().size() : QSize(1366, 768));
}

double PxQuizsmith3000MainWnd::calculateDpiCoefficient() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return PxScreenScale::dpiCoefficientFor(screen ? screen->logicalDotsPerInchX() : 96.0);
}

double PxQuizsmith3000MainWnd::getResolutionCoefficient() const
{
    return resolutionCoefficient;
}

double PxQuizsmith3000MainWnd::getDpiCoefficient() const
{
    return dpiCoefficient;
}

// Works from the current sizes, so repeated calls build on one another instead of starting again
// from the form's design sizes.
void PxQuizsmith3000MainWnd::rescaleWindow(double k, double dpi)
{
    setMinimumSize(PxScreenScale::scaled(minimumSize(), k));
    // The window is resized at the origin first, since centring it needs the new size.
    setGeometry(QRect(QPoint(0, 0), PxScreenScale::scaled(size(), k)));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(PxScreenScale::centredOn(screen->geometry(), size()));
    const QObjectList children = ui->centralWidget->children();
    for (QObject *child : children)
        rescaleChildren(child, k, dpi);
}

void PxQuizsmith3000MainWnd::rescaleChildren(QObject *object, double k, double dpi)
{
    PxScreenScale::rescaleChildren(object, k, dpi, resolutionCoefficient);
}

// ---- shell ----

void PxQuizsmith3000MainWnd::testSettings()
{
    if (!testItem)
        return;
    PxTestSettingsDlg dialog(this, testItem);
    dialog.setPictureFolder(workFolder());
    dialog.exec();
    // The dialog was given the open test itself, so the name is read again whatever exec returned.
    ui->testNameLabel->setText(testItem->name);
}

void PxQuizsmith3000MainWnd::hideSettings()
{
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // welcome page covers the editor, and the toggle would go the wrong way.
    if (ui->settingsContentWidget->isHidden()) {
        ui->settingsContentWidget->show();
        // Just the picture changes; the icon size set in setupIcons stays.
        ui->hideBtn->setIcon(skinIcon(QStringLiteral("down_white.png")));
        ui->hideBtn->setToolTip(tr("Hide settings"));
    } else {
        ui->settingsContentWidget->hide();
        ui->hideBtn->setIcon(skinIcon(QStringLiteral("up_white.png")));
        ui->hideBtn->setToolTip(tr("Show settings"));
    }
}

void PxQuizsmith3000MainWnd::clearQuestionEditor()
{
    // While this is set, the change handlers skip writing to the question. Without it, emptying
    // the fields would empty the current question's text and notifications too.
    m_showingQuestion = true;
    ui->textEdit->clear();
    ui->correctLine->clear();
    ui->incorrectLine->clear();
    // In an exclusive group the checked radio button can't be unchecked, so exclusivity is lifted
    // until both are off.
    ui->shuflingOnBtn->setAutoExclusive(false);
    ui->shuflingOffBtn->setAutoExclusive(false);
    ui->shuflingOnBtn->setChecked(false);
    ui->shuflingOffBtn->setChecked(false);
    ui->shuflingOnBtn->setAutoExclusive(true);
    ui->shuflingOffBtn->setAutoExclusive(true);
    ui->questionNumLabel->clear();
    ui->triesSpin->setValue(0);
    m_showingQuestion = false;
    // The shown object is cleared before the scene, whose clear deletes the items still in it.
    PxEmbeddedObjectPreview::clear(m_questionObject, previewScene);
    previewScene->clear();
    previewView->hide();
    // The answer widgets belong to their question, so they leave the layout here, before a caller
    // deletes the test.
    PxLayoutItems::detachAll(ui->answerLayout);
}

void PxQuizsmith3000MainWnd::closing()
{
    if (!testItem)
        return;
    const QString style = styleManager->style();
    if (PxQuizsmithDialogs::ask(this, tr("Exit"), tr("Do you really want to close test?"), style) != 1)
        return;
    if (!askToSave())
        return;
    // The editor lets go of the answers while they still exist; then the test is deleted, and the
    // list is refilled from a null test, which leaves it empty.
    clearQuestionEditor();
    dropTest();
    updateQuestionList();
    ui->stackedWidget->setCurrentIndex(1);
}

// Asks whether to save the test; false when the user closed the question or
// the save did not happen, so the caller keeps the test.
bool PxQuizsmith3000MainWnd::askToSave()
{
    const int answer = PxQuizsmithDialogs::ask(this, tr("Warning"), tr("Do you want to save test?"),
                                               styleManager->style());
    // Answer 2 goes on without saving and 1 saves; any other value stops the caller.
    if (answer == 2)
        return true;
    if (answer != 1)
        return false;
    return saveTestTo(QString());
}

void PxQuizsmith3000MainWnd::closeEvent(QCloseEvent *event)
{
    const QString style = styleManager->style();
    if (PxQuizsmithDialogs::ask(this, tr("Application close"),
                                tr("Application PlurexPro will be closed! Are you sure?"), style) != 1) {
        event->ignore();
        return;
    }
    // With no test open, the first question is the only one.
    if (testItem && !askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::exit(0);
}

void PxQuizsmith3000MainWnd::exit()
{
    ui->stackedWidget->setCurrentIndex(1);
    dropTest();
}

void PxQuizsmith3000MainWnd::onFullscreenToggleAction()
{
}

// Deletes the test with its questions and their answers.
void PxQuizsmith3000MainWnd::dropTest()
{
    // Must come before the deletion, or the list would keep pointers to deleted questions.
    m_questionList->forget();
    // testItem may be null here: the destructor and replaceTest call this whether or not a test is
    // open.
    PxTestXmlReader::deleteTest(testItem);
    testItem = nullptr;
}

// Takes ownership of the test, which may be null. The lists are not refilled here; callers do that
// afterwards, as createNewTest does.
void PxQuizsmith3000MainWnd::replaceTest(PxTestItem *test)
{
    clearQuestionEditor();
    dropTest();
    testItem = test;
    ui->testNameLabel->setText(test ? test->name : QString());
}

void PxQuizsmith3000MainWnd::showMessage(const QString &text)
{
    // styleManager is null until late in the constructor, so an earlier message gets an empty
    // style.
    PxQuizsmithDialogs::showMessage(this, text, styleManager ? styleManager->style() : QString());
}

QString PxQuizsmith3000MainWnd::workFolder() const
{
    // One folder serves whichever test is open, which is why createNewTest removes it before a new
    // test takes over.
    return dataPath + QStringLiteral("/tmp_path");
}

void PxQuizsmith3000MainWnd::rememberFolder(const QString &filePath)
{
    lastPath = QFileInfo(filePath).absolutePath();
    // Stored per product type, the same key the constructor reads lastPath with.
    PxUtils::setLastPathToGlobalSettings(lastPath, PxUtils::getProductTypeFromNameString(productName));
}

// ---- welcome page ----

void PxQuizsmith3000MainWnd::onWelcomeLinkClicked(int id, QString link)
{
    // Ids 1 to 6 are fixed commands. Any other id is told by its link: "7_" followed by a file
    // path, so "7_C:/tests/a.pxf" opens C:/tests/a.pxf.
    switch (id) {
    case 1:
        createNewTest();
        return;
    case 2:
        chooseStyle();
        return;
    case 3:
        chooseLanguage();
        return;
    case 4:
        close();
        return;
    case 5:
        loadTest();
        return;
    case 6:
        showMessage(tr("Loading tests from a server is not supported yet!"));
        return;
    default:
        break;
    }
    if (!link.startsWith(QLatin1String("7_")))
        return;
    const QFileInfo file(link.mid(2));
    // A listed file may have been moved or deleted since it was recorded.
    if (!file.isFile()) {
        showMessage(tr("The file was not found!"));
        return;
    }
    loadTestFrom(file.absoluteFilePath());
}

void PxQuizsmith3000MainWnd::fillRecentLists()
{
    qCDebug(pxQuizsmith) << "start CREATE";
    const QStringList opened = openHistory->getHistory();
    // Both histories are walked from the last entry to the first, so the rows are added in reverse
    // order.
    for (int i = opened.size() - 1; i >= 0; --i) {
        const QStringList fields = opened.at(i).split(QLatin1Char('\t'));
        // Skipping short rows here also makes the marker read below certain to exist.
        if (fields.size() < 3)
            continue;
        // A row marked "#$#" needs exactly 8 fields; other rows pass with 3 or more.
        if (fields.at(0) == QLatin1String("#$#") && fields.size() != 8)
            continue;
        welcomePage->createDocTreeElement(fields);
    }
    qCDebug(pxQuizsmith) << "CREATE2";
    const QStringList libs = libsHistory->getHistory();
    for (int i = libs.size() - 1; i >= 0; --i) {
        const QStringList fields = libs.at(i).split(QLatin1Char('\t'));
        if (fields.size() >= 3 && fields.at(0) == QLatin1String("#L#"))
            welcomePage->createLibTreeElement(fields);
    }
    qCDebug(pxQuizsmith) << "finish CREATE";
}

void PxQuizsmith3000MainWnd::createNewTest()
{
    ui->stackedWidget->setCurrentIndex(0);
    auto *test = new PxTestItem;
    PxTestSettingsDlg dialog(this, test);
    if (dialog.exec() != 0) {
        // Done once the dialog is accepted, so cancelling leaves the files of a test already open
        // alone.
        PxQuizsmithFiles::removeFolder(QDir(workFolder()));
        replaceTest(test);
        updateQuestionList();
        updateAnswerList();
        updateTotal();
    } else {
        // A cancelled test was not handed to replaceTest, so it is deleted here. The welcome page
        // returns just when no other test is open.
        delete test;
        if (!testItem)
            ui->stackedWidget->setCurrentIndex(1);
    }
    updateEditorState();
}

void PxQuizsmith3000MainWnd::chooseStyle()
{
    // Turns "dark.qss" into "dark" for the dialog; the suffix is put back on the chosen name
    // below. An empty choice changes nothing.
    const QString current = QFileInfo(styleManager->styleFileName()).completeBaseName();
    const QString chosen = PxQuizsmithDialogs::chooseStyleName(this, current, styleManager->style());
    if (!chosen.isEmpty())
        styleManager->appendStyle(chosen + QStringLiteral(".qss"));
}

void PxQuizsmith3000MainWnd::chooseLanguage()
{
    const QString folder = PxQuizsmithFiles::langsFolder();
    if (folder.isEmpty())
        return;
    QStringList entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Put first so that English is offered even when the folder has no file for it; a second
    // English file is skipped below as a duplicate code.
    entries.prepend(QStringLiteral("PlurexPro_en.qm"));
    const QString stored = PxUtils::getLehguageFromGlobalSettings(
                PxUtils::getProductTypeFromNameString(productName));
    QStringList rows;
    QStringList codes;
    int preselected = 0;
    for (const QString &entry : qAsConst(entries)) {
        const QString code = PxQuizsmithFiles::languageCode(entry);
        // A language without a name here gets no row, so a new translation file also needs a case
        // in this expression.
        const QString row = code == QLatin1String("ru") ? QStringLiteral("Русский")
                : code == QLatin1String("en") ? QStringLiteral("English") : QString();
        if (row.isEmpty() || codes.contains(code))
            continue;
        // Taken before the row is appended, so the count is that row's own index: with English
        // already in the list, Russian gets 1. rows and codes must grow together, since the chosen
        // row indexes codes.
        if (code == stored)
            preselected = rows.size();
        rows << row;
        codes << code;
    }
    const int chosen = PxQuizsmithDialogs::chooseLanguageRow(this, rows, preselected,
                                                             styleManager->style());
    if (chosen < 0 || chosen >= codes.size())
        return;
    // Stored before the restart question, so a user who declines still gets the language at the
    // next start.
    PxUtils::setLehguageToGlobalSettings(codes.at(chosen), PxUtils::getProductTypeFromNameString(productName));
    if (PxQuizsmithDialogs::ask(this, tr("Setting language"),
                                tr("The application needs a restart\nto apply the new language.\nRestart now?"),
                                styleManager->style()) != 1)
        return;
    // closeEvent is called directly to ask its usual questions. A new QCloseEvent counts as
    // accepted, and closeEvent ignores it when the user backs out.
    QCloseEvent event;
    closeEvent(&event);
    // closeEvent has already called exit(0); this second call, made before the event loop returns,
    // replaces that code with 2.
    if (event.isAccepted())
        QCoreApplication::exit(2);
}
