#include "pxstyleshape.h"

#include <algorithm>
#include <cmath>
#include <QColor>
#include "pxhtmlelements.h"
#include "pxlengthbudget.h"
#include "pxtextshape.h"

namespace {

bool isOneOf(QStringView name, std::initializer_list<const char *> names)
{
    return PxHtmlElements::isOneOf(name, names, Qt::CaseInsensitive);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Whether text starts with what Qt reads as a number.
bool startsNumber(QStringView text)
{
    if (text.isEmpty())
        return false;
    // A sign, a point, then a digit: a '.' or sign alone is none.
    int at = text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-') ? 1 : 0;
    if (at < text.size() && text.at(at) == QLatin1Char('.'))
        ++at;
    return at < text.size() && isDigit(text.at(at));
}

// Whether a word is a number to Qt's reader of lengths (inf, nan, with a unit or without).
bool readsAsNumber(QStringView word)
{
    for (const char *unit : {"px", "pt", "em", "ex", "%"}) {
        if (word.endsWith(QLatin1String(unit), Qt::CaseInsensitive)) {
            word.chop(int(qstrlen(unit)));
            break;
        }
    }
    bool ok = false;
    word.toString().toDouble(&ok);
    return ok;
}

// Whether c is beyond Latin-1: Qt's reader of style sheets takes such a character into a
// name, where it stops at one of U+0080 to U+00FF outside strings.
bool isBeyondLatin1(QChar c)
{
    return c.unicode() >= 0x100;
}

// Whether c goes on a name to Qt's reader of style sheets.
bool isNameChar(QChar c)
{
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') || c == QLatin1Char('_')
           || isBeyondLatin1(c);
}

// Whether c is a blank to Qt's reader of style sheets: a no-break space is none.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// Whether c ends a line, and a string, to Qt's reader of style sheets.
bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// text without the blanks at its ends.
QStringView blankTrimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Whether a '\' at at in css escapes the character after it (one no line's end is).
bool isEscape(QStringView css, int at)
{
    return css.at(at) == QLatin1Char('\\') && at + 1 < css.size() && !isLineBreak(css.at(at + 1));
}

// Whether css holds c outside its quoted strings (an escaped one is none; a line's end ends
// a string).
bool holdsUnquoted(QStringView css, QChar c)
{
    QChar quote;
    for (int at = 0; at < css.size(); ++at) {
        const QChar k = css.at(at);
        if (isEscape(css, at))
            ++at;
        else if (!quote.isNull())
            quote = k == quote || isLineBreak(k) ? QChar() : quote;
        else if (k == QLatin1Char('"') || k == QLatin1Char('\''))
            quote = k;
        else if (k == c)
            return true;
    }
    return false;
}

// Where Qt's reader, looking from the start of a block's declarations for the block's '}',
// finds one in css that closes it past the braces before it: its place, or -1 for none.
// open gets how many braces are open after css, the block's own counted; closed gets
// whether a ']' or ')' with none open before it stops the search (Qt's reader finds none).
int closingBrace(QStringView css, int *open, bool *stopped = nullptr)
{
    QChar quote;
    *open = 1;
    int brackets = 0;
    int parens = 0;
    for (int at = 0; at < css.size(); ++at) {
        const QChar c = css.at(at);
        if (c == QLatin1Char('\\')) {
            ++at; // an escaped character is none of the braces
        } else if (!quote.isNull()) {
            quote = c == quote || isLineBreak(c) ? QChar() : quote;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('{')) {
            ++*open;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('(')) {
            ++(c == QLatin1Char('[') ? brackets : parens);
        } else if (c == QLatin1Char(']') || c == QLatin1Char(')')) {
            if (--(c == QLatin1Char(']') ? brackets : parens) < 0) {
                if (stopped)
                    *stopped = true;
                return -1;
            }
        } else if (c == QLatin1Char('}') && --*open <= 0 && brackets <= 0 && parens <= 0) {
            return at;
        }
    }
    if (brackets > 0 || parens > 0)
        *open = 0; // the block's own '}' closes nothing to it
    return -1;
}

// Whether Qt's reader finds the block's '}' (which follows css) from the start of its
// declarations: the braces and brackets in css never hold it open or stop it.
bool bracesClose(QStringView css)
{
    int open = 0;
    bool stopped = false;
    return closingBrace(css, &open, &stopped) >= 0 || (!stopped && open == 1);
}

// Whether css holds a quote left open, with no line break after it to end it (an escaped
// quote opens or closes none).
bool quoteRunsToEnd(QStringView css)
{
    QChar quote;
    for (int at = 0; at < css.size(); ++at) {
        const QChar c = css.at(at);
        if (isEscape(css, at)) {
            ++at;
        } else if (!quote.isNull()) {
            quote = c == quote || isLineBreak(c) ? QChar() : quote;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        }
    }
    return !quote.isNull();
}

// Whether text starts with a name and a '(' right after it: a function to Qt's reader.
bool startsFunction(QStringView text)
{
    int at = 0;
    while (at < text.size() && (isNameChar(text.at(at)) || isEscape(text, at)))
        at += isEscape(text, at) ? 2 : 1;
    return at > 0 && at < text.size() && text.at(at) == QLatin1Char('(');
}

// Whether text is a name and nothing else, escaped characters among its own.
bool isEscapedName(QStringView text)
{
    for (int at = 0; at < text.size(); ++at) {
        if (isEscape(text, at))
            ++at;
        else if (!isNameChar(text.at(at)))
            return false;
    }
    return true;
}

// Whether text is a name and nothing else.
bool isName(QStringView text)
{
    for (const QChar c : text) {
        if (!isNameChar(c))
            return false;
    }
    return !text.isEmpty();
}

// Whether text starts with a name to Qt's reader of style sheets: a letter, '_', a
// character beyond Latin-1 or an escape, after a '-' or not.
bool startsName(QStringView text)
{
    if (text.startsWith(QLatin1Char('-')))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_') || isBeyondLatin1(c) || c == QLatin1Char('\\');
}

// Whether a number's token goes on past its digits with a unit's name.
bool hasUnit(QStringView token)
{
    int end = token.startsWith(QLatin1Char('+')) || token.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (end < token.size() && (isDigit(token.at(end)) || token.at(end) == QLatin1Char('.')))
        ++end;
    return end < token.size();
}

// Where the number that starts at at in css ends to Qt's reader of style sheets: its sign and
// digits, a '.' before more of them, then a unit's name or a '%'.
int numberEnd(QStringView css, int at)
{
    int end = at;
    if (css.at(end) == QLatin1Char('+') || css.at(end) == QLatin1Char('-'))
        ++end;
    while (end < css.size() && isDigit(css.at(end)))
        ++end;
    if (end + 1 < css.size() && css.at(end) == QLatin1Char('.') && isDigit(css.at(end + 1))) {
        end += 2;
        while (end < css.size() && isDigit(css.at(end)))
            ++end;
    }
    if (startsName(css.mid(end))) {
        // A unit's name, an escaped character among its own.
        while (end < css.size() && (isNameChar(css.at(end)) || isEscape(css, end)))
            end += isEscape(css, end) ? 2 : 1;
    } else if (end < css.size() && css.at(end) == QLatin1Char('%')) {
        ++end;
    }
    return end;
}

// Whether Qt files a rule of selectors apart from those for every element: each of them
// names an element or an id in its last part.
bool filedApart(QStringView selectors)
{
    for (const QStringView one : selectors.split(QLatin1Char(','))) {
        QStringView last = blankTrimmed(one);
        for (int k = int(last.size()) - 1; k >= 0; --k) {
            if (isBlank(last.at(k)) || QLatin1String(">+~").contains(last.at(k))) {
                last = last.mid(k + 1);
                break;
            }
        }
        if (!startsName(last) && !last.contains(QLatin1Char('#')))
            return false;
    }
    return true;
}

// Whether css ends with a number's digits, which a '%' may follow, not with a name or a
// number's unit that holds digits.
bool endsNumber(QStringView css)
{
    int at = int(css.size());
    while (at > 0 && isDigit(css.at(at - 1)))
        --at;
    if (at == css.size())
        return false;
    if (at == 0 || css.at(at - 1) != QLatin1Char('-'))
        return at == 0 || !isNameChar(css.at(at - 1));
    // A '-' after a name goes on it; after anything else it is a sign.
    const QChar before = at > 1 ? css.at(at - 2) : QChar();
    return before.isNull() || isDigit(before) || !isNameChar(before);
}

// Whether a '\' at at in css numbers a character beyond U+FFFF (in up to six hex digits),
// which Qt's reader reads as none: it reads no more from there, in strings too.
bool escapesBeyondReach(QStringView css, int at)
{
    int digits = 0;
    while (at + 1 + digits < css.size() && digits < 6 && isHexDigit(css.at(at + 1 + digits)))
        ++digits;
    return digits > 4 && css.mid(at + 1, digits).toString().toUInt(nullptr, 16) > 0xFFFF;
}

// The length of css that Qt's reader of style sheets reads: it ends at the first character
// outside strings that starts none of its tokens (a '`', '?' or '&', a control character, a
// character of U+0080 to U+00FF, a '$' or '^' before no '=', a '%' after no digit, a '#' or
// '@' before no name, a '<' that starts no "<!--", a '\' that ends a line), or at an escape
// beyond U+FFFF.
int scannedLength(QStringView css)
{
    static const QLatin1String tokens("-_{}:;,.*!+>~/[]=()| \t\n\r\f");
    QChar quote;
    for (int at = 0; at < css.size(); ++at) {
        const QChar c = css.at(at);
        const QChar next = at + 1 < css.size() ? css.at(at + 1) : QChar();
        if (c == QLatin1Char('\\') && escapesBeyondReach(css, at))
            return at;
        if (!quote.isNull()) {
            if (c == quote || isLineBreak(c))
                quote = QChar();
            else if (c == QLatin1Char('\\'))
                ++at;
            continue;
        }
        if (isNameChar(c) || tokens.contains(c))
            continue;
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if ((c == QLatin1Char('$') || c == QLatin1Char('^')) && next == QLatin1Char('='))
            ++at;
        else if (c == QLatin1Char('<') && css.mid(at).startsWith(QLatin1String("<!--")))
            at += 3;
        else if (c == QLatin1Char('\\') && !next.isNull() && next != QLatin1Char('\n') && next != QLatin1Char('\r')
                 && next != QLatin1Char('\f'))
            ++at;
        else if (!((c == QLatin1Char('%') && endsNumber(css.left(at)))
                   || (c == QLatin1Char('#') && !next.isNull() && (isNameChar(next) || next == QLatin1Char('\\')))
                   || (c == QLatin1Char('@') && startsName(css.mid(at + 1)))))
            return at;
    }
    return int(css.size());
}

// Pixels a length of one em or ex stands for at the largest font a text keeps.
constexpr double PixelsPerEm = 1.5 * PxTextShape::MaxFontSize;

// css with its escapes read as Qt's reader reads them ahead of all else: a '\' and up to
// six hex digits as the character they number (left as written where that is a '\'; a
// control character stops the reading outside strings), and a '\' before a letter beyond
// them or a '_' as that character, as in a name.
QString unescaped(QStringView css)
{
    if (!css.contains(QLatin1Char('\\')))
        return css.toString();
    QString out;
    out.reserve(css.size());
    bool escaped = false; // the '\' before this one, left as written, escapes it
    for (int at = 0; at < css.size();) {
        const bool afterEscape = escaped;
        escaped = false;
        const QChar c = css.at(at++);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        int digits = 0;
        while (at + digits < css.size() && digits < 6 && isHexDigit(css.at(at + digits)))
            ++digits;
        bool ok = false;
        const ushort code = digits > 0 ? css.mid(at, digits).toString().toUShort(&ok, 16) : 0;
        if (ok && code != '\\' && !QChar::isSurrogate(code)) {
            out += QChar(code);
            at += digits;
        } else if (digits == 0 && !afterEscape && at < css.size() && css.at(at).unicode() < 128
                   && (css.at(at).isLetter() || css.at(at) == QLatin1Char('_'))) {
            out += css.at(at++);
        } else {
            out += c;
            escaped = !afterEscape && digits == 0;
        }
    }
    return out;
}

// The end of the string that starts at at (its quote): its closing quote's next place, or
// the line break or end that breaks it, as Qt's reader reads strings. closed gets whether
// a quote closes it.
int stringEnd(QStringView css, int at, bool *closed = nullptr)
{
    const QChar quote = css.at(at++);
    if (closed)
        *closed = false;
    while (at < css.size()) {
        const QChar c = css.at(at);
        if (isLineBreak(c))
            return at;
        ++at;
        if (c == quote) {
            if (closed)
                *closed = true;
            return at;
        }
        if (c == QLatin1Char('\\') && at < css.size() && !isLineBreak(css.at(at)))
            ++at;
    }
    return at;
}

// css without its comments, as Qt's reader leaves them out ("/*" in a string starts none).
QString withoutComments(QStringView css)
{
    if (!css.contains(QLatin1String("/*")))
        return css.toString();
    QString out;
    out.reserve(css.size());
    int at = 0;
    while (at < css.size()) {
        const QChar c = css.at(at);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = stringEnd(css, at);
            out += css.mid(at, end - at);
            at = end;
        } else if (c == QLatin1Char('/') && at + 1 < css.size() && css.at(at + 1) == QLatin1Char('*')) {
            out += QLatin1Char(' ');
            const int close = int(css.indexOf(QLatin1String("*/"), at + 2));
            at = close < 0 ? int(css.size()) : close + 2;
        } else {
            out += c;
            ++at;
        }
    }
    return out;
}

// From at, the end of a piece that ends at one of stops outside quotes and parentheses.
int pieceEnd(QStringView css, int at, QLatin1String stops)
{
    QChar quote;
    int depth = 0;
    for (; at < css.size(); ++at) {
        const QChar c = css.at(at);
        if (isEscape(css, at)) {
            ++at; // an escaped character stops nothing
        } else if (!quote.isNull()) {
            if (c == quote || isLineBreak(c))
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && stops.contains(c)) {
            return at;
        }
    }
    return at;
}

// A quoted string's characters as written again, in single quotes, so that Qt's reader
// holds them as they are: a single quote or '\' escaped, and in the escape of its number
// (six hex digits) a hex digit after a '\' (Qt would read the two as one escape) and, in a
// sheet, a '<' or '&', which would end it or be read as an entity (an attribute's value is
// escaped as a whole); without line breaks or a null character.
QString quotable(QStringView text, bool inSheet)
{
    QString out;
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        const bool afterBackslash = at > 0 && text.at(at - 1) == QLatin1Char('\\');
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if ((afterBackslash && isHexDigit(c)) || (inSheet && (c == QLatin1Char('<') || c == QLatin1Char('&'))))
            out += QStringLiteral("\\%1").arg(c.unicode(), 6, 16, QLatin1Char('0'));
        else if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && !c.isNull())
            out += c;
    }
    return out;
}

// The characters of a string's text as Qt's reader holds them: each escaped one as itself.
QString stringText(QStringView text)
{
    QString out;
    for (int at = 0; at < text.size(); ++at) {
        if (isEscape(text, at))
            ++at;
        out += text.at(at);
    }
    return out;
}

// An address in url() as written again: no quotes, blanks, parentheses, '\', '<' or '&'.
QString address(QStringView text)
{
    QString out;
    for (const QChar c : text.trimmed()) {
        if (!c.isSpace() && c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('(')
            && c != QLatin1Char(')') && c != QLatin1Char('\\') && c != QLatin1Char('<') && c != QLatin1Char('&'))
            out += c;
    }
    return out;
}

bool isFontProperty(QStringView property)
{
    return isOneOf(property, {"font-size", "font"});
}

// Properties Qt reads from their first value alone: where that is left out, so is the
// declaration (another value would take its place).
bool readsFirstValue(QStringView property);

// Whether Qt reads a part of a font's value, as written, as the font's style or weight: a
// word for one, or a number without a unit.
bool setsFontStyle(QStringView part)
{
    return isOneOf(part, {"normal", "italic", "oblique", "bold"})
           || (startsNumber(part) && !hasUnit(part));
}

// Properties whose numbers are counts or weights, not lengths.
bool isPlainNumberProperty(QStringView property)
{
    return isOneOf(property, {"font-weight", "-qt-block-indent", "-qt-list-indent", "-qt-user-state",
                              "-qt-paragraph-type", "-qt-table-type", "opacity", "z-index", "orphans", "widows"});
}

bool readsFirstValue(QStringView property)
{
    return property == QLatin1String("font-size") || isPlainNumberProperty(property);
}

// Properties whose lengths Qt reads as pixels, a percentage among them: a box's.
bool isBoxProperty(QStringView property)
{
    return property.startsWith(QLatin1String("margin")) || property.startsWith(QLatin1String("padding"))
           || property.startsWith(QLatin1String("border")) || property == QLatin1String("text-indent");
}

// The address an @import rule names: in url() or in quotes.
QString imported(QStringView rule)
{
    if (rule.startsWith(QLatin1String("url("), Qt::CaseInsensitive)) {
        const int close = int(rule.indexOf(QLatin1Char(')')));
        return address(rule.mid(4, (close < 0 ? int(rule.size()) : close) - 4));
    }
    if (rule.isEmpty())
        return QString(); // "@import" alone names nothing
    const int end = int(rule.indexOf(rule.at(0), 1));
    return address(rule.mid(1, (end < 0 ? int(rule.size()) : end) - 1));
}

} // namespace

PxStyleShape::PxStyleShape(PxLengthBudget &budget, double fontBound, double weight)
    : m_budget(budget)
    , m_fontBound(fontBound)
    , m_weight(std::max(1.0, weight))
{
}

QString PxStyleShape::declarations(QStringView css)
{
    m_inSheet = false;
    QString text = withoutComments(unescaped(css));
    const int scanned = scannedLength(text);
    m_cutShort = scanned < text.size();
    if (m_cutShort) {
        // Qt's reader reads no more from there: where it has read the block's '}' before,
        // it keeps the declarations; otherwise it never reads one and drops them all.
        int open = 0;
        if (closingBrace(QStringView(text).left(scanned), &open) < 0) {
            m_declarationsDropped = true;
            return QString();
        }
        text.truncate(scanned);
    }
    return blockDeclarations(text);
}

QString PxStyleShape::blockDeclarations(QStringView text)
{
    QStringView in(text);
    // A '}' ends the declarations where Qt reads them as a rule's, when what follows makes
    // no rule of its own that Qt keeps beside them.
    int open = 0;
    const int close = closingBrace(in, &open);
    if (close >= 0 && holdsUnquoted(in.mid(close + 1), QLatin1Char('{'))
        && readsOtherRules(in.mid(close + 1), !m_cutShort)) {
        m_declarationsDropped = true;
        return QString();
    }
    if (close >= 0)
        in = in.left(close);
    QString out;
    int at = 0;
    m_declarationsDropped = false;
    if (quoteRunsToEnd(in)) {
        // A string left open runs to the end of its line in Qt's reader, past the block's
        // '}': it drops every declaration of the block.
        m_declarationsDropped = true;
        return QString();
    }
    m_typedHere = givesLineHeightType(in);
    while (at < in.size()) {
        const int end = pieceEnd(in, at, QLatin1String(";"));
        const QStringView piece = in.mid(at, end - at);
        const bool first = at == 0 && !isBlank(in.at(0));
        at = end + 1;
        // Qt's reader takes a declaration from a name, a ':' and a value; any other piece
        // between them ends the declarations there and drops them all. One it fails to read
        // is left out, up to its ';', but where it comes first with no blank before it: it
        // finds no ';' from there, and drops them all.
        const QStringView trimmed = blankTrimmed(piece);
        if (trimmed.isEmpty())
            continue;
        if (!startsName(trimmed) || startsFunction(trimmed)) {
            m_declarationsDropped = true;
            return QString();
        }
        const int colon = int(piece.indexOf(QLatin1Char(':')));
        m_declarationFailed = colon <= 0 || !isEscapedName(blankTrimmed(piece.left(colon)))
                              || blankTrimmed(piece.mid(colon + 1)).isEmpty();
        const QString written =
            m_declarationFailed ? QString() : declaration(blankTrimmed(piece.left(colon)), blankTrimmed(piece.mid(colon + 1)));
        // Where Qt fails on a declaration and finds no ';' after it, it keeps those before
        // and reads no more, where it finds the block's '}' past the braces in it; where it
        // finds none, the rule is none to it (and a sheet read no further).
        if (m_declarationFailed && (first || end >= in.size() || !bracesClose(piece)))
            m_declarationsDropped = m_declarationsDropped || !bracesClose(in);
        if (m_declarationsDropped || (m_declarationFailed && first))
            return QString();
        if (m_declarationFailed && (end >= in.size() || !bracesClose(piece)))
            return out;
        if (m_declarationFailed)
            continue;
        if (!written.isEmpty())
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + written;
    }
    return out;
}

QString PxStyleShape::sheet(QStringView css)
{
    m_inSheet = true;
    m_cutShort = false;
    QString text = withoutComments(unescaped(css));
    text.truncate(scannedLength(text)); // where Qt's reader reads no more
    int at = 0;
    m_stopped = false;
    QString out = rules(text, &at, false);
    // Where Qt's reader stops, it weighs each rule read by its selector alone, never by its
    // place: a '}' stops it where the rules written end, so that it weighs them so too.
    if (m_stopped && !out.isEmpty())
        out += QStringLiteral("}\n");
    return out;
}

namespace {

// Whether c goes on a name in a sheet ("@mediascreen" is no media rule).
bool isNameCharacter(QChar c)
{
    return isNameChar(c) || c == QLatin1Char('\\');
}

// The name of an at-rule at the start of text ('@' and a name), empty where none starts.
QStringView atKeyword(QStringView text)
{
    if (!startsName(text.mid(1)))
        return QStringView();
    int end = 1;
    while (end < text.size() && isNameCharacter(text.at(end)))
        ++end;
    return text.mid(1, end - 1);
}

// Whether text starts with what Qt's reader takes for a rule's selector: a name, '*', an
// id, a class, an attribute or a pseudo-class.
bool startsSelector(QStringView text)
{
    const QChar c = text.at(0);
    const QStringView after = text.mid(1);
    // A class or pseudo-state is named; an id is a name's characters.
    return startsName(text) || c == QLatin1Char('*') || c == QLatin1Char('[')
           || (c == QLatin1Char('#') && !after.isEmpty() && (isNameChar(after.at(0)) || isEscape(after, 0)))
           || (c == QLatin1Char('.') && startsName(after))
           || (c == QLatin1Char(':') && (startsName(after) || after.startsWith(QLatin1Char(':'))));
}

// From at, just past the '}' that ends an at-rule Qt does not know, as Qt's reader finds it
// (the first outside every block, bracket and parenthesis opened after at); -1 where none does.
int unknownRuleEnd(QStringView css, int at)
{
    QChar quote;
    int braces = 0;
    int brackets = 0;
    int parentheses = 0;
    for (; at < css.size(); ++at) {
        const QChar c = css.at(at);
        if (isEscape(css, at)) {
            ++at; // an escaped character is no quote, brace or bracket
            continue;
        }
        if (!quote.isNull()) {
            quote = c == quote || isLineBreak(c) ? QChar() : quote;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        braces += c == QLatin1Char('{') ? 1 : c == QLatin1Char('}') ? -1 : 0;
        brackets += c == QLatin1Char('[') ? 1 : c == QLatin1Char(']') ? -1 : 0;
        parentheses += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (c == QLatin1Char('}') && braces <= 0 && brackets <= 0 && parentheses <= 0)
            return at + 1;
        if (braces < 0 || brackets < 0 || parentheses < 0)
            return -1;
    }
    return -1;
}

} // namespace

// The rules of in from at (a media rule's, nested, up to its '}') read as Qt's reader reads
// them: where it meets what is none of its rules it stops reading the sheet (m_stopped),
// keeping the rules read before.
QString PxStyleShape::rules(QStringView in, int *at, bool nested)
{
    QString out;
    bool opening = !nested; // Qt's reader takes @charset and @import rules ahead of the others
    bool stopped = true;    // left at a break: Qt's reader stops there
    // Rules Qt's reader keeps that are written as none: Qt weighs a rule by its place among
    // a sheet's (past a rule of another sheet of its selector's weight), so that each keeps
    // its place as an empty rule ahead of the next one written.
    int placesKept = 0;
    for (;;) {
        if (*at >= in.size()) {
            stopped = false;
            break;
        }
        m_budget.count();
        const QChar c = in.at(*at);
        const QStringView rest = in.mid(*at);
        if (c.isSpace()) {
            ++*at;
            continue;
        }
        if (nested && c == QLatin1Char('}')) {
            ++*at;
            return out;
        }
        if (!nested && (rest.startsWith(QLatin1String("<!--")) || rest.startsWith(QLatin1String("-->")))) {
            *at += rest.startsWith(QLatin1String("<!--")) ? 4 : 3;
            continue;
        }
        if (c == QLatin1Char('@') && !nested) {
            const QStringView keyword = atKeyword(rest);
            if (keyword.isEmpty())
                break;
            const int end = pieceEnd(in, *at, QLatin1String("{;}"));
            const QStringView prelude = in.mid(*at, end - *at).trimmed();
            if (opening
                && (keyword.endsWith(QLatin1String("import"), Qt::CaseInsensitive)
                    || keyword.endsWith(QLatin1String("charset"), Qt::CaseInsensitive))) {
                // A statement up to its ';'.
                if (end >= in.size() || in.at(end) != QLatin1Char(';'))
                    break;
                *at = end + 1;
                if (keyword.endsWith(QLatin1String("import"), Qt::CaseInsensitive)) {
                    const QString named = imported(prelude.mid(1 + keyword.size()).trimmed());
                    if (named.isEmpty())
                        break;
                    imports.append(named);
                }
                continue;
            }
            opening = false;
            if (keyword.endsWith(QLatin1String("media"), Qt::CaseInsensitive)) {
                if (end >= in.size() || in.at(end) != QLatin1Char('{'))
                    break;
                *at = end + 1;
                const QString media = selector(prelude.mid(1 + keyword.size()));
                if (media.isEmpty())
                    break;
                const QString inner = rules(in, at, true);
                if (m_stopped)
                    return out;
                m_budget.count(inner.size()); // copied into the rule around it
                if (!inner.isEmpty())
                    out += QStringLiteral("@media ") + media + QStringLiteral(" {\n") + inner + QStringLiteral("}\n");
                continue;
            }
            if (keyword.endsWith(QLatin1String("page"), Qt::CaseInsensitive)) {
                // Qt lays no page rule out.
                const int close = end < in.size() && in.at(end) == QLatin1Char('{')
                                      ? pieceEnd(in, end + 1, QLatin1String("}"))
                                      : int(in.size());
                if (close >= in.size())
                    break;
                *at = close + 1;
                continue;
            }
            // @font-face and the like: Qt lays none of them out.
            const int after = unknownRuleEnd(in, *at + 1 + int(keyword.size()));
            if (after < 0)
                break;
            *at = after;
            continue;
        }
        opening = false;
        if (!startsSelector(rest))
            break;
        const int end = pieceEnd(in, *at, QLatin1String("{;}"));
        if (end >= in.size() || in.at(end) != QLatin1Char('{'))
            break;
        const QStringView prelude = in.mid(*at, end - *at).trimmed();
        int close = pieceEnd(in, end + 1, QLatin1String("}"));
        if (close < in.size() && holdsUnquoted(in.mid(end + 1, close - end - 1), QLatin1Char('{'))) {
            // Qt fails on the declaration with the '{' and looks for the block's '}' past
            // the braces after it.
            int open = 0;
            const int nested = closingBrace(in.mid(end + 1), &open);
            close = nested < 0 ? int(in.size()) : end + 1 + nested;
        }
        if (close >= in.size())
            break; // a rule the sheet's end leaves open
        const QStringView block = in.mid(end + 1, close - end - 1);
        *at = close + 1;
        const QString chosen = selector(prelude);
        if (chosen.isEmpty())
            break;
        const QString written = blockDeclarations(block);
        if (m_declarationsDropped)
            break;
        if (written.isEmpty()) {
            placesKept += nested ? 0 : 1; // a media rule's rules have no place of their own to Qt
            continue;
        }
        if ((placesKept == 0 || m_budget.admitRule(placesKept, m_weight))
            && m_budget.admitRule(int(chosen.count(QLatin1Char(','))) + 1, m_weight)) {
            m_budget.count(placesKept);
            out += QStringLiteral("* { }\n").repeated(placesKept) + chosen + QStringLiteral(" { ") + written
                   + QStringLiteral(" }\n");
        }
        placesKept = 0;
    }
    // Stopped, or a media rule the sheet's end leaves open: dropped with what it holds.
    m_stopped = m_stopped || nested || stopped;
    return out;
}

// Whether Qt's reader, past the '}' of a style attribute's declarations, reads rules from
// rest (what follows, then the '}' it closes the attribute with, where it reads on to that:
// closed) that it keeps beside them: then it applies none of them. Where it reads on to the
// end, it files the rules for an element's name or an id apart; where it stops, it keeps
// every rule read before.
bool PxStyleShape::readsOtherRules(QStringView rest, bool closed) const
{
    const QString tail = rest.toString() + (closed ? QStringLiteral("}") : QString());
    int read = 0;
    int kept = 0;
    int at = 0;
    for (;;) {
        while (at < tail.size() && isBlank(tail.at(at)))
            ++at;
        if (at >= tail.size())
            return kept > 0;
        const QStringView from = QStringView(tail).mid(at);
        if (from.startsWith(QLatin1String("<!--")) || from.startsWith(QLatin1String("-->"))) {
            at += from.startsWith(QLatin1Char('<')) ? 4 : 3;
            continue;
        }
        if (from.startsWith(QLatin1Char('@'))) {
            // An at-rule: Qt passes over it up to the '}' that closes it, or the first one.
            const int end = unknownRuleEnd(from, 1);
            if (end < 0)
                return read > 0;
            at += end;
            continue;
        }
        const int brace = int(from.indexOf(QLatin1Char('{')));
        const QString selectors = brace > 0 ? selector(from.left(brace)) : QString();
        int open = 0;
        const int close = brace > 0 ? closingBrace(from.mid(brace + 1), &open) : -1;
        // A rule whose block starts with no property's name (past ';') fails to Qt.
        QStringView body = close < 0 ? QStringView() : from.mid(brace + 1, close);
        while (!body.isEmpty() && (isBlank(body.at(0)) || body.at(0) == QLatin1Char(';')))
            body = body.mid(1);
        if (selectors.isEmpty() || !startsSelector(selectors) || selectors.contains(QLatin1String(",,"))
            || selectors.endsWith(QLatin1Char(',')) || close < 0 || (!body.isEmpty() && !startsName(body))
            || !readsBlock(body))
            return read > 0;
        ++read;
        kept += filedApart(selectors) ? 0 : 1;
        at += brace + 1 + close + 1;
    }
}

// Whether Qt's reader reads a rule's block of declarations to its '}' (it may fail on
// some of them), and so the rule.
bool PxStyleShape::readsBlock(QStringView block) const
{
    PxLengthBudget unused;
    PxStyleShape reader(unused, m_fontBound, m_weight);
    reader.blockDeclarations(block);
    return !reader.m_declarationsDropped;
}

// A selector (or media list) written again with its blanks as one; empty when it holds
// what a selector may not.
QString PxStyleShape::selector(QStringView text)
{
    static const QLatin1String allowed("-_.#*:,>+~[]=|^$()\"' ");
    QString out;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')))
                out += QLatin1Char(' ');
        } else if (c.isLetterOrNumber() || allowed.contains(c)) {
            out += c;
        } else {
            return QString();
        }
    }
    return out.trimmed();
}

// A declaration written again from its value's parts; empty when Qt would read none of it.
QString PxStyleShape::declaration(QStringView propertyText, QStringView value)
{
    const QString property = stringText(propertyText).toLower(); // escaped characters as themselves
    for (const QChar c : property) {
        if (!isNameChar(c))
            return QString();
    }
    const bool picture = property.startsWith(QLatin1String("background"));
    // A shorthand's length may stand for all four sides.
    m_sides = property == QLatin1String("padding") || property == QLatin1String("margin")
                      || property == QLatin1String("border") || property == QLatin1String("border-width")
                  ? 4
                  : 1;
    QString out;
    // Parts read apart are written apart, so that Qt reads them as the same parts: only
    // ',' and '/' stand between parts without a blank.
    bool joined = true;
    bool lastOperator = false; // the part read last is a ',' or '/'
    int parts = 0;
    bool firstLeftOut = false; // the first part read is left out
    // Qt reads a font's parts by their places: its style and weight, one part for its size,
    // then its family, named by the parts as they stand.
    const bool font = property == QLatin1String("font");
    bool fontSized = false; // the font's size part is read
    int at = 0;
    while (at < value.size()) {
        m_budget.count();
        const QChar c = value.at(at);
        QString part;
        if (isBlank(c)) {
            ++at;
            continue;
        }
        parts += c == QLatin1Char('!') ? 0 : 1; // !important is no part of the value to Qt
        const bool atStart = blankTrimmed(value.left(at)).isEmpty();
        const bool afterOperator = lastOperator;
        lastOperator = c == QLatin1Char(',') || c == QLatin1Char('/');
        if ((c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('!')) && atStart) {
            // Qt's reader starts a value with none of them: the declaration is left out.
            m_declarationFailed = true;
            return QString();
        }
        if (c == QLatin1Char(',') || c == QLatin1Char('/')) {
            if (afterOperator) {
                // Qt reads no part between them: the value ends before no ';' or '}'.
                m_declarationsDropped = true;
                return QString();
            }
            part = c;
            ++at;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            bool closed = false;
            const int end = stringEnd(value, at, &closed);
            if (!closed) {
                // A line's end ends the string as none to Qt's reader (one left open here runs
                // to a line's end: the declarations hold none that runs to their end): where it
                // starts the value, the declaration is left out; after a part, all are dropped.
                (atStart ? m_declarationFailed : m_declarationsDropped) = true;
                return QString();
            }
            const QString kept = quotable(stringText(value.mid(at + 1, end - at - 2)), m_inSheet);
            const QStringView inside = QStringView(kept).trimmed();
            at = end;
            // Qt reads a length from a string too: beyond fonts' family names, one that
            // reads as a number is written as the number it is read as.
            if (!isFontProperty(property) && property != QLatin1String("font-family")
                && (startsNumber(inside) || readsAsNumber(inside))) {
                part = number(property, inside);
                if (part.isEmpty()) {
                    firstLeftOut = firstLeftOut || out.isEmpty();
                    continue;
                }
            } else {
                part = QLatin1Char('\'') + kept + QLatin1Char('\'');
            }
        } else if (c == QLatin1Char('!') || c == QLatin1Char('#')) {
            int from = at + 1;
            while (c == QLatin1Char('!') && from < value.size() && isBlank(value.at(from)))
                ++from; // Qt reads "! important" as "!important"
            int end = from;
            while (end < value.size() && isNameChar(value.at(end)))
                ++end;
            part = c + value.mid(from, end - from).toString();
            if (c == QLatin1Char('!')
                && (part.compare(QLatin1String("!important"), Qt::CaseInsensitive) != 0
                    || !blankTrimmed(value.mid(end)).isEmpty())) {
                // Qt's reader ends the value there, before no ';' or '}': it drops them all.
                m_declarationsDropped = true;
                return QString();
            }
            at = end;
            if (c == QLatin1Char('#') && !QColor::isValidColor(part)) {
                // Qt reads a '#' part as a colour, whatever the property: one it can't read
                // fails the declaration.
                m_declarationFailed = true;
                return QString();
            }
            if (c == QLatin1Char('!') && out.isEmpty())
                continue; // every part before it left out: a value Qt starts with it fails
        } else if (value.mid(at).startsWith(QLatin1String("-->"))) {
            // A comment's end is a token of its own to Qt's reader, and no part of a value: as
            // one that starts none, the declaration fails where it starts it, else all do.
            (atStart ? m_declarationFailed : m_declarationsDropped) = true;
            return QString();
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !startsNumber(value.mid(at))
                   && !(c == QLatin1Char('-') && startsName(value.mid(at)))) {
            // A sign before no number: Qt fails to read the part, and the declaration.
            m_declarationFailed = true;
            return QString();
        } else if (startsNumber(value.mid(at))) {
            const int end = numberEnd(value, at);
            // A font's family is named by a number as it stands.
            part = property == QLatin1String("font-family") || fontSized ? value.mid(at, end - at).toString()
                                                                         : number(property, value.mid(at, end - at));
            at = end;
            if (part.isEmpty()) {
                firstLeftOut = firstLeftOut || out.isEmpty();
                continue;
            }
        } else if (isNameChar(c) || isEscape(value, at)) {
            // A name, escaped characters among its own.
            int end = at;
            while (end < value.size() && (isNameChar(value.at(end)) || isEscape(value, end)))
                end += isEscape(value, end) ? 2 : 1;
            const QStringView name = value.mid(at, end - at);
            at = end;
            if (at < value.size() && value.at(at) == QLatin1Char('(')) {
                const int close = int(value.indexOf(QLatin1Char(')'), at));
                if (close < 0) {
                    // Qt fails on it, and looks for the block's '}' past the '(' left open.
                    m_declarationFailed = true;
                    return QString();
                }
                const QStringView inside = value.mid(at + 1, close - at - 1);
                at = close + 1;
                if (name.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0) {
                    const QString named = address(inside);
                    addresses.append(named);
                    if (picture && admitPicture && !admitPicture(named))
                        return QString();
                    // Unquoted, a comment's start would open a comment to Qt's reader.
                    part = named.contains(QLatin1String("/*")) ? QStringLiteral("url('") + named + QStringLiteral("')")
                                                               : QStringLiteral("url(") + named + QLatin1Char(')');
                } else {
                    // Its numbers are written again; of other arguments Qt reads no more than
                    // of none (the declaration holds a value it can't use).
                    bool numbers = true;
                    for (const QChar k : inside) {
                        numbers = numbers
                                  && (isDigit(k) || k.isSpace() || k == QLatin1Char(',') || k == QLatin1Char('.')
                                      || k == QLatin1Char('%') || k == QLatin1Char('-') || k == QLatin1Char('+'));
                    }
                    // Named as written: Qt reads "rgb(" and not "RGB(".
                    part = name.toString() + QLatin1Char('(')
                           + (numbers ? inside.toString().simplified() : QString()) + QLatin1Char(')');
                }
            } else if (readsAsNumber(name) && !font) {
                part = number(property, name); // inf, nan: numbers to Qt (but as a font's parts)
                if (part.isEmpty()) {
                    firstLeftOut = firstLeftOut || out.isEmpty();
                    continue;
                }
            } else {
                part = name.toString();
            }
        } else if (atStart) {
            // A value that starts with what Qt reads as no part of one fails to be read: the
            // declaration is left out, up to its ';'.
            m_declarationFailed = true;
            return QString();
        } else {
            // What Qt reads as no part of a value ends it, where neither ';' nor the end of
            // the declarations follows: Qt's reader drops all of them.
            m_declarationsDropped = true;
            return QString();
        }
        const bool separator = part == QLatin1String(",") || part == QLatin1String("/");
        if (separator && out.isEmpty())
            continue; // after parts left out: a value Qt starts with one fails
        if (!joined && !separator)
            out += QLatin1Char(' ');
        out += part;
        joined = separator;
        fontSized = fontSized || (font && !setsFontStyle(part));
    }
    // Qt reads a first-line indent of one part only: of more, none (as written, with a part
    // left out, it would read one).
    if (out.isEmpty() || (parts > 1 && property == QLatin1String("text-indent"))
        || (firstLeftOut && readsFirstValue(property)))
        return QString();
    return property + QLatin1Char(':') + out + QLatin1Char(';');
}

// A number of property's value as Qt reads it, written again within its bound; empty
// when Qt reads nothing from it.
QString PxStyleShape::number(QStringView property, QStringView token)
{
    const QString read = numberRead(property, token);
    // Qt reads the parts of a font by their places (its style and weight, its size, then its
    // family), and resets the style and weight whatever it reads: one it reads nothing from
    // keeps its place as a word that sets nothing.
    if (read.isEmpty() && property == QLatin1String("font"))
        return QStringLiteral("none");
    return read;
}

QString PxStyleShape::numberRead(QStringView property, QStringView token)
{
    if (property == QLatin1String("line-height"))
        return lineHeight(token);
    // Qt reads a letter spacing in pixels or em, a word spacing in pixels, and ignores any other.
    const bool pixels = token.size() > 2 && token.right(2).compare(QLatin1String("px"), Qt::CaseInsensitive) == 0;
    const bool ems = token.size() > 2 && token.right(2).compare(QLatin1String("em"), Qt::CaseInsensitive) == 0;
    if ((property == QLatin1String("letter-spacing") && !pixels && !ems)
        || (property == QLatin1String("word-spacing") && !pixels))
        return QString();
    // Qt reads a first-line indent in pixels only.
    if (property == QLatin1String("text-indent")
        && (token.size() < 3 || token.right(2).compare(QLatin1String("px"), Qt::CaseInsensitive) != 0))
        return QString();
    if (token.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        const double percent = token.chopped(1).toString().toDouble(&ok);
        if (!ok)
            return QString();
        if (isBoxProperty(property))
            return length(property, token.right(1), percent); // a pixel each to Qt
        return PxLengthBudget::written(m_budget.cut(percent, 1, PxTextShape::MaxPercent, 1, false))
               + QLatin1Char('%');
    }
    const QStringView unit = token.size() > 2 ? token.right(2) : QStringView();
    const bool pt = unit.compare(QLatin1String("pt"), Qt::CaseInsensitive) == 0;
    const bool px = unit.compare(QLatin1String("px"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    if (isFontProperty(property) && (pt || px)) {
        const QString digits = token.chopped(2).toString();
        if (pt) {
            const double points = digits.toDouble(&ok);
            return ok ? PxLengthBudget::written(m_budget.cut(points, 96.0 / 72, m_fontBound, 1, false))
                            + QStringLiteral("pt")
                      : QString();
        }
        const int pixels = digits.toInt(&ok);
        return ok ? PxLengthBudget::written(std::floor(m_budget.cut(pixels, 1, m_fontBound, 1, false)))
                        + QStringLiteral("px")
                  : QString();
    }
    if (isFontProperty(property) || isPlainNumberProperty(property)) {
        // A count or weight is a number without a unit to Qt.
        double plain = token.toString().toDouble(&ok);
        if (hasUnit(token)) // a unit Qt reads none of (an exponent is one to it)
            ok = false;
        // Qt takes a weight of more digits than a double holds as an infinite one.
        else if (!ok && std::isinf(plain) && property == QLatin1String("font-weight"))
            ok = true;
        const double bound = property.endsWith(QLatin1String("-indent")) ? PxTextShape::MaxLength / 40 : 1000;
        // Qt sets a block's indent and user state from any value, one it can't read as 0.
        if (!ok && isOneOf(property, {"-qt-block-indent", "-qt-user-state"}))
            return QStringLiteral("0");
        if (!ok)
            return QString();
        const double kept = m_budget.cut(plain, 1, bound, 1, false);
        return PxLengthBudget::written(bound < 1000 ? std::round(kept) : kept);
    }
    const bool em = unit.compare(QLatin1String("em"), Qt::CaseInsensitive) == 0
                    || unit.compare(QLatin1String("ex"), Qt::CaseInsensitive) == 0;
    const QStringView digits = px || em ? token.chopped(2) : token;
    // Qt reads a number too large for a double as an infinite one.
    const double read = digits.toString().toDouble(&ok);
    // Qt sets a first-line indent it can't read to none, any other length to 0.
    if (!ok && !std::isinf(read) && property == QLatin1String("text-indent"))
        return QString();
    return length(property, em ? unit : QStringView(u"px"), ok || std::isinf(read) ? read : 0);
}

// A length of number units (px, em, ex, or % read as px) of property within its bound and
// the text's total; empty when left out.
QString PxStyleShape::length(QStringView property, QStringView unit, double number)
{
    const bool em = isOneOf(unit, {"em", "ex"});
    const double pixelsPer = em ? PixelsPerEm : 1;
    const bool horizontal = isOneOf(property, {"margin", "margin-left", "margin-right"});
    const double bound = horizontal ? std::max(0.0, std::min(PxTextShape::MaxLength, marginBound)) : PxTextShape::MaxLength;
    const double kept = m_budget.cut(number, pixelsPer, bound, m_weight * m_sides, true);
    // A side's own length left out leaves its declaration out; a shorthand's is none.
    if (m_budget.leftOut() && m_sides == 1)
        return QString();
    if (horizontal)
        largestMargin = std::max(largestMargin, std::fabs(kept) * pixelsPer);
    return PxLengthBudget::written(kept) + unit.toString().toLower();
}

// Whether declarations give a line height type Qt reads: then a number without a unit
// among them is read as it stands (pixels, or a percentage where proportional), whatever
// rule's type wins, and never a hundredfold percentage. Qt writes a fixed height so.
bool PxStyleShape::givesLineHeightType(QStringView in)
{
    for (int at = 0; at < in.size();) {
        const int end = pieceEnd(in, at, QLatin1String(";"));
        const QStringView piece = in.mid(at, end - at);
        at = end + 1;
        const int colon = int(piece.indexOf(QLatin1Char(':')));
        if (colon <= 0
            || blankTrimmed(piece.left(colon)).compare(QLatin1String("-qt-line-height-type"), Qt::CaseInsensitive) != 0)
            continue;
        const QStringView type = blankTrimmed(piece.mid(colon + 1));
        // Spelt as Qt compares them.
        for (const char *known : {"fixed", "minimum", "line-distance", "proportional"}) {
            if (type == QLatin1String(known))
                return true;
        }
    }
    return false;
}

// A line height written in the unit it was read in, within the bound of each way Qt may
// read it (-qt-line-height-type, of this element or another rule, decides): pixels of a
// fixed, minimum or added height within the font bound, and a percentage (a number
// without a unit a hundredfold one) within what the text's lines leave for each. A sheet's
// line height reaches the blocks inside those its rule names without its type: there a
// number without a unit is a hundredfold percentage again.
QString PxStyleShape::lineHeight(QStringView token)
{
    QStringView unit;
    if (token.endsWith(QLatin1Char('%')))
        unit = token.right(1);
    else if (token.size() > 2 && token.right(2).compare(QLatin1String("px"), Qt::CaseInsensitive) == 0)
        unit = token.right(2);
    bool ok = false;
    const double read = token.chopped(int(unit.size())).toString().toDouble(&ok);
    // One Qt can't read is a single line height to it; a plain number of more digits than a
    // double holds, an infinite one.
    if (!ok && !(std::isinf(read) && !hasUnit(token)))
        return QStringLiteral("normal");
    // In hundredths, down: a percentage Qt writes again as it reads it (to six digits),
    // so that a text edited and stored keeps the heights it showed.
    const double percent = std::floor(std::max(100.0, std::min(PxTextShape::MaxPercent, 100 * lineBound / m_fontBound)) * 100) / 100;
    // A number with a unit Qt doesn't know (an exponent, 2E0) is to Qt a proportional height
    // of that number, as a percentage is.
    if (unit.isEmpty() && hasUnit(token))
        unit = QStringView(u"%");
    const bool pixels = !unit.isEmpty() && unit != QLatin1String("%");
    const double bound = pixels ? std::min(m_fontBound, percent)
                         : unit.isEmpty() ? std::min(m_fontBound, m_typedHere && !m_inSheet ? percent : percent / 100)
                         : typedLines     ? std::min(m_fontBound, percent)
                                          : percent;
    return PxLengthBudget::written(m_budget.cut(read, 1, bound, 1, false)) + unit.toString().toLower();
}
