/*
 * Maintains directed links between elements, each recorded at both ends so that either end can
 * undo it. linkElement and unLinkElement act on the source and update the target through
 * addToLinked and removeFromLinked. Destruction severs the links both ways, so no other element
 * keeps a pointer to a dead one.
 */
#include "model/pxelement.h"

PxElement::PxElement() = default;

PxElement::~PxElement()
{
    clear();
}

void PxElement::setEditableMode(bool editable)
{
    m_editableMode = editable;
}

bool PxElement::isEditableMode() const
{
    return m_editableMode;
}

// Linking the same target twice does nothing, so one unLinkElement is enough to undo it.
void PxElement::linkElement(PxElement *element)
{
    if (!element || m_linkedNodes.contains(element))
        return;
    m_linkedNodes.append(element);
    element->addToLinked(this);
}

void PxElement::unLinkElement(PxElement *element)
{
    if (!element || !m_linkedNodes.contains(element))
        return;
    m_linkedNodes.removeAll(element);
    element->removeFromLinked(this);
}

// Records the incoming end only. Called on its own, it would leave the two lists disagreeing.
void PxElement::addToLinked(PxElement *element)
{
    if (element && !m_linkedToNodes.contains(element))
        m_linkedToNodes.append(element);
}

void PxElement::removeFromLinked(PxElement *element)
{
    if (element)
        m_linkedToNodes.removeAll(element);
}

// Drops outgoing links only, while links from other elements to this one stay.
void PxElement::unLinkElements()
{
    const QList<PxElement *> linked = m_linkedNodes;
    m_linkedNodes.clear();
    for (PxElement *element : linked)
        element->removeFromLinked(this);
}

void PxElement::clear()
{
    while (!m_linkedNodes.isEmpty()) {
        PxElement *element = m_linkedNodes.first();
        m_linkedNodes.removeAll(element);
        element->removeFromLinked(this);
    }
    while (!m_linkedToNodes.isEmpty()) {
        PxElement *element = m_linkedToNodes.first();
        // Removed here first so that the loop is sure to shrink. The unLinkElement call then
        // clears the other end, and its call back to removeFromLinked finds nothing left.
        m_linkedToNodes.removeAll(element);
        element->unLinkElement(this);
    }
}

QList<PxElement *> PxElement::linkedNodes() const
{
    return m_linkedNodes;
}

QList<PxElement *> PxElement::linkedToNodes() const
{
    return m_linkedToNodes;
}
