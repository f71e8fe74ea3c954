/*
 * Walks a document tree recursively and turns each node into UTF-8 bytes in one shared buffer. The
 * node functions add markup and layout, while all text goes through append(), which encodes and
 * escapes it slice by slice. Whenever the buffer has reached a piece's size it is handed to the
 * device and emptied; write() sends the rest at the end and returns the result. A failed device
 * write is remembered, so the functions in between return nothing and the walk simply runs to its
 * end.
 */
#include "formats/pxdomwriter.h"

#include <QIODevice>
#include <QSet>
#include <QTextStream>
#include <cstring>
#include "pxxmlchars.h"

namespace {

// A threshold, not a maximum: the size is checked after a slice has been added. A slice of 65536
// units can add at most 393216 bytes, so the buffer stays within the two pieces reserved for it.
const int PieceBytes = 1024 * 1024;

// The longest a UTF-16 unit grows when written: "&quot;".
const int MostBytesPerUnit = 6;

// UTF-16 units of a text written at a time.
const int SliceUnits = 64 * 1024;

char *put(char *out, const char *text, int length)
{
    memcpy(out, text, size_t(length));
    return out + length;
}

} // namespace

// The device is not owned; it must be open for writing and outlive the writer.
PxDomWriter::PxDomWriter(QIODevice *device, int indent) : m_device(device), m_indent(indent)
{
    // Reserved, so that emptying it after each piece keeps its room.
    m_out.reserve(2 * PieceBytes);
}

bool PxDomWriter::write(const QDomDocument &doc)
{
    bool typeWritten = false;
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // The XML declaration has to come first in a file, so the document type waits for the
        // first node that is something else. A document holding nothing but the declaration gets
        // no document type.
        if (!typeWritten && !(node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml"))) {
            writeDocumentType(doc.doctype());
            typeWritten = true;
        }
        writeNode(node, 0);
        flushIfFull();
    }
    return flush();
}

void PxDomWriter::writeNode(const QDomNode &node, int depth)
{
    // Line breaks and indentation are added only where no text node is adjacent; beside text they
    // would become part of it when the file is read again.
    switch (node.nodeType()) {
    case QDomNode::ElementNode:
        writeElement(node.toElement(), depth);
        return;
    case QDomNode::TextNode: {
        const QDomNode parent = node.parentNode();
        append(node.nodeValue(), parent.isElement() ? TextEscapes : QuotedTextEscapes);
        return;
    }
    case QDomNode::CDATASectionNode:
        // No escapes here: a parser takes the content of such a section literally, so an escaped
        // "&" would be read back as five characters.
        append("<![CDATA[");
        append(node.nodeValue());
        append("]]>");
        return;
    case QDomNode::CommentNode: {
        if (!node.previousSibling().isText())
            indentation(depth);
        const QString value = node.nodeValue();
        append("<!--");
        append(value);
        // XML allows no hyphen directly before the closing mark of a comment, so a space separates
        // them.
        if (value.endsWith(QLatin1Char('-')))
            append(" ");
        append("-->");
        if (!node.nextSibling().isText())
            lineEnd();
        return;
    }
    case QDomNode::ProcessingInstructionNode:
        append("<?");
        append(node.nodeName());
        append(" ");
        append(node.nodeValue());
        append("?>");
        lineEnd();
        return;
    case QDomNode::EntityReferenceNode:
        append("&");
        append(node.nodeName());
        append(";");
        return;
    default:
        writeByTree(node);
        return;
    }
}

void PxDomWriter::writeElement(const QDomElement &element, int depth)
{
    if (!element.previousSibling().isText())
        indentation(depth);
    const QString name = element.nodeName();
    append("<");
    append(name);
    // The element declares its namespace itself, whether or not a parent already did: prefix p and
    // namespace n give xmlns:p="n", an empty prefix gives xmlns="n".
    if (!element.namespaceURI().isNull()) {
        append(element.prefix().isEmpty() ? " xmlns" : " xmlns:");
        append(element.prefix());
        append("=\"");
        append(element.namespaceURI(), ValueEscapes);
        append("\"");
    }
    writeAttributes(element);
    const QDomNode first = element.firstChild();
    if (first.isNull()) {
        append("/>");
    } else {
        append(">");
        if (!first.isText())
            lineEnd();
        // Ends up as the last child, which decides whether the closing tag gets an indentation of
        // its own.
        QDomNode last;
        for (QDomNode child = first; !child.isNull(); child = child.nextSibling()) {
            writeNode(child, depth + 1);
            last = child;
        }
        flushIfFull();
        if (!last.isText())
            indentation(depth);
        append("</");
        append(name);
        append(">");
    }
    if (!element.nextSibling().isText())
        lineEnd();
}

// In the order the element keeps them; an attribute of a namespace declares the
// namespace of its prefix once, unless the element's own prefix is the same.
void PxDomWriter::writeAttributes(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.count();
    // Declaring a prefix a second time would repeat an attribute within one element, which makes
    // the XML malformed.
    QSet<QString> declared;
    for (int i = 0; i < count; ++i) {
        const QDomNode attribute = attributes.item(i);
        append(" ");
        const bool namespaced = !attribute.namespaceURI().isNull();
        if (namespaced) {
            append(attribute.prefix());
            append(":");
            append(attribute.localName());
        } else {
            append(attribute.nodeName());
        }
        append("=\"");
        append(attribute.nodeValue(), AttributeEscapes);
        append("\"");
        if (namespaced && element.prefix() != attribute.prefix() && !declared.contains(attribute.prefix())) {
            declared.insert(attribute.prefix());
            append(" xmlns:");
            append(attribute.prefix());
            append("=\"");
            append(attribute.namespaceURI(), AttributeEscapes);
            append("\"");
        }
    }
}

void PxDomWriter::writeDocumentType(const QDomDocumentType &type)
{
    if (type.name().isEmpty())
        return;
    // Entities and notations stand in the declaration's internal part, which this writer doesn't
    // form itself.
    if (type.entities().count() > 0 || type.notations().count() > 0) {
        writeByTree(type);
        return;
    }
    append("<!DOCTYPE ");
    append(type.name());
    const auto quoted = [this](const QString &value) {
        // Apostrophes are the usual quotes; a value that contains one is put in double quotes so
        // that it doesn't end early.
        const char *quote = value.contains(QLatin1Char('\'')) ? "\"" : "'";
        append(quote);
        append(value);
        append(quote);
    };
    if (!type.publicId().isNull()) {
        append(" PUBLIC ");
        quoted(type.publicId());
        // After a public identifier the system identifier follows without the word SYSTEM, as
        // XML's grammar has it.
        if (!type.systemId().isNull()) {
            append(" ");
            quoted(type.systemId());
        }
    } else if (!type.systemId().isNull()) {
        append(" SYSTEM ");
        quoted(type.systemId());
    }
    append(">");
    lineEnd();
}

// The declarations of a document type, written as the tree writes them.
void PxDomWriter::writeByTree(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    stream.setCodec("UTF-8");
    node.save(stream, m_indent);
    stream.flush();
    // Appended without escapes, because the tree has already escaped it; a second pass would turn
    // "&lt;" into "&amp;lt;".
    append(text);
}

void PxDomWriter::indentation(int depth)
{
    // With an indent of 2, depth 3 gives 6 spaces. Both 0 and -1 give none, but 0 still breaks
    // lines and -1 puts no line breaks between nodes.
    const int spaces = m_indent < 1 ? 0 : depth * m_indent;
    m_out.append(spaces, ' ');
}

void PxDomWriter::lineEnd()
{
    if (m_indent != -1)
        m_out.append('\n');
}

// For the writer's own ASCII markup: nothing is escaped or checked, and the buffer is not flushed
// here.
void PxDomWriter::append(const char *text)
{
    m_out.append(text);
}

// UTF-8 as QString::toUtf8() makes it, without the characters a file can't hold: U+000B
// and U+000C are written as a line break, the others (a surrogate without its pair among
// them) not at all. A long text goes out in slices, so the buffer stays near its piece's size.
void PxDomWriter::append(const QString &text, Escapes escapes)
{
    const int n = text.size();
    const QChar *chars = text.constData();
    for (int from = 0; from < n;) {
        int to = qMin(n, from + SliceUnits);
        // Keeps a surrogate pair within one slice; otherwise the next slice would start with its
        // second half. As to is below n, the extra unit exists.
        if (to < n && chars[to - 1].isHighSurrogate())
            ++to;
        appendSlice(chars, from, to, n, escapes);
        from = to;
        flushIfFull();
    }
}

// Takes the whole text and its length n besides the slice, because a unit's treatment can depend
// on neighbours outside the slice.
void PxDomWriter::appendSlice(const QChar *chars, int from, int to, int n, Escapes escapes)
{
    const int at = m_out.size();
    // Makes room for the worst case, writes through a plain pointer and cuts the rest off at the
    // end. With 10 bytes in the buffer, "a<b" grows it to 28, uses 1 + 4 + 1 and leaves 16. The
    // pointer is taken after resizing, which may move the data.
    m_out.resize(at + (to - from) * MostBytesPerUnit);
    char *const start = m_out.data() + at;
    char *out = start;
    for (int i = from; i < to; ++i) {
        ushort c = chars[i].unicode();
        const PxXmlChars::Fate fate = PxXmlChars::fateAt(chars, i, n);
        if (fate == PxXmlChars::Dropped)
            continue;
        if (fate == PxXmlChars::LineBreak)
            c = '\n';
        // A character replaced by a line break passes through here as a line feed, so in an
        // attribute it is escaped like one.
        if (c < 0x80) {
            int length = 0;
            const char *escape = escapes == NoEscapes ? nullptr : escapeOf(c, chars, i, escapes, &length);
            if (escape)
                out = put(out, escape, length);
            else
                *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xc0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && chars[i + 1].isLowSurrogate()) {
            // Both halves are consumed at once: D83D DE00 gives U+1F600 and the four bytes F0 9F
            // 98 80.
            const uint code = QChar::surrogateToUcs4(c, chars[++i].unicode());
            *out++ = char(0xf0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3f));
            *out++ = char(0x80 | ((code >> 6) & 0x3f));
            *out++ = char(0x80 | (code & 0x3f));
        } else {
            *out++ = char(0xe0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        }
    }
    m_out.resize(at + int(out - start));
}

// A character below 0x80, escaped as the tree's own writer escapes it; null when it
// stays as it is.
const char *PxDomWriter::escapeOf(ushort c, const QChar *text, int i, Escapes escapes, int *length)
{
    const bool attribute = escapes == AttributeEscapes;
    const bool quotes = escapes != TextEscapes;
    const bool returns = escapes != ValueEscapes;
    switch (c) {
    case '<':
        *length = 4;
        return "&lt;";
    case '&':
        *length = 5;
        return "&amp;";
    case '"':
        *length = 6;
        return quotes ? "&quot;" : nullptr;
    case '>':
        *length = 4;
        // Looks back in the whole text, so "]]" at the end of the previous slice still counts. The
        // ">" in "a>b" stays as it is.
        return i >= 2 && text[i - 1] == QLatin1Char(']') && text[i - 2] == QLatin1Char(']') ? "&gt;" : nullptr;
    case '\r':
        *length = 5;
        // A bare carriage return would be read back as a line feed, since parsers normalise line
        // ends.
        return returns ? "&#xd;" : nullptr;
    case '\n':
        *length = 5;
        // Parsers turn a bare line feed or tab in an attribute into a space; the character
        // reference preserves it.
        return attribute ? "&#xa;" : nullptr;
    case '\t':
        *length = 5;
        return attribute ? "&#x9;" : nullptr;
    default:
        return nullptr;
    }
}

// The result may be ignored here because m_failed keeps it for the final flush().
void PxDomWriter::flushIfFull()
{
    if (m_out.size() >= PieceBytes)
        flush();
}

bool PxDomWriter::flush()
{
    // After one failure nothing more goes to the device, but the buffer is still emptied, so it
    // doesn't grow while the walk continues.
    if (!m_failed && !m_out.isEmpty() && m_device->write(m_out) != m_out.size())
        m_failed = true;
    m_out.resize(0);
    return !m_failed;
}
