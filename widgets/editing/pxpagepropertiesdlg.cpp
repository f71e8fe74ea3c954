/*
 * Edits a slide's name and three flags in its own controls and leaves the page size to a
 * PxPageSizeBlock working on the same form. The slots for the size controls only pass their
 * signals to the block, which does the conversions and remembers the size it was given. OK goes
 * through accept, which lets the block refuse a size first.
 */
#include "pxpagepropertiesdlg.h"

#include "pxpagesizeblock.h"
#include "ui_pxpagepropertiesdlg.h"

PxPagePropertiesDlg::PxPagePropertiesDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxPagePropertiesDlg)
{
    m_ui->setupUi(this);
    // The block looks its controls up by name inside dopFrame, so setupUi must have created them.
    m_block = new PxPageSizeBlock(m_ui->dopFrame);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    // The casts give the braced list a single element type, as labels and check boxes are mixed.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->headerTitle), static_cast<QWidget *>(m_ui->label),
                       static_cast<QWidget *>(m_ui->visitBox), static_cast<QWidget *>(m_ui->passBox),
                       static_cast<QWidget *>(m_ui->lockBox)})
        addLabelShadow(w);
    m_block->applyBoxFonts(getResolutioinCoefficient(), getDpiCoefficient());
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    connect(m_ui->visitBox, SIGNAL(stateChanged(int)), this, SLOT(onVisitBoxChange()));
    connect(m_ui->passBox, SIGNAL(stateChanged(int)), this, SLOT(onPassBoxChange()));
    connect(m_ui->lockBox, SIGNAL(stateChanged(int)), this, SLOT(onLockBoxChange()));
    finishSkin(m_ui->headerPagePropDlg, m_ui->bodyPagePropDlg, m_ui->footerPagePropDlg, 7, 10);
    // The block needs the unit now shown as its starting point, or the first change of unit would
    // convert from the wrong one.
    m_block->takeCurrentUnit();
}

// The controls are children of the dialog and go with it; the block and the form object have no
// such parent and are deleted by hand.
PxPagePropertiesDlg::~PxPagePropertiesDlg()
{
    delete m_block;
    delete m_ui;
}

void PxPagePropertiesDlg::setVisit(bool visited)
{
    m_ui->visitBox->setChecked(visited);
}

void PxPagePropertiesDlg::setPass(bool passed)
{
    m_ui->passBox->setChecked(passed);
}

void PxPagePropertiesDlg::setLock(bool locked)
{
    m_ui->lockBox->setChecked(locked);
}

bool PxPagePropertiesDlg::isVisited() const
{
    return m_ui->visitBox->isChecked();
}

bool PxPagePropertiesDlg::isPassed() const
{
    return m_ui->passBox->isChecked();
}

bool PxPagePropertiesDlg::isLocked() const
{
    return m_ui->lockBox->isChecked();
}

void PxPagePropertiesDlg::setSlideName(QString name)
{
    m_ui->nameLine->setText(name);
}

QString PxPagePropertiesDlg::getSlideName() const
{
    return m_ui->nameLine->text();
}

void PxPagePropertiesDlg::setPageSize(QSizeF size)
{
    m_block->showSizeInPx(size);
}

// Until the size is changed this returns exactly what setPageSize received, not a value read back
// from the rounded fields.
QSizeF PxPagePropertiesDlg::pageSizeInPx()
{
    return m_block->pageSizeInPx();
}

// A plain conversion that uses nothing of the dialog's state.
QSizeF PxPagePropertiesDlg::getSize(QSizeF size, unsigned short fromUnit, unsigned short fromDpi,
                                    unsigned short toUnit, unsigned short toDpi)
{
    return PxPageSizeBlock::getSize(size, fromUnit, fromDpi, toUnit, toDpi);
}

// When the size is refused the base accept is not called, so the dialog stays open with the user's
// entries.
void PxPagePropertiesDlg::accept()
{
    if (m_block->confirmSize(this))
        PxAbstractDialog::accept();
}

// The flags are read through the getters only.
void PxPagePropertiesDlg::onVisitBoxChange()
{
}

void PxPagePropertiesDlg::onPassBoxChange()
{
}

void PxPagePropertiesDlg::onLockBoxChange()
{
}

// Connected by its name, which joins the control's object name and the signal: renaming either
// side silently breaks the link. The null check covers a signal sent while setupUi runs, before
// the block exists.
void PxPagePropertiesDlg::on_sizePageBox_currentIndexChanged(int index)
{
    if (m_block)
        m_block->presetChosen(index);
}

void PxPagePropertiesDlg::on_comboBox_2_currentIndexChanged(int index)
{
    if (m_block)
        m_block->unitChanged(index);
}

// Switching orientation toggles both buttons; each passes its state on and the block acts only on
// the one being checked.
void PxPagePropertiesDlg::on_radioButton_toggled(bool checked)
{
    if (m_block)
        m_block->orientationToggled(checked);
}

void PxPagePropertiesDlg::on_radioButton_2_toggled(bool checked)
{
    if (m_block)
        m_block->orientationToggled(checked);
}

// textEdited comes from typing and not from setText, so the block can rewrite the fields without
// ending up here.
void PxPagePropertiesDlg::on_lineEdit_2_textEdited(QString)
{
    m_block->sideEdited();
}

void PxPagePropertiesDlg::on_lineEdit_3_textEdited(QString)
{
    m_block->sideEdited();
}
