/*
 * Asks for a slide name and a page size, leaving the size work to a PxPageSizeBlock built on the
 * form's dopFrame. The slots named after form widgets pass preset, unit, orientation and side
 * changes on to that block, which also gives the size in pixels. accept() keeps the name and
 * preset index once the block has confirmed the size, while reject() sets -1. Both then hide the
 * dialog themselves and do not call the base class.
 */
#include "pxselectpagesizedlg.h"

#include <QDebug>

#include "pxpagesizeblock.h"
#include "ui_pxselectpagesizedlg.h"
#include "pxwidgetslogging.h"

PxSelectPageSizeDlg::PxSelectPageSizeDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxSelectPageSizeDlg)
{
    // The form selects A4 before its by-name connections exist: the fields are
    // first written when the preset is chosen again below.
    m_ui->setupUi(this);
    m_block = new PxPageSizeBlock(m_ui->dopFrame);
    // Index 0 is set so that choosing 1 at the end is a real change: a combo box does not signal
    // when its index stays the same, and the fields would remain unwritten.
    m_ui->sizePageBox->setCurrentIndex(0);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->headerTitle), static_cast<QWidget *>(m_ui->label),
                       static_cast<QWidget *>(m_ui->label_2), static_cast<QWidget *>(m_ui->label_4),
                       static_cast<QWidget *>(m_ui->label_5), static_cast<QWidget *>(m_ui->label_6),
                       static_cast<QWidget *>(m_ui->label_7), static_cast<QWidget *>(m_ui->label_8),
                       static_cast<QWidget *>(m_ui->label_9), static_cast<QWidget *>(m_ui->radioButton),
                       static_cast<QWidget *>(m_ui->radioButton_2)})
        addLabelShadow(w);
    setSkinIcon(m_ui->pushButton_2, QStringLiteral("cancel.png"), 18);
    setSkinIcon(m_ui->pushButton, QStringLiteral("ok.png"), 20);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("close.png"), 15);
    // Replaces the form's own icon before it is ever decoded, so it is read bounded.
    setSkinIcon(m_ui->propBtn, QStringLiteral("properties.png"), 25);
    m_block->applyBoxFonts(getResolutioinCoefficient(), getDpiCoefficient());

    connect(m_ui->propBtn, SIGNAL(clicked()), this, SLOT(hideDopFrame()));
    connectOkCancel(m_ui->pushButton, m_ui->pushButton_2, m_ui->closeBtn);
    if (!connect(m_ui->lineEdit, SIGNAL(textChanged(const QString &)),
                 this, SLOT(onTestValid(const QString &))))
        qCDebug(pxWidgets) << "failed to connect signal to slot\n";
    m_ui->propBtn->setEnabled(true);

    finishSkin(m_ui->headerNewSlideDlg, m_ui->bodyNewSlideDlg, m_ui->footerNewSlideDlg, 6, 8);
    // Runs presetChosen(1) through the by-name slot, so m_block must exist by now.
    m_ui->sizePageBox->setCurrentIndex(1);
    m_block->takeCurrentUnit();
}

PxSelectPageSizeDlg::~PxSelectPageSizeDlg()
{
    // The widgets are children of the dialog and still alive here; the base class destroys them
    // later.
    delete m_block;
    delete m_ui;
}

QSizeF PxSelectPageSizeDlg::getSize(QSizeF size, unsigned short fromUnit, unsigned short fromDpi,
                                    unsigned short toUnit, unsigned short toDpi)
{
    return PxPageSizeBlock::getSize(size, fromUnit, fromDpi, toUnit, toDpi);
}

QSizeF PxSelectPageSizeDlg::pageSizeInPx()
{
    return m_block->pageSizeInPx();
}

void PxSelectPageSizeDlg::setPageSize(QSizeF size)
{
    // Each side is raised on its own: 800 x 300 becomes 800 x 480.
    m_block->showSizeInPx(size.expandedTo(QSizeF(640, 480)));
}

QString PxSelectPageSizeDlg::text()
{
    return slideName;
}

void PxSelectPageSizeDlg::setMessage(QString)
{
}

void PxSelectPageSizeDlg::accept()
{
    // A page needs two sides of at least a pixel: such a size is refused here
    // rather than handed to the editor.
    if (!m_block->confirmSize(this))
        return;
    // exec() starts from a result of 0, so preset 0 needs no call.
    if (m_ui->sizePageBox->currentIndex() != 0)
        setResult(m_ui->sizePageBox->currentIndex());
    slideName = m_ui->lineEdit->text();
    // Hiding a QDialog ends exec(), which then returns the result set above. The signals
    // accepted() and finished() are not sent this way.
    setVisible(false);
}

void PxSelectPageSizeDlg::reject()
{
    // Set to -1 because 0, the usual value for a rejected dialog, already stands for the first
    // preset.
    setResult(-1);
    setVisible(false);
}

void PxSelectPageSizeDlg::onTestValid(const QString &text)
{
    m_ui->pushButton->setEnabled(!text.isEmpty());
}

// The block opens shown, so the first press folds it.
void PxSelectPageSizeDlg::hideDopFrame()
{
    dopFrameHidden = !dopFrameHidden;
    m_ui->dopFrame->setVisible(!dopFrameHidden);
    update();
}

void PxSelectPageSizeDlg::on_sizePageBox_currentIndexChanged(int index)
{
    if (m_block)
        m_block->presetChosen(index);
}

void PxSelectPageSizeDlg::on_comboBox_2_currentIndexChanged(int index)
{
    if (m_block)
        m_block->unitChanged(index);
}

void PxSelectPageSizeDlg::on_radioButton_toggled(bool checked)
{
    if (m_block)
        m_block->orientationToggled(checked);
}

void PxSelectPageSizeDlg::on_radioButton_2_toggled(bool checked)
{
    if (m_block)
        m_block->orientationToggled(checked);
}

void PxSelectPageSizeDlg::on_lineEdit_2_textEdited(QString)
{
    // textEdited comes only from the user's typing, so sizes written into the field by code do not
    // count as edits.
    m_block->sideEdited();
}

void PxSelectPageSizeDlg::on_lineEdit_3_textEdited(QString)
{
    m_block->sideEdited();
}
