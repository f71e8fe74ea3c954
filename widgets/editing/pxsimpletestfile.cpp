#include "pxsimpletestfile.h"
#include "pxwidgetslogging.h"
#include "pxtesttreereader.h"
#include "pxxmlchars.h"
#include <QBuffer>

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
    for (QDomElement a = element.firstChildElement(QStringLiteral("Answer")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("Answer"))) {
        PxSimpleTestAnswer answer;
        answer.text = a.text();
        answer.correct = number(a, "correct", "0");
        question.answers.append(answer);
    }
    return question;
}

} // namespace

QString PxSimpleTestFile::toXml(const PxSimpleTest &test)
{
    QDomDocument doc(QStringLiteral("TestDocument"));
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
    return doc.toString(1);
}

bool PxSimpleTestFile::readsBack(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDomDocument doc;
    PxTestTreeReader reader((QStringList()));
    return reader.read(&buffer, &doc) == PxTestTreeReader::Read;
}

bool PxSimpleTestFile::write(const PxSimpleTest &test, const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    qCDebug(pxWidgets) << fileName;
    // No character XML can't hold is written, and what is written must read back.
    const QByteArray bytes = PxXmlChars::cleaned(toXml(test)).toUtf8();
    if (!readsBack(bytes))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PxSimpleTestFile::read(const QString &fileName, PxSimpleTest *test)
{
    QFile file(fileName);
    if (!test || !file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return false;
    QDomDocument doc;
    PxTestTreeReader reader((QStringList()));
    const PxTestTreeReader::Result read = reader.read(&file, &doc);
    file.close();
    if (read == PxTestTreeReader::Refused)
        qCWarning(pxWidgets).noquote() << fileName + QStringLiteral(": ") + reader.errorText();
    if (read != PxTestTreeReader::Read)
        return false;

    const QDomElement root = doc.documentElement();
    PxSimpleTest result;
    result.name = attribute(root, "name", "test");
    result.weight = number(root, "weight", "1");
    result.description = textOf(root.firstChildElement(QStringLiteral("Description")));
    const QDomElement questions = root.firstChildElement(QStringLiteral("Questions"));
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question")))
        result.questions.append(readQuestion(q));
    *test = result;
    return true;
}
