#pragma once

#include <QStringList>
#include "pxabstractquestion.h"

// A question of text input; the typed text must equal one accepted text exactly.
class PXTESTTOOLSLIB_EXPORT PxQuestionTextItem : public PxAbstractQuestion
{
    Q_OBJECT
public:
    explicit PxQuestionTextItem(QWidget *parent = nullptr);
    ~PxQuestionTextItem() override;

    bool canBeCorrect() const override;

    QStringList correctList;

public slots:
    void getQuestionResult() override;
};
