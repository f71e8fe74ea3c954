#pragma once

#include <QDomElement>
#include <QString>

// Sizes no teacher's test reaches. A test beyond them would keep a program busy
// for minutes building its widgets and laying out its texts, so every reader
// refuses it whole before building anything.
namespace PxTestLimits {

const int MaxQuestions = 500;
const int MaxAnswers = 100;            // of one question
const int MaxTestAnswers = 2500;       // of all questions together
const int MaxTextLength = 10000;       // characters of a question's or an answer's text
const int MaxNameLength = 1000;        // characters of a test's or a question's name
const int MaxDescriptionLength = 10000;
const int MaxTestText = 1000000;       // characters of all question and answer texts together

namespace Detail {

inline QString tooMany(const char *what, int limit)
{
    return QStringLiteral("Test not read: more than %1 %2").arg(limit).arg(QLatin1String(what));
}

inline QString tooLong(const char *what, int limit)
{
    return QStringLiteral("Test not read: %1 longer than %2 characters").arg(QLatin1String(what)).arg(limit);
}

// What a test holds so far, counted on question by question.
struct Totals
{
    int answers = 0;
    qint64 text = 0;
};

inline QString textRefusal(int length, const char *what, Totals *totals)
{
    if (length > MaxTextLength)
        return tooLong(what, MaxTextLength);
    totals->text += length;
    if (totals->text > MaxTestText)
        return tooLong("the texts of the test together", MaxTestText);
    return QString();
}

inline QString questionRefusal(const QDomElement &question, Totals *totals)
{
    if (question.attribute(QStringLiteral("name")).size() > MaxNameLength)
        return tooLong("a question's name", MaxNameLength);
    const QString why = textRefusal(question.firstChildElement(QStringLiteral("Text")).text().size(),
                                    "a question's text", totals);
    if (!why.isEmpty())
        return why;
    int own = 0;
    for (QDomElement a = question.firstChildElement(QStringLiteral("Answer")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("Answer"))) {
        if (++own > MaxAnswers)
            return tooMany("answers in a question", MaxAnswers);
        if (++totals->answers > MaxTestAnswers)
            return tooMany("answers in a test", MaxTestAnswers);
        const QString answerWhy = textRefusal(a.text().size(), "an answer's text", totals);
        if (!answerWhy.isEmpty())
            return answerWhy;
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
    Detail::Totals totals;
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question"))) {
        if (++count > MaxQuestions)
            return Detail::tooMany("questions", MaxQuestions);
        const QString why = Detail::questionRefusal(q, &totals);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

} // namespace PxTestLimits
