#pragma once

#include <QDomDocument>
#include <QIODevice>
#include <QStringList>
#include <QVector>
#include "pxtestlimitcounter.h"
#include "pxtestlimits.h"
#include "pxxmlreadrules.h"

// Reads the tree of a test file and measures the test against the test limits as
// each of its questions arrives, so a file far beyond them is refused a question past
// a limit instead of after its whole tree is built. A test within the limits gives
// the tree PxXmlReadRules::readTree gives, and the XML bounds apply as there.
class PxTestTreeReader
{
public:
    enum Result { Read, Refused, NotRead };

    // testPath: the names of the elements from the document element down to the
    // "Test" element, each the first of its name; empty when the document element
    // is the test itself.
    explicit PxTestTreeReader(const QStringList &testPath) : m_path(testPath) {}

    // Where the test stands in a "test.xml"; a simple test file's test is its
    // document element.
    static QStringList testFilePath()
    {
        return { QStringLiteral("Project"), QStringLiteral("TestObjectRow"), QStringLiteral("Test") };
    }

    // Read: doc holds the whole tree, its test within the limits (or no test at all).
    // Refused: the test is beyond a limit (refusal()). NotRead: no tree of the text
    // (errorText()).
    Result read(QIODevice *device, QDomDocument *doc)
    {
        *this = PxTestTreeReader(QStringList(m_path));
        *doc = QDomDocument();
        const qint64 start = device->pos();
        PxXmlRefusal xmlRefusal;
        QDomDocument rest;
        // The questions handed over are put back once the text is read: they stay held.
        const PxXmlStreamTree::Result streamed = PxXmlReadRules::readPieces(
            device, m_path.size() + 2, [this](const QDomNode &node) { return take(node); }, &rest, &xmlRefusal,
            PxXmlStreamTree::PiecesKept);
        switch (streamed) {
        case PxXmlStreamTree::Stopped:
            return Refused;
        case PxXmlStreamTree::Refused:
            m_xmlRefusal = xmlRefusal;
            m_error = xmlRefusal.text();
            return NotRead;
        case PxXmlStreamTree::Built:
            for (Piece &piece : m_pieces)
                piece.parent.appendChild(piece.node);
            m_pieces.clear();
            return checked(rest, doc);
        case PxXmlStreamTree::Unread:
            break;
        }
        // A text the stream reader cannot build alone (a document type with entities
        // of its own, say) is counted by the parser that builds its tree, then read
        // whole, as every reader of XML reads it.
        m_pieces.clear();
        const QString origin = PxXmlReadRules::originOf(device);
        if (!device->seek(start)) {
            m_error = QStringLiteral("XML not read");
            return NotRead;
        }
        const QByteArray bytes = PxXmlReadRules::readBounded(device);
        if (!countWhole(bytes))
            return m_refusal.isNull() ? NotRead : Refused;
        QString error;
        if (!PxXmlReadRules::readTree(rest, bytes, origin, &xmlRefusal, &error)) {
            m_xmlRefusal = xmlRefusal;
            m_error = error.isEmpty() ? QStringLiteral("XML not read") : error;
            return NotRead;
        }
        return checked(rest, doc);
    }

    // The "Test" element of a document, found by this reader's path.
    QDomElement testOf(const QDomDocument &doc) const
    {
        QDomElement element = doc.documentElement();
        for (const QString &name : m_path)
            element = element.firstChildElement(name);
        return element;
    }

    // The limit a refused test is beyond.
    PxTestLimits::Refusal refusal() const { return m_refusal; }

    // Why the text was not read or refused, in English for the log.
    QString errorText() const { return m_refusal.isNull() ? m_error : m_refusal.logText(); }

    // The bound of the XML rule a text not read crossed; null when it crossed none.
    PxXmlRefusal xmlRefusal() const { return m_xmlRefusal; }

private:
    // A node handed over by the stream, put back into its parent once the text is read.
    struct Piece
    {
        QDomNode parent;
        QDomNode node;
    };

    enum Role { Other, Description, Questions };

    // Measured against the XML bounds first, so that no entity multiplies the text
    // before the parser counts it; false when it is beyond them or beyond a limit.
    bool countWhole(const QByteArray &bytes)
    {
        const PxXmlRefusal why = PxXmlReadRules::refusalOfDecoded(bytes);
        if (!why.isNull()) {
            m_xmlRefusal = why;
            m_error = why.text();
            return false;
        }
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QXmlInputSource source;
        source.setData(bytes);
        PxTestLimitCounter counter(m_path);
        QXmlSimpleReader parser;
        PxTestLimitCounter::prepare(&parser);
        parser.setContentHandler(&counter);
        parser.parse(&source, false);
        m_refusal = counter.refusal();
        QT_WARNING_POP
        return m_refusal.isNull();
    }

    Result checked(const QDomDocument &tree, QDomDocument *doc)
    {
        m_refusal = PxTestLimits::check(testOf(tree));
        if (!m_refusal.isNull())
            return Refused;
        *doc = tree;
        return Read;
    }

    // A child of a child of an element standing where a test may stand; false stops
    // the reading at the first limit passed.
    bool take(const QDomNode &node)
    {
        const QDomNode parent = node.parentNode();
        m_pieces.append({ parent, node });
        if (parent != m_parent) {
            m_parent = parent;
            m_role = roleOf(parent.toElement());
            if (!m_refusal.isNull())
                return false;
        }
        switch (m_role) {
        case Description:
            m_descriptionLength += textLength(node);
            if (m_descriptionLength > PxTestLimits::MaxDescriptionLength)
                m_refusal = PxTestLimits::Detail::refused(PxTestLimits::Refusal::Description,
                                                          PxTestLimits::MaxDescriptionLength);
            break;
        case Questions:
            takeQuestion(node.toElement());
            break;
        case Other:
            break;
        }
        return m_refusal.isNull();
    }

    void takeQuestion(const QDomElement &question)
    {
        if (question.tagName() != QLatin1String("Question"))
            return;
        if (++m_questions > PxTestLimits::MaxQuestions)
            m_refusal = PxTestLimits::Detail::refused(PxTestLimits::Refusal::Questions, PxTestLimits::MaxQuestions);
        else
            m_refusal = PxTestLimits::Detail::questionRefusal(question, &m_totals);
    }

    // What the parent of handed nodes is to the test: its description, its questions
    // or nothing the limits count.
    Role roleOf(const QDomElement &parent)
    {
        const QDomNode test = parent.parentNode();
        if (test != m_candidate) {
            m_candidate = test;
            m_isTest = isTheTest(test);
            if (m_isTest && test.toElement().attribute(QStringLiteral("name")).size() > PxTestLimits::MaxNameLength)
                m_refusal = PxTestLimits::Detail::refused(PxTestLimits::Refusal::TestName,
                                                          PxTestLimits::MaxNameLength);
        }
        if (!m_isTest)
            return Other;
        if (isFirst(parent, QStringLiteral("Description")))
            return Description;
        if (isFirst(parent, QStringLiteral("Questions")))
            return Questions;
        return Other;
    }

    // Each element of the path is the first of its name, as testOf() finds them. The
    // walk back over the siblings stops at the nearest one of the same name, so the
    // whole reading walks each sibling at most once a level.
    bool isTheTest(QDomNode node) const
    {
        for (int i = m_path.size() - 1; i >= 0; --i) {
            if (!isFirst(node.toElement(), m_path.at(i)))
                return false;
            node = node.parentNode();
        }
        return node.isElement() && node.parentNode().isDocument();
    }

    static bool isFirst(const QDomElement &element, const QString &name)
    {
        return !element.isNull() && element.tagName() == name && element.previousSiblingElement(name).isNull();
    }

    // What the node adds to its parent's QDomElement::text().
    static int textLength(const QDomNode &node)
    {
        if (node.isText() || node.isCDATASection())
            return node.nodeValue().size();
        return node.isElement() ? node.toElement().text().size() : 0;
    }

    QStringList m_path;
    QVector<Piece> m_pieces;
    QDomNode m_parent;
    Role m_role = Other;
    QDomNode m_candidate;
    bool m_isTest = false;
    int m_questions = 0;
    int m_descriptionLength = 0;
    PxTestLimits::Detail::Totals m_totals;
    PxTestLimits::Refusal m_refusal;
    PxXmlRefusal m_xmlRefusal;
    QString m_error;
};
