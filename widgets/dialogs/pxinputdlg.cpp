#include "pxinputdlg.h"

#include "ui_pxinputdlg.h"

PxInputDlg::PxInputDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxInputDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->infoLabel);
    m_ui->infoLabel->setWordWrap(true);
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    finishSkin(m_ui->headerInputDlg, m_ui->bodyInputDlg, m_ui->footerInputDlg, 9, 12);
}

PxInputDlg::~PxInputDlg()
{
    delete m_ui;
}

void PxInputDlg::setCaption(const QString &text)
{
    m_ui->headerTitle->setText(text);
}

void PxInputDlg::setText(const QString &text)
{
    m_ui->infoLabel->setText(text);
}

QString PxInputDlg::getText() const
{
    return m_ui->lineEdit->text();
}
