#include "pxxmlcount.h"

#include <QRegularExpression>
#include <climits>
#include <QStringList>

namespace {

// Entities used within entities, each measured from its own text as it is first used:
// a deeper chain is no honest text's, and each level takes a little of the stack.
const int MaxEntityNesting = 64;

// The characters of the outermost start tag kept for whoever asks what it says.
const int MaxKeptTag = 64 * 1024;

bool isPredefined(const QString &name)
{
    return name == QLatin1String("amp") || name == QLatin1String("lt") || name == QLatin1String("gt")
           || name == QLatin1String("quot") || name == QLatin1String("apos");
}

// The literal with its character references replaced, as a declared entity's text is
// kept: "&#60;" is markup once the entity is used.
QString withCharacters(const QString &literal)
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
            const uint code =
                digits.startsWith(QLatin1Char('x')) ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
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

} // namespace

// What the document type declares, shared by the count of a document and those of the
// entities it uses.
struct PxXmlCount::Declarations
{
    QHash<QString, QString> values; // internal general entities' texts, the first declaration counting
    QHash<QString, Cost> costs;
    QSet<QString> expanding;
    QHash<QString, Cost> defaults; // what declared default attributes add to an element, by its name
    qint64 attributeDefinitions = 0; // each is compared with every element's name
    qint64 kept = 0;                 // characters of the declarations kept
    int longestEntity = 0;
    int longestElement = 0;
};

PxXmlCount::PxXmlCount(const PxXmlReadRules::Bounds &bounds)
    : m_bounds(bounds), m_own(new Declarations), m_declarations(m_own.get())
{
    m_open.append(Open());
}

PxXmlCount::PxXmlCount(const PxXmlReadRules::Bounds &bounds, Declarations *declarations, int nesting)
    : m_bounds(bounds), m_declarations(declarations), m_nesting(nesting)
{
    m_open.append(Open());
}

PxXmlCount::~PxXmlCount() = default;

bool PxXmlCount::refuse(PxXmlRefusal::Kind kind, qint64 bound, const QString &name)
{
    if (m_refusal.isNull())
        m_refusal = PxXmlRefusal(kind, bound, name);
    return false;
}

// A node starts under the innermost open element.
bool PxXmlCount::child()
{
    return ++m_open.last().children <= m_bounds.maxChildren
           || refuse(PxXmlRefusal::TooManyChildren, m_bounds.maxChildren);
}

bool PxXmlCount::startTag()
{
    m_reached = true;
    m_attributes = 0;
    m_prefixed = 0;
    m_declaring = 0;
    if (!child())
        return false;
    if (depth() >= m_bounds.maxDepth)
        return refuse(PxXmlRefusal::TooDeep, m_bounds.maxDepth);
    m_open.append(Open());
    Cost element;
    element.nodes = 1;
    return add(element);
}

bool PxXmlCount::attribute(PxXmlTokenizer::AttributeKind kind)
{
    if (++m_attributes > m_bounds.maxAttributes)
        return refuse(PxXmlRefusal::TooManyAttributes, m_bounds.maxAttributes);
    if (kind == PxXmlTokenizer::NamespaceDeclaration)
        ++m_declaring;
    else if (kind == PxXmlTokenizer::Prefixed)
        ++m_prefixed;
    Cost attribute;
    attribute.nodes = 1;
    return add(attribute);
}

// A parser compares each attribute's name with the earlier ones, and with each attribute
// its document type declares; it looks the element's name and each prefixed attribute's
// up through the namespace declarations in scope, its own among them.
bool PxXmlCount::endOfStartTag(const QString &name, bool empty, qint64 at)
{
    if (!name.isEmpty()) {
        const auto defaults = m_declarations->defaults.constFind(name);
        if (defaults != m_declarations->defaults.constEnd()) {
            m_attributes += defaults->nodes;
            if (!expand(*defaults) || !add(*defaults))
                return false;
        }
    }
    m_open.last().declared = m_declaring;
    m_inScope += m_declaring;
    Cost work;
    work.attributeWork = m_attributes * m_attributes + m_declarations->attributeDefinitions * (1 + m_attributes);
    work.lookups = 1 + m_prefixed;
    work.namespaceWork = m_inScope * work.lookups;
    if (!add(work) || !withinWork(at))
        return false;
    return !empty || close();
}

bool PxXmlCount::endTag()
{
    return close();
}

// An end tag beyond the start tags is an error a document's parser stops at; an entity
// must close what it opens.
bool PxXmlCount::close()
{
    if (m_open.size() == 1)
        return m_nesting == 0 || notUnderstood();
    m_inScope -= m_open.last().declared;
    m_open.removeLast();
    return true;
}

bool PxXmlCount::node(PxXmlTokenizer::NodeKind kind)
{
    if (!child())
        return false;
    if (kind == PxXmlTokenizer::DocumentType)
        return true;
    Cost node;
    node.nodes = 1;
    return add(node);
}

bool PxXmlCount::lengths(qint64 length, qint64 content, bool inTag)
{
    if (length > m_bounds.maxTextChars)
        return refuse(PxXmlRefusal::TextTooLong, m_bounds.maxTextChars);
    if (inTag && length > m_bounds.maxNameChars)
        return refuse(PxXmlRefusal::NameTooLong, m_bounds.maxNameChars);
    Cost chars;
    chars.chars = content;
    return add(chars);
}

// Adds what a stretch makes where it stands, against the bounds of the whole text.
bool PxXmlCount::add(const Cost &cost)
{
    m_total.nodes += cost.nodes;
    m_total.chars += cost.chars;
    m_total.depth = qMax(m_total.depth, depth() + cost.depth);
    m_total.attributeWork += cost.attributeWork;
    m_total.lookups += cost.lookups;
    m_total.namespaceWork += cost.namespaceWork;
    if (m_total.depth > m_bounds.maxDepth)
        return refuse(PxXmlRefusal::TooDeep, m_bounds.maxDepth);
    if (m_total.nodes > m_bounds.maxNodes)
        return refuse(PxXmlRefusal::TooManyNodes, m_bounds.maxNodes);
    if (m_total.chars > m_bounds.maxBytes)
        return refuse(PxXmlRefusal::ExpandsTooFar, m_bounds.maxBytes);
    return true;
}

// The work of telling names apart keeps its budget for the characters read so far; an
// entity's text is measured where it is used.
bool PxXmlCount::withinWork(qint64 at)
{
    if (m_nesting > 0)
        return true;
    const qint64 allowed = m_bounds.nameWorkFloor + m_bounds.nameWorkPerChar * at;
    if (m_total.attributeWork > allowed)
        return refuse(PxXmlRefusal::AttributesTooDense, allowed);
    if (m_total.namespaceWork > allowed)
        return refuse(PxXmlRefusal::NamespacesTooDense, allowed);
    return true;
}

// What the uses of entities and default attributes add to a document, against bounds of
// their own; uses within an entity count in that entity's cost.
bool PxXmlCount::expand(const Cost &cost)
{
    if (m_nesting > 0)
        return true;
    m_expanded.nodes += cost.nodes;
    m_expanded.chars += cost.chars;
    if (m_expanded.nodes > m_bounds.maxEntityNodes)
        return refuse(PxXmlRefusal::TooManyNodes, m_bounds.maxEntityNodes);
    if (m_expanded.chars > m_bounds.maxEntityChars)
        return refuse(PxXmlRefusal::ExpandsTooFar, m_bounds.maxEntityChars);
    return true;
}

// An entity a parser does not know makes a reference node; the predefined ones, and
// characters, make text.
bool PxXmlCount::reference(const QString &name, qint64 at)
{
    const auto value = m_declarations->values.constFind(name);
    if (value == m_declarations->values.constEnd()) {
        if (isPredefined(name))
            return true;
        Cost node;
        node.nodes = 1;
        return add(node);
    }
    Cost cost;
    if (!entityCost(name, *value, &cost))
        return false;
    // Its names are looked up through the declarations in scope where it is used.
    cost.namespaceWork += cost.lookups * m_inScope;
    return expand(cost) && add(cost) && withinWork(at);
}

bool PxXmlCount::entityCost(const QString &name, const QString &value, Cost *cost)
{
    const auto known = m_declarations->costs.constFind(name);
    if (known != m_declarations->costs.constEnd()) {
        *cost = *known;
        return true;
    }
    if (m_declarations->expanding.contains(name))
        return refuse(PxXmlRefusal::SelfReference, 0, name);
    if (m_nesting >= MaxEntityNesting)
        return notUnderstood();
    m_declarations->expanding.insert(name);
    PxXmlCount inner(m_bounds, m_declarations, m_nesting + 1);
    PxXmlTokenizer tokenizer(&inner);
    const bool ok = tokenizer.take(value.constData(), value.size()) && tokenizer.finish()
                    && (inner.m_open.size() == 1 || inner.notUnderstood());
    m_declarations->expanding.remove(name);
    if (!ok) {
        m_refusal = inner.refusal();
        return false;
    }
    *cost = inner.m_total;
    cost->nodes += 1; // the reference itself
    m_declarations->costs.insert(name, *cost);
    return true;
}

bool PxXmlCount::subset()
{
    m_declares = true;
    return true;
}

bool PxXmlCount::stray()
{
    return notUnderstood(); // parameter entities' uses, or anything a parser stops at
}

// One "<!...>" declaration of the subset: an internal general entity's replacement text
// is kept, the first declaration of a name counting. The literals of an attribute list
// declaration may each be a default that a parser adds to every element of that name.
bool PxXmlCount::declaration(const QString &text)
{
    m_declarations->kept += text.size();
    if (m_declarations->kept > m_bounds.maxEntityChars)
        return refuse(PxXmlRefusal::DeclaresTooLarge, m_bounds.maxEntityChars);
    int literals = 0;
    int literalStart = 0;
    qint64 literalChars = 0;
    bool referenceInLiteral = false;
    QString literal;
    QChar quote;
    for (int j = 2; j < text.size(); ++j) {
        const QChar c = text.at(j);
        const bool parameter =
            c == QLatin1Char('%') && j + 1 < text.size() && PxXmlTokenizer::isNameChar(text.at(j + 1));
        if (parameter)
            return notUnderstood();
        if (!quote.isNull()) {
            referenceInLiteral = referenceInLiteral || c == QLatin1Char('&');
            if (c == quote) {
                quote = QChar();
                literalChars += j - literalStart;
                if (++literals == 1)
                    literal = text.mid(literalStart, j - literalStart);
            }
        } else if (PxXmlTokenizer::isQuote(c)) {
            quote = c;
            literalStart = j + 1;
        }
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = text.split(spaces, Qt::SkipEmptyParts);
    if (text.startsWith(QLatin1String("<!ATTLIST")))
        return attributeList(words, literals, literalChars, referenceInLiteral);
    if (!text.startsWith(QLatin1String("<!ENTITY")))
        return true;
    // Parameter ("%") and external ("SYSTEM", "PUBLIC") entities keep no text here.
    if (words.size() < 3 || words.at(1) == QLatin1String("%") || literals != 1
        || !PxXmlTokenizer::isQuote(words.at(2).at(0)))
        return true;
    if (!m_declarations->values.contains(words.at(1))) {
        m_declarations->values.insert(words.at(1), withCharacters(literal));
        m_declarations->longestEntity = qMax(m_declarations->longestEntity, words.at(1).size());
    }
    return true;
}

// Each attribute definition ("name type default", three words at least) is compared
// with every element's name; each default literal adds an attribute to the elements of
// that name.
bool PxXmlCount::attributeList(const QStringList &words, int literals, qint64 chars, bool references)
{
    if (references)
        return notUnderstood(); // defaults that expand entities in every element
    if (words.size() < 2)
        return true;
    m_declarations->attributeDefinitions += qMax(1, (words.size() - 2 + 2) / 3);
    if (literals == 0)
        return true;
    Cost &defaults = m_declarations->defaults[words.at(1)];
    defaults.nodes += literals;
    defaults.chars += chars;
    m_declarations->longestElement = qMax(m_declarations->longestElement, words.at(1).size());
    return true;
}

int PxXmlCount::nameToKeep() const
{
    return m_declarations->defaults.isEmpty() ? 0 : m_declarations->longestElement + 1;
}

int PxXmlCount::referenceToKeep() const
{
    return qMax(256, m_declarations->longestEntity + 1);
}

int PxXmlCount::declarationToKeep() const
{
    return int(qBound<qint64>(1, m_bounds.maxEntityChars - m_declarations->kept + 1, INT_MAX));
}

int PxXmlCount::tagToKeep() const
{
    return m_reached || m_nesting > 0 ? 0 : MaxKeptTag;
}
