#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class QListWidget;
class Ui_PxSelectDocumensDlg;

// "Documents on server": a list the caller fills with the projects of a
// server, with Load and Cancel; the caller reads the chosen row afterwards.
class PXWIDGETSLIB_EXPORT PxSelectDocumensDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxSelectDocumensDlg(QWidget *parent = nullptr);
    ~PxSelectDocumensDlg() override;

    QListWidget *docsList();

private:
    Ui_PxSelectDocumensDlg *m_ui;
};
