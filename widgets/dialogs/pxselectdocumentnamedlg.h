#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxSelectDocumentNameDlg;

// Asks for a project name; OK is disabled while the name is empty.
class PXWIDGETSLIB_EXPORT PxSelectDocumentNameDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxSelectDocumentNameDlg(QWidget *parent = nullptr);
    ~PxSelectDocumentNameDlg() override;

    // The name taken at acceptance; null after rejection or before closing.
    QString text() const;

protected slots:
    void accept() override;
    void reject() override;

private slots:
    void onTestValid(const QString &text);

private:
    Ui_PxSelectDocumentNameDlg *m_ui;
    QString m_name;
};
