#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include "pxscenarioenginelib_export.h"

class QDomDocument;
class QDomElement;
class PxScenarioEventElement;

// The scenario of one element: its named events, each with ordered actions. Owns the events.
class PXSCENARIOENGINELIB_EXPORT PxScenarioEngine : public QObject
{
    Q_OBJECT
public:
    explicit PxScenarioEngine(QObject *parent = nullptr);
    ~PxScenarioEngine() override;

    // Takes the event over; null is ignored. Events of the same name are not merged.
    void addEvent(PxScenarioEventElement *event);
    // The first event of that name, null when there is none.
    PxScenarioEventElement *findEvent(const QString &name) const;
    QList<PxScenarioEventElement *> events() const;
    // Takes the event out without destroying it; false when it was not there.
    bool removeEvent(PxScenarioEventElement *event);
    // Destroys every event and its actions.
    void clear();

    // Appends the "scenario" element, with one "event" per event, under parent.
    void save(QDomDocument &doc, QDomElement &parent) const;

private:
    QList<PxScenarioEventElement *> m_events;
};
