#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <memory>
#include "pxxmlreadbounds.h"
#include "pxxmlrefusal.h"
#include "pxxmltokenizer.h"

// The one count the rule makes of a text, used only inside the rule: what the tokenizer
// tells of it, measured against the bounds as it goes. The shape of each element and
// piece of text (attributes, children, nesting, lengths); the nodes and characters a tree
// of it holds; the work a parser does to tell its names apart; and what the entities and
// default attributes its document type declares add wherever they are used, each entity
// counted once, from its own text, however often it is used.
class PxXmlCount : public PxXmlTokenizer::Listener
{
public:
    explicit PxXmlCount(const PxXmlReadRules::Bounds &bounds);
    ~PxXmlCount() override;

    PxXmlRefusal refusal() const { return m_refusal; }
    // The document type opens an internal subset.
    bool declaresItsOwn() const { return m_declares; }
    // The first element has started.
    bool reachedElement() const { return m_reached; }

    bool startTag() override;
    bool attribute(PxXmlTokenizer::AttributeKind kind) override;
    bool endOfStartTag(const QString &name, bool empty, qint64 at) override;
    bool endTag() override;
    bool node(PxXmlTokenizer::NodeKind kind) override;
    bool lengths(qint64 length, qint64 content, bool inTag) override;
    bool reference(const QString &name, qint64 at) override;
    bool subset() override;
    bool declaration(const QString &text) override;
    bool stray() override;
    int nameToKeep() const override;
    int referenceToKeep() const override;
    int declarationToKeep() const override;
    // The outermost element's start tag alone, as long as a head of a text may hold it.
    int tagToKeep() const override;

private:
    // What a stretch of markup makes where it stands: an entity's use, default attributes.
    struct Cost
    {
        qint64 nodes = 0;
        qint64 chars = 0;
        int depth = 0;            // deepest nesting below the stretch's own level
        qint64 attributeWork = 0; // attribute names compared
        qint64 lookups = 0;       // names looked up through the namespace declarations in scope
        qint64 namespaceWork = 0; // steps of those look-ups through its own declarations
    };
    struct Declarations;
    struct Open
    {
        qint64 children = 0;
        qint64 declared = 0; // namespace declarations of the element
    };

    // The count of an entity's text, nesting deep in others.
    PxXmlCount(const PxXmlReadRules::Bounds &bounds, Declarations *declarations, int nesting);

    bool refuse(PxXmlRefusal::Kind kind, qint64 bound, const QString &name = QString());
    bool notUnderstood() { return refuse(PxXmlRefusal::NotUnderstood, 0); }
    bool child();
    bool close();
    bool add(const Cost &cost);
    bool expand(const Cost &cost);
    bool withinWork(qint64 at);
    bool entityCost(const QString &name, const QString &value, Cost *cost);
    bool attributeList(const QStringList &words, int literals, qint64 chars, bool references);
    int depth() const { return m_open.size() - 1; }

    PxXmlReadRules::Bounds m_bounds;
    std::unique_ptr<Declarations> m_own;
    Declarations *m_declarations;
    int m_nesting = 0; // entities being expanded around this text
    QVector<Open> m_open; // the open elements, the text itself first
    qint64 m_inScope = 0; // namespace declarations in scope
    Cost m_total;
    Cost m_expanded; // what entities and default attributes add to a document
    // The start tag being read.
    qint64 m_attributes = 0;
    qint64 m_prefixed = 0;
    qint64 m_declaring = 0;
    bool m_declares = false;
    bool m_reached = false;
    PxXmlRefusal m_refusal;
};
