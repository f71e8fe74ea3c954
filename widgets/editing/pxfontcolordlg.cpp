/*
 * Keeps a spin box and a slider per channel equal and gathers the three channels into the public
 * color. A change on either side runs a slot that copies the value to its partner and then
 * rebuilds color from the spin boxes. The chart and setCurrentColor write only the spin boxes and
 * let those slots do the rest.
 */
#include "pxfontcolordlg.h"

#include "colorpalette.h"
#include "ui_pxfontcolordlg.h"

PxFontColorDlg::PxFontColorDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxFontColorDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->okBtn, m_ui->cancelBtn);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label);
    addLabelShadow(m_ui->label_2);
    m_palette = new ColorPalette(m_ui->paletteWidget);
    m_palette->setCursor(Qt::CrossCursor);

    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    connect(m_ui->rSpin, SIGNAL(valueChanged(int)), this, SLOT(setRSlider()));
    connect(m_ui->gSpin, SIGNAL(valueChanged(int)), this, SLOT(setGSlider()));
    connect(m_ui->bSpin, SIGNAL(valueChanged(int)), this, SLOT(setBSlider()));
    connect(m_ui->rSlider, SIGNAL(valueChanged(int)), this, SLOT(setRSpin()));
    connect(m_ui->gSlider, SIGNAL(valueChanged(int)), this, SLOT(setGSpin()));
    connect(m_ui->bSlider, SIGNAL(valueChanged(int)), this, SLOT(setBSpin()));
    connect(m_palette, SIGNAL(Color(QColor)), this, SLOT(usePalleteColor(QColor)));
    finishSkin(m_ui->headerFontColDlg, m_ui->bodyFontColDlg, m_ui->footerFontColDlg, 7, 10);
    // The result when nothing is edited and setCurrentColor was not called.
    color = QColor(0, 0, 0, 255);
}

PxFontColorDlg::~PxFontColorDlg()
{
    delete m_ui;
}

void PxFontColorDlg::setCurrentColor(const QColor &current)
{
    if (!current.isValid())
        return;
    // The spin boxes' slots rebuild color with alpha 255, so the caller's colour is stored after
    // them to keep its alpha.
    usePalleteColor(current);
    color = current;
}

void PxFontColorDlg::setColor()
{
    color = QColor(m_ui->rSpin->value(), m_ui->gSpin->value(), m_ui->bSpin->value(), 255);
}

void PxFontColorDlg::setRSpin()
{
    m_ui->rSpin->setValue(m_ui->rSlider->value());
    setColor();
}

void PxFontColorDlg::setGSpin()
{
    m_ui->gSpin->setValue(m_ui->gSlider->value());
    setColor();
}

void PxFontColorDlg::setBSpin()
{
    m_ui->bSpin->setValue(m_ui->bSlider->value());
    setColor();
}

// The slider's own signal calls setRSpin in turn; the exchange ends there because setValue with an
// equal value emits nothing.
void PxFontColorDlg::setRSlider()
{
    m_ui->rSlider->setValue(m_ui->rSpin->value());
    setColor();
}

void PxFontColorDlg::setGSlider()
{
    m_ui->gSlider->setValue(m_ui->gSpin->value());
    setColor();
}

void PxFontColorDlg::setBSlider()
{
    m_ui->bSlider->setValue(m_ui->bSpin->value());
    setColor();
}

// Each changed channel rebuilds color at once: from black to (10, 20, 30) it passes through (10,
// 0, 0) and (10, 20, 0).
void PxFontColorDlg::usePalleteColor(QColor picked)
{
    m_ui->rSpin->setValue(picked.red());
    m_ui->gSpin->setValue(picked.green());
    m_ui->bSpin->setValue(picked.blue());
}
