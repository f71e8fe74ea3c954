#pragma once

#include <QAbstractButton>
#include <QLayout>
#include "pxanswermultyitem.h"
#include "pxanswersingleitem.h"
#include "pxansweryesnoitem.h"
#include "pxtestplayerpagewidget.h"

// The answers of a test player's page as a learner meets them.
namespace PxPlayerAnswers {

// The answer widget at position (from 1) in the answer column of a page; the column
// starts with the response field.
inline QWidget *answerOnPage(PxTestPlayerPageWidget *page, int position)
{
    QLayoutItem *item = page ? page->answersLayout->itemAt(position) : nullptr;
    return item ? item->widget() : nullptr;
}

// The control a learner clicks to pick an answer: its radio button or check box.
inline QAbstractButton *answerControl(QWidget *answer)
{
    if (auto *single = qobject_cast<PxAnswerSingleItem *>(answer))
        return single->radioButton;
    if (auto *yesNo = qobject_cast<PxAnswerYesNoItem *>(answer))
        return yesNo->radioButton;
    if (auto *multy = qobject_cast<PxAnswerMultyItem *>(answer))
        return multy->checkBox;
    return nullptr;
}

} // namespace PxPlayerAnswers
