#include "pxquestionnumberitem.h"

#include <QCoreApplication>
#include "pxabstractanswer.h"
#include "pxnumberresponse.h"

PxQuestionNumberItem::PxQuestionNumberItem(QWidget *parent)
    : PxAbstractQuestion(parent)
{
    type = 2;
    setType(QCoreApplication::translate("PxAbstractQuestion", "Number input"));
    setName(QCoreApplication::translate("PxAbstractQuestion", "New question"));
}

PxQuestionNumberItem::~PxQuestionNumberItem() = default;

bool PxQuestionNumberItem::canBeCorrect() const
{
    return true;
}

void PxQuestionNumberItem::getQuestionResult()
{
    // Only a response that reads as a whole decimal number can match; words never
    // stand for 0, and without an accepted number nothing is correct.
    bool isNumber = false;
    const int value = PxNumberResponse::read(userResponse, &isNumber);
    correct = isNumber && !correctList.isEmpty() && value == correctList.first();
    baseResultStep();
}
