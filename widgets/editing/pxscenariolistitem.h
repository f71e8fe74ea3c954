#pragma once

#include <QString>
#include <QTreeWidgetItem>

#include "pxwidgetslib_export.h"

// One row of the slide scenario dialog's action list: the action's name in
// column 0 and, set by the dialog, its cast type in column 1.
class PXWIDGETSLIB_EXPORT PxScenarioListItem : public QTreeWidgetItem
{
public:
    PxScenarioListItem(QString actionName, QString archElementId);
    ~PxScenarioListItem() override;

    QString archElementId;
    QString actionName;
};
