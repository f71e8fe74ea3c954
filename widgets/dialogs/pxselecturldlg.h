#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxSelectUrlDlg;

// The "Enter URL" box: collects one web address, neither checked nor trimmed.
class PXWIDGETSLIB_EXPORT PxSelectUrlDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxSelectUrlDlg(QWidget *parent = nullptr);
    ~PxSelectUrlDlg() override;

    QString url() const;
    void setUrl(const QString &url);

private:
    Ui_PxSelectUrlDlg *m_ui;
};
