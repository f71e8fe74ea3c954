/*
 * Declares a widget that shows an answer's number beside an editable field, both refreshed from
 * the answer by showData.
 */
#pragma once

#include "pxabstractanswer.h"

class QLabel;
class QLineEdit;

// A text-input answer: one accepted text.
class PXTESTTOOLSLIB_EXPORT PxAnswerTextItem : public PxAbstractAnswer
{
    Q_OBJECT
public:
    explicit PxAnswerTextItem(QWidget *parent = nullptr);
    ~PxAnswerTextItem() override;

    void showData() override;

    QLabel *numberLabel;
    QLineEdit *textEdit;
};
