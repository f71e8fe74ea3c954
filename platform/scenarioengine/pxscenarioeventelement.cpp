/*
 * Holds one event's name and its actions, saved in list order. An action belongs to this object
 * from addAction until removeAction or takeAction releases it; whatever is left is destroyed with
 * the event.
 */
#include "pxscenarioeventelement.h"

#include <QDomDocument>
#include <QDomElement>
#include "pxscenarioactionelement.h"

PxScenarioEventElement::PxScenarioEventElement(QString name)
    : m_eventName(name)
{
}

PxScenarioEventElement::~PxScenarioEventElement()
{
    qDeleteAll(m_actions);
    m_actions.clear();
}

QString PxScenarioEventElement::eventName() const
{
    return m_eventName;
}

void PxScenarioEventElement::addAction(PxScenarioActionElement *action)
{
    // A second entry for the same pointer would make the destructor delete it twice.
    if (action && !m_actions.contains(action))
        m_actions.append(action);
}

bool PxScenarioEventElement::removeAction(PxScenarioActionElement *action)
{
    return action && m_actions.removeAll(action) > 0;
}

PxScenarioActionElement *PxScenarioEventElement::takeAction(int index)
{
    if (index < 0 || index >= m_actions.size())
        return nullptr;
    return m_actions.takeAt(index);
}

bool PxScenarioEventElement::moveAction(int from, int to)
{
    const int count = m_actions.size();
    // Both are positions in the present list, so the highest target is count - 1: with actions a,
    // b, c, moving 2 to 1 gives a, c, b.
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    m_actions.move(from, to);
    return true;
}

QList<PxScenarioActionElement *> PxScenarioEventElement::actions() const
{
    return m_actions;
}

int PxScenarioEventElement::actionsCount() const
{
    return m_actions.size();
}

void PxScenarioEventElement::save(QDomDocument &doc, QDomElement &scenarioElement) const
{
    QDomElement event = doc.createElement(QStringLiteral("event"));
    event.setAttribute(QStringLiteral("name"), m_eventName);
    for (const PxScenarioActionElement *action : m_actions)
        action->save(doc, event);
    scenarioElement.appendChild(event);
}
