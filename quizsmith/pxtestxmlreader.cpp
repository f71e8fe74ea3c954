/*
 * Turns the XML tree of a test into a test object with its questions, and checks a written archive
 * by reading it the same way and comparing. Both read() and readsBack() go through parse(),
 * testElementOf(), readSettings() and buildQuestion(), so a rule changed in one of these changes
 * loading and checking together. Numbers are bounded and texts adjusted while they are read, and
 * the comparison applies the same steps to the test meant before it compares. Answers are first
 * kept as records on their question, and buildAnswers() turns them into answer objects later.
 */
#include "pxtestxmlreader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QScopedPointer>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswerfactory.h"
#include "pxquestionessayitem.h"
#include "pxquestionmultyitem.h"
#include "pxquestionnumberitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxquestionyesnoitem.h"
#include "pxtestitem.h"
#include "pxtesttextfiles.h"
#include "pxtesttextformat.h"
#include "pxquizsmithlogging.h"
#include "pxtesttreereader.h"
#include "pxtestvalues.h"
#include "pxtestxmlwriter.h"
#include "pxxmlchars.h"
#include "pxxmlreadrules.h"
#include "pxzipentrydevice.h"

namespace {
// The context under which texts are looked up at run time. It has to equal the one written in the
// QT_TRANSLATE_NOOP marks here, or the lookup finds no translation and the source text is shown.
const char kContext[] = "PxQuizsmith3000MainWnd";

// Indexed by the question type number. The null at index 4 keeps "Yes or No" at 5 and "Essay" at
// 6, so buildQuestion() has to test for null as well as for the range 0 to 6.
const char *const kTypeLabels[] = {
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Single selection"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Multiple selection"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Number input"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Text input"),
    nullptr,
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Yes or No"),
    QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Essay"),
};

// The default stands in for an absent attribute only. One that is present but empty is returned
// empty: without a tries attribute readSettings() gets "1", while tries="" becomes 0 in toInt()
// and is then bounded.
QString attr(const QDomElement &element, const char *name, const char *defaultValue = "")
{
    return element.attribute(QLatin1String(name), QLatin1String(defaultValue));
}

// One round of the event loop draws the wait indicator before the questions are
// built. None runs while they are built: a round would polish and lay out every new
// question widget on its own, before the list lays them all out again. The test
// limits keep the building itself short.
void drawWaitIndicator()
{
    QCoreApplication::processEvents();
}

// Looks up a text that its caller has marked with QT_TRANSLATE_NOOP. The placeholders are filled
// in after this call, since the lookup needs the text with %1 still in it.
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// A value as its file holds it: without the characters a file can't hold.
QString held(const QString &value)
{
    return PxXmlChars::cleaned(value);
}

// An element's text as its file holds it; one of blanks alone (any character QChar::isSpace()
// tells) makes no node when read, so it reads back as none.
QString heldText(const QString &text)
{
    const QString kept = held(text);
    for (const QChar c : kept) {
        if (!c.isSpace())
            return kept;
    }
    return QLatin1String("");
}

// What differs between the settings of the test meant and those read back; empty when nothing.
QString settingsDifference(const PxTestItem *meant, const PxTestItem *read)
{
    // The values meant are bounded just as readSettings() bounds them, so a number outside its
    // range that was pulled to the limit is no difference. The name and the address are stored as
    // attributes and go through held() alone; the description is element text, so it needs
    // heldText().
    const bool same = read->name == held(meant->name)
                      && read->tries == PxTestValues::Tries.bound(meant->tries)
                      && read->accuracy == PxTestValues::Accuracy.bound(meant->accuracy)
                      && read->shufling == meant->shufling && read->isTimeLimited == meant->isTimeLimited
                      && read->questionary == meant->questionary
                      && read->elapsedTime == PxTestValues::TimeLimit.bound(meant->elapsedTime)
                      && read->endPointAddress == held(meant->endPointAddress)
                      && read->description == heldText(meant->description)
                      && read->descriptionIsFormatted() == meant->descriptionIsFormatted();
    return same ? QString()
                : translated(QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd",
                                               "The test's settings or description read back changed."));
}

// Whether a question or answer that shows a picture, or an object, reads back showing one:
// the file keeps the picture where there are both.
bool sameMedia(const QString &meantPicture, const QString &meantObject, const QString &readPicture,
               const QString &readObject)
{
    // Paths are compared for presence only, since the two tests may lie in different folders. With
    // both a picture and an object meant, the picture must read back and the object must be empty;
    // with an object alone, the object must read back; with neither, both must be empty.
    return readPicture.isEmpty() == meantPicture.isEmpty()
           && readObject.isEmpty() == (!meantPicture.isEmpty() || meantObject.isEmpty());
}

// Compares just the fields that readAnswer() fills for this type; the rest of a record says
// nothing about the file. A field newly read there needs its comparison here.
bool sameAnswer(int type, const PxAnswerRecord &meant, const PxAnswerRecord &read)
{
    if (!sameMedia(meant.picturePath, meant.objectPath, read.picturePath, read.objectPath))
        return false;
    switch (type) {
    case 0:
        // heldText() comes first because it stands for what the file does to the text, and
        // answerText() is what readAnswer() then does to the result.
        return read.text == PxTestValues::answerText(heldText(meant.text)) && read.checked == meant.checked;
    case 1:
        return read.text == PxTestValues::answerText(heldText(meant.text))
               && read.scoreValue == PxTestValues::AnswerScore.bound(meant.scoreValue);
    case 2:
        // A number answer has its value as the element's text, so the digit is compared and the
        // text field, which readAnswer() leaves alone for this type, is not.
        return read.digit == PxTestValues::Number.bound(meant.digit);
    case 3:
        return read.text == PxTestValues::answerText(heldText(meant.text));
    case 5:
        // The text of a yes or no answer is not passed through answerText(), because readAnswer()
        // takes it as it stands for this type.
        return read.text == heldText(meant.text) && read.checked == meant.checked;
    default:
        // Types without a case of their own get nothing but their media from readAnswer(), and
        // that was compared above.
        return true;
    }
}

bool sameQuestion(const PxAbstractQuestion *meant, const PxAbstractQuestion *read)
{
    // Type and number are compared as they are, because buildQuestion() takes them without bounds.
    // The notifications go through held() and then PxTestLimits::notification(), the order in
    // which writing and reading treat them.
    return read->type == meant->type && read->number == meant->number
           && read->tries == PxTestValues::Tries.bound(meant->tries)
           && read->score == PxTestValues::QuestionScore.bound(meant->score) && read->shufling == meant->shufling
           && read->rightNotification == PxTestLimits::notification(held(meant->rightNotification))
           && read->wrongNotification == PxTestLimits::notification(held(meant->wrongNotification))
           && read->passingScore == PxTestValues::PassingScore.bound(meant->passingScore)
           && sameMedia(meant->picturePath, meant->objectPath, read->picturePath, read->objectPath)
           && read->name == heldText(meant->name) && read->nameIsFormatted() == meant->nameIsFormatted();
}

// What differs between a question meant and the one read back (its answers still records);
// empty when nothing.
QString questionDifference(const PxAbstractQuestion *meant, const PxAbstractQuestion *read, int number)
{
    // The question itself is compared before its answers: from here on both have the same type,
    // which decides how the answers are compared.
    if (!sameQuestion(meant, read))
        return translated(QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Question %1 reads back changed.")).arg(number);
    // An essay question keeps no answers.
    const QList<PxAnswerRecord> answers =
        meant->type == 6 ? QList<PxAnswerRecord>() : PxTestXmlWriter::answerRecords(meant);
    // buildQuestion() leaves the answers as records, so they can be compared without any answer
    // object being made.
    const QList<PxAnswerRecord> &readAnswers = read->deferredAnswers();
    // The counts must agree before the loop below, which uses one index for both lists.
    if (readAnswers.size() != answers.size())
        return translated(QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd",
                                            "Question %1 reads back with another number of answers: %2, not %3."))
            .arg(number)
            .arg(readAnswers.size())
            .arg(answers.size());
    for (int i = 0; i < answers.size(); ++i) {
        if (!sameAnswer(meant->type, answers.at(i), readAnswers.at(i)))
            return translated(QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd",
                                                "Answer %1 of question %2 reads back changed."))
                .arg(i + 1)
                .arg(number);
    }
    return QString();
}

// Notes the files a formatted description or question text names; a plain one names none.
void addDescription(PxTestTextFiles &files, const PxTestItem *test)
{
    // The formatted flag decides, not the text: a plain description that happens to contain a tag
    // must not be searched for file names.
    if (test->descriptionIsFormatted())
        files.addText(test->description);
}

void addQuestionText(PxTestTextFiles &files, const PxAbstractQuestion *question)
{
    if (question->nameIsFormatted())
        files.addText(question->name);
}

// The first file the formatted texts meant name that the texts read back do not find.
QString missingFile(const PxTestTextFiles &meant, const PxTestTextFiles &read)
{
    // The keys are paths inside each test's folder, so they can be compared although the two
    // folders differ. The map is sorted by key, so the file reported is the first by path, not the
    // first one named in the texts.
    for (auto it = meant.files().constBegin(); it != meant.files().constEnd(); ++it) {
        // A text may name test.xml itself; that name is not counted as a missing file.
        if (it.key() != QLatin1String("test.xml") && !read.files().contains(it.key()))
            return it.key();
    }
    return QString();
}

// A part that is no number becomes 0 instead of being dropped, so later values keep their
// positions: "3;;5" gives 3, 0, 5.
QList<int> intList(const QString &text)
{
    QList<int> values;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &part : parts)
        values.append(PxTestXmlReader::toInt(part));
    return values;
}
}

// Never fails: text that is no whole number, or one too large for an int, gives 0. Callers that
// need a value within limits bound the result themselves.
int PxTestXmlReader::toInt(const QString &text)
{
    return text.toInt();
}

// Only a value that reads as 1 is true. "0", "2" and the word "true" are all false, the last
// because toInt() makes it 0.
bool PxTestXmlReader::toFlag(const QString &text)
{
    return toInt(text) == 1;
}

// Accepts null. The test and everything it holds must not be used afterwards, and the answers have
// to go before the question that lists them.
void PxTestXmlReader::deleteTest(PxTestItem *test)
{
    if (!test)
        return;
    for (PxAbstractQuestion *question : qAsConst(test->questions)) {
        qDeleteAll(question->answers);
        // Emptied before the question is deleted, so that its list holds no pointer to an answer
        // already gone.
        question->answers.clear();
        delete question;
    }
    test->questions.clear();
    delete test;
}

// Everything that can fail comes before the test object is made, so an early return leaves nothing
// to free and *test null. When the file can't be opened, *why is left as the caller set it.
PxTestXmlReader::Status PxTestXmlReader::read(const QString &folder, const QString &mediaFolder,
                                              PxTestItem **test, QString *why)
{
    *test = nullptr;
    QFile file(folder + QStringLiteral("/test.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable;
    // The size is checked before any of the content is parsed, so a file over the limit costs no
    // time or memory for its tree.
    const PxTestLimits::Refusal tooLarge = PxTestLimits::fileRefusal(file.size());
    if (!tooLarge.isNull()) {
        qCWarning(pxQuizsmith).noquote() << file.fileName() + QStringLiteral(": ") + tooLarge.logText();
        if (why)
            *why = tooLarge.message();
        return Unreadable;
    }
    QDomDocument doc;
    const Status parsed = parse(&file, &doc, why);
    file.close();
    if (parsed != Ok)
        return parsed;
    // Placed after the last check that can refuse the file and before the first question is built,
    // since the building runs without a further round of events.
    drawWaitIndicator();
    const QDomElement testElement = testElementOf(doc);
    auto *result = new PxTestItem;
    readSettings(testElement, result);
    const QDomElement questions = testElement.firstChildElement(QStringLiteral("Questions"));
    // Questions are taken in document order, and child elements with other names are passed over.
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question"))) {
        result->questions.append(buildQuestion(q, folder, mediaFolder));
    }
    *test = result;
    return Ok;
}

// Fills doc and then checks the path down to the test row. *why is set only when the reader
// refuses the text; for the other failures the status alone tells the caller what happened.
PxTestXmlReader::Status PxTestXmlReader::parse(QIODevice *device, QDomDocument *doc, QString *why)
{
    const QString origin = PxXmlReadRules::originOf(device);
    PxTestTreeReader reader(PxTestTreeReader::testFilePath());
    const PxTestTreeReader::Result read = reader.read(device, doc);
    if (read == PxTestTreeReader::Refused) {
        qCWarning(pxQuizsmith).noquote() << origin + QStringLiteral(": ") + reader.errorText();
        if (why)
            *why = reader.refusal().message();
    }
    // Covers a refusal as well as any other result in which the tree was not read, so the tree is
    // looked at only after a complete read.
    if (read != PxTestTreeReader::Read)
        return Unreadable;
    // The name of the root element is not checked. No Project below it means UnknownObject; a
    // Project without a TestObjectRow means some other kind of object, NotATest.
    const QDomElement project = doc->documentElement().firstChildElement(QStringLiteral("Project"));
    if (project.isNull())
        return UnknownObject;
    if (project.firstChildElement(QStringLiteral("TestObjectRow")).isNull())
        return NotATest;
    return Ok;
}

// Works in two stages: NotRead means that the text could not be fetched or parsed, ReadsOtherwise
// that it was parsed but holds something else than meant. The archive's text is read into memory
// once and then parsed by the same parse() as a file on disk.
PxTestXmlReader::ReadBack PxTestXmlReader::readsBack(const QString &archive, const QString &folder,
                                                     const PxTestItem *meant, const QString &meantFolder,
                                                     QString *why)
{
    PxZipEntryDevice xml(archive, QStringLiteral("test.xml"), QFileInfo(archive).absolutePath());
    if (!xml.open(QIODevice::ReadOnly)) {
        qCWarning(pxQuizsmith) << archive << "holds no readable test.xml:" << xml.result();
        return NotRead;
    }
    // Read as a file is read: a reader that can't follow the text in one pass reads it again.
    QBuffer bytes;
    bytes.setData(PxXmlReadRules::readBounded(&xml, PxTestLimits::MaxTestFileBytes));
    // The entry's result is looked at after the read, because an entry that opened well can still
    // fail while its data is read.
    if (xml.result() != 0 || !bytes.open(QIODevice::ReadOnly))
        return NotRead;
    QDomDocument doc;
    if (parse(&bytes, &doc, why) != Ok)
        return NotRead;
    const QString difference = differenceFrom(meant, testElementOf(doc), folder, meantFolder);
    if (difference.isEmpty())
        return ReadsBack;
    qCWarning(pxQuizsmith).noquote() << archive + QStringLiteral(" reads back as another test: ") + difference;
    if (why)
        *why = difference;
    return ReadsOtherwise;
}

// Question by question, each read as read() reads it and let go: only one is held at a time.
QString PxTestXmlReader::differenceFrom(const PxTestItem *meant, const QDomElement &testElement,
                                        const QString &folder, const QString &meantFolder)
{
    // Holds the settings alone. The questions are built one by one below and never added to it, so
    // it can live on the stack and needs no deleteTest().
    PxTestItem read;
    readSettings(testElement, &read);
    // From here on an empty why means no difference so far. It ends the question loop and guards
    // the later checks, so the first difference found is the one reported.
    QString why = settingsDifference(meant, &read);
    PxTestTextFiles meantFiles(meantFolder);
    PxTestTextFiles readFiles(folder);
    addDescription(meantFiles, meant);
    addDescription(readFiles, &read);
    const QDomElement questions = testElement.firstChildElement(QStringLiteral("Questions"));
    int count = 0;
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull() && why.isEmpty();
         q = q.nextSiblingElement(QStringLiteral("Question")), ++count) {
        // Surplus questions are counted but not built, so the message below can give the full
        // number. With 3 questions meant and 5 in the file, the last two turns just count, and the
        // text says 5, not 3.
        if (count >= meant->questions.size())
            continue;
        const PxAbstractQuestion *question = meant->questions.at(count);
        // The folder is passed twice because here the files are looked for and shown from the same
        // place. The pointer frees the question at the end of each turn; its answers are still
        // records, so there are no answer objects to delete with it.
        QScopedPointer<PxAbstractQuestion> readQuestion(buildQuestion(q, folder, folder));
        why = questionDifference(question, readQuestion.data(), count + 1);
        addQuestionText(meantFiles, question);
        addQuestionText(readFiles, readQuestion.data());
    }
    // The count is the file's total only if the loop ran to its end. After a difference it stopped
    // early, so why is tested first. This also catches a file with fewer questions than meant.
    if (why.isEmpty() && count != meant->questions.size())
        why = translated(QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "The file holds another number of questions: %1, not %2."))
                  .arg(count)
                  .arg(meant->questions.size());
    // The files are compared last, when both sets have been gathered from the description and from
    // all the questions. After an earlier difference the sets may be incomplete and are not
    // compared.
    const QString missing = why.isEmpty() ? missingFile(meantFiles, readFiles) : QString();
    if (!missing.isEmpty())
        why = translated(QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "The file lacks %1, which a text of the test shows."))
                  .arg(missing);
    return why;
}

// Needs no check on the way down, since a null element gives a null child. From a null result
// attr() returns its defaults and the question loops do not run.
QDomElement PxTestXmlReader::testElementOf(const QDomDocument &doc)
{
    return doc.documentElement()
        .firstChildElement(QStringLiteral("Project"))
        .firstChildElement(QStringLiteral("TestObjectRow"))
        .firstChildElement(QStringLiteral("Test"));
}

// The defaults apply when an attribute is absent, so a Test element without attributes becomes a
// shuffled, time-limited test named "test" with the questionary flag set. A new setting has to be
// added to settingsDifference() too, or a change in it goes unnoticed when a written file is
// checked.
void PxTestXmlReader::readSettings(const QDomElement &element, PxTestItem *test)
{
    test->setName(attr(element, "name", "test"));
    test->setTries(PxTestValues::Tries.bound(toInt(attr(element, "tries", "1"))));
    test->setAccuracy(PxTestValues::Accuracy.bound(toInt(attr(element, "accuracy", "1"))));
    test->setShufling(toFlag(attr(element, "shufling", "1")));
    test->isTimeLimited = toFlag(attr(element, "isTimeLimited", "1"));
    test->questionary = toFlag(attr(element, "isQuestionary", "1"));
    test->setElapsedTime(PxTestValues::TimeLimit.bound(toInt(attr(element, "elapsedTime", "1"))));
    test->setEndPointAddress(attr(element, "endPointAddress", "1"));
    const QDomElement description = element.firstChildElement(QStringLiteral("Description"));
    if (PxTestTextFormat::isFormatted(description))
        test->setFormattedDescription(description.text());
    else
        test->setDescription(description.text());
}

// Never returns null: type 4 and numbers outside the list get the base class. readAnswer() casts
// by the same numbers, so a type given another class here needs its cast changed there.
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

// Returns a new question without a parent, owned by the caller. Media are looked for in folder,
// but the question is given their paths in mediaFolder.
PxAbstractQuestion *PxTestXmlReader::buildQuestion(const QDomElement &element, const QString &folder,
                                                   const QString &mediaFolder)
{
    const int type = toInt(attr(element, "type", "0"));
    PxAbstractQuestion *question = createQuestion(type);
    // Has to be set before the answers are read, because readAnswer() chooses its cast and its
    // fields by it.
    question->type = type;
    // The type comes from the file and may be any int, so the range is tested before the table is
    // indexed. For type 4 the null entry skips the label.
    if (type >= 0 && type <= 6 && kTypeLabels[type])
        question->setType(QCoreApplication::translate(kContext, kTypeLabels[type]));
    question->setTries(PxTestValues::Tries.bound(toInt(attr(element, "tries", "1"))));
    question->setNumber(toInt(attr(element, "number", "0")));
    // Without a default, an absent score is read as 0 and then bounded.
    question->setScore(PxTestValues::QuestionScore.bound(toInt(attr(element, "score"))));
    question->setShufling(toFlag(attr(element, "shufling", "0")));
    question->rightNotification = PxTestLimits::notification(attr(element, "rightNotification"));
    question->wrongNotification = PxTestLimits::notification(attr(element, "wrongNotification"));
    question->passingScore = PxTestValues::PassingScore.bound(toInt(attr(element, "passingScore")));
    const QString picture = mediaPath(attr(element, "picturePath"), folder, mediaFolder);
    if (!picture.isEmpty())
        question->setPicturePath(picture);
    const QString object = mediaPath(attr(element, "objectPath"), folder, mediaFolder);
    if (!object.isEmpty())
        question->setObjectPath(object);
    const QDomElement text = element.firstChildElement(QStringLiteral("Text"));
    if (PxTestTextFormat::isFormatted(text))
        question->setFormattedName(text.text());
    else
        question->setName(text.text());
    // The card draws the pictures of a formatted text from where the test lies.
    question->setPictureFolder(mediaFolder);
    QList<PxAnswerRecord> answers;
    // An essay question keeps no answers.
    for (QDomElement a = element.firstChildElement(QStringLiteral("Answer"));
         !a.isNull() && type != 6; a = a.nextSiblingElement(QStringLiteral("Answer"))) {
        // The question is passed along because the right answers are attributes of its element,
        // and readAnswer() stores them in the question while it reads each answer.
        answers.append(readAnswer(a, element, question, folder, mediaFolder));
    }
    // Numbered as the answer list numbers them when it shows them.
    for (int i = 0; i < answers.size(); ++i)
        answers[i].number = i + 1;
    question->deferAnswers(answers);
    return question;
}

// Returns the record of one answer and, for the types that have right answers or scores, also
// writes these into the question. The question must come from createQuestion() with its type set,
// since the casts below are not checked.
PxAnswerRecord PxTestXmlReader::readAnswer(const QDomElement &element,
                                           const QDomElement &questionElement,
                                           PxAbstractQuestion *question, const QString &folder,
                                           const QString &mediaFolder)
{
    PxAnswerRecord answer;
    answer.picturePath = mediaPath(attr(element, "picture"), folder, mediaFolder);
    answer.objectPath = mediaPath(attr(element, "object"), folder, mediaFolder);
    // The values are taken as the answer widgets would show them, so what is
    // saved does not depend on whether the question was ever shown.
    const QString text = element.text();
    const QString correctAnswer = attr(questionElement, "correctAnswer");
    switch (question->type) {
    case 0:
        answer.text = PxTestValues::answerText(text);
        // Compared as text, before any conversion: with correctAnswer="2" the answer whose number
        // is "2" is checked, but one written "02" is not. An answer without a number counts as
        // "0".
        answer.checked = attr(element, "number", "0") == correctAnswer;
        static_cast<PxQuestionSingleItem *>(question)->correctAnswer = toInt(correctAnswer);
        break;
    case 1:
        answer.text = PxTestValues::answerText(text);
        answer.scoreValue = PxTestValues::AnswerScore.bound(toInt(attr(element, "score", "0")));
        // Read from the question's element for each answer and assigned, not appended, so
        // repeating it leaves the same list.
        static_cast<PxQuestionMultyItem *>(question)->scoreList =
                PxTestValues::bounded(intList(attr(questionElement, "scoreList")), PxTestValues::AnswerScore);
        break;
    case 2:
        answer.digit = PxTestValues::Number.bound(toInt(text));
        static_cast<PxQuestionNumberItem *>(question)->correctList.append(
                PxTestValues::Number.bound(toInt(attr(questionElement, "correctList"))));
        break;
    case 3:
        answer.text = PxTestValues::answerText(text);
        // One attribute holds all the accepted texts, parted by semicolons: "red;blue" gives two.
        // The list is replaced for each answer, so it does not grow.
        static_cast<PxQuestionTextItem *>(question)->correctList =
                PxTestValues::answerTexts(attr(questionElement, "correctList").split(QLatin1Char(';')));
        break;
    case 5:
        // Taken as it stands, without answerText(), unlike the texts of types 0, 1 and 3.
        // sameAnswer() relies on this.
        answer.text = text;
        answer.checked = attr(element, "number", "0") == correctAnswer;
        static_cast<PxQuestionYesNoItem *>(question)->correctAnswer = toInt(correctAnswer);
        break;
    default:
        break;
    }
    return answer;
}

// The records are taken out of the question and the new answers are appended in the same order, so
// their order in the file is kept.
void PxTestXmlReader::buildAnswers(PxAbstractQuestion *question)
{
    const QList<PxAnswerRecord> records = question->takeDeferredAnswers();
    for (const PxAnswerRecord &record : records)
        question->answers.append(PxAnswerFactory::create(question->type, record, PxAnswerFactory::Editing));
}

// Returns an empty path for a name that is not accepted, and buildQuestion() then leaves the
// picture or object unset. "a.png" passes the name check, while "sub/a.png" fails it because its
// file name part is just "a.png".
QString PxTestXmlReader::mediaPath(const QString &name, const QString &folder,
                                   const QString &mediaFolder)
{
    // Only a bare name of a file inside the test's own folder is taken.
    if (name.isEmpty() || name != QFileInfo(name).fileName() || name == QLatin1String("..")
            || name == QLatin1String("."))
        return QString();
    // The file is looked for where the test lies now, but the path returned points to where it
    // will live, which may not hold the file yet. A folder with that name does not count as a
    // file.
    if (!QFileInfo(folder + QLatin1Char('/') + name).isFile())
        return QString();
    return mediaFolder + QLatin1Char('/') + name;
}
