/*
 * Turns one "w:p" element into a string of rich text plus the reference and size of a picture. The
 * constructor does all the reading: paragraph properties settle the opening and closing tags
 * first, then each direct "w:r" child adds a styled span to the content or overwrites the picture
 * fields. The accessors afterwards only join or return what was gathered. Text and attribute
 * values are escaped as they are joined in, since html() adds no escaping of its own.
 */
#include "office/docx/pxdocxparagraph.h"

#include <QDebug>
#include <QDomNode>
#include "model/pxprojectslog.h"
#include "office/pxofficexml.h"

namespace {

const QLatin1String ParagraphStyle("margin-top: 20px; ");

// A toggle such as "w:b" holds unless its value switches it off.
bool isSwitchedOn(const QDomElement &toggle)
{
    // An absent element means off; a present one without a value reads as an empty string below
    // and so counts as on.
    if (toggle.isNull())
        return false;
    const QString value = toggle.attribute(QStringLiteral("w:val")).trimmed().toLower();
    return value != QLatin1String("0") && value != QLatin1String("false") && value != QLatin1String("off");
}

bool isUnderlined(const QDomElement &underline)
{
    // The value names a kind of line, so only "none" switches it off and a missing value still
    // underlines.
    return !underline.isNull() && underline.attribute(QStringLiteral("w:val")) != QLatin1String("none");
}

// The value of an attribute of a child element, or fallback when either is missing.
QString childValue(const QDomElement &parent, const QString &child, const QString &attribute,
                   const QString &fallback)
{
    const QDomElement element = parent.firstChildElement(child);
    return element.isNull() ? fallback : element.attribute(attribute, fallback);
}

// Walks a chain of first children by name; null when a link is missing.
QDomElement descend(QDomElement element, std::initializer_list<const char *> names, int &steps)
{
    for (const char *name : names) {
        element = element.firstChildElement(QLatin1String(name));
        // steps keeps the number of links found before the gap, which tells the caller how deep
        // the chain went.
        if (element.isNull())
            return element;
        ++steps;
    }
    return element;
}

} // namespace

PxDocxParagraph::PxDocxParagraph(const QDomElement &paragraph)
    : m_opening(QStringLiteral("<p "))
    , m_ending(QStringLiteral("</p>"))
{
    const QDomElement properties = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    if (!properties.isNull())
        readProperties(properties);
    // Only direct children are visited, so a run nested in another element, such as a hyperlink,
    // adds nothing.
    for (QDomElement run = paragraph.firstChildElement(QStringLiteral("w:r")); !run.isNull();
         run = run.nextSiblingElement(QStringLiteral("w:r")))
        readRun(run);
}

QString PxDocxParagraph::html() const
{
    if (m_content.isEmpty())
        return QString();
    // m_opening is an unfinished tag that ends in a space; its closing bracket is added only here,
    // so readProperties() can still append to it.
    return m_opening + ParagraphStyle + QLatin1String(">") + m_content + m_ending;
}

bool PxDocxParagraph::hasText() const
{
    return !m_content.isEmpty();
}

bool PxDocxParagraph::hasPicture() const
{
    // An extent that was missing or no number is 0 and fails here, even when an id was found.
    return !m_pictureId.isEmpty() && m_pictureWidth >= 1 && m_pictureHeight >= 1;
}

QString PxDocxParagraph::pictureId() const
{
    return m_pictureId;
}

qint64 PxDocxParagraph::pictureWidth() const
{
    return m_pictureWidth;
}

qint64 PxDocxParagraph::pictureHeight() const
{
    return m_pictureHeight;
}

void PxDocxParagraph::readProperties(const QDomElement &properties)
{
    qCDebug(pxProjects) << "Paragraph options found";
    if (!properties.firstChildElement(QStringLiteral("w:numPr")).isNull()) {
        qCDebug(pxProjects) << "List paragraph found";
        // Each numbered paragraph opens and closes a list of its own; neighbouring items are not
        // joined into one.
        m_opening = QStringLiteral("<ul left-margin: 20px;><li ");
        m_ending = QStringLiteral("</li></ul>");
    }
    const QString align = childValue(properties, QStringLiteral("w:jc"), QStringLiteral("w:val"),
                                      QStringLiteral("left"));
    // Appended after the list case on purpose of order: the assignment to m_opening above would
    // discard an attribute added earlier.
    m_opening += QLatin1String("align=\"") + align.toHtmlEscaped() + QLatin1String("\" ");
}

// The order of the entries is fixed by this code, not by the file. The font comes from "w:cs"
// alone, so a run that names only other fonts gets Arial.
QString PxDocxParagraph::runStyle(const QDomElement &properties)
{
    // Values from the file are escaped: a quote in a font name must not end the attribute.
    const QString font = childValue(properties, QStringLiteral("w:rFonts"), QStringLiteral("w:cs"),
                                    QStringLiteral("Arial"));
    // Sizes are stored in half points: 21 is 10.5 points, which makes 14 pixels.
    const int halfPoints = childValue(properties, QStringLiteral("w:sz"), QStringLiteral("w:val"),
                                      QStringLiteral("24")).toInt();
    const QString colour = childValue(properties, QStringLiteral("w:color"), QStringLiteral("w:val"),
                                      QStringLiteral("000000"));
    QString style = QLatin1String("font-family: ") + font.toHtmlEscaped() + QLatin1String("; ")
                    + QLatin1String("font-size: ") + QString::number(PxOfficeXml::pointsToPixels(halfPoints / 2.0))
                    + QLatin1String("px; ")
                    + QLatin1String("color: #") + colour.toHtmlEscaped() + QLatin1String("; ");
    if (isSwitchedOn(properties.firstChildElement(QStringLiteral("w:b"))))
        style += QLatin1String("font-weight: bold; ");
    if (isSwitchedOn(properties.firstChildElement(QStringLiteral("w:i"))))
        style += QLatin1String("font-style: italic; ");
    if (isUnderlined(properties.firstChildElement(QStringLiteral("w:u"))))
        style += QLatin1String("text-decoration: underline; ");
    return style;
}

void PxDocxParagraph::readRun(const QDomElement &run)
{
    qCDebug(pxProjects) << "Block found";
    QString style;
    const QDomElement properties = run.firstChildElement(QStringLiteral("w:rPr"));
    // A run without "w:rPr" keeps an empty style, while an empty "w:rPr" gets the full set of
    // defaults.
    if (!properties.isNull()) {
        qCDebug(pxProjects) << "Block options found";
        style = runStyle(properties);
    }
    QString text;
    // Children of other names, such as tabs and breaks, are passed over and leave no blank behind.
    for (QDomElement child = run.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == QLatin1String("w:t")) {
            const QDomNode node = child.firstChild();
            // An empty "w:t" has no child node. Without this check its empty data would become a
            // blank below, and the run would seem to hold text.
            if (!node.isText())
                continue;
            qCDebug(pxProjects) << "text found";
            const QString data = node.toText().data();
            text += data.isEmpty() ? QStringLiteral(" ") : data;
        } else if (name == QLatin1String("w:drawing")) {
            readDrawing(child);
        }
    }
    // No span is written for a run without text, so hasText() stays false for a paragraph of
    // pictures only.
    if (text.isEmpty())
        return;
    // Counted before escaping: an ampersand is one character here, though it is written as five.
    m_textLength += text.size();
    // The file's text is shown as text, never read as markup.
    m_content += QLatin1String("<span style =\"") + style + QLatin1String("\">") + text.toHtmlEscaped()
                 + QLatin1String("</span>");
}

void PxDocxParagraph::readDrawing(const QDomElement &drawing)
{
    qCDebug(pxProjects) << "DRAWING found!!!!!!!!!!!!!!!!!!" << 1;
    QDomElement placement = drawing.firstChildElement(QStringLiteral("wp:inline"));
    if (placement.isNull())
        placement = drawing.firstChildElement(QStringLiteral("wp:anchor"));
    if (placement.isNull())
        return;
    qCDebug(pxProjects) << "DRAWING found!!!!!!!!!!!!!!!!!!" << 2;
    const QDomElement extent = placement.firstChildElement(QStringLiteral("wp:extent"));
    // Size and id are stored separately, each when it is found, so a later drawing without a
    // picture changes the size and leaves the earlier id.
    if (!extent.isNull()) {
        qCDebug(pxProjects) << "DRAWING found!!!!!!!!!!!!!!!!!!" << 3;
        m_pictureWidth = extent.attribute(QStringLiteral("cx")).toLongLong();
        m_pictureHeight = extent.attribute(QStringLiteral("cy")).toLongLong();
    }
    int steps = 0;
    const QDomElement blip = descend(placement, {"a:graphic", "a:graphicData", "pic:pic", "pic:blipFill", "a:blip"},
                                     steps);
    // One or two links found log 4, three log 5, four or five log 6.
    if (steps >= 1) // 4 the graphic, 5 the picture, 6 its fill
        qCDebug(pxProjects) << "DRAWING found!!!!!!!!!!!!!!!!!!" << (steps >= 4 ? 6 : steps >= 3 ? 5 : 4);
    if (blip.isNull())
        return;
    // A blip without this attribute empties the id, which makes hasPicture() false even after an
    // earlier drawing.
    m_pictureId = blip.attribute(QStringLiteral("r:embed"));
    qCDebug(pxProjects) << "DRAWING found!!!!!!!!!!!!!!!!!!" << 7 << ": " << m_pictureId;
}
