/*
 * Walks the answers, skipping null entries, and sets each flag and radio button by comparing the
 * answer with the chosen one. A chosen answer that is null or not in the list therefore unchecks
 * them all.
 */
#include "pxexclusiveselection.h"

#include "pxanswersingleitem.h"
#include "pxansweryesnoitem.h"

namespace PxExclusiveSelection {

void select(const QList<PxAbstractAnswer *> &answers, PxAbstractAnswer *chosen)
{
    for (PxAbstractAnswer *answer : answers) {
        if (!answer)
            continue;
        const bool on = answer == chosen;
        answer->checked = on;
        if (auto *single = qobject_cast<PxAnswerSingleItem *>(answer))
            single->setChecked(on);
        else if (auto *yesNo = qobject_cast<PxAnswerYesNoItem *>(answer))
            yesNo->setChecked(on);
        answer->update();
    }
}

} // namespace PxExclusiveSelection
