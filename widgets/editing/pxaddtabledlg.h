#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxAddTableDlg;

// Asks for the rows and columns of a new table (1 to 99 each; 2 x 3 to start).
class PXWIDGETSLIB_EXPORT PxAddTableDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxAddTableDlg(QWidget *parent = nullptr);
    ~PxAddTableDlg() override;

    int rowsCount() const;
    int columnsCount() const;

private:
    Ui_PxAddTableDlg *m_ui;
};
