#pragma once

#include <QtGlobal>

// The bounds an XML text is measured against before or while a tree is built of it.
// They keep a hostile text from overflowing the stack (nesting) or filling the memory
// (entities that multiply what they hold, floods of nodes), and they grow with the
// text's own size, so that no honest text is refused for being large.
namespace PxXmlReadRules {

const int MaxDepth = 256;
// Nodes (elements, attributes, texts, comments, instructions and character sections)
// any text may hold, whatever its size.
const qint64 MaxNodes = 500000;
// Characters any text may hold once its entities are expanded, whatever its size.
const qint64 MaxBytes = qint64(16) * 1024 * 1024;
// Bytes of the largest text read at all.
const qint64 MaxTextBytes = qint64(512) * 1024 * 1024;
// Nodes no text may exceed: a tree takes a few hundred bytes a node.
const qint64 MostNodes = 8000000;
// A larger text may hold one node per this many of its bytes: the editor writes about
// a hundred bytes a node, a flood of bare elements or attributes four to six.
const qint64 BytesPerNode = 8;
// Entities may make a text at most this many times its own size.
const qint64 ExpansionFactor = 2;

// The shape of one element, one piece of text and the entities keeps fixed bounds,
// whatever the text's size: they bound what a parser holds or compares at once.
// Attributes of one element: the editor writes at most a few dozen, an office part's
// root a few dozen namespaces. A parser compares each name with every earlier one.
const qint64 MaxAttributes = 1000;
// Characters of one text, attribute value, comment, character section, instruction or
// document type: the largest the editor writes inline is a text item's page of HTML
// (pictures are files of their own), taken into memory whole by a parser.
const qint64 MaxTextChars = qint64(64) * 1024 * 1024;
// Characters of the names in one tag between its values (an element's or an attribute's
// name with the blanks around it): ours, office parts' and drawings' are a few dozen. A
// parser builds each name whole, and one of many megabytes costs it more than its size.
const qint64 MaxNameChars = 64 * 1024;
// Children of one element: a lesson's pages, a page's items, a table's rows, the
// paragraphs of an office document's body (at most 30,000 are imported).
const qint64 MaxChildren = 100000;
// Nodes of one piece a reader takes at a time (a lesson's page with what it holds): the
// tree of a piece is held whole until it is complete, so it keeps the bound of a small text.
const qint64 MaxPieceNodes = MaxNodes;
// Nodes any tree built of a text holds at once, whatever the text's size: a node of a
// tree takes 180 to 500 bytes (an attribute, or a text built by Qt's own reader, the
// most), so no tree passes 250 MiB. A larger text is read a piece at a time, or not whole.
const qint64 MaxTreeNodes = MaxNodes;
// The work a parser does to tell names apart grows with the squares of what one element
// holds: it compares each attribute's name with every earlier one of its element, and
// each element's name with every attribute a document type declares; it looks each
// element's name and each prefixed attribute's up through every namespace declaration in
// scope. Each kind of work (comparisons, look-ups) may take this many steps in any
// text, and this many more for each character read so far: an element of 1,000
// attributes fits, and office parts, drawings and our own files take at most about one
// step a character; a page of 3,000 elements of 999 attributes each takes 112.
const qint64 NameWorkFloor = qint64(16) * 1024 * 1024;
const qint64 NameWorkPerChar = 16;
// What the entities of a text may add to it, whatever its size: our programs write
// no entity declarations.
const qint64 MaxEntityChars = qint64(16) * 1024 * 1024;
const qint64 MaxEntityNodes = 1000000;
// Bytes of the largest text whose document type declares anything of its own (an
// internal subset): its entities are measured only on the text decoded whole, which a
// larger text would fill the memory with first.
const qint64 MaxDeclaringBytes = MaxEntityChars;

// The bounds a text is measured against; a reader may set its own.
struct Bounds
{
    int maxDepth = MaxDepth;
    qint64 maxNodes = MaxNodes;
    qint64 maxBytes = MaxBytes; // characters with the entities expanded, and of the text itself
    qint64 maxAttributes = MaxAttributes; // of one element
    qint64 maxTextChars = MaxTextChars;   // of one text, value, comment, section or instruction
    qint64 maxNameChars = MaxNameChars;   // of a tag's names between its values
    qint64 maxChildren = MaxChildren;     // of one element, or of the document
    qint64 maxEntityChars = MaxEntityChars; // characters the entities' uses add
    qint64 maxEntityNodes = MaxEntityNodes; // nodes the entities' uses add
    qint64 maxPieceNodes = MaxPieceNodes;   // nodes of one piece read at a time
    qint64 maxTreeNodes = MaxTreeNodes;     // nodes a tree built of the text holds at once
    qint64 nameWorkFloor = NameWorkFloor;   // attribute comparisons, and namespace look-ups, of any text
    qint64 nameWorkPerChar = NameWorkPerChar; // and more of them for each character read
};

// The bounds of a text of the given size (bytes, or characters of a decoded text): those
// of its shape stay fixed.
inline Bounds boundsFor(qint64 size)
{
    Bounds bounds;
    bounds.maxNodes = qMax(MaxNodes, qMin(size / BytesPerNode, MostNodes));
    bounds.maxBytes = qMax(MaxBytes, size * ExpansionFactor);
    return bounds;
}

} // namespace PxXmlReadRules
