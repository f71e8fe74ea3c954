/*
 * Cuts markup into pieces by moving one cursor, m_at, forward through a view of it: next() hands a
 * '<' to tag() and takes what lies before the next '<' as text, so the pieces lie end to end. The
 * start tag of a raw element leaves its name in m_rawFor, and the following next() reads raw text
 * because of it. The static decoding functions each run a tokenizer of their own, merely as the
 * cursor that entity() moves.
 */
#include "pxmarkuptokenizer.h"

#include "pxhtmlelements.h"

namespace {

// Qt reads the numbers 0x80 to 0x9f of a character entity as Windows' Latin-1 does.
const ushort windowsLatin1[] = {0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
                                0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

// Where a "<!" piece of markup that starts at at (just past the '!') ends. Qt takes it for a
// comment when a '-' follows and two more characters come after the '!' (its reader looks
// at the first '-' only), skips three characters and ends it after the next "-->"; other
// declarations end after the next '>'.
int exclamationEnd(QStringView in, int at, bool *comment)
{
    *comment = at < in.size() && in.at(at) == QLatin1Char('-') && at + 2 < in.size();
    // The search starts three characters on, so that the opening dash can't be part of the end: in
    // "<!->x-->" at is 2, the search starts at 5 and the comment ends at 8. One left open takes
    // the rest of the markup.
    const QLatin1String end = *comment ? QLatin1String("-->") : QLatin1String(">");
    const int found = int(in.indexOf(end, *comment ? at + 3 : at));
    return found < 0 ? int(in.size()) : found + end.size();
}

bool isTagSpace(QChar c)
{
    return c.isSpace() && c != QChar::ParagraphSeparator;
}

} // namespace

QString PxMarkupTokenizer::Token::attribute(QStringView attributeName) const
{
    QString value;
    // An attribute that is absent and one written with an empty value both give an empty string,
    // since attributes() drops empty values.
    for (const Attribute &a : attributes) {
        if (a.name == attributeName)
            value = a.value; // the last one counts, as for Qt
    }
    return value;
}

int PxMarkupTokenizer::Token::number(QStringView attributeName, int none) const
{
    int value = none;
    for (const Attribute &a : attributes) {
        bool ok = false;
        const int read = a.value.toInt(&ok);
        // With colspan="2" colspan="x" the result is 2: a later value that is no number leaves the
        // earlier one standing.
        if (a.name == attributeName && ok)
            value = read; // Qt passes over one it can't read
    }
    return value;
}

// Only a view is kept, so the markup must outlive the tokenizer.
PxMarkupTokenizer::PxMarkupTokenizer(QStringView markup)
    : m_in(markup)
{
}

QVector<PxMarkupTokenizer::Token> PxMarkupTokenizer::tokens(QStringView markup)
{
    QVector<Token> all;
    PxMarkupTokenizer tokenizer(markup);
    Token token;
    while (tokenizer.next(&token))
        all.append(token);
    return all;
}


bool PxMarkupTokenizer::next(Token *token)
{
    if (m_at >= m_in.size())
        return false;
    *token = Token();
    token->from = m_at;
    if (!m_rawFor.isEmpty()) {
        rawText(token);
        // An empty element, as in "<style></style>", gives no raw text piece. m_at has not moved
        // then, so it is still inside the markup and the tag there is read in the same call.
        if (token->to > token->from)
            return true;
        *token = Token();
        token->from = m_at;
    }
    if (m_in.at(m_at) == QLatin1Char('<')) {
        ++m_at;
        tag(token);
    } else {
        token->kind = Token::Text;
        const int lt = int(m_in.indexOf(QLatin1Char('<'), m_at));
        m_at = lt < 0 ? int(m_in.size()) : lt;
    }
    token->to = m_at;
    return true;
}

void PxMarkupTokenizer::rawText(Token *token)
{
    // Up to the next '<' that starts a tag: Qt skips a comment inside.
    int at = m_at;
    while (at < m_in.size()) {
        const int lt = int(m_in.indexOf(QLatin1Char('<'), at));
        if (lt < 0) {
            at = int(m_in.size());
            break;
        }
        int after = lt + 1;
        while (after < m_in.size() && isTagSpace(m_in.at(after)))
            ++after;
        // Only a '<' with '!' after it is passed over; another one ends the raw text, whatever tag
        // it opens, and so does a '<' at the very end.
        if (after >= m_in.size() || m_in.at(after) != QLatin1Char('!')) {
            at = lt;
            break;
        }
        bool comment = false;
        at = exclamationEnd(m_in, after + 1, &comment);
    }
    token->kind = Token::RawText;
    token->name = m_rawFor;
    token->to = at;
    m_at = at;
    // Cleared even when nothing was read, or next() would try raw text again at the same place.
    m_rawFor.clear();
}

void PxMarkupTokenizer::skipSpace()
{
    while (m_at < m_in.size() && isTagSpace(m_in.at(m_at)))
        ++m_at;
}

// Called with m_at just past the '<'; leaves it past the tag's end, or at the end of the markup
// for a tag left open.
void PxMarkupTokenizer::tag(Token *token)
{
    skipSpace();
    if (at(QLatin1Char('!'))) {
        bool comment = false;
        m_at = exclamationEnd(m_in, m_at + 1, &comment);
        token->kind = comment ? Token::Comment : Token::Declaration;
        return;
    }
    if (at(QLatin1Char('/'))) {
        ++m_at;
        token->kind = Token::EndTag;
        token->name = word().toLower().trimmed();
        // Nothing after a closing tag's name is read as attributes, so even a '>' inside quotes
        // ends it.
        const int gt = int(m_in.indexOf(QLatin1Char('>'), m_at));
        m_at = gt < 0 ? int(m_in.size()) : gt + 1;
        return;
    }
    token->kind = Token::StartTag;
    token->name = word().toLower();
    if (m_at < m_in.size() && m_in.at(m_at).isSpace())
        token->attributes = attributes();
    // Passes over what attributes() left unread. A '/' anywhere in that rest marks the tag as
    // closed at once, not only one right before the '>'.
    while (m_at < m_in.size() && m_in.at(m_at) != QLatin1Char('>')) {
        if (m_in.at(m_at) == QLatin1Char('/'))
            token->selfClosing = true;
        ++m_at;
    }
    m_at = std::min<int>(m_at + 1, int(m_in.size()));
    // A raw element closed at once has no contents, so what follows it is read as ordinary markup.
    if (isRaw(token->name) && !token->selfClosing)
        m_rawFor = token->name;
}

QVector<PxMarkupTokenizer::Attribute> PxMarkupTokenizer::attributes()
{
    QVector<Attribute> read;
    while (m_at < m_in.size()) {
        skipSpace();
        if (at(QLatin1Char('>')) || at(QLatin1Char('/')))
            break;
        Attribute attribute;
        attribute.name = word().toLower();
        // word() can't move past a '<' or '=', so going on without a name would loop for ever on
        // "<p <b>".
        if (attribute.name.isEmpty())
            break;
        // An attribute without '=' counts as present with the value "1".
        attribute.value = QStringLiteral("1");
        skipSpace();
        if (at(QLatin1Char('='))) {
            ++m_at;
            skipSpace();
            attribute.value = word();
        }
        if (!attribute.value.isEmpty())
            read.append(attribute);
    }
    return read;
}

QString PxMarkupTokenizer::word()
{
    QString read;
    // Inside quotes '<', '>' and blanks belong to the word. Without a closing quote it runs to the
    // end of the markup.
    if (at(QLatin1Char('"'))) {
        ++m_at;
        while (m_at < m_in.size()) {
            const QChar c = m_in.at(m_at++);
            if (c == QLatin1Char('"'))
                break;
            if (c == QLatin1Char('&'))
                read += entity();
            else
                read += c;
        }
    } else if (at(QLatin1Char('\''))) {
        // Entities are not read between single quotes: 'a&amp;b' stays as written.
        ++m_at;
        // Qt's reader takes a quote after a backslash as part of the value, the backslash kept.
        int close = int(m_in.indexOf(QLatin1Char('\''), m_at));
        while (close > m_at && m_in.at(close - 1) == QLatin1Char('\\'))
            close = int(m_in.indexOf(QLatin1Char('\''), close + 1));
        const int end = close < 0 ? int(m_in.size()) : close;
        read = m_in.mid(m_at, end - m_at).toString();
        m_at = close < 0 ? end : end + 1;
    } else {
        // The name in "<br/>x" is "br", but where the markup ends with "<br/>" it is "br/", and
        // the tag is then not marked as closed at once.
        while (m_at < m_in.size()) {
            const QChar c = m_in.at(m_at);
            // Qt's reader ends a word at "/>" only where a character follows the '>'.
            const bool closes = c == QLatin1Char('/') && m_at + 2 < m_in.size() && m_in.at(m_at + 1) == QLatin1Char('>');
            if (c == QLatin1Char('>') || closes || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace())
                break;
            ++m_at;
            if (c == QLatin1Char('&'))
                read += entity();
            else
                read += c;
        }
    }
    return read;
}

// At the character after a '&': the character the entity stands for and m_at past it, or
// "&" and m_at where it was when Qt reads no entity there.
QString PxMarkupTokenizer::entity()
{
    const int recover = m_at;
    int length = 0;
    while (m_at < m_in.size()) {
        const QChar c = m_in.at(m_at++);
        // The tenth character gives up, even if it is the ';', so a name has at most eight
        // characters before its ';'.
        if (c.isSpace() || m_at - recover > 9) {
            m_at = recover;
            return QStringLiteral("&");
        }
        if (c == QLatin1Char(';'))
            break;
        ++length;
    }
    if (m_at >= m_in.size() && m_in.at(m_at - 1) != QLatin1Char(';') && !m_endsMarkup) {
        m_at = recover; // Qt reads on into the markup that follows, and finds no entity there
        return QStringLiteral("&");
    }
    const QStringView name = m_in.mid(recover, length);
    const QChar named = length ? PxHtmlElements::namedEntity(name) : QChar();
    if (!named.isNull())
        return QString(named);
    // The length check keeps number from being empty, so "&#;" falls through and stays a plain
    // "&".
    if (length > 1 && name.at(0) == QLatin1Char('#')) {
        const QStringView number = name.mid(1);
        bool ok = false;
        uint code = (number.at(0) == QLatin1Char('x') || number.at(0) == QLatin1Char('X'))
                        ? number.mid(1).toString().toUInt(&ok, 16)
                        : number.toString().toUInt(&ok, 10);
        if (ok) {
            // For example &#150; is 0x96, entry 22 of the table, and gives 0x2013, an en dash.
            if (code >= 0x80 && code < 0x80 + sizeof(windowsLatin1) / sizeof(windowsLatin1[0]))
                code = windowsLatin1[code - 0x80];
            // A QChar holds 16 bits, so &#128512; (0x1f600) comes back as the two halves 0xd83d
            // and 0xde00.
            if (QChar::requiresSurrogates(code))
                return QString(QChar(QChar::highSurrogate(code))) + QChar(QChar::lowSurrogate(code));
            return QString(QChar(code));
        }
    }
    // Only the '&' is used up: the caller reads the "foo;" of an unknown "&foo;" as ordinary text.
    m_at = recover;
    return QStringLiteral("&");
}

QString PxMarkupTokenizer::rawContents(QStringView markup, const Token &raw)
{
    const QStringView content = markup.mid(raw.from, raw.to - raw.from);
    // The offsets in raw must belong to this same markup; those of the inner pieces count from the
    // start of content. The comments the raw text ran across come out here as pieces of their own
    // and are dropped.
    PxMarkupTokenizer inner(content);
    Token piece;
    QString read;
    while (inner.next(&piece)) {
        if (piece.kind == Token::Text)
            read += decoded(content.mid(piece.from, piece.to - piece.from));
    }
    return read;
}

QString PxMarkupTokenizer::decoded(QStringView text, bool endsMarkup)
{
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    // next() is never called on this reader, so a '<' in text is copied like any other character.
    // "a&lt" gives "a<" when endsMarkup is true and stays "a&lt" when it is false.
    PxMarkupTokenizer reader(text);
    reader.m_endsMarkup = endsMarkup;
    QString out;
    out.reserve(text.size());
    while (reader.m_at < text.size()) {
        const QChar c = text.at(reader.m_at++);
        if (c == QLatin1Char('&'))
            out += reader.entity();
        else
            out += c;
    }
    return out;
}

QString PxMarkupTokenizer::rewritten(QStringView text, bool endsMarkup)
{
    if (!text.contains(QLatin1Char('&')))
        return escaped(text);
    PxMarkupTokenizer reader(text);
    reader.m_endsMarkup = endsMarkup;
    QString out;
    out.reserve(text.size());
    int from = 0; // where the text not yet written starts
    while (reader.m_at < text.size()) {
        const int at = reader.m_at;
        if (text.at(reader.m_at++) != QLatin1Char('&'))
            continue;
        out += escaped(text.mid(from, at - from));
        // A '&' that starts no entity comes back as "&" and is written "&amp;". A blank from
        // "&#32;" is written "&#32;" again, while blanks outside entities go through escaped()
        // unchanged.
        for (const QChar c : reader.entity()) {
            if (c == QChar::Nbsp)
                out += QLatin1String("&nbsp;");
            else if (c.isSpace())
                out += QLatin1String("&#") + QString::number(c.unicode()) + QLatin1Char(';');
            else
                out += escaped(QStringView(&c, 1));
        }
        // The reader stands past the entity, or just past the '&' where there was none, so nothing
        // is written twice or lost.
        from = reader.m_at;
    }
    out += escaped(text.mid(from));
    return out;
}

QString PxMarkupTokenizer::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // Going character by character keeps the '&' of an entity just written from being escaped
    // again.
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}
