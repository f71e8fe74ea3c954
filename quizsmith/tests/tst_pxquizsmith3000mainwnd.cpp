#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDomDocument>
#include <QVBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>
#include <utility>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswermultyitem.h"
#include "pxanswersingleitem.h"
#include "pxansweryesnoitem.h"
#include "pxhistorymanager.h"
#include "pxhostilepictures.h"
#include "pxlargetestfiles.h"
#include "pxmarkuptestfile.h"
#include "pxmeasuredrun.h"
#include "pxopenwatch.h"
#include "pxmessagecollector.h"
#include "pxmodaldriver.h"
#include "pxpeakmemory.h"
#include "pxopensavefiledlg.h"
#include "pxplaintext.h"
#include "pxprojectsziplib.h"
#include "pxtextpictures.h"
#include "pxtestlimits.h"
#include "pxtestplayerpagewidget.h"
#include "pxtesttextlabel.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxscreenrun.h"
#include "pxtestitem.h"
#include "pxtestlanguages.h"
#include "pxtestplayerpagewidget.h"
#include "pxtestworkdir.h"
#include "pxutils.h"
#include "pxwholelineslabel.h"
#include "pxwidgetchecks.h"
#include "pxwelcomepage.h"
#include "quizsmithtesthelpers.h"

namespace {
const QString kProduct = QStringLiteral("PlurexProQuizsmith");

// Answers a chain of dialogs: each step names the dialog class and the button
// to click (empty: close it with its close button), optionally after an edit.
struct Step {
    QString dialogClass;
    QString button;
    std::function<void(QWidget *)> before;
};

// Whether a shown label has room for all of its text.
bool captionFits(const QLabel *caption)
{
    if (!caption->isVisible() || caption->text().isEmpty())
        return true;
    const int m = caption->margin();
    const QRect room = caption->contentsRect().marginsRemoved(QMargins(m, m, m, m));
    const QRect needed = caption->fontMetrics().boundingRect(
            room, int(caption->alignment()) | (caption->wordWrap() ? Qt::TextWordWrap : 0), caption->text());
    return needed.width() <= room.width() && needed.height() <= room.height() + 1;
}

// Puts text on the clipboard and pastes it into the field with Ctrl+V.
void pasteInto(QWidget *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

using MessageCollector = PxMessageCollector;

void answerInOrder(PxModalDriver &driver, QList<Step> steps)
{
    if (steps.isEmpty())
        return;
    const Step step = steps.takeFirst();
    PxModalDriver *armed = &driver;
    driver.onDialog(step.dialogClass, [armed, step, steps](QWidget *dialog) {
        // Arming the next step replaces this very closure: keep copies first.
        const Step current = step;
        const QList<Step> rest = steps;
        PxModalDriver *next = armed;
        if (current.before)
            current.before(dialog);
        QuizsmithTest::shoot(dialog, current.dialogClass + QLatin1Char('_') + current.button);
        answerInOrder(*next, rest);
        if (QAbstractButton *button = PxModalDriver::findButton(dialog, current.button))
            button->click();
    });
}
}

class tst_PxQuizsmith3000MainWnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsOnWelcomePage();
    void newTestTakesItsSettings();
    void cancelledNewTestGoesBackToWelcome();
    void settingsButtonRoundTrip();
    void questionKinds_data();
    void questionKinds();
    void chooserAcceptedWithoutChoiceAddsNothing();
    void reorderAndDelete();
    void showingAQuestionWritesNothingBack();
    void saveAndReopen();
    void savedTestDoesNotDependOnWhatWasShown();
    void typedTextsAreShownAsWritten();
    void formattedTextsAreDrawnOnCards();
    void editedFormattedTextsStayFormatted_data();
    void editedFormattedTextsStayFormatted();
    void plainMarkupNamesNoFile();
    void markupInTextsIsShownSafelyAndKept_data();
    void markupInTextsIsShownSafelyAndKept();
    void hugeQuestionPictureIsBounded();
    void saveWithoutAPictureFails();
    void picturesOfTheTextsAreKept_data();
    void picturesOfTheTextsAreKept();
    void oversizeStyleSheetIsCarriedUnread();
    void saveSuffix_data();
    void saveSuffix();
    void failedLoadKeepsTheTest_data();
    void failedLoadKeepsTheTest();
    void tooLargeTestIsRefusedWithAMessage();
    void largeTestIsRefusedWithinBoundedMemory_data();
    void largeTestIsRefusedWithinBoundedMemory();
    void refusedTestNamesTheLimit_data();
    void refusedTestNamesTheLimit();
    void typedTextsStayWithinTheLimits_data();
    void typedTextsStayWithinTheLimits();
    void textsOfTheWholeTestStayWithinTheLimit();
    void addingBeyondTheLimitsIsRefused_data();
    void addingBeyondTheLimitsIsRefused();
    void longTestListsCardsAsTheyComeIntoView();
    void reopenedTestListsEveryCard_data();
    void reopenedTestListsEveryCard();
    void closeQuestions_data();
    void closeQuestions();
    void closingTheTestWithoutCurrentQuestion();
    void previewPlaysAndKeepsFileName();
    void previewFinishShowsOnlyTheResult();
    void previewEnterGoesToTheFirstQuestion_data();
    void previewEnterGoesToTheFirstQuestion();
    void cardsAlignAsTheEditor_data();
    void cardsAlignAsTheEditor();
    void cutCardsEndInAnEllipsis_data();
    void cutCardsEndInAnEllipsis();
    void linksShowTheirAddresses();
    void themesKeepTheTextSize_data();
    void themesKeepTheTextSize();
    void lockedSettingsLookLocked_data();
    void lockedSettingsLookLocked();
    void editorFitsTheWindow_data();
    void editorFitsTheWindow();
    void settingsBarLeavesTheAnswersWhole_data();
    void settingsBarLeavesTheAnswersWhole();
    void newItemsComeIntoView_data();
    void newItemsComeIntoView();
    void keysGoToWhatWasAdded_data();
    void keysGoToWhatWasAdded();
    void scoreStaysOnOneLineBesideTheScrollBar_data();
    void scoreStaysOnOneLineBesideTheScrollBar();
    void longQuestionCardShowsWholeLines_data();
    void longQuestionCardShowsWholeLines();
    void openedTestShowsItsSelectedQuestion_data();
    void openedTestShowsItsSelectedQuestion();
    void recentRowOpensWheneverClicked();

private:
    // Installs a language's compiled translations; English is the sources' own.
    void useLanguage(const QString &code)
    {
        if (code != QLatin1String("en"))
            QVERIFY2(m_languages.use(code),
                     qPrintable(QStringLiteral("the translation %1 is not built").arg(m_languages.failure())));
    }
    // Builds the window again, in the language installed now.
    void rebuildWindow()
    {
        delete m_window;
        m_window = new PxQuizsmith3000MainWnd(kProduct);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    void chooseTheme(const QString &theme);
    void openFromWelcomePage(const QString &file);
    void closeWithExitIcon();
    void newTest(const QString &name = QStringLiteral("Fractions"));
    void addQuestion(int kind);
    void clickAddQuestion(int kind);
    QList<PxAbstractQuestion *> questions() const { return m_window->currentTest()->questions; }
    // A test file of single-choice questions; empty when it could not be written.
    QString packedTest(const QString &name, int questions, int answers)
    {
        return packedXml(name, PxLargeTestFiles::testXml(questions, answers));
    }
    // A test file holding this "test.xml"; empty when it could not be written.
    QString packedXml(const QString &name, const QByteArray &bytes)
    {
        const QString folder = m_work->filePath(name);
        QFile xml(folder + QStringLiteral("/test.xml"));
        if (!QDir().mkpath(folder) || !xml.open(QIODevice::WriteOnly) || xml.write(bytes) != bytes.size())
            return QString();
        xml.close();
        const QString archive = folder + QStringLiteral(".pxf");
        return PxProjectsZipLib::zip(folder, archive) == 0 ? archive : QString();
    }
    template<typename T> T *child(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }

    PxTestLanguages m_languages;
    PxTestWorkDir *m_work = nullptr;
    PxQuizsmith3000MainWnd *m_window = nullptr;
    PxModalDriver *m_driver = nullptr;
    QuizsmithTest::UnansweredModals *m_unanswered = nullptr;
};

void tst_PxQuizsmith3000MainWnd::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    m_driver = new PxModalDriver;
    m_unanswered = new QuizsmithTest::UnansweredModals;
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_PxQuizsmith3000MainWnd::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_window;
    m_window = nullptr;
    delete m_unanswered;
    m_unanswered = nullptr;
    delete m_driver;
    delete m_work;
    m_languages.clear();
}

void tst_PxQuizsmith3000MainWnd::newTest(const QString &name)
{
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [name](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("nameLine")->setText(name);
    } } });
    QMetaObject::invokeMethod(m_window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
    QVERIFY(m_driver->handled());
    QVERIFY(m_window->currentTest());
}

void tst_PxQuizsmith3000MainWnd::chooseTheme(const QString &theme)
{
    m_driver->onDialog("PxChooseStyleDlg", [theme](QWidget *dialog) {
        auto *combo = dialog->findChild<QComboBox *>();
        // Listed by their names in the language in use, the themes are told apart by their files.
        combo->setCurrentIndex(combo->findData(theme));
        QCOMPARE(combo->currentData().toString(), theme);
        PxModalDriver::findButton(dialog, "acceptStyleBtn")->click();
    });
    QMetaObject::invokeMethod(m_window, "onWelcomeLinkClicked", Q_ARG(int, 2), Q_ARG(QString, QString()));
    QVERIFY(m_driver->handled());
}

void tst_PxQuizsmith3000MainWnd::addQuestion(int kind)
{
    m_driver->onDialog("PxQuestionTypeDlg", [kind](QWidget *dialog) {
        QuizsmithTest::chooseQuestionType(dialog, kind);
    });
    QMetaObject::invokeMethod(m_window, "newQuestion");
    QVERIFY(m_driver->handled());
}

// The add button of the question list, clicked, and a kind picked in the chooser.
void tst_PxQuizsmith3000MainWnd::clickAddQuestion(int kind)
{
    m_driver->onDialog("PxQuestionTypeDlg", [kind](QWidget *dialog) {
        QuizsmithTest::chooseQuestionType(dialog, kind);
    });
    QTest::mouseClick(child<QToolButton>("addQuestionBtn"), Qt::LeftButton);
    QVERIFY(m_driver->handled());
}

void tst_PxQuizsmith3000MainWnd::startsOnWelcomePage()
{
    QCOMPARE(m_window->windowTitle(), kProduct);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QVERIFY(QDir(m_window->dataFolder()).exists());
    QVERIFY(!m_window->currentTest());
    QuizsmithTest::shoot(m_window, QStringLiteral("welcome"));
}

void tst_PxQuizsmith3000MainWnd::newTestTakesItsSettings()
{
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [](QWidget *dialog) {
        QCOMPARE(dialog->findChild<QLineEdit *>("nameLine")->text(), QStringLiteral("New test"));
        QVERIFY(!dialog->findChild<QWidget *>("nameLine_2")->isVisible());
        QVERIFY(!dialog->findChild<QWidget *>("timeSpin")->isVisible());
        QCOMPARE(dialog->findChild<QSpinBox *>("triesSpin")->value(), 3);
        dialog->findChild<QLineEdit *>("nameLine")->setText(QStringLiteral("Дроби"));
        dialog->findChild<QTextEdit *>("descriptionLine")->setHtml(QStringLiteral("<b>Bold</b> &amp; plain"));
        dialog->findChild<QSpinBox *>("accuracySpin")->setValue(90);
    } } });
    QMetaObject::invokeMethod(m_window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
    QVERIFY(m_driver->handled());
    PxTestItem *test = m_window->currentTest();
    QVERIFY(test);
    QCOMPARE(test->name, QStringLiteral("Дроби"));
    QCOMPARE(test->description, QStringLiteral("Bold & plain"));
    QCOMPARE(int(test->accuracy), 90);
    QVERIFY(test->questionary);
    QCOMPARE(child<QLabel>("testNameLabel")->text(), QStringLiteral("Дроби"));
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QVERIFY(!child<QTextEdit>("textEdit")->isEnabled());
    QuizsmithTest::shoot(m_window, QStringLiteral("editor_empty"));
}

void tst_PxQuizsmith3000MainWnd::cancelledNewTestGoesBackToWelcome()
{
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "cancelBtn", nullptr } });
    QMetaObject::invokeMethod(m_window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
    QVERIFY(m_driver->handled());
    QVERIFY(!m_window->currentTest());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
}

void tst_PxQuizsmith3000MainWnd::settingsButtonRoundTrip()
{
    newTest();
    PxTestItem *test = m_window->currentTest();
    test->questionary = false;
    test->isTimeLimited = true;
    test->elapsedTime = 50000;
    test->tries = 150;
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "closeBtn", [](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("nameLine")->setText(QStringLiteral("ignored"));
    } } });
    child<QToolButton>("settingsBtn")->click();
    QVERIFY(m_driver->handled());
    QCOMPARE(test->name, QStringLiteral("Fractions"));
    QCOMPARE(test->elapsedTime, 50000);

    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [](QWidget *dialog) {
        QVERIFY(dialog->findChild<QWidget *>("nameLine_2")->isVisible());
        QCOMPARE(dialog->findChild<QSpinBox *>("timeSpin")->value(), 36000);
        dialog->findChild<QLineEdit *>("nameLine_2")->setText(QStringLiteral("http://lms.example/"));
        dialog->findChild<QLineEdit *>("nameLine")->setText(QStringLiteral("Renamed"));
    } } });
    child<QToolButton>("settingsBtn")->click();
    QVERIFY(m_driver->handled());
    QCOMPARE(test->name, QStringLiteral("Renamed"));
    QCOMPARE(test->endPointAddress, QStringLiteral("http://lms.example/"));
    QCOMPARE(test->elapsedTime, 36000);
    QCOMPARE(int(test->tries), 99);
    QCOMPARE(child<QLabel>("testNameLabel")->text(), QStringLiteral("Renamed"));
}

void tst_PxQuizsmith3000MainWnd::questionKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("addAnswerShown");
    QTest::newRow("single") << 0 << 0 << true;
    QTest::newRow("multy") << 1 << 0 << true;
    QTest::newRow("number") << 2 << 1 << false;
    QTest::newRow("text") << 3 << 0 << true;
    QTest::newRow("yes or no") << 5 << 2 << false;
    QTest::newRow("essay") << 6 << 0 << false;
}

void tst_PxQuizsmith3000MainWnd::questionKinds()
{
    QFETCH(int, kind);
    QFETCH(int, answers);
    QFETCH(bool, addAnswerShown);
    newTest();
    addQuestion(kind);
    QCOMPARE(questions().size(), 1);
    PxAbstractQuestion *question = questions().first();
    QCOMPARE(question->type, kind);
    QCOMPARE(question->number, 1);
    QVERIFY(question->selected);
    QCOMPARE(question->answers.size(), answers);
    QCOMPARE(child<QToolButton>("addAnswerBtn")->isVisible(), addAnswerShown);
    QVERIFY(child<QTextEdit>("textEdit")->isEnabled());
    if (kind == 5) {
        QCOMPARE(question->answers.at(0)->text, QStringLiteral("Yes"));
        QCOMPARE(question->answers.at(1)->text, QStringLiteral("No"));
        QVERIFY(question->answers.at(1)->checked);
    }
    if (addAnswerShown) {
        QMetaObject::invokeMethod(m_window, "newAnswer");
        QMetaObject::invokeMethod(m_window, "newAnswer");
        QCOMPARE(question->answers.size(), 2);
        QVERIFY(question->answers.at(0)->checked);
        QVERIFY(!question->answers.at(1)->checked);
        QCOMPARE(question->answers.at(1)->number, 2);
        QVERIFY(child<QToolButton>("delAnswerBtn")->isVisible());
    }
    QuizsmithTest::shoot(m_window, QStringLiteral("editor_kind_%1").arg(kind));
}

void tst_PxQuizsmith3000MainWnd::chooserAcceptedWithoutChoiceAddsNothing()
{
    newTest();
    for (const char *button : { "okBtn", "cancelBtn" }) {
        m_driver->clickButton("PxQuestionTypeDlg", QLatin1String(button));
        QMetaObject::invokeMethod(m_window, "newQuestion");
        QVERIFY(m_driver->handled());
        QCOMPARE(questions().size(), 0);
    }
}

void tst_PxQuizsmith3000MainWnd::reorderAndDelete()
{
    newTest();
    addQuestion(0);
    addQuestion(1);
    addQuestion(3);
    PxAbstractQuestion *first = questions().at(0);
    PxAbstractQuestion *text = questions().at(2);
    // A new question goes right after the current one.
    QMetaObject::invokeMethod(m_window, "setCurrentQuestion", Q_ARG(PxAbstractQuestion *, first));
    addQuestion(6);
    QCOMPARE(questions().at(1)->type, 6);
    QCOMPARE(questions().at(3), text);
    QCOMPARE(child<QLabel>("totalLabel")->text(), QStringLiteral("4"));

    QMetaObject::invokeMethod(m_window, "upQuestion");
    QCOMPARE(questions().at(0)->type, 6);
    QMetaObject::invokeMethod(m_window, "upQuestion");
    QCOMPARE(questions().at(0)->type, 6);
    QCOMPARE(questions().at(0)->number, 1);

    QMetaObject::invokeMethod(m_window, "setCurrentQuestion", Q_ARG(PxAbstractQuestion *, text));
    QMetaObject::invokeMethod(m_window, "newAnswer");
    QMetaObject::invokeMethod(m_window, "newAnswer");
    QMetaObject::invokeMethod(m_window, "newAnswer");
    PxAbstractAnswer *third = text->answers.at(2);
    QMetaObject::invokeMethod(m_window, "setCurrentAnswer", Q_ARG(PxAbstractAnswer *, third));
    QMetaObject::invokeMethod(m_window, "upAnswer");
    QCOMPARE(text->answers.at(1), third);
    QCOMPARE(third->number, 2);
    QMetaObject::invokeMethod(m_window, "deleteAnswer");
    QCOMPARE(text->answers.size(), 2);
    QVERIFY(text->answers.first()->checked);

    while (!questions().isEmpty())
        QMetaObject::invokeMethod(m_window, "deleteQuestion");
    QCOMPARE(child<QLabel>("totalLabel")->text(), QStringLiteral("0"));
    QVERIFY(!child<QTextEdit>("textEdit")->isEnabled());
    QVERIFY(child<QWidget>("settingsContentWidget")->isHidden());
}

void tst_PxQuizsmith3000MainWnd::showingAQuestionWritesNothingBack()
{
    newTest();
    addQuestion(1);
    addQuestion(0);
    PxAbstractQuestion *multy = questions().at(0);
    multy->score = 500;
    multy->setName(QStringLiteral("<b>rich</b>"));
    QMetaObject::invokeMethod(m_window, "setCurrentQuestion", Q_ARG(PxAbstractQuestion *, multy));
    QCOMPARE(multy->score, 500);
    QCOMPARE(multy->name, QStringLiteral("<b>rich</b>"));
    child<QSpinBox>("scoreSpin")->setValue(7);
    QCOMPARE(multy->score, 7);
    child<QLineEdit>("correctLine")->setText(QStringLiteral("Well done"));
    QCOMPARE(multy->rightNotification, QStringLiteral("Well done"));
    QCOMPARE(child<QLabel>("totalLabel")->text(), QStringLiteral("8"));
}

void tst_PxQuizsmith3000MainWnd::saveAndReopen()
{
    newTest(QStringLiteral("Round trip"));
    addQuestion(0);
    QMetaObject::invokeMethod(m_window, "newAnswer");
    QMetaObject::invokeMethod(m_window, "newAnswer");
    PxAbstractQuestion *single = questions().first();
    single->answers.at(0)->setText(QStringLiteral("a & b"));
    single->answers.at(1)->setText(QStringLiteral("<c>"));
    QMetaObject::invokeMethod(m_window, "setCurrentAnswer", Q_ARG(PxAbstractAnswer *, single->answers.at(1)));
    const QString picture = m_work->filePath(QStringLiteral("skins/icons/ok.png"));
    QMetaObject::invokeMethod(m_window, "currentQuestionAddPicture", Q_ARG(QString, picture));
    addQuestion(5);
    addQuestion(1);
    QMetaObject::invokeMethod(m_window, "newAnswer");
    static_cast<PxAnswerMultyItem *>(questions().at(2)->answers.first())->setScoreValue(-3);
    QuizsmithTest::shoot(m_window, QStringLiteral("editor_filled"));

    const QString file = m_work->filePath(QStringLiteral("saved/quiz.pxf"));
    QDir().mkpath(QFileInfo(file).path());
    QVERIFY(m_window->saveTestTo(file));
    QCOMPARE(QuizsmithTest::zipNames(file), QStringList({ "ok.png", "test.xml" }));
    // A second save packs the test's own files only.
    QVERIFY(m_window->saveTestTo(file));
    QCOMPARE(QuizsmithTest::zipNames(file), QStringList({ "ok.png", "test.xml" }));
    QCOMPARE(PxUtils::getLastPathFromGlobalSettings(PxUtils::Quizsmith), QFileInfo(file).absolutePath());

    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, file));
    PxTestItem *loaded = m_window->currentTest();
    QCOMPARE(loaded->name, QStringLiteral("Round trip"));
    QCOMPARE(questions().size(), 3);
    QVERIFY(questions().last()->selected);
    PxAbstractQuestion *single2 = questions().first();
    // A question's answers get their widgets when it is shown: a click on its card.
    QVERIFY(single2->answers.isEmpty());
    QCOMPARE(single2->answerCount(), 2);
    QTest::mouseClick(single2, Qt::LeftButton);
    QVERIFY(single2->selected);
    QCOMPARE(child<QVBoxLayout>("answerLayout")->count(), 3); // two answers and the spacer
    QCOMPARE(single2->answers.at(0)->text, QStringLiteral("a & b"));
    QVERIFY(single2->answers.at(1)->checked);
    QVERIFY(!single2->answers.at(0)->checked);
    QCOMPARE(QFileInfo(single2->picturePath).fileName(), QStringLiteral("ok.png"));
    QVERIFY(QFileInfo::exists(single2->picturePath));
    QCOMPARE(questions().at(1)->answerCount(), 2);
    QCOMPARE(static_cast<PxAnswerMultyItem *>(questions().at(2)->answers.first())->scoreValue, -3);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);

    // Saving the reopened test keeps the media under their names.
    QVERIFY(m_window->saveTestTo(file));
    QCOMPARE(QuizsmithTest::zipNames(file), QStringList({ "ok.png", "test.xml" }));
}

// Opening a test and saving it gives the same file whether or not the teacher
// looked at its questions: the answers are what their widgets show either way.
void tst_PxQuizsmith3000MainWnd::savedTestDoesNotDependOnWhatWasShown()
{
    using QuizsmithTest::outOfRangeQuestion;
    // The last question is shown when the test opens: the others are the ones to look at.
    const QString archive = packedXml(QStringLiteral("ranges"), QuizsmithTest::testXmlOf({
        outOfRangeQuestion(0), outOfRangeQuestion(1), outOfRangeQuestion(2), outOfRangeQuestion(3),
        outOfRangeQuestion(5), outOfRangeQuestion(6) }));
    QVERIFY(!archive.isEmpty());
    QList<QStringList> trees;
    for (const bool look : { false, true }) {
        QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
        QCOMPARE(questions().size(), 6);
        if (look) {
            QCoreApplication::processEvents();
            for (PxAbstractQuestion *question : questions()) {
                QVERIFY(question->isVisible());
                QTest::mouseClick(question, Qt::LeftButton);
                QVERIFY(question->selected);
                QVERIFY(question->deferredAnswers().isEmpty());
            }
        } else {
            QVERIFY(!questions().first()->deferredAnswers().isEmpty());
        }
        const QString saved = m_work->filePath(look ? QStringLiteral("looked.pxf") : QStringLiteral("unseen.pxf"));
        QVERIFY(m_window->saveTestTo(saved));
        const QString unpacked = saved + QStringLiteral(".d");
        QCOMPARE(int(PxProjectsZipLib::unZip(saved, unpacked)), 0);
        trees << QuizsmithTest::xmlTree(unpacked + QStringLiteral("/test.xml"));
    }
    QCOMPARE(trees.at(1), trees.at(0));
    const QString saved = trees.at(0).join(QLatin1Char('\n'));
    QVERIFY2(saved.contains(" score=100 ") && saved.contains(" score=-100 ") && saved.contains("|999999\n")
                 && !saved.contains("5000000"),
             qPrintable(saved));
}

// Pure black pixels, of which a text's glyphs draw far fewer than the picture has.
static int blackPixels(QWidget *widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == 0 ? 1 : 0;
    }
    return count;
}

// The saved "test.xml" of file, unpacked beside it.
static QDomDocument savedXml(const QString &file)
{
    QDomDocument xml;
    const QString unpacked = file + QStringLiteral(".d");
    QFile saved(unpacked + QStringLiteral("/test.xml"));
    if (PxProjectsZipLib::unZip(file, unpacked) == 0 && saved.open(QIODevice::ReadOnly))
        xml.setContent(&saved);
    return xml;
}

// What a teacher types is shown character for character wherever it appears: on the
// question's card, in the editors and the notification's line when shown again, in the
// preview, and it is saved so, without a mark, as every test the program wrote before.
void tst_PxQuizsmith3000MainWnd::typedTextsAreShownAsWritten()
{
    const QString text = QStringLiteral("Pick all true facts if a<b and b>c hold");
    const QString description = QStringLiteral("Marks: \"5 > 3\" & <b>not bold</b> &amp;");
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [description](QWidget *dialog) {
        auto *edit = dialog->findChild<QTextEdit *>("descriptionLine");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, description);
    } } });
    QMetaObject::invokeMethod(m_window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
    QVERIFY(m_driver->handled());
    QCOMPARE(m_window->currentTest()->description, description);
    clickAddQuestion(0);
    clickAddQuestion(0);
    PxAbstractQuestion *first = questions().first();
    QTest::mouseClick(first, Qt::LeftButton);
    auto *editor = child<QTextEdit>("textEdit");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QCOMPARE(first->name, text);
    const QString notification = QStringLiteral("Yes: a<b & \"b>c\" <i>hold</i>");
    auto *right = child<QLineEdit>("correctLine");
    right->clear();
    QTest::keyClicks(right, notification);
    QCOMPARE(first->rightNotification, notification);
    QCoreApplication::processEvents();
    auto *card = qobject_cast<PxWholeLinesLabel *>(first->textLabel);
    QVERIFY(card && card->isVisible());
    QCOMPARE(card->text(), text);
    QVERIFY(!card->isFormatted());
    QCOMPARE(card->shownLines().join(QString()), text);
    // Shown again after another question.
    QTest::mouseClick(questions().last(), Qt::LeftButton);
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(first->selected);
    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(first->name, text);
    QCOMPARE(right->text(), notification);
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "cancelBtn", [description](QWidget *dialog) {
        QCOMPARE(dialog->findChild<QTextEdit *>("descriptionLine")->toPlainText(), description);
    } } });
    child<QToolButton>("settingsBtn")->click();
    QVERIFY(m_driver->handled());

    // The preview plays a saved copy of the test.
    QStringList shown;
    QList<bool> formatted;
    m_driver->onDialog("PxTestPlayerDlg3000", [&shown, &formatted](QWidget *player) {
        auto *start = player->findChild<PxTestTextLabel *>(QStringLiteral("descriptionLabel"));
        shown << start->text();
        formatted << start->isFormatted();
        QTest::mouseClick(PxModalDriver::findButton(player, "nextBtn"), Qt::LeftButton);
        for (PxTestPlayerPageWidget *page : player->findChildren<PxTestPlayerPageWidget *>()) {
            auto *caption = qobject_cast<PxTestTextLabel *>(page->captionLabel);
            if (page->isVisible() && caption) {
                shown << caption->text();
                formatted << caption->isFormatted();
            }
        }
        qobject_cast<QDialog *>(player)->reject();
    });
    QMetaObject::invokeMethod(m_window, "testPreview");
    QVERIFY(m_driver->handled());
    QCOMPARE(shown, QStringList({ description, text }));
    QCOMPARE(formatted, QList<bool>({ false, false }));

    const QString file = m_work->filePath(QStringLiteral("typed.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    const QDomDocument xml = savedXml(file);
    const QDomElement savedDescription = xml.elementsByTagName(QStringLiteral("Description")).at(0).toElement();
    QCOMPARE(savedDescription.text(), description);
    QVERIFY(!savedDescription.hasAttribute(QStringLiteral("format")));
    const QDomElement savedText = xml.elementsByTagName(QStringLiteral("Text")).at(0).toElement();
    QCOMPARE(savedText.text(), text);
    QVERIFY(!savedText.hasAttribute(QStringLiteral("format")));
    QCOMPARE(savedText.parentNode().toElement().attribute(QStringLiteral("rightNotification")), notification);
}

// A question text the test file marks formatted is drawn so on its card, its picture from
// the test's folder, where an unmarked one shows its characters. Edited in the plain text
// editor, it becomes the plain text typed and is saved so, without the mark.
void tst_PxQuizsmith3000MainWnd::formattedTextsAreDrawnOnCards()
{
    const QString markup = QStringLiteral("<p><b>Water</b> boils.</p><p><img src=\"flask.png\"></p>");
    const QString folder = m_work->filePath(QStringLiteral("cards"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(folder + QStringLiteral("/flask.png"), blackPng(60, 30, true)));
    const QString escaped = markup.toHtmlEscaped();
    const QString archive = packedXml(QStringLiteral("cards"), QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Cards\">"
        "<Description>D</Description><Questions>"
        "<Question number=\"1\" type=\"6\" score=\"1\"><Text format=\"html\">%1</Text></Question>"
        "<Question number=\"2\" type=\"6\" score=\"1\"><Text>%1</Text></Question>"
        "</Questions></Test></TestObjectRow></Project></Version_20130212>").arg(escaped).toUtf8());
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 2);
    QCoreApplication::processEvents();
    PxAbstractQuestion *marked = questions().at(0);
    PxAbstractQuestion *unmarked = questions().at(1);
    QVERIFY(marked->isVisible() && unmarked->isVisible());
    QVERIFY2(blackPixels(marked->textLabel) >= 60 * 30, "the formatted text's picture is not drawn on its card");
    QCOMPARE(unmarked->textLabel->text(), markup);
    QVERIFY(blackPixels(unmarked->textLabel) < 60 * 30);
    QuizsmithTest::shoot(m_window, QStringLiteral("formatted_card"));

    QTest::mouseClick(marked, Qt::LeftButton);
    auto *editor = child<QTextEdit>("textEdit");
    QCOMPARE(editor->toPlainText(), QStringLiteral("Water boils.\n") + QChar(QChar::ObjectReplacementCharacter));
    QVERIFY(marked->nameIsFormatted());

    // Saved untouched, each text is written as it came: the marked one marked.
    const QString file = m_work->filePath(QStringLiteral("cards-saved.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    const QDomNodeList texts = savedXml(file).elementsByTagName(QStringLiteral("Text"));
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.at(0).toElement().text(), markup);
    QCOMPARE(texts.at(0).toElement().attribute(QStringLiteral("format")), QStringLiteral("html"));
    QCOMPARE(texts.at(1).toElement().text(), markup);
    QVERIFY(!texts.at(1).toElement().hasAttribute(QStringLiteral("format")));
    QVERIFY(QuizsmithTest::zipNames(file).contains(QStringLiteral("flask.png")));
}

void tst_PxQuizsmith3000MainWnd::editedFormattedTextsStayFormatted_data()
{
    QTest::addColumn<bool>("description"); // the test's description, else a question's text
    QTest::newRow("question text") << false;
    QTest::newRow("description") << true;
}

// A formatted text the teacher edits stays formatted: what is typed goes into it, and its
// formatting and pictures stay, on the question's card when the question is left, in the
// editor when it is come back to, and in the saved test, marked, with every picture it
// shows. Opened again, it is as it was left.
void tst_PxQuizsmith3000MainWnd::editedFormattedTextsStayFormatted()
{
    QFETCH(bool, description);
    const QString folder = m_work->filePath(QStringLiteral("edited"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(folder + QStringLiteral("/flask.png"), blackPng(60, 30, true)));
    const QString markup = QStringLiteral("<p><b>Water</b> boils.</p><p><img src=\"flask.png\"></p>");
    const QString escaped = markup.toHtmlEscaped();
    const QString archive = packedXml(QStringLiteral("edited"), QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Edited\">"
        "<Description format=\"html\">%1</Description><Questions>"
        "<Question number=\"1\" type=\"6\" score=\"1\"><Text format=\"html\">%1</Text></Question>"
        "<Question number=\"2\" type=\"6\" score=\"1\"><Text>Plain</Text></Question>"
        "</Questions></Test></TestObjectRow></Project></Version_20130212>").arg(escaped).toUtf8());
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 2);
    QCoreApplication::processEvents();
    PxAbstractQuestion *first = questions().at(0);
    const QString typed = QStringLiteral(" Hot <steam> & ice");
    const QString shown = QStringLiteral("Water boils.\n") + QChar(QChar::ObjectReplacementCharacter) + typed;
    // The editor is short: a third of the picture is in view, while text draws no pure black.
    const int pictureInView = 60 * 30 / 3;
    if (description) {
        answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [typed](QWidget *dialog) {
            auto *edit = dialog->findChild<QTextEdit *>("descriptionLine");
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(edit, typed);
        } } });
        child<QToolButton>("settingsBtn")->click();
        QVERIFY(m_driver->handled());
        QVERIFY(m_window->currentTest()->descriptionIsFormatted());
        // Opened again, the dialog shows what was typed, formatted, with its picture.
        answerInOrder(*m_driver, { { "PxTestSettingsDlg", "cancelBtn", [shown, pictureInView](QWidget *dialog) {
            auto *edit = dialog->findChild<QTextEdit *>("descriptionLine");
            QCOMPARE(edit->toPlainText(), shown);
            QVERIFY(edit->document()->begin().begin().fragment().charFormat().font().bold());
            edit->moveCursor(QTextCursor::Start);
            QTest::keyClick(edit, Qt::Key_Down);
            edit->ensureCursorVisible();
            QVERIFY2(blackPixels(edit->viewport()) >= pictureInView, "the description's picture is not drawn");
        } } });
        child<QToolButton>("settingsBtn")->click();
        QVERIFY(m_driver->handled());
    } else {
        QTest::mouseClick(first, Qt::LeftButton);
        auto *editor = child<QTextEdit>("textEdit");
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        QVERIFY(first->nameIsFormatted());
        // Left: its card still draws the picture and the typed text.
        QTest::mouseClick(questions().at(1), Qt::LeftButton);
        QVERIFY(questions().at(1)->selected);
        QCoreApplication::processEvents();
        QVERIFY2(blackPixels(first->textLabel) >= 60 * 30, "the edited text's picture is gone from its card");
        QVERIFY(first->textLabel->text().contains(QStringLiteral("&lt;steam&gt;")));
        // Come back to: the editor shows it formatted, with its picture.
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(editor->toPlainText(), shown);
        QVERIFY(editor->document()->begin().begin().fragment().charFormat().font().bold());
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClick(editor, Qt::Key_Down);
        editor->ensureCursorVisible();
        QVERIFY2(blackPixels(editor->viewport()) >= pictureInView, "the question text's picture is not drawn");
    }
    QuizsmithTest::shoot(m_window, description ? QStringLiteral("edited_formatted_description")
                                               : QStringLiteral("edited_formatted_question"));

    const QString file = m_work->filePath(QStringLiteral("edited-saved.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    QVERIFY(QuizsmithTest::zipNames(file).contains(QStringLiteral("flask.png")));
    QCOMPARE(QuizsmithTest::zipEntry(file, QStringLiteral("flask.png")), blackPng(60, 30, true));
    const QDomDocument xml = savedXml(file);
    const QDomElement edited = xml.elementsByTagName(description ? QStringLiteral("Description") : QStringLiteral("Text"))
                                   .at(0).toElement();
    QCOMPARE(edited.attribute(QStringLiteral("format")), QStringLiteral("html"));
    QVERIFY2(edited.text().contains(QStringLiteral("flask.png")), qPrintable(edited.text()));
    QTextDocument saved;
    saved.setHtml(edited.text());
    QCOMPARE(saved.toPlainText(), shown);
    // The other text, not touched, is written as it came.
    const QDomElement untouched = xml.elementsByTagName(description ? QStringLiteral("Text") : QStringLiteral("Description"))
                                      .at(0).toElement();
    QCOMPARE(untouched.text(), markup);
    QCOMPARE(untouched.attribute(QStringLiteral("format")), QStringLiteral("html"));

    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, file));
    QCOMPARE(questions().size(), 2);
    QCoreApplication::processEvents();
    if (description) {
        QVERIFY(m_window->currentTest()->descriptionIsFormatted());
        QTextDocument reopened;
        reopened.setHtml(m_window->currentTest()->description);
        QCOMPARE(reopened.toPlainText(), shown);
    } else {
        first = questions().at(0);
        QVERIFY(first->nameIsFormatted());
        QVERIFY2(blackPixels(first->textLabel) >= 60 * 30, "the reopened text's picture is not drawn on its card");
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(child<QTextEdit>("textEdit")->toPlainText(), shown);
    }
}

// A plain text that looks like markup is shown as written and names no file: the file it
// seems to name, though in the test's folder, is not saved with the test.
void tst_PxQuizsmith3000MainWnd::plainMarkupNamesNoFile()
{
    const QString folder = m_work->filePath(QStringLiteral("plainmarkup"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(folder + QStringLiteral("/a.png"), blackPng(60, 30, true)));
    QVERIFY(writeBytes(folder + QStringLiteral("/s.css"), "p { background-image: url(a.png) }"));
    const QString text = QStringLiteral("<img src=a.png>");
    const QString sheet = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">x");
    const QString archive = packedXml(QStringLiteral("plainmarkup"), QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Plain\">"
        "<Description>%2</Description><Questions>"
        "<Question number=\"1\" type=\"6\" score=\"1\"><Text>%1</Text></Question>"
        "</Questions></Test></TestObjectRow></Project></Version_20130212>")
        .arg(text.toHtmlEscaped(), sheet.toHtmlEscaped()).toUtf8());
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 1);
    QCoreApplication::processEvents();
    PxAbstractQuestion *question = questions().first();
    QCOMPARE(question->textLabel->text(), text);
    QVERIFY(blackPixels(question->textLabel) < 60 * 30);
    QTest::mouseClick(question, Qt::LeftButton);
    QCOMPARE(child<QTextEdit>("textEdit")->toPlainText(), text);

    const QString file = m_work->filePath(QStringLiteral("plainmarkup-saved.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    QCOMPARE(QuizsmithTest::zipNames(file).filter(QRegularExpression(QStringLiteral("[^/]$"))),
             QStringList({ "test.xml" }));
    const QDomDocument xml = savedXml(file);
    QCOMPARE(xml.elementsByTagName(QStringLiteral("Text")).at(0).toElement().text(), text);
    QCOMPARE(xml.elementsByTagName(QStringLiteral("Description")).at(0).toElement().text(), sheet);
}

void tst_PxQuizsmith3000MainWnd::markupInTextsIsShownSafelyAndKept_data()
{
    QTest::addColumn<QString>("source"); // %1: the folder outside the test
    QTest::addColumn<bool>("drawn");
    QTest::newRow("outside, by its full path") << "%1/private.png" << false;
    QTest::newRow("outside, as a file address") << "file://%1/private.png" << false;
    QTest::newRow("climbing out of the test") << "../../outside/private.png" << false;
    QTest::newRow("in the test's folder") << "inside.png" << true;
}

// A question's text and the test's description marked formatted are shown so; a picture
// they name is drawn from the test's own folder only, and no file elsewhere is opened.
// Looking at them changes nothing: the test is saved with its texts as they came, marked.
void tst_PxQuizsmith3000MainWnd::markupInTextsIsShownSafelyAndKept()
{
    QFETCH(QString, source);
    QFETCH(bool, drawn);
    const QString outside = m_work->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(writeBytes(outside + QStringLiteral("/private.png"), blackPng(60, 40, true)));
    QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("markup"))));
    QVERIFY(writeBytes(m_work->filePath(QStringLiteral("markup/inside.png")), blackPng(60, 40, true)));
    const QString markup = QStringLiteral("<b>bold?</b> <img src=\"%1\">").arg(source.arg(outside));
    const QString archive = packedXml(QStringLiteral("markup"), PxMarkupTestFile::testXml(markup, true));
    QVERIFY(!archive.isEmpty());
    PxOpenWatch watch({outside});
    QVERIFY(watch.isValid());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 3);
    QCOMPARE(child<QLabel>("testNameLabel")->text(), markup);
    QCoreApplication::processEvents();
    // The editors are short: a third of the picture is in view, while text draws no pure black.
    const int pictureArea = 60 * 40 / 3;
    for (PxAbstractQuestion *question : questions()) {
        QTest::mouseClick(question, Qt::LeftButton);
        QVERIFY(question->selected);
        auto *edit = child<QTextEdit>("textEdit");
        QCOMPARE(edit->toPlainText(), QStringLiteral("bold? ") + QChar(QChar::ObjectReplacementCharacter));
        QCOMPARE(blackPixels(edit->viewport()) >= pictureArea, drawn);
    }
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [drawn, pictureArea](QWidget *dialog) {
        auto *edit = dialog->findChild<QTextEdit *>("descriptionLine");
        QCOMPARE(edit->toPlainText(), QStringLiteral("bold? ") + QChar(QChar::ObjectReplacementCharacter));
        edit->ensureCursorVisible();
        QCOMPARE(blackPixels(edit->viewport()) >= pictureArea, drawn);
    } } });
    child<QToolButton>("settingsBtn")->click();
    QVERIFY(m_driver->handled());
    const QStringList opened = watch.opened();
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QLatin1Char(' '))));

    const QString saved = m_work->filePath(QStringLiteral("markup-saved.pxf"));
    QVERIFY(m_window->saveTestTo(saved));
    QCOMPARE(int(PxProjectsZipLib::unZip(saved, saved + QStringLiteral(".d"))), 0);
    QFile file(saved + QStringLiteral(".d/test.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument xml;
    QVERIFY(xml.setContent(&file));
    QCOMPARE(xml.elementsByTagName(QStringLiteral("Test")).at(0).toElement().attribute(QStringLiteral("name")), markup);
    const QDomElement description = xml.elementsByTagName(QStringLiteral("Description")).at(0).toElement();
    QCOMPARE(description.text(), markup);
    QCOMPARE(description.attribute(QStringLiteral("format")), QStringLiteral("html"));
    const QDomNodeList texts = xml.elementsByTagName(QStringLiteral("Text"));
    QCOMPARE(texts.size(), 3);
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(texts.at(i).toElement().text(), markup);
        QCOMPARE(texts.at(i).toElement().attribute(QStringLiteral("format")), QStringLiteral("html"));
    }
    const QDomNodeList answers = xml.elementsByTagName(QStringLiteral("Answer"));
    QCOMPARE(answers.size(), 6);
    for (int i = 0; i < answers.size(); ++i)
        QCOMPARE(answers.at(i).toElement().text(), markup);
}

// A question picture of 400 million pixels in a few KB is shown read scaled down, when it
// is added and when the saved test is opened again, without gigabytes of memory.
void tst_PxQuizsmith3000MainWnd::hugeQuestionPictureIsBounded()
{
    newTest(QStringLiteral("Huge picture"));
    addQuestion(0);
    const QString picture = m_work->filePath(QStringLiteral("huge.png"));
    QVERIFY(writeBytes(picture, blackPng(20000, 20000, true)));
    const auto previewShown = [this] {
        for (QGraphicsView *view : m_window->findChildren<QGraphicsView *>()) {
            for (QGraphicsItem *item : view->scene() ? view->scene()->items() : QList<QGraphicsItem *>()) {
                auto *pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(item);
                if (pixmap && !pixmap->pixmap().isNull())
                    return true;
            }
        }
        return false;
    };
    const qint64 before = PxPeakMemory::mebibytes();
    QMetaObject::invokeMethod(m_window, "currentQuestionAddPicture", Q_ARG(QString, picture));
    QVERIFY(previewShown());
    const QString file = m_work->filePath(QStringLiteral("saved/huge.pxf"));
    QDir().mkpath(QFileInfo(file).path());
    QVERIFY(m_window->saveTestTo(file));
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, file));
    QCOMPARE(QFileInfo(questions().first()->picturePath).fileName(), QStringLiteral("huge.png"));
    QMetaObject::invokeMethod(m_window, "setCurrentQuestion", Q_ARG(PxAbstractQuestion *, questions().first()));
    QVERIFY(previewShown());
    const qint64 rise = PxPeakMemory::mebibytes() - before;
    // Unbounded, the picture alone is 1.5 GiB each time it is shown.
    QVERIFY2(rise < 400, qPrintable(QStringLiteral("peak rose by %1 MiB").arg(rise)));
}

// A picture gone from the disk before a save makes the save fail and say so, and the test
// saved before stays as it was rather than being replaced by one without the picture.
void tst_PxQuizsmith3000MainWnd::saveWithoutAPictureFails()
{
    newTest(QStringLiteral("Lost picture"));
    addQuestion(0);
    const QString picture = m_work->filePath(QStringLiteral("lost.png"));
    QVERIFY(writeBytes(picture, blackPng(8, 8, false)));
    QMetaObject::invokeMethod(m_window, "currentQuestionAddPicture", Q_ARG(QString, picture));
    const QString file = m_work->filePath(QStringLiteral("saved/lost.pxf"));
    QDir().mkpath(QFileInfo(file).path());
    QVERIFY(m_window->saveTestTo(file));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();

    const QString used = questions().first()->picturePath;
    QVERIFY(QFile::remove(used));
    QStringList shown;
    m_driver->onDialog("PxQuestionDlg", [&shown](QWidget *dialog) {
        shown << dialog->findChild<QLabel *>("label")->text();
        PxModalDriver::findButton(dialog, "pushButton")->click();
    });
    QVERIFY(!m_window->saveTestTo(file));
    QCOMPARE(shown, QStringList({ "The test could not be written!" }));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), before);
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part")));
}

void tst_PxQuizsmith3000MainWnd::picturesOfTheTextsAreKept_data()
{
    QTest::addColumn<bool>("overItself");
    QTest::newRow("saved as a new file") << false;
    QTest::newRow("saved over itself") << true;
}

// The files of the test's folder that its formatted texts show go with it when it is saved,
// under the paths the texts name them by; files elsewhere, files no text shows and files a
// plain text seems to name do not. The saved test opens with its pictures, and the
// preview, which plays a saved copy, draws them.
void tst_PxQuizsmith3000MainWnd::picturesOfTheTextsAreKept()
{
    QFETCH(bool, overItself);
    const QString folder = m_work->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/pics")));
    const QByteArray flask = blackPng(60, 40, true);
    for (const QString &name : { "flask.png", "desc.png", "note.png", "pics/drop.png", "unused.png" })
        QVERIFY(writeBytes(folder + QLatin1Char('/') + name, flask));
    // Beside the folder the test opens into, and anywhere else: never the test's.
    QVERIFY(writeBytes(m_window->dataFolder() + QStringLiteral("/secret.png"), flask));
    const QString elsewhere = m_work->filePath(QStringLiteral("elsewhere.png"));
    QVERIFY(writeBytes(elsewhere, flask));
    const auto text = [](const QString &markup) { return markup.toHtmlEscaped().toUtf8(); };
    const QByteArray question = text(QStringLiteral("<p>Water</p><img src=\"flask.png\"><img src=\"../secret.png\">"
                                                    "<img src=\"%1\">").arg(elsewhere));
    const QByteArray xml = "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Pictures\">"
        "<Description format=\"html\">" + text(QStringLiteral("<p>See</p><img src=\"desc.png\">")) + "</Description><Questions>"
        "<Question number=\"1\" type=\"0\" score=\"1\" correctAnswer=\"1\" picturePath=\"flask.png\" "
        "rightNotification=\"" + text(QStringLiteral("<p>Yes</p><img src=\"note.png\">")) + "\"><Text format=\"html\">" + question
        + "</Text><Answer number=\"1\">" + text(QStringLiteral("<p>Drop</p><img src=\"pics/drop.png\">"))
        + "</Answer><Answer number=\"2\">two</Answer></Question></Questions></Test></TestObjectRow></Project>"
          "</Version_20130212>";
    QVERIFY(writeBytes(folder + QStringLiteral("/test.xml"), xml));
    const QString archive = folder + QStringLiteral(".pxf");
    QCOMPARE(int(PxProjectsZipLib::zip(folder, archive)), 0);

    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 1);
    const QString saved = overItself ? archive : m_work->filePath(QStringLiteral("saved.pxf"));
    QVERIFY(m_window->saveTestTo(saved));
    QStringList names = QuizsmithTest::zipNames(saved);
    names = names.filter(QRegularExpression(QStringLiteral("[^/]$")));
    // The question's own picture is the one its text shows: one file, under the one name.
    // The notification and the answer are plain texts, shown as written: they name no file.
    QCOMPARE(names, QStringList({ "desc.png", "flask.png", "test.xml" }));
    for (const QString &name : names.mid(0, 2))
        QCOMPARE(QuizsmithTest::zipEntry(saved, name), flask);

    // Opened again, the question's text draws its picture, as the preview does.
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, saved));
    QCOMPARE(questions().size(), 1);
    QCOMPARE(QFileInfo(questions().first()->picturePath).fileName(), QStringLiteral("flask.png"));
    QCoreApplication::processEvents();
    QTest::mouseClick(questions().first(), Qt::LeftButton);
    // The editor is short: a third of the picture is in view, while text draws no pure black.
    QVERIFY(blackPixels(child<QTextEdit>("textEdit")->viewport()) >= 60 * 40 / 3);
    int drawn = 0;
    m_driver->onDialog("PxTestPlayerDlg3000", [&drawn](QWidget *player) {
        PxModalDriver::findButton(player, "nextBtn")->click();
        for (PxTestPlayerPageWidget *page : player->findChildren<PxTestPlayerPageWidget *>()) {
            if (page->isVisible())
                drawn = blackPixels(page->captionLabel);
        }
        qobject_cast<QDialog *>(player)->reject();
    });
    QMetaObject::invokeMethod(m_window, "testPreview");
    QVERIFY(m_driver->handled());
    // The picture whole; a missing one draws a small sign with no pure black.
    QVERIFY2(drawn >= 60 * 40, qPrintable(QString::number(drawn)));
}

// A style sheet a text names, larger than what is read for a text, stops no save: the
// teacher's edit elsewhere is saved, the sheet goes into the saved test as it was, byte
// for byte, unread (what it names is not looked for), and the teacher is told so, once
// for the save.
void tst_PxQuizsmith3000MainWnd::oversizeStyleSheetIsCarriedUnread()
{
    const QString folder = m_work->filePath(QStringLiteral("styled"));
    QVERIFY(QDir().mkpath(folder));
    QByteArray sheet("p { background-image: url(bg.png) }\n/*");
    while (sheet.size() < 2 * PxTextPictures::MaxSheetBytes)
        sheet += QByteArray::number(sheet.size()) + ' ';
    sheet += "*/\n";
    QVERIFY(writeBytes(folder + QStringLiteral("/s.css"), sheet));
    QVERIFY(writeBytes(folder + QStringLiteral("/bg.png"), blackPng(8, 8, false)));
    const QByteArray text = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">"
                                           "</head><body><p>Styled</p></body></html>").toHtmlEscaped().toUtf8();
    const QByteArray xml = "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Styled\">"
        "<Description>d</Description><Questions><Question number=\"1\" type=\"0\" score=\"1\" correctAnswer=\"1\">"
        "<Text format=\"html\">" + text + "</Text><Answer number=\"1\">one</Answer><Answer number=\"2\">two</Answer>"
        "</Question></Questions></Test></TestObjectRow></Project></Version_20130212>";
    QVERIFY(writeBytes(folder + QStringLiteral("/test.xml"), xml));
    const QString archive = folder + QStringLiteral(".pxf");
    QCOMPARE(int(PxProjectsZipLib::zip(folder, archive)), 0);
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 1);
    addQuestion(0); // the teacher's edit

    MessageCollector messages;
    const QString saved = m_work->filePath(QStringLiteral("saved-styled.pxf"));
    QVERIFY(m_window->saveTestTo(saved));
    QCOMPARE(messages.shown, QStringList(QStringLiteral("The style sheet \"s.css\" of a text is larger than %1 bytes: it "
                                                        "was saved as it is, without looking for the files it names.")
                                             .arg(PxTextPictures::MaxSheetBytes)));
    const QStringList names = QuizsmithTest::zipNames(saved).filter(QRegularExpression(QStringLiteral("[^/]$")));
    QCOMPARE(names, QStringList({ "s.css", "test.xml" }));
    QCOMPARE(QuizsmithTest::zipEntry(saved, QStringLiteral("s.css")), sheet);
    QDomDocument written;
    QVERIFY(written.setContent(QuizsmithTest::zipEntry(saved, QStringLiteral("test.xml"))));
    QCOMPARE(written.elementsByTagName(QStringLiteral("Question")).size(), 2);

    // A preview plays a written copy and tells the teacher nothing.
    m_driver->onDialog("PxTestPlayerDlg3000", [](QWidget *player) { qobject_cast<QDialog *>(player)->reject(); });
    QMetaObject::invokeMethod(m_window, "testPreview");
    QVERIFY(m_driver->handled());
    QCOMPARE(messages.shown.size(), 1);
}

void tst_PxQuizsmith3000MainWnd::saveSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no dot") << "quiz" << "quiz.pxf";
    QTest::newRow("pxf") << "quiz.pxf" << "quiz.pxf";
    QTest::newRow("capitals") << "quiz.PXF" << "quiz.PXF";
    QTest::newRow("inner dot and pxf") << "quiz.v2.pxf" << "quiz.v2.pxf";
    QTest::newRow("inner dot only") << "quiz.v2" << "quiz.v2.pxf";
}

void tst_PxQuizsmith3000MainWnd::saveSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    newTest();
    const QString folder = m_work->filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    answerInOrder(*m_driver, { { "PxOpenSaveFileDlg", "pushButton_2", [typed, folder](QWidget *dialog) {
        qobject_cast<PxOpenSaveFileDlg *>(dialog)->setCurDir(folder);
        auto *name = dialog->findChild<QLineEdit *>("lineEdit");
        QVERIFY2(name, "no file name line");
        name->setText(typed);
    } } });
    QVERIFY(QMetaObject::invokeMethod(m_window, "saveTest", Q_ARG(QString, QString())));
    QVERIFY(m_driver->handled());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList(saved));
    QCOMPARE(QFileInfo(m_window->currentTestFileName()).fileName(), saved);
}

void tst_PxQuizsmith3000MainWnd::failedLoadKeepsTheTest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a zip") << "text";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("entry outside the folder") << "../";
    QTest::newRow("absolute entry") << "/";
    QTest::newRow("no test inside") << "empty";
}

void tst_PxQuizsmith3000MainWnd::failedLoadKeepsTheTest()
{
    QFETCH(QString, kind);
    const QString broken = m_work->filePath(QStringLiteral("broken.pxf"));
    QString escaped;
    if (kind == QLatin1String("text") || kind == QLatin1String("truncated")) {
        QByteArray bytes = "not a zip archive";
        if (kind == QLatin1String("truncated")) {
            newTest();
            addQuestion(0);
            QVERIFY(m_window->saveTestTo(broken));
            QFile saved(broken);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            bytes = saved.readAll();
            bytes.truncate(bytes.size() / 2);
        }
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(QuizsmithTest::writeZip(broken, { "readme.txt" }));
    } else {
        // Where the entry would land if it were followed.
        escaped = kind == QLatin1String("/") ? m_work->filePath(QStringLiteral("escaped.xml"))
                                             : m_window->dataFolder() + QStringLiteral("/escaped.xml");
        const QString entry = kind == QLatin1String("/") ? escaped : QStringLiteral("../escaped.xml");
        QVERIFY(QuizsmithTest::writeZip(broken, { "test.xml", entry }));
    }
    if (!m_window->currentTest()) {
        newTest();
        addQuestion(0);
    }
    PxTestItem *before = m_window->currentTest();
    QStringList shown;
    m_driver->onDialog("PxQuestionDlg", [&shown](QWidget *dialog) {
        shown << dialog->findChild<QLabel *>("label")->text();
        QuizsmithTest::shoot(dialog, QStringLiteral("load_failed"));
        PxModalDriver::findButton(dialog, "pushButton")->click();
    });
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, broken));
    QCOMPARE(shown, QStringList({ "Document has wrong format or corrupted." }));
    QCOMPARE(m_window->currentTest(), before);
    QCOMPARE(questions().size(), 1);
    QVERIFY(!PxModalDriver::findDialog("PxProgressDlg"));
    if (!escaped.isEmpty())
        QVERIFY(!QFileInfo::exists(escaped));
}

// A test of 100,000 questions is refused at once, at the question past the limit: the
// user is told that limit, and the test being edited stays. Its text breaks off a hundred
// questions further on, so a reader that went on past the limit would tell of the broken
// text instead.
void tst_PxQuizsmith3000MainWnd::tooLargeTestIsRefusedWithAMessage()
{
    newTest();
    addQuestion(0);
    PxTestItem *before = m_window->currentTest();
    QByteArray xml = PxLargeTestFiles::testXml(100000, 0, 0);
    const QByteArray question("<Question/>");
    const int brokenAt = xml.indexOf(question) + (PxTestLimits::MaxQuestions + 100) * question.size();
    QCOMPARE(xml.mid(brokenAt, question.size()), question);
    xml.insert(brokenAt, "<Question <<broken");
    QVERIFY(!QDomDocument().setContent(xml));
    const QString archive = packedXml(QStringLiteral("large"), xml);
    QVERIFY(!archive.isEmpty());
    QString shown;
    answerInOrder(*m_driver, { { "PxQuestionDlg", "pushButton", [&shown](QWidget *dialog) {
        shown = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
    } } });
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QVERIFY(m_driver->handled());
    QVERIFY2(shown.endsWith(QStringLiteral("\nThe test has more than 500 questions.")), qPrintable(shown));
    QCOMPARE(m_window->currentTest(), before);
    QCOMPARE(questions().size(), 1);
}

void tst_PxQuizsmith3000MainWnd::largeTestIsRefusedWithinBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    QTest::newRow("100000 questions") << PxLargeTestFiles::testXml(100000, 1)
                                      << "The test has more than 500 questions.";
    QTest::newRow("1000 questions of 100 answers") << PxLargeTestFiles::testXml(1000, 100, 1)
                                                   << "The questions of the test have more than 2500 answers together.";
}

// Opened from the window, a test file whose whole tree takes half a gigabyte is refused
// within seconds with the limit it passed, holding no more than the questions read up
// to that limit; the test being edited stays.
void tst_PxQuizsmith3000MainWnd::largeTestIsRefusedWithinBoundedMemory()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    newTest();
    addQuestion(0);
    const QString archive = packedXml(QStringLiteral("large"), xml);
    QVERIFY(!archive.isEmpty());
    QString outcome;
    const bool refused = PxMeasuredRun::succeeds(
        [this, &archive, &reason] {
            PxTestItem *before = m_window->currentTest();
            QString shown;
            answerInOrder(*m_driver, { { "PxQuestionDlg", "pushButton", [&shown](QWidget *dialog) {
                shown = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
            } } });
            QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
            if (!shown.endsWith(QLatin1Char('\n') + reason))
                qWarning() << "told:" << shown;
            return m_driver->handled() && shown.endsWith(QLatin1Char('\n') + reason)
                   && m_window->currentTest() == before && questions().size() == 1;
        },
        60, 5000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

void tst_PxQuizsmith3000MainWnd::refusedTestNamesTheLimit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    using PxLargeTestFiles::testXml;
    QTest::newRow("question text") << "en" << testXml(1, 1, PxTestLimits::MaxTextLength + 1)
                                   << "A question's text is longer than 10000 characters.";
    QTest::newRow("test name") << "en" << testXml(1, 1, 8, PxTestLimits::MaxNameLength + 1)
                               << "The test's name is longer than 1000 characters.";
    QTest::newRow("questions") << "en" << testXml(PxTestLimits::MaxQuestions + 1, 1)
                               << "The test has more than 500 questions.";
    QTest::newRow("question text, Russian") << "ru" << testXml(1, 1, PxTestLimits::MaxTextLength + 1)
                                            << QStringLiteral("Текст одного из вопросов длиннее 10000 символов.");
}

// A test beyond a limit is refused with the usual message and the limit it is
// beyond, in the user's language.
void tst_PxQuizsmith3000MainWnd::refusedTestNamesTheLimit()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    useLanguage(language);
    if (QTest::currentTestFailed())
        return;
    rebuildWindow();
    const QString corrupted = QCoreApplication::translate("PxQuizsmith3000MainWnd",
                                                          "Document has wrong format or corrupted.");
    QVERIFY(language == QLatin1String("en") || corrupted != QLatin1String("Document has wrong format or corrupted."));
    const QString archive = packedXml(QStringLiteral("beyond"), xml);
    QVERIFY(!archive.isEmpty());
    QStringList shown;
    answerInOrder(*m_driver, { { "PxQuestionDlg", "pushButton", [&shown](QWidget *dialog) {
        shown << dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
    } } });
    openFromWelcomePage(archive);
    QVERIFY(m_driver->handled());
    QCOMPARE(shown, QStringList({ corrupted + QLatin1Char('\n') + reason }));
    QVERIFY(!m_window->currentTest());
}

void tst_PxQuizsmith3000MainWnd::typedTextsStayWithinTheLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("pasted");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("message");
    const QString questionText = QStringLiteral("A question's text can hold at most 10000 characters.");
    const QString description = QStringLiteral("A test's description can hold at most 10000 characters.");
    QTest::newRow("question text typed on") << "textEdit" << 9990 << 60 << 10000 << questionText;
    QTest::newRow("question text pasted") << "textEdit" << 12000 << 0 << 10000 << questionText;
    QTest::newRow("question text at the limit") << "textEdit" << 9990 << 10 << 10000 << QString();
    QTest::newRow("description typed on") << "descriptionLine" << 9990 << 60 << 10000 << description;
    QTest::newRow("description pasted") << "descriptionLine" << 10050 << 0 << 10000 << description;
    // The name's line stops taking text.
    QTest::newRow("test name typed on") << "nameLine" << 990 << 60 << 1000 << QString();
    QTest::newRow("test name pasted") << "nameLine" << 1050 << 0 << 1000 << QString();
    // So do the notification lines of a question.
    QTest::newRow("right notification typed on") << "correctLine" << 990 << 60 << 1000 << QString();
    QTest::newRow("right notification pasted") << "correctLine" << 1050 << 0 << 1000 << QString();
    QTest::newRow("wrong notification typed on") << "incorrectLine" << 990 << 60 << 1000 << QString();
    QTest::newRow("wrong notification pasted") << "incorrectLine" << 1050 << 0 << 1000 << QString();
}

// What the teacher types or pastes into a field stops at its limit (and the
// teacher is told at once where the field is a text box), so the test saves
// and opens again whole.
void tst_PxQuizsmith3000MainWnd::typedTextsStayWithinTheLimits()
{
    QFETCH(QString, field);
    QFETCH(int, pasted);
    QFETCH(int, typed);
    QFETCH(int, kept);
    QFETCH(QString, message);
    newTest();
    addQuestion(0);
    MessageCollector messages;
    const auto fill = [&](QWidget *edit) {
        edit->setFocus();
        // What the field holds is replaced.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        pasteInto(edit, QString(pasted, QLatin1Char('p')));
        QTest::keyClicks(edit, QString(typed, QLatin1Char('t')));
        if (!message.isEmpty())
            QTRY_COMPARE(messages.shown, QStringList(message));
    };
    if (field == QLatin1String("textEdit")) {
        fill(child<QTextEdit>("textEdit"));
    } else if (field.endsWith(QLatin1String("correctLine"))) {
        QVERIFY(child<QLineEdit>(qPrintable(field))->isVisible());
        fill(child<QLineEdit>(qPrintable(field)));
    } else {
        answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [&](QWidget *dialog) {
            fill(dialog->findChild<QWidget *>(field));
        } } });
        QTest::mouseClick(child<QToolButton>("settingsBtn"), Qt::LeftButton);
        QVERIFY(m_driver->handled());
    }
    QCOMPARE(messages.shown, message.isEmpty() ? QStringList() : QStringList(message));
    const auto length = [this, field] {
        PxTestItem *test = m_window->currentTest();
        const PxAbstractQuestion *question = test->questions.first();
        return field == QLatin1String("textEdit") ? question->name.size()
             : field == QLatin1String("correctLine") ? question->rightNotification.size()
             : field == QLatin1String("incorrectLine") ? question->wrongNotification.size()
             : field == QLatin1String("nameLine") ? test->name.size() : test->description.size();
    };
    QCOMPARE(length(), kept);
    const QString expected = field == QLatin1String("textEdit") ? QString(qMin(pasted, kept), QLatin1Char('p'))
            + QString(kept - qMin(pasted, kept), QLatin1Char('t')) : QString();
    if (!expected.isEmpty()) {
        QCOMPARE(questions().first()->name, expected);
        // Undoing goes back through what the field took, never beyond the limit.
        auto *edit = child<QTextEdit>("textEdit");
        QTextDocument *document = edit->document();
        for (int steps = document->availableUndoSteps(); steps > 0 && document->isUndoAvailable(); --steps) {
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(questions().first()->name.size() <= kept);
        }
        QCOMPARE(questions().first()->name, QStringLiteral("New question"));
        for (int steps = document->availableRedoSteps(); steps > 0 && document->isRedoAvailable(); --steps)
            edit->redo();
        QCOMPARE(questions().first()->name, expected);
    }

    const QString file = m_work->filePath(QStringLiteral("typed.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    PxTestItem *before = m_window->currentTest();
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, file));
    QVERIFY(m_window->currentTest() != before);
    QCOMPARE(messages.shown, message.isEmpty() ? QStringList() : QStringList(message));
    QCOMPARE(length(), kept);
}

// The texts of all questions and answers together stop at their limit too:
// in the question text, in an answer's line and when an answer is added.
void tst_PxQuizsmith3000MainWnd::textsOfTheWholeTestStayWithinTheLimit()
{
    using PxTestLimits::MaxTestText;
    using PxTestLimits::MaxTextLength;
    const QString archive = packedXml(QStringLiteral("all-text"),
                                      PxLargeTestFiles::testXml(MaxTestText / MaxTextLength, 0, MaxTextLength));
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    PxAbstractQuestion *last = questions().last();
    QVERIFY(last->selected);
    auto *text = child<QTextEdit>("textEdit");
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(last->name.size(), MaxTextLength - 20);

    // The new answer's own text ("Text") and 16 characters typed into it fill the room.
    MessageCollector messages;
    QTest::mouseClick(child<QToolButton>("addAnswerBtn"), Qt::LeftButton);
    QCOMPARE(last->answers.size(), 1);
    auto *line = last->answers.first()->findChild<QLineEdit *>();
    QVERIFY(line);
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClicks(line, QStringLiteral("My "));
    QCOMPARE(line->cursorPosition(), 3);
    QTest::keyClick(line, Qt::Key_End);
    QTest::keyClicks(line, QString(30, QLatin1Char('a')));
    QCOMPARE(last->answers.first()->text, QStringLiteral("My Text") + QString(13, QLatin1Char('a')));

    const QString together = QStringLiteral("The questions and answers of a test can hold at most 1000000 characters of text together.");
    QTest::keyClicks(text, QStringLiteral("more"));
    QTRY_COMPARE(messages.shown, QStringList(together));
    QCOMPARE(last->name.size(), MaxTextLength - 20);
    QTest::mouseClick(child<QToolButton>("addAnswerBtn"), Qt::LeftButton);
    QTRY_COMPARE(messages.shown, QStringList({ together, together }));
    QCOMPARE(last->answers.size(), 1);

    const QString file = m_work->filePath(QStringLiteral("full.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    PxTestItem *before = m_window->currentTest();
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, file));
    QVERIFY(m_window->currentTest() != before);
    QCOMPARE(messages.shown.size(), 2);
    QCOMPARE(questions().size(), MaxTestText / MaxTextLength);
}

void tst_PxQuizsmith3000MainWnd::addingBeyondTheLimitsIsRefused_data()
{
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<int>("answerCount");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("questions") << 500 << 0 << "addQuestionBtn" << "A test can hold at most 500 questions.";
    QTest::newRow("answers of a question") << 1 << 100 << "addAnswerBtn" << "A question can hold at most 100 answers.";
    QTest::newRow("answers of the test") << 50 << 50 << "addAnswerBtn" << "A test can hold at most 2500 answers.";
}

// A test the readers would refuse can't be built by hand either: at a limit, the
// add button says why and adds nothing, so what is saved always opens again.
void tst_PxQuizsmith3000MainWnd::addingBeyondTheLimitsIsRefused()
{
    QFETCH(int, questionCount);
    QFETCH(int, answerCount);
    QFETCH(QString, button);
    QFETCH(QString, message);
    const QString archive = packedTest(QStringLiteral("full"), questionCount, answerCount);
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), questionCount);
    QMetaObject::invokeMethod(m_window, "setCurrentQuestion", Q_ARG(PxAbstractQuestion *, questions().last()));
    QString shown;
    answerInOrder(*m_driver, { { "PxQuestionDlg", "pushButton", [&shown](QWidget *dialog) {
        shown = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
    } } });
    QToolButton *add = child<QToolButton>(qPrintable(button));
    QVERIFY(add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(m_driver->handled());
    QCOMPARE(shown, message);
    QCOMPARE(questions().size(), questionCount);
    QCOMPARE(questions().last()->answers.size(), answerCount);
}

void tst_PxQuizsmith3000MainWnd::closeQuestions_data()
{
    QTest::addColumn<QString>("closeAnswer");
    QTest::addColumn<QString>("saveAnswer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("yes, don't save") << "okBtn" << "noBtn" << true;
    QTest::newRow("yes, save cancelled") << "okBtn" << "okBtn" << false;
    QTest::newRow("yes, save question closed") << "okBtn" << "closeBtn" << false;
    QTest::newRow("no") << "noBtn" << "" << false;
    QTest::newRow("closed") << "closeBtn" << "" << false;
}

void tst_PxQuizsmith3000MainWnd::closeQuestions()
{
    QFETCH(QString, closeAnswer);
    QFETCH(QString, saveAnswer);
    QFETCH(bool, closes);
    newTest();
    QList<Step> steps = { { "PxAcceptDlg", closeAnswer, nullptr } };
    if (!saveAnswer.isEmpty())
        steps << Step{ "PxAcceptDlg", saveAnswer, nullptr };
    if (saveAnswer == QLatin1String("okBtn"))
        steps << Step{ "PxOpenSaveFileDlg", "pushButton", nullptr } << Step{ "PxQuestionDlg", "pushButton", nullptr };
    answerInOrder(*m_driver, steps);
    // Run inside the application's loop, as the program does: a confirmed close ends it with 0.
    bool accepted = false;
    QTimer::singleShot(0, m_window, [this, &accepted] {
        QCloseEvent event;
        QApplication::sendEvent(m_window, &event);
        accepted = event.isAccepted();
        if (!accepted)
            QCoreApplication::exit(7);
    });
    const int code = QCoreApplication::exec();
    QCOMPARE(accepted, closes);
    QCOMPARE(code, closes ? 0 : 7);
    QVERIFY(m_window->currentTest());
}

void tst_PxQuizsmith3000MainWnd::closingTheTestWithoutCurrentQuestion()
{
    newTest();
    addQuestion(0);
    addQuestion(3);
    for (PxAbstractQuestion *question : questions())
        question->selected = false;
    PxModalDriver *driver = m_driver;
    QStringList asked;
    driver->onDialog("PxAcceptDlg", [driver, &asked](QWidget *exitQuestion) {
        asked << exitQuestion->findChild<QLabel *>("headerTitle")->text();
        driver->onDialog("PxAcceptDlg", [&asked](QWidget *saveQuestion) {
            asked << saveQuestion->findChild<QLabel *>("headerTitle")->text();
            PxModalDriver::findButton(saveQuestion, "noBtn")->click();
        });
        PxModalDriver::findButton(exitQuestion, "okBtn")->click();
    });
    QVERIFY(QMetaObject::invokeMethod(m_window, "closing"));
    QCOMPARE(asked, QStringList({ "Exit", "Warning" }));
    QVERIFY(m_driver->handled());
    QCOMPARE(m_driver->seenClassName(), QStringLiteral("PxAcceptDlg"));
    QVERIFY(!m_window->currentTest());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
}

void tst_PxQuizsmith3000MainWnd::previewPlaysAndKeepsFileName()
{
    newTest();
    addQuestion(5);
    const QString file = m_work->filePath(QStringLiteral("mine.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    const QString lastPath = PxUtils::getLastPathFromGlobalSettings(PxUtils::Quizsmith);
    m_driver->onDialog("PxTestPlayerDlg3000", [](QWidget *player) {
        QuizsmithTest::shoot(player, QStringLiteral("preview_player"));
        qobject_cast<QDialog *>(player)->reject();
    });
    QMetaObject::invokeMethod(m_window, "testPreview");
    QVERIFY(m_driver->handled());
    QCOMPARE(m_window->currentTestFileName(), file);
    QCOMPARE(PxUtils::getLastPathFromGlobalSettings(PxUtils::Quizsmith), lastPath);
    QVERIFY(QFileInfo::exists(m_window->dataFolder() + "/prev_tmp/test.xml"));
}

void tst_PxQuizsmith3000MainWnd::previewFinishShowsOnlyTheResult()
{
    // No result service is set up in a fresh profile: nothing to report, nothing to say.
    newTest();
    addQuestion(6);
    PxModalDriver messages;
    QStringList shown;
    m_driver->onDialog("PxTestPlayerDlg3000", [&messages, &shown](QWidget *player) {
        PxModalDriver::findButton(player, "nextBtn")->click();
        messages.onDialog("PxQuestionDlg", [&messages, &shown](QWidget *dialog) {
            shown << dialog->findChild<QLabel *>("label")->text();
            // A second box would be answered too, and counted.
            messages.onDialog("PxQuestionDlg", [&shown](QWidget *second) {
                shown << second->findChild<QLabel *>("label")->text();
                PxModalDriver::findButton(second, "pushButton")->click();
            }, 3000);
            PxModalDriver::findButton(dialog, "pushButton")->click();
        });
        PxModalDriver::findButton(player, "okBtn")->click();
    });
    // Nothing answered: Finish asks first, and the teacher finishes anyway.
    PxModalDriver question;
    question.clickButton("PxAcceptDlg", "okBtn");
    QMetaObject::invokeMethod(m_window, "testPreview");
    QVERIFY(m_driver->handled());
    QVERIFY(question.handled());
    QCOMPARE(shown, QStringList({ "Test failed! You scored 0 of 1 points!" }));
}

void tst_PxQuizsmith3000MainWnd::previewEnterGoesToTheFirstQuestion_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
}

// In the preview, Enter on the start page shows the first question: it does not score the
// test nobody answered.
void tst_PxQuizsmith3000MainWnd::previewEnterGoesToTheFirstQuestion()
{
    QFETCH(int, key);
    newTest();
    addQuestion(0);
    addQuestion(6);
    MessageCollector messages;
    int page = -1;
    bool open = false;
    m_driver->onDialog("PxTestPlayerDlg3000", [&](QWidget *player) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == player ? focus : player, Qt::Key(key));
        page = player->findChild<QStackedWidget *>("stackedWidget")->currentIndex();
        open = player->isVisible();
        qobject_cast<QDialog *>(player)->reject();
    });
    QMetaObject::invokeMethod(m_window, "testPreview");
    QVERIFY(m_driver->handled());
    QCOMPARE(page, 1);
    QVERIFY(open);
    QCOMPARE(messages.shown, QStringList());
}

// The side of a widget its text is drawn on: -1 left, 1 right, 0 none drawn.
static int inkedSide(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb paper = image.pixel(image.width() - 1, image.height() - 1);
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) + 60 < qGray(paper)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    if (right < 0)
        return 0;
    return left + right < image.width() ? -1 : 1;
}

void tst_PxQuizsmith3000MainWnd::cardsAlignAsTheEditor_data()
{
    QTest::addColumn<QString>("text"); // as "test.xml" holds it
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<int>("side");
    const QString hebrew = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd?");
    const QString arabic = QString::fromUtf8("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645");
    QTest::newRow("plain, right to left") << hebrew << false << 1;
    QTest::newRow("plain, right to left after a number") << QStringLiteral("12 ") + arabic << false << 1;
    QTest::newRow("plain, left to right") << QStringLiteral("Capital of France?") << false << -1;
    QTest::newRow("formatted, right to left") << QStringLiteral("<p><b>%1</b></p>").arg(hebrew) << true << 1;
    QTest::newRow("formatted, left to right") << QStringLiteral("<p><b>Capital</b> of France?</p>") << true << -1;
}

// A question's card sets a paragraph where the question's editor does: a right-to-left one
// at the right, another at the left.
void tst_PxQuizsmith3000MainWnd::cardsAlignAsTheEditor()
{
    QFETCH(QString, text);
    QFETCH(bool, formatted);
    QFETCH(int, side);
    const QString archive = packedXml(QStringLiteral("aligned"), QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Aligned\">"
        "<Description>D</Description><Questions>"
        "<Question number=\"1\" type=\"6\" score=\"1\"><Text%1>%2</Text></Question>"
        "<Question number=\"2\" type=\"6\" score=\"1\"><Text>Other</Text></Question>"
        "</Questions></Test></TestObjectRow></Project></Version_20130212>")
        .arg(formatted ? QStringLiteral(" format=\"html\"") : QString(), text.toHtmlEscaped()).toUtf8());
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 2);
    QCoreApplication::processEvents();
    PxAbstractQuestion *card = questions().first();
    QVERIFY(card->isVisible());
    QTest::mouseClick(card, Qt::LeftButton);
    auto *editor = child<QTextEdit>("textEdit");
    QCOMPARE(qobject_cast<PxWholeLinesLabel *>(card->textLabel)->isFormatted(), formatted);
    QCOMPARE(inkedSide(editor->viewport()), side);
    QCOMPARE(inkedSide(card->textLabel), side);
}

namespace {
// A surface that records the texts drawn on it, each piece as drawn.
class TextRecorder : public QPaintEngine
{
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QWidget *like) : m_like(like) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric which) const override
    {
        switch (which) {
        case PdmWidth: return m_like->width();
        case PdmHeight: return m_like->height();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDpiX: return m_like->logicalDpiX();
        case PdmPhysicalDpiX: return m_like->physicalDpiX();
        case PdmPhysicalDpiY: return m_like->physicalDpiY();
        case PdmNumColors: return m_like->colorCount();
        case PdmDepth: return m_like->depth();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        default: return m_like->logicalDpiY();
        }
    }

private:
    const QWidget *m_like;
    mutable TextRecorder m_engine;
};

// What a widget draws of texts, as one text.
QString drawnTexts(QWidget *widget)
{
    RecordingDevice device(widget);
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts().join(QString());
}
}

// The first point of widget, scanning from the left, where found holds.
static QPoint firstPoint(QWidget *widget, const std::function<bool(const QPoint &)> &found)
{
    for (int x = 0; x < widget->width(); ++x) {
        for (int y = 0; y < widget->height(); y += 2) {
            if (found(QPoint(x, y)))
                return QPoint(x + 2, y);
        }
    }
    return QPoint(-1, -1);
}

// The pointer moved to point of widget (QTest::mouseMove moves the system cursor, which the
// offscreen platform ignores).
static void moveTo(QWidget *widget, const QPoint &point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A link in a formatted question text shows its address the moment the pointer is over it,
// on the card and in the editor, as written, markup and all; off the link it goes.
void tst_PxQuizsmith3000MainWnd::linksShowTheirAddresses()
{
    const QString address = QStringLiteral("http://example.org/<b>x</b>?a=1&b=2");
    const QString markup = QStringLiteral("<p><a href=\"%1\">LINKLINK</a> and more words</p>").arg(address.toHtmlEscaped());
    const QString archive = packedXml(QStringLiteral("linked"), QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Linked\">"
        "<Description>D</Description><Questions>"
        "<Question number=\"1\" type=\"6\" score=\"1\"><Text format=\"html\">%1</Text></Question>"
        "</Questions></Test></TestObjectRow></Project></Version_20130212>").arg(markup.toHtmlEscaped()).toUtf8());
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 1);
    QCoreApplication::processEvents();
    QTest::mouseClick(questions().first(), Qt::LeftButton);
    auto *card = qobject_cast<PxWholeLinesLabel *>(questions().first()->textLabel);
    auto *editor = child<QTextEdit>("textEdit");
    QVERIFY(card && card->isFormatted());
    const QPoint onCard = firstPoint(card, [card](const QPoint &p) { return !card->linkAt(p).isEmpty(); });
    const QPoint inEditor = firstPoint(editor->viewport(), [editor](const QPoint &p) { return !editor->anchorAt(p).isEmpty(); });
    QVERIFY(onCard.x() >= 0 && inEditor.x() >= 0);
    const QString shown = PxPlainText::asWritten(address);
    for (QWidget *widget : {static_cast<QWidget *>(card), editor->viewport()}) {
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        moveTo(widget, widget == card ? onCard : inEditor);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), shown);
        moveTo(widget, QPoint(widget->width() - 1, widget->height() - 1));
        QTRY_VERIFY(!QToolTip::isVisible());
    }
}

void tst_PxQuizsmith3000MainWnd::cutCardsEndInAnEllipsis_data()
{
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<QString>("words");
    const QString english = QStringLiteral("water boils sooner high up ").repeated(20);
    const QString hebrew = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ").repeated(40);
    QTest::newRow("plain") << false << english;
    QTest::newRow("formatted") << true << english;
    QTest::newRow("formatted, right to left") << true << hebrew;
}

// A question's text longer than its card ends, on the card's last whole line, in an
// ellipsis, formatted or plain.
void tst_PxQuizsmith3000MainWnd::cutCardsEndInAnEllipsis()
{
    QFETCH(bool, formatted);
    QFETCH(QString, words);
    const QString text = formatted ? QStringLiteral("<p><b>Read</b> %1</p>").arg(words) : words;
    const QString archive = packedXml(QStringLiteral("long"), QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Long\">"
        "<Description>D</Description><Questions>"
        "<Question number=\"1\" type=\"6\" score=\"1\"><Text%1>%2</Text></Question>"
        "</Questions></Test></TestObjectRow></Project></Version_20130212>")
        .arg(formatted ? QStringLiteral(" format=\"html\"") : QString(), text.toHtmlEscaped()).toUtf8());
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), 1);
    QCoreApplication::processEvents();
    auto *card = qobject_cast<PxWholeLinesLabel *>(questions().first()->textLabel);
    QVERIFY(card && card->isVisible());
    QCOMPARE(card->isFormatted(), formatted);
    const QString drawn = drawnTexts(card);
    QVERIFY2(drawn.contains(QChar(0x2026)), qPrintable(drawn));
    // Cut short: far from every word is drawn.
    QVERIFY2(drawn.size() < words.size() / 2, qPrintable(drawn));
}

void tst_PxQuizsmith3000MainWnd::themesKeepTheTextSize_data()
{
    QTest::addColumn<QString>("theme");
    const QStringList sheets = QDir(PxTestWorkDir::resourcesDir() + "/style").entryList({ "*.qss" }, QDir::Files, QDir::Name);
    QVERIFY(sheets.size() > 1);
    for (const QString &sheet : sheets)
        QTest::newRow(qPrintable(sheet)) << QFileInfo(sheet).completeBaseName();
}

void tst_PxQuizsmith3000MainWnd::themesKeepTheTextSize()
{
    QFETCH(QString, theme);
    QLabel *caption = m_window->findChild<QLabel *>("label_4");
    QVERIFY(caption);
    QVERIFY(m_window->findChild<PxWelcomePage *>());
    const QList<QLabel *> welcome = m_window->findChild<PxWelcomePage *>()->findChildren<QLabel *>();
    QVERIFY(!welcome.isEmpty());
    QLabel *welcomeLabel = welcome.first();
    const qreal captionSize = QFontInfo(caption->font()).pointSizeF();
    const qreal welcomeSize = QFontInfo(welcomeLabel->font()).pointSizeF();

    chooseTheme(theme);
    QuizsmithTest::shoot(m_window, QStringLiteral("theme_") + theme);
    QCOMPARE(QFontInfo(caption->font()).pointSizeF(), captionSize);
    QCOMPARE(QFontInfo(welcomeLabel->font()).pointSizeF(), welcomeSize);
}

namespace {
// Why a control drawn locked looks as it does enabled; empty when it looks locked: its
// ground differs (half its pixels, if faintly) or its text and marks are greyed (a third of
// what stands out from its ground enabled differs by 1.5:1 at least).
QString lockedLookFault(const QImage &locked, const QImage &enabled)
{
    QHash<QRgb, int> colours;
    for (int y = 0; y < enabled.height(); ++y) {
        for (int x = 0; x < enabled.width(); ++x)
            ++colours[enabled.pixel(x, y)];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    int faint = 0;
    int ink = 0;
    int greyed = 0;
    for (int y = 0; y < enabled.height(); ++y) {
        for (int x = 0; x < enabled.width(); ++x) {
            const double change = pxContrast(locked.pixel(x, y), enabled.pixel(x, y));
            faint += change >= 1.1 ? 1 : 0;
            if (pxContrast(enabled.pixel(x, y), ground) >= 1.5) {
                ++ink;
                greyed += change >= 1.5 ? 1 : 0;
            }
        }
    }
    const int area = enabled.width() * enabled.height();
    if (faint * 2 >= area || greyed * 3 >= ink)
        return QString();
    return QStringLiteral("%1 of %2 pixels differ; %3 of the %4 that stand out from the ground clearly")
        .arg(faint).arg(area).arg(greyed).arg(ink);
}
}

void tst_PxQuizsmith3000MainWnd::lockedSettingsLookLocked_data()
{
    QTest::addColumn<QString>("theme");
    const QStringList sheets = QDir(PxTestWorkDir::resourcesDir() + "/style").entryList({ "*.qss" }, QDir::Files, QDir::Name);
    QVERIFY(sheets.size() > 1);
    for (const QString &sheet : sheets)
        QTest::newRow(qPrintable(sheet)) << QFileInfo(sheet).completeBaseName();
}

// The settings the test settings dialog shows but locks (questionary, the end-point
// address, the time limit, the tries) look locked in every theme: each is drawn unlike
// the same control enabled, in a good part of its pixels, so no one clicks it in vain.
void tst_PxQuizsmith3000MainWnd::lockedSettingsLookLocked()
{
    QFETCH(QString, theme);
    chooseTheme(theme);
    newTest();
    PxTestItem *test = m_window->currentTest();
    test->questionary = false;
    test->isTimeLimited = true;
    test->elapsedTime = 600;
    test->endPointAddress = QStringLiteral("http://lms.example/");
    QStringList faults;
    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "cancelBtn", [&faults, theme](QWidget *dialog) {
        for (const char *name : { "questionary", "nameLine_2", "unlimitedBtn", "limitedBtn", "timeSpin", "triesSpin" }) {
            auto *control = dialog->findChild<QWidget *>(QLatin1String(name));
            QVERIFY(control && control->isVisible());
            QVERIFY(!control->isEnabled());
            // As it shows on the dialog, over the dialog's own ground.
            const QRect place(control->mapTo(dialog, QPoint()), control->size());
            const QImage locked = dialog->grab(place).toImage();
            control->setEnabled(true);
            const QImage enabled = dialog->grab(place).toImage();
            control->setEnabled(false);
            QCOMPARE(locked.size(), enabled.size());
            QString fault = lockedLookFault(locked, enabled);
            if (!fault.isEmpty())
                faults << QLatin1String(name) + QStringLiteral(": ") + fault;
        }
        QuizsmithTest::shoot(dialog, QStringLiteral("locked_settings_") + theme);
    } } });
    child<QToolButton>("settingsBtn")->click();
    QVERIFY(m_driver->handled());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_PxQuizsmith3000MainWnd::editorFitsTheWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    const QStringList sheets = QDir(PxTestWorkDir::resourcesDir() + "/style").entryList({ "*.qss" }, QDir::Files);
    for (const QString &language : { "en", "ru" }) {
        for (const QString &sheet : sheets) {
            const QString theme = QFileInfo(sheet).completeBaseName();
            QTest::newRow(qPrintable(language + " " + theme)) << language << theme;
        }
    }
}

// Everything the editor shows for a question lies inside the window, whatever the
// language and theme: the settings panel, the answers and the captions.
void tst_PxQuizsmith3000MainWnd::editorFitsTheWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    const QString unfit = PxScreenRun::unfitScreen();
    QVERIFY2(unfit.isEmpty(), qPrintable(unfit));
    useLanguage(language);
    if (QTest::currentTestFailed())
        return;
    rebuildWindow();
    chooseTheme(theme);
    const QString shot = language + QLatin1Char('_') + theme + QLatin1Char('_');

    answerInOrder(*m_driver, { { "PxTestSettingsDlg", "okBtn", [shot](QWidget *dialog) {
        QuizsmithTest::shoot(dialog, shot + "test_settings");
    } } });
    QMetaObject::invokeMethod(m_window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
    QVERIFY(m_driver->handled());
    const QSize windowSize = m_window->size();
    auto *addQuestionBtn = child<QToolButton>("addQuestionBtn");
    auto *addAnswerBtn = child<QToolButton>("addAnswerBtn");
    const QPoint questionButtonAt = addQuestionBtn->mapTo(m_window, QPoint());

    QStringList clippedTiles;
    m_driver->onDialog("PxQuestionTypeDlg", [shot, &clippedTiles](QWidget *dialog) {
        QuizsmithTest::shoot(dialog, shot + "question_types");
        for (const QLabel *title : dialog->findChildren<QLabel *>()) {
            if (!captionFits(title))
                clippedTiles << title->text();
        }
        QuizsmithTest::chooseQuestionType(dialog, 0);
    });
    QTest::mouseClick(addQuestionBtn, Qt::LeftButton);
    QVERIFY(m_driver->handled());
    // Below the smallest screen the program is made for (1366 x 768: the offscreen
    // platform's 800 x 600) the window and its dialogs shrink beyond their texts:
    // what holds only on that screen is checked in the 1366 x 768 run.
    const bool madeForScreen = PxScreenRun::isScreenRun();
    static bool told = false;
    if (!madeForScreen && !std::exchange(told, true))
        qInfo().noquote() << PxScreenRun::leftToScreenRun(QStringLiteral("The tiles' and cards' captions"));
    if (madeForScreen)
        QCOMPARE(clippedTiles, QStringList());
    const QPoint answerButtonAt = addAnswerBtn->mapTo(m_window, QPoint());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(addAnswerBtn, Qt::LeftButton);
    addQuestion(5);
    addQuestion(1);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(addAnswerBtn, Qt::LeftButton);
    QCOMPARE(questions().size(), 3);
    QCOMPARE(questions().last()->answers.size(), 3);
    QCOMPARE(questions().first()->answers.size(), 3);
    QCoreApplication::processEvents();
    QuizsmithTest::shoot(m_window, shot + "editor");

    // The buttons stay where the user clicked them.
    QCOMPARE(m_window->size(), windowSize);
    QCOMPARE(addQuestionBtn->mapTo(m_window, QPoint()), questionButtonAt);
    QCOMPARE(addAnswerBtn->mapTo(m_window, QPoint()), answerButtonAt);

    // The settings panel is open and shows all of itself inside the window.
    auto *settings = child<QWidget>("settingsWidget");
    auto *panel = child<QScrollArea>("settingsScrollArea");
    QVERIFY(child<QWidget>("settingsContentWidget")->isVisible());
    const QRect window = m_window->centralWidget()->geometry();
    QVERIFY2(window.contains(QRect(settings->mapTo(m_window, QPoint()), settings->size())), "panel cut");
    // On a smaller screen the panel scrolls instead; the rest holds everywhere.
    if (madeForScreen) {
        QVERIFY2(!panel->verticalScrollBar()->isVisible() && !panel->horizontalScrollBar()->isVisible(),
                 "the panel's content does not fit");
        const QList<QWidget *> parts = panel->widget()->findChildren<QWidget *>();
        for (QWidget *part : parts) {
            if (!part->isVisible())
                continue;
            const QRect shown(part->mapTo(panel->viewport(), QPoint()), part->size());
            QVERIFY2(panel->viewport()->rect().contains(shown), qPrintable(part->objectName() + " cut"));
        }

        // At least two answers show whole, none of them cut at the side.
        auto *answers = child<QScrollArea>("answersArea");
        QWidget *answer = questions().last()->answers.first();
        QVERIFY(answers->viewport()->height() >= 2 * answer->height());
        QVERIFY2(!answers->horizontalScrollBar()->isVisible(), "answers wider than their list");
        for (QWidget *field : answer->findChildren<QWidget *>()) {
            if (field->isVisible() && field->parentWidget() == answer) {
                const QRect shown(field->mapTo(answers->viewport(), QPoint()), field->size());
                QVERIFY2(shown.right() < answers->viewport()->width(),
                         qPrintable(field->metaObject()->className() + QStringLiteral(" cut")));
            }
        }
    }

    // No caption is clipped: the settings, the answer columns and the question cards.
    QList<QLabel *> captions = panel->widget()->findChildren<QLabel *>();
    captions << child<QWidget>("captionWidget")->findChildren<QLabel *>()
             << child<QWidget>("header_3")->findChildren<QLabel *>();
    // The question cards, like the type tiles, shrink beyond their texts below that screen.
    if (madeForScreen) {
        for (PxAbstractQuestion *question : questions())
            captions << question->findChildren<QLabel *>();
    }
    for (QLabel *caption : qAsConst(captions))
        QVERIFY2(captionFits(caption), qPrintable(caption->text() + " clipped"));
}

void tst_PxQuizsmith3000MainWnd::settingsBarLeavesTheAnswersWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ru") << "ru";
}

// On the smallest screen the program is made for, the question settings below
// the answer list take only the room the answers leave: the bar covers neither
// the list nor its scroll bar.
void tst_PxQuizsmith3000MainWnd::settingsBarLeavesTheAnswersWhole()
{
    QFETCH(QString, language);
    // The offscreen platform's 800 x 600 screen is not one the window is made for.
    PX_REQUIRE_SCREEN_RUN(QStringLiteral("The settings bar's room"));
    useLanguage(language);
    if (QTest::currentTestFailed())
        return;
    rebuildWindow();
    newTest();
    addQuestion(1);
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(child<QToolButton>("addAnswerBtn"), Qt::LeftButton);
    QCOMPARE(questions().first()->answers.size(), 4);
    QVERIFY(child<QWidget>("settingsContentWidget")->isVisible());
    QCoreApplication::processEvents();
    QuizsmithTest::shoot(m_window, language + QStringLiteral("_settings_below_answers"));

    const auto inWindow = [this](const QWidget *widget) {
        return QRect(widget->mapTo(m_window, QPoint()), widget->size());
    };
    auto *answers = child<QWidget>("answersWidget");
    auto *list = child<QScrollArea>("answersArea");
    auto *settings = child<QWidget>("settingsWidget");
    const QRect bar = inWindow(settings);
    QVERIFY2(answers->height() >= answers->minimumSizeHint().height(),
             qPrintable(QStringLiteral("answers %1 of %2").arg(answers->height()).arg(answers->minimumSizeHint().height())));
    QVERIFY2(!inWindow(answers).intersects(bar),
             qPrintable(QStringLiteral("answers end at %1, the settings start at %2")
                                .arg(inWindow(answers).bottom()).arg(bar.top())));
    QVERIFY(inWindow(list).bottom() < bar.top());
    if (list->verticalScrollBar()->isVisible())
        QVERIFY(inWindow(list->verticalScrollBar()).bottom() < bar.top());
    QVERIFY(m_window->centralWidget()->geometry().contains(bar));
}

namespace {
// Whether all of the widget's height shows in the scroll area's view (its width
// fits the list wherever the window has room: editorFitsTheWindow).
// Lets the window do all it has to do now: posted events, layouts, timers that are due.
void settle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 1000 && dispatcher->processEvents(QEventLoop::AllEvents); ++round) {
    }
}

bool wholeInView(const QScrollArea *area, const QWidget *widget)
{
    const QWidget *view = area->viewport();
    if (!widget->isVisible() || !view->isAncestorOf(widget))
        return false; // not in the list yet
    const int top = widget->mapTo(view, QPoint()).y();
    return top >= 0 && top + widget->height() <= view->height();
}
}

void tst_PxQuizsmith3000MainWnd::newItemsComeIntoView_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("answers"); // the answer list, else the question list
    for (const char *language : { "en", "ru" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1 questions").arg(QLatin1String(language))))
                << QString::fromLatin1(language) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 answers").arg(QLatin1String(language))))
                << QString::fromLatin1(language) << true;
    }
}

// A question or answer added with its button shows whole in its list, however
// many came before it: the list scrolls to it.
void tst_PxQuizsmith3000MainWnd::newItemsComeIntoView()
{
    QFETCH(QString, language);
    QFETCH(bool, answers);
    useLanguage(language);
    if (QTest::currentTestFailed())
        return;
    rebuildWindow();
    newTest();
    auto *area = child<QScrollArea>(answers ? "answersArea" : "scrollArea");
    const int count = answers ? 14 : 20;
    if (answers)
        clickAddQuestion(1);
    for (int i = 0; i < count; ++i) {
        QWidget *added = nullptr;
        if (answers) {
            QTest::mouseClick(child<QToolButton>("addAnswerBtn"), Qt::LeftButton);
            QCOMPARE(questions().first()->answers.size(), i + 1);
            added = questions().first()->answers.last();
        } else {
            clickAddQuestion(i % 2);
            QCOMPARE(questions().size(), i + 1);
            added = questions().last();
        }
        QTRY_VERIFY2(wholeInView(area, added), qPrintable(QStringLiteral("item %1 out of view: %2,%3 %4x%5 in %6x%7 visible %8").arg(i + 1)
        .arg(added->mapTo(area->viewport(), QPoint()).x()).arg(added->mapTo(area->viewport(), QPoint()).y()).arg(added->width()).arg(added->height())
        .arg(area->viewport()->width()).arg(area->viewport()->height()).arg(added->isVisible())));
    }
    QVERIFY2(area->verticalScrollBar()->value() > 0, "the list never needed to scroll");
    QuizsmithTest::shoot(m_window, language + (answers ? QStringLiteral("_answer") : QStringLiteral("_question"))
                                 + QStringLiteral("_added_at_the_end"));
}

void tst_PxQuizsmith3000MainWnd::keysGoToWhatWasAdded_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("answersByButton"); // else the kind comes with its answers, or none
    QTest::newRow("single") << 0 << true;
    QTest::newRow("multy") << 1 << true;
    QTest::newRow("number") << 2 << false;
    QTest::newRow("text") << 3 << true;
    QTest::newRow("yes or no") << 5 << false;
    QTest::newRow("essay") << 6 << false;
}

// After "+" the keys the teacher types go to what it added: a new question's text
// (replacing "New question"), a new answer's line; never on into the question before.
void tst_PxQuizsmith3000MainWnd::keysGoToWhatWasAdded()
{
    QFETCH(int, kind);
    QFETCH(bool, answersByButton);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    newTest();
    // Typed as a user types: into the window, which hands the keys to its focus. Keys
    // that reach a button instead may open a box: it is closed, and the test says so.
    const auto type = [this](const QString &text) {
        QStringList opened;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start(20);
        for (const QChar c : text)
            QTest::keyClick(m_window->windowHandle(), c.toLatin1());
        QVERIFY2(opened.isEmpty(), qPrintable(QStringLiteral("the keys opened ") + opened.join(QLatin1Char(','))));
    };
    clickAddQuestion(kind);
    PxAbstractQuestion *question = questions().last();
    type(QStringLiteral("What is 2+2?"));
    QCOMPARE(question->name, QStringLiteral("What is 2+2?"));
    if (answersByButton) {
        for (const QString &answer : { QStringLiteral("4"), QStringLiteral("5") }) {
            QTest::mouseClick(child<QToolButton>("addAnswerBtn"), Qt::LeftButton);
            type(answer);
            QCOMPARE(question->answers.last()->text, answer);
        }
        QCOMPARE(question->answers.size(), 2);
    }
    clickAddQuestion(kind);
    QCOMPARE(questions().size(), 2);
    type(QStringLiteral("And 3+3?"));
    QCOMPARE(questions().last()->name, QStringLiteral("And 3+3?"));
    QCOMPARE(question->name, QStringLiteral("What is 2+2?"));
}

void tst_PxQuizsmith3000MainWnd::scoreStaysOnOneLineBesideTheScrollBar_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ru") << "ru";
}

// The score of a question card ("Баллы: 1") keeps to one line when the list's
// scroll bar takes its share of the width.
void tst_PxQuizsmith3000MainWnd::scoreStaysOnOneLineBesideTheScrollBar()
{
    QFETCH(QString, language);
    // The offscreen platform's 800 x 600 screen is not one the window is made for.
    PX_REQUIRE_SCREEN_RUN(QStringLiteral("The score's line beside the scroll bar"));
    useLanguage(language);
    if (QTest::currentTestFailed())
        return;
    rebuildWindow();
    newTest();
    for (int i = 0; i < 6; ++i)
        clickAddQuestion(i % 2);
    auto *area = child<QScrollArea>("scrollArea");
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    QCoreApplication::processEvents();
    QuizsmithTest::shoot(m_window, language + QStringLiteral("_question_cards_beside_the_scroll_bar"));
    int seen = 0;
    for (PxAbstractQuestion *card : questions()) {
        if (!card->isVisible())
            continue;
        ++seen;
        QLabel *score = card->scoreLabel;
        QVERIFY(score->text().endsWith(QLatin1String(": 1")));
        const int m = score->margin();
        const QRect room = score->contentsRect().marginsRemoved(QMargins(m, m, m, m));
        const int oneLine = score->fontMetrics().horizontalAdvance(score->text());
        QVERIFY2(oneLine <= room.width(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3").arg(score->text()).arg(oneLine).arg(room.width())));
        QVERIFY2(wholeInView(area, score) || !wholeInView(area, card), "score outside its card");
    }
    QVERIFY(seen >= 3);
}

void tst_PxQuizsmith3000MainWnd::longQuestionCardShowsWholeLines_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    QString words;
    while (words.size() < 2000)
        words += QStringLiteral("Which of the fractions below is the largest one? ");
    words.truncate(2000);
    QString russian;
    while (russian.size() < 2000)
        russian += QString::fromUtf8("Какая из дробей ниже самая большая? ");
    russian.truncate(2000);
    QString lines;
    for (int i = 1; lines.size() < 2000; ++i)
        lines += QStringLiteral("Line %1\n").arg(i);
    lines.truncate(2000);
    QTest::newRow("2000 characters of words") << "en" << words << true;
    QTest::newRow("2000 characters of Russian words") << "ru" << russian << true;
    QTest::newRow("2000 characters without a blank") << "en" << QString(2000, QLatin1Char('x')) << true;
    QTest::newRow("short lines") << "en" << lines << true;
    QTest::newRow("a short question") << "en" << QStringLiteral("What is 1/2 + 1/4?") << false;
}

// A question's card keeps its height: a long text shows the lines the card has
// whole room for, the last one ending in an ellipsis, and no line is cut through
// at the card's bottom edge.
void tst_PxQuizsmith3000MainWnd::longQuestionCardShowsWholeLines()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(bool, elided);
    useLanguage(language);
    if (QTest::currentTestFailed())
        return;
    rebuildWindow();
    newTest();
    clickAddQuestion(0);
    PxAbstractQuestion *card = questions().first();
    const int height = card->height();
    auto *editor = child<QTextEdit>("textEdit");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    pasteInto(editor, text);
    QCOMPARE(card->name, text);
    QCoreApplication::processEvents();
    QCOMPARE(card->height(), height);
    QuizsmithTest::shoot(m_window, language + QStringLiteral("_long_question_card"));

    auto *label = qobject_cast<PxWholeLinesLabel *>(card->textLabel);
    QVERIFY2(label, "the card's text is not drawn in whole lines");
    const int m = label->margin();
    const QRect room = label->contentsRect().marginsRemoved(QMargins(m, m, m, m));
    // Where the lines of the text lie at the label's width, and how many have whole room.
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<qreal> bottoms;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        y += line.height();
        bottoms << y;
    }
    layout.endLayout();
    int whole = 0;
    while (whole < bottoms.size() && bottoms.at(whole) <= room.height())
        ++whole;
    QVERIFY(whole >= 1);
    QCOMPARE(whole < bottoms.size(), elided);

    const QStringList shown = label->shownLines();
    QCOMPARE(shown.size(), whole);
    QVERIFY(text.startsWith(shown.first()));
    QCOMPARE(shown.last().endsWith(QChar(0x2026)), elided);

    // What the card shows: ink on the last whole line, none below it.
    const QImage image = card->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = label->mapTo(card, room.topLeft());
    // The card's face, inside its border, above its texts.
    const QColor paper = image.pixelColor(card->width() / 2, 3);
    const QRect face = card->rect().adjusted(3, 3, -3, -3);
    const auto inkIn = [&](int top, int bottom) {
        int count = 0;
        for (int row = top; row < bottom; ++row) {
            for (int x = 0; x < room.width(); ++x) {
                const QPoint at = origin + QPoint(x, row);
                count += face.contains(at) && image.pixelColor(at) != paper ? 1 : 0;
            }
        }
        return count;
    };
    const int lastTop = whole > 1 ? int(bottoms.at(whole - 2)) : 0;
    const int lastBottom = int(std::ceil(bottoms.at(whole - 1)));
    QVERIFY2(inkIn(lastTop, lastBottom) > 0, "the last whole line is not drawn");
    QVERIFY2(inkIn(lastBottom, room.height()) == 0, "a line is cut through at the card's bottom edge");
}

void tst_PxQuizsmith3000MainWnd::openedTestShowsItsSelectedQuestion_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("throughDialog"); // the welcome page's other-documents button, else a recent row
    for (const int count : { 7, 40, 80, 300 }) {
        for (const bool throughDialog : { false, true }) {
            QTest::newRow(qPrintable(QStringLiteral("%1 questions, %2").arg(count)
                                         .arg(throughDialog ? "through the file dialog" : "from a recent row")))
                    << count << throughDialog;
        }
    }
}

// A test opened from the welcome page comes up with its last question selected and
// shown in the editor: the question list shows that card whole too, however far down
// the list it lies.
void tst_PxQuizsmith3000MainWnd::openedTestShowsItsSelectedQuestion()
{
    QFETCH(int, count);
    QFETCH(bool, throughDialog);
    const QString archive = packedTest(QStringLiteral("opened"), count, 2);
    QVERIFY(!archive.isEmpty());
    if (throughDialog) {
        m_driver->onDialog("PxOpenSaveFileDlg", [archive](QWidget *dialog) {
            auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            line->setText(archive);
            PxModalDriver::findButton(dialog, "pushButton_2")->click();
        });
        QTest::mouseClick(child<QPushButton>("docBtn"), Qt::LeftButton);
        QVERIFY(m_driver->handled());
    } else {
        openFromWelcomePage(archive);
    }
    QCOMPARE(questions().size(), count);
    PxAbstractQuestion *last = questions().last();
    QVERIFY(last->selected);
    QCOMPARE(child<QLabel>("questionNumLabel")->text(), QString::number(count));
    auto *area = child<QScrollArea>("scrollArea");
    const auto place = [area, last] {
        if (!area->viewport()->isAncestorOf(last))
            return QStringLiteral("the selected card is not in the list");
        return QStringLiteral("the selected card at %1 (%2 px high) of a view %3 px high")
            .arg(last->mapTo(area->viewport(), QPoint()).y()).arg(last->height()).arg(area->viewport()->height());
    };
    QTRY_VERIFY2(wholeInView(area, last), qPrintable(place()));
    // And so it stays once the list has settled: the other cards laid out, the scroll
    // bar shown and the cards' texts wrapped in the room it leaves.
    settle();
    QVERIFY2(wholeInView(area, last), qPrintable(place()));
    QuizsmithTest::shoot(m_window, QStringLiteral("opened_%1_questions").arg(count));
}

// A row of the recent documents opens its test whenever it is clicked with the mouse:
// the test left through the exit icon opens again from its row, as another row's does.
void tst_PxQuizsmith3000MainWnd::recentRowOpensWheneverClicked()
{
    const QString three = packedTest(QStringLiteral("three"), 3, 2);
    const QString five = packedTest(QStringLiteral("five"), 5, 2);
    QVERIFY(!three.isEmpty() && !five.isEmpty());
    {
        PxHistoryManager history(m_window->dataFolder() + QStringLiteral("/usr_open.hsr"));
        for (const QString &file : { five, three })
            history.addToHistory(QStringLiteral("#F#\t") + file + QStringLiteral("\t01.02.2024"));
    }
    // The list is filled as the window is built.
    delete m_window;
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *list = child<QTreeWidget>("documentList");
    QVERIFY(list);
    const auto open = [this, list](const QString &file, int questionCount) {
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
        QTreeWidgetItem *row = nullptr;
        for (int i = 0; i < list->topLevelItemCount() && !row; ++i) {
            if (list->topLevelItem(i)->text(2) == QStringLiteral("7_") + file) // the row's hidden link
                row = list->topLevelItem(i);
        }
        QVERIFY2(row, qPrintable(QStringLiteral("no row of %1").arg(file)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(row).center());
        QTRY_VERIFY2(m_window->currentTest(), qPrintable(QStringLiteral("the row of %1 opened nothing").arg(file)));
        QCOMPARE(questions().size(), questionCount);
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
        closeWithExitIcon();
        QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    };
    open(three, 3);
    if (QTest::currentTestFailed())
        return;
    open(three, 3);
    if (QTest::currentTestFailed())
        return;
    open(five, 5);
    if (QTest::currentTestFailed())
        return;
    open(three, 3);
}

QTEST_MAIN(tst_PxQuizsmith3000MainWnd)
// A long test opens with only the cards near the top of its list laid out; the rest
// come as the list scrolls to them, in their places, and a question never shown
// keeps its answers through a save.
void tst_PxQuizsmith3000MainWnd::longTestListsCardsAsTheyComeIntoView()
{
    const int count = 120;
    const QString archive = packedTest(QStringLiteral("long"), count, 3);
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QCOMPARE(questions().size(), count);
    QCoreApplication::processEvents();
    const auto cardsShown = [this] {
        int shown = 0;
        for (const PxAbstractQuestion *question : questions())
            shown += question->isVisible() ? 1 : 0;
        return shown;
    };
    QVERIFY2(cardsShown() < count / 2, qPrintable(QString::number(cardsShown())));
    auto *area = child<QScrollArea>("scrollArea");
    QWidget *view = area->viewport();
    // What the user sees of the list is cards, at the top and at the end.
    const auto cardAt = [view](int y) {
        QWidget *hit = view->childAt(view->width() / 2, y);
        while (hit && !qobject_cast<PxAbstractQuestion *>(hit))
            hit = hit->parentWidget();
        return qobject_cast<PxAbstractQuestion *>(hit);
    };
    QTRY_VERIFY(cardAt(view->height() / 2));
    QScrollBar *bar = area->verticalScrollBar();
    // Every card has its height in the list before it is laid out.
    QVERIFY2(bar->maximum() > (count - 4) * questions().first()->minimumHeight(),
             qPrintable(QString::number(bar->maximum())));
    QTest::keyClick(bar, Qt::Key_End);
    QTRY_COMPARE(bar->value(), bar->maximum());
    QTRY_VERIFY(questions().last()->isVisible());
    PxAbstractQuestion *beforeLast = questions().at(count - 2);
    QTRY_VERIFY(cardAt(beforeLast->mapTo(view, beforeLast->rect().center()).y()) == beforeLast);
    QTest::mouseClick(beforeLast, Qt::LeftButton);
    QVERIFY(beforeLast->selected);
    QuizsmithTest::shoot(m_window, QStringLiteral("editor_long_test_end"));
    QCOMPARE(beforeLast->answers.size(), 3);
    QVERIFY(cardsShown() < count);

    const QString saved = m_work->filePath(QStringLiteral("long-saved.pxf"));
    QVERIFY(m_window->saveTestTo(saved));
    const QString unpacked = m_work->filePath(QStringLiteral("long-saved"));
    QCOMPARE(int(PxProjectsZipLib::unZip(saved, unpacked)), 0);
    QFile xml(unpacked + QStringLiteral("/test.xml"));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&xml));
    QCOMPARE(doc.elementsByTagName(QStringLiteral("Answer")).count(), count * 3);
}

// A test is opened from a recent row of the welcome page.
void tst_PxQuizsmith3000MainWnd::openFromWelcomePage(const QString &file)
{
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    QMetaObject::invokeMethod(m_window, "onWelcomeLinkClicked", Q_ARG(int, 0),
                              Q_ARG(QString, QStringLiteral("7_") + file));
}

// The exit icon of the tool row: Yes to closing, No to saving.
void tst_PxQuizsmith3000MainWnd::closeWithExitIcon()
{
    answerInOrder(*m_driver, { { "PxAcceptDlg", "okBtn", nullptr }, { "PxAcceptDlg", "noBtn", nullptr } });
    QTest::mouseClick(child<QToolButton>("quitBtn"), Qt::LeftButton);
    QVERIFY(m_driver->handled());
    QVERIFY(!m_window->currentTest());
}

void tst_PxQuizsmith3000MainWnd::reopenedTestListsEveryCard_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("7 questions") << 7;
    QTest::newRow("300 questions") << 300;
}

// A test opened again in the same window after the first was closed lists every
// card in its place: the list scrolls over all of them, by the scroll bar and by
// the wheel, and the last question can be reached and edited.
void tst_PxQuizsmith3000MainWnd::reopenedTestListsEveryCard()
{
    QFETCH(int, count);
    const QString archive = packedTest(QStringLiteral("reopened"), count, 3);
    QVERIFY(!archive.isEmpty());
    openFromWelcomePage(archive);
    QCoreApplication::processEvents();
    closeWithExitIcon();
    openFromWelcomePage(archive);
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(questions().size(), count);

    auto *area = child<QScrollArea>("scrollArea");
    QWidget *view = area->viewport();
    QWidget *content = area->widget();
    QScrollBar *bar = area->verticalScrollBar();
    QLayout *list = content->layout();
    // Every card, laid out or still a placeholder, lies inside the list's content.
    QTRY_VERIFY2(content->height() >= list->minimumSize().height(),
                 qPrintable(QStringLiteral("content %1 of %2").arg(content->height()).arg(list->minimumSize().height())));
    QCOMPARE(bar->maximum(), qMax(0, content->height() - view->height()));
    const auto cardsApart = [this] {
        const PxAbstractQuestion *above = nullptr;
        for (const PxAbstractQuestion *card : questions()) {
            if (!card->isVisible())
                continue;
            if (card->height() < card->minimumHeight())
                return false;
            if (above && card->geometry().top() <= above->geometry().bottom())
                return false;
            above = card;
        }
        return true;
    };
    QTRY_VERIFY(cardsApart());
    QuizsmithTest::shoot(m_window, QStringLiteral("editor_reopened_%1").arg(count));

    PxAbstractQuestion *last = questions().last();
    const auto lastInView = [view, last] {
        if (!last->isVisible())
            return false;
        const QRect shown(last->mapTo(view, QPoint()), last->size());
        return view->rect().contains(shown.center());
    };

    // The scroll bar's handle dragged to the end of its groove.
    bar->setValue(0);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    QVERIFY(bar->isVisible());
    QVERIFY(!handle.isEmpty());
    // A drag with the button held (QTest moves the mouse of widgets without it).
    const QPoint end(handle.center().x(), bar->height() - 1);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle.center());
    QMouseEvent move(QEvent::MouseMove, end, bar->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(bar->value(), bar->maximum());
    QTRY_VERIFY(lastInView());

    // The wheel, from the top to the end.
    bar->setValue(0);
    QCoreApplication::processEvents();
    for (int turns = 0; bar->value() < bar->maximum() && turns < 10 * count; ++turns) {
        // Where a wheel turned over a card ends up: the card leaves it to the list
        // (a sent event is not passed on to parents, so it goes there directly).
        const QPoint at = view->rect().center();
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    QCOMPARE(bar->value(), bar->maximum());
    QTRY_VERIFY(lastInView());

    // The last question is shown in the editor and takes a new text.
    QTest::mouseClick(last, Qt::LeftButton);
    QVERIFY(last->selected);
    auto *text = child<QTextEdit>("textEdit");
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("The last one"));
    QCOMPARE(last->name, QStringLiteral("The last one"));
}

#include "tst_pxquizsmith3000mainwnd.moc"
