/*
 * Declares an answer holding a single number, editable through a spin box.
 */
#pragma once

#include "pxabstractanswer.h"

class QLabel;
class QSpinBox;

// A number-input answer: one accepted number.
class PXTESTTOOLSLIB_EXPORT PxAnswerNumberItem : public PxAbstractAnswer
{
    Q_OBJECT
public:
    explicit PxAnswerNumberItem(QWidget *parent = nullptr);
    ~PxAnswerNumberItem() override;

    void showData() override;
    void setDigit(int value);

    // Follows the spin box through setOpt; after setDigit the two can differ until showData runs.
    int digit;
    QLabel *numberLabel;
    QSpinBox *spinBox;

public slots:
    void setOpt() override;
};
