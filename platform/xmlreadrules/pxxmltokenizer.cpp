#include "pxxmltokenizer.h"

bool PxXmlTokenizer::take(const QChar *chars, qint64 count)
{
    qint64 i = 0;
    while (i < count && m_going) {
        if (m_state == Content && !m_inReference)
            i = text(chars, i, count);
        else if (m_state == Quoted && !m_inReference)
            i = value(chars, i, count);
        if (i < count && m_going) {
            ++m_position;
            step(chars[i++]);
        }
    }
    return m_going && tell();
}

bool PxXmlTokenizer::finish()
{
    if (m_state == Content)
        endText();
    return m_going && tell();
}

// Runs through a text up to the next "<" or "&", which it leaves for step().
qint64 PxXmlTokenizer::text(const QChar *chars, qint64 i, qint64 count)
{
    qint64 end = i;
    while (end < count && chars[end] != QLatin1Char('<') && chars[end] != QLatin1Char('&')) {
        m_nonBlank = m_nonBlank || !chars[end].isSpace();
        ++end;
    }
    grow(end - i, true);
    m_position += end - i;
    return end;
}

// Runs through an attribute value up to its quote or an "&", which it leaves for step().
qint64 PxXmlTokenizer::value(const QChar *chars, qint64 i, qint64 count)
{
    qint64 end = i;
    while (end < count && chars[end] != m_quote && chars[end] != QLatin1Char('&'))
        ++end;
    keepTag(chars + i, end - i);
    grow(end - i, true);
    m_position += end - i;
    return end;
}

void PxXmlTokenizer::grow(qint64 n, bool content)
{
    m_length += n;
    if (content)
        m_content += n;
}

// Tells the listener the lengths read since it was last told.
bool PxXmlTokenizer::tell()
{
    const bool inTag = m_state == StartTag || m_state == EndTag;
    m_going = m_going && m_listener->lengths(m_length, m_content, inTag);
    m_content = 0;
    return m_going;
}

// Ends the piece being read, its lengths told, and starts another in state.
bool PxXmlTokenizer::begin(State state)
{
    tell();
    m_state = state;
    m_length = 0;
    return m_going;
}

void PxXmlTokenizer::endText()
{
    if (m_nonBlank)
        m_going = m_going && m_listener->node(Text);
    m_nonBlank = false;
    m_inReference = false;
}

// A character after "&" in a text or a value: the reference's name up to ";". False when
// c ends what proves to be no reference, c left to be read as any other character.
bool PxXmlTokenizer::referring(QChar c)
{
    if (c == QLatin1Char(';') && !m_reference.isEmpty()) {
        m_inReference = false;
        grow(1, true);
        m_going = m_listener->reference(m_reference, m_position);
        return true;
    }
    if (isNameChar(c) && m_reference.size() < m_referenceKept) {
        m_reference += c;
        grow(1, true);
        return true;
    }
    m_inReference = false;
    return false;
}

// Keeps characters of the start tag being read, while it stays within what was asked.
void PxXmlTokenizer::keepTag(const QChar *chars, qint64 count)
{
    if (m_tagKept <= 0)
        return;
    if (m_tag.size() + count > m_tagKept) {
        m_tagKept = 0;
        m_tag.clear();
        return;
    }
    m_tag.append(chars, int(count));
}

void PxXmlTokenizer::step(QChar c)
{
    if ((m_state == Quoted || (m_state == StartTag && c != QLatin1Char('>'))))
        keepTag(&c, 1);
    if (m_inReference && referring(c))
        return;
    switch (m_state) {
    case Content:
        if (c == QLatin1Char('<')) {
            endText();
            if (begin(AfterLess))
                m_match = 0;
            return;
        }
        // "&" starts a reference, or is text; other characters end what was no reference.
        m_nonBlank = m_nonBlank || !c.isSpace();
        m_inReference = c == QLatin1Char('&');
        m_reference.clear();
        m_referenceKept = m_listener->referenceToKeep();
        grow(1, true);
        return;
    case Quoted:
        if (c == m_quote) {
            m_inName = false;
            begin(StartTag);
            return;
        }
        m_inReference = c == QLatin1Char('&');
        m_reference.clear();
        m_referenceKept = m_listener->referenceToKeep();
        grow(1, true);
        return;
    case AfterLess:
        afterLess(c);
        return;
    case AfterBang:
        m_match = 0;
        if (c == QLatin1Char('-'))
            m_state = BangDash;
        else if (c == QLatin1Char('['))
            m_state = BangBracket;
        else
            begin(Declaration);
        return;
    case BangDash:
        m_match = 0;
        if (begin(InComment))
            m_going = m_listener->node(Comment);
        return;
    case BangBracket:
        // "<![CDATA[": the section starts after the second "[".
        m_match = 0;
        if (c != QLatin1Char('['))
            grow(1, false);
        else if (begin(InSection))
            m_going = m_listener->node(Section);
        return;
    case StartTag:
        startTag(c);
        return;
    case EndTag:
        if (c != QLatin1Char('>'))
            grow(1, false);
        else if (begin(Content))
            m_going = m_listener->endTag();
        return;
    case InComment:
        inPiece(c, '-', 2);
        return;
    case InSection:
        inPiece(c, ']', 2);
        return;
    case InInstruction:
        inPiece(c, '?', 1);
        return;
    case Declaration:
    case DeclarationQuoted:
        declaration(c);
        return;
    default:
        subset(c);
        return;
    }
}

void PxXmlTokenizer::afterLess(QChar c)
{
    m_match = 0;
    if (c == QLatin1Char('/')) {
        begin(EndTag);
    } else if (c == QLatin1Char('!')) {
        m_state = AfterBang;
    } else if (c == QLatin1Char('?')) {
        if (begin(InInstruction))
            m_going = m_listener->node(Instruction);
    } else if (begin(StartTag)) {
        const int keep = m_listener->tagToKeep();
        if (keep > 0) {
            m_tag.clear();
            m_tagWhole = false;
        }
        m_tagKept = keep;
        keepTag(&c, 1);
        m_going = m_listener->startTag();
        m_slash = false;
        m_element.clear();
        m_elementKept = m_listener->nameToKeep();
        m_inName = false;
        m_elementName = true;
        name(c);
    }
}

void PxXmlTokenizer::startTag(QChar c)
{
    if (c == QLatin1Char('>')) {
        const bool empty = m_slash;
        m_tagWhole = m_tagWhole || m_tagKept > 0;
        m_tagKept = 0;
        if (begin(Content))
            m_going = m_listener->endOfStartTag(m_element, empty, m_position);
        return;
    }
    m_slash = c == QLatin1Char('/');
    if (isQuote(c)) {
        m_quote = c;
        begin(Quoted);
    } else if (c == QLatin1Char('=')) {
        const bool declares = m_xmlns && m_nameRead >= 5;
        m_inName = false;
        m_going = m_listener->attribute(declares ? NamespaceDeclaration : m_prefixed ? Prefixed : Plain);
    } else if (c.isSpace() || m_slash) {
        m_inName = false;
        m_elementName = false;
        grow(1, false);
    } else {
        name(c);
    }
}

// A character of a name in a tag: the element's, kept when the listener asks, or an
// attribute's, which may declare a namespace ("xmlns", "xmlns:p") or have a prefix.
void PxXmlTokenizer::name(QChar c)
{
    static const char xmlns[] = "xmlns:";
    if (!m_inName) {
        m_inName = true;
        m_nameRead = 0;
        m_xmlns = true;
        m_prefixed = false;
    }
    if (m_nameRead < 6)
        m_xmlns = m_xmlns && c == QLatin1Char(xmlns[m_nameRead]);
    m_nameRead = qMin(m_nameRead + 1, 6);
    m_prefixed = m_prefixed || c == QLatin1Char(':');
    if (m_elementName && m_element.size() < m_elementKept)
        m_element += c;
    grow(1, false);
}

// A character of a comment, section or instruction, which ends at run times `before`
// and ">"; those of the run count once they prove to be the piece's own.
void PxXmlTokenizer::inPiece(QChar c, char before, int run)
{
    if (c == QLatin1Char('>') && m_match >= run) {
        begin(Content);
        return;
    }
    if (c == QLatin1Char(before)) {
        if (++m_match > run)
            grow(1, true);
        return;
    }
    grow(qMin(m_match, run) + 1, true);
    m_match = 0;
}

// True when c ends the terminator of length n ("-->", "?>") being matched.
bool PxXmlTokenizer::ends(QChar c, char last, char before, int n)
{
    if (c == QLatin1Char(last) && m_match >= n - 1)
        return true;
    m_match = c == QLatin1Char(before) ? m_match + 1 : 0;
    return false;
}

// A document type, or another "<!" declaration, up to its subset or its end.
void PxXmlTokenizer::declaration(QChar c)
{
    grow(1, false);
    if (m_state == DeclarationQuoted) {
        if (c == m_quote)
            m_state = Declaration;
    } else if (c == QLatin1Char('>')) {
        if (begin(Content))
            m_going = m_listener->node(DocumentType);
    } else if (c == QLatin1Char('[')) {
        m_state = Subset;
        m_going = m_listener->subset();
    } else if (isQuote(c)) {
        m_quote = c;
        m_state = DeclarationQuoted;
    }
}

// The internal subset: its declarations, each told whole as far as the listener keeps
// them, its comments and instructions, and "]" where it ends.
void PxXmlTokenizer::subset(QChar c)
{
    grow(1, false);
    switch (m_state) {
    case Subset:
        if (c == QLatin1Char(']'))
            m_state = Declaration;
        else if (c == QLatin1Char('<'))
            m_state = SubsetLess;
        else if (!c.isSpace())
            m_going = m_listener->stray();
        return;
    case SubsetLess:
        m_match = 0;
        if (c == QLatin1Char('!'))
            m_state = SubsetBang;
        else if (c == QLatin1Char('?'))
            m_state = SubsetInstruction;
        else
            m_going = m_listener->stray();
        return;
    case SubsetBang:
        if (c == QLatin1Char('-')) {
            m_state = SubsetBangDash;
            return;
        }
        m_declaration = QStringLiteral("<!");
        m_declarationKept = m_listener->declarationToKeep();
        m_state = SubsetDeclaration;
        inDeclaration(c);
        return;
    case SubsetBangDash:
        m_match = 0;
        m_state = SubsetComment;
        return;
    case SubsetDeclaration:
    case SubsetLiteral:
        inDeclaration(c);
        return;
    case SubsetComment:
        if (ends(c, '>', '-', 3))
            m_state = Subset;
        return;
    default: // SubsetInstruction
        if (ends(c, '>', '?', 2))
            m_state = Subset;
        return;
    }
}

// A character of a declaration of the subset, which ends at ">" outside its literals.
void PxXmlTokenizer::inDeclaration(QChar c)
{
    if (m_state == SubsetDeclaration && c == QLatin1Char('>')) {
        m_state = Subset;
        m_going = m_listener->declaration(m_declaration);
        return;
    }
    if (m_state == SubsetLiteral && c == m_quote) {
        m_state = SubsetDeclaration;
    } else if (m_state == SubsetDeclaration && isQuote(c)) {
        m_quote = c;
        m_state = SubsetLiteral;
    }
    if (m_declaration.size() < m_declarationKept)
        m_declaration += c;
}
