#include "pxacceptdlg.h"

#include "ui_pxacceptdlg.h"

PxAcceptDlg::PxAcceptDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxAcceptDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_ui->info->setAlignment(Qt::AlignCenter);
    setSkinIcon(m_ui->cancelBtn, QStringLiteral("cancel.png"), 18);
    setSkinIcon(m_ui->okBtn, QStringLiteral("ok.png"), 20);
    setSkinIcon(m_ui->noBtn, QStringLiteral("del_btn.png"), 20);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("close.png"), 15);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->info);
    m_ui->info->setWordWrap(true);
    moveToPrimaryScreenCentre();
    connectResult(m_ui->okBtn, SLOT(accept()));
    connectResult(m_ui->noBtn, SLOT(notAccept()));
    connectResult(m_ui->cancelBtn, SLOT(reject()));
    connectResult(m_ui->closeBtn, SLOT(reject()));
    finishSkin(m_ui->headerAcceptDlg, m_ui->bodyAcceptDlg, m_ui->footerAcceptDlg, 9, 12);
}

PxAcceptDlg::~PxAcceptDlg()
{
    delete m_ui;
}

void PxAcceptDlg::setCaption(const QString &text)
{
    m_ui->headerTitle->setText(text);
}

void PxAcceptDlg::setText(const QString &text)
{
    m_ui->info->setText(text);
}

void PxAcceptDlg::hideButton(bool hide)
{
    m_ui->cancelBtn->setVisible(!hide);
}

void PxAcceptDlg::setBtnCaption(const QString &text)
{
    m_ui->cancelBtn->setText(text);
}
