/*
 * Adds nothing to the base question, whose type and names stay as they are.
 */
#include "pxquestionorderitem.h"

PxQuestionOrderItem::PxQuestionOrderItem(QWidget *parent)
    : PxAbstractQuestion(parent)
{
}

PxQuestionOrderItem::~PxQuestionOrderItem() = default;
