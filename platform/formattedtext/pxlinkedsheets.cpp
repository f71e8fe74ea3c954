#include "pxlinkedsheets.h"

#include <QSet>
#include <QTextDocument>
#include "pxmarkuptokenizer.h"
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
    return markup.contains(QLatin1String("link"), Qt::CaseInsensitive);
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
    PxMarkupTokenizer tokens(markup);
    Token link;
    int at = 0;
    while (nextLink(tokens, &link)) {
        out += QStringView(markup).mid(at, link.from - at);
        at = link.to;
        if (links)
            ++*links;
        const QString href = link.attribute(u"href").trimmed();
        if (!read || full || !namesSheet(link) || given.contains(href))
            continue;
        given.insert(href);
        const QString sheet = read(QUrl(href));
        if (sheet.isEmpty())
            continue;
        if (sheet.size() > room) {
            // No more sheets are read for this text: its reads stay within twice the bound.
            qCWarning(PxXmlReadRules::category()).noquote()
                << QStringLiteral("Style sheets of a text past %1 characters are left out").arg(PxTextPictures::MaxSheetBytes);
            full = true;
            continue;
        }
        room -= sheet.size();
        // Written again from the rules read: nothing of it can end the style element.
        sheets += QStringLiteral("<style type=\"text/css\">") + PxTextShape::shownSheet(sheet)
                  + QStringLiteral("</style>");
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
