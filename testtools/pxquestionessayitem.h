#pragma once

#include "pxabstractquestion.h"

// A question of essay; any non-empty response is correct.
class PXTESTTOOLSLIB_EXPORT PxQuestionEssayItem : public PxAbstractQuestion
{
    Q_OBJECT
public:
    explicit PxQuestionEssayItem(QWidget *parent = nullptr);
    ~PxQuestionEssayItem() override;

    bool canBeCorrect() const override;

public slots:
    void getQuestionResult() override;
};
