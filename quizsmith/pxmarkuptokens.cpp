/*
 * Cuts markup into a flat list of tokens in one pass, each starting where the one before it ended,
 * so together they cover the whole string. The constructor drives it: plain text is added
 * directly, while tags go through tagEnd() and addTag(), which pairs closing tags with opening
 * ones. Nesting is kept as indexes into the list, taken from a stack of open elements that lives
 * only during the pass. The later queries read the finished tokens and change nothing.
 */
#include "pxmarkuptokens.h"

#include <QRegularExpression>
#include <QSet>
#include "pxmarkupscan.h"

namespace {
// Narrower than QChar::isSpace(): a no-break space is not in the list, so trimmed() keeps it as
// content.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// Elements that never hold anything: no closing tag is looked for.
bool isVoid(const QString &name)
{
    static const QSet<QString> names = { "br", "img", "hr", "meta", "link", "input", "col", "base", "area",
                                         "param", "wbr", "embed", "source", "track" };
    return names.contains(name);
}

// Elements whose insides are not markup.
bool isRaw(const QString &name)
{
    return name == QLatin1String("style") || name == QLatin1String("script") || name == QLatin1String("title")
           || name == QLatin1String("textarea");
}
}

PxMarkupTokens::PxMarkupTokens(const QString &markup)
    : m_markup(markup)
{
    const int n = markup.size();
    int at = 0;
    while (at < n) {
        int lt = markup.indexOf(QLatin1Char('<'), at);
        // A '<' that starts no tag is text.
        while (lt >= 0 && lt + 1 < n) {
            const QChar next = markup.at(lt + 1);
            if (next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?'))
                break;
            lt = markup.indexOf(QLatin1Char('<'), lt + 1);
        }
        // A '<' as the very last character has nothing after it to make a tag, so it stays in the
        // text.
        if (lt + 1 >= n)
            lt = -1;
        const int textEnd = lt < 0 ? n : lt;
        if (textEnd > at) {
            Token text;
            text.kind = Token::Text;
            text.from = at;
            text.to = textEnd;
            add(text);
        }
        if (lt < 0)
            break;
        if (PxMarkupScan::isComment(markup, lt)) {
            Token comment;
            comment.from = lt;
            comment.to = PxMarkupScan::commentEnd(markup, lt);
            add(comment);
            at = comment.to;
            continue;
        }
        const int end = tagEnd(lt);
        addTag(lt, end);
        at = end;
        // A copy, since addRaw() appends to m_tokens and may move the tokens.
        const Token last = m_tokens.last();
        if (last.kind == Token::Open && isRaw(last.name)) {
            addRaw(at, last.name);
            at = m_tokens.last().to;
        }
    }
    // Elements still open here were never closed: their match keeps its initial value.
    m_open.clear();
    m_openByName.clear();
}

// Just past the '>' that ends the tag at from; quoted values may hold '>'.
int PxMarkupTokens::tagEnd(int from) const
{
    QChar quote;
    for (int i = from + 1; i < m_markup.size(); ++i) {
        const QChar c = m_markup.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Only a quote that opens a value quotes.
            if (m_markup.at(i - 1) == QLatin1Char('='))
                quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    // A tag that never ends takes the rest of the markup.
    return m_markup.size();
}

// The parent is the innermost element open at this moment, or -1 at the top level, so callers must
// update m_open before or after the call with care.
void PxMarkupTokens::add(Token token)
{
    token.parent = m_open.isEmpty() ? -1 : m_open.last();
    m_tokens.append(token);
}

void PxMarkupTokens::addTag(int from, int to)
{
    Token tag;
    tag.from = from;
    tag.to = to;
    const QChar first = m_markup.at(from + 1);
    if (first == QLatin1Char('!') || first == QLatin1Char('?')) {
        add(tag);
        return;
    }
    const bool closing = first == QLatin1Char('/');
    int i = from + (closing ? 2 : 1);
    const int nameFrom = i;
    while (i < to && (m_markup.at(i).isLetterOrNumber() || m_markup.at(i) == QLatin1Char('-')
                      || m_markup.at(i) == QLatin1Char(':')))
        ++i;
    tag.name = m_markup.mid(nameFrom, i - nameFrom).toLower();
    if (closing) {
        tag.kind = Token::Close;
        // The nearest open element of the name, and every one left open inside it, closed:
        // each element is closed once, so the pairing is linear in the markup.
        const int index = m_tokens.size();
        // For <b><i></b> the closing tag, token 2, matches token 0; the loop drops i, unmatched,
        // and then b from both stacks, which must stay in step. A closing tag whose name is not
        // open drops nothing.
        QVector<int> &named = m_openByName[tag.name];
        if (!named.isEmpty()) {
            const int opened = named.last();
            tag.match = opened;
            m_tokens[opened].match = index;
            while (!m_open.isEmpty()) {
                const int inner = m_open.takeLast();
                m_openByName[m_tokens.at(inner).name].removeLast();
                if (inner == opened)
                    break;
            }
        }
        // Added after the stack is unwound, so a matched closing tag gets the same parent as its
        // opening tag.
        add(tag);
        return;
    }
    const bool selfClosed = to - from >= 2 && m_markup.at(to - 2) == QLatin1Char('/');
    tag.kind = isVoid(tag.name) || selfClosed ? Token::Empty : Token::Open;
    // Added before it is pushed, or the element would become its own parent.
    add(tag);
    if (tag.kind == Token::Open) {
        m_open.append(m_tokens.size() - 1);
        m_openByName[tag.name].append(m_tokens.size() - 1);
    }
}

void PxMarkupTokens::addRaw(int from, const QString &name)
{
    // The character after the name is required, so </styles> does not end a style element. The
    // name goes into the pattern unescaped, which holds for the plain letters isRaw() accepts.
    const QRegularExpression close(QStringLiteral("</%1[\\s>/]").arg(name), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = close.match(m_markup, from);
    const int end = m.hasMatch() ? m.capturedStart() : m_markup.size();
    if (end > from) {
        Token raw;
        raw.from = from;
        raw.to = end;
        add(raw);
    }
    if (m.hasMatch())
        addTag(end, tagEnd(end));
}

// Outermost first and without the token itself: for x in <div><p>x the result is 0, 1.
QVector<int> PxMarkupTokens::openAround(int index) const
{
    QVector<int> chain;
    for (int at = m_tokens.at(index).parent; at >= 0; at = m_tokens.at(at).parent)
        chain.prepend(at);
    return chain;
}

// Text of nothing but spaces gives an empty range, with both ends at the token's end.
void PxMarkupTokens::trimmed(int index, int *from, int *to) const
{
    const Token &text = m_tokens.at(index);
    int a = text.from;
    int b = text.to;
    while (a < b && isSpace(m_markup.at(a)))
        ++a;
    while (b > a && isSpace(m_markup.at(b - 1)))
        --b;
    *from = a;
    *to = b;
}

// Compares exactly, so the name must be in lower case, as addTag() stores it.
bool PxMarkupTokens::isSplittable(const QString &name)
{
    static const QSet<QString> names = { "p", "div", "li", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
                                         "blockquote", "dd", "dt", "center" };
    return names.contains(name);
}
