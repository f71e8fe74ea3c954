/*
 * Loads the main part's text, checks its bounds and then takes one of two routes. index() normally
 * notes the character range of each paragraph, and paragraph() later cuts that range out of m_text
 * and parses it alone. If a document type turns up, readWhole() replaces the text with one tree,
 * and m_whole steers the accessors to it. read() has to succeed before the accessors mean
 * anything.
 */
#include "office/docx/pxdocxbody.h"

#include <QXmlStreamReader>
#include "model/pxprojectslog.h"
#include "office/pxofficerefusal.h"
#include "office/pxofficexml.h"

// One object serves one file, because index() appends to the ranges and adds to the counters. A
// failed load counts as Refused only if a refusal code was set, otherwise as NotRead.
PxDocxBody::Outcome PxDocxBody::read(const QString &path)
{
    if (!PxOfficeXml::readText(path, PxOfficeXml::maxBodyBytes, m_text, &m_message, &m_refusal))
        return m_refusal != PxOfficeRefusal::NotRefused ? Refused : NotRead;
    QString why;
    m_refusal = PxOfficeXml::refusal(m_text, PxOfficeXml::bodyBounds(m_text.size()), &why);
    if (m_refusal != PxOfficeRefusal::NotRefused) {
        m_message = QStringLiteral("Office part left unparsed. ") + why;
        qCWarning(pxProjects).noquote() << m_message;
        return Refused;
    }
    return index();
}

// One pass over the part finds the body's paragraphs and its first section properties,
// and counts what the paragraphs hold as a paragraph counts it: the text of a run's
// "w:t" is its first child, and a run's "w:drawing" may be a picture.
PxDocxBody::Outcome PxDocxBody::index()
{
    enum Child { Paragraph, Section, Other };
    QXmlStreamReader reader(m_text);
    // Names are compared with their "w:" prefix as written, so prefixes are not resolved.
    reader.setNamespaceProcessing(false);
    // The document element is at depth 1, the body at 2, its children at 3, a paragraph's children
    // at 4 and a run's children at 5.
    int depth = 0;
    bool inBody = false;
    bool bodySeen = false;
    Child child = Other;
    int start = 0;
    bool inRun = false;
    bool textNext = false;
    bool hasText = false;
    bool hasDrawing = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Holds for just one token after the start of a "w:t". An empty element therefore adds
        // nothing, and neither do characters that follow a comment inside the text.
        const bool firstInText = textNext;
        textNext = false;
        if (token == QXmlStreamReader::DTD)
            return readWhole();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringRef name = reader.qualifiedName();
            if (depth == 2 && !bodySeen && name == QLatin1String("w:body")) {
                inBody = bodySeen = true;
            } else if (inBody && depth == 3) {
                // A start tag holds no "<" but its first: the offset is just past its end.
                start = m_text.lastIndexOf(QLatin1Char('<'), int(reader.characterOffset()) - 1);
                child = name == QLatin1String("w:p") ? Paragraph
                        : name == QLatin1String("w:sectPr") && m_section.first < 0 ? Section
                                                                                    : Other;
                hasText = hasDrawing = false;
            } else if (inBody && child == Paragraph && depth == 4) {
                // Set anew for each child of the paragraph, so a run nested in another child, such
                // as a link, is not counted.
                inRun = name == QLatin1String("w:r");
            } else if (inBody && child == Paragraph && inRun && depth == 5) {
                textNext = name == QLatin1String("w:t");
                hasDrawing = hasDrawing || name == QLatin1String("w:drawing");
            }
        } else if (token == QXmlStreamReader::Characters && firstInText) {
            hasText = true;
            m_textFound += reader.text().size();
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth still includes the closing element here, as it is lowered only at the end
            // of this branch.
            if (inBody && depth == 3) {
                const Range range(start, int(reader.characterOffset()));
                if (child == Paragraph) {
                    m_paragraphs.append(range);
                    // Three runs of text make one item; text together with a drawing makes two.
                    m_itemsFound += int(hasText) + int(hasDrawing);
                } else if (child == Section) {
                    m_section = range;
                }
                child = Other;
            } else if (inBody && depth == 2) {
                inBody = false;
            } else if (depth == 4) {
                inRun = false;
            }
            --depth;
        }
    }
    // The loop also ends on an error, so ranges found before it do not make the part readable.
    if (reader.hasError()) {
        m_message = reader.errorString();
        return NotRead;
    }
    return bodySeen ? Read : NoBody;
}

// The counters stay at 0 on this route, as only index() counts.
PxDocxBody::Outcome PxDocxBody::readWhole()
{
    m_whole = true;
    m_paragraphs.clear();
    m_section = {-1, -1};
    m_itemsFound = 0;
    m_textFound = 0;
    const bool built = PxOfficeXml::parseText(m_text, m_wholeDocument, &m_message, &m_refusal);
    // The tree replaces the text, so both are not kept.
    m_text.clear();
    if (!built)
        return m_refusal != PxOfficeRefusal::NotRefused ? Refused : NotRead;
    const QDomElement body = m_wholeDocument.documentElement().firstChildElement(QStringLiteral("w:body"));
    if (body.isNull())
        return NoBody;
    for (QDomElement child = body.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("w:p"))
            m_wholeParagraphs.append(child);
    }
    m_wholeSection = body.firstChildElement(QStringLiteral("w:sectPr"));
    return Read;
}

int PxDocxBody::paragraphCount() const
{
    return m_whole ? m_wholeParagraphs.size() : m_paragraphs.size();
}

QDomElement PxDocxBody::paragraph(int i)
{
    if (i < 0 || i >= paragraphCount())
        return QDomElement();
    return m_whole ? m_wholeParagraphs.at(i) : build(m_paragraphs.at(i));
}

// On the indexed route this shares m_piece with paragraph(), so calling it replaces the paragraph
// built last.
QDomElement PxDocxBody::sectionProperties()
{
    if (m_whole)
        return m_wholeSection;
    return m_section.first < 0 ? QDomElement() : build(m_section);
}

// The end of the range is exclusive: 100 to 180 cuts 80 characters. A piece that fails to parse
// gives a null element, with the reason in m_message and m_refusal.
QDomElement PxDocxBody::build(const Range &range)
{
    m_piece = QDomDocument();
    if (!PxOfficeXml::parseText(m_text.mid(range.first, range.second - range.first), m_piece, &m_message,
                                &m_refusal))
        return QDomElement();
    return m_piece.documentElement();
}
