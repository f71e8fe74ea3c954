#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxQuestionDlg;

// The information message box: a caption, one message and OK.
class PXWIDGETSLIB_EXPORT PxQuestionDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxQuestionDlg(QWidget *parent = nullptr);
    ~PxQuestionDlg() override;

    void setMessage(const QString &text);

private:
    Ui_PxQuestionDlg *m_ui;
};
