#pragma once

#include <QList>
#include <QString>
#include "pxscenarioenginelib_export.h"

class QDomDocument;
class QDomElement;
class PxScenarioActionElement;

// A named event of a scenario with the ordered actions it runs; owns the actions.
class PXSCENARIOENGINELIB_EXPORT PxScenarioEventElement
{
public:
    explicit PxScenarioEventElement(QString name);
    ~PxScenarioEventElement();

    QString eventName() const;

    // Appends the action and takes it over; null is ignored.
    void addAction(PxScenarioActionElement *action);
    // Takes the action out of the list without destroying it; false when it was not there.
    bool removeAction(PxScenarioActionElement *action);
    // Takes the action at that position out and hands it to the caller; null when out of range.
    PxScenarioActionElement *takeAction(int index);
    // Moves one action to another position in place (the scenario dialog's up and down).
    bool moveAction(int from, int to);
    QList<PxScenarioActionElement *> actions() const;
    int actionsCount() const;

    // Appends this event's "event" element with its actions to a "scenario" element.
    void save(QDomDocument &doc, QDomElement &scenarioElement) const;

private:
    Q_DISABLE_COPY(PxScenarioEventElement)

    QList<PxScenarioActionElement *> m_actions; // first member: callers reorder it in place
    QString m_eventName;
};
