/*
 * Collects one name and keeps a copy apart from the edit field. Each text change switches OK on or
 * off, and the way the dialog closes decides what text() returns.
 */
#include "pxselectdocumentnamedlg.h"

#include "ui_pxselectdocumentnamedlg.h"

PxSelectDocumentNameDlg::PxSelectDocumentNameDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxSelectDocumentNameDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->headerTitle);
    connect(m_ui->docNameEdit, &QLineEdit::textChanged, this, &PxSelectDocumentNameDlg::onTestValid);
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    finishSkin(m_ui->headerDocNameDlg, m_ui->bodyDocNameDlg, m_ui->footerDocNameDlg, 9, 12);
}

PxSelectDocumentNameDlg::~PxSelectDocumentNameDlg()
{
    delete m_ui;
}

QString PxSelectDocumentNameDlg::text() const
{
    return m_name;
}

void PxSelectDocumentNameDlg::accept()
{
    // Stored before the base call, which ends the modal run, so whoever reacts to the acceptance
    // can already read text().
    m_name = m_ui->docNameEdit->text();
    PxAbstractDialog::accept();
}

void PxSelectDocumentNameDlg::reject()
{
    m_name = QString();
    PxAbstractDialog::reject();
}

void PxSelectDocumentNameDlg::onTestValid(const QString &text)
{
    // Only the length counts: a name made of blanks also enables OK.
    m_ui->okBtn->setEnabled(!text.isEmpty());
}
