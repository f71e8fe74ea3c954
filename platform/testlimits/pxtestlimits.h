#pragma once

#include <QCoreApplication>
#include <QDomElement>
#include <QString>

// Sizes no teacher's test reaches. A test beyond them would keep a program busy
// for minutes building its widgets and laying out its texts, so every reader
// refuses it whole before building anything. The test-authoring program keeps
// a test within them as it is typed, so what it saves always opens again.
namespace PxTestLimits {

const int MaxQuestions = 500;
const int MaxAnswers = 100;            // of one question
const int MaxTestAnswers = 2500;       // of all questions together
const int MaxTextLength = 10000;       // characters of a question's or an answer's text
const int MaxNameLength = 1000;        // characters of a test's or a question's name
const int MaxDescriptionLength = 10000;
const int MaxTestText = 1000000;       // characters of all question and answer texts together
// Characters of a question's right or wrong notification, as its line in the editor
// holds them: a longer one read from a file is cut there, as the editor shows it, so
// a test written before the line had this limit still opens.
const int MaxNotificationLength = 1000;
// Bytes of the largest "test.xml" read at all. A test at every limit above, each
// character written as its longest escape, stays well below it.
const qint64 MaxTestFileBytes = qint64(64) * 1024 * 1024;

// Which limit a test is beyond.
struct Refusal
{
    enum Kind {
        None,
        Questions,
        QuestionAnswers,
        TestAnswers,
        QuestionText,
        AnswerText,
        TestText,
        QuestionName,
        TestName,
        Description,
        FileSize
    };

    Kind kind = None;
    int limit = 0;

    bool isNull() const { return kind == None; }

    // For the log, in English: "Test not read: ...".
    QString logText() const
    {
        static const char *const what[] = {
            "", "questions", "answers in a question", "answers in a test", "a question's text",
            "an answer's text", "the texts of the test together", "a question's name",
            "the test's name", "the test's description",
        };
        if (kind == FileSize)
            return QStringLiteral("Test not read: test.xml larger than %1 bytes").arg(limit);
        switch (kind) {
        case None:
            return QString();
        case Questions:
        case QuestionAnswers:
        case TestAnswers:
            return QStringLiteral("Test not read: more than %1 %2").arg(limit).arg(QLatin1String(what[kind]));
        default:
            return QStringLiteral("Test not read: %1 longer than %2 characters")
                    .arg(QLatin1String(what[kind])).arg(limit);
        }
    }

    // For the user, in the language of the installed translations.
    QString message() const
    {
        static const char *const texts[] = {
            "",
            QT_TRANSLATE_NOOP("PxTestLimits", "The test has more than %1 questions."),
            QT_TRANSLATE_NOOP("PxTestLimits", "A question of the test has more than %1 answers."),
            QT_TRANSLATE_NOOP("PxTestLimits", "The questions of the test have more than %1 answers together."),
            QT_TRANSLATE_NOOP("PxTestLimits", "A question's text is longer than %1 characters."),
            QT_TRANSLATE_NOOP("PxTestLimits", "An answer's text is longer than %1 characters."),
            QT_TRANSLATE_NOOP("PxTestLimits", "The texts of the questions and answers are longer than %1 characters together."),
            QT_TRANSLATE_NOOP("PxTestLimits", "A question's name is longer than %1 characters."),
            QT_TRANSLATE_NOOP("PxTestLimits", "The test's name is longer than %1 characters."),
            QT_TRANSLATE_NOOP("PxTestLimits", "The test's description is longer than %1 characters."),
            QT_TRANSLATE_NOOP("PxTestLimits", "The test file is larger than %1 MB."),
        };
        if (kind == None)
            return QString();
        if (kind == FileSize)
            return QCoreApplication::translate("PxTestLimits", texts[kind]).arg(limit / (1024 * 1024));
        return QCoreApplication::translate("PxTestLimits", texts[kind]).arg(limit);
    }
};

// A notification read from a file, as the editor's line shows it.
inline QString notification(const QString &text)
{
    return text.left(MaxNotificationLength);
}

namespace Detail {

// What a test holds so far, counted on question by question.
struct Totals
{
    int answers = 0;
    qint64 text = 0;
};

inline Refusal refused(Refusal::Kind kind, int limit)
{
    Refusal refusal;
    refusal.kind = kind;
    refusal.limit = limit;
    return refusal;
}

inline Refusal textRefusal(int length, Refusal::Kind kind, Totals *totals)
{
    if (length > MaxTextLength)
        return refused(kind, MaxTextLength);
    totals->text += length;
    if (totals->text > MaxTestText)
        return refused(Refusal::TestText, MaxTestText);
    return Refusal();
}

inline Refusal questionRefusal(const QDomElement &question, Totals *totals)
{
    if (question.attribute(QStringLiteral("name")).size() > MaxNameLength)
        return refused(Refusal::QuestionName, MaxNameLength);
    const Refusal why = textRefusal(question.firstChildElement(QStringLiteral("Text")).text().size(),
                                    Refusal::QuestionText, totals);
    if (!why.isNull())
        return why;
    int own = 0;
    for (QDomElement a = question.firstChildElement(QStringLiteral("Answer")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("Answer"))) {
        if (++own > MaxAnswers)
            return refused(Refusal::QuestionAnswers, MaxAnswers);
        if (++totals->answers > MaxTestAnswers)
            return refused(Refusal::TestAnswers, MaxTestAnswers);
        const Refusal answerWhy = textRefusal(a.text().size(), Refusal::AnswerText, totals);
        if (!answerWhy.isNull())
            return answerWhy;
    }
    return Refusal();
}

} // namespace Detail

// Which limit the "Test" element of a test file is beyond; null when it is
// within them all. Both test formats share the shape read here: the test's
// name, its "Description", and "Questions" of "Question"s, each with a "Text"
// and "Answer"s.
inline Refusal check(const QDomElement &test)
{
    if (test.attribute(QStringLiteral("name")).size() > MaxNameLength)
        return Detail::refused(Refusal::TestName, MaxNameLength);
    if (test.firstChildElement(QStringLiteral("Description")).text().size() > MaxDescriptionLength)
        return Detail::refused(Refusal::Description, MaxDescriptionLength);
    const QDomElement questions = test.firstChildElement(QStringLiteral("Questions"));
    int count = 0;
    Detail::Totals totals;
    for (QDomElement q = questions.firstChildElement(QStringLiteral("Question")); !q.isNull();
         q = q.nextSiblingElement(QStringLiteral("Question"))) {
        if (++count > MaxQuestions)
            return Detail::refused(Refusal::Questions, MaxQuestions);
        const Refusal why = Detail::questionRefusal(q, &totals);
        if (!why.isNull())
            return why;
    }
    return Refusal();
}

// Whether a "test.xml" of this many bytes is beyond the limits: a larger one is
// refused unread.
inline Refusal fileRefusal(qint64 bytes)
{
    return bytes > MaxTestFileBytes ? Detail::refused(Refusal::FileSize, int(MaxTestFileBytes)) : Refusal();
}

// Why the "Test" element is beyond the limits, for the log; empty when it is
// within them.
inline QString refusal(const QDomElement &test)
{
    return check(test).logText();
}

} // namespace PxTestLimits
