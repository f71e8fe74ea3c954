#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class PxGraphicsDocumentTreeItem;
class PxScenarioEngine;
class PxScenarioEventElement;
class Ui_PxScenarioSlideDlg;

// Edits the scenario of one element: its events on the left and, for the chosen
// event, the ordered actions on the right. Every change goes to the engine at
// once, so both buttons close the dialog keeping what was done.
class PXWIDGETSLIB_EXPORT PxScenarioSlideDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    PxScenarioSlideDlg(QWidget *parent, PxScenarioEngine *engine);
    ~PxScenarioSlideDlg() override;

    void setScenarioEngine(PxScenarioEngine *engine);
    PxScenarioEngine *getScenarioEngine() const;
    // The copy of the document's tree row offered as targets. The dialog takes
    // it over and frees it when destroyed or when another row is set.
    void setDocumentTreeItem(PxGraphicsDocumentTreeItem *item);
    void loadEventList(QStringList names);
    void loadPageActionsList(QStringList names);

    // Set by the caller when the scenario belongs to a test item.
    bool testMode = false;

private slots:
    void newAction();
    void delAction();
    void upAction();
    void downAction();
    void onEventChosen();

private:
    QFont rowFont() const;
    void fitCaptions();
    QString currentEventName() const;
    PxScenarioEventElement *currentEvent() const;
    void appendActionRow(const QString &actionName, const QString &archElementId, int castType,
                         const QFont &font);
    // Moves the current action row and its action one place up (-1) or down (1).
    void moveCurrentAction(int step);

    PxGraphicsDocumentTreeItem *m_documentTreeItem = nullptr; // owned
    PxScenarioEngine *m_engine = nullptr;                      // not owned
    Ui_PxScenarioSlideDlg *m_ui;
    QStringList m_pageActions;
};
