#pragma once

#include "pxabstractdialog.h"

class Ui_PxInputDlg;

// Asks for one line of text (the new-folder name of the file dialog); used
// inside this library only, so it is not exported.
class PxInputDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxInputDlg(QWidget *parent = nullptr);
    ~PxInputDlg() override;

    void setCaption(const QString &text);
    void setText(const QString &text);
    QString getText() const;

private:
    Ui_PxInputDlg *m_ui;
};
