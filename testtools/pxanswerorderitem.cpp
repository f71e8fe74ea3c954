/*
 * Adds nothing to the base answer, so its preview joins no layout.
 */
#include "pxanswerorderitem.h"

PxAnswerOrderItem::PxAnswerOrderItem(QWidget *parent)
    : PxAbstractAnswer(parent)
{
}

PxAnswerOrderItem::~PxAnswerOrderItem() = default;
