/*
 * Builds an answer widget from its stored record in two steps. createOfKind picks the class by
 * type number and fills the values that only this kind has, then create adds the number, media
 * paths and mode shared by all kinds. showData comes last because it copies the stored values into
 * the controls.
 */
#include "pxanswerfactory.h"

#include "pxanswermultyitem.h"
#include "pxanswernumberitem.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxansweryesnoitem.h"

namespace {

PxAbstractAnswer *createOfKind(int type, const PxAnswerRecord &record, bool showRight, QWidget *parent)
{
    switch (type) {
    case 0: {
        auto *answer = new PxAnswerSingleItem(parent);
        answer->setText(record.text);
        if (showRight) {
            answer->setChecked(record.checked);
            // setChecked moves only the radio button and does not emit clicked, so the flag that
            // painting reads is set separately.
            answer->checked = record.checked;
        }
        return answer;
    }
    case 1: {
        auto *answer = new PxAnswerMultyItem(parent);
        answer->setText(record.text);
        answer->setScoreValue(record.scoreValue);
        return answer;
    }
    case 2: {
        auto *answer = new PxAnswerNumberItem(parent);
        answer->setDigit(record.digit);
        return answer;
    }
    case 3: {
        auto *answer = new PxAnswerTextItem(parent);
        answer->setText(record.text);
        return answer;
    }
    case 5: {
        auto *answer = new PxAnswerYesNoItem(parent);
        answer->setLabel(record.text);
        if (showRight) {
            answer->setChecked(record.checked);
            answer->checked = record.checked;
        }
        return answer;
    }
    // Type 4 and unknown numbers end here, so the caller still gets a widget.
    default:
        return new PxAbstractAnswer(parent);
    }
}

} // namespace

PxAbstractAnswer *PxAnswerFactory::create(int type, const PxAnswerRecord &record, Use use, QWidget *parent)
{
    PxAbstractAnswer *answer = createOfKind(type, record, use == Editing, parent);
    answer->number = record.number;
    if (!record.picturePath.isEmpty())
        answer->setPicturePath(record.picturePath);
    if (!record.objectPath.isEmpty())
        answer->setObjectPath(record.objectPath);
    // Must precede showData, which chooses between editing and play controls by this flag.
    answer->setPlayMode(use == Playing);
    answer->showData();
    return answer;
}

// These numbers repeat the cases of createOfKind, so a new kind that is picked has to be added in
// both places.
bool PxAnswerFactory::isPicked(int type)
{
    return type == 0 || type == 1 || type == 5;
}
