#pragma once

#include <QDomElement>
#include <QString>

// Sizes no teacher's test reaches. A test beyond them would keep a program busy
// for minutes building its widgets and laying out its texts, so every reader
// refuses it whole before building anything.
namespace PxTestLimits {

const int MaxQuestions = 1000;
const int MaxAnswers = 100;            // of one question
const int MaxTextLength = 10000;       // characters of a question's or an answer's text
const int MaxNameLength = 1000;        // characters of a test's or a question's name
const int MaxDescriptionLength = 10000;

namespace Detail {

inline QString tooMany(const char *what, int limit)
{
    return QStringLiteral("Test not read: more than %1 %2").arg(limit).arg(QLatin1String(what));
}

inline QString tooLong(const char *what, int limit)
{
    return QStringLiteral("Test not read: %1 longer than %2 characters").arg(QLatin1String(what)).arg(limit);
}

inline QString questionRefusal(const QDomElement &question)
{
    if (question.attribute(QStringLiteral("name")).size() > MaxNameLength)
        return tooLong("a question's name", MaxNameLength);
    if (question.firstChildElement(QStringLiteral("Text")).text().size() > MaxTextLength)
        return tooLong("a question's text", MaxTextLength);
    int answers = 0;
    for (QDomElement a = question.firstChildElement(QStringLiteral("Answer")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("Answer"))) {
        if (++answers > MaxAnswers)
            return tooMany("answers in a question", MaxAnswers);
        if (a.text().size() > MaxTextLength)
            return tooLong("an answer's text", MaxTextLength);
    }
    return QString();
}

} // namespace Detail

// Why the "Test" element of a test file is beyond the limits; empty when it is
// within them. Both test formats share the shape read here: the test's name,
// its "Description", and "Questions" of "Question"s, each with a "Text" and
// "Answer"s.
inline QString refusal(const QDomElement &test)
{
    if (test.attribute(QStringLiteral("name")).size() > MaxNameLength)
        return Detail::tooLong("the test's name", MaxNameLength);
    if (test.firstChildElement(QStringLiteral("Description")).text().size() > MaxDescriptionLength)
        return Detail::tooLong("the test's description", MaxDescriptionLength);
    const QDomElement questions = test.firstChildElement(QStringLiteral("Questions"));
    int count = 0;
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question"))) {
        if (++count > MaxQuestions)
            return Detail::tooMany("questions", MaxQuestions);
        const QString why = Detail::questionRefusal(q);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

} // namespace PxTestLimits
