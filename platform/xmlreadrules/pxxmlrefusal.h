#pragma once

#include <QCoreApplication>
#include <QString>

// Why an XML text was not built into a tree: the bound it crossed. The log gets the
// reason in English, the user in the user's language.
class PxXmlRefusal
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
        DeclaresTooLarge   // bound: bytes of a text whose document type declares its own entities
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
    QString text() const
    {
        switch (m_kind) {
        case None:
            return QString();
        case TooDeep:
            return QStringLiteral("XML not read: it nests deeper than %1 levels").arg(m_bound);
        case TooManyNodes:
            return QStringLiteral("XML not read: it holds more than %1 elements, attributes and other nodes")
                .arg(m_bound);
        case TooLarge:
            return QStringLiteral("XML not read: it is larger than %1 bytes").arg(m_bound);
        case ExpandsTooFar:
            return QStringLiteral("XML not read: once expanded it is larger than %1 characters").arg(m_bound);
        case NotUnderstood:
            return QStringLiteral("XML not read: its document type or an entity is not understood");
        case SelfReference:
            return QStringLiteral("XML not read: entity %1 refers to itself").arg(m_name);
        case TooManyAttributes:
            return QStringLiteral("XML not read: an element holds more than %1 attributes").arg(m_bound);
        case TextTooLong:
            return QStringLiteral("XML not read: a text, value or comment holds more than %1 characters").arg(m_bound);
        case TooManyChildren:
            return QStringLiteral("XML not read: an element holds more than %1 children").arg(m_bound);
        case DeclaresTooLarge:
            return QStringLiteral("XML not read: it declares entities of its own and is larger than %1 bytes")
                .arg(m_bound);
        }
        return QString();
    }

    // The reason in the user's language, to follow "... was not read: ".
    QString userText() const
    {
        switch (m_kind) {
        case None:
            return QString();
        case TooDeep:
            return tr("it is nested deeper than %1 levels").arg(m_bound);
        case TooManyNodes:
            return tr("it holds more than %1 elements, attributes and other parts").arg(m_bound);
        case TooLarge:
            return tr("it is larger than %1 MiB").arg(m_bound / (1024 * 1024));
        case ExpandsTooFar:
            return tr("once expanded it holds more than %1 characters").arg(m_bound);
        case NotUnderstood:
            return tr("its document type or one of its entities is not understood");
        case SelfReference:
            return tr("its entity %1 refers to itself").arg(m_name);
        case TooManyAttributes:
            return tr("one of its elements has more than %1 attributes").arg(m_bound);
        case TextTooLong:
            return tr("one of its texts holds more than %1 characters").arg(m_bound);
        case TooManyChildren:
            return tr("one of its elements holds more than %1 parts").arg(m_bound);
        case DeclaresTooLarge:
            return tr("it declares entities of its own and is larger than %1 MiB").arg(m_bound / (1024 * 1024));
        }
        return QString();
    }

private:
    Kind m_kind = None;
    qint64 m_bound = 0;
    QString m_name;
};
