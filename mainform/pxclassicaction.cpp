/*
 * Turns an action's plain triggered signal into one that carries its stored command id.
 */
#include "pxclassicaction.h"

PxClassicAction::PxClassicAction(uchar id)
    : QAction(nullptr)
    , m_id(id)
{
    connect(this, &QAction::triggered, this, &PxClassicAction::onClassicAction);
}

PxClassicAction::~PxClassicAction() = default;

void PxClassicAction::onClassicAction()
{
    emit classicAction(m_id);
}
