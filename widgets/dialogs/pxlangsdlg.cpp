/*
 * Offers language names in a combo box. The constructor leaves the list empty, the caller fills it
 * with setLanguageNames(), and after exec() reads the choice by position or by name.
 */
#include "pxlangsdlg.h"

#include "ui_pxlangsdlg.h"
#include "pxwidgetscreen.h"

PxLangsDlg::PxLangsDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxLangsDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    m_ui->comboBox->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Normal));
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    // The keys go to the list: Up and Down choose, Enter accepts, Escape cancels.
    takeKeysIn(m_ui->comboBox, m_ui->okBtn, m_ui->cancelBtn);
    finishSkin(m_ui->headerLangsDlg, m_ui->bodyLangsDlg, m_ui->footerLangsDlg, 9, 12);
    // Drops any entries the form brought, so that the caller's first name gets position 0.
    m_ui->comboBox->clear();
}

PxLangsDlg::~PxLangsDlg()
{
    delete m_ui;
}

void PxLangsDlg::setLanguageNames(const QStringList &names)
{
    // Names are appended: a second call adds to the list instead of replacing it, and positions
    // then run on from the earlier names.
    m_ui->comboBox->addItems(names);
    const QFont itemFont = PxWidgetScreen::entryFont(8, getResolutioinCoefficient(), getDpiCoefficient());
    for (int i = 0; i < m_ui->comboBox->count(); ++i)
        m_ui->comboBox->setItemData(i, itemFont, Qt::FontRole);
}

QComboBox *PxLangsDlg::getCombo()
{
    return m_ui->comboBox;
}

int PxLangsDlg::lenguageSelectId() const
{
    // Gives -1 while the list is empty, so check it before using it as an index.
    return m_ui->comboBox->currentIndex();
}

QString PxLangsDlg::lenguageName() const
{
    return m_ui->comboBox->currentText();
}
