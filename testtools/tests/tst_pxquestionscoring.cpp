/*
 * Data-driven tests of how question widgets score themselves and how a test adds their scores up.
 * Most cases build a question on the stack, give it answers through addAnswers, tick them or set a
 * typed response, call getQuestionResult and compare the outcome. The visited flag has to be set
 * before scoring, since a question never visited counts as incorrect whatever was answered. The
 * other cases pin the widths and order of members, the texts on a question's card, the defaults of
 * PxTestItem and the totals it works out from its questions.
 */
#include <QtTest>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "pxanswermultyitem.h"
#include "pxanswernumberitem.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxansweryesnoitem.h"
#include "pxquestionessayitem.h"
#include "pxquestionmultyitem.h"
#include "pxquestionnumberitem.h"
#include "pxquestionorderitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxquestionyesnoitem.h"
#include "pxtestitem.h"
#include "pxtestsettings.h"

// Answers ticked are given as a string of 0 and 1, one character per answer.
template <typename Answer>
static QList<Answer *> addAnswers(PxAbstractQuestion &question, int count, QObject *owner)
{
    // The question keeps base class pointers in its own list; this typed list lets a test reach
    // members such as setScoreValue or radioButton without a cast.
    QList<Answer *> made;
    for (int i = 0; i < count; ++i) {
        auto *answer = new Answer(nullptr);
        // The answer belongs to the owner widget, not to the question. An owner that is not a
        // QWidget would give a null pointer here and leave the answer without a parent.
        answer->setParent(qobject_cast<QWidget *>(owner));
        // Numbers start at 1, and correctAnswer refers to them: with correctAnswer 2 the right
        // ticks of three answers are "010".
        answer->number = i + 1;
        question.answers.append(answer);
        // A click on an answer reaches the question through this connection, which the two tests
        // with clicks rely on. The tests that use tick do not go through it.
        QObject::connect(answer, &PxAbstractAnswer::answerSelected, &question, &PxAbstractQuestion::selectThisAnswer);
        made.append(answer);
    }
    return made;
}

// Writes the checked flags directly, without a click or a signal, so a row can set up states that
// clicking would not give, such as "111" on a single choice.
static void tick(const QList<PxAbstractAnswer *> &answers, const QString &ticks)
{
    // Stops at the shorter of the two lists, so answers beyond the end of the string keep the
    // state they had.
    for (int i = 0; i < answers.size() && i < ticks.size(); ++i)
        answers.at(i)->checked = ticks.at(i) == QLatin1Char('1');
}

class tst_PxQuestionScoring : public QObject
{
    Q_OBJECT

private slots:
    void memberLayout();
    void singleSelection_data();
    void singleSelection();
    void multipleSelection_data();
    void multipleSelection();
    void multyMaxScore();
    void numberInput_data();
    void numberInput();
    void textInput_data();
    void textInput();
    void textInputStartsClean();
    void yesNo_data();
    void yesNo();
    void essay_data();
    void essay();
    void neverVisitedIsIncorrect();
    void exclusiveSelectionByClicks();
    void multyClickToggles();
    void setTypeOnlyRelabels();
    void tries16Bits();
    void labelsText();
    void cardShowsWhatWasSetBeforeAndAfterItWasShown();
    void testItemDefaults();
    void testTotals_data();
    void testTotals();
    void endPointAddressFromSetting();

private:
    // Parent of the answers made by addAnswers. As a member it lives longer than the questions,
    // which are locals of the test functions.
    QWidget m_owner;
};

void tst_PxQuestionScoring::memberLayout()
{
    // The authoring program reads these members directly: widths are part of the interface.
    static_assert(sizeof(PxAbstractQuestion::tries) == 2, "tries is 16-bit");
    static_assert(sizeof(PxTestItem::tries) == 2, "tries is 16-bit");
    static_assert(sizeof(PxTestItem::accuracy) == 2, "accuracy is 16-bit");
    // The type matters for the value: 80 % of 3 points is 2.4, which an integer would cut to 2.
    static_assert(std::is_same<decltype(PxTestItem::passingScore), double>::value, "passing score is double");
    PxTestItem test;
    // Compares addresses within one object: of two members under the same access the one declared
    // later lies higher, so swapping their declarations makes the check fail.
    QVERIFY(reinterpret_cast<char *>(&test.name) < reinterpret_cast<char *>(&test.description));
    QVERIFY(reinterpret_cast<char *>(&test.maxScore) < reinterpret_cast<char *>(&test.passingScore));
    PxQuestionSingleItem question;
    QVERIFY(reinterpret_cast<char *>(&question.number) < reinterpret_cast<char *>(&question.name));
    QVERIFY(reinterpret_cast<char *>(&question.visited) < reinterpret_cast<char *>(&question.numberLabel));
    QVERIFY(reinterpret_cast<char *>(&question.dpiCoefficient) < reinterpret_cast<char *>(&question.correctAnswer));
}

// Three answers of which number 2 is right. The rows with passing scores 0 and 5 show that the
// passing score plays no part in a single choice: 0 does not make an empty or wrong choice
// correct, and 5 does not stop the right one.
void tst_PxQuestionScoring::singleSelection_data()
{
    QTest::addColumn<int>("passingScore");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<bool>("correct");
    QTest::newRow("none ticked") << 1 << "000" << false;
    QTest::newRow("right ticked") << 1 << "010" << true;
    QTest::newRow("wrong ticked") << 1 << "100" << false;
    QTest::newRow("all ticked, last wrong decides") << 1 << "111" << false;
    QTest::newRow("passing 0, none ticked") << 0 << "000" << false;
    QTest::newRow("passing 0, wrong ticked") << 0 << "001" << false;
    QTest::newRow("passing 0, right ticked") << 0 << "010" << true;
    QTest::newRow("passing 5, right ticked") << 5 << "010" << true;
}

void tst_PxQuestionScoring::singleSelection()
{
    QFETCH(int, passingScore);
    QFETCH(QString, ticks);
    QFETCH(bool, correct);
    PxQuestionSingleItem question;
    addAnswers<PxAnswerSingleItem>(question, 3, &m_owner);
    question.correctAnswer = 2;
    question.passingScore = passingScore;
    question.visited = true;
    tick(question.answers, ticks);
    question.getQuestionResult();
    QCOMPARE(question.correct, correct);
    // A right choice is expected to give exactly 1 point here, where the question's own score is
    // never set, even in the row whose passing score is 5.
    QCOMPARE(question.currentScore, correct ? 1 : 0);
}

// The total is the sum of the values ticked, and the question is correct when it reaches the
// passing score. With values 2, 2 and -1 and a passing score of 3, "111" gives 2 + 2 - 1 = 3 and
// is correct, while "101" gives 2 - 1 = 1 and is not.
void tst_PxQuestionScoring::multipleSelection_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("passingScore");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("correct");
    const QList<int> values{2, 2, -1};
    QTest::newRow("all ticked") << values << 3 << "111" << 3 << true;
    QTest::newRow("first and last") << values << 3 << "101" << 1 << false;
    QTest::newRow("two right") << values << 3 << "110" << 4 << true;
    QTest::newRow("none ticked") << values << 3 << "000" << 0 << false;
    QTest::newRow("partially right") << values << 3 << "010" << 2 << false;
    // The total 0 does reach the passing score 0, yet a question without answers must not count as
    // correct.
    QTest::newRow("no answers, passing 0") << QList<int>() << 0 << "" << 0 << false;
}

void tst_PxQuestionScoring::multipleSelection()
{
    QFETCH(QList<int>, values);
    QFETCH(int, passingScore);
    QFETCH(QString, ticks);
    QFETCH(int, total);
    QFETCH(bool, correct);
    PxQuestionMultyItem question;
    const auto answers = addAnswers<PxAnswerMultyItem>(question, values.size(), &m_owner);
    for (int i = 0; i < values.size(); ++i)
        answers.at(i)->setScoreValue(values.at(i));
    question.passingScore = passingScore;
    question.visited = true;
    tick(question.answers, ticks);
    question.getQuestionResult();
    QCOMPARE(question.currentScore, total);
    QCOMPARE(question.correct, correct);
}

// The maximum adds up the positive values, 2 + 2 = 4. The -1 is left out, because the best a
// learner can do is not to tick that answer.
void tst_PxQuestionScoring::multyMaxScore()
{
    PxQuestionMultyItem question;
    const auto answers = addAnswers<PxAnswerMultyItem>(question, 3, &m_owner);
    answers[0]->setScoreValue(2);
    answers[1]->setScoreValue(2);
    answers[2]->setScoreValue(-1);
    QCOMPARE(question.getMaxScore(), 4);
}

// The response is compared as a number, so "007" matches 7, and with the first accepted number
// alone: of {7, 8} an 8 is refused.
void tst_PxQuestionScoring::numberInput_data()
{
    QTest::addColumn<QList<int>>("accepted");
    QTest::addColumn<QString>("response");
    QTest::addColumn<bool>("correct");
    const QList<int> sevenEight{7, 8};
    QTest::newRow("leading zeros") << sevenEight << "007" << true;
    QTest::newRow("second accepted number is ignored") << sevenEight << "8" << false;
    QTest::newRow("words") << sevenEight << "seven" << false;
    QTest::newRow("empty response") << sevenEight << "" << false;
    // A failed conversion in Qt yields 0, so with 0 accepted this row shows whether the failure
    // itself is noticed or just its result compared.
    QTest::newRow("words never stand for 0") << QList<int>{0} << "nothing" << false;
    QTest::newRow("zero typed") << QList<int>{0} << "0" << true;
    QTest::newRow("negative") << QList<int>{-12} << "-12" << true;
    QTest::newRow("surrounding blanks") << QList<int>{5} << " 5\n" << true;
    QTest::newRow("empty accepted list") << QList<int>() << "0" << false;
    // 5000 digits do not fit an int. The conversion has to fail rather than give some number that
    // might equal the accepted one.
    QTest::newRow("over-long digits") << QList<int>{1} << QString(5000, QLatin1Char('1')) << false;
}

void tst_PxQuestionScoring::numberInput()
{
    QFETCH(QList<int>, accepted);
    QFETCH(QString, response);
    QFETCH(bool, correct);
    PxQuestionNumberItem question;
    addAnswers<PxAnswerNumberItem>(question, 1, &m_owner);
    question.correctList = accepted;
    question.visited = true;
    question.setResponseData(response);
    question.getQuestionResult();
    QCOMPARE(question.correct, correct);
}

// The response is compared character for character, so case and blanks count. Unlike with numbers,
// each entry of the accepted list will do, as the row with "dog" shows.
void tst_PxQuestionScoring::textInput_data()
{
    QTest::addColumn<QStringList>("accepted");
    QTest::addColumn<int>("answerCount");
    QTest::addColumn<QString>("response");
    QTest::addColumn<bool>("correct");
    const QStringList paris{QStringLiteral("Paris")};
    QTest::newRow("exact") << paris << 1 << "Paris" << true;
    QTest::newRow("other case") << paris << 1 << "paris" << false;
    QTest::newRow("trailing blank") << paris << 1 << "Paris " << false;
    QTest::newRow("empty response") << paris << 1 << "" << false;
    QTest::newRow("second of two") << QStringList{"cat", "dog"} << 1 << "dog" << true;
    // The text itself matches; the missing answer alone makes the question incorrect.
    QTest::newRow("no answers") << paris << 0 << "Paris" << false;
    QTest::newRow("empty accepted list") << QStringList() << 1 << "Paris" << false;
    QTest::newRow("over-long text") << paris << 1 << QString(100000, QLatin1Char('x')) << false;
}

void tst_PxQuestionScoring::textInput()
{
    QFETCH(QStringList, accepted);
    QFETCH(int, answerCount);
    QFETCH(QString, response);
    QFETCH(bool, correct);
    PxQuestionTextItem question;
    addAnswers<PxAnswerTextItem>(question, answerCount, &m_owner);
    question.correctList = accepted;
    question.visited = true;
    question.setResponseData(response);
    question.getQuestionResult();
    QCOMPARE(question.correct, correct);
}

// The question is scored twice, the second time with nothing accepted any more. Scoring has to
// reset correct first, or the true of the first round would survive.
void tst_PxQuestionScoring::textInputStartsClean()
{
    PxQuestionTextItem question;
    addAnswers<PxAnswerTextItem>(question, 1, &m_owner);
    question.correctList = QStringList{QStringLiteral("Paris")};
    question.visited = true;
    question.setResponseData(QStringLiteral("Paris"));
    question.getQuestionResult();
    QVERIFY(question.correct);
    question.correctList.clear();
    question.getQuestionResult();
    QVERIFY(!question.correct);
}

// Answer 2, labelled "No", is the right one, hence "01". With "00" nothing is chosen, which has to
// count as wrong and not as a "No".
void tst_PxQuestionScoring::yesNo_data()
{
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<bool>("correct");
    QTest::newRow("nothing ticked") << "00" << false;
    QTest::newRow("right") << "01" << true;
    QTest::newRow("wrong") << "10" << false;
}

void tst_PxQuestionScoring::yesNo()
{
    QFETCH(QString, ticks);
    QFETCH(bool, correct);
    PxQuestionYesNoItem question;
    const auto answers = addAnswers<PxAnswerYesNoItem>(question, 2, &m_owner);
    answers[0]->setLabel(QStringLiteral("Yes"));
    answers[1]->setLabel(QStringLiteral("No"));
    question.correctAnswer = 2;
    question.visited = true;
    // A first scoring with the right answer ticked must not leak into the next one.
    tick(question.answers, QStringLiteral("01"));
    question.getQuestionResult();
    QVERIFY(question.correct);
    tick(question.answers, ticks);
    question.getQuestionResult();
    QCOMPARE(question.correct, correct);
    // The label given with setLabel must still be there as the answer's text after two scorings.
    QCOMPARE(answers[1]->text, QStringLiteral("No"));
}

// An essay is correct as soon as the response is not empty. It is not trimmed first, so a single
// blank is enough.
void tst_PxQuestionScoring::essay_data()
{
    QTest::addColumn<QString>("response");
    QTest::addColumn<bool>("correct");
    QTest::newRow("one blank") << " " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("text") << "A long answer" << true;
}

void tst_PxQuestionScoring::essay()
{
    QFETCH(QString, response);
    QFETCH(bool, correct);
    PxQuestionEssayItem question;
    question.visited = true;
    question.setResponseData(response);
    question.getQuestionResult();
    QCOMPARE(question.correct, correct);
}

// Both questions hold a right response, and visited keeps its initial value. That alone has to
// make them incorrect.
void tst_PxQuestionScoring::neverVisitedIsIncorrect()
{
    PxQuestionSingleItem single;
    addAnswers<PxAnswerSingleItem>(single, 2, &m_owner);
    single.correctAnswer = 1;
    tick(single.answers, QStringLiteral("10"));
    single.getQuestionResult();
    QVERIFY(!single.correct);

    PxQuestionEssayItem essay;
    essay.setResponseData(QStringLiteral("text"));
    essay.getQuestionResult();
    QVERIFY(!essay.correct);
}

// Clicks answer 1 and then answer 3. The second click has to clear the first choice in both the
// flag and the radio button: scoring goes by the flag, while the learner sees the button.
void tst_PxQuestionScoring::exclusiveSelectionByClicks()
{
    PxQuestionSingleItem question;
    const auto answers = addAnswers<PxAnswerSingleItem>(question, 3, &m_owner);
    question.correctAnswer = 3;
    question.visited = true;
    for (PxAnswerSingleItem *answer : answers) {
        answer->setPlayMode(true);
        answer->showData();
    }
    answers[0]->radioButton->click();
    answers[2]->radioButton->click();
    QVERIFY(!answers[0]->checked);
    QVERIFY(!answers[0]->radioButton->isChecked());
    QVERIFY(answers[2]->checked);
    QVERIFY(answers[2]->radioButton->isChecked());
    question.getQuestionResult();
    QVERIFY(question.correct);
}

// The clicks land on the answer's body, not on its check box. Each has to switch the answer
// exactly once: handled twice, by the body and by the box, a click would leave it as it was.
void tst_PxQuestionScoring::multyClickToggles()
{
    PxQuestionMultyItem question;
    const auto answers = addAnswers<PxAnswerMultyItem>(question, 2, &m_owner);
    QTest::mouseClick(answers[0], Qt::LeftButton);
    QVERIFY(answers[0]->checked);
    QVERIFY(answers[0]->checkBox->isChecked());
    QTest::mouseClick(answers[0], Qt::LeftButton);
    QVERIFY(!answers[0]->checked);
    QVERIFY(!answers[1]->checked);
}

// setType changes the text shown, not the number in type. An ordering question has type 0 just as
// a single choice has, so the number does not tell them apart; canBeCorrect does.
void tst_PxQuestionScoring::setTypeOnlyRelabels()
{
    PxQuestionSingleItem question;
    question.setType(QStringLiteral("Essay"));
    QCOMPARE(question.type, 0);
    PxQuestionOrderItem order;
    QCOMPARE(order.type, 0);
    QVERIFY(!order.canBeCorrect());
}

// The setters take a wider number and keep its lowest 16 bits: 70000 - 65536 = 4464.
void tst_PxQuestionScoring::tries16Bits()
{
    PxQuestionEssayItem question;
    question.setTries(70000);
    QCOMPARE(int(question.tries), 4464);
    PxTestItem test;
    test.setAccuracy(70000);
    QCOMPARE(int(test.accuracy), 4464);
}

// Each label gets a bar in front of it, the first one too, and an empty list clears the text
// rather than leaving a lone bar.
void tst_PxQuestionScoring::labelsText()
{
    PxQuestionEssayItem question;
    question.setLabels(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    QCOMPARE(question.markersLabel->text(), QStringLiteral("|a|b"));
    question.setLabels(QStringList());
    QCOMPARE(question.markersLabel->text(), QString());
}

// A card makes its labels when first shown; what was set before shows then, and
// what is set later shows at once.
void tst_PxQuestionScoring::cardShowsWhatWasSetBeforeAndAfterItWasShown()
{
    PxQuestionSingleItem question;
    question.setName(QStringLiteral("Capital of France?"));
    question.setType(QStringLiteral("Pick one"));
    question.setNumber(7);
    question.setScore(3);
    QCoreApplication::processEvents(); // a hidden card stays unpolished
    QVERIFY(!question.findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    question.show();
    // The labels come in the order they were added to the card, so comparing whole lists also pins
    // the order number, name, type and score.
    const auto texts = [&question] {
        QStringList shown;
        for (const QLabel *label : question.findChildren<QLabel *>())
            shown << label->text();
        return shown;
    };
    QCOMPARE(texts(), QStringList({ "7.", "Capital of France?", "Pick one", "Score: 3" }));
    question.setName(QStringLiteral("Capital of Italy?"));
    question.setNumber(8);
    question.setScore(5);
    question.setType(QStringLiteral("Choose"));
    QCOMPARE(texts(), QStringList({ "8.", "Capital of Italy?", "Choose", "Score: 5" }));
    // A layout goes by the size hint, so the hint must not ask for less height than the card's own
    // minimum.
    QVERIFY(question.sizeHint().height() >= question.minimumHeight());
}

// These values belong to a test made in code. One read from a file that lacks the attributes gets
// others, for example an accuracy of 1, see testDefaults in the player's tests.
void tst_PxQuestionScoring::testItemDefaults()
{
    PxTestItem test;
    QCOMPARE(test.name, QStringLiteral("New test"));
    QCOMPARE(test.description, QStringLiteral("Description"));
    QCOMPARE(int(test.accuracy), 80);
    QCOMPARE(int(test.tries), 3);
    QCOMPARE(test.elapsedTime, 2400);
    QVERIFY(!test.isTimeLimited);
    QVERIFY(test.questionary);
    QVERIFY(!test.passed);
}

// The maximum adds the scores of the questions that can be correct, and the passing score is
// accuracy percent of it: 1 + 1 + 1 = 3 and 80 % of 3 = 2.4. Kinds 4 and 7 are left out, so scores
// 2, 5 and 5 give a maximum of 2.
void tst_PxQuestionScoring::testTotals_data()
{
    QTest::addColumn<QList<int>>("kinds"); // 0..6 question types, 7 ordering, 4 base
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<int>("accuracy");
    QTest::addColumn<int>("maxScore");
    QTest::addColumn<double>("passingScore");
    QTest::newRow("three of one point") << QList<int>{0, 1, 6} << QList<int>{1, 1, 1} << 80 << 3 << 2.4;
    QTest::newRow("no questions") << QList<int>() << QList<int>() << 80 << 0 << 0.0;
    QTest::newRow("essay counts") << QList<int>{6} << QList<int>{4} << 50 << 4 << 2.0;
    QTest::newRow("kinds that never score are left out") << QList<int>{0, 4, 7} << QList<int>{2, 5, 5} << 100 << 2 << 2.0;
    // Twice 2147483647 does not fit an int. The sum has to stop at that limit instead of turning
    // negative.
    QTest::newRow("two at the int limit") << QList<int>{6, 6} << QList<int>{2147483647, 2147483647} << 100
                                          << 2147483647 << 2147483647.0;
    QTest::newRow("two and three at 60") << QList<int>{2, 3} << QList<int>{2, 3} << 60 << 5 << 3.0;
}

void tst_PxQuestionScoring::testTotals()
{
    QFETCH(QList<int>, kinds);
    QFETCH(QList<int>, scores);
    QFETCH(int, accuracy);
    QFETCH(int, maxScore);
    QFETCH(double, passingScore);
    PxTestItem test;
    for (int i = 0; i < kinds.size(); ++i) {
        // The test item is the parent of each question, so the questions are deleted with it at
        // the end of the row.
        PxAbstractQuestion *question = nullptr;
        switch (kinds.at(i)) {
        case 0: question = new PxQuestionSingleItem(&test); break;
        case 1: question = new PxQuestionMultyItem(&test); break;
        case 2: question = new PxQuestionNumberItem(&test); break;
        case 3: question = new PxQuestionTextItem(&test); break;
        case 5: question = new PxQuestionYesNoItem(&test); break;
        case 6: question = new PxQuestionEssayItem(&test); break;
        case 7: question = new PxQuestionOrderItem(&test); break;
        default: question = new PxAbstractQuestion(&test); break;
        }
        question->setScore(scores.at(i));
        test.questions.append(question);
    }
    test.setAccuracy(accuracy);
    // The questions were appended straight to the list, so the maximum is read after this call has
    // gone through them. QCOMPARE allows doubles a tiny difference, so 2.4 need not be exact to
    // the last bit.
    QCOMPARE(test.calculatePassingScore(), passingScore);
    QCOMPARE(test.maxScore, maxScore);
}

// The address is taken from the setting when a PxTestItem is made, which is why each check makes a
// new one.
void tst_PxQuestionScoring::endPointAddressFromSetting()
{
    QCOMPARE(PxTestItem().endPointAddress, QString());
    PxUtils::setRegKeyValue(PxTestSettings::edition(), QLatin1String(PxTestSettings::endPointAddressKey()),
                            QStringLiteral("http://lms.example/results"));
    QCOMPARE(PxTestItem().endPointAddress, QStringLiteral("http://lms.example/results"));
    // Put back to empty, as the first check of this function expects to find it.
    PxUtils::setRegKeyValue(PxTestSettings::edition(), QLatin1String(PxTestSettings::endPointAddressKey()), QString());
}

// Provides the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_PxQuestionScoring)
#include "tst_pxquestionscoring.moc"
