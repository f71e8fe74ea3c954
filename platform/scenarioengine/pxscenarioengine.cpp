/*
 * Keeps a scenario's events in insertion order, finds them by name and writes them out as XML.
 */
#include "pxscenarioengine.h"

#include <QDomDocument>
#include <QDomElement>
#include "pxscenarioeventelement.h"

PxScenarioEngine::PxScenarioEngine(QObject *parent)
    : QObject(parent)
{
}

PxScenarioEngine::~PxScenarioEngine()
{
    // The events are not QObject children, so Qt's own parent cleanup would not reach them.
    clear();
}

void PxScenarioEngine::addEvent(PxScenarioEventElement *event)
{
    // The same pointer twice in the list would be deleted twice by clear().
    if (event && !m_events.contains(event))
        m_events.append(event);
}

PxScenarioEventElement *PxScenarioEngine::findEvent(const QString &name) const
{
    for (PxScenarioEventElement *event : m_events) {
        if (event->eventName() == name)
            return event;
    }
    return nullptr;
}

QList<PxScenarioEventElement *> PxScenarioEngine::events() const
{
    return m_events;
}

bool PxScenarioEngine::removeEvent(PxScenarioEventElement *event)
{
    return event && m_events.removeAll(event) > 0;
}

void PxScenarioEngine::clear()
{
    qDeleteAll(m_events);
    m_events.clear();
}

void PxScenarioEngine::save(QDomDocument &doc, QDomElement &parent) const
{
    QDomElement scenario = doc.createElement(QStringLiteral("scenario"));
    for (const PxScenarioEventElement *event : m_events)
        event->save(doc, scenario);
    // Runs even when there are no events, so an empty scenario still leaves its element.
    parent.appendChild(scenario);
}
