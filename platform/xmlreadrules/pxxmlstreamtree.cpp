#include "pxxmlstreamtree.h"

#include <QStringRef>
#include <QVector>
#include <QXmlStreamReader>
#include "pxxmlshapefilter.h"

// One reading of a text into a tree: the tokens of the stream reader made into nodes,
// and what the tree holds counted as it grows.
class PxXmlStreamTree::Builder
{
public:
    Builder(const PxXmlStreamTree &tree, QXmlStreamReader *reader, const PxXmlShapeFilter *filter)
        : m_tree(tree), m_reader(reader), m_filter(filter)
    {
        m_held.append(0);
    }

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

    QDomDocument document() const { return m_doc; }
    PxXmlRefusal refusal() const { return m_refusal; }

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

    // Nodes the tree holds: of each open element, the document's first, and of all. A
    // piece is what was counted since the last piece was handed over.
    bool hold(Result *result, qint64 nodes)
    {
        m_nodes += nodes;
        m_holding += nodes;
        m_held.last() += nodes;
        const PxXmlReadRules::Bounds &bounds = m_tree.m_bounds;
        if (m_holding > bounds.maxTreeNodes)
            m_refusal = PxXmlRefusal(PxXmlRefusal::TooManyNodes, bounds.maxTreeNodes);
        else if (m_tree.m_handler && m_nodes - m_released > bounds.maxPieceNodes)
            m_refusal = PxXmlRefusal(PxXmlRefusal::TooManyNodes, bounds.maxPieceNodes);
        else
            return true;
        *result = Refused;
        return false;
    }

    bool endElement(Result *result)
    {
        const QDomNode element = m_parent;
        m_parent = m_parent.parentNode();
        const qint64 nodes = m_held.takeLast();
        m_held.last() += nodes;
        return handOver(element, m_held.size() - 1, nodes, result);
    }

    // Hands a complete node whose parent stands at depth to the handler, if any wants
    // it; nodes: what it holds.
    bool handOver(const QDomNode &node, int depth, qint64 nodes, Result *result)
    {
        if (!m_tree.m_handler || depth != m_tree.m_handlerDepth)
            return true;
        m_released = m_nodes;
        const bool more = m_tree.m_handler(node);
        m_parent.removeChild(node);
        if (m_tree.m_pieces == PiecesLeave) {
            m_holding -= nodes;
            m_held.last() -= nodes;
        }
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
            || m_filter->declaresItsOwn() || m_hasDocumentType || !m_doc.isNull())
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

    bool startElement(Result *result)
    {
        if (m_doc.isNull())
            makeDocument();
        const QXmlStreamAttributes attributes = m_reader->attributes();
        m_held.append(0);
        if (!hold(result, 1 + attributes.size()))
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
            return true;
        if (!hold(result, 1))
            return false;
        const QString value = text.toString();
        const QDomNode node = m_parent.appendChild(m_reader->isCDATA() ? QDomNode(m_doc.createCDATASection(value))
                                                                      : QDomNode(m_doc.createTextNode(value)));
        return handOver(node, m_held.size() - 1, 1, result);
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
        if (!hold(result, 1))
            return false;
        if (m_doc.isNull()) {
            m_prolog.append({m_reader->tokenType(), target, data});
            return true;
        }
        const QDomNode node = m_parent.appendChild(comment ? QDomNode(m_doc.createComment(data))
                                                           : QDomNode(m_doc.createProcessingInstruction(target, data)));
        return handOver(node, m_held.size() - 1, 1, result);
    }

    bool entityReference(Result *result)
    {
        if (m_doc.isNull() || !hold(result, 1))
            return false;
        const QDomNode node = m_parent.appendChild(m_doc.createEntityReference(m_reader->name().toString()));
        return handOver(node, m_held.size() - 1, 1, result);
    }

    const PxXmlStreamTree &m_tree;
    QXmlStreamReader *m_reader;
    const PxXmlShapeFilter *m_filter;
    QDomDocument m_doc;
    QDomNode m_parent;
    QVector<PrologNode> m_prolog;
    bool m_hasDocumentType = false;
    QString m_typeName;
    QString m_publicId;
    QString m_systemId;
    Names m_names;
    QVector<qint64> m_held; // nodes held under each open element, the document's first
    qint64 m_holding = 0;   // nodes the tree holds
    qint64 m_nodes = 0;     // nodes made
    qint64 m_released = 0;  // nodes made up to the last piece handed over
    PxXmlRefusal m_refusal;
};

PxXmlStreamTree::PxXmlStreamTree(const PxXmlReadRules::Bounds &bounds) : m_bounds(bounds) {}

PxXmlStreamTree::~PxXmlStreamTree() = default;

void PxXmlStreamTree::setHandler(int depth, const Handler &handler, Pieces pieces)
{
    m_handlerDepth = depth;
    m_handler = handler;
    m_pieces = pieces;
}

PxXmlStreamTree::Result PxXmlStreamTree::read(QIODevice *device, QDomDocument *doc)
{
    m_refusal = PxXmlRefusal();
    PxXmlShapeFilter filter(device, m_bounds);
    QXmlStreamReader reader(&filter);
    Builder builder(*this, &reader, &filter);
    Result result = Unread;
    bool done = false;
    while (!done) {
        reader.readNext();
        if (reader.hasError())
            break;
        done = !builder.take(&result);
    }
    if (result == Refused) {
        m_refusal = builder.refusal();
    } else if (result != Stopped && !filter.refusal().isNull()) {
        // A handler that stopped the reading may have stopped before what the filter refused.
        m_refusal = filter.refusal();
        result = Refused;
    } else if (result == Built && filter.isUnsure()) {
        result = Unread;
    }
    if (result == Built)
        *doc = builder.document();
    return result;
}
