#pragma once

#include "pxabstractanswer.h"

class QLabel;
class QRadioButton;

// A yes-or-no answer: a label and a radio button.
class PXTESTTOOLSLIB_EXPORT PxAnswerYesNoItem : public PxAbstractAnswer
{
    Q_OBJECT
public:
    explicit PxAnswerYesNoItem(QWidget *parent = nullptr);
    ~PxAnswerYesNoItem() override;

    void showData() override;
    // Sets the control only; the checked flag follows the learner.
    void setChecked(bool on);
    void setLabel(QString value);

    QLabel *numberLabel;
    QLabel *textLabel;
    QRadioButton *radioButton;

public slots:
    void radioChecking() override;
};
