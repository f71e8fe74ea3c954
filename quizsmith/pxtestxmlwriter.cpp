/*
 * Turns a test held in memory into an XML document with its media files beside it. write() calls
 * build(), which copies the files named by formatted texts first, then makes the elements from the
 * test downwards, copying each picture or object as its attribute is set. One Media value passes
 * through these steps and gathers the names already given, a note for the user and whether a copy
 * failed. The finished tree is checked against the readers' limits and turned into bytes in memory
 * before the target file is opened. Answers pass through PxAnswerRecord, so a question gives its
 * answers in one form whether they are still records or already widgets.
 */
#include "pxtestxmlwriter.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QCoreApplication>
#include <QSaveFile>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswermultyitem.h"
#include "pxanswernumberitem.h"
#include "pxdomwriter.h"
#include "pxquizsmithfiles.h"
#include "pxtestitem.h"
#include "pxtestlimits.h"
#include "pxtesttextfiles.h"
#include "pxtesttextformat.h"
#include "pxtestvalues.h"
#include "pxquizsmithlogging.h"

namespace {
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void appendText(QDomDocument &doc, QDomElement &parent, const QString &text)
{
    parent.appendChild(doc.createTextNode(text));
}

QDomElement textElement(QDomDocument &doc, const QString &tag, const QString &text, bool formatted = false)
{
    QDomElement element = doc.createElement(tag);
    PxTestTextFormat::mark(element, formatted);
    appendText(doc, element, text);
    return element;
}
}

// "maths" becomes "maths.xml", while "maths.v2" stays, since "v2" counts as its suffix. A path
// ending in a slash also has an empty suffix; the second test keeps it from becoming
// "folder/.xml".
QString PxTestXmlWriter::targetName(const QString &fileName)
{
    if (QFileInfo(fileName).suffix().isEmpty() && !fileName.endsWith(QLatin1Char('/')))
        return fileName + QStringLiteral(".xml");
    return fileName;
}

// The files copied into the folder the test is written into.
struct PxTestXmlWriter::Media
{
    QString folder;
    // Starts true and is only ever set to false, so one failed copy marks the whole build however
    // many later ones succeed.
    bool complete = true;
    QString note; // for the user: the files carried without being looked into
    // The bare name each file of the top level got there, by the file it came from: a file
    // shown by several questions, answers or texts is copied once.
    QHash<QString, QString> names;
};

// Copies a picture or object into the folder, or finds the name it already has there. An empty
// return means the copy failed: the caller still writes its attribute and the build goes on, but
// complete is now false and write() gives up on the document.
QString PxTestXmlWriter::media(const QString &source, Media &copies)
{
    // The canonical path makes two spellings of one file, or a link to it, the same key. It is
    // empty for a file that does not exist; such a source is neither looked up nor remembered, or
    // all missing files would share one entry.
    const QString file = QFileInfo(source).canonicalFilePath();
    const auto copied = copies.names.constFind(file);
    if (!file.isEmpty() && copied != copies.names.constEnd())
        return copied.value();
    const QString name = PxQuizsmithFiles::copyMedia(source, copies.folder);
    if (name.isEmpty())
        copies.complete = false;
    else if (!file.isEmpty())
        copies.names.insert(file, name);
    return name;
}

// The texts keep naming their files by the paths they name them by, so these files are
// placed before the pictures and objects, whose names may change.
void PxTestXmlWriter::copyTextFiles(const PxTestItem *test, const QString &testFolder, Media &copies)
{
    // build() is called without a test folder by default, and then there is nothing to resolve the
    // texts' relative paths against.
    if (testFolder.isEmpty())
        return;
    // Only formatted texts name files: a plain one is shown as written, whatever it holds.
    PxTestTextFiles files(testFolder);
    if (test->descriptionIsFormatted())
        files.addText(test->description);
    // The description and the question texts are what is searched for files; answers and
    // notifications are not.
    for (const PxAbstractQuestion *question : test->questions) {
        if (question->nameIsFormatted())
            files.addText(question->name);
    }
    // A style sheet beyond what is read for a text goes as it is, unread: the user is told.
    copies.note = files.note();
    for (auto it = files.files().constBegin(); it != files.files().constEnd(); ++it) {
        // The key is the path as a text names it, the value the real file behind it.
        const QString &path = it.key();
        // That name is the test document's own, so a text naming it does not bring an old document
        // along.
        if (path == QLatin1String("test.xml"))
            continue;
        // A path may have folders in it: "img/a.png" needs "img" made under the media folder
        // before the file can be placed. A target that does not exist yet has an empty canonical
        // path, so it differs from the source and gets copied.
        const QString target = copies.folder + QLatin1Char('/') + path;
        // Written into the folder it was opened into, the file is there already.
        if (QFileInfo(target).canonicalFilePath() != it.value()
                && (!QDir().mkpath(QFileInfo(target).absolutePath())
                    || !PxQuizsmithFiles::linkOrCopy(it.value(), target))) {
            // One failure does not stop the loop: the remaining files are still placed, and the
            // flag makes write() return false afterwards.
            qCWarning(pxQuizsmith) << "Could not copy" << it.value() << "into" << copies.folder;
            copies.complete = false;
            continue;
        }
        // media() hands out bare names, so a file placed as "img/a.png" is not remembered here; a
        // question showing the same file as its picture gets a copy of its own at the top level.
        if (!path.contains(QLatin1Char('/')))
            copies.names.insert(it.value(), path);
    }
}

// Must run copyTextFiles() before any question element is made, because media() looks up the names
// recorded there. The result is a document even when a copy failed, so callers that care have to
// ask for complete.
QDomDocument PxTestXmlWriter::build(const PxTestItem *test, const QString &mediaFolder, bool *complete,
                                    const QString &testFolder, QString *note)
{
    Media copies;
    copies.folder = mediaFolder;
    copyTextFiles(test, testFolder, copies);
    QDomImplementation implementation;
    QDomDocument doc(implementation.createDocumentType(QStringLiteral("PlurexProject"),
                                                       QString(), QString()));
    // The nesting from this element through Project and TestObjectRow to Test is the path write()
    // walks to find the element it checks; rename a level here and that lookup yields a null
    // element.
    QDomElement root = doc.createElement(QStringLiteral("Version_20130212"));
    doc.appendChild(root);
    QDomElement project = doc.createElement(QStringLiteral("Project"));
    project.setAttribute(QStringLiteral("name"), QStringLiteral("New test"));
    project.setAttribute(QStringLiteral("unicid"), QStringLiteral("test"));
    project.setAttribute(QStringLiteral("master"), QStringLiteral("root"));
    QDomElement row = doc.createElement(QStringLiteral("TestObjectRow"));

    QDomElement testNode = testElement(doc, test);
    QDomElement questions = doc.createElement(QStringLiteral("Questions"));
    for (const PxAbstractQuestion *question : test->questions)
        questions.appendChild(questionElement(doc, question, copies));
    testNode.appendChild(questions);
    row.appendChild(testNode);
    project.appendChild(row);
    root.appendChild(project);
    if (complete)
        *complete = copies.complete;
    if (note)
        *note = copies.note;
    return doc;
}

// The limits are checked after build() has copied the media but before the target is opened, so a
// refused test leaves an existing target file as it was.
bool PxTestXmlWriter::write(const PxTestItem *test, const QString &fileName, const QString &testFolder,
                            QString *note, QString *refusal)
{
    if (fileName.isEmpty() || !test)
        return false;
    qCDebug(pxQuizsmith) << fileName;
    const QString target = targetName(fileName);
    bool complete = false;
    const QDomDocument doc = build(test, QFileInfo(target).absolutePath(), &complete, testFolder, note);
    // A test missing one of its pictures or objects is not a saved test.
    if (!complete)
        return false;
    // Nor is one that no reader would open again.
    QString beyond = refusalOf(doc.documentElement().firstChildElement(QStringLiteral("Project"))
                                   .firstChildElement(QStringLiteral("TestObjectRow"))
                                   .firstChildElement(QStringLiteral("Test")));
    // As the tree writes itself, less any character a file can't hold.
    QBuffer buffer;
    // Writing to memory first gives the exact size for the limit check, and the same bytes then go
    // to the file.
    buffer.open(QIODevice::WriteOnly);
    PxDomWriter(&buffer, 1).write(doc);
    const QByteArray bytes = buffer.data();
    // A refusal about the content is kept in preference to one about the size, as it can name the
    // question to change.
    if (beyond.isEmpty())
        beyond = PxTestLimits::fileRefusal(bytes.size()).message();
    // refusal is filled in here and nowhere else. A false return that leaves it untouched means
    // bad arguments, a failed copy or a failed write.
    if (!beyond.isEmpty()) {
        qCWarning(pxQuizsmith) << "Test not written to" << fileName << ":" << beyond;
        if (refusal)
            *refusal = beyond;
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of the target on commit().
    // Returning before that discards it, so a failed save keeps the earlier test.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return false;
    qCDebug(pxQuizsmith) << "file ok";
    qCDebug(pxQuizsmith) << "test written to" << fileName;
    return true;
}

QString PxTestXmlWriter::refusalOf(const QDomElement &test)
{
    // This check decides whether the test is refused; the walk below merely looks for the question
    // to name in the message.
    const PxTestLimits::Refusal whole = PxTestLimits::check(test);
    if (whole.isNull())
        return QString();
    // The question the readers stop at, counted as they count.
    PxTestLimits::Detail::Totals totals;
    int number = 0;
    const QDomElement questions = test.firstChildElement(QStringLiteral("Questions"));
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question"))) {
        // Numbers start at 1, as in the message. Questions past the maximum are not examined,
        // since their count is then the reason and the general message covers it.
        if (++number > PxTestLimits::MaxQuestions)
            break;
        // The same totals go into each call, so a limit on the whole test can be put down to the
        // question where it is passed.
        const PxTestLimits::Refusal why = PxTestLimits::Detail::questionRefusal(q, &totals);
        if (!why.isNull())
            return QCoreApplication::translate("PxTestXmlWriter", "Question %1: %2").arg(number).arg(why.message());
    }
    // Reached when no single question explains the refusal, for instance when there are too many
    // of them.
    return whole.message();
}

QDomElement PxTestXmlWriter::testElement(QDomDocument &doc, const PxTestItem *test)
{
    QDomElement element = doc.createElement(QStringLiteral("Test"));
    element.setAttribute(QStringLiteral("name"), test->name);
    element.setAttribute(QStringLiteral("isQuestionary"), flag(test->questionary));
    element.setAttribute(QStringLiteral("isTimeLimited"), flag(test->isTimeLimited));
    element.setAttribute(QStringLiteral("endPointAddress"), test->endPointAddress);
    element.setAttribute(QStringLiteral("elapsedTime"), QString::number(test->elapsedTime));
    element.setAttribute(QStringLiteral("shufling"), flag(test->shufling));
    element.setAttribute(QStringLiteral("tries"), QString::number(test->tries));
    element.setAttribute(QStringLiteral("accuracy"), QString::number(test->accuracy));
    element.appendChild(
        textElement(doc, QStringLiteral("Description"), test->description, test->descriptionIsFormatted()));
    return element;
}

QDomElement PxTestXmlWriter::questionElement(QDomDocument &doc, const PxAbstractQuestion *question,
                                             Media &copies)
{
    QDomElement element = doc.createElement(QStringLiteral("Question"));
    element.setAttribute(QStringLiteral("number"), QString::number(question->number));
    element.setAttribute(QStringLiteral("type"), QString::number(question->type));
    element.setAttribute(QStringLiteral("rightNotification"), question->rightNotification);
    element.setAttribute(QStringLiteral("wrongNotification"), question->wrongNotification);
    // A question gets one of the two attributes at most: with both paths set, the picture is
    // written and the object is neither copied nor named.
    if (!question->picturePath.isEmpty())
        element.setAttribute(QStringLiteral("picturePath"), media(question->picturePath, copies));
    else if (!question->objectPath.isEmpty())
        element.setAttribute(QStringLiteral("objectPath"), media(question->objectPath, copies));
    element.setAttribute(QStringLiteral("shufling"), flag(question->shufling));
    element.setAttribute(QStringLiteral("tries"), QString::number(question->tries));
    element.setAttribute(QStringLiteral("score"), QString::number(question->score));
    element.setAttribute(QStringLiteral("passingScore"), QString::number(question->passingScore));
    // A bar follows each label, the last one too: "algebra" and "easy" give "algebra|easy|".
    // Without labels the attribute is written empty.
    QString labels;
    for (const QString &label : question->labels)
        labels += label + QLatin1Char('|');
    element.setAttribute(QStringLiteral("labels"), labels);
    element.appendChild(textElement(doc, QStringLiteral("Text"), question->name, question->nameIsFormatted()));
    // Passes the question element itself, because the answers add attributes to it as well as
    // children after the text.
    addAnswers(doc, element, question, copies);
    return element;
}

PxAnswerRecord PxTestXmlWriter::recordOf(const PxAbstractAnswer *answer)
{
    PxAnswerRecord record;
    record.number = answer->number;
    record.text = answer->text;
    record.picturePath = answer->picturePath;
    record.objectPath = answer->objectPath;
    record.checked = answer->checked;
    // The cast gives null for other kinds of answer, whose record then keeps its default score;
    // digit below works the same way.
    if (const auto *multy = qobject_cast<const PxAnswerMultyItem *>(answer))
        record.scoreValue = multy->scoreValue;
    if (const auto *numeric = qobject_cast<const PxAnswerNumberItem *>(answer))
        record.digit = numeric->digit;
    return record;
}

// A question never shown since it was read still holds its answers as records.
QList<PxAnswerRecord> PxTestXmlWriter::answerRecords(const PxAbstractQuestion *question)
{
    // An empty list here means either that the answers are widgets by now or that there are none;
    // both cases fall through to the loop.
    if (!question->deferredAnswers().isEmpty())
        return question->deferredAnswers();
    QList<PxAnswerRecord> records;
    for (const PxAbstractAnswer *answer : question->answers)
        records.append(recordOf(answer));
    return records;
}

QString PxTestXmlWriter::answerText(int questionType, const PxAnswerRecord &answer)
{
    switch (questionType) {
    case 0:
    case 1:
    case 3:
    case 5:
        return answer.text;
    case 2:
        return QString::number(answer.digit);
    case 6:
        return QLatin1String("");
    default:
        // Null, unlike an empty string, tells addAnswers() to put no text node into the element.
        return QString();
    }
}

qint64 PxTestXmlWriter::textLength(const PxTestItem *test, const PxAbstractQuestion *withoutTextOf,
                                   bool numbersAtWidest)
{
    // The lower bound printed in decimal stands for the widest number. Should the upper bound ever
    // print longer, this has to use that one instead.
    const int widestNumber = QString::number(PxTestValues::Number.min).size();
    qint64 length = 0;
    for (const PxAbstractQuestion *question : test->questions) {
        // Leaves out the question's own text but still counts its answers: a text of 20 characters
        // with two answers of 5 adds 30, or 10 when it is the one left out.
        if (question != withoutTextOf)
            length += question->name.size();
        const QList<PxAnswerRecord> answers = answerRecords(question);
        for (const PxAnswerRecord &answer : answers) {
            // Counts the same width whatever number is there now, so the result does not change
            // while such an answer is edited.
            if (numbersAtWidest && question->type == 2)
                length += widestNumber;
            else
                length += answerText(question->type, answer).size();
        }
    }
    return length;
}

// Makes the answer elements and, along the way, the attribute of the question that sums up what is
// right. That attribute is set again at each answer and setAttribute() replaces the old value, so
// the last pass counts. A question without answers gets no such attribute.
void PxTestXmlWriter::addAnswers(QDomDocument &doc, QDomElement &questionElement,
                                 const PxAbstractQuestion *question, Media &copies)
{
    int checkedNumber = 0;
    QString scoreList;
    QString textList;
    const QList<PxAnswerRecord> answers = answerRecords(question);
    for (const PxAnswerRecord &answer : answers) {
        QDomElement element = answerElement(doc, answer, copies);
        const QString text = answerText(question->type, answer);
        if (!text.isNull())
            appendText(doc, element, text);
        switch (question->type) {
        case 0:
        case 5:
            // With answers 1, 2 and 3 and the second checked, correctAnswer is set to 0, then 2,
            // then 2. It stays 0 when none is checked, and the last one wins when several are.
            if (answer.checked)
                checkedNumber = answer.number;
            questionElement.setAttribute(QStringLiteral("correctAnswer"), QString::number(checkedNumber));
            break;
        case 1:
            element.setAttribute(QStringLiteral("score"), QString::number(answer.scoreValue));
            // Each score ends with a semicolon, in the order of the answers: 5 and 0 give "5;" and
            // then "5;0;".
            scoreList += QString::number(answer.scoreValue) + QLatin1Char(';');
            questionElement.setAttribute(QStringLiteral("scoreList"), scoreList);
            break;
        case 2:
            questionElement.setAttribute(QStringLiteral("correctList"), text);
            break;
        case 3:
            // Grows in the same way: answers "a" and "b" end as "a;b;".
            textList += answer.text + QLatin1Char(';');
            questionElement.setAttribute(QStringLiteral("correctList"), textList);
            break;
        default:
            break;
        }
        questionElement.appendChild(element);
    }
}

// An answer names its files in "picture" and "object", where a question uses "picturePath" and
// "objectPath". An answer with neither path gets neither attribute.
QDomElement PxTestXmlWriter::answerElement(QDomDocument &doc, const PxAnswerRecord &answer, Media &copies)
{
    QDomElement element = doc.createElement(QStringLiteral("Answer"));
    if (!answer.picturePath.isEmpty()) {
        element.setAttribute(QStringLiteral("picture"), media(answer.picturePath, copies));
        element.setAttribute(QStringLiteral("object"), answer.objectPath);
    } else if (!answer.objectPath.isEmpty()) {
        // picturePath is empty in this branch, so the attribute is written empty to keep the pair
        // together.
        element.setAttribute(QStringLiteral("picture"), answer.picturePath);
        element.setAttribute(QStringLiteral("object"), media(answer.objectPath, copies));
    }
    // This is the answer's own number, not its position in the list; correctAnswer on the question
    // refers to it.
    element.setAttribute(QStringLiteral("number"), QString::number(answer.number));
    return element;
}
