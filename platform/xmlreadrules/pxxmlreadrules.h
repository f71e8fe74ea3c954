#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QIODevice>
#include <QLoggingCategory>
#include <QString>
#include <QTextCodec>
#include <QXmlInputSource>
#include <QXmlStreamReader>
#include <functional>
#include "pxxmlreadbounds.h"
#include "pxxmlreadrules_export.h"
#include "pxxmlrefusal.h"
#include "pxxmlshape.h"
#include "pxxmlshapefilter.h"
#include "pxxmlstreamtree.h"

// What every XML reader of this suite demands of a text from elsewhere before it builds
// a tree of it, or hands it to a parser. A parser recurses once per level of nesting,
// takes each piece of text into memory whole and compares names within an element and
// through the namespaces in scope; a tree keeps every node; internal entities multiply
// whatever they hold. So a small hostile file could overflow the stack, fill the memory
// or keep a program busy for minutes. Every text is measured as a parser will see it,
// entities expanded, and refused beyond the bounds (pxxmlreadbounds.h): some fixed, some
// growing with the text's size, so that the work and memory of reading any text stay in
// proportion to its bytes. A refusal says which bound (PxXmlRefusal), in the log under
// "px.xml" and, through userText(), to the user.
//
// What a reader may ask:
// - a tree of a text: readTree (one pass over the bytes), or setContent, which keeps
//   QDomDocument::setContent's way of reading;
// - a text taken a piece at a time: readPieces; only the names of its start tags:
//   readStartTags;
// - whether a text keeps the bounds, without a tree: refusalOf, refusalOfShape,
//   refusalOfDecoded, refusalOfDeclarations; or its bytes measured on their way to
//   another parser: PxXmlShapeFilter;
// - a device's bytes within a bound: readBounded.
// A tree any of these build holds at most maxTreeNodes nodes at once. Inside the rule,
// and for no reader: one reading of XML syntax (pxxmltokenizer.h) and one count of what
// it tells (pxxmlcount.h), behind every measure above.
namespace PxXmlReadRules {

PXXMLREADRULES_EXPORT const QLoggingCategory &category();

// The reason for the log when a text is larger than MaxBytes.
PXXMLREADRULES_EXPORT QString tooLarge();

// The file a device reads, for the log; empty for any other device.
PXXMLREADRULES_EXPORT QString originOf(const QIODevice *device);

// Why a text of size bytes that starts with head may not be read for what its document
// type declares (MaxDeclaringBytes); null when it may.
PXXMLREADRULES_EXPORT PxXmlRefusal refusalOfDeclarations(const QByteArray &head, qint64 size);

// Why a text, decoded as the tree builder decodes it, may not be built into a tree
// within the bounds; null when it may.
PXXMLREADRULES_EXPORT PxXmlRefusal refusalOf(const QString &text, const Bounds &bounds);
// The same reason for the log; empty when the text may be built.
PXXMLREADRULES_EXPORT QString refusal(const QString &text, const Bounds &bounds);
// Measured against the bounds of the text's own size.
PXXMLREADRULES_EXPORT QString refusal(const QString &text);

// Why the bytes of a text, decoded as QDomDocument's older parser decodes them, may not
// be parsed whole (by a parser that builds no tree) within the bounds of their size;
// null when they may.
PXXMLREADRULES_EXPORT PxXmlRefusal refusalOfDecoded(const QByteArray &bytes);

// Why the device's text, from its position to its end, breaks the bounds of its size,
// measured as it is read, piece by piece (PxXmlShapeFilter); the position is kept. A text
// whose encoding the measure cannot follow is not understood.
PXXMLREADRULES_EXPORT PxXmlRefusal refusalOfShape(QIODevice *device);
PXXMLREADRULES_EXPORT PxXmlRefusal refusalOfShape(const QByteArray &bytes);

// The device's bytes, at most one beyond limit: enough to tell it is too large. A device
// of known size is read into a buffer of that size, a sequential one piece by piece.
PXXMLREADRULES_EXPORT QByteArray readBounded(QIODevice *device, qint64 limit = MaxTextBytes);

// QDomDocument::setContent for texts from elsewhere: a text beyond the bounds of its
// size is refused before any tree is built, with the reason in errorMsg and a warning.
PXXMLREADRULES_EXPORT bool setContent(QDomDocument &doc, const QByteArray &bytes, bool namespaceProcessing = false,
                                      QString *errorMsg = nullptr, int *errorLine = nullptr,
                                      int *errorColumn = nullptr, const QString &origin = QString());
// Reads no more of the device than the bounds allow; a file is named in the warning. A
// text beyond the bounds is refused as it is measured, before it is read whole.
PXXMLREADRULES_EXPORT bool setContent(QDomDocument &doc, QIODevice *device, bool namespaceProcessing = false,
                                      QString *errorMsg = nullptr, int *errorLine = nullptr,
                                      int *errorColumn = nullptr);
// An encoding declaration of the text is ignored, as QDomDocument ignores it.
PXXMLREADRULES_EXPORT bool setContent(QDomDocument &doc, const QString &text, bool namespaceProcessing = false,
                                      QString *errorMsg = nullptr, int *errorLine = nullptr,
                                      int *errorColumn = nullptr);

// The tree QDomDocument::setContent makes of a QXmlStreamReader over the device's text,
// built and measured against the bounds of the text's size in one pass over its bytes.
// A text the stream reader stops at (an undeclared entity, say), or whose document type
// declares anything of its own, is decoded and measured whole first, then built by the
// stream reader, else by the older builder. A refusal tells why in refusal, errorMsg and
// the log; a text that is not well-formed gives errorMsg and the line.
PXXMLREADRULES_EXPORT bool readTree(QDomDocument &doc, QIODevice *device, const QString &origin = QString(),
                                    PxXmlRefusal *refusal = nullptr, QString *errorMsg = nullptr,
                                    int *errorLine = nullptr, int *errorColumn = nullptr);
PXXMLREADRULES_EXPORT bool readTree(QDomDocument &doc, const QByteArray &bytes, const QString &origin = QString(),
                                    PxXmlRefusal *refusal = nullptr, QString *errorMsg = nullptr,
                                    int *errorLine = nullptr, int *errorColumn = nullptr);

// Reads the device's text piece by piece: each node whose parent stands at depth is
// handed to handler once complete and leaves the tree (PxXmlStreamTree::setHandler);
// rest gets what stays. A handler that keeps the pieces says so (pieces): they count as
// held. The text is measured against the bounds of its size as it is read, and a refusal
// tells why in refusal and the log. Unread or Stopped: the caller reads the text whole
// instead, with readTree.
PXXMLREADRULES_EXPORT PxXmlStreamTree::Result readPieces(
    QIODevice *device, int depth, const PxXmlStreamTree::Handler &handler, QDomDocument *rest,
    PxXmlRefusal *refusal = nullptr, PxXmlStreamTree::Pieces pieces = PxXmlStreamTree::PiecesLeave);

// Hands the name of each start tag at depth (1: the document element) to handler, in
// order, without building any tree; false from handler stops the reading (Stopped). The
// text is measured against the bounds of its size as it is read; a refusal tells why in
// refusal and the log. Unread: the stream reader stopped at the text, or its encoding
// could not be followed. outermostTag, when given, gets the outermost element's start tag
// as the measure read it (as outermostTag() below tells it), read or refused.
PXXMLREADRULES_EXPORT PxXmlStreamTree::Result readStartTags(QIODevice *device, int depth,
                                                            const std::function<bool(const QString &name)> &handler,
                                                            PxXmlRefusal *refusal = nullptr,
                                                            QString *outermostTag = nullptr);

// The outermost element's start tag as the device's text writes it, from its name up to
// its ">" (the "/" of an empty element included), told by the measure as it reads from the
// device's position up to that tag and little further; empty when the text ends, breaks
// the bounds of its size or cannot be followed before the tag ends, and when its document type
// declares anything of its own (which could change what the tag says). The position moves.
PXXMLREADRULES_EXPORT QString outermostTag(QIODevice *device);

} // namespace PxXmlReadRules
