#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

class QIODevice;

// Writes a document tree to a device as UTF-8, node by node, in the very form
// QDomDocument::toString(indent).toUtf8() gives: the same escapes, line breaks and
// indentation, attributes in the same order; only the characters a file can't hold are
// left out, or written as a line break (PxXmlChars). No text of the whole document is made,
// neither as UTF-16 nor as UTF-8; what is written goes out in pieces of about a MiB.
class PXPROJECTSMANAGERLIB_EXPORT PxDomWriter
{
public:
    PxDomWriter(QIODevice *device, int indent);

    // False when the device took less than it was given.
    bool write(const QDomDocument &doc);

private:
    // What a value escapes besides "<", "&" and the ">" of "]]>": a text in an element
    // its carriage returns, one elsewhere also its quotes, a namespace's name its
    // quotes, an attribute's value its quotes and every line break and tab.
    enum Escapes { NoEscapes, TextEscapes, QuotedTextEscapes, ValueEscapes, AttributeEscapes };

    void writeNode(const QDomNode &node, int depth);
    void writeElement(const QDomElement &element, int depth);
    void writeAttributes(const QDomElement &element);
    void writeDocumentType(const QDomDocumentType &type);
    // Lets the tree write what this writer does not write itself.
    void writeByTree(const QDomNode &node);
    void indentation(int depth);
    void lineEnd();
    void append(const char *text);
    void append(const QString &text, Escapes escapes = NoEscapes);
    void appendSlice(const QChar *chars, int from, int to, int n, Escapes escapes);
    static const char *escapeOf(ushort c, const QChar *text, int i, Escapes escapes, int *length);
    void flushIfFull();
    bool flush();

    QIODevice *m_device;
    int m_indent;
    QByteArray m_out;
    bool m_failed = false;
};
