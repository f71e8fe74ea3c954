/*
 * Carries one action's four values, handed back by the getters just as the constructor took them,
 * and converts the cast type between its enum and stored forms. Saving writes it as a decimal
 * number that the text reader accepts again, so Next goes out as "2" and comes back as Next.
 */
#include "pxscenarioactionelement.h"

#include <QDomDocument>
#include <QDomElement>

PxScenarioActionElement::PxScenarioActionElement(QString archElementId, QString pageElementId,
                                                 CastType castType, QString actionName)
    : m_archElementId(archElementId)
    , m_pageElementId(pageElementId)
    , m_castType(castType)
    , m_actionName(actionName)
{
}

QString PxScenarioActionElement::archElementId() const
{
    return m_archElementId;
}

QString PxScenarioActionElement::pageElementId() const
{
    return m_pageElementId;
}

PxScenarioActionElement::CastType PxScenarioActionElement::castType() const
{
    return m_castType;
}

QString PxScenarioActionElement::actionName() const
{
    return m_actionName;
}

PxScenarioActionElement::CastType PxScenarioActionElement::castTypeFromValue(qint64 value)
{
    // Self needs no case of its own, since 0 falls through to the default along with negatives and
    // anything above 4.
    if (value >= AllChilds && value <= Other)
        return CastType(value);
    return Self;
}

PxScenarioActionElement::CastType PxScenarioActionElement::castTypeFromText(const QString &text)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Testing the range before the signed conversion means only 0 to 4 reach it. "7", "-1" and
    // "abc" all end here as Self.
    if (!ok || value > qulonglong(Other))
        return Self;
    return castTypeFromValue(qint64(value));
}

void PxScenarioActionElement::save(QDomDocument &doc, QDomElement &eventElement) const
{
    QDomElement action = doc.createElement(QStringLiteral("action"));
    action.setAttribute(QStringLiteral("name"), m_actionName);
    action.setAttribute(QStringLiteral("castType"), QString::number(int(m_castType)));
    action.setAttribute(QStringLiteral("archElementId"), m_archElementId);
    action.setAttribute(QStringLiteral("pageElementId"), m_pageElementId);
    eventElement.appendChild(action);
}
