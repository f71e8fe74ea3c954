#pragma once

#include <QCoreApplication>
#include <QString>
#include "pxxmlreadrules_export.h"

// Why an XML text was not built into a tree: the bound it crossed. The log gets the
// reason in English, the user in the user's language.
class PXXMLREADRULES_EXPORT PxXmlRefusal
{
    Q_DECLARE_TR_FUNCTIONS(PxXmlRefusal)

public:
    enum Kind {
        None,
        TooDeep,       // bound: levels of nesting
        TooManyNodes,  // bound: elements, attributes and other nodes
        TooLarge,      // bound: bytes of the text itself
        ExpandsTooFar, // bound: characters once its entities and default attributes are expanded
        NotUnderstood, // a document type or entity the rules cannot measure
        SelfReference, // name: the entity that refers to itself
        TooManyAttributes, // bound: attributes of one element
        TextTooLong,       // bound: characters of one text, value, comment or instruction
        TooManyChildren,   // bound: children of one element
        DeclaresTooLarge,  // bound: bytes of a text whose document type declares its own entities
        AttributesTooDense, // bound: comparisons of attribute names the text had read so far allowed
        NamespacesTooDense, // bound: look-ups of names through namespace declarations allowed so far
        NameTooLong         // bound: characters of a tag's names between its values
    };

    PxXmlRefusal() = default;
    PxXmlRefusal(Kind kind, qint64 bound, const QString &name = QString())
        : m_kind(kind), m_bound(bound), m_name(name)
    {
    }

    bool isNull() const { return m_kind == None; }
    Kind kind() const { return m_kind; }
    qint64 bound() const { return m_bound; }

    // The reason for the log, starting "XML not read: "; empty when nothing was refused.
    QString text() const;
    // The reason in the user's language, to follow "... was not read: ".
    QString userText() const;

private:
    Kind m_kind = None;
    qint64 m_bound = 0;
    QString m_name;
};
