#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class PxQuestionTypeButton;
class Ui_PxQuestionTypeDlg;

// Asks which kind of question to add: a wall of fourteen type tiles, the six
// kinds the test tools build enabled. A press on a tile chooses it and accepts
// at once (exec() 1); Cancel, the close button and Escape give 0.
class PXWIDGETSLIB_EXPORT PxQuestionTypeDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxQuestionTypeDlg(QWidget *parent = nullptr);
    ~PxQuestionTypeDlg() override;

    // The id of the chosen tile; before any choice uint(-1), which reads as -1
    // in an int and names no question kind.
    uint getQuestionType() const;

private slots:
    void buttonClick(PxQuestionTypeButton *button);

private:
    void addTiles();

    int m_questionType = -1;
    Ui_PxQuestionTypeDlg *m_ui;
};
