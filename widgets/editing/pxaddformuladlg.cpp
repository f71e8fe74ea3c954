#include "pxaddformuladlg.h"

#include "ui_pxaddformuladlg.h"

PxAddFormulaDlg::PxAddFormulaDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxAddFormulaDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    m_ui->tabWidget->setTabEnabled(1, false);
    m_ui->tabWidget->setTabEnabled(2, false);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("del.png"), 15);
    setCommonIcons(nullptr, m_ui->okBtn, m_ui->cancelBtn);
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    finishSkin(m_ui->headerFormulaDlg, m_ui->bodyFormulaDlg, m_ui->footerFormulaDlg, 9, 12);
}

PxAddFormulaDlg::~PxAddFormulaDlg()
{
    delete m_ui;
}

// Plain text both ways: a formula that looks like markup (or is markup that
// Qt would take for HTML) comes back character for character.
void PxAddFormulaDlg::setFormula(QString mml)
{
    m_ui->formulaEdit->setPlainText(mml);
}

QString PxAddFormulaDlg::getFormula()
{
    return m_ui->formulaEdit->toPlainText();
}
