#include "pxxmlrefusal.h"

QString PxXmlRefusal::text() const
{
    switch (m_kind) {
    case None:
        return QString();
    case TooDeep:
        return QStringLiteral("XML not read: it nests deeper than %1 levels").arg(m_bound);
    case TooManyNodes:
        return QStringLiteral("XML not read: it holds more than %1 elements, attributes and other nodes").arg(m_bound);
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
    case AttributesTooDense:
        return QStringLiteral("XML not read: its attributes take more than %1 comparisons of their names for its size")
            .arg(m_bound);
    case NamespacesTooDense:
        return QStringLiteral("XML not read: its names take more than %1 look-ups through namespace declarations "
                              "for its size")
            .arg(m_bound);
    case NameTooLong:
        return QStringLiteral("XML not read: one of its tags holds a name of more than %1 characters").arg(m_bound);
    }
    return QString();
}

QString PxXmlRefusal::userText() const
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
    case AttributesTooDense:
        return tr("its elements hold too many attributes for a file of its size");
    case NamespacesTooDense:
        return tr("its elements use too many namespace declarations for a file of its size");
    case NameTooLong:
        return tr("one of its tags holds a name of more than %1 characters").arg(m_bound);
    }
    return QString();
}
