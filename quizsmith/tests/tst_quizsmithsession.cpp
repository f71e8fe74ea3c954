// A teacher's whole session in the test-authoring program, in each language
// and colour theme: the language chooser, a new test with one question of
// every kind the program offers, its answers and a picture, its settings again,
// saved, closed with the exit icon, opened again from the welcome page, edited
// and played in the preview. Every window and dialog on the way is looked at:
// screenshots on request, and on a screen of 1366 x 768 or more, no cut text,
// no overlapping widgets, no empty picture.

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxfilesystemwidget.h"
#include "pxmodaldriver.h"
#include "pxopensavefiledlg.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxsessionrecorder.h"
#include "pxstartbutton.h"
#include "pxtestitem.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxtypetext.h"
#include "pxwelcomepage.h"
#include "quizsmithtesthelpers.h"

namespace {

const QString kProduct = QStringLiteral("PlurexProQuizsmith");

// The kinds of question the chooser offers, by tile id, with a step name.
const QList<QPair<int, QString>> kKinds = {
    {0, QStringLiteral("single")}, {1, QStringLiteral("multiple")}, {2, QStringLiteral("number")},
    {3, QStringLiteral("text")},   {5, QStringLiteral("yes-no")},   {6, QStringLiteral("essay")},
};

// A photograph-like picture: a gradient with a few shapes.
bool writePicture(const QString &path)
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(240, 220, 160));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(60, 130, 60));
    painter.drawEllipse(QPoint(150, 330), 220, 90);
    painter.setBrush(QColor(250, 200, 40));
    painter.drawEllipse(QPoint(380, 70), 40, 40);
    painter.end();
    return image.save(path);
}

void click(QWidget *widget)
{
    QVERIFY2(widget, "nothing to click");
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

class tst_QuizsmithSession : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void session_data();
    void session();

private:
    void useLanguage(const QString &code);
    void chooseTheme(const QString &theme);
    void chooseLanguageLeftAsIs();
    void newTest(const QString &name);
    void testSettings();
    void addQuestion(int kind, const QString &step, bool russian);
    void saveTest(const QString &folder, const QString &name);
    void closeTest();
    void reopen(const QString &file);
    void preview(int questions);
    template<typename T> T *child(const char *name) const { return m_window->findChild<T *>(QLatin1String(name)); }

    PxTestLanguages m_languages;
    std::unique_ptr<PxTestWorkDir> m_work;
    std::unique_ptr<PxQuizsmith3000MainWnd> m_window;
    std::unique_ptr<PxSessionRecorder> m_look;
    PxModalDriver *m_driver = nullptr;
    QString m_picture;
};

void tst_QuizsmithSession::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_driver;
    m_driver = nullptr;
    m_window.reset();
    m_look.reset();
    m_work.reset();
    m_languages.clear();
}

// The translations of the language, English too, as the program installs them:
// the English translation mends slips of the sources' texts.
void tst_QuizsmithSession::useLanguage(const QString &code)
{
    QVERIFY2(m_languages.use(code), qPrintable(m_languages.failure()));
}

void tst_QuizsmithSession::session_data()
{
    PxTestLanguages::addLanguageThemeRows();
}

// The style tile of the welcome page, then the theme in the chooser.
void tst_QuizsmithSession::chooseTheme(const QString &theme)
{
    PxSessionRecorder *look = m_look.get();
    m_driver->onDialog(QStringLiteral("PxChooseStyleDlg"), [theme, look](QWidget *dialog) {
        auto *combo = dialog->findChild<QComboBox *>();
        combo->setCurrentIndex(combo->findData(theme));
        look->look(dialog, QStringLiteral("theme-chooser"));
        click(PxModalDriver::findButton(dialog, QStringLiteral("acceptStyleBtn")));
    });
    const auto tiles = m_window->findChildren<PxStartButton *>();
    QVERIFY(tiles.size() >= 3);
    click(tiles.at(2));
    QVERIFY(m_driver->handled());
}

// The language tile: the chooser looked at and cancelled (a new language restarts the program).
void tst_QuizsmithSession::chooseLanguageLeftAsIs()
{
    PxSessionRecorder *look = m_look.get();
    m_driver->onDialog(QStringLiteral("PxLangsDlg"), [look](QWidget *dialog) {
        look->look(dialog, QStringLiteral("language-chooser"));
        click(PxModalDriver::findButton(dialog, QStringLiteral("cancelBtn")));
    });
    const auto tiles = m_window->findChildren<PxStartButton *>();
    QVERIFY(tiles.size() >= 3);
    click(tiles.at(1));
    QVERIFY(m_driver->handled());
}

// The settings icon of a test with questions: the settings looked at and cancelled.
void tst_QuizsmithSession::testSettings()
{
    PxSessionRecorder *look = m_look.get();
    m_driver->onDialog(QStringLiteral("PxTestSettingsDlg"), [look](QWidget *dialog) {
        look->look(dialog, QStringLiteral("test-settings-again"));
        click(PxModalDriver::findButton(dialog, QStringLiteral("cancelBtn")));
    });
    click(child<QToolButton>("settingsBtn"));
    QVERIFY(m_driver->handled());
}

// The "New test" tile, the settings dialog filled by keyboard.
void tst_QuizsmithSession::newTest(const QString &name)
{
    PxSessionRecorder *look = m_look.get();
    m_driver->onDialog(QStringLiteral("PxTestSettingsDlg"), [name, look](QWidget *dialog) {
        auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("nameLine"));
        line->clear();
        pxTypeText(line, name);
        look->look(dialog, QStringLiteral("test-settings"));
        click(PxModalDriver::findButton(dialog, QStringLiteral("okBtn")));
    });
    click(m_window->findChildren<PxStartButton *>().value(0));
    QVERIFY(m_driver->handled());
    QVERIFY(m_window->currentTest());
    QCOMPARE(m_window->currentTest()->name, name);
}

void tst_QuizsmithSession::addQuestion(int kind, const QString &step, bool russian)
{
    const bool first = m_window->currentTest()->questions.isEmpty();
    PxSessionRecorder *look = m_look.get();
    m_driver->onDialog(QStringLiteral("PxQuestionTypeDlg"), [kind, first, look](QWidget *dialog) {
        if (first)
            look->look(dialog, QStringLiteral("question-kinds"));
        QuizsmithTest::chooseQuestionType(dialog, kind);
    });
    click(child<QToolButton>("addQuestionBtn"));
    QVERIFY(m_driver->handled());
    PxAbstractQuestion *question = m_window->currentTest()->questions.last();
    QCOMPARE(question->type, kind);

    // The question's text typed over the one a new question starts with.
    auto *text = child<QTextEdit>("textEdit");
    click(text->viewport());
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    pxTypeText(text, russian ? QStringLiteral("Сколько будет половина от трёх четвертей?")
                             : QStringLiteral("What is one half of three quarters?"));
    // Answers the teacher writes: those of the kinds that take more than one.
    auto *addAnswer = child<QToolButton>("addAnswerBtn");
    for (int i = 0; addAnswer->isVisible() && i < 3; ++i)
        click(addAnswer);
    for (int i = 0; addAnswer->isVisible() && i < question->answers.size(); ++i) {
        auto *field = question->answers.at(i)->findChild<QLineEdit *>();
        QVERIFY2(field, "an answer without a text field");
        click(field);
        field->selectAll();
        pxTypeText(field, russian ? QStringLiteral("Три восьмых, то есть %1").arg(i + 1)
                                  : QStringLiteral("Three eighths, that is %1").arg(i + 1));
    }
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), "currentQuestionAddPicture", Q_ARG(QString, m_picture)));
    QVERIFY(!question->picturePath.isEmpty());
    m_look->look(m_window.get(), QStringLiteral("question-") + step);
}

// The save icon, then a name typed in the file dialog.
void tst_QuizsmithSession::saveTest(const QString &folder, const QString &name)
{
    PxSessionRecorder *look = m_look.get();
    m_driver->onDialog(QStringLiteral("PxOpenSaveFileDlg"), [folder, name, look](QWidget *dialog) {
        qobject_cast<PxOpenSaveFileDlg *>(dialog)->setCurDir(folder);
        auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        line->clear();
        pxTypeText(line, name);
        look->look(dialog, QStringLiteral("save-dialog"));
        click(PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2")));
    });
    click(child<QToolButton>("saveBtn"));
    QVERIFY(m_driver->handled());
    QTRY_VERIFY(QFileInfo::exists(QDir(folder).filePath(name)));
}

// The exit icon: yes to closing, no to saving.
void tst_QuizsmithSession::closeTest()
{
    PxSessionRecorder *look = m_look.get();
    PxModalDriver *driver = m_driver;
    m_driver->onDialog(QStringLiteral("PxAcceptDlg"), [look, driver](QWidget *dialog) {
        look->look(dialog, QStringLiteral("close-question"));
        driver->onDialog(QStringLiteral("PxAcceptDlg"), [look](QWidget *second) {
            look->look(second, QStringLiteral("save-question"));
            click(PxModalDriver::findButton(second, QStringLiteral("noBtn")));
        });
        click(PxModalDriver::findButton(dialog, QStringLiteral("okBtn")));
    });
    click(child<QToolButton>("quitBtn"));
    QTRY_VERIFY(!m_window->currentTest());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
}

// The welcome page's "Other documents" button, then the file in the dialog.
// (Its recent list is filled when the window is built: a test saved in this
// window is listed there from the next start of the program.)
void tst_QuizsmithSession::reopen(const QString &file)
{
    PxSessionRecorder *look = m_look.get();
    m_driver->onDialog(QStringLiteral("PxOpenSaveFileDlg"), [file, look](QWidget *dialog) {
        qobject_cast<PxOpenSaveFileDlg *>(dialog)->setCurDir(QFileInfo(file).path());
        auto *browser = dialog->findChild<PxFilesystemWidget *>();
        QVERIFY(browser);
        const QList<QListWidgetItem *> rows = browser->findItems(QFileInfo(file).fileName(), Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        browser->scrollToItem(rows.first());
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier,
                          browser->visualItemRect(rows.first()).center());
        look->look(dialog, QStringLiteral("open-dialog"));
        click(PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2")));
    });
    click(child<QPushButton>("docBtn"));
    QVERIFY(m_driver->handled());
    QTRY_VERIFY(m_window->currentTest());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
}

// The preview icon: every page of the player, then the result.
void tst_QuizsmithSession::preview(int questions)
{
    PxSessionRecorder *look = m_look.get();
    PxModalDriver result;
    PxModalDriver question;
    bool resultSeen = false;
    m_driver->onDialog(QStringLiteral("PxTestPlayerDlg3000"), [look, questions, &result, &question, &resultSeen](QWidget *player) {
        look->look(player, QStringLiteral("preview-start"));
        auto *next = PxModalDriver::findButton(player, QStringLiteral("nextBtn"));
        for (int i = 1; i <= questions && next->isVisible(); ++i) {
            click(next);
            look->look(player, QStringLiteral("preview-question-%1").arg(i));
        }
        result.onDialog(QStringLiteral("PxQuestionDlg"), [look, &resultSeen](QWidget *dialog) {
            resultSeen = true;
            look->look(dialog, QStringLiteral("preview-result"));
            click(PxModalDriver::findButton(dialog, QStringLiteral("pushButton")));
        });
        // Nothing answered: Finish asks first.
        question.onDialog(QStringLiteral("PxAcceptDlg"), [look](QWidget *dialog) {
            look->look(dialog, QStringLiteral("preview-finish-unanswered"));
            click(PxModalDriver::findButton(dialog, QStringLiteral("okBtn")));
        });
        click(PxModalDriver::findButton(player, QStringLiteral("okBtn")));
        if (player->isVisible())
            qobject_cast<QDialog *>(player)->reject();
    });
    click(child<QToolButton>("previewBtn"));
    QVERIFY(m_driver->handled());
    QVERIFY(question.handled());
    QVERIFY(resultSeen);
}

void tst_QuizsmithSession::session()
{
    QFETCH(QString, language);
    QFETCH(QString, theme);
    const bool russian = language == QLatin1String("ru");
    useLanguage(language);
    m_work = std::make_unique<PxTestWorkDir>();
    QVERIFY(m_work->isValid());
    m_picture = m_work->filePath(QStringLiteral("meadow.png"));
    QVERIFY(writePicture(m_picture));
    const QString folder = m_work->filePath(QStringLiteral("tests"));
    QVERIFY(QDir().mkpath(folder));
    m_driver = new PxModalDriver;
    m_look = std::make_unique<PxSessionRecorder>(QStringLiteral("quizsmith-%1-%2").arg(language, theme));

    m_window = std::make_unique<PxQuizsmith3000MainWnd>(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_look->look(m_window.get(), QStringLiteral("welcome"));
    chooseTheme(theme);
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_window.get(), QStringLiteral("welcome-themed"));
    chooseLanguageLeftAsIs();
    if (QTest::currentTestFailed())
        return;

    const QString name = russian ? QStringLiteral("Дроби, 5 класс") : QStringLiteral("Fractions, year 5");
    newTest(name);
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_window.get(), QStringLiteral("new-test"));
    for (const auto &kind : kKinds)
        addQuestion(kind.first, kind.second, russian);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_window->currentTest()->questions.size(), kKinds.size());
    testSettings();
    if (QTest::currentTestFailed())
        return;

    const QString fileName = russian ? QStringLiteral("дроби.pxf") : QStringLiteral("fractions.pxf");
    saveTest(folder, fileName);
    if (QTest::currentTestFailed())
        return;
    closeTest();
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_window.get(), QStringLiteral("closed"));
    reopen(QDir(folder).filePath(fileName));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_window->currentTest()->name, name);
    QCOMPARE(m_window->currentTest()->questions.size(), kKinds.size());
    m_look->look(m_window.get(), QStringLiteral("reopened"));

    // An edit: the first question shown again and its text added to.
    PxAbstractQuestion *first = m_window->currentTest()->questions.first();
    click(first);
    QTRY_VERIFY(first->selected);
    auto *text = child<QTextEdit>("textEdit");
    click(text->viewport());
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    pxTypeText(text, russian ? QStringLiteral(" Ответ запишите дробью.")
                                               : QStringLiteral(" Answer with a fraction."));
    m_look->look(m_window.get(), QStringLiteral("edited"));

    preview(kKinds.size());
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_window.get(), QStringLiteral("after-preview"));

    // A question as long as the program takes it, pasted in: its card keeps its size.
    QString story;
    while (story.size() < 2000)
        story += russian ? QStringLiteral("Маша съела половину пирога, а Петя — треть остатка. ")
                         : QStringLiteral("Mary ate half of the pie and Peter a third of the rest. ");
    story.truncate(2000);
    QGuiApplication::clipboard()->setText(story);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(first->name, story);
    m_look->look(m_window.get(), QStringLiteral("long-question"));
    closeTest();
    if (QTest::currentTestFailed())
        return;
    m_look->look(m_window.get(), QStringLiteral("end"));

    const QStringList failures = m_look->failures();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_QuizsmithSession)
#include "tst_quizsmithsession.moc"
