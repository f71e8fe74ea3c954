#pragma once

#include "pxabstractanswer.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// A multiple-selection answer: a text, its score value and a check box.
class PXTESTTOOLSLIB_EXPORT PxAnswerMultyItem : public PxAbstractAnswer
{
    Q_OBJECT
public:
    explicit PxAnswerMultyItem(QWidget *parent = nullptr);
    ~PxAnswerMultyItem() override;

    void showData() override;
    // Sets the control only; the checked flag follows the learner.
    void setChecked(bool on);
    void setScoreValue(int value);

    int scoreValue;
    QLabel *numberLabel;
    QCheckBox *checkBox;
    QLabel *textLabel;
    QLineEdit *textEdit;
    QSpinBox *spinBox;

public slots:
    void setOpt() override;
    void radioChecking() override;
};
