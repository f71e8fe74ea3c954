/*
 * Forwards to the tool panel classes through thin inline helpers, plus a search by purpose and a
 * size calculation. Deleting the manager and hiding all panels accept a null manager; the other
 * helpers expect valid pointers.
 */
#pragma once

// The window's few calls into the scene tool panels.

#include <QPointF>
#include <QSizeF>

#include "pxtoolpanel.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"

inline void deleteToolPanelManager(PxToolPanelManager *manager) { delete manager; }
inline void hideAllToolPanels(PxToolPanelManager *manager, bool hideAll, bool onlyMenu)
{
    if (manager)
        manager->hideAllPanels(hideAll, onlyMenu);
}
inline void hideContextToolPanels(PxToolPanelManager *manager) { manager->hideContextPanels(); }
inline void expandMenuToolPanels(PxToolPanelManager *manager, bool open) { manager->expandMenuPanels(open); }
inline PxToolPanel *findToolPanel(PxToolPanelManager *manager, int purpose)
{
    // Purpose 0 means no panel, so the list isn't searched.
    if (purpose == 0)
        return nullptr;
    // Null entries are skipped, and the first match in list order wins.
    for (PxToolPanelHorizontal *panel : manager->panels) {
        if (panel && panel->purpose == purpose)
            return panel;
    }
    return nullptr;
}
inline void movePanelTo(PxToolPanel *panel, const QPointF &pos) { panel->onItemChangePos(pos); }
// The room a panel takes once fully open: a root panel's whole row of buttons.
inline QSizeF openPanelSize(PxToolPanel *panel)
{
    // The cast gives null for a panel of another kind, which then counts with its present width.
    auto *row = qobject_cast<PxToolPanelHorizontal *>(panel);
    return QSizeF(row ? row->openWidth() : panel->rect().width(), panel->rect().height());
}
inline void setPanelVisible(PxToolPanel *panel, bool visible) { panel->setVisible(visible); }
