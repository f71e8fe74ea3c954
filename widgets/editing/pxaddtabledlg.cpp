/*
 * Collects a row and a column count in two spin boxes, which the caller reads through the getters
 * after the dialog closes.
 */
#include "pxaddtabledlg.h"

#include "ui_pxaddtabledlg.h"

PxAddTableDlg::PxAddTableDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxAddTableDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The argument order shows the roles: pushButton_2 is OK and pushButton is Cancel, here and in
    // connectOkCancel.
    setCommonIcons(m_ui->closeBtn, m_ui->pushButton_2, m_ui->pushButton);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label_2);
    addLabelShadow(m_ui->label_3);
    connectOkCancel(m_ui->pushButton_2, m_ui->pushButton, m_ui->closeBtn);
    finishSkin(m_ui->headerTableDlg, m_ui->bodyTableDlg, m_ui->footerTableDlg, 9, 12);
}

PxAddTableDlg::~PxAddTableDlg()
{
    delete m_ui;
}

int PxAddTableDlg::rowsCount() const
{
    return m_ui->rowSpinBox->value();
}

int PxAddTableDlg::columnsCount() const
{
    return m_ui->colSpinBox->value();
}
