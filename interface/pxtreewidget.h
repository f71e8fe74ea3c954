#pragma once

#include <QTreeWidget>
#include "pxinterfacelib_export.h"

// The tree of the project-tree panel: presses on inactive rows go nowhere.
class PXINTERFACELIB_EXPORT PxTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PxTreeWidget(QWidget *parent = nullptr);

    // The row of an index of the tree's model, for those that follow the model's signals.
    QTreeWidgetItem *rowOfIndex(const QModelIndex &index) const { return itemFromIndex(index); }

protected:
    void mousePressEvent(QMouseEvent *e) override;
};
