#pragma once

#include <QString>
#include <QTreeWidgetItem>

#include "pxwidgetslib_export.h"

// One row of the slide scenario dialog's action list: the action's caption in
// column 0 and, set by the dialog, its cast type's in column 1; the names they
// stand for are the columns' Qt::UserRole data.
class PXWIDGETSLIB_EXPORT PxScenarioListItem : public QTreeWidgetItem
{
public:
    PxScenarioListItem(QString actionName, QString archElementId);
    ~PxScenarioListItem() override;

    QString archElementId;
    QString actionName;
};
