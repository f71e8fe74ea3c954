#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxChooseStyleDlg;

// Lists the colour themes ("./style/*.qss") by name; applying the chosen one
// is the caller's work.
class PXWIDGETSLIB_EXPORT PxChooseStyleDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxChooseStyleDlg(QWidget *parent = nullptr);
    ~PxChooseStyleDlg() override;

    QWidget *getListWidget();

private:
    void fillThemeList();

    Ui_PxChooseStyleDlg *m_ui;
};
