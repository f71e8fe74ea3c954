/*
 * Builds an action row that shows the translated caption in column 0 and keeps the stored name
 * beside it.
 */
#include "pxscenariolistitem.h"

#include "pxscenariocaptions.h"

PxScenarioListItem::PxScenarioListItem(QString name, QString elementId)
    : QTreeWidgetItem(0)
    , archElementId(elementId)
    , actionName(name)
{
    setText(0, PxScenarioCaptions::action(name));
    setData(0, Qt::UserRole, name);
}

PxScenarioListItem::~PxScenarioListItem() = default;
