/*
 * Lets the user pick an action, a cast type and, for the type Other, a slide, and keeps the picks
 * in public fields for the caller. Changes in the widgets run slots that copy the picks into these
 * fields; canAccept then judges cast type and slide together, for both the OK button and accept().
 * The caller adds tree rows and action names, and may call setTestMode, before exec().
 */
#include "pxscenarioactiondlg.h"

#include <QDebug>

#include "pxgraphicsdocumenttreeitem.h"
#include "pxscenarioactionelement.h"
#include "pxscenariocaptions.h"
#include "ui_pxscenarioactiondlg.h"
#include "pxwidgetslogging.h"
#include "pxwidgetscreen.h"

namespace {

QFont rowFont(double resolution, double dpi, int basePointSize)
{
    return PxWidgetScreen::entryFont(basePointSize, resolution, dpi);
}

// The font is stored on each existing item, so this has to run again after the box is refilled.
void setEntryFont(QComboBox *box, const QFont &font)
{
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, font, Qt::FontRole);
}

// A box wide enough, closed, for its longest item, and its list, opened, for each item.
void fitItems(QComboBox *box)
{
    // With this policy the size hint covers the longest item present now, so the minimum width has
    // to be set again after a refill.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A theme's padding comes on top of what the style asks.
    box->setMinimumWidth(box->sizeHint().width() + 8);
    PxWidgetScreen::fitOpenedList(box);
}

} // namespace

PxScenarioActionDlg::PxScenarioActionDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxScenarioActionDlg)
{
    m_ui->setupUi(this);
    // typeChange uses the box index as the cast type, so the items must stay in enum order with
    // nothing put before them.
    for (int type = PxScenarioActionElement::Self; type <= PxScenarioActionElement::Other; ++type)
        m_ui->typeBox->addItem(PxScenarioCaptions::castType(type));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->label_2);

    m_ui->typeBox->setEnabled(true);
    const QFont boxFont(QStringLiteral("Arial"), 8);
    m_ui->typeBox->setFont(boxFont);
    m_ui->actionBox->setFont(boxFont);
    setEntryFont(m_ui->typeBox, rowFont(getResolutioinCoefficient(), getDpiCoefficient(), 8));

    connect(m_ui->typeBox, SIGNAL(currentIndexChanged(int)), this, SLOT(typeChange()));
    connect(m_ui->actionBox, SIGNAL(currentIndexChanged(int)), this, SLOT(actionChange()));
    connect(m_ui->actionBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setCurrentType()));
    connect(m_ui->treeWidget, SIGNAL(currentItemChanged(QTreeWidgetItem *, QTreeWidgetItem *)),
            this, SLOT(slideChange()));
    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    finishSkin(m_ui->headerScenActionDlg, m_ui->bodyScenActionDlg, m_ui->footerScenActionDlg, 7, 10);
    fitCaptions();

    // The type box was filled before the signals were connected, so no slot has run for it; the
    // starting state is set by hand.
    setCurrentType();
    castType = PxScenarioActionElement::Self;
    m_ui->treeWidget->setEnabled(false);
    updateOkButton();
}

PxScenarioActionDlg::~PxScenarioActionDlg()
{
    delete m_ui;
}

void PxScenarioActionDlg::addTreeItem(PxGraphicsDocumentTreeItem *item)
{
    if (!item)
        return;
    const QFont font = rowFont(getResolutioinCoefficient(), getDpiCoefficient(), 10);
    item->setData(0, Qt::FontRole, font);
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setData(0, Qt::FontRole, font);
    m_ui->treeWidget->addTopLevelItem(item);
}

void PxScenarioActionDlg::loadActionBox(QStringList names)
{
    m_ui->actionBox->clear();
    // The first item added to the emptied box becomes current, which runs setCurrentType and puts
    // its name in actionName.
    for (const QString &name : names)
        m_ui->actionBox->addItem(PxScenarioCaptions::action(name), name);
    setEntryFont(m_ui->actionBox, rowFont(getResolutioinCoefficient(), getDpiCoefficient(), 8));
    fitCaptions();
}

// The boxes make room for their longest captions in the window's language.
void PxScenarioActionDlg::fitCaptions()
{
    fitItems(m_ui->actionBox);
    fitItems(m_ui->typeBox);
    widenToBody(m_ui->headerScenActionDlg, m_ui->bodyScenActionDlg, m_ui->footerScenActionDlg);
}

void PxScenarioActionDlg::setTestMode()
{
    // Changing the index runs typeChange, which opens the tree and keeps OK disabled until a slide
    // is picked; disabling the box then keeps the user from changing the type.
    m_ui->typeBox->setCurrentIndex(PxScenarioActionElement::Other);
    m_ui->typeBox->setEnabled(false);
}

void PxScenarioActionDlg::accept()
{
    if (canAccept())
        PxAbstractDialog::accept();
}

void PxScenarioActionDlg::typeChange()
{
    const int index = m_ui->typeBox->currentIndex();
    m_ui->treeWidget->setEnabled(index > PxScenarioActionElement::Prev);
    castType = index;
    updateOkButton();
}

void PxScenarioActionDlg::actionChange()
{
    // The test goes by position, so it depends on the order given to loadActionBox: the first
    // three actions show the label, a fourth hides it.
    m_ui->label_2->setVisible(m_ui->actionBox->currentIndex() <= 2);
}

void PxScenarioActionDlg::setCurrentType()
{
    // The stored name is in the item's data; the visible text is its translated caption.
    actionName = m_ui->actionBox->currentData().toString();
}

void PxScenarioActionDlg::slideChange()
{
    QTreeWidgetItem *current = m_ui->treeWidget->currentItem();
    if (!current) {
        // With no current row an earlier pick must not survive, or Other could be accepted without
        // a visible choice.
        slideId.clear();
        updateOkButton();
        return;
    }
    auto *row = dynamic_cast<PxGraphicsDocumentTreeItem *>(current);
    if (!row)
        return;
    qCDebug(pxWidgets) << "Item TYPE: " << QString::number(row->kind);
    if (row->kind == PxGraphicsDocumentTreeItem::SlideRow)
        slideId = row->elementId;
    updateOkButton();
}

bool PxScenarioActionDlg::canAccept() const
{
    return castType != PxScenarioActionElement::Other || !slideId.isEmpty();
}

void PxScenarioActionDlg::updateOkButton()
{
    m_ui->okBtn->setEnabled(canAccept());
}
