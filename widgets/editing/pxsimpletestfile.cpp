/*
 * Converts a PxSimpleTest to XML and back, and replaces a file only when the new bytes read back
 * as the same test. write() cleans the texts, builds the XML, parses it again and compares the two
 * tests field by field before it opens the target. testOf() turns a parsed document into a test
 * both for read() and for that check, so the two agree on defaults and missing elements. A writer
 * given to setWriter() takes the place of toXml(), and its output goes through the same check.
 */
#include "pxsimpletestfile.h"
#include "pxwidgetslogging.h"
#include "pxtesttreereader.h"
#include "pxxmlchars.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

namespace {

QString attribute(const QDomElement &element, const char *name, const char *defaultValue)
{
    return element.attribute(QLatin1String(name), QLatin1String(defaultValue));
}

// Text that is no number reads as 0.
int number(const QDomElement &element, const char *name, const char *defaultValue)
{
    // The default applies only to a missing attribute: with default 1, no weight gives 1, but a
    // weight of "abc" gives 0.
    return attribute(element, name, defaultValue).toInt(nullptr, 10);
}

// The element's text, an empty (not null) text when it has none, null when it is missing.
QString textOf(const QDomElement &element)
{
    if (element.isNull())
        return QString();
    const QString text = element.text();
    return text.isNull() ? QStringLiteral("") : text;
}

QDomElement textElement(QDomDocument &doc, const QString &name, const QString &text)
{
    QDomElement element = doc.createElement(name);
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    return element;
}

PxSimpleTestQuestion readQuestion(const QDomElement &element)
{
    PxSimpleTestQuestion question;
    question.name = attribute(element, "name", "question");
    question.type = number(element, "type", "0");
    question.weight = number(element, "weight", "1");
    question.text = textOf(element.firstChildElement(QStringLiteral("Text")));
    // Only direct children named Answer are visited, in file order; other elements between them
    // are skipped.
    for (QDomElement a = element.firstChildElement(QStringLiteral("Answer")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("Answer"))) {
        PxSimpleTestAnswer answer;
        answer.text = a.text();
        answer.correct = number(a, "correct", "0");
        question.answers.append(answer);
    }
    return question;
}

PxSimpleTestFile::Writer &substituteWriter()
{
    // One writer for the whole program, created on first use. While it is empty, write() uses
    // toXml().
    static PxSimpleTestFile::Writer writer;
    return writer;
}

QString translated(const char *text)
{
    return QCoreApplication::translate("PxSimpleTestFile", text);
}

// The test as its file holds it: without the characters a file can't hold.
PxSimpleTest held(PxSimpleTest test)
{
    // The test came in by value, so the caller's copy keeps its characters.
    test.name = PxXmlChars::cleaned(test.name);
    test.description = PxXmlChars::cleaned(test.description);
    for (PxSimpleTestQuestion &question : test.questions) {
        question.name = PxXmlChars::cleaned(question.name);
        question.text = PxXmlChars::cleaned(question.text);
        for (PxSimpleTestAnswer &answer : question.answers)
            answer.text = PxXmlChars::cleaned(answer.text);
    }
    return test;
}

// Whether an element's text reads back as meant: one of blanks alone (any character
// QChar::isSpace() tells) makes no node when read, so it reads back as none.
bool sameText(const QString &meant, const QString &read)
{
    // The first character that is not a space decides for an exact comparison, so "a " must come
    // back as "a ". Two blanks, or no text at all, match only an empty text.
    for (const QChar c : meant) {
        if (!c.isSpace())
            return meant == read;
    }
    return read.isEmpty();
}

// What differs between a question meant and the one read back, for the user; empty when nothing.
QString questionDifference(const PxSimpleTestQuestion &meant, const PxSimpleTestQuestion &read, int number)
{
    // The name is an attribute, where blanks alone survive reading, so it is compared exactly;
    // only element text goes through sameText().
    if (meant.name != read.name || !sameText(meant.text, read.text) || meant.type != read.type
        || meant.weight != read.weight)
        return translated(QT_TRANSLATE_NOOP("PxSimpleTestFile", "Question %1 reads back changed.")).arg(number);
    // Must come before the loop, which uses the same index in both lists.
    if (meant.answers.size() != read.answers.size())
        return translated(QT_TRANSLATE_NOOP("PxSimpleTestFile", "Question %1 reads back with another number of answers: %2, not %3."))
            .arg(number)
            .arg(read.answers.size())
            .arg(meant.answers.size());
    for (int i = 0; i < meant.answers.size(); ++i) {
        if (!sameText(meant.answers.at(i).text, read.answers.at(i).text)
            || meant.answers.at(i).correct != read.answers.at(i).correct)
            return translated(QT_TRANSLATE_NOOP("PxSimpleTestFile", "Answer %1 of question %2 reads back changed."))
                .arg(i + 1)
                .arg(number);
    }
    return QString();
}

// What differs between a test meant and the one read back, for the user; empty when nothing.
QString testDifference(const PxSimpleTest &meant, const PxSimpleTest &read)
{
    if (meant.name != read.name || !sameText(meant.description, read.description)
        || meant.weight != read.weight)
        return translated(QT_TRANSLATE_NOOP("PxSimpleTestFile", "The test's name, description or pass mark reads back changed."));
    // Equal sizes are needed before the loop below indexes both lists. Only the first difference
    // found is reported, with questions counted from 1.
    if (meant.questions.size() != read.questions.size())
        return translated(QT_TRANSLATE_NOOP("PxSimpleTestFile", "The file holds another number of questions: %1, not %2."))
            .arg(read.questions.size())
            .arg(meant.questions.size());
    for (int i = 0; i < meant.questions.size(); ++i) {
        const QString why = questionDifference(meant.questions.at(i), read.questions.at(i), i + 1);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

} // namespace

void PxSimpleTestFile::setWriter(const Writer &writer)
{
    // Setting an empty writer brings toXml() back.
    substituteWriter() = writer;
}

QString PxSimpleTestFile::toXml(const PxSimpleTest &test)
{
    QDomDocument doc(QStringLiteral("TestDocument"));
    // The declared encoding has to match the toUtf8() call in write().
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("Test"));
    root.setAttribute(QStringLiteral("name"), test.name);
    root.setAttribute(QStringLiteral("weight"), QString::number(test.weight, 10));
    doc.appendChild(root);
    root.appendChild(textElement(doc, QStringLiteral("Description"), test.description));

    QDomElement questions = doc.createElement(QStringLiteral("Questions"));
    for (const PxSimpleTestQuestion &q : test.questions) {
        QDomElement question = doc.createElement(QStringLiteral("Question"));
        question.setAttribute(QStringLiteral("name"), q.name);
        question.setAttribute(QStringLiteral("type"), QString::number(q.type, 10));
        question.setAttribute(QStringLiteral("weight"), QString::number(q.weight, 10));
        question.appendChild(textElement(doc, QStringLiteral("Text"), q.text));
        for (const PxSimpleTestAnswer &a : q.answers) {
            QDomElement answer = textElement(doc, QStringLiteral("Answer"), a.text);
            answer.setAttribute(QStringLiteral("correct"), QString::number(a.correct, 10));
            question.appendChild(answer);
        }
        questions.appendChild(question);
    }
    root.appendChild(questions);
    // Indents by one blank per level. These blanks fall between elements, which testOf() looks up
    // by name, so they do not reach the test.
    return doc.toString(1);
}

QString PxSimpleTestFile::readBackDifference(const PxSimpleTest &test, const QByteArray &bytes)
{
    // Refused as read() refuses it: beyond the test limits (which keep it well below
    // maxFileSize), or no XML.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDomDocument doc;
    PxTestTreeReader reader((QStringList()));
    const PxTestTreeReader::Result read = reader.read(&buffer, &doc);
    // A refusal is returned in the reader's own words, without the sentence that is put before the
    // other differences below.
    if (read == PxTestTreeReader::Refused)
        return reader.refusal().message();
    const QString why = read == PxTestTreeReader::Read
                            ? testDifference(test, testOf(doc))
                            : translated(QT_TRANSLATE_NOOP("PxSimpleTestFile", "The written file could not be read."));
    // An empty text means the bytes read back as the test, and write() goes on only then.
    if (why.isEmpty())
        return why;
    return translated(QT_TRANSLATE_NOOP("PxSimpleTestFile",
                                        "The saved test reads back as something else, so the file was left as it was.\n%1"))
        .arg(why);
}

bool PxSimpleTestFile::write(const PxSimpleTest &test, const QString &fileName, QString *why)
{
    // why is left untouched here and on the file errors below; it is set only when the read-back
    // check fails.
    if (fileName.isEmpty())
        return false;
    qCDebug(pxWidgets) << fileName;
    // No character XML can't hold is written, and what is written must read back as the test.
    const Writer &writer = substituteWriter();
    // Cleaned before it is written, so that an attribute's line break is written as one.
    const PxSimpleTest meant = held(test);
    // The finished XML is cleaned once more, which also covers what a substitute writer puts in.
    // The check compares with meant and not with test, so characters dropped by held() do not
    // count as a difference.
    const QByteArray bytes = PxXmlChars::cleaned(writer ? writer(meant) : toXml(meant)).toUtf8();
    const QString difference = readBackDifference(meant, bytes);
    // Done before the target is opened, so a failed check leaves an existing file as it was.
    if (!difference.isEmpty()) {
        qCWarning(pxWidgets).noquote() << fileName + QStringLiteral(": not written, what was written reads back as another test");
        if (why)
            *why = difference;
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of the target in commit(), so an
    // error on the way keeps the old content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure too, as when the disk is full.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PxSimpleTestFile::read(const QString &fileName, PxSimpleTest *test)
{
    QFile file(fileName);
    // The order matters: the size is asked only of an open file. A file of exactly maxFileSize is
    // still accepted.
    if (!test || !file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return false;
    QDomDocument doc;
    PxTestTreeReader reader((QStringList()));
    const PxTestTreeReader::Result read = reader.read(&file, &doc);
    file.close();
    // Only a refusal is logged with its reason; any other failure just returns false. In both
    // cases *test is left unchanged.
    if (read == PxTestTreeReader::Refused)
        qCWarning(pxWidgets).noquote() << fileName + QStringLiteral(": ") + reader.errorText();
    if (read != PxTestTreeReader::Read)
        return false;
    *test = testOf(doc);
    return true;
}

PxSimpleTest PxSimpleTestFile::testOf(const QDomDocument &doc)
{
    const QDomElement root = doc.documentElement();
    PxSimpleTest result;
    // The root's own tag is not checked. Without a name or weight attribute the test is called
    // "test" and has pass mark 1.
    result.name = attribute(root, "name", "test");
    result.weight = number(root, "weight", "1");
    result.description = textOf(root.firstChildElement(QStringLiteral("Description")));
    // If Questions is missing this is a null element, whose first child is null as well, so the
    // loop does not run and the test has no questions.
    const QDomElement questions = root.firstChildElement(QStringLiteral("Questions"));
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question")))
        result.questions.append(readQuestion(q));
    return result;
}
