// One test file whose values lie beyond what a teacher can type, read by the
// test-authoring program, played in its preview and in the test player: every one
// reads the same values and scores the same. The package player in the browser
// reads the same file against the same expectations (play-packages.js).
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswermultyitem.h"
#include "pxanswersingleitem.h"
#include "pxansweryesnoitem.h"
#include "pxmessagecollector.h"
#include "pxmodaldriver.h"
#include "pxplayeranswers.h"
#include "pxprojectsziplib.h"
#include "pxquestionnumberitem.h"
#include "pxquestiontextitem.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestitem.h"
#include "pxtestlanguages.h"
#include "pxtestlimits.h"
#include "pxtestplayerdlg3000.h"
#include "pxtestplayerpagewidget.h"
#include "pxtestplayerwidget3000.h"
#include "pxtestvaluesfile.h"
#include "pxtestworkdir.h"
#include "pxtestxmlreader.h"

namespace {

using namespace PxPlayerAnswers;
const QString kProduct = QStringLiteral("PlurexProQuizsmith");

using MessageCollector = PxMessageCollector;

QJsonObject answerValues(const QString &text, int score)
{
    return QJsonObject{ { "text", text }, { "score", score } };
}

// The texts and scores of a question's answers, built or still as read; the
// answers of the kinds that show them or accept them.
QJsonArray answersOf(const PxAbstractQuestion *question)
{
    QJsonArray list;
    if (question->type != 0 && question->type != 1 && question->type != 3 && question->type != 5)
        return list;
    for (const PxAbstractAnswer *answer : question->answers) {
        const auto *multy = qobject_cast<const PxAnswerMultyItem *>(answer);
        list.append(answerValues(answer->text, multy ? multy->scoreValue : 0));
    }
    for (const PxAnswerRecord &record : question->deferredAnswers())
        list.append(answerValues(record.text, record.scoreValue));
    return list;
}

// The numbers or texts a number or text question accepts.
QJsonArray acceptedOf(const PxAbstractQuestion *question)
{
    QJsonArray list;
    if (const auto *number = qobject_cast<const PxQuestionNumberItem *>(question)) {
        for (int value : number->correctList)
            list.append(value);
    } else if (const auto *text = qobject_cast<const PxQuestionTextItem *>(question)) {
        for (const QString &value : text->correctList)
            list.append(value);
    }
    return list;
}

// What a reader holds of a test, in the shape of expected.json.
QJsonObject valuesOf(const PxTestItem *test)
{
    QJsonArray questions;
    for (const PxAbstractQuestion *question : test->questions) {
        questions.append(QJsonObject{ { "score", question->score }, { "passingScore", question->passingScore },
                                      { "tries", question->tries }, { "answers", answersOf(question) },
                                      { "accepted", acceptedOf(question) } });
    }
    const QJsonObject settings{ { "tries", test->tries }, { "accuracy", test->accuracy },
                                { "timeLimited", test->isTimeLimited }, { "timeLimit", test->elapsedTime } };
    return QJsonObject{ { "test", settings }, { "questions", questions } };
}

QJsonObject expectedValues()
{
    const QJsonObject expected = PxTestValuesFile::expected();
    return QJsonObject{ { "test", expected.value("test") }, { "questions", expected.value("questions") } };
}

// Compares as JSON text, so a failure shows both sides whole.
QByteArray text(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Plays the test in a shown player dialog with the mouse and keys: each question in
// turn gets its answers ticked or its text typed, then Finish. The result as
// expected.json gives it; an empty object when an answer was not there to tick.
QJsonObject play(QWidget *dialog, const QJsonArray &answers)
{
    auto *player = qobject_cast<PxTestPlayerDlg3000 *>(dialog)->player;
    for (const QJsonValue &given : answers) {
        QTest::mouseClick(PxModalDriver::findButton(dialog, QStringLiteral("nextBtn")), Qt::LeftButton);
        auto *page = qobject_cast<PxTestPlayerPageWidget *>(player->getStackedWidget()->currentWidget());
        if (!page)
            return QJsonObject();
        if (given.isString())
            QTest::keyClicks(page->responseEdit, given.toString());
        for (const QJsonValue &index : given.toArray()) {
            QAbstractButton *control = answerControl(answerOnPage(page, index.toInt() + 1));
            if (!control)
                return QJsonObject();
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        }
    }
    MessageCollector messages;
    QTest::mouseClick(PxModalDriver::findButton(dialog, QStringLiteral("okBtn")), Qt::LeftButton);
    const PxTestItem *test = player->testItem;
    return QJsonObject{ { "score", test->currentScore }, { "maxScore", test->maxScore },
                        { "passingScore", test->passingScore }, { "passed", test->passed } };
}

QJsonObject expectedResult(const QJsonObject &play)
{
    return QJsonObject{ { "score", play.value("score") }, { "maxScore", play.value("maxScore") },
                        { "passingScore", play.value("passingScore") }, { "passed", play.value("passed") } };
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
} // namespace

class tst_TestValues : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void playerReadsTheValuesTheProgramAllows();
    void playerScores_data();
    void playerScores();
    void authoringProgramReadsAndShowsTheSameValues();
    void previewScores_data();
    void previewScores();
    void testFileSizeIsOneLimit_data();
    void testFileSizeIsOneLimit();

private:
    // The test file as a teacher has it: an archive of the unpacked test.
    QString archive();
    void openInWindow();

    PxTestWorkDir *m_work = nullptr;
    PxQuizsmith3000MainWnd *m_window = nullptr;
};

void tst_TestValues::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    QVERIFY(!PxTestValuesFile::expected().isEmpty());
}

void tst_TestValues::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_window;
    m_window = nullptr;
    delete m_work;
    m_work = nullptr;
}

QString tst_TestValues::archive()
{
    const QString file = m_work->filePath(QStringLiteral("values.pxf"));
    if (!QFileInfo::exists(file) && PxProjectsZipLib::zip(PxTestValuesFile::folder(), file, true) != 0)
        return QString();
    return file;
}

void tst_TestValues::openInWindow()
{
    const QString file = archive();
    QVERIFY(!file.isEmpty());
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    MessageCollector messages;
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, file));
    QCOMPARE(messages.shown, QStringList());
    QVERIFY(m_window->currentTest());
}

void tst_TestValues::playerReadsTheValuesTheProgramAllows()
{
    PxTestPlayerWidget3000 player;
    player.loadTest(PxTestValuesFile::folder());
    QCOMPARE(text(valuesOf(player.testItem)), text(expectedValues()));
}

void tst_TestValues::playerScores_data()
{
    QTest::addColumn<QJsonObject>("play");
    for (const QJsonValue &play : PxTestValuesFile::expected().value("plays").toArray())
        QTest::newRow(qPrintable(play.toObject().value("name").toString())) << play.toObject();
}

// The learner plays the file in the test player, as a lesson's test launcher opens it.
void tst_TestValues::playerScores()
{
    QFETCH(QJsonObject, play);
    PxTestPlayerDlg3000 dialog;
    dialog.loadFromFile(PxTestValuesFile::folder());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(text(::play(&dialog, play.value("answers").toArray())), text(expectedResult(play)));
}

// Opened in the authoring program, the file gives the values the player reads, and
// the editor shows each question's numbers as they are held.
void tst_TestValues::authoringProgramReadsAndShowsTheSameValues()
{
    openInWindow();
    PxTestItem *test = m_window->currentTest();
    QCOMPARE(text(valuesOf(test)), text(expectedValues()));
    const QJsonArray expected = expectedValues().value("questions").toArray();
    for (int i = 0; i < test->questions.size(); ++i) {
        QTest::mouseClick(test->questions.at(i), Qt::LeftButton);
        QVERIFY(test->questions.at(i)->selected);
        const QJsonObject question = expected.at(i).toObject();
        QCOMPARE(m_window->findChild<QSpinBox *>("scoreSpin")->value(), question.value("score").toInt());
        QCOMPARE(m_window->findChild<QSpinBox *>("passScoreSpin")->value(), question.value("passingScore").toInt());
        QCOMPARE(m_window->findChild<QSpinBox *>("triesSpin")->value(), question.value("tries").toInt());
    }
    // Shown in their widgets, the answers hold what was read.
    QCOMPARE(text(valuesOf(test)), text(expectedValues()));
}

void tst_TestValues::previewScores_data()
{
    playerScores_data();
}

// The teacher opens the file and plays it in the preview, which plays the test as
// the program saves it.
void tst_TestValues::previewScores()
{
    QFETCH(QJsonObject, play);
    openInWindow();
    PxModalDriver driver;
    QJsonObject read;
    QJsonObject result;
    driver.onDialog("PxTestPlayerDlg3000", [&](QWidget *dialog) {
        read = valuesOf(qobject_cast<PxTestPlayerDlg3000 *>(dialog)->player->testItem);
        result = ::play(dialog, play.value("answers").toArray());
    }, 60000);
    QMetaObject::invokeMethod(m_window, "testPreview");
    QVERIFY(driver.handled());
    QCOMPARE(text(read), text(expectedValues()));
    QCOMPARE(text(result), text(expectedResult(play)));
}

void tst_TestValues::testFileSizeIsOneLimit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("at the limit") << "en" << PxTestLimits::MaxTestFileBytes << QString();
    QTest::newRow("one byte more") << "en" << PxTestLimits::MaxTestFileBytes + 1
                                   << "The test file is larger than 64 MB.";
    QTest::newRow("one byte more, in Russian") << "ru" << PxTestLimits::MaxTestFileBytes + 1
                                               << QString::fromUtf8("Файл теста больше 64 МБ.");
}

// Both programs read a "test.xml" up to the same size and refuse a larger one,
// saying why in the user's language.
void tst_TestValues::testFileSizeIsOneLimit()
{
    QFETCH(QString, language);
    QFETCH(qint64, bytes);
    QFETCH(QString, refusal);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QString folder = m_work->filePath(QStringLiteral("sized"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/test.xml", PxTestValuesFile::sizedTestXml(bytes)));
    QCOMPARE(QFileInfo(folder + "/test.xml").size(), bytes);

    {
        MessageCollector messages;
        PxTestPlayerWidget3000 player;
        player.loadTest(folder);
        QCOMPARE(messages.shown, refusal.isEmpty() ? QStringList() : QStringList{ refusal });
        QCOMPARE(player.testItem->questions.size(), refusal.isEmpty() ? 1 : 0);
    }
    PxTestItem *test = nullptr;
    QString why;
    const PxTestXmlReader::Status status = PxTestXmlReader::read(folder, folder, &test, &why);
    QCOMPARE(status, refusal.isEmpty() ? PxTestXmlReader::Ok : PxTestXmlReader::Unreadable);
    QCOMPARE(why, refusal);
    QCOMPARE(test ? test->questions.size() : 0, refusal.isEmpty() ? 1 : 0);
    PxTestXmlReader::deleteTest(test);
}

QTEST_MAIN(tst_TestValues)
#include "tst_testvalues.moc"
