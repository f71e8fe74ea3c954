#pragma once

#include <QList>
#include "pxabstractquestion.h"

// A question of multiple selection; ticked answers add their score values.
class PXTESTTOOLSLIB_EXPORT PxQuestionMultyItem : public PxAbstractQuestion
{
    Q_OBJECT
public:
    explicit PxQuestionMultyItem(QWidget *parent = nullptr);
    ~PxQuestionMultyItem() override;

    bool canBeCorrect() const override;

    // Highest reachable total: the sum of the positive score values.
    int getMaxScore();

    QList<int> scoreList;

public slots:
    void getQuestionResult() override;
    void selectThisAnswer(PxAbstractAnswer *answer) override;
};
