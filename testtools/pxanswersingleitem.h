#pragma once

#include "pxabstractanswer.h"

class QLabel;
class QLineEdit;
class QRadioButton;

// A single-selection answer: a text and a radio button.
class PXTESTTOOLSLIB_EXPORT PxAnswerSingleItem : public PxAbstractAnswer
{
    Q_OBJECT
public:
    explicit PxAnswerSingleItem(QWidget *parent = nullptr);
    ~PxAnswerSingleItem() override;

    void showData() override;
    // Sets the control only; the checked flag follows the learner.
    void setChecked(bool on);

    QLabel *numberLabel;
    QRadioButton *radioButton;
    QLabel *textLabel;
    QLineEdit *textEdit;

public slots:
    void radioChecking() override;
};
