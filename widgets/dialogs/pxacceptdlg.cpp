/*
 * Turns the form into a question with three answers: the constructor wires the buttons to the
 * base's results, and the setters change only labels and the Cancel button, so call them before
 * exec().
 */
#include "pxacceptdlg.h"

#include "ui_pxacceptdlg.h"
#include "pxplaintext.h"

PxAcceptDlg::PxAcceptDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxAcceptDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_ui->info->setAlignment(Qt::AlignCenter);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    setSkinIcon(m_ui->noBtn, QStringLiteral("del_btn.png"), 20);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->info);
    m_ui->info->setWordWrap(true);
    moveToPrimaryScreenCentre();
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    // The slot goes by name because notAccept() is private in the base: a pointer to it would not
    // compile here.
    connectResult(m_ui->noBtn, SLOT(notAccept()));
    finishSkin(m_ui->headerAcceptDlg, m_ui->bodyAcceptDlg, m_ui->footerAcceptDlg, 9, 12);
}

PxAcceptDlg::~PxAcceptDlg()
{
    delete m_ui;
}

void PxAcceptDlg::setCaption(const QString &text)
{
    PxPlainText::show(m_ui->headerTitle, text);
}

void PxAcceptDlg::setText(const QString &text)
{
    PxPlainText::show(m_ui->info, text);
}

void PxAcceptDlg::hideButton(bool hide)
{
    // With Cancel hidden, the close button still gives 0, so callers must handle that result too.
    m_ui->cancelBtn->setVisible(!hide);
}

void PxAcceptDlg::setBtnCaption(const QString &text)
{
    m_ui->cancelBtn->setText(text);
}
