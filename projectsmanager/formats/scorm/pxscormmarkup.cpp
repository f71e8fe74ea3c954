/*
 * Rebuilds HTML fragments as well-formed XML and escapes values for attributes and JSON strings.
 * bodyInnerXml cuts out the inside of the body and hands it to FragmentWriter, which goes through
 * it once, with a read position, the output so far and a stack of open element names. An element
 * it writes is either closed at once or put on the stack, so the output balances whatever the
 * input does. Texts and attribute values are decoded first and escaped afterwards, so an entity in
 * the source is not escaped twice.
 */
#include "formats/scorm/pxscormmarkup.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include "pxhtmlelements.h"
#include "pxlinkaddress.h"
#include "pxmarkuptokenizer.h"

namespace {

// Tab, line feed and carriage return are the only characters below 0x20 that pass. The gap from
// 0xD800 to 0xDFFF keeps surrogate codes out.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Drops what XML cannot hold at all (control characters, unpaired surrogates).
QString xmlCharsOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // As UCS-4 a surrogate pair is one code, so a character such as 0x1F600 is tested whole; its
    // two halves would each fail.
    const QVector<uint> codes = text.toUcs4();
    for (uint c : codes) {
        if (isXmlChar(c))
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

// Text with its entities read as the programs' formatted texts read them (Qt's reading),
// without what XML cannot hold.
QString decodeEntities(const QString &text)
{
    return xmlCharsOnly(PxMarkupTokenizer::decoded(text));
}

// The value of an attribute that names an address, as the page may carry it: the
// browser's reading of an address a lesson means, empty for any other (the attribute
// is then left out, so a link keeps its text and loses its target).
QString addressValue(const QString &attribute, const QString &value, bool *isAddress)
{
    static const QSet<QString> links = {"href", "action", "formaction", "cite", "longdesc", "usemap", "codebase",
                                        "data", "classid"};
    static const QSet<QString> pictures = {"src", "background", "poster", "lowsrc", "dynsrc"};
    static const QSet<QString> lists = {"srcset", "ping", "archive"};
    *isAddress = true;
    if (links.contains(attribute))
        return PxLinkAddress::forPackage(value, PxLinkAddress::Link);
    if (pictures.contains(attribute))
        return PxLinkAddress::forPackage(value, PxLinkAddress::Picture);
    *isAddress = lists.contains(attribute);
    // An attribute that holds several addresses is told as an address without a value, so the
    // caller drops it. Any other attribute passes unchanged and may well be empty, such as an
    // empty alt.
    return *isAddress ? QString() : value;
}

QString bodyPart(const QString &html)
{
    static const QRegularExpression open("<body\\b[^>]*>", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = open.match(html);
    // A text without a body tag is taken as a fragment already and used whole.
    if (!m.hasMatch())
        return html;
    const int start = m.capturedEnd();
    const int end = html.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    // Without an end tag after the start tag, everything up to the end of the text belongs to the
    // body.
    return end >= start ? html.mid(start, end - start) : html.mid(start);
}

// Rebuilds a fragment of HTML as well-formed XML, tag by tag.
class FragmentWriter
{
public:
    explicit FragmentWriter(bool spacesAsNbsp) : m_nbsp(spacesAsNbsp) {}

    QString write(const QString &html)
    {
        m_in = html;
        m_pos = 0;
        // Each round moves m_pos on by at least one character, which is what ends the loop on
        // malformed input.
        while (m_pos < m_in.size()) {
            if (m_in.at(m_pos) == '<')
                readMarkup();
            else
                readText();
        }
        while (!m_open.isEmpty())
            m_out += "</" + m_open.takeLast() + ">";
        return m_out;
    }

private:
    void readText()
    {
        int next = m_in.indexOf('<', m_pos + 1);
        if (next < 0)
            next = m_in.size();
        appendText(m_in.mid(m_pos, next - m_pos));
        m_pos = next;
    }

    void appendText(const QString &raw)
    {
        // Line breaks are removed after decoding, so one written as an entity goes as well; escape
        // would otherwise turn it into a reference. Escaping comes last, on plain characters.
        QString text = decodeEntities(raw);
        text.remove('\n');
        text.remove('\r');
        text = PxScormMarkup::escape(text);
        // Done after escaping, since the ampersand of the reference would be escaped itself. Plain
        // spaces and no-break spaces both end up as the same reference.
        if (m_nbsp) {
            text.replace(QChar(' '), QLatin1String("&#160;"));
            text.replace(QChar(0xA0), QLatin1String("&#160;"));
        }
        m_out += text;
    }

    void skipPast(const QString &end)
    {
        // Without the end mark the rest of the input is skipped, so an unclosed comment swallows
        // all that follows it.
        const int at = m_in.indexOf(end, m_pos);
        m_pos = at < 0 ? m_in.size() : at + end.size();
    }

    void readMarkup()
    {
        const QStringRef rest = m_in.midRef(m_pos);
        // Tested ahead of the other declarations, which begin with the same two characters but end
        // at the first closing bracket; a comment may hold one.
        if (rest.startsWith(QLatin1String("<!--"))) {
            skipPast("-->");
        } else if (rest.startsWith(QLatin1String("<!")) || rest.startsWith(QLatin1String("<?"))) {
            skipPast(">");
        } else if (rest.startsWith(QLatin1String("</"))) {
            readClosingTag();
        } else if (rest.size() > 1 && rest.at(1).isLetter() && rest.at(1).unicode() < 128) {
            readOpeningTag();
        } else {
            // A bracket that starts no tag, as in "a < b", is kept as text.
            m_out += "&lt;";
            ++m_pos;
        }
    }

    // Lower case lets start and end tags match on the stack whatever their spelling. The result is
    // empty, and m_pos unmoved, when a delimiter comes first, so callers must step on themselves.
    QString readName()
    {
        const int start = m_pos;
        while (m_pos < m_in.size()) {
            const QChar c = m_in.at(m_pos);
            if (c.isSpace() || c == '>' || c == '/' || c == '=' || c == '<')
                break;
            ++m_pos;
        }
        return m_in.mid(start, m_pos - start).toLower();
    }

    void skipSpaces()
    {
        while (m_pos < m_in.size() && m_in.at(m_pos).isSpace())
            ++m_pos;
    }

    void readClosingTag()
    {
        m_pos += 2;
        const QString name = readName();
        skipPast(">");
        const int at = m_open.lastIndexOf(name);
        if (at < 0)
            return; // a stray end tag closes nothing
        // Elements opened inside the one being closed are closed first. With b and i open, an end
        // tag for b writes the ends of i and b; a later end tag for i finds nothing and is
        // dropped.
        while (m_open.size() > at)
            m_out += "</" + m_open.takeLast() + ">";
    }

    QString readValue()
    {
        skipSpaces();
        if (m_pos >= m_in.size())
            return QString();
        const QChar quote = m_in.at(m_pos);
        if (quote == '"' || quote == '\'') {
            // A value without its closing quote runs to the end of the input.
            const int end = m_in.indexOf(quote, m_pos + 1);
            const int stop = end < 0 ? m_in.size() : end;
            const QString value = m_in.mid(m_pos + 1, stop - m_pos - 1);
            m_pos = end < 0 ? m_in.size() : end + 1;
            return value;
        }
        const int start = m_pos;
        // An unquoted value ends at a space or a closing bracket only, so the slashes of an
        // address stay in it.
        while (m_pos < m_in.size() && !m_in.at(m_pos).isSpace() && m_in.at(m_pos) != '>')
            ++m_pos;
        return m_in.mid(start, m_pos - start);
    }

    void readOpeningTag()
    {
        static const QRegularExpression validName("^[a-z_][-a-z0-9_.]*$");
        ++m_pos;
        const QString name = readName();
        QStringList seen;
        QString attributes;
        bool selfClosing = false;
        while (m_pos < m_in.size()) {
            skipSpaces();
            if (m_pos >= m_in.size())
                break;
            const QChar c = m_in.at(m_pos);
            if (c == '>') {
                ++m_pos;
                break;
            }
            if (c == '/') {
                selfClosing = true;
                ++m_pos;
                continue;
            }
            const QString attribute = readName();
            if (attribute.isEmpty()) {
                ++m_pos; // a stray character such as '=' or '<'
                continue;
            }
            skipSpaces();
            // An attribute without a value gets its own name as value, since XML has no bare
            // attributes: checked becomes checked="checked".
            QString value = attribute;
            if (m_pos < m_in.size() && m_in.at(m_pos) == '=') {
                ++m_pos;
                value = readValue();
            }
            // XML refuses an element with the same attribute twice, so the first one wins. The
            // value has been read by now, so skipping the attribute leaves m_pos behind it.
            if (!validName.match(attribute).hasMatch() || seen.contains(attribute))
                continue;
            seen << attribute;
            bool isAddress = false;
            const QString text = addressValue(attribute, decodeEntities(value), &isAddress);
            if (isAddress && text.isEmpty())
                continue;
            attributes += " " + attribute + "=\"" + PxScormMarkup::escape(text) + "\"";
        }
        // Judged only after the attributes are consumed, so that none of them turns into text. The
        // tag is dropped but its content stays, and its end tag later finds no match on the stack.
        if (!validName.match(name).hasMatch())
            return;
        if (PxHtmlElements::isVoid(name)) {
            m_out += "<" + name + attributes + "/>";
        } else if (selfClosing) {
            // Written with an end tag of its own, because an HTML parser takes the short form of
            // an element such as div as a start tag and would leave it open.
            m_out += "<" + name + attributes + "></" + name + ">";
        } else {
            m_out += "<" + name + attributes + ">";
            m_open << name;
        }
    }

    bool m_nbsp;
    QString m_in;
    int m_pos = 0;
    QString m_out;
    QStringList m_open;
};

} // namespace

QString PxScormMarkup::bodyInnerXml(const QString &html, bool spacesAsNbsp)
{
    return FragmentWriter(spacesAsNbsp).write(bodyPart(html));
}

QString PxScormMarkup::escape(const QString &text)
{
    QString out;
    const QString clean = xmlCharsOnly(text);
    out.reserve(clean.size() + 16);
    for (const QChar c : clean) {
        switch (c.unicode()) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Line breaks and tabs become references because an XML parser turns raw ones in an
        // attribute value into spaces.
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    }
    return out;
}

QString PxScormMarkup::jsonString(const QString &text)
{
    QString out = "\"";
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // The two separators 0x2028 and 0x2029 are legal in JSON but ended a line in older
        // JavaScript, so they are written as escapes like the control characters. A line feed
        // becomes a backslash, u and 000a.
        if (c == '"' || c == '\\')
            out += QLatin1Char('\\') + c;
        else if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0x7F)
            out += QString("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + "\"";
}

QString PxScormMarkup::closeEmptyElements(const QString &text)
{
    // The lookahead after the name keeps "col" from matching in "colgroup". The optional slash is
    // matched but not captured, so an img tag that is closed already gets one slash, not two. A br
    // closed without a space does not match and stays as it is.
    static const QRegularExpression empty(
        "<\\s*(br|img|area|base|col|hr|input|link|meta|param)(?=>|=|\\s)([^/|>]*)/?\\s*>(?!</>)");
    QString out = text;
    return out.replace(empty, "<\\1\\2/>");
}
