/*
 * Loads the XML parts of office files into DOM documents under fixed limits, and converts units
 * and relationship types for the importers. A part passes through a size check on its bytes,
 * decoding, a check of the decoded text against depth, node and size bounds, and only then the
 * parser. A breach of a limit gives a PxOfficeRefusal code and a message, while a file that cannot
 * be opened or XML that is malformed gives a message alone.
 */
#include "office/pxofficexml.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#include "model/pxprojectslog.h"
#include "office/pxofficerefusal.h"

namespace {

// Returns false in every case, so a caller can log, report and fail in one return statement. Both
// output pointers may be null.
bool refuse(QString *message, short *refused, short code, const QString &why)
{
    qCWarning(pxProjects).noquote() << why;
    if (message)
        *message = why;
    if (refused)
        *refused = code;
    return false;
}

// The text of a part's bytes, decoded as the parser decodes them.
QString decoded(const QByteArray &bytes)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(bytes);
    return source.data();
    QT_WARNING_POP
}

// The parser never fetches an entity from outside the file: it leaves a node for the
// reference, among or ahead of the text around it. Readers take a text element's first
// child as its text, so the node goes and the text on either side is one text again.
void dropEntityReferences(QDomDocument &dom)
{
    // References are only collected during the walk, since removing a node at once would cut the
    // link to the sibling the walk goes to next.
    QList<QDomNode> references;
    QDomNode node = dom.documentElement();
    while (!node.isNull()) {
        if (node.isEntityReference()) {
            references.append(node);
        } else if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        // Climbs to the nearest ancestor with a following sibling. Past the document node the
        // parent is null, which ends the walk.
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
    for (const QDomNode &reference : qAsConst(references)) {
        QDomNode parent = reference.parentNode();
        // The neighbours are fetched before the removal, because a detached node no longer has
        // any.
        QDomNode before = reference.previousSibling();
        QDomNode after = reference.nextSibling();
        parent.removeChild(reference);
        // For a&x;b the texts "a" and "b" become "ab". Of two references in a row, the first
        // removal finds no text after it and the second does the joining.
        if (before.isText() && after.isText()) {
            QDomText text = before.toText();
            text.appendData(after.toText().data());
            parent.removeChild(after);
        }
    }
}

const QString StrictRelationships = QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships/");
const QString UsualRelationships =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

} // namespace

namespace PxOfficeXml {

PxXmlReadRules::Bounds partBounds()
{
    return PxXmlReadRules::Bounds{maxDepth, maxPartNodes, maxPartBytes};
}

PxXmlReadRules::Bounds bodyBounds(qint64 characters)
{
    // The node bound grows with the text, one node for two characters, but never falls below
    // maxPartNodes. The size bound takes the text's length up to maxBodyBytes and adds
    // maxPartBytes.
    return PxXmlReadRules::Bounds{maxDepth, qMax(maxPartNodes, characters / 2),
                                  qMin(characters, maxBodyBytes) + maxPartBytes};
}

double emuToPixels(double emu)
{
    return emu / emuPerCentimetre * pixelsPerCentimetre;
}

int pointsToPixels(double points)
{
    // 12 points give 16 pixels and 10 give 13. Negative sizes become 0, and the upper bound keeps
    // the rounded result within an int.
    return qRound(qBound(0.0, points, 1e6) * 4.0 / 3.0);
}

// Reduces the detailed kinds of refusal to the few codes users are told about; a kind not listed
// counts as PartNotUnderstood.
short refusal(const QString &text, const PxXmlReadRules::Bounds &bounds, QString *why)
{
    const PxXmlRefusal refused = PxXmlReadRules::refusalOf(text, bounds);
    if (why)
        *why = refused.text();
    switch (refused.kind()) {
    case PxXmlRefusal::None:
        return PxOfficeRefusal::NotRefused;
    case PxXmlRefusal::TooDeep:
        return PxOfficeRefusal::PartTooDeep;
    case PxXmlRefusal::TooManyNodes:
    case PxXmlRefusal::AttributesTooDense:
    case PxXmlRefusal::NamespacesTooDense:
        return PxOfficeRefusal::PartTooDense;
    case PxXmlRefusal::TooLarge:
    case PxXmlRefusal::ExpandsTooFar:
        return PxOfficeRefusal::PartTooLarge;
    case PxXmlRefusal::TooManyAttributes:
    case PxXmlRefusal::TextTooLong:
    case PxXmlRefusal::TooManyChildren:
        return PxOfficeRefusal::PartMisshapen;
    default:
        return PxOfficeRefusal::PartNotUnderstood;
    }
}

bool readText(const QString &path, qint64 most, QString &text, QString *message, short *refused)
{
    if (refused)
        *refused = PxOfficeRefusal::NotRefused;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = file.errorString();
        return false;
    }
    // Tested before reading, so an oversized file is never loaded. Exactly most bytes are still
    // accepted.
    if (file.size() > most) {
        return refuse(message, refused, PxOfficeRefusal::PartTooLarge,
                      QStringLiteral("Office part %1 not read: it holds %2 bytes, more than the %3 read at most")
                          .arg(QFileInfo(path).fileName())
                          .arg(file.size())
                          .arg(most));
    }
    text = decoded(file.readAll());
    return true;
}

bool readPart(const QString &path, QDomDocument &dom, QString *message, short *refused)
{
    QString text;
    // Parsing resets the refusal code, but it runs only after a successful read, so the code of a
    // failed read is kept.
    return readText(path, maxPartBytes, text, message, refused) && parseText(text, dom, message, refused);
}

bool parsePart(const QByteArray &text, QDomDocument &dom, QString *message, short *refused)
{
    if (refused)
        *refused = PxOfficeRefusal::NotRefused;
    // Bounds the raw bytes before they are decoded; parseText then checks the decoded text.
    if (text.size() > maxPartBytes) {
        return refuse(message, refused, PxOfficeRefusal::PartTooLarge,
                      QStringLiteral("Office part left unparsed. ") + PxXmlReadRules::tooLarge());
    }
    return parseText(decoded(text), dom, message, refused);
}

bool parseText(const QString &text, QDomDocument &dom, QString *message, short *refused)
{
    if (refused)
        *refused = PxOfficeRefusal::NotRefused;
    QString why;
    // Comes before the parser so that no tree is built for a text beyond the bounds.
    const short code = refusal(text, partBounds(), &why);
    if (code != PxOfficeRefusal::NotRefused)
        return refuse(message, refused, code, QStringLiteral("Office part left unparsed. ") + why);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(text);
    // The stream-reader form of setContent drops blank-only text, hence the older reader,
    // set up as setContent sets it up without namespace processing.
    QXmlSimpleReader reader;
    // With namespace processing off, elements are found by their prefixed names, such as w:t.
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://qt-project.org/xml/features/report-whitespace-only-CharData"), true);
    if (!dom.setContent(&source, &reader, message))
        return false;
    QT_WARNING_POP
    if (!dom.doctype().name().isEmpty())
        dropEntityReferences(dom);
    return true;
}

QString usualRelationshipType(const QString &type)
{
    // Only the leading part is exchanged and the ending, such as image, is kept; any other type
    // comes back unchanged.
    return type.startsWith(StrictRelationships) ? UsualRelationships + type.mid(StrictRelationships.size()) : type;
}

} // namespace PxOfficeXml
