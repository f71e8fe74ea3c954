#pragma once

#include <QString>
#include "pxscenarioenginelib_export.h"

class QDomDocument;
class QDomElement;

// One action of a scenario event: the method to run and the elements it runs on.
class PXSCENARIOENGINELIB_EXPORT PxScenarioActionElement
{
public:
    enum CastType : int { Self = 0, AllChilds = 1, Next = 2, Prev = 3, Other = 4 };

    PxScenarioActionElement(QString archElementId, QString pageElementId, CastType castType,
                            QString actionName);

    QString archElementId() const;
    QString pageElementId() const;
    CastType castType() const;
    QString actionName() const;

    // 1 to 4 name their cast type; every other value means Self.
    static CastType castTypeFromValue(qint64 value);
    // Reads a stored decimal cast type the same way; text that is no number means Self.
    static CastType castTypeFromText(const QString &text);

    // Appends this action's "action" element to an "event" element.
    void save(QDomDocument &doc, QDomElement &eventElement) const;

private:
    QString m_archElementId;
    QString m_pageElementId;
    CastType m_castType;
    QString m_actionName;
};
