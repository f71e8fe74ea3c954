/*
 * Reads test.xml from a test folder into the test item and the player. read checks the file size,
 * parses the document, applies the settings and walks the Question elements. Each of them becomes
 * a hidden question widget owned by the test item, plus a pending page in the player's stack.
 * Answers are only collected as records and handed to the question. The folder is stored first,
 * because media names are resolved against it, and the reason for a refusal stays in m_refusal.
 */
#include "pxtestfilereader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
#include "pxquestionessayitem.h"
#include "pxquestionmultyitem.h"
#include "pxquestionnumberitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxquestionyesnoitem.h"
#include "pxtestitem.h"
#include "pxtestplayerpendingpage.h"
#include "pxtestplayerwidget3000.h"
#include "pxtesttextformat.h"
#include "pxtesttreereader.h"
#include "pxtesttoolslogging.h"
#include "pxtestvalues.h"

namespace {

QString attr(const QDomElement &element, const char *name, const char *defaultValue = "")
{
    return element.attribute(QLatin1String(name), QLatin1String(defaultValue));
}

// Only the number 1 means true; 2, the word true and an empty text all give false.
bool flag(const QString &text)
{
    return PxTestFileReader::toInt(text) == 1;
}

// Empty parts are kept as 0 so that each later value holds its position: 5;;3 gives 5, 0, 3. An
// empty text gives a list with a single 0, not an empty list.
QList<int> intList(const QString &text)
{
    QList<int> values;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString &part : parts)
        values.append(PxTestFileReader::toInt(part));
    return values;
}

} // namespace

PxTestFileReader::PxTestFileReader(PxTestPlayerWidget3000 *player, PxTestItem *testItem)
    : m_player(player)
    , m_test(testItem)
{
}

// Text that is not a number, or overflows an int, gives 0, so callers cannot tell it from a
// written 0.
int PxTestFileReader::toInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Gives a path only for a plain name of an existing file in the folder; an empty result means no
// media. Names such as ../a.png, sub/a.png and C:a.png are turned down by their characters, before
// the disk is consulted.
QString PxTestFileReader::mediaPath(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'))
        || QDir::isAbsolutePath(name))
        return QString();
    const QString joined = folder + QLatin1Char('/') + name;
    const QFileInfo info(joined);
    if (!info.isFile())
        return QString();
    return joined;
}

// Every outcome other than Read is returned before the first setter runs, so a failed read leaves
// the test item and the player as they were.
PxTestFileReader::Outcome PxTestFileReader::read(const QString &folder)
{
    m_folder = folder;
    m_refusal = PxTestLimits::Refusal();
    QFile file(folder + QStringLiteral("/test.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return NoTest;
    // A larger file is not read into memory at all.
    m_refusal = PxTestLimits::fileRefusal(file.size());
    QDomDocument document;
    PxTestTreeReader reader(PxTestTreeReader::testFilePath());
    const PxTestTreeReader::Result result =
        m_refusal.isNull() ? reader.read(&file, &document) : PxTestTreeReader::Refused;
    file.close();
    if (result == PxTestTreeReader::Refused) {
        // When the size check has already refused the file, the parser has not run and the first
        // reason is kept.
        if (m_refusal.isNull())
            m_refusal = reader.refusal();
        qCWarning(pxTests).noquote() << file.fileName() + QStringLiteral(": ") + m_refusal.logText();
        return Refused;
    }
    if (result != PxTestTreeReader::Read)
        return NoTest;
    // Pending events are handled between parsing and building, so other handlers can run here
    // while the test item is not yet filled.
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    const QDomElement project = document.documentElement().firstChildElement(QStringLiteral("Project"));
    if (project.isNull())
        return UnknownObject;
    const QDomElement row = project.firstChildElement(QStringLiteral("TestObjectRow"));
    if (row.isNull())
        return NotATest;
    // A missing Test element is no error: the null element yields the default settings, such as
    // the name test, and no questions.
    const QDomElement test = row.firstChildElement(QStringLiteral("Test"));
    readSettings(test);

    const QDomElement questions = test.firstChildElement(QStringLiteral("Questions"));
    int pageIndex = 0;
    // Positions start at 1, so index 0 of the stack stays free of questions as long as the stack
    // already holds a page there.
    for (QDomElement question = questions.firstChildElement(QStringLiteral("Question")); !question.isNull();
         question = question.nextSiblingElement(QStringLiteral("Question")))
        readQuestion(question, ++pageIndex);
    return Read;
}

// The second argument of each attr call is the attribute and the third its default, which goes
// through the same conversion and bounds as a value from the file.
void PxTestFileReader::readSettings(const QDomElement &test)
{
    const QString name = attr(test, "name", "test");
    m_test->setName(name);
    m_test->setTries(PxTestValues::Tries.bound(toInt(attr(test, "tries", "1"))));
    m_test->setAccuracy(PxTestValues::Accuracy.bound(toInt(attr(test, "accuracy", "1"))));
    m_test->setShufling(flag(attr(test, "shufling", "1")));
    m_test->isTimeLimited = flag(attr(test, "isTimeLimited", "1"));
    m_test->questionary = flag(attr(test, "isQuestionary", "1"));
    m_test->setElapsedTime(PxTestValues::TimeLimit.bound(toInt(attr(test, "elapsedTime", "1"))));
    m_test->setEndPointAddress(attr(test, "endPointAddress", "1"));

    const QDomElement descriptionElement = test.firstChildElement(QStringLiteral("Description"));
    const QString description = descriptionElement.text();
    m_player->setName(name);
    // The same test picks the setter for the test item and for the player, so both treat the
    // description alike, as formatted or as plain.
    if (PxTestTextFormat::isFormatted(descriptionElement)) {
        m_test->setFormattedDescription(description);
        m_player->setFormattedDescription(description);
    } else {
        m_test->setDescription(description);
        m_player->setDescription(description);
    }
}

// The casts in readAnswer rely on this mapping, so a changed case must be changed there too. Type
// 4 has no case and, like an unknown number, gives a plain PxAbstractQuestion.
PxAbstractQuestion *PxTestFileReader::createQuestion(int type) const
{
    // The player keeps the questions alive through the test item, never on screen.
    QWidget *owner = m_test;
    switch (type) {
    case 0: return new PxQuestionSingleItem(owner);
    case 1: return new PxQuestionMultyItem(owner);
    case 2: return new PxQuestionNumberItem(owner);
    case 3: return new PxQuestionTextItem(owner);
    case 5: return new PxQuestionYesNoItem(owner);
    case 6: return new PxQuestionEssayItem(owner);
    default: return new PxAbstractQuestion(owner);
    }
}

void PxTestFileReader::readQuestion(const QDomElement &element, int pageIndex)
{
    const int type = toInt(attr(element, "type", "0"));
    PxAbstractQuestion *question = createQuestion(type);
    // An explicitly hidden child stays hidden when its parent is shown.
    question->hide();

    question->setTries(PxTestValues::Tries.bound(toInt(attr(element, "tries", "1"))));
    question->setNumber(toInt(attr(element, "number", "0")));
    question->setShufling(flag(attr(element, "shufling", "0")));
    // A missing score reads as 0 before bounding, as does a missing passingScore below, while
    // missing tries read as 1.
    question->setScore(PxTestValues::QuestionScore.bound(toInt(attr(element, "score"))));
    question->rightNotification = PxTestLimits::notification(attr(element, "rightNotification"));
    question->wrongNotification = PxTestLimits::notification(attr(element, "wrongNotification"));
    question->passingScore = PxTestValues::PassingScore.bound(toInt(attr(element, "passingScore")));

    // Media that mediaPath turns down is skipped without failing the question, which then keeps
    // the path it was built with.
    const QString picture = mediaPath(m_folder, attr(element, "picturePath"));
    if (!picture.isEmpty())
        question->setPicturePath(picture);
    const QString object = mediaPath(m_folder, attr(element, "objectPath"));
    if (!object.isEmpty())
        question->setObjectPath(object);

    const QDomElement textElement = element.firstChildElement(QStringLiteral("Text"));
    const QString text = textElement.text();
    if (PxTestTextFormat::isFormatted(textElement))
        question->setFormattedName(text);
    else
        question->setName(text);

    QList<PxAnswerRecord> answers;
    for (QDomElement answerElement = element.firstChildElement(QStringLiteral("Answer")); !answerElement.isNull();
         answerElement = answerElement.nextSiblingElement(QStringLiteral("Answer"))) {
        // This call also fills the question's scoring fields. A question without Answer elements
        // therefore keeps its initial ones, such as correctAnswer 0 or an empty correctList.
        const PxAnswerRecord answer = readAnswer(type, question, element, answerElement);
        // An essay's answers are neither shown nor scored.
        if (type != 6)
            answers.append(answer);
    }
    // The page and the answer widgets are built when the learner first reaches the page.
    question->deferAnswers(answers);

    // Question n of the file is appended here and its page goes in at n, so in a list that started
    // empty its index is one less than its page position.
    m_test->questions.append(question);
    m_player->getStackedWidget()->insertWidget(pageIndex, new PxTestPlayerPendingPage(question, type, text));
}

// The answer as its page will build it, and what the question scores it against,
// taken from the "Question" element at every answer.
PxAnswerRecord PxTestFileReader::readAnswer(int type, PxAbstractQuestion *question,
                                            const QDomElement &questionElement,
                                            const QDomElement &answerElement) const
{
    PxAnswerRecord answer;
    answer.number = toInt(attr(answerElement, "number", "0"));
    answer.picturePath = mediaPath(m_folder, attr(answerElement, "picture"));
    answer.objectPath = mediaPath(m_folder, attr(answerElement, "object"));
    const QString text = answerElement.text();
    switch (type) {
    case 0:
        answer.text = PxTestValues::answerText(text);
        // Written again at every answer with the same value, so repeating it changes nothing.
        static_cast<PxQuestionSingleItem *>(question)->correctAnswer = toInt(attr(questionElement, "correctAnswer"));
        break;
    case 1:
        answer.text = PxTestValues::answerText(text);
        answer.scoreValue = PxTestValues::AnswerScore.bound(toInt(attr(answerElement, "score", "0")));
        // The whole list is replaced at each answer, not extended, so it does not grow with the
        // number of answers.
        static_cast<PxQuestionMultyItem *>(question)->scoreList =
            PxTestValues::bounded(intList(attr(questionElement, "scoreList")), PxTestValues::AnswerScore);
        break;
    case 2:
        answer.digit = PxTestValues::Number.bound(toInt(text));
        // This case appends: three answers and an in-range correctList of 7 leave 7, 7, 7. Scoring
        // looks only at the first entry.
        static_cast<PxQuestionNumberItem *>(question)->correctList.append(
            PxTestValues::Number.bound(toInt(attr(questionElement, "correctList"))));
        break;
    case 3:
        answer.text = PxTestValues::answerText(text);
        // Semicolons separate the accepted texts, so red;blue is split into two before answerTexts
        // handles them; an accepted text cannot contain a semicolon itself.
        static_cast<PxQuestionTextItem *>(question)->correctList = PxTestValues::answerTexts(
            attr(questionElement, "correctList").split(QLatin1Char(';'), Qt::KeepEmptyParts));
        break;
    case 5:
        answer.text = text;
        static_cast<PxQuestionYesNoItem *>(question)->correctAnswer = toInt(attr(questionElement, "correctAnswer"));
        break;
    // Essays and unknown types get only the number and the media paths, and nothing is written to
    // the question.
    default:
        break;
    }
    return answer;
}
