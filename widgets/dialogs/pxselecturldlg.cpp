#include "pxselecturldlg.h"

#include <QGraphicsDropShadowEffect>

#include "ui_pxselecturldlg.h"

PxSelectUrlDlg::PxSelectUrlDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxSelectUrlDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setSkinIcon(m_ui->pushButton, QStringLiteral("cancel.png"), 18);
    setSkinIcon(m_ui->pushButton_2, QStringLiteral("ok.png"), 20);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("close.png"), 15);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->headerTitle);
    auto *windowShadow = new QGraphicsDropShadowEffect;
    windowShadow->setColor(Qt::black);
    windowShadow->setOffset(1, 1);
    windowShadow->setBlurRadius(10);
    setGraphicsEffect(windowShadow);
    connectResult(m_ui->pushButton_2, SLOT(accept()));
    connectResult(m_ui->pushButton, SLOT(reject()));
    connectResult(m_ui->closeBtn, SLOT(reject()));
    finishSkin(m_ui->headerUrlDlg, m_ui->bodyUrlDlg, m_ui->footerUrlDlg, 9, 12);
}

PxSelectUrlDlg::~PxSelectUrlDlg()
{
    delete m_ui;
}

QString PxSelectUrlDlg::url() const
{
    return m_ui->lineEdit->text();
}

void PxSelectUrlDlg::setUrl(const QString &url)
{
    m_ui->lineEdit->setText(url);
}
