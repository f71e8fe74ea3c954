#pragma once

#include <QChar>
#include <memory>
#include "pxxmlreadbounds.h"
#include "pxxmlreadrules_export.h"
#include "pxxmlrefusal.h"

class PxXmlCount;
class PxXmlTokenizer;

// Measures an XML text against the bounds as its characters go by, in pieces of any
// size, before a parser sees them: the shape of each element and piece of text
// (attributes, children, nesting, lengths), the nodes and characters a tree of it holds,
// the work a parser does to tell its names apart, and what the entities and default
// attributes its document type declares add where they are used. A parser takes each
// piece of text into memory whole and compares names within an element and through the
// namespaces in scope, so these bounds must hold before it sees the characters. The
// measure knows just enough XML to count: where it is unsure it counts more, never less.
class PXXMLREADRULES_EXPORT PxXmlShape
{
public:
    explicit PxXmlShape(const PxXmlReadRules::Bounds &bounds);
    ~PxXmlShape();

    // Takes the next characters of the text; false once a bound is crossed (refusal()
    // tells which), and for every later piece.
    bool take(const QChar *chars, qint64 count);
    // The text has ended; false when what it ended with crossed a bound.
    bool finish();
    PxXmlRefusal refusal() const;

    // The document type opens an internal subset: what it declares changes what a
    // parser makes of the text.
    bool declaresItsOwn() const;
    // The first element has started.
    bool reachedElement() const;
    // The outermost element's start tag as the text writes it, from its name up to its ">";
    // empty until it has ended (or when it is longer than any honest one).
    QString outermostTag() const;
    // The text read so far ends between tags, not within one, a comment or a declaration.
    bool betweenTags() const;

private:
    std::unique_ptr<PxXmlCount> m_count;
    std::unique_ptr<PxXmlTokenizer> m_tokenizer;
};
