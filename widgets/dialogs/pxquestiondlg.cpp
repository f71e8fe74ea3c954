/*
 * Builds a one-message box from its form and skins it. A caller creates it, sets the message and
 * then runs it modally, as PxServerManager::showMessage does.
 */
#include "pxquestiondlg.h"

#include "ui_pxquestiondlg.h"
#include "pxplaintext.h"

PxQuestionDlg::PxQuestionDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxQuestionDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("del.png"), 15);
    setCommonIcons(nullptr, m_ui->pushButton, nullptr);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    moveToPrimaryScreenCentre();
    // There is no cancel button, so only OK and the close button are wired.
    connectOkCancel(m_ui->pushButton, nullptr, m_ui->closeBtn);
    finishSkin(m_ui->headerQuestionDlg, m_ui->bodyQuestionDlg, m_ui->footerQuestionDlg, 9, 12);
}

PxQuestionDlg::~PxQuestionDlg()
{
    delete m_ui;
}

void PxQuestionDlg::setMessage(const QString &text)
{
    PxPlainText::show(m_ui->label, text);
}
