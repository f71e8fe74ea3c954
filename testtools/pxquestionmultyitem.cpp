/*
 * Scores a question whose answers each carry points. selectThisAnswer toggles one answer,
 * getQuestionResult adds up the ticked ones and compares the sum with passingScore, and
 * getMaxScore finds the best reachable sum.
 */
#include "pxquestionmultyitem.h"

#include <QCoreApplication>
#include "pxanswermultyitem.h"
#include "pxscoresum.h"

PxQuestionMultyItem::PxQuestionMultyItem(QWidget *parent)
    : PxAbstractQuestion(parent)
{
    type = 1;
    setType(QCoreApplication::translate("PxAbstractQuestion", "Multiple selection"));
    setName(QCoreApplication::translate("PxAbstractQuestion", "New question"));
}

PxQuestionMultyItem::~PxQuestionMultyItem() = default;

bool PxQuestionMultyItem::canBeCorrect() const
{
    return true;
}

int PxQuestionMultyItem::getMaxScore()
{
    PxScoreSum sum;
    for (PxAbstractAnswer *answer : qAsConst(answers)) {
        auto *multy = qobject_cast<PxAnswerMultyItem *>(answer);
        // The best choice leaves penalties unticked: scores of 3, 2 and -1 give 5.
        if (multy && multy->scoreValue > 0)
            sum.add(multy->scoreValue);
    }
    maxScore = sum.value();
    return maxScore;
}

void PxQuestionMultyItem::getQuestionResult()
{
    PxScoreSum sum;
    for (PxAbstractAnswer *answer : qAsConst(answers)) {
        auto *multy = qobject_cast<PxAnswerMultyItem *>(answer);
        if (multy && multy->checked)
            sum.add(multy->scoreValue);
    }
    currentScore = sum.value();
    // Ticked scores of 3 and -1 add up to 2, which passes at a passing score of 2. A question
    // without answers is not correct even at 0.
    correct = !answers.isEmpty() && currentScore >= passingScore;
    baseResultStep();
}

void PxQuestionMultyItem::selectThisAnswer(PxAbstractAnswer *answer)
{
    for (PxAbstractAnswer *each : qAsConst(answers)) {
        if (!each)
            continue;
        // Only the given answer flips and the others keep their state; the flag leads and the tick
        // control follows it.
        if (each == answer) {
            each->checked = !each->checked;
            if (auto *multy = qobject_cast<PxAnswerMultyItem *>(each))
                multy->setChecked(each->checked);
        }
        each->update();
    }
}
