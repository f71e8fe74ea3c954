#pragma once

#include "pxabstractquestion.h"

// A question of yes or no; the right answer is the one whose number is correctAnswer.
class PXTESTTOOLSLIB_EXPORT PxQuestionYesNoItem : public PxAbstractQuestion
{
    Q_OBJECT
public:
    explicit PxQuestionYesNoItem(QWidget *parent = nullptr);
    ~PxQuestionYesNoItem() override;

    bool canBeCorrect() const override;

    int correctAnswer;

public slots:
    void getQuestionResult() override;
    void selectThisAnswer(PxAbstractAnswer *answer) override;
};
