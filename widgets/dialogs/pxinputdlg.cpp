/*
 * Asks for a line of text: the constructor dresses the form and wires its buttons, then the caller
 * sets the title and prompt, runs the dialog and reads getText().
 */
#include "pxinputdlg.h"

#include "ui_pxinputdlg.h"
#include "pxplaintext.h"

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
    PxPlainText::show(m_ui->headerTitle, text);
}

void PxInputDlg::setText(const QString &text)
{
    PxPlainText::show(m_ui->infoLabel, text);
}

QString PxInputDlg::getText() const
{
    // The text comes back as typed, spaces included, and also after a cancel, so check the result
    // of exec() first.
    return m_ui->lineEdit->text();
}
