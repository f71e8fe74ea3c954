#pragma once

#include <QString>
#include <QStringList>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class PxGraphicsDocumentTreeItem;
class Ui_PxScenarioActionDlg;

// Composes one new action of a scenario event: the action to run, the cast
// type and, for "Other", the target slide picked in a copy of the project tree.
// The caller reads actionName, slideId and castType after an accepted exec().
class PXWIDGETSLIB_EXPORT PxScenarioActionDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxScenarioActionDlg(QWidget *parent = nullptr);
    ~PxScenarioActionDlg() override;

    // The tree widget takes the row and its children over.
    void addTreeItem(PxGraphicsDocumentTreeItem *item);
    void loadActionBox(QStringList names);
    // A test item's action always targets a chosen slide.
    void setTestMode();

    QString actionName;
    QString slideId;
    int castType = 0;

protected slots:
    // "Other" without a chosen slide would make an action that acts on nothing.
    void accept() override;

private slots:
    void typeChange();
    void actionChange();
    void setCurrentType();
    void slideChange();

private:
    bool canAccept() const;
    void updateOkButton();
    void fitCaptions();

    Ui_PxScenarioActionDlg *m_ui;
};
