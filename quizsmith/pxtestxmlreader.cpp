#include "pxtestxmlreader.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswermultyitem.h"
#include "pxanswernumberitem.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxansweryesnoitem.h"
#include "pxquestionessayitem.h"
#include "pxquestionmultyitem.h"
#include "pxquestionnumberitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxquestionyesnoitem.h"
#include "pxtestitem.h"
#include "pxxmlreadrules.h"
#include "pxquizsmithlogging.h"
#include "pxtestlimits.h"

namespace {
const char kContext[] = "PxQuizsmith3000MainWnd";

const char *const kTypeLabels[] = {
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Single selection"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Multy selection"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Number input"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Text input"),
    nullptr,
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Yes or No"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Essay"),
};

QString attr(const QDomElement &element, const char *name, const char *defaultValue = "")
{
    return element.attribute(QLatin1String(name), QLatin1String(defaultValue));
}

// The wait indicator stays drawn while a large test is read, without the cost of
// a round of the event loop for every question and answer.
void keepResponsive()
{
    static QElapsedTimer sinceLastRound;
    if (sinceLastRound.isValid() && sinceLastRound.elapsed() < 100)
        return;
    QCoreApplication::processEvents();
    sinceLastRound.start();
}

QList<int> intList(const QString &text)
{
    QList<int> values;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &part : parts)
        values.append(PxTestXmlReader::toInt(part));
    return values;
}
}

int PxTestXmlReader::toInt(const QString &text)
{
    return text.toInt();
}

bool PxTestXmlReader::toFlag(const QString &text)
{
    return toInt(text) == 1;
}

void PxTestXmlReader::deleteTest(PxTestItem *test)
{
    if (!test)
        return;
    for (PxAbstractQuestion *question : qAsConst(test->questions)) {
        qDeleteAll(question->answers);
        question->answers.clear();
        delete question;
    }
    test->questions.clear();
    delete test;
}

PxTestXmlReader::Status PxTestXmlReader::read(const QString &folder, const QString &mediaFolder,
                                              PxTestItem **test)
{
    *test = nullptr;
    QFile file(folder + QStringLiteral("/test.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable;
    QDomDocument doc;
    if (!PxXmlReadRules::setContent(doc, &file))
        return Unreadable;
    file.close();
    keepResponsive();

    const QDomElement project = doc.documentElement().firstChildElement(QStringLiteral("Project"));
    if (project.isNull())
        return UnknownObject;
    const QDomElement row = project.firstChildElement(QStringLiteral("TestObjectRow"));
    if (row.isNull())
        return NotATest;

    const QDomElement testElement = row.firstChildElement(QStringLiteral("Test"));
    const QString tooLarge = PxTestLimits::refusal(testElement);
    if (!tooLarge.isEmpty()) {
        qCWarning(pxQuizsmith).noquote() << file.fileName() + QStringLiteral(": ") + tooLarge;
        return Unreadable;
    }
    auto *result = new PxTestItem;
    readSettings(testElement, result);
    const QDomElement questions = testElement.firstChildElement(QStringLiteral("Questions"));
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question"))) {
        result->questions.append(buildQuestion(q, folder, mediaFolder));
    }
    *test = result;
    return Ok;
}

void PxTestXmlReader::readSettings(const QDomElement &element, PxTestItem *test)
{
    test->setName(attr(element, "name", "test"));
    test->setTries(toInt(attr(element, "tries", "1")));
    test->setAccuracy(toInt(attr(element, "accuracy", "1")));
    test->setShufling(toFlag(attr(element, "shufling", "1")));
    test->isTimeLimited = toFlag(attr(element, "isTimeLimited", "1"));
    test->questionary = toFlag(attr(element, "isQuestionary", "1"));
    test->setElapsedTime(toInt(attr(element, "elapsedTime", "1")));
    test->setEndPointAddress(attr(element, "endPointAddress", "1"));
    test->setDescription(element.firstChildElement(QStringLiteral("Description")).text());
}

PxAbstractQuestion *PxTestXmlReader::createQuestion(int type)
{
    switch (type) {
    case 0: return new PxQuestionSingleItem(nullptr);
    case 1: return new PxQuestionMultyItem(nullptr);
    case 2: return new PxQuestionNumberItem(nullptr);
    case 3: return new PxQuestionTextItem(nullptr);
    case 5: return new PxQuestionYesNoItem(nullptr);
    case 6: return new PxQuestionEssayItem(nullptr);
    default: return new PxAbstractQuestion(nullptr);
    }
}

PxAbstractQuestion *PxTestXmlReader::buildQuestion(const QDomElement &element, const QString &folder,
                                                   const QString &mediaFolder)
{
    keepResponsive();
    const int type = toInt(attr(element, "type", "0"));
    PxAbstractQuestion *question = createQuestion(type);
    question->type = type;
    if (type >= 0 && type <= 6 && kTypeLabels[type])
        question->setType(QCoreApplication::translate(kContext, kTypeLabels[type]));
    question->setTries(toInt(attr(element, "tries", "1")));
    question->setNumber(toInt(attr(element, "number", "0")));
    question->setScore(toInt(attr(element, "score")));
    question->setShufling(toFlag(attr(element, "shufling", "0")));
    question->rightNotification = attr(element, "rightNotification");
    question->wrongNotification = attr(element, "wrongNotification");
    question->passingScore = toInt(attr(element, "passingScore"));
    const QString picture = mediaPath(attr(element, "picturePath"), folder, mediaFolder);
    if (!picture.isEmpty())
        question->setPicturePath(picture);
    const QString object = mediaPath(attr(element, "objectPath"), folder, mediaFolder);
    if (!object.isEmpty())
        question->setObjectPath(object);
    question->setName(element.firstChildElement(QStringLiteral("Text")).text());
    for (QDomElement a = element.firstChildElement(QStringLiteral("Answer")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("Answer"))) {
        buildAnswer(a, element, question, folder, mediaFolder);
    }
    return question;
}

void PxTestXmlReader::buildAnswer(const QDomElement &element, const QDomElement &questionElement,
                                  PxAbstractQuestion *question, const QString &folder,
                                  const QString &mediaFolder)
{
    keepResponsive();
    // An essay question keeps no answers.
    if (question->type == 6)
        return;
    PxAbstractAnswer *answer = createAnswer(question->type, element.text(), element,
                                            questionElement, question);
    answer->number = toInt(attr(element, "number", "0"));
    const QString picture = mediaPath(attr(element, "picture"), folder, mediaFolder);
    if (!picture.isEmpty())
        answer->setPicturePath(picture);
    const QString object = mediaPath(attr(element, "object"), folder, mediaFolder);
    if (!object.isEmpty())
        answer->setObjectPath(object);
    answer->showData();
    question->answers.append(answer);
}

PxAbstractAnswer *PxTestXmlReader::createAnswer(int type, const QString &text,
                                                const QDomElement &element,
                                                const QDomElement &questionElement,
                                                PxAbstractQuestion *question)
{
    const QString correctAnswer = attr(questionElement, "correctAnswer");
    const bool isCorrect = attr(element, "number", "0") == correctAnswer;
    switch (type) {
    case 0: {
        auto *answer = new PxAnswerSingleItem(nullptr);
        answer->setText(text);
        answer->checked = isCorrect;
        answer->setChecked(isCorrect);
        static_cast<PxQuestionSingleItem *>(question)->correctAnswer = toInt(correctAnswer);
        return answer;
    }
    case 1: {
        auto *answer = new PxAnswerMultyItem(nullptr);
        answer->setText(text);
        answer->setScoreValue(toInt(attr(element, "score", "0")));
        static_cast<PxQuestionMultyItem *>(question)->scoreList =
                intList(attr(questionElement, "scoreList"));
        return answer;
    }
    case 2: {
        auto *answer = new PxAnswerNumberItem(nullptr);
        answer->setDigit(toInt(text));
        static_cast<PxQuestionNumberItem *>(question)->correctList.append(
                toInt(attr(questionElement, "correctList")));
        return answer;
    }
    case 3: {
        auto *answer = new PxAnswerTextItem(nullptr);
        answer->setText(text);
        static_cast<PxQuestionTextItem *>(question)->correctList =
                attr(questionElement, "correctList").split(QLatin1Char(';'));
        return answer;
    }
    case 5: {
        auto *answer = new PxAnswerYesNoItem(nullptr);
        answer->setLabel(text);
        answer->checked = isCorrect;
        answer->setChecked(isCorrect);
        static_cast<PxQuestionYesNoItem *>(question)->correctAnswer = toInt(correctAnswer);
        return answer;
    }
    default:
        return new PxAbstractAnswer(nullptr);
    }
}

QString PxTestXmlReader::mediaPath(const QString &name, const QString &folder,
                                   const QString &mediaFolder)
{
    // Only a bare name of a file inside the test's own folder is taken.
    if (name.isEmpty() || name != QFileInfo(name).fileName() || name == QLatin1String("..")
            || name == QLatin1String("."))
        return QString();
    if (!QFileInfo(folder + QLatin1Char('/') + name).isFile())
        return QString();
    return mediaFolder + QLatin1Char('/') + name;
}
