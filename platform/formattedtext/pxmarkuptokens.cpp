/*
 * Turns the tokenizer's pieces into a flat list in which elements are linked by index: match joins
 * an opening tag to its closing one, and parent points to the element around a piece. The
 * constructor does all the pairing, with the open elements held both in order and by name, and the
 * other methods only read the finished list.
 */
#include "pxmarkuptokens.h"

#include <QSet>
#include "pxmarkuptokenizer.h"

namespace {
// Unlike QChar::isSpace(), this leaves out the no-break space, so trimmed() keeps it as text.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}
}

PxMarkupTokens::PxMarkupTokens(const QString &markup)
    : m_markup(markup)
{
    // Reads the member, not the argument, so that the view and the offsets belong to the markup
    // trimmed() looks into later.
    PxMarkupTokenizer reader(m_markup);
    PxMarkupTokenizer::Token piece;
    while (reader.next(&piece)) {
        Token token;
        token.from = piece.from;
        token.to = piece.to;
        switch (piece.kind) {
        case PxMarkupTokenizer::Token::Text:
            token.kind = Token::Text;
            add(token);
            break;
        case PxMarkupTokenizer::Token::StartTag:
            token.name = piece.name;
            token.kind = PxMarkupTokenizer::isVoid(piece.name) || piece.selfClosing ? Token::Empty : Token::Open;
            opened(token);
            break;
        case PxMarkupTokenizer::Token::EndTag:
            token.name = piece.name;
            token.kind = Token::Close;
            closed(token);
            break;
        default: // comments, declarations, a style or script element's insides
            add(token);
            break;
        }
    }
    // Elements still open here were never closed and keep match -1.
    m_open.clear();
    m_openByName.clear();
}

void PxMarkupTokens::add(Token token)
{
    token.parent = m_open.isEmpty() ? -1 : m_open.last();
    m_tokens.append(token);
}

void PxMarkupTokens::opened(const Token &tag)
{
    // Added before it is pushed, so that a tag is not its own parent.
    add(tag);
    if (tag.kind == Token::Open) {
        m_open.append(m_tokens.size() - 1);
        m_openByName[tag.name].append(m_tokens.size() - 1);
    }
}

void PxMarkupTokens::closed(Token tag)
{
    // The nearest open element of the name, and every one left open inside it, closed:
    // each element is closed once, so the pairing is linear in the markup.
    const int index = m_tokens.size();
    QVector<int> &named = m_openByName[tag.name];
    if (!named.isEmpty()) {
        const int opened = named.last();
        tag.match = opened;
        m_tokens[opened].match = index;
        // Both lists shrink together. In "<div><p>x</div>" the p is dropped unmatched and the div
        // is paired with token 3.
        while (!m_open.isEmpty()) {
            const int inner = m_open.takeLast();
            m_openByName[m_tokens.at(inner).name].removeLast();
            if (inner == opened)
                break;
        }
    }
    // Added after the pops, so a closing tag has the same parent as its opening one; a stray one
    // keeps match -1.
    add(tag);
}

QVector<int> PxMarkupTokens::openAround(int index) const
{
    QVector<int> chain;
    // A parent's index is lower than its child's, so the walk ends.
    for (int at = m_tokens.at(index).parent; at >= 0; at = m_tokens.at(at).parent)
        chain.prepend(at);
    return chain;
}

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

bool PxMarkupTokens::isSplittable(const QString &name)
{
    return PxHtmlElements::isTextBlock(name);
}
