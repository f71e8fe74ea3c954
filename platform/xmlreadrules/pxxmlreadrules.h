#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlInputSource>

// What every XML reader of this suite demands of a text before it builds a tree
// of it. The tree builder recurses once per level of nesting and keeps every
// node, and internal entities multiply whatever they hold, so a small hostile
// file could overflow the stack or fill the memory. The text is measured as the
// builder will see it, entities expanded, and refused beyond the bounds.
namespace PxXmlReadRules {

const int MaxDepth = 256;
// Elements, attributes, texts, comments, instructions and character sections.
const qint64 MaxNodes = 500000;
// Bytes of a file, or characters of a text with its entities expanded.
const qint64 MaxBytes = qint64(16) * 1024 * 1024;

// The bounds a text is measured against; a reader may set its own.
struct Bounds
{
    int maxDepth = MaxDepth;
    qint64 maxNodes = MaxNodes;
    qint64 maxBytes = MaxBytes;
};

inline const QLoggingCategory &category()
{
    static const QLoggingCategory logging("px.xml");
    return logging;
}

inline QString tooLarge()
{
    return QStringLiteral("XML not read: it is larger than %1 bytes").arg(MaxBytes);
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
    explicit Scanner(const Bounds &bounds) : m_bounds(bounds) {}

    QString refusal(const QString &text)
    {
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

    bool refuse(const QString &why)
    {
        if (m_refusal.isEmpty())
            m_refusal = why;
        return false;
    }

    bool notUnderstood()
    {
        return refuse(QStringLiteral("XML not read: its document type or an entity is not understood"));
    }

    bool add(Cost *cost, qint64 nodes, qint64 chars, int depth)
    {
        cost->nodes += nodes;
        cost->chars += chars;
        cost->depth = qMax(cost->depth, depth);
        if (cost->depth > m_bounds.maxDepth)
            return refuse(QStringLiteral("XML not read: it nests deeper than %1 levels").arg(m_bounds.maxDepth));
        if (cost->nodes > m_bounds.maxNodes)
            return refuse(QStringLiteral("XML not read: it holds more than %1 elements, attributes and other nodes")
                              .arg(m_bounds.maxNodes));
        if (cost->chars > m_bounds.maxBytes)
            return refuse(QStringLiteral("XML not read: it is larger than %1 bytes").arg(m_bounds.maxBytes));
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
                ++attributes;
            } else if (c == QLatin1Char('>')) {
                break;
            }
            ++j;
        }
        const bool empty = j > *i + 1 && j < n && text.at(j - 1) == QLatin1Char('/');
        *i = j + 1;
        const bool ok = add(cost, 1 + attributes, 0, *depth);
        if (empty)
            --*depth;
        return ok;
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
        return add(cost, entity.nodes, entity.chars, depth + entity.depth);
    }

    bool entityCost(const QString &name, const QString &value, Cost *cost)
    {
        const auto known = m_costs.constFind(name);
        if (known != m_costs.constEnd()) {
            *cost = *known;
            return true;
        }
        if (m_expanding.contains(name))
            return refuse(QStringLiteral("XML not read: entity %1 refers to itself").arg(name));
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
    // replacement text is kept, the first declaration of a name counting.
    bool declaration(const QString &text, int *i)
    {
        const int n = text.size();
        int j = *i + 2;
        int literals = 0;
        int literalStart = 0;
        QString literal;
        QChar quote;
        for (; j < n; ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == QLatin1Char('%') && j + 1 < n && isNameChar(text.at(j + 1)))
                    return notUnderstood();
                if (c == quote) {
                    quote = QChar();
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
        if (!head.startsWith(QLatin1String("<!ENTITY")))
            return true;
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        const QStringList words = head.split(spaces, Qt::SkipEmptyParts);
        // Parameter ("%") and external ("SYSTEM", "PUBLIC") entities keep no text here.
        if (words.size() < 3 || words.at(1) == QLatin1String("%") || literals != 1 || !isQuote(words.at(2).at(0)))
            return true;
        if (!m_values.contains(words.at(1)))
            m_values.insert(words.at(1), withCharacters(literal));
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
    QHash<QString, QString> m_values;
    QHash<QString, Cost> m_costs;
    QSet<QString> m_expanding;
    QString m_refusal;
};

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

inline bool refuse(const QString &why, const QString &origin, QString *errorMsg, int *errorLine, int *errorColumn)
{
    if (origin.isEmpty())
        qCWarning(category()).noquote() << why;
    else
        qCWarning(category()).noquote() << origin + QStringLiteral(": ") + why;
    if (errorMsg)
        *errorMsg = why;
    if (errorLine)
        *errorLine = 0;
    if (errorColumn)
        *errorColumn = 0;
    return false;
}

// The tree is built from the very text that was measured.
inline bool build(QDomDocument &doc, QXmlInputSource &source, bool namespaceProcessing, const QString &origin,
                  QString *errorMsg, int *errorLine, int *errorColumn);

QT_WARNING_POP

} // namespace Detail

// Why a text, decoded as the tree builder decodes it, may not be built into a
// tree; empty when it may.
inline QString refusal(const QString &text, const Bounds &bounds = Bounds())
{
    if (text.size() > bounds.maxBytes)
        return QStringLiteral("XML not read: it is larger than %1 bytes").arg(bounds.maxBytes);
    return Detail::Scanner(bounds).refusal(text);
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

inline bool Detail::build(QDomDocument &doc, QXmlInputSource &source, bool namespaceProcessing,
                          const QString &origin, QString *errorMsg, int *errorLine, int *errorColumn)
{
    const QString why = refusal(source.data());
    if (!why.isEmpty())
        return refuse(why, origin, errorMsg, errorLine, errorColumn);
    return doc.setContent(&source, namespaceProcessing, errorMsg, errorLine, errorColumn);
}

// QDomDocument::setContent for texts from elsewhere: a text beyond the bounds is
// refused before any tree is built, with the reason in errorMsg and a warning.
inline bool setContent(QDomDocument &doc, const QByteArray &bytes, bool namespaceProcessing = false,
                       QString *errorMsg = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr,
                       const QString &origin = QString())
{
    if (bytes.size() > MaxBytes)
        return Detail::refuse(tooLarge(), origin, errorMsg, errorLine, errorColumn);
    QXmlInputSource source;
    source.setData(bytes);
    return Detail::build(doc, source, namespaceProcessing, origin, errorMsg, errorLine, errorColumn);
}

// The device's bytes, at most one beyond the bounds: enough to tell it is too large.
// A device of known size is read into a buffer of that size, not of the bounds'.
inline QByteArray readBounded(QIODevice *device)
{
    const qint64 most = MaxBytes + 1;
    const qint64 left = device->isSequential() ? 0 : device->size() - device->pos();
    return device->read(left > 0 && left < most ? left + 1 : most);
}

// Reads no more of the device than the bounds allow; a file is named in the warning.
inline bool setContent(QDomDocument &doc, QIODevice *device, bool namespaceProcessing = false,
                       QString *errorMsg = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr)
{
    auto *file = qobject_cast<QFile *>(device);
    const QString origin = file ? file->fileName() : QString();
    return setContent(doc, readBounded(device), namespaceProcessing, errorMsg, errorLine, errorColumn, origin);
}

// An encoding declaration of the text is ignored, as QDomDocument ignores it.
inline bool setContent(QDomDocument &doc, const QString &text, bool namespaceProcessing = false,
                       QString *errorMsg = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr)
{
    if (text.size() > MaxBytes)
        return Detail::refuse(tooLarge(), QString(), errorMsg, errorLine, errorColumn);
    QXmlInputSource source;
    source.setData(text);
    return Detail::build(doc, source, namespaceProcessing, QString(), errorMsg, errorLine, errorColumn);
}

QT_WARNING_POP

} // namespace PxXmlReadRules
