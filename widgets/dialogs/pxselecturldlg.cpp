/*
 * Collects one address in a line edit, which is itself the only storage: setUrl writes it and url
 * reads it back.
 */
#include "pxselecturldlg.h"

#include <QGraphicsDropShadowEffect>

#include "ui_pxselecturldlg.h"

PxSelectUrlDlg::PxSelectUrlDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxSelectUrlDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->pushButton_2, m_ui->pushButton);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->headerTitle);
    auto *windowShadow = new QGraphicsDropShadowEffect;
    windowShadow->setColor(Qt::black);
    windowShadow->setOffset(1, 1);
    windowShadow->setBlurRadius(10);
    // The widget takes ownership of the effect, so the destructor does not delete it.
    setGraphicsEffect(windowShadow);
    connectOkCancel(m_ui->pushButton_2, m_ui->pushButton, m_ui->closeBtn);
    finishSkin(m_ui->headerUrlDlg, m_ui->bodyUrlDlg, m_ui->footerUrlDlg, 9, 12);
}

PxSelectUrlDlg::~PxSelectUrlDlg()
{
    delete m_ui;
}

QString PxSelectUrlDlg::url() const
{
    // Returns the field's text even after a cancel, so the caller has to check the dialog's result
    // first.
    return m_ui->lineEdit->text();
}

void PxSelectUrlDlg::setUrl(const QString &url)
{
    m_ui->lineEdit->setText(url);
}
