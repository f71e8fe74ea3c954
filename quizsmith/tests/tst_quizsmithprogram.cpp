/*
 * Runs the authoring program from its start, once as a separate process and otherwise inside the
 * test through PxQuizsmithProgram::runLoop(). The process is judged by the log and settings it
 * leaves in a temporary home. runLoop() hands each window it builds to a callback with the number
 * of the pass, and the callback queues the clicks that run once the event loop does. Dialogs are
 * answered by handlers that must be registered before the action that opens them, so the handlers
 * are nested in the order the dialogs appear.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include "pxmodaldriver.h"
#include "pxreportserver.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxquizsmithlog.h"
#include "pxquizsmithprogram.h"
#include "pxtestitem.h"
#include "pxtestworkdir.h"
#include "pxutils.h"
#include "quizsmithtesthelpers.h"

namespace {
// Names the log and settings folders of the started process as well, and is the organization name
// expected after runLoop().
const QString kProduct = QStringLiteral("PlurexProQuizsmith");

// Gives an empty string while the file can't be opened, so the log can be polled before the
// program has created it.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

class tst_QuizsmithProgram : public QObject
{
    Q_OBJECT
private slots:
    void startWritesBannerLogAndSettings_data();
    void startWritesBannerLogAndSettings();
    void languageChoiceRestartsInRussian();
    void storedLanguageIsKept();
    void previewReportsToTheProgramsResultHost();
};

void tst_QuizsmithProgram::startWritesBannerLogAndSettings_data()
{
    // Nothing is stored in the new home, so the language expected in the settings follows from the
    // locale alone.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("english system") << "C.UTF-8" << "en";
    QTest::newRow("russian system") << "ru_RU.UTF-8" << "ru";
}

// The program itself, started headless in a folder of its own.
void tst_QuizsmithProgram::startWritesBannerLogAndSettings()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QTemporaryDir home;
    PxTestWorkDir work;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home, data and config folders all point into the temporary folder, which keeps the run away
    // from the user's own settings and makes it a first start.
    env.insert("HOME", home.path() + "/home");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    // LC_ALL outranks LANG and the other locale variables, so the language of the machine running
    // the test has no say.
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The log gets the program's debug lines only when they are switched on.
    env.insert("QT_LOGGING_RULES", "px.quizsmith.debug=true");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work.path());
    program.start(QStringLiteral(PX_BINARY_DIR) + "/bin/PlurexProQuizsmith", QStringList());
    QVERIFY(program.waitForStarted());

    const QString log = home.path() + "/data/" + kProduct + "/logs/"
            + PxQuizsmithLog::logFileNameFor(QDate::currentDate());
    // The window has been built once its recent lists were filled.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(log).contains("finish CREATE"), 20000);
    // On Linux kill() leaves the program no chance to write anything on its way out. What is
    // checked below must have reached the disk by the time "finish CREATE" was logged.
    program.kill();
    program.waitForFinished();

    const QStringList lines = readAll(log).split('\n');
    // The log opens with a line break, so its first line is empty and the banner is the second.
    QCOMPARE(lines.at(0), QString());
    QVERIFY(lines.at(1).startsWith("-------- Program starting at "));
    QVERIFY(lines.at(1).contains("  OS_LINUX    ver. = " + PxQuizsmithLog::buildDate() + " --------"));
    // The line breaks at both ends make the pattern match a whole line, such as "09:05:07:123
    // Debug:start CREATE", and not a part of a longer one.
    QVERIFY(QRegularExpression("\\n\\d\\d:\\d\\d:\\d\\d:\\d{3} Debug:start CREATE\\n").match(readAll(log)).hasMatch());

    // Reads the started program's file by its path; this process has settings of its own.
    QSettings settings(home.path() + "/config/" + kProduct + "/App.conf", QSettings::IniFormat);
    QCOMPARE(settings.value("UserInfo/Version").toString(), PxQuizsmithLog::buildDate());
    QCOMPARE(settings.value("UserInfo/Language").toString(), language);
}

// Choosing Russian on the welcome page and agreeing to restart ends the event
// loop with 2; the next pass comes up in Russian, with no second banner.
void tst_QuizsmithProgram::languageChoiceRestartsInRussian()
{
    PxTestWorkDir work;
    // Stores English first, so that the first pass comes up in it whatever an earlier test stored.
    PxUtils::setLehguageToGlobalSettings("en", PxUtils::Quizsmith);
    PxModalDriver driver;
    QStringList captions;
    QStringList offered; // the chooser's rows
    // The callback runs once per pass. Pass 0 changes the language, and any later pass only notes
    // its caption and ends the loop with 0, which runLoop() then returns.
    const int code = PxQuizsmithProgram::runLoop(kProduct, "20260101",
                                                 [&](PxQuizsmith3000MainWnd *window, int pass) {
        captions << window->findChild<QLabel *>("label_4")->text();
        if (pass > 0) {
            QuizsmithTest::shoot(window, "welcome_russian");
            // Queued, because QCoreApplication::exit() has no effect before the event loop runs.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            return;
        }
        // Three dialogs follow one another: the chooser, the question about restarting and the one
        // about closing. Each handler registers the next before it clicks the button that brings
        // it up.
        driver.onDialog("PxLangsDlg", [&driver, &offered](QWidget *dialog) {
            auto *combo = dialog->findChild<QComboBox *>("comboBox");
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            // findText() gives -1 for a missing row, which would leave the combo box without a
            // choice.
            combo->setCurrentIndex(combo->findText(QStringLiteral("Русский")));
            QuizsmithTest::shoot(dialog, "PxLangsDlg");
            driver.onDialog("PxAcceptDlg", [&driver](QWidget *restart) {
                driver.onDialog("PxAcceptDlg", [](QWidget *close) {
                    PxModalDriver::findButton(close, "okBtn")->click();
                });
                PxModalDriver::findButton(restart, "okBtn")->click();
            });
            PxModalDriver::findButton(dialog, "okBtn")->click();
        });
        // The link opens a dialog, so it is clicked from the event loop, after this callback has
        // returned. With the window as its context the call is dropped if the window goes first.
        QTimer::singleShot(0, window, [window] {
            QMetaObject::invokeMethod(window, "onWelcomeLinkClicked", Q_ARG(int, 3), Q_ARG(QString, QString()));
        });
    });
    QCOMPARE(code, 0);
    // Each language once, English first, though its file is shipped too.
    QCOMPARE(offered, QStringList({ "English", "Русский" }));
    // One caption was noted per pass, so this also proves that there were exactly two.
    QCOMPARE(captions, QStringList({ "Question list", "Список вопросов" }));
    QCOMPARE(PxUtils::getLehguageFromGlobalSettings(PxUtils::Quizsmith), QStringLiteral("ru"));
}

void tst_QuizsmithProgram::storedLanguageIsKept()
{
    PxUtils::setLehguageToGlobalSettings("en", PxUtils::Quizsmith);
    QCOMPARE(PxQuizsmithProgram::chooseLanguage(), QStringLiteral("en"));
    // With no language stored, the choice has to come from the system.
    PxUtils::setLehguageToGlobalSettings(QString(), PxUtils::Quizsmith);
    QCOMPARE(PxQuizsmithProgram::chooseLanguage(), QStringLiteral("en")); // C locale
}

// The program's preview sends a finished test's result to the service named in
// the program's own settings, not in those of another edition.
void tst_QuizsmithProgram::previewReportsToTheProgramsResultHost()
{
    PxTestWorkDir work;
    PxUtils::setLehguageToGlobalSettings("en", PxUtils::Quizsmith);
    PxReportServer service;
    PxReportServer otherEdition;
    const QString key = QStringLiteral("UserInfo/ResultHost");
    // Two servers listen, each named in the settings of a different edition. Only the first may
    // get the result, so a program reading the wrong settings is caught by both checks at the end.
    PxUtils::setRegKeyValue(PxUtils::Quizsmith, key, service.hostSetting());
    PxUtils::setRegKeyValue(PxUtils::Unknown, key, otherEdition.hostSetting());

    // Three drivers, because their handlers overlap: while driver is still inside the player's
    // handler, question waits for the confirmation and messages for the score.
    PxModalDriver driver;
    PxModalDriver messages;
    PxModalDriver question; // Finish with nothing answered asks first
    QStringList shown;
    bool previewed = false;
    const int code = PxQuizsmithProgram::runLoop(kProduct, "20260101",
                                                 [&](PxQuizsmith3000MainWnd *window, int) {
        // The window pointer is copied, since the callback's parameter is gone when the timer
        // fires. The other locals are taken by reference and outlive runLoop().
        QTimer::singleShot(0, window, [&, window] {
            driver.clickButton("PxTestSettingsDlg", "okBtn");
            QMetaObject::invokeMethod(window, "onWelcomeLinkClicked", Q_ARG(int, 1), Q_ARG(QString, QString()));
            QVERIFY(window->currentTest());
            driver.onDialog("PxQuestionTypeDlg", [](QWidget *chooser) {
                QuizsmithTest::chooseQuestionType(chooser, 6);
            });
            QMetaObject::invokeMethod(window, "newQuestion");
            QCOMPARE(window->currentTest()->questions.size(), 1);
            driver.onDialog("PxTestPlayerDlg3000", [&](QWidget *player) {
                PxModalDriver::findButton(player, "nextBtn")->click();
                // The score, then a word on the report only if it could not be sent.
                messages.onDialog("PxQuestionDlg", [&](QWidget *score) {
                    // If the report failed, a second dialog would add its text to shown, and the
                    // comparison with the single score line below would fail.
                    shown << score->findChild<QLabel *>("label")->text();
                    messages.onDialog("PxQuestionDlg", [&](QWidget *second) {
                        shown << second->findChild<QLabel *>("label")->text();
                        PxModalDriver::findButton(second, "pushButton")->click();
                    }, 3000);
                    PxModalDriver::findButton(score, "pushButton")->click();
                });
                // The confirmation's handler and the score's are both in place before okBtn, whose
                // click sets off both dialogs.
                question.clickButton("PxAcceptDlg", "okBtn");
                PxModalDriver::findButton(player, "okBtn")->click();
            });
            QMetaObject::invokeMethod(window, "testPreview");
            // Asked once testPreview has returned. The messages driver is left out, because its
            // second handler should find no dialog.
            previewed = driver.handled() && question.handled();
            QCoreApplication::exit(0);
        });
    });
    QCOMPARE(code, 0);
    // Stays false if a check in the queued lambda returned early, for such a return leaves only
    // the lambda.
    QVERIFY(previewed);
    // In the English the program loads, not the sources' own.
    QCOMPARE(shown, QStringList({ "Test failed! You scored 0 of 1 points!" }));
    QVERIFY2(service.hasRequest(), "the result went nowhere");
    QVERIFY(service.requestLine().startsWith("POST "));
    QVERIFY(!otherEdition.hasRequest());
    QCOMPARE(QCoreApplication::organizationName(), kProduct);
}

QTEST_MAIN(tst_QuizsmithProgram)
#include "tst_quizsmithprogram.moc"
