#pragma once

#include "pxabstractanswer.h"

// A ordering answer; it has no controls.
class PXTESTTOOLSLIB_EXPORT PxAnswerOrderItem : public PxAbstractAnswer
{
    Q_OBJECT
public:
    explicit PxAnswerOrderItem(QWidget *parent = nullptr);
    ~PxAnswerOrderItem() override;
};
