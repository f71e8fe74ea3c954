/*
 * Pairs a number label with a text editor in which every change reports the answer as selected.
 */
#pragma once

#include "pxabstractanswer.h"

class QLabel;
class QTextEdit;

// A essay answer: a multi-line text.
class PXTESTTOOLSLIB_EXPORT PxAnswerEssayItem : public PxAbstractAnswer
{
    Q_OBJECT
public:
    explicit PxAnswerEssayItem(QWidget *parent = nullptr);
    ~PxAnswerEssayItem() override;

    QLabel *numberLabel;
    QTextEdit *textEdit;
};
