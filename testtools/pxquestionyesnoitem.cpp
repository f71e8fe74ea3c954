/*
 * Scores a yes-or-no question by comparing the ticked answer's number with correctAnswer, and
 * leaves the one-of-many ticking to PxExclusiveSelection.
 */
#include "pxquestionyesnoitem.h"

#include <QCoreApplication>
#include "pxabstractanswer.h"
#include "pxexclusiveselection.h"

PxQuestionYesNoItem::PxQuestionYesNoItem(QWidget *parent)
    : PxAbstractQuestion(parent)
    , correctAnswer(0)
{
    type = 5;
    setType(QCoreApplication::translate("PxAbstractQuestion", "Yes or No"));
    setName(QCoreApplication::translate("PxAbstractQuestion", "New question"));
}

PxQuestionYesNoItem::~PxQuestionYesNoItem() = default;

bool PxQuestionYesNoItem::canBeCorrect() const
{
    return true;
}

void PxQuestionYesNoItem::getQuestionResult()
{
    // Each scoring starts clean: nothing ticked is incorrect.
    correct = false;
    // If several are ticked, the last in the list decides. The result goes straight into the
    // correct flag; currentScore is not set here.
    for (PxAbstractAnswer *answer : qAsConst(answers)) {
        if (answer && answer->checked)
            correct = answer->number == correctAnswer;
    }
    baseResultStep();
}

void PxQuestionYesNoItem::selectThisAnswer(PxAbstractAnswer *answer)
{
    PxExclusiveSelection::select(answers, answer);
}
