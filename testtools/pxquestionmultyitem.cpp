#include "pxquestionmultyitem.h"

#include <QCoreApplication>
#include "pxanswermultyitem.h"

PxQuestionMultyItem::PxQuestionMultyItem(QWidget *parent)
    : PxAbstractQuestion(parent)
{
    type = 1;
    setType(QCoreApplication::translate("PxAbstractQuestion", "Multy selection"));
    setName(QCoreApplication::translate("PxAbstractQuestion", "New question"));
}

PxQuestionMultyItem::~PxQuestionMultyItem() = default;

bool PxQuestionMultyItem::canBeCorrect() const
{
    return true;
}

int PxQuestionMultyItem::getMaxScore()
{
    maxScore = 0;
    for (PxAbstractAnswer *answer : qAsConst(answers)) {
        auto *multy = qobject_cast<PxAnswerMultyItem *>(answer);
        if (multy && multy->scoreValue > 0)
            maxScore += multy->scoreValue;
    }
    return maxScore;
}

void PxQuestionMultyItem::getQuestionResult()
{
    currentScore = 0;
    for (PxAbstractAnswer *answer : qAsConst(answers)) {
        auto *multy = qobject_cast<PxAnswerMultyItem *>(answer);
        if (multy && multy->checked)
            currentScore += multy->scoreValue;
    }
    correct = !answers.isEmpty() && currentScore >= passingScore;
    baseResultStep();
}

void PxQuestionMultyItem::selectThisAnswer(PxAbstractAnswer *answer)
{
    for (PxAbstractAnswer *each : qAsConst(answers)) {
        if (!each)
            continue;
        if (each == answer) {
            each->checked = !each->checked;
            if (auto *multy = qobject_cast<PxAnswerMultyItem *>(each))
                multy->setChecked(each->checked);
        }
        each->update();
    }
}
