#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QVector>

// The content element a save put in its document.xml tree (the lesson, or the template's
// element), compared with what the written file reads back as: each child read back is
// compared, in order, with the child written in its place, its attributes, texts and
// whatever it holds, so that a name, a text or an attribute the file does not keep as it
// was meant is told, not only a page or an item lost. Written values are compared as a
// file can hold them (PxXmlChars::cleaned), as the writer writes them; text of blanks
// alone reads back as none. One walk over both trees: linear in the file, whatever its
// nesting, and the read-back pieces are let go as they are compared.
class PxPxfWrittenContent
{
public:
    // A null content compares nothing.
    explicit PxPxfWrittenContent(const QDomElement &content);

    // The next child of the content element read back.
    void addPiece(const QDomNode &read);
    // The content element read back, its own attributes; the written children it does
    // not hold any more are told too.
    void finish(const QDomElement &read);

    // What differs, for the user; empty when nothing.
    QString difference() const;

private:
    struct OpenPage
    {
        QDomNode node;
        int number;
    };
    static bool sameNode(const QDomNode &written, const QDomNode &read);
    static bool sameAttributes(const QDomElement &written, const QDomElement &read);
    // Walks written and read side by side; false, with the difference noted, at the first
    // node that differs.
    bool sameTree(const QDomNode &written, const QDomNode &read);
    void noteAt(const QVector<OpenPage> &open);
    void noteOutsidePages();

    QDomElement m_content;
    QDomNode m_next; // the written child the next piece is compared with
    int m_pages = 0; // pages walked so far, in the file's order
    QString m_difference;
};
