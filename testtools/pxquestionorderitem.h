#pragma once

#include "pxabstractquestion.h"

// A question of ordering; kept for files that name it, it never scores.
class PXTESTTOOLSLIB_EXPORT PxQuestionOrderItem : public PxAbstractQuestion
{
    Q_OBJECT
public:
    explicit PxQuestionOrderItem(QWidget *parent = nullptr);
    ~PxQuestionOrderItem() override;
};
