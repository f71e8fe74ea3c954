#include "pxscenariolistitem.h"

PxScenarioListItem::PxScenarioListItem(QString name, QString elementId)
    : QTreeWidgetItem(0)
    , archElementId(elementId)
    , actionName(name)
{
    setText(0, name);
}

PxScenarioListItem::~PxScenarioListItem() = default;
