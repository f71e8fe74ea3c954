/*
 * Declares a question whose caption, text and Cancel button the caller sets before running it,
 * with the results coming from the base.
 */
#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxAcceptDlg;

// Yes / No / Cancel question: exec() returns 1, 2 or 0.
class PXWIDGETSLIB_EXPORT PxAcceptDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxAcceptDlg(QWidget *parent = nullptr);
    ~PxAcceptDlg() override;

    void setCaption(const QString &text);
    void setText(const QString &text);
    void hideButton(bool hide);
    void setBtnCaption(const QString &text);

private:
    // Created in the constructor and deleted in the destructor.
    Ui_PxAcceptDlg *m_ui;
};
