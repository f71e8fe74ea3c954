/*
 * Scores a single selection by number: the ticked answer's number is compared with correctAnswer
 * for 1 point or 0. selectThisAnswer hands the choice to PxExclusiveSelection, which unticks the
 * other answers.
 */
#include "pxquestionsingleitem.h"

#include <QCoreApplication>
#include "pxabstractanswer.h"
#include "pxexclusiveselection.h"

PxQuestionSingleItem::PxQuestionSingleItem(QWidget *parent)
    : PxAbstractQuestion(parent)
    , correctAnswer(0)
{
    type = 0;
    setType(QCoreApplication::translate("PxAbstractQuestion", "Single selection"));
    setName(QCoreApplication::translate("PxAbstractQuestion", "New question"));
}

PxQuestionSingleItem::~PxQuestionSingleItem() = default;

bool PxQuestionSingleItem::canBeCorrect() const
{
    return true;
}

void PxQuestionSingleItem::getQuestionResult()
{
    // The last ticked answer decides; only the right one counts, whatever the
    // passing score stored with the question.
    currentScore = 0;
    // With correctAnswer 2 and answers 1 and 2 both ticked, in that list order, the loop ends on 2
    // and scores 1; in the reverse order it scores 0.
    for (PxAbstractAnswer *answer : qAsConst(answers)) {
        if (answer && answer->checked)
            currentScore = answer->number == correctAnswer ? 1 : 0;
    }
    correct = currentScore == 1;
    baseResultStep();
}

void PxQuestionSingleItem::selectThisAnswer(PxAbstractAnswer *answer)
{
    PxExclusiveSelection::select(answers, answer);
}
