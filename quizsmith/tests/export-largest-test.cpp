// Exports, as an HTML5 package, a lesson whose launcher holds the largest test
// the test-authoring program can save, for the browser test that plays it:
//   export-largest-test OUTPUT_FOLDER
// writes html5.zip and largest.json (what each question shows and how it is
// answered right) into OUTPUT_FOLDER.
//
// The test: as many questions and answers as a test may hold, every text in
// Russian at its longest (the name, the description, both notifications of every
// question, every answer's line) and the question texts sharing what the texts
// of the test may hold together. Single-selection, multiple-selection and
// text-input questions take turns.
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include "quizsmithtesthelpers.h"
#include "formats/scorm/pxscormplugin.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxanswermultyitem.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxprojectsziplib.h"
#include "pxquestionmultyitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxtestitem.h"
#include "pxtestlimits.h"
#include "pxtestvalues.h"
#include "pxtestworkdir.h"
#include "pxtestxmlwriter.h"

namespace {

using namespace PxTestLimits;

const int AnswersEach = MaxTestAnswers / MaxQuestions;
const int QuestionTextLength = (MaxTestText - MaxTestAnswers * PxTestValues::MaxAnswerText) / MaxQuestions;
// The single-selection question's right answer; the multiple-selection one's
// first two answers are worth a point each and two points pass.
const int RightAnswer = 3;

// Russian text of exactly length characters, told apart by its number; with the
// characters the file must escape, and neither blanks at its ends nor ";" (which
// separates a text question's accepted answers).
QString russian(int number, int length)
{
    static const QString words = QStringLiteral(
        "Съешь же ещё этих мягких французских булок, да выпей чаю & «ёлка» <тег> \"кавычки\" — ");
    QString text = QString::number(number) + QLatin1Char(' ');
    while (text.size() < length)
        text += words;
    text.truncate(length);
    if (text.endsWith(QLatin1Char(' ')))
        text[length - 1] = QChar(0x044F);
    return text;
}

PxAbstractQuestion *newQuestion(int kind)
{
    switch (kind) {
    case 0: return new PxQuestionSingleItem(nullptr);
    case 1: return new PxQuestionMultyItem(nullptr);
    default: return new PxQuestionTextItem(nullptr);
    }
}

// One question of the test and what the browser test expects of it.
QJsonObject addQuestion(PxTestItem *test, int index)
{
    const int kinds[] = { 0, 1, 3 };
    const int type = kinds[index % 3];
    PxAbstractQuestion *question = newQuestion(index % 3);
    question->setNumber(index + 1);
    question->setName(russian(index + 1, QuestionTextLength));
    question->rightNotification = russian(index + 1, MaxNotificationLength);
    question->wrongNotification = russian(-(index + 1), MaxNotificationLength);
    question->setScore(1);
    QJsonArray answers;
    for (int a = 1; a <= AnswersEach; ++a) {
        const QString text = russian(1000 * (index + 1) + a, PxTestValues::MaxAnswerText);
        answers.append(text);
        if (type == 0)
            QuizsmithTest::addAnswer<PxAnswerSingleItem>(question, text)->checked = a == RightAnswer;
        else if (type == 1)
            QuizsmithTest::addAnswer<PxAnswerMultyItem>(question, text)->setScoreValue(a <= 2 ? 1 : 0);
        else
            QuizsmithTest::addAnswer<PxAnswerTextItem>(question, text);
    }
    question->setPassingScore(type == 1 ? 2 : 1);
    test->questions.append(question);
    QJsonObject expected{ { "type", type }, { "text", question->name }, { "answers", answers } };
    if (type == 0)
        expected["tick"] = QJsonArray{ RightAnswer - 1 };
    else if (type == 1)
        expected["tick"] = QJsonArray{ 0, 1 };
    else
        expected["response"] = answers.last();
    return expected;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

// Saves the test as the program does (test.xml packed into a ".pxf"); the file's
// name or empty. The file must be one the programs read again.
QString saveTest(const PxTestItem *test, const QString &folder)
{
    const QString staging = folder + "/staging";
    const QString xml = staging + "/test.xml";
    if (!QDir().mkpath(staging) || !PxTestXmlWriter::write(test, xml))
        return QString();
    const qint64 bytes = QFileInfo(xml).size();
    std::printf("test.xml: %lld bytes\n", bytes);
    QFile file(xml);
    QDomDocument doc;
    if (!fileRefusal(bytes).isNull() || !file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return QString();
    const Refusal refusal = check(doc.documentElement().firstChildElement("Project")
                                      .firstChildElement("TestObjectRow").firstChildElement("Test"));
    if (!refusal.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal.logText()));
        return QString();
    }
    const QString archive = folder + "/largest.pxf";
    return PxProjectsZipLib::zip(staging, archive, true) == 0 ? archive : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: export-largest-test OUTPUT_FOLDER\n");
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    PxTestWorkDir work; // the templates and the player, in the current folder
    if (!work.isValid() || !QDir().mkpath(output) || !QDir().mkpath(work.filePath("work"))) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    PxTestItem test;
    test.setName(russian(0, MaxNameLength));
    test.setDescription(russian(0, MaxDescriptionLength));
    test.setAccuracy(80);
    QJsonArray questions;
    for (int i = 0; i < MaxQuestions; ++i)
        questions.append(addQuestion(&test, i));
    const QString testFile = saveTest(&test, work.filePath("media"));
    if (testFile.isEmpty()) {
        std::fprintf(stderr, "the largest test was not saved, or its file is refused\n");
        return 1;
    }
    const QJsonObject expected{ { "name", test.name }, { "description", test.description },
                                { "questions", questions } };
    if (!writeFile(output + "/largest.json", QJsonDocument(expected).toJson(QJsonDocument::Compact))) {
        std::fprintf(stderr, "largest.json not written\n");
        return 1;
    }

    PxProjectsManager manager(work.filePath("work"), true);
    PxDocument *document = manager.createDocument("Lesson", false);
    PxGraphicsPageItem *start = manager.createPage(document, "Start", QSizeF(800, 600), QString(), false);
    auto *launcher = new PxGraphicsTestItem(testFile, start);
    launcher->setPos(40, 40);
    PxScormPlugin exporter(&manager);
    const int result = exporter.save(document, output + "/html5.zip", PxScormPlugin::Html5Format);
    if (result != 0 || !exporter.leftOutItems().isEmpty()) {
        std::fprintf(stderr, "export failed (%d): %s\n", result, qPrintable(exporter.leftOutReasons().join("; ")));
        return 1;
    }
    return 0;
}
