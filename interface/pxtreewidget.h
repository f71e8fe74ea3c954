#pragma once

#include <QTreeWidget>
#include "pxinterfacelib_export.h"

// The tree of the project-tree panel. Only the left button chooses a row, and only
// the row pressed: presses of the other buttons and on inactive rows go nowhere,
// and a drag with the button held selects no other row. So the selected row is
// always the one the window made current.
class PXINTERFACELIB_EXPORT PxTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PxTreeWidget(QWidget *parent = nullptr);

    // The row of an index of the tree's model, for those that follow the model's signals.
    QTreeWidgetItem *rowOfIndex(const QModelIndex &index) const { return itemFromIndex(index); }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    bool choosesRow(const QMouseEvent *e) const;
};
