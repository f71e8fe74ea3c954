#pragma once

#include "pxabstractquestion.h"

// A question of single selection; the right answer is the one whose number is correctAnswer.
class PXTESTTOOLSLIB_EXPORT PxQuestionSingleItem : public PxAbstractQuestion
{
    Q_OBJECT
public:
    explicit PxQuestionSingleItem(QWidget *parent = nullptr);
    ~PxQuestionSingleItem() override;

    bool canBeCorrect() const override;

    int correctAnswer;

public slots:
    void getQuestionResult() override;
    void selectThisAnswer(PxAbstractAnswer *answer) override;
};
