/*
 * Lets the user choose a family and a size, copying each choice into the public font and fontSize
 * as soon as its box changes. Both members get starting values in the constructor, since a box
 * left alone sends no signal.
 */
#include "pxfontsettingsdlg.h"

#include "ui_pxfontsettingsdlg.h"
#include "pxwidgetscreen.h"

namespace {

// The font is stored on each existing entry, so the box must be filled before this call.
void setEntryFont(QComboBox *box, const QFont &font)
{
    box->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, font, Qt::FontRole);
}

} // namespace

PxFontSettingsDlg::PxFontSettingsDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxFontSettingsDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label_2);
    addLabelShadow(m_ui->label_3);

    QFont entryFont;
    entryFont.setWeight(75);
    // Only the point size is taken from the helper; the family stays the application's default.
    entryFont.setPointSize(PxWidgetScreen::entryFont(8, getResolutioinCoefficient(), getDpiCoefficient()).pointSize());
    setEntryFont(m_ui->sizeBox, entryFont);
    setEntryFont(m_ui->fontComboBox, entryFont);
    font.setFamily(m_ui->fontComboBox->currentText());

    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    connect(m_ui->fontComboBox, SIGNAL(currentFontChanged(QFont)), this, SLOT(setFontFamily()));
    connect(m_ui->sizeBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setFontSize()));
    finishSkin(m_ui->headerFontSetDlg, m_ui->bodyFontSetDlg, m_ui->footerFontSetDlg, 7, 10);
    fontSize = 8;
}

PxFontSettingsDlg::~PxFontSettingsDlg()
{
    delete m_ui;
}

void PxFontSettingsDlg::setFontFamily()
{
    // Replaces the whole font, not just its family.
    font = m_ui->fontComboBox->currentFont();
}

void PxFontSettingsDlg::setFontSize()
{
    // Text that is not a whole number gives 0.
    fontSize = m_ui->sizeBox->currentText().toInt();
}
