#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTextCodec>
#include <QXmlInputSource>
#include <QXmlStreamReader>
#include "pxxmlreadbounds.h"
#include "pxxmlrefusal.h"
#include "pxxmlshape.h"
#include "pxxmlshapefilter.h"
#include "pxxmlstreamtree.h"

// What every XML reader of this suite demands of a text before it builds a tree
// of it. The tree builder recurses once per level of nesting and keeps every
// node, and internal entities multiply whatever they hold, so a small hostile
// file could overflow the stack or fill the memory. The text is measured as the
// builder will see it, entities expanded, and refused beyond the bounds, which
// grow with the text's own size (pxxmlreadbounds.h).
namespace PxXmlReadRules {

inline const QLoggingCategory &category()
{
    static const QLoggingCategory logging("px.xml");
    return logging;
}

inline QString tooLarge()
{
    return PxXmlRefusal(PxXmlRefusal::TooLarge, MaxBytes).text();
}

namespace Detail {

// What a stretch of content makes in the tree.
struct Cost
{
    qint64 nodes = 0;
    qint64 chars = 0;
    int depth = 0; // deepest nesting below the stretch's own level
};

inline bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(':') || c == QLatin1Char('-')
           || c == QLatin1Char('.') || c.unicode() > 0x7f;
}

inline bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// A tokenizer that knows just enough XML to bound what the tree builder makes of
// a text: where it is unsure it counts more, never less.
class Scanner
{
public:
    Scanner() = default;
    // shapeMeasured: the text's shape kept its bounds when its bytes were measured.
    explicit Scanner(const Bounds &bounds, bool shapeMeasured = false)
        : m_bounds(bounds), m_shapeMeasured(shapeMeasured)
    {
    }

    PxXmlRefusal refusal(const QString &text)
    {
        if (text.size() > m_bounds.maxBytes)
            return PxXmlRefusal(PxXmlRefusal::TooLarge, m_bounds.maxBytes);
        PxXmlShape shape(m_bounds);
        if (!m_shapeMeasured && !shape.take(text.constData(), text.size()))
            return shape.refusal();
        Cost total;
        scanContent(text, true, &total);
        return m_refusal;
    }

private:
    // Index just past the next `what` at or after from; the end when there is none.
    static int skipPast(const QString &text, int from, const char *what)
    {
        const int at = text.indexOf(QLatin1String(what), from);
        return at < 0 ? text.size() : at + int(qstrlen(what));
    }

    static bool at(const QString &text, int i, const char *what)
    {
        return text.midRef(i, int(qstrlen(what))) == QLatin1String(what);
    }

    bool refuse(const PxXmlRefusal &why)
    {
        if (m_refusal.isNull())
            m_refusal = why;
        return false;
    }

    bool notUnderstood() { return refuse(PxXmlRefusal(PxXmlRefusal::NotUnderstood, 0)); }

    bool add(Cost *cost, qint64 nodes, qint64 chars, int depth)
    {
        cost->nodes += nodes;
        cost->chars += chars;
        cost->depth = qMax(cost->depth, depth);
        if (cost->depth > m_bounds.maxDepth)
            return refuse(PxXmlRefusal(PxXmlRefusal::TooDeep, m_bounds.maxDepth));
        if (cost->nodes > m_bounds.maxNodes)
            return refuse(PxXmlRefusal(PxXmlRefusal::TooManyNodes, m_bounds.maxNodes));
        if (cost->chars > m_bounds.maxBytes)
            return refuse(PxXmlRefusal(PxXmlRefusal::ExpandsTooFar, m_bounds.maxBytes));
        return true;
    }

    // Tags, texts, references and the rest of element content; in the document
    // itself also its type with the internal entity declarations.
    bool scanContent(const QString &text, bool document, Cost *cost)
    {
        int depth = 0;
        int i = 0;
        bool inText = false;
        const int n = text.size();
        while (i < n) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('&')) {
                if (!reference(text, &i, depth, cost))
                    return false;
                continue;
            }
            if (c != QLatin1Char('<')) {
                inText = inText || !c.isSpace();
                ++i;
                continue;
            }
            bool ok = !inText || add(cost, 1, 0, depth);
            inText = false;
            if (!ok) {
            } else if (at(text, i, "<!--")) {
                i = skipPast(text, i + 4, "-->");
                ok = add(cost, 1, 0, depth);
            } else if (at(text, i, "<![CDATA[")) {
                i = skipPast(text, i + 9, "]]>");
                ok = add(cost, 1, 0, depth);
            } else if (at(text, i, "<?")) {
                i = skipPast(text, i + 2, "?>");
                ok = add(cost, 1, 0, depth);
            } else if (document && at(text, i, "<!DOCTYPE")) {
                ok = doctype(text, &i);
            } else if (at(text, i, "</")) {
                i = skipPast(text, i + 2, ">");
                --depth;
            } else {
                ok = startTag(text, &i, &depth, cost);
            }
            if (!ok)
                return false;
            // An entity must close what it opens; an end tag of the document
            // beyond its start tags is an error the builder stops at.
            if (depth < 0 && !document)
                return notUnderstood();
            depth = qMax(depth, 0);
        }
        if (!document && depth != 0)
            return notUnderstood();
        return add(cost, inText ? 1 : 0, n, 0);
    }

    bool startTag(const QString &text, int *i, int *depth, Cost *cost)
    {
        ++*depth;
        qint64 attributes = 0;
        QChar quote;
        int j = *i + 1;
        const int n = text.size();
        while (j < n) {
            const QChar c = text.at(j);
            if (!quote.isNull() && c == QLatin1Char('&')) {
                if (!reference(text, &j, *depth, cost))
                    return false;
                continue;
            }
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (isQuote(c)) {
                quote = c;
            } else if (c == QLatin1Char('=')) {
                if (++attributes > m_bounds.maxAttributes)
                    return refuse(PxXmlRefusal(PxXmlRefusal::TooManyAttributes, m_bounds.maxAttributes));
            } else if (c == QLatin1Char('>')) {
                break;
            }
            ++j;
        }
        const bool empty = j > *i + 1 && j < n && text.at(j - 1) == QLatin1Char('/');
        const Cost defaults = defaultsOf(text, *i + 1);
        *i = j + 1;
        const bool ok = expand(defaults) && add(cost, 1 + attributes + defaults.nodes, defaults.chars, *depth);
        if (empty)
            --*depth;
        return ok;
    }

    // What the declared default attributes of the element named at from add to it.
    Cost defaultsOf(const QString &text, int from) const
    {
        if (m_defaults.isEmpty())
            return Cost();
        int end = from;
        while (end < text.size() && isNameChar(text.at(end)))
            ++end;
        return m_defaults.value(text.mid(from, end - from));
    }

    // A reference in content or in an attribute value; i moves past it.
    bool reference(const QString &text, int *i, int depth, Cost *cost)
    {
        const int start = *i + 1;
        int end = start;
        while (end < text.size() && end - start < 256 && isNameChar(text.at(end)))
            ++end;
        if (end == start || end >= text.size() || text.at(end) != QLatin1Char(';')) {
            ++*i;
            return true;
        }
        const QString name = text.mid(start, end - start);
        *i = end + 1;
        const auto value = m_values.constFind(name);
        if (value == m_values.constEnd())
            return add(cost, 1, 1, depth);
        Cost entity;
        if (!entityCost(name, *value, &entity))
            return false;
        return expand(entity) && add(cost, entity.nodes, entity.chars, depth + entity.depth);
    }

    // What the uses of entities and default attributes in the document add, against
    // bounds of their own; uses within an entity count in that entity's cost.
    bool expand(const Cost &expansion)
    {
        if (!m_expanding.isEmpty())
            return true;
        m_expanded.nodes += expansion.nodes;
        m_expanded.chars += expansion.chars;
        if (m_expanded.nodes > m_bounds.maxEntityNodes)
            return refuse(PxXmlRefusal(PxXmlRefusal::TooManyNodes, m_bounds.maxEntityNodes));
        if (m_expanded.chars > m_bounds.maxEntityChars)
            return refuse(PxXmlRefusal(PxXmlRefusal::ExpandsTooFar, m_bounds.maxEntityChars));
        return true;
    }

    bool entityCost(const QString &name, const QString &value, Cost *cost)
    {
        const auto known = m_costs.constFind(name);
        if (known != m_costs.constEnd()) {
            *cost = *known;
            return true;
        }
        if (m_expanding.contains(name))
            return refuse(PxXmlRefusal(PxXmlRefusal::SelfReference, 0, name));
        m_expanding.insert(name);
        const bool ok = add(cost, 1, 0, 0) && scanContent(value, false, cost);
        m_expanding.remove(name);
        m_costs.insert(name, *cost);
        return ok;
    }

    // Skips "<!DOCTYPE ... [subset]>", keeping the internal general entities.
    bool doctype(const QString &text, int *i)
    {
        const int n = text.size();
        int j = *i + 9;
        QChar quote;
        for (; j < n; ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (isQuote(c)) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                *i = j + 1;
                return true;
            } else if (c == QLatin1Char('[')) {
                break;
            }
        }
        *i = j + 1;
        if (!subset(text, i))
            return false;
        *i = skipPast(text, *i, ">");
        return true;
    }

    bool subset(const QString &text, int *i)
    {
        const int n = text.size();
        while (*i < n) {
            const QChar c = text.at(*i);
            if (c.isSpace()) {
                ++*i;
            } else if (c == QLatin1Char(']')) {
                ++*i;
                return true;
            } else if (at(text, *i, "<!--")) {
                *i = skipPast(text, *i + 4, "-->");
            } else if (at(text, *i, "<?")) {
                *i = skipPast(text, *i + 2, "?>");
            } else if (at(text, *i, "<!")) {
                if (!declaration(text, i))
                    return false;
            } else {
                // Parameter entity references, or anything a parser stops at.
                return notUnderstood();
            }
        }
        return true;
    }

    // One "<!...>" declaration of the subset; an internal general entity's
    // replacement text is kept, the first declaration of a name counting. The
    // literals of an attribute list declaration may each be a default that a
    // builder adds to every element of that name.
    bool declaration(const QString &text, int *i)
    {
        const int n = text.size();
        int j = *i + 2;
        int literals = 0;
        int literalStart = 0;
        qint64 literalChars = 0;
        bool referenceInLiteral = false;
        QString literal;
        QChar quote;
        for (; j < n; ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == QLatin1Char('%') && j + 1 < n && isNameChar(text.at(j + 1)))
                    return notUnderstood();
                referenceInLiteral = referenceInLiteral || c == QLatin1Char('&');
                if (c == quote) {
                    quote = QChar();
                    literalChars += j - literalStart;
                    if (++literals == 1)
                        literal = text.mid(literalStart, j - literalStart);
                }
            } else if (isQuote(c)) {
                quote = c;
                literalStart = j + 1;
            } else if (c == QLatin1Char('%') && j + 1 < n && isNameChar(text.at(j + 1))) {
                return notUnderstood();
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
        const QString head = text.mid(*i, j - *i);
        *i = j + 1;
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        const QStringList words = head.split(spaces, Qt::SkipEmptyParts);
        if (head.startsWith(QLatin1String("<!ATTLIST")))
            return attributeList(words, literals, literalChars, referenceInLiteral);
        if (!head.startsWith(QLatin1String("<!ENTITY")))
            return true;
        // Parameter ("%") and external ("SYSTEM", "PUBLIC") entities keep no text here.
        if (words.size() < 3 || words.at(1) == QLatin1String("%") || literals != 1 || !isQuote(words.at(2).at(0)))
            return true;
        if (!m_values.contains(words.at(1)))
            m_values.insert(words.at(1), withCharacters(literal));
        return true;
    }

    bool attributeList(const QStringList &words, int literals, qint64 chars, bool references)
    {
        if (references)
            return notUnderstood(); // defaults that expand entities in every element
        if (words.size() < 2 || literals == 0)
            return true;
        Cost &defaults = m_defaults[words.at(1)];
        defaults.nodes += literals;
        defaults.chars += chars;
        return true;
    }

    // The literal with its character references replaced, as a declared entity's
    // text is kept: "&#60;" is markup once the entity is used.
    static QString withCharacters(const QString &literal)
    {
        QString out;
        int i = 0;
        while (i < literal.size()) {
            if (literal.midRef(i, 2) == QLatin1String("&#")) {
                int end = i + 2;
                while (end < literal.size() && end - i < 12 && literal.at(end).isLetterOrNumber())
                    ++end;
                const QStringRef digits = literal.midRef(i + 2, end - i - 2);
                bool ok = false;
                const uint code = digits.startsWith(QLatin1Char('x')) ? digits.mid(1).toUInt(&ok, 16)
                                                                      : digits.toUInt(&ok, 10);
                if (ok && end < literal.size() && literal.at(end) == QLatin1Char(';')) {
                    out += QString::fromUcs4(&code, 1);
                    i = end + 1;
                    continue;
                }
            }
            out += literal.at(i++);
        }
        return out;
    }

    Bounds m_bounds;
    bool m_shapeMeasured = false;
    QHash<QString, QString> m_values;
    QHash<QString, Cost> m_costs;
    QSet<QString> m_expanding;
    QHash<QString, Cost> m_defaults; // what declared default attributes add to an element
    Cost m_expanded;                 // what entities and default attributes add to the document
    PxXmlRefusal m_refusal;
};

inline bool refuse(const PxXmlRefusal &why, const QString &origin, PxXmlRefusal *refusal, QString *errorMsg,
                   int *errorLine, int *errorColumn)
{
    if (origin.isEmpty())
        qCWarning(category()).noquote() << why.text();
    else
        qCWarning(category()).noquote() << origin + QStringLiteral(": ") + why.text();
    if (refusal)
        *refusal = why;
    if (errorMsg)
        *errorMsg = why.text();
    if (errorLine)
        *errorLine = 0;
    if (errorColumn)
        *errorColumn = 0;
    return false;
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// The older builder makes the tree of the very text that was measured.
inline bool build(QDomDocument &doc, QXmlInputSource &source, const Bounds &bounds, bool namespaceProcessing,
                  const QString &origin, QString *errorMsg, int *errorLine, int *errorColumn)
{
    const PxXmlRefusal why = Scanner(bounds).refusal(source.data());
    if (!why.isNull())
        return refuse(why, origin, nullptr, errorMsg, errorLine, errorColumn);
    return doc.setContent(&source, namespaceProcessing, errorMsg, errorLine, errorColumn);
}

// The text decoded and measured whole, then built by a stream reader as readTree
// builds it, else by the older builder.
inline bool buildDecoded(QDomDocument &doc, const QByteArray &bytes, const Bounds &bounds, bool shapeMeasured,
                         const QString &origin, PxXmlRefusal *refusal, QString *errorMsg, int *errorLine,
                         int *errorColumn)
{
    QXmlInputSource source;
    source.setData(bytes);
    const PxXmlRefusal why = Scanner(bounds, shapeMeasured).refusal(source.data());
    if (!why.isNull())
        return refuse(why, origin, refusal, errorMsg, errorLine, errorColumn);
    QXmlStreamReader reader(source.data());
    if (doc.setContent(&reader, false))
        return true;
    doc.clear();
    return doc.setContent(&source, false, errorMsg, errorLine, errorColumn);
}

QT_WARNING_POP

} // namespace Detail

namespace Detail {

// Whether the document type at the start of the text has an internal subset
// ("<!DOCTYPE name [...]>"). A start the head does not hold whole counts as one.
inline bool declaresItsOwn(const QByteArray &head)
{
    const QTextCodec *codec = QTextCodec::codecForUtfText(head, QTextCodec::codecForName("UTF-8"));
    const QString text = codec->toUnicode(head);
    int i = 0;
    for (;;) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        const char *end = text.midRef(i).startsWith(QLatin1String("<?"))     ? "?>"
                          : text.midRef(i).startsWith(QLatin1String("<!--")) ? "-->"
                                                                              : nullptr;
        if (!end)
            break;
        const int at = text.indexOf(QLatin1String(end), i + 2);
        if (at < 0)
            return true;
        i = at + int(qstrlen(end));
    }
    if (!text.midRef(i).startsWith(QLatin1String("<!DOCTYPE")))
        return false;
    bool unfinished = false;
    return PxXmlStreamTree::hasInternalSubset(text.midRef(i + 9), &unfinished) || unfinished;
}

// How much of a text's start declaresItsOwn looks at.
const int DeclarationsHead = 64 * 1024;

} // namespace Detail

// Why a text of size bytes that starts with head may not be read for what its document
// type declares (MaxDeclaringBytes); null when it may.
inline PxXmlRefusal refusalOfDeclarations(const QByteArray &head, qint64 size)
{
    if (size <= MaxDeclaringBytes || !Detail::declaresItsOwn(head.left(Detail::DeclarationsHead)))
        return PxXmlRefusal();
    return PxXmlRefusal(PxXmlRefusal::DeclaresTooLarge, MaxDeclaringBytes);
}

// Why a text, decoded as the tree builder decodes it, may not be built into a tree
// within the bounds; null when it may.
inline PxXmlRefusal refusalOf(const QString &text, const Bounds &bounds)
{
    return Detail::Scanner(bounds).refusal(text);
}

// The same reason for the log; empty when the text may be built.
inline QString refusal(const QString &text, const Bounds &bounds)
{
    return refusalOf(text, bounds).text();
}

// Measured against the bounds of the text's own size.
inline QString refusal(const QString &text)
{
    return refusal(text, boundsFor(text.size()));
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// QDomDocument::setContent for texts from elsewhere: a text beyond the bounds of its
// size is refused before any tree is built, with the reason in errorMsg and a warning.
inline bool setContent(QDomDocument &doc, const QByteArray &bytes, bool namespaceProcessing = false,
                       QString *errorMsg = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr,
                       const QString &origin = QString())
{
    if (bytes.size() > MaxTextBytes)
        return Detail::refuse(PxXmlRefusal(PxXmlRefusal::TooLarge, MaxTextBytes), origin, nullptr, errorMsg,
                              errorLine, errorColumn);
    const PxXmlRefusal declared = refusalOfDeclarations(bytes, bytes.size());
    if (!declared.isNull())
        return Detail::refuse(declared, origin, nullptr, errorMsg, errorLine, errorColumn);
    QXmlInputSource source;
    source.setData(bytes);
    return Detail::build(doc, source, boundsFor(bytes.size()), namespaceProcessing, origin, errorMsg, errorLine,
                         errorColumn);
}

// The device's bytes, at most one beyond limit: enough to tell it is too large. A
// device of known size is read into a buffer of that size, a sequential one piece by
// piece.
inline QByteArray readBounded(QIODevice *device, qint64 limit = MaxTextBytes)
{
    const qint64 most = limit + 1;
    const qint64 left = device->isSequential() ? 0 : device->size() - device->pos();
    if (left > 0)
        return device->read(qMin(left + 1, most));
    QByteArray bytes;
    const qint64 piece = 1024 * 1024;
    while (bytes.size() < most) {
        const QByteArray next = device->read(qMin(piece, most - bytes.size()));
        if (next.isEmpty() && !device->waitForReadyRead(0))
            break;
        bytes += next;
    }
    return bytes;
}

namespace Detail {

// A device of known size beyond the largest text is not read at all.
inline bool isTooLarge(QIODevice *device)
{
    return !device->isSequential() && device->size() - device->pos() > MaxTextBytes;
}

inline QString originOf(QIODevice *device)
{
    auto *file = qobject_cast<QFile *>(device);
    return file ? file->fileName() : QString();
}

} // namespace Detail

// Why the device's text, from its position to its end, breaks the bounds of its shape
// (PxXmlShape), measured as it is read, piece by piece; the position is kept. A text
// whose encoding the measure cannot follow is not understood.
inline PxXmlRefusal refusalOfShape(QIODevice *device)
{
    const qint64 start = device->pos();
    bool unsure = false;
    const PxXmlRefusal why =
        PxXmlShapeFilter::measure(device, boundsFor(device->isSequential() ? 0 : device->size() - start), &unsure);
    if (!device->isSequential())
        device->seek(start);
    return unsure && why.isNull() ? PxXmlRefusal(PxXmlRefusal::NotUnderstood, 0) : why;
}

inline PxXmlRefusal refusalOfShape(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return refusalOfShape(&buffer);
}

// Reads no more of the device than the bounds allow; a file is named in the warning. A
// text beyond the bounds of its shape is refused before it is read whole.
inline bool setContent(QDomDocument &doc, QIODevice *device, bool namespaceProcessing = false,
                       QString *errorMsg = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr)
{
    if (Detail::isTooLarge(device))
        return Detail::refuse(PxXmlRefusal(PxXmlRefusal::TooLarge, MaxTextBytes), Detail::originOf(device), nullptr,
                              errorMsg, errorLine, errorColumn);
    if (!device->isSequential()) {
        const PxXmlRefusal declared =
            refusalOfDeclarations(device->peek(Detail::DeclarationsHead), device->size() - device->pos());
        if (!declared.isNull())
            return Detail::refuse(declared, Detail::originOf(device), nullptr, errorMsg, errorLine, errorColumn);
        // An encoding the measure cannot follow is measured once decoded, by setContent.
        const PxXmlRefusal why = refusalOfShape(device);
        if (!why.isNull() && why.kind() != PxXmlRefusal::NotUnderstood)
            return Detail::refuse(why, Detail::originOf(device), nullptr, errorMsg, errorLine, errorColumn);
    }
    return setContent(doc, readBounded(device), namespaceProcessing, errorMsg, errorLine, errorColumn,
                      Detail::originOf(device));
}

// An encoding declaration of the text is ignored, as QDomDocument ignores it.
inline bool setContent(QDomDocument &doc, const QString &text, bool namespaceProcessing = false,
                       QString *errorMsg = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr)
{
    if (text.size() > MaxTextBytes)
        return Detail::refuse(PxXmlRefusal(PxXmlRefusal::TooLarge, MaxTextBytes), QString(), nullptr, errorMsg,
                              errorLine, errorColumn);
    const PxXmlRefusal declared =
        refusalOfDeclarations(text.left(Detail::DeclarationsHead).toUtf8(), text.size());
    if (!declared.isNull())
        return Detail::refuse(declared, QString(), nullptr, errorMsg, errorLine, errorColumn);
    QXmlInputSource source;
    source.setData(text);
    return Detail::build(doc, source, boundsFor(text.size()), namespaceProcessing, QString(), errorMsg, errorLine,
                         errorColumn);
}

QT_WARNING_POP

// The tree QDomDocument::setContent makes of a QXmlStreamReader over the device's text,
// built and measured against the bounds of the text's size in one pass over its bytes.
// A text the stream reader stops at (an undeclared entity, say), or whose document type
// declares anything of its own, is decoded and measured whole first, then built by the
// stream reader, else by the older builder. A refusal tells why in refusal, errorMsg
// and the log; a text that is not well-formed gives errorMsg and the line.
inline bool readTree(QDomDocument &doc, QIODevice *device, const QString &origin = QString(),
                     PxXmlRefusal *refusal = nullptr, QString *errorMsg = nullptr, int *errorLine = nullptr,
                     int *errorColumn = nullptr)
{
    if (origin.isEmpty() && !Detail::originOf(device).isEmpty())
        return readTree(doc, device, Detail::originOf(device), refusal, errorMsg, errorLine, errorColumn);
    if (device->isSequential()) {
        QByteArray bytes = readBounded(device);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return readTree(doc, &buffer, origin, refusal, errorMsg, errorLine, errorColumn);
    }
    const qint64 start = device->pos();
    const qint64 size = device->size() - start;
    if (Detail::isTooLarge(device))
        return Detail::refuse(PxXmlRefusal(PxXmlRefusal::TooLarge, MaxTextBytes), origin, refusal, errorMsg,
                              errorLine, errorColumn);
    const Bounds bounds = boundsFor(size);
    PxXmlStreamTree tree(bounds);
    switch (tree.read(device, &doc)) {
    case PxXmlStreamTree::Built:
        return true;
    case PxXmlStreamTree::Refused:
        return Detail::refuse(tree.refusal(), origin, refusal, errorMsg, errorLine, errorColumn);
    case PxXmlStreamTree::Unread:
    case PxXmlStreamTree::Stopped:
        break;
    }
    if (!device->seek(start))
        return Detail::refuse(PxXmlRefusal(PxXmlRefusal::NotUnderstood, 0), origin, refusal, errorMsg, errorLine,
                              errorColumn);
    const PxXmlRefusal declared = refusalOfDeclarations(device->peek(Detail::DeclarationsHead), size);
    if (!declared.isNull())
        return Detail::refuse(declared, origin, refusal, errorMsg, errorLine, errorColumn);
    // The stream reader may have stopped early: the shape is measured to the end as the
    // bytes stream by before the text is decoded whole.
    const PxXmlRefusal shape = refusalOfShape(device);
    if (!shape.isNull() && shape.kind() != PxXmlRefusal::NotUnderstood)
        return Detail::refuse(shape, origin, refusal, errorMsg, errorLine, errorColumn);
    return Detail::buildDecoded(doc, device->read(size), bounds, shape.isNull(), origin, refusal, errorMsg, errorLine,
                                errorColumn);
}

// Reads the device's text piece by piece: each node whose parent stands at depth is
// handed to handler once complete and leaves the tree (PxXmlStreamTree::setHandler);
// rest gets what stays. The text is measured against the bounds of its size as it is
// read, and a refusal tells why in refusal and the log. Unread or Stopped: the caller
// reads the text whole instead, with readTree.
inline PxXmlStreamTree::Result readPieces(QIODevice *device, int depth, const PxXmlStreamTree::Handler &handler,
                                          QDomDocument *rest, PxXmlRefusal *refusal = nullptr)
{
    const QString origin = Detail::originOf(device);
    if (Detail::isTooLarge(device)) {
        Detail::refuse(PxXmlRefusal(PxXmlRefusal::TooLarge, MaxTextBytes), origin, refusal, nullptr, nullptr,
                       nullptr);
        return PxXmlStreamTree::Refused;
    }
    if (device->isSequential())
        return PxXmlStreamTree::Unread;
    PxXmlStreamTree tree(boundsFor(device->size() - device->pos()));
    tree.setHandler(depth, handler);
    const PxXmlStreamTree::Result result = tree.read(device, rest);
    if (result == PxXmlStreamTree::Refused)
        Detail::refuse(tree.refusal(), origin, refusal, nullptr, nullptr, nullptr);
    return result;
}

// Hands the name of each start tag at depth (1: the document element) to handler, in
// order, without building any tree; false from handler stops the reading (Stopped). The
// text is measured as it is read: its shape (PxXmlShape) and its nesting and nodes
// against the bounds of its size; a refusal tells why in refusal and the log. Unread: the
// stream reader stopped at the text or its encoding could not be followed.
inline PxXmlStreamTree::Result readStartTags(QIODevice *device, int depth,
                                             const std::function<bool(const QString &name)> &handler,
                                             PxXmlRefusal *refusal = nullptr)
{
    const QString origin = Detail::originOf(device);
    if (Detail::isTooLarge(device)) {
        Detail::refuse(PxXmlRefusal(PxXmlRefusal::TooLarge, MaxTextBytes), origin, refusal, nullptr, nullptr,
                       nullptr);
        return PxXmlStreamTree::Refused;
    }
    const Bounds bounds = boundsFor(device->isSequential() ? MaxTextBytes : device->size() - device->pos());
    PxXmlShapeFilter filter(device, bounds);
    QXmlStreamReader reader(&filter);
    int level = 0;
    qint64 nodes = 0;
    PxXmlRefusal why;
    PxXmlStreamTree::Result result = PxXmlStreamTree::Unread;
    while (result == PxXmlStreamTree::Unread && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++level;
            nodes += 1 + reader.attributes().size();
            if (level == depth && !handler(reader.qualifiedName().toString()))
                result = PxXmlStreamTree::Stopped;
        } else if (token == QXmlStreamReader::EndElement) {
            --level;
        } else if (token == QXmlStreamReader::EndDocument) {
            result = PxXmlStreamTree::Built;
        } else if (token == QXmlStreamReader::DTD && !reader.entityDeclarations().isEmpty()) {
            break; // its entities could make what the measure does not see
        } else if (token != QXmlStreamReader::Invalid) {
            ++nodes;
        }
        if (level > bounds.maxDepth)
            why = PxXmlRefusal(PxXmlRefusal::TooDeep, bounds.maxDepth);
        else if (nodes > bounds.maxNodes)
            why = PxXmlRefusal(PxXmlRefusal::TooManyNodes, bounds.maxNodes);
        if (!why.isNull())
            break;
    }
    if (why.isNull() && result != PxXmlStreamTree::Stopped)
        why = filter.refusal();
    if (why.isNull())
        return filter.isUnsure() ? PxXmlStreamTree::Unread : result;
    Detail::refuse(why, origin, refusal, nullptr, nullptr, nullptr);
    return PxXmlStreamTree::Refused;
}

inline bool readTree(QDomDocument &doc, const QByteArray &bytes, const QString &origin = QString(),
                     PxXmlRefusal *refusal = nullptr, QString *errorMsg = nullptr, int *errorLine = nullptr,
                     int *errorColumn = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readTree(doc, &buffer, origin, refusal, errorMsg, errorLine, errorColumn);
}

} // namespace PxXmlReadRules
