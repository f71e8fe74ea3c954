/*
 * Scores typed text by looking it up in correctList, where case and blanks count, then hands over
 * to baseResultStep.
 */
#include "pxquestiontextitem.h"

#include <QCoreApplication>
#include "pxabstractanswer.h"

PxQuestionTextItem::PxQuestionTextItem(QWidget *parent)
    : PxAbstractQuestion(parent)
{
    type = 3;
    setType(QCoreApplication::translate("PxAbstractQuestion", "Text input"));
    setName(QCoreApplication::translate("PxAbstractQuestion", "New question"));
}

PxQuestionTextItem::~PxQuestionTextItem() = default;

bool PxQuestionTextItem::canBeCorrect() const
{
    return true;
}

// The answers list only has to be non-empty; its texts are not compared, so correctList must hold
// each accepted text.
void PxQuestionTextItem::getQuestionResult()
{
    // Each scoring starts clean; the response must equal an accepted text exactly.
    correct = !answers.isEmpty() && !userResponse.isEmpty() && correctList.contains(userResponse);
    baseResultStep();
}
