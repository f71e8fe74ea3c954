#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QXmlDefaultHandler>
#include "pxtestlimits.h"

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// Counts a test against the test limits from the events of a parser (elements opened
// and closed, their texts), before any tree is built. It counts what
// PxTestLimits::check counts of the tree the same text makes: the first element of
// each name on the way to the test, the test's first "Description" and "Questions",
// each question's first "Text" and all its "Answer"s, texts with their markup's
// texts. A refusal here is one the tree's check makes too. As the handler of the
// parser that builds a tree of a text the stream reader leaves unread, it stops that
// parser at the first limit passed.
class PxTestLimitCounter : public QXmlDefaultHandler
{
public:
    // testPath as PxTestTreeReader takes it.
    explicit PxTestLimitCounter(const QStringList &testPath) : m_path(testPath) {}

    // The features QDomDocument gives its parser without namespace processing, so the
    // texts counted are those of its tree.
    static void prepare(QXmlSimpleReader *reader)
    {
        reader->setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
        reader->setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
        reader->setFeature(QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"), false);
    }

    bool startElement(const QString &, const QString &, const QString &qName, const QXmlAttributes &atts) override
    {
        return start(qName, atts.value(QStringLiteral("name")));
    }

    bool endElement(const QString &, const QString &, const QString &) override
    {
        end();
        return true;
    }

    bool characters(const QString &ch) override { return text(ch.size()); }

    // False once a limit is passed.
    bool start(const QString &name, const QString &nameAttribute)
    {
        Frame frame;
        frame.counted = m_frames.isEmpty() ? -1 : m_frames.last().counted;
        frame.role = roleOf(name);
        if (frame.role == Description || frame.role == QuestionText || frame.role == Answer)
            frame.counted = m_frames.size();
        m_frames.append(frame);
        return opened(frame.role, nameAttribute.size());
    }

    void end()
    {
        if (!m_frames.isEmpty())
            m_frames.removeLast();
    }

    // False once a limit is passed.
    bool text(int length)
    {
        const int at = m_frames.isEmpty() ? -1 : m_frames.last().counted;
        if (at < 0 || !m_refusal.isNull())
            return m_refusal.isNull();
        Frame &counted = m_frames[at];
        counted.length += length;
        if (counted.role == Description) {
            if (counted.length > PxTestLimits::MaxDescriptionLength)
                refuse(PxTestLimits::Refusal::Description, PxTestLimits::MaxDescriptionLength);
            return m_refusal.isNull();
        }
        if (counted.length > PxTestLimits::MaxTextLength)
            refuse(counted.role == Answer ? PxTestLimits::Refusal::AnswerText : PxTestLimits::Refusal::QuestionText,
                   PxTestLimits::MaxTextLength);
        else if ((m_text += length) > PxTestLimits::MaxTestText)
            refuse(PxTestLimits::Refusal::TestText, PxTestLimits::MaxTestText);
        return m_refusal.isNull();
    }

    PxTestLimits::Refusal refusal() const { return m_refusal; }

private:
    // Path: an element on the way to the test, level its place on the path.
    enum Role { Other, Path, Test, Description, Questions, Question, QuestionText, Answer };

    struct Frame
    {
        Role role = Other;
        int level = 0;
        int counted = -1;      // the frame whose text this element's texts add to
        QStringList firstSeen; // the names of the children that count only the first time
        int length = 0;
        int answers = 0;
    };

    Role roleOf(const QString &name)
    {
        if (m_frames.isEmpty())
            return m_path.isEmpty() ? Test : Path;
        Frame &parent = m_frames.last();
        switch (parent.role) {
        case Path:
            if (name == m_path.at(parent.level) && takeFirst(&parent, name))
                return parent.level + 1 == m_path.size() ? Test : Path;
            return Other;
        case Test:
            if ((name == QLatin1String("Description") || name == QLatin1String("Questions")) && takeFirst(&parent, name))
                return name == QLatin1String("Questions") ? Questions : Description;
            return Other;
        case Questions:
            return name == QLatin1String("Question") ? Question : Other;
        case Question:
            if (name == QLatin1String("Answer"))
                return Answer;
            return name == QLatin1String("Text") && takeFirst(&parent, name) ? QuestionText : Other;
        default:
            return Other;
        }
    }

    static bool takeFirst(Frame *parent, const QString &name)
    {
        if (parent->firstSeen.contains(name))
            return false;
        parent->firstSeen.append(name);
        return true;
    }

    bool opened(Role role, int nameLength)
    {
        using PxTestLimits::Refusal;
        Frame &frame = m_frames.last();
        if (role == Path && m_frames.size() > 1)
            frame.level = m_frames.at(m_frames.size() - 2).level + 1;
        if (role == Test && nameLength > PxTestLimits::MaxNameLength)
            refuse(Refusal::TestName, PxTestLimits::MaxNameLength);
        if (role == Question && ++m_questions > PxTestLimits::MaxQuestions)
            refuse(Refusal::Questions, PxTestLimits::MaxQuestions);
        else if (role == Question && nameLength > PxTestLimits::MaxNameLength)
            refuse(Refusal::QuestionName, PxTestLimits::MaxNameLength);
        if (role == Answer && ++m_frames[m_frames.size() - 2].answers > PxTestLimits::MaxAnswers)
            refuse(Refusal::QuestionAnswers, PxTestLimits::MaxAnswers);
        else if (role == Answer && ++m_answers > PxTestLimits::MaxTestAnswers)
            refuse(Refusal::TestAnswers, PxTestLimits::MaxTestAnswers);
        return m_refusal.isNull();
    }

    void refuse(PxTestLimits::Refusal::Kind kind, int limit)
    {
        if (m_refusal.isNull())
            m_refusal = PxTestLimits::Detail::refused(kind, limit);
    }

    QStringList m_path;
    QVector<Frame> m_frames;
    int m_questions = 0;
    int m_answers = 0;
    qint64 m_text = 0;
    PxTestLimits::Refusal m_refusal;
};

QT_WARNING_POP
