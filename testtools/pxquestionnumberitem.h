#pragma once

#include <QList>
#include "pxabstractquestion.h"

// A question of number input; the typed number must equal the first accepted number.
class PXTESTTOOLSLIB_EXPORT PxQuestionNumberItem : public PxAbstractQuestion
{
    Q_OBJECT
public:
    explicit PxQuestionNumberItem(QWidget *parent = nullptr);
    ~PxQuestionNumberItem() override;

    bool canBeCorrect() const override;

    QList<int> correctList;

public slots:
    void getQuestionResult() override;
};
