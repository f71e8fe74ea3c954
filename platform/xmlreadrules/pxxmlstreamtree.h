#pragma once

#include <QDomDocument>
#include <QIODevice>
#include <QString>
#include <QStringRef>
#include <QVector>
#include <QXmlStreamReader>
#include <functional>
#include "pxxmlreadbounds.h"
#include "pxxmlrefusal.h"
#include "pxxmlshapefilter.h"

// Builds the tree of an XML text in one pass of a stream reader over its bytes and
// measures it against the bounds as it grows: no decoded copy of the whole text, no
// second pass. The tree is the one QDomDocument::setContent makes of a QXmlStreamReader
// without namespace processing.
//
// A text whose document type holds declarations of its own is left unread: the stream
// reader expands an entity's every use into one piece of text before any of it can be
// measured, and adds declared default attributes to every element. So is a text the
// stream reader stops at (not well-formed, an entity it does not know): the caller
// reads those another way.
//
// The stream reader reads the text through a PxXmlShapeFilter: it never sees an element
// with too many attributes or children, nor a text too long, of which it would make a
// slow or large token before the tree could measure it.
//
// A reader that takes a document piece by piece sets a handler: each node whose parent
// stands at the handler's depth (1: the document element) is handed over once complete
// and then leaves the tree, so the tree never holds more than one such piece. The
// bounds still measure the whole text, and a piece may hold at most maxPieceNodes.
class PxXmlStreamTree
{
public:
    // Stopped: the handler asked to stop.
    enum Result { Built, Refused, Unread, Stopped };
    // False stops the reading.
    using Handler = std::function<bool(const QDomNode &node)>;

    explicit PxXmlStreamTree(const PxXmlReadRules::Bounds &bounds) : m_bounds(bounds) {}

    void setHandler(int depth, const Handler &handler)
    {
        m_handlerDepth = depth;
        m_handler = handler;
    }

    // Reads device to its end; doc gets the tree, less the pieces handed over, only when
    // the result is Built.
    Result read(QIODevice *device, QDomDocument *doc)
    {
        PxXmlShapeFilter filter(device, m_bounds);
        QXmlStreamReader reader(&filter);
        m_reader = &reader;
        Result result = Unread;
        bool done = false;
        while (!done) {
            reader.readNext();
            if (reader.hasError())
                break;
            done = !take(&result);
        }
        m_reader = nullptr;
        // A handler that stopped the reading may have stopped before what the filter refused.
        if (result != Refused && result != Stopped && !filter.refusal().isNull()) {
            m_refusal = filter.refusal();
            result = Refused;
        } else if (result == Built && filter.isUnsure()) {
            result = Unread;
        }
        if (result == Built)
            *doc = m_doc;
        m_doc = QDomDocument();
        m_parent = QDomNode();
        return result;
    }

    // Why the text was refused; null unless read() answered Refused.
    PxXmlRefusal refusal() const { return m_refusal; }

    // Whether a "<!DOCTYPE ...>" declaration opens an internal subset: "[" outside its
    // quoted literals, before its ">". unfinished tells that the text ended first.
    static bool hasInternalSubset(const QStringRef &declaration, bool *unfinished = nullptr)
    {
        QChar quote;
        for (const QChar c : declaration) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                return true;
            } else if (c == QLatin1Char('>')) {
                return false;
            }
        }
        if (unfinished)
            *unfinished = true;
        return false;
    }

private:
    // The nodes before the document element, kept until the document type is known.
    struct PrologNode
    {
        QXmlStreamReader::TokenType type;
        QString target;
        QString data;
    };

    // Tag and attribute names repeat: each is made into a string once and then shared.
    class Names
    {
    public:
        const QString &of(const QStringRef &name)
        {
            QString &slot = m_slots[qHash(name) % Slots];
            if (slot != name)
                slot = name.toString();
            return slot;
        }

    private:
        static const uint Slots = 251;
        QString m_slots[Slots];
    };

    // Adds one token to the tree; false when reading stops (result tells why).
    bool take(Result *result)
    {
        switch (m_reader->tokenType()) {
        case QXmlStreamReader::StartDocument:
            return startDocument();
        case QXmlStreamReader::DTD:
            return documentType();
        case QXmlStreamReader::StartElement:
            return startElement(result);
        case QXmlStreamReader::EndElement:
            return endElement(result);
        case QXmlStreamReader::Characters:
            return characters(result);
        case QXmlStreamReader::Comment:
            return other(result, QString(), m_reader->text().toString());
        case QXmlStreamReader::ProcessingInstruction:
            return other(result, m_reader->processingInstructionTarget().toString(),
                         m_reader->processingInstructionData().toString());
        case QXmlStreamReader::EntityReference:
            return entityReference(result);
        case QXmlStreamReader::EndDocument:
            *result = m_doc.isNull() ? Unread : Built;
            return false;
        default:
            return false;
        }
    }

    bool endElement(Result *result)
    {
        const QDomNode element = m_parent;
        m_parent = m_parent.parentNode();
        --m_depth;
        return handOver(element, m_depth, result);
    }

    // Hands a complete node whose parent stands at depth to the handler, if any wants it.
    bool handOver(const QDomNode &node, int depth, Result *result)
    {
        if (!m_handler || depth != m_handlerDepth)
            return true;
        m_released = m_nodes;
        const bool more = m_handler(node);
        m_parent.removeChild(node);
        if (!more)
            *result = Stopped;
        return more;
    }

    bool startDocument()
    {
        if (m_reader->documentVersion().isEmpty())
            return true;
        QString value = QStringLiteral("version='") + m_reader->documentVersion() + QLatin1Char('\'');
        if (!m_reader->documentEncoding().isEmpty())
            value += QStringLiteral(" encoding='") + m_reader->documentEncoding() + QLatin1Char('\'');
        if (m_reader->isStandaloneDocument())
            value += QStringLiteral(" standalone='yes'");
        m_prolog.append({QXmlStreamReader::ProcessingInstruction, QStringLiteral("xml"), value});
        return true;
    }

    // A document type with no declarations of its own; any other is left unread.
    bool documentType()
    {
        if (!m_reader->entityDeclarations().isEmpty() || !m_reader->notationDeclarations().isEmpty()
            || hasInternalSubset(m_reader->text()) || m_hasDocumentType || !m_doc.isNull())
            return false;
        m_hasDocumentType = true;
        m_typeName = nullable(m_reader->dtdName());
        m_publicId = nullable(m_reader->dtdPublicId());
        m_systemId = nullable(m_reader->dtdSystemId());
        return true;
    }

    static QString nullable(const QStringRef &text) { return text.isNull() ? QString() : text.toString(); }

    // The document with its type and the nodes that came before its element.
    void makeDocument()
    {
        if (!m_hasDocumentType) {
            m_doc = QDomDocument(QString());
        } else if (m_publicId.isNull() && m_systemId.isNull()) {
            m_doc = QDomDocument(m_typeName);
        } else {
            m_doc = QDomDocument(QDomImplementation().createDocumentType(m_typeName, m_publicId, m_systemId));
        }
        m_parent = m_doc;
        for (const PrologNode &node : qAsConst(m_prolog)) {
            if (node.type == QXmlStreamReader::Comment)
                m_doc.appendChild(m_doc.createComment(node.data));
            else
                m_doc.appendChild(m_doc.createProcessingInstruction(node.target, node.data));
        }
        m_prolog.clear();
    }

    bool count(Result *result, qint64 nodes, qint64 chars)
    {
        m_nodes += nodes;
        m_chars += chars;
        if (m_depth > m_bounds.maxDepth)
            m_refusal = PxXmlRefusal(PxXmlRefusal::TooDeep, m_bounds.maxDepth);
        else if (m_nodes > m_bounds.maxNodes)
            m_refusal = PxXmlRefusal(PxXmlRefusal::TooManyNodes, m_bounds.maxNodes);
        else if (m_handler && m_nodes - m_released > m_bounds.maxPieceNodes)
            m_refusal = PxXmlRefusal(PxXmlRefusal::TooManyNodes, m_bounds.maxPieceNodes);
        else if (m_chars > m_bounds.maxBytes)
            m_refusal = PxXmlRefusal(PxXmlRefusal::ExpandsTooFar, m_bounds.maxBytes);
        else
            return true;
        *result = Refused;
        return false;
    }

    bool startElement(Result *result)
    {
        if (m_doc.isNull())
            makeDocument();
        ++m_depth;
        const QXmlStreamAttributes attributes = m_reader->attributes();
        qint64 chars = 0;
        for (const QXmlStreamAttribute &attribute : attributes)
            chars += attribute.value().size();
        if (!count(result, 1 + attributes.size(), chars))
            return false;
        QDomElement element = m_doc.createElement(m_names.of(m_reader->qualifiedName()));
        for (const QXmlStreamAttribute &attribute : attributes)
            element.setAttribute(m_names.of(attribute.qualifiedName()), nullable(attribute.value()));
        m_parent.appendChild(element);
        m_parent = element;
        return true;
    }

    // Text of blanks alone makes no node, as in QDomDocument's own reading.
    bool characters(Result *result)
    {
        const QStringRef text = m_reader->text();
        if (m_reader->isWhitespace() || isBlank(text))
            return count(result, 0, text.size());
        if (!count(result, 1, text.size()))
            return false;
        const QString value = text.toString();
        const QDomNode node = m_parent.appendChild(m_reader->isCDATA() ? QDomNode(m_doc.createCDATASection(value))
                                                                      : QDomNode(m_doc.createTextNode(value)));
        return handOver(node, m_depth, result);
    }

    static bool isBlank(const QStringRef &text)
    {
        for (const QChar c : text) {
            if (!c.isSpace())
                return false;
        }
        return true;
    }

    // A comment (no target) or a processing instruction.
    bool other(Result *result, const QString &target, const QString &data)
    {
        const bool comment = m_reader->tokenType() == QXmlStreamReader::Comment;
        if (!count(result, 1, target.size() + data.size()))
            return false;
        if (m_doc.isNull()) {
            m_prolog.append({m_reader->tokenType(), target, data});
            return true;
        }
        const QDomNode node = m_parent.appendChild(comment ? QDomNode(m_doc.createComment(data))
                                                           : QDomNode(m_doc.createProcessingInstruction(target, data)));
        return handOver(node, m_depth, result);
    }

    bool entityReference(Result *result)
    {
        if (m_doc.isNull() || !count(result, 1, m_reader->name().size()))
            return false;
        const QDomNode node = m_parent.appendChild(m_doc.createEntityReference(m_reader->name().toString()));
        return handOver(node, m_depth, result);
    }

    PxXmlReadRules::Bounds m_bounds;
    int m_handlerDepth = 0;
    Handler m_handler;
    QXmlStreamReader *m_reader = nullptr;
    QDomDocument m_doc;
    QDomNode m_parent;
    QVector<PrologNode> m_prolog;
    bool m_hasDocumentType = false;
    QString m_typeName;
    QString m_publicId;
    QString m_systemId;
    Names m_names;
    int m_depth = 0;
    qint64 m_nodes = 0;
    qint64 m_released = 0; // nodes counted up to the last piece handed over
    qint64 m_chars = 0;
    PxXmlRefusal m_refusal;
};
