/*
 * Replaces the link elements of a markup text with the style sheets they name, written as style
 * elements ahead of the text. LinkScanner walks the text once and reports the range, rel and href
 * of a link at a time. inlined() copies what lies between those ranges and gets the sheets through
 * the Reader it is handed, while linksOf() collects the ranges themselves. withLinksOf() puts the
 * links of one text into another, which can restore what inlined() took out.
 */
#include "pxlinkedsheets.h"

#include <QSet>
#include <QTextDocument>
#include "pxmarkupscan.h"
#include "pxtextpictures.h"
#include "pxxmlreadrules.h"

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// One pass over a text's markup, finding its <link> elements outside comments, style and
// script contents and attribute values.
class LinkScanner
{
public:
    explicit LinkScanner(QStringView in) : m_in(in) {}

    struct Link
    {
        // A half-open range: from is at the opening sign, to is just past the closing one, so to -
        // from is the element's length.
        int from = 0;
        int to = 0;
        QString rel;
        QString href;
    };

    // The next <link> element from where the last one ended; false when there is none.
    bool next(Link *link)
    {
        while (m_at < m_in.size()) {
            const int tag = int(m_in.indexOf(QLatin1Char('<'), m_at));
            if (tag < 0)
                break;
            m_at = tag;
            if (PxMarkupScan::isComment(m_in, m_at)) {
                m_at = PxMarkupScan::commentEnd(m_in, m_at);
                continue;
            }
            int nameEnd = m_at + 1;
            while (nameEnd < m_in.size() && isNameChar(m_in.at(nameEnd)))
                ++nameEnd;
            const QStringView name = m_in.mid(m_at + 1, nameEnd - m_at - 1);
            if (name.isEmpty()) {
                // A less-than sign with no name after it, as in a closing tag or a comparison,
                // opens no element here, so only that one character is stepped over.
                ++m_at;
                continue;
            }
            Link found;
            found.from = m_at;
            found.to = tagEnd(nameEnd, &found);
            m_at = found.to;
            if (name.compare(QLatin1String("link"), Qt::CaseInsensitive) == 0) {
                *link = found;
                return true;
            }
            for (const char *raw : {"style", "script"}) {
                // m_at already stands past the start tag, so the skip covers the contents: a link
                // written inside a script string is not reported.
                if (name.compare(QLatin1String(raw), Qt::CaseInsensitive) == 0)
                    m_at = PxMarkupScan::rawTextEnd(m_in, m_at, QString::fromLatin1(raw));
            }
        }
        m_at = int(m_in.size());
        return false;
    }

private:
    // Past the '>' that ends the tag whose name ends at from; its rel and href noted.
    int tagEnd(int from, Link *link) const
    {
        int at = from;
        while (at < m_in.size() && m_in.at(at) != QLatin1Char('>')) {
            if (!isNameChar(m_in.at(at))) {
                ++at;
                continue;
            }
            const int nameFrom = at;
            while (at < m_in.size() && isNameChar(m_in.at(at)))
                ++at;
            const QStringView attribute = m_in.mid(nameFrom, at - nameFrom);
            PxMarkupScan::Value found;
            // at is already past the name, so an attribute without a value still moves the loop
            // on.
            if (!PxMarkupScan::value(m_in, &at, &found))
                continue;
            const QString value = m_in.mid(found.from, found.to - found.from).toString();
            if (attribute.compare(QLatin1String("rel"), Qt::CaseInsensitive) == 0)
                link->rel = value;
            else if (attribute.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0)
                link->href = value;
        }
        // In a tag cut off by the end of the text, at equals the size and at + 1 would lie beyond
        // it.
        return std::min<int>(at + 1, int(m_in.size()));
    }

    QStringView m_in;
    int m_at = 0;
};

bool namesSheet(const LinkScanner::Link &link)
{
    if (link.href.trimmed().isEmpty())
        return false;
    // rel is a list of words: "alternate stylesheet" counts, "stylesheets" does not.
    const QVector<QStringRef> words = link.rel.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QStringRef &word : words) {
        if (word.compare(QLatin1String("stylesheet"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool PxLinkedSheets::mayLink(const QString &markup)
{
    // A quick test that can say yes for a link inside a comment, but misses none the scanner would
    // report.
    return markup.contains(QLatin1String("<link"), Qt::CaseInsensitive);
}

QString PxLinkedSheets::inlined(const QString &markup, const Reader &read, int *links)
{
    if (links)
        *links = 0;
    if (!mayLink(markup))
        return markup;
    QString out;
    out.reserve(markup.size());
    QString sheets;
    QSet<QString> given;
    qint64 room = PxTextPictures::MaxSheetBytes;
    bool full = false;
    LinkScanner scanner(markup);
    LinkScanner::Link link;
    int at = 0;
    while (scanner.next(&link)) {
        out += QStringView(markup).mid(at, link.from - at);
        at = link.to;
        if (links)
            ++*links;
        const QString href = link.href.trimmed();
        // The element is already left out of the copy, whether or not its sheet is read. Without a
        // reader, links are just removed and counted.
        if (!read || full || !namesSheet(link) || given.contains(href))
            continue;
        // Noted before the read, so an address whose sheet comes back empty is not asked for
        // again.
        given.insert(href);
        QString sheet = read(QUrl(href));
        if (sheet.isEmpty())
            continue;
        // With a bound of 100 characters, sheets of 60, 50 and 10 leave only the first: 40 remain,
        // 50 does not fit, and the third is then not tried.
        if (sheet.size() > room) {
            // No more sheets are read for this text: its reads stay within twice the bound.
            qCWarning(PxXmlReadRules::category()).noquote()
                << QStringLiteral("Style sheets of a text past %1 characters are left out").arg(PxTextPictures::MaxSheetBytes);
            full = true;
            continue;
        }
        room -= sheet.size();
        // The sheet ends only at its own end tag.
        sheet.replace(QLatin1String("</"), QLatin1String("< /"));
        sheets += QStringLiteral("<style type=\"text/css\">") + sheet + QStringLiteral("</style>");
    }
    out += QStringView(markup).mid(at);
    // Ahead of the text: Qt's reader applies a sheet to what follows it, a browser a linked
    // sheet to the whole text.
    return given.isEmpty() ? out : sheets + out;
}

PxLinkedSheets::Reader PxLinkedSheets::readerOf(PxTextPictures *pictures)
{
    if (!pictures)
        return {};
    // The function keeps the bare pointer, so pictures must outlive it.
    return [pictures](const QUrl &name) {
        return pictures->load(nullptr, QTextDocument::StyleSheetResource, name).toString();
    };
}

QString PxLinkedSheets::linksOf(const QString &markup)
{
    QString out;
    if (!mayLink(markup))
        return out;
    LinkScanner scanner(markup);
    LinkScanner::Link link;
    while (scanner.next(&link))
        out += QStringView(markup).mid(link.from, link.to - link.from);
    return out;
}

QString PxLinkedSheets::withLinksOf(const QString &written, const QString &read)
{
    const QString links = linksOf(read);
    // The inserted links form one unbroken run, so calling this again on its own result finds them
    // and changes nothing.
    if (links.isEmpty() || written.contains(links))
        return written;
    const int head = written.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    if (head >= 0)
        return written.left(head) + links + written.mid(head);
    return links + written;
}
