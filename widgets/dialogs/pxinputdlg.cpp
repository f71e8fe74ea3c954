#include "pxinputdlg.h"

#include "ui_pxinputdlg.h"

PxInputDlg::PxInputDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxInputDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setSkinIcon(m_ui->cancelBtn, QStringLiteral("cancel.png"), 18);
    setSkinIcon(m_ui->okBtn, QStringLiteral("ok.png"), 20);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("close.png"), 15);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->infoLabel);
    m_ui->infoLabel->setWordWrap(true);
    connectResult(m_ui->okBtn, SLOT(accept()));
    connectResult(m_ui->cancelBtn, SLOT(reject()));
    connectResult(m_ui->closeBtn, SLOT(reject()));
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
