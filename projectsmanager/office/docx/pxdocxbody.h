#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

// The body of a word-processor file's main part ("w:body" of "word/document.xml"), read
// one paragraph at a time. The part is measured whole against the bounds of a document's
// text and indexed in one pass; a paragraph is built into a tree of its own only when it
// is asked for, so no tree of the whole text is ever held. A part that declares a
// document type is read whole within the bounds of any other part instead, since its
// entities may reach into any paragraph.
class PxDocxBody
{
public:
    enum Outcome {
        Read,
        NotRead,  // the part cannot be opened or is not well-formed
        Refused,  // the part is beyond the bounds: refusal() says which
        NoBody    // the part holds no "w:body" in its document element
    };

    Outcome read(const QString &path);
    // The code of PxOfficeRefusal that the part or one of its paragraphs met.
    short refusal() const { return m_refusal; }
    QString message() const { return m_message; }

    // The paragraphs ("w:p") among the body's children, in order.
    int paragraphCount() const;
    // Paragraph i, built alone; null when it is beyond the bounds of a part (refusal()
    // says so) or does not build. Valid until the next paragraph is asked for.
    QDomElement paragraph(int i);
    // The body's first "w:sectPr", null when there is none.
    QDomElement sectionProperties();

    // What the paragraphs hold, counted while indexing: those with text and those with
    // a drawing (each makes at most one item), and the characters of their runs' text.
    int itemsFound() const { return m_itemsFound; }
    qint64 textFound() const { return m_textFound; }

private:
    using Range = QPair<int, int>; // start and end in m_text

    Outcome index();
    Outcome readWhole();
    QDomElement build(const Range &range);

    QString m_text;
    QVector<Range> m_paragraphs;
    Range m_section = {-1, -1};
    // A part with a document type is held whole.
    bool m_whole = false;
    QDomDocument m_wholeDocument;
    QList<QDomElement> m_wholeParagraphs;
    QDomElement m_wholeSection;

    QDomDocument m_piece; // the paragraph built last
    short m_refusal = 0;
    QString m_message;
    int m_itemsFound = 0;
    qint64 m_textFound = 0;
};
