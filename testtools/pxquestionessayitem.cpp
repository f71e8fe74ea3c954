/*
 * Scores an essay by whether there is a response at all, setting the correct flag before handing
 * over to baseResultStep.
 */
#include "pxquestionessayitem.h"

#include <QCoreApplication>
#include "pxabstractanswer.h"

PxQuestionEssayItem::PxQuestionEssayItem(QWidget *parent)
    : PxAbstractQuestion(parent)
{
    type = 6;
    setType(QCoreApplication::translate("PxAbstractQuestion", "Essay"));
    setName(QCoreApplication::translate("PxAbstractQuestion", "New question"));
}

PxQuestionEssayItem::~PxQuestionEssayItem() = default;

bool PxQuestionEssayItem::canBeCorrect() const
{
    return true;
}

void PxQuestionEssayItem::getQuestionResult()
{
    // Nothing is trimmed here, so a response of blanks alone counts.
    correct = !userResponse.isEmpty();
    baseResultStep();
}
