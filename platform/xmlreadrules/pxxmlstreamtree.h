#pragma once

#include <QDomDocument>
#include <QIODevice>
#include <functional>
#include <memory>
#include "pxxmlreadbounds.h"
#include "pxxmlreadrules_export.h"
#include "pxxmlrefusal.h"

// Builds the tree of an XML text in one pass of a stream reader over its bytes: no
// decoded copy of the whole text, no second pass. The tree is the one
// QDomDocument::setContent makes of a QXmlStreamReader without namespace processing.
//
// The stream reader reads the text through a PxXmlShapeFilter, which measures the text
// against the bounds before the reader sees it; the tree bounds what it holds at once.
//
// A text whose document type holds declarations of its own is left unread: the stream
// reader expands an entity's every use into one piece of text, and adds declared default
// attributes to every element. So is a text the stream reader stops at (not well-formed,
// an entity it does not know): the caller reads those another way.
//
// A reader that takes a document piece by piece sets a handler: each node whose parent
// stands at the handler's depth (1: the document element) is handed over once complete
// and then leaves the tree, so the tree never holds more than one such piece. The bounds
// still measure the whole text, and a piece may hold at most maxPieceNodes.
class PXXMLREADRULES_EXPORT PxXmlStreamTree
{
public:
    // Stopped: the handler asked to stop.
    enum Result { Built, Refused, Unread, Stopped };
    // False stops the reading.
    using Handler = std::function<bool(const QDomNode &node)>;
    // Whether a handler lets the pieces handed over go, or keeps them (to put them back
    // once the text is read, say): kept pieces count as held by the tree.
    enum Pieces { PiecesLeave, PiecesKept };

    explicit PxXmlStreamTree(const PxXmlReadRules::Bounds &bounds);
    ~PxXmlStreamTree();

    void setHandler(int depth, const Handler &handler, Pieces pieces = PiecesLeave);

    // Reads device to its end; doc gets the tree, less the pieces handed over, only when
    // the result is Built.
    Result read(QIODevice *device, QDomDocument *doc);

    // Why the text was refused; null unless read() answered Refused.
    PxXmlRefusal refusal() const { return m_refusal; }

private:
    class Builder;

    PxXmlReadRules::Bounds m_bounds;
    int m_handlerDepth = 0;
    Handler m_handler;
    Pieces m_pieces = PiecesLeave;
    PxXmlRefusal m_refusal;
};
