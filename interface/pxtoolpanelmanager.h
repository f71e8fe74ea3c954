#pragma once

#include <QDomDocument>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include "pxinterfacelib_export.h"

class QDomElement;
class QGraphicsScene;
class PxToolPanel;
class PxToolPanelHorizontal;

// Builds scene tool panels from panel files, keeps the root panels, relays the
// command ids of their buttons and resolves icon ids through the icon pack.
class PXINTERFACELIB_EXPORT PxToolPanelManager : public QObject
{
    Q_OBJECT
public:
    explicit PxToolPanelManager(QObject *parent = nullptr);
    ~PxToolPanelManager() override;

    // True when the skins folder the panels and toolbars draw from is there; warns when not.
    static bool skinsFolderPresent();

    QString findIconPath(int id);
    void addMainToolPanel(QString path);
    void setTheScene(QGraphicsScene *scene);
    void removePanel(PxToolPanelHorizontal *panel);
    void expandMenuPanels(bool open);
    void hideAllPanels(bool hideAll, bool onlyMenu);
    void hideContextPanels();

    QList<PxToolPanelHorizontal *> panels;
    QDomDocument iconPack;

public slots:
    void onPanelButtonClick(uchar id);

signals:
    void panelCreated(PxToolPanelHorizontal *panel);
    void panelButtonClick(uchar id);

private:
    void setIcon(PxToolPanel *panel, int id);
    void addButton(PxToolPanelHorizontal *root, const QDomElement &entry, int index);
    void addGroup(PxToolPanelHorizontal *root, const QDomElement &group, int index);

    QSet<int> m_iconWarnings; // ids whose missing icon was already reported
};
