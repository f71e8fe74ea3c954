#pragma once

#include <QList>
#include "pxprojectsmanagerlib_export.h"

// Common base of the model's elements: the editable-mode flag and two lists of links.
// A link from A to B is held as B in A's outgoing list and A in B's incoming list.
class PXPROJECTSMANAGERLIB_EXPORT PxElement
{
public:
    PxElement();
    virtual ~PxElement();
    virtual void setEditableMode(bool editable);
    bool isEditableMode() const;

    void linkElement(PxElement *element);
    void unLinkElement(PxElement *element);
    void addToLinked(PxElement *element);
    void removeFromLinked(PxElement *element);
    void unLinkElements();
    // Severs every link in both directions.
    void clear();

    QList<PxElement *> linkedNodes() const;
    QList<PxElement *> linkedToNodes() const;

private:
    bool m_editableMode = true;
    QList<PxElement *> m_linkedNodes;   // outgoing
    QList<PxElement *> m_linkedToNodes; // incoming
};
