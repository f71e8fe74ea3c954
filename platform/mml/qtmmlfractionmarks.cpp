/*
 * Copies a formula's text piece by piece and wraps each fraction that has a bar in a row that
 * starts with a transparent dot. The text and its parsed document are walked in step, the nth
 * "mfrac" start tag standing for the nth such element, so both must hold the same fractions in the
 * same order. All other text is copied unchanged.
 */
#include "qtmmlfractionmarks.h"

#include <QDomDocument>
#include <QVector>

namespace {
// Must equal the character inside MarkerOpen, because the probe engine finds markers by comparing
// drawn text with it.
const QString Marker = QStringLiteral(".");
const QString MarkerOpen = QStringLiteral("<mrow><mi mathcolor=\"transparent\">.</mi>");
const QString MarkerClose = QStringLiteral("</mrow>");

// Mirrors the engine: a thickness whose digits are all zero draws no bar.
bool hasBar(const QDomElement &fraction)
{
    const QString thickness = fraction.attribute(QStringLiteral("linethickness"));
    // A missing value, or one that starts with no digit such as "thin", counts as a bar.
    if (thickness.isEmpty() || !thickness.at(0).isDigit())
        return true;
    // "0.0px" has only zeros and gives no bar; "0.5px" gives one because of the 5.
    for (const QChar c : thickness)
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    return false;
}

QString tagName(const QString &text, int from)
{
    int end = from;
    while (end < text.size() && !text.at(end).isSpace() && text.at(end) != QLatin1Char('>')
           && text.at(end) != QLatin1Char('/'))
        ++end;
    return text.mid(from, end - from);
}
}

QString QtMmlFractionMarks::markerText()
{
    return Marker;
}

QString QtMmlFractionMarks::insert(const QString &text, const QDomDocument &dom)
{
    const QDomNodeList fractions = dom.elementsByTagName(QStringLiteral("mfrac"));
    QString result;
    QVector<bool> openMarks; // per open "mfrac": whether it was marked
    int fraction = 0;
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        result += text.mid(pos, open - pos);
        // Comments and CDATA sections are passed over whole, so an "mfrac" written inside one is
        // not counted.
        const int end = skipMarkup(text, open);
        const QString tag = text.mid(open, end - open);
        const bool closing = tag.startsWith(QLatin1String("</"));
        const QString name = tagName(text, open + (closing ? 2 : 1));
        if (name == QLatin1String("mfrac") && !closing && !tag.endsWith(QLatin1String("/>"))) {
            const bool marked = hasBar(fractions.item(fraction).toElement());
            openMarks.append(marked);
            result += (marked ? MarkerOpen : QString()) + tag;
        } else if (name == QLatin1String("mfrac") && closing && !openMarks.isEmpty()) {
            // Nested fractions close innermost first, so the last flag is the one for this end
            // tag.
            result += tag + (openMarks.takeLast() ? MarkerClose : QString());
        } else {
            result += tag;
        }
        // An empty "<mfrac/>" gets no marker but is in the parsed list, so it must be counted to
        // keep later fractions in step.
        if (name == QLatin1String("mfrac") && !closing)
            ++fraction;
        pos = end;
    }
    return result + text.mid(pos);
}

// Where the markup starting at from ends: comments, sections, declarations and tags.
int QtMmlFractionMarks::skipMarkup(const QString &text, int from)
{
    static const struct { const char *start; const char *end; } Spans[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (const auto &span : Spans) {
        if (text.midRef(from).startsWith(QLatin1String(span.start))) {
            const int end = text.indexOf(QLatin1String(span.end), from);
            return end < 0 ? text.size() : end + int(qstrlen(span.end));
        }
    }
    return tagEnd(text, from);
}

// The end of a tag or declaration, past quoted values and an internal subset.
int QtMmlFractionMarks::tagEnd(const QString &text, int from)
{
    QChar quote;
    // Counts open brackets, so that a ">" inside a DOCTYPE's internal subset does not end the
    // declaration.
    int depth = 0;
    for (int i = from + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            --depth;
        } else if (c == QLatin1Char('>') && depth <= 0) {
            return i + 1;
        }
    }
    // An unclosed tag takes the rest of the text, which ends the loop in insert.
    return text.size();
}
