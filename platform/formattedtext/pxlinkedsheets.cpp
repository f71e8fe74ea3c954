#include "pxlinkedsheets.h"

#include <QSet>
#include <QTextDocument>
#include "pxlengthbudget.h"
#include "pxmarkuptokenizer.h"
#include "pxstyleshape.h"
#include "pxtextpictures.h"
#include "pxtextshape.h"
#include "pxxmlreadrules.h"

namespace {

using Token = PxMarkupTokenizer::Token;

// The next <link> element of the tokens, read as Qt reads the markup; false when none is left.
bool nextLink(PxMarkupTokenizer &tokens, Token *link)
{
    while (tokens.next(link)) {
        if (link->kind == Token::StartTag && link->name == QLatin1String("link"))
            return true;
    }
    return false;
}

bool namesSheet(const Token &link)
{
    if (link.attribute(u"href").trimmed().isEmpty())
        return false;
    const QString rel = link.attribute(u"rel");
    const QVector<QStringRef> words = rel.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QStringRef &word : words) {
        if (word.compare(QLatin1String("stylesheet"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool PxLinkedSheets::mayLink(const QString &markup)
{
    return markup.contains(QLatin1String("link"), Qt::CaseInsensitive)
           || markup.contains(QLatin1String("@import"), Qt::CaseInsensitive);
}

namespace {

// The sheets of one text given to Qt in place: each read once, together within
// PxTextPictures::MaxSheetBytes characters, none read once one did not fit.
class SheetsRead
{
public:
    explicit SheetsRead(const PxLinkedSheets::Reader &read)
        : m_read(read)
    {
    }

    void add(const QString &href)
    {
        if (!m_read || m_full || href.isEmpty() || m_given.contains(href))
            return;
        m_given.insert(href);
        const QString sheet = m_read(QUrl(href));
        if (sheet.isEmpty())
            return;
        if (sheet.size() > m_room) {
            // No more sheets are read for this text: its reads stay within twice the bound.
            qCWarning(PxXmlReadRules::category()).noquote()
                << QStringLiteral("Style sheets of a text past %1 characters are left out").arg(PxTextPictures::MaxSheetBytes);
            m_full = true;
            return;
        }
        m_room -= sheet.size();
        // Written again from the rules read: nothing of it can end the style element.
        blocks += QStringLiteral("<style type=\"text/css\">") + PxTextShape::shownSheet(sheet)
                  + QStringLiteral("</style>");
    }

    QString blocks;

private:
    const PxLinkedSheets::Reader &m_read;
    QSet<QString> m_given;
    qint64 m_room = PxTextPictures::MaxSheetBytes;
    bool m_full = false;
};

// The sheets a style element's rules @import, as the shape rule reads them.
QStringList importsOf(QStringView markup, const Token &style)
{
    PxLengthBudget budget;
    PxStyleShape sheet(budget, PxTextShape::MaxFontSize, 1);
    sheet.sheet(PxMarkupTokenizer::rawContents(markup, style));
    return sheet.imports;
}

} // namespace

QString PxLinkedSheets::inlined(const QString &markup, const Reader &read, int *links)
{
    if (links)
        *links = 0;
    if (!mayLink(markup))
        return markup;
    QString out;
    out.reserve(markup.size());
    SheetsRead sheets(read);
    PxMarkupTokenizer tokens(markup);
    Token token;
    int at = 0;
    while (tokens.next(&token)) {
        if (token.kind == Token::RawText && token.name == QLatin1String("style")) {
            for (const QString &href : importsOf(markup, token))
                sheets.add(href);
            continue;
        }
        if (token.kind != Token::StartTag || token.name != QLatin1String("link"))
            continue;
        out += QStringView(markup).mid(at, token.from - at);
        at = token.to;
        if (links)
            ++*links;
        if (namesSheet(token))
            sheets.add(token.attribute(u"href").trimmed());
    }
    out += QStringView(markup).mid(at);
    // Ahead of the text: Qt's reader applies a sheet to what follows it, a browser a linked
    // or imported sheet to the whole text.
    return sheets.blocks + out;
}

PxLinkedSheets::Reader PxLinkedSheets::readerOf(PxTextPictures *pictures)
{
    if (!pictures)
        return {};
    return [pictures](const QUrl &name) {
        return pictures->load(nullptr, QTextDocument::StyleSheetResource, name).toString();
    };
}

QString PxLinkedSheets::linksOf(const QString &markup)
{
    QString out;
    if (!mayLink(markup))
        return out;
    PxMarkupTokenizer tokens(markup);
    Token link;
    while (nextLink(tokens, &link))
        out += QStringView(markup).mid(link.from, link.to - link.from);
    return out;
}

QString PxLinkedSheets::withLinksOf(const QString &written, const QString &read)
{
    const QString links = linksOf(read);
    if (links.isEmpty() || written.contains(links))
        return written;
    const int head = written.indexOf(QLatin1String("</head>"), 0, Qt::CaseInsensitive);
    if (head >= 0)
        return written.left(head) + links + written.mid(head);
    return links + written;
}
