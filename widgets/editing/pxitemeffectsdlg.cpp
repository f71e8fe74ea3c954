/*
 * Shows an item's geometry, effect and opacity as whole numbers and hands them back through
 * getters that mostly read the spin boxes. Slider and spin box pairs mirror each other through
 * small slots. The shadow colour has a preset list besides its three channels: choosing a preset
 * writes the channels, and editing a channel resets the list. The flag m_colorSync and a signal
 * blocker keep these two directions from undoing each other.
 */
#include "pxitemeffectsdlg.h"

#include <QLabel>
#include <QSignalBlocker>
#include <cmath>

#include "pxwidgetscreen.h"
#include "ui_pxitemeffectsdlg.h"

namespace {

// Values are positions in colorBox, so the order here must match the order of its entries.
enum ColorPreset { NoPreset, Black, Red, Blue, Green, Yellow, Cyan, Purple };

// The closed box keeps Arial 8 while the entries of its list get their own font; entries added
// later would not have it.
void setBoxFonts(QComboBox *box, const QFont &entryFont)
{
    box->setFont(QFont(QStringLiteral("Arial"), 8));
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, entryFont, Qt::FontRole);
}

// Both halves are written, though either one's signal would also move the other; the getters read
// the spin box.
void setPair(QSpinBox *spin, QSlider *slider, int value)
{
    spin->setValue(value);
    slider->setValue(value);
}

} // namespace

PxItemEffectsDlg::PxItemEffectsDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxItemEffectsDlg)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    addLabelShadow(m_ui->headerTitle);
    addLabelShadow(m_ui->label_2);
    setSkinIcon(m_ui->cancelBtn, QStringLiteral("cancel.png"), 18);
    setSkinIcon(m_ui->closeBtn, QStringLiteral("del.png"), 15);
    setSkinIcon(m_ui->okBtn, QStringLiteral("ok.png"), 20);
    setSkinIcon(m_ui->defaultBtn, QStringLiteral("del_btn.png"), 30);
    // The colour row (a box and three spin boxes) leaves its caption less than a
    // line under the colour themes' larger font: it breaks instead of being clipped.
    m_ui->label_11->setWordWrap(true);
    const QFont entryFont = PxWidgetScreen::entryFont(8, getResolutioinCoefficient(), getDpiCoefficient());
    setBoxFonts(m_ui->effectBox, entryFont);
    setBoxFonts(m_ui->colorBox, entryFont);

    connectOkCancel(m_ui->okBtn, m_ui->cancelBtn, m_ui->closeBtn);
    // The pairs are connected before the editor fills the dialog, so the setters already run
    // through these slots.
    pairUp(m_ui->opacitySlider, SLOT(opacitySliderMove()), m_ui->opacitySpin, SLOT(opacitySpinSwitch()));
    pairUp(m_ui->offsetXSlider, SLOT(offsetXSliderMove()), m_ui->offsetXSpin, SLOT(offsetXSpinSwitch()));
    pairUp(m_ui->offsetYSlider, SLOT(offsetYSliderMove()), m_ui->offsetYSpin, SLOT(offsetYSpinSwitch()));
    pairUp(m_ui->blurRadSlider, SLOT(shadowSliderMove()), m_ui->blurRadSpin, SLOT(blurRadSpinSwitch()));
    pairUp(m_ui->blurSlider, SLOT(blurSliderMove()), m_ui->blurSpin, SLOT(blurSpinSwitch()));
    connect(m_ui->effectBox, SIGNAL(currentIndexChanged(int)), this, SLOT(changeEffectSet()));
    connect(m_ui->defaultBtn, SIGNAL(clicked()), this, SLOT(setDefaultEffect()));
    // The hand-edit slot is attached to all three channels, because a change to one is enough to
    // make the colour differ from the preset.
    for (QSpinBox *spin : {m_ui->rSpin, m_ui->gSpin, m_ui->bSpin})
        connect(spin, SIGNAL(valueChanged(int)), this, SLOT(clearColorBox()));
    connect(m_ui->colorBox, SIGNAL(currentIndexChanged(int)), this, SLOT(chooseColor()));
    finishSkin(m_ui->headerEffectsDlg, m_ui->bodyEffectsDlg, m_ui->footerEffectsDlg, 7, 10);
}

PxItemEffectsDlg::~PxItemEffectsDlg()
{
    delete m_ui;
}

// The string form of connect lets one helper serve sliders and spin boxes alike, as both have
// valueChanged(int). A misspelt slot name shows up only at run time, as a failed connection.
void PxItemEffectsDlg::pairUp(QObject *slider, const char *sliderSlot, QObject *spin,
                              const char *spinSlot)
{
    connect(slider, SIGNAL(valueChanged(int)), this, sliderSlot);
    connect(spin, SIGNAL(valueChanged(int)), this, spinSlot);
}

// The index is the position in effectBox; a change also switches the settings page through
// changeEffectSet.
void PxItemEffectsDlg::setCurrentEffect(int effect)
{
    m_ui->effectBox->setCurrentIndex(effect);
}

// The fraction is dropped, not rounded: a radius of 7.9 shows as 7.
void PxItemEffectsDlg::setShadowEffRad(double radius)
{
    setPair(m_ui->blurRadSpin, m_ui->blurRadSlider, int(radius));
}

// Truncation goes toward zero, so -2.9 becomes -2.
void PxItemEffectsDlg::setShadowOffsetX(double offset)
{
    setPair(m_ui->offsetXSpin, m_ui->offsetXSlider, int(offset));
}

void PxItemEffectsDlg::setShadowOffsetY(double offset)
{
    setPair(m_ui->offsetYSpin, m_ui->offsetYSlider, int(offset));
}

// These writes are not flagged as the dialog's own, so a channel that changes puts the preset list
// on its first entry. The colour's alpha is not kept.
void PxItemEffectsDlg::setShadowColor(QColor colour)
{
    m_ui->rSpin->setValue(colour.red());
    m_ui->bSpin->setValue(colour.blue());
    m_ui->gSpin->setValue(colour.green());
}

void PxItemEffectsDlg::setBlurEffVal(double radius)
{
    setPair(m_ui->blurSpin, m_ui->blurSlider, int(radius));
}

// Size, position and rotation have no slider. QSpinBox clamps a value outside its range, and the
// getter then returns the clamped one.
void PxItemEffectsDlg::setWidthVal(int width)
{
    m_ui->widthSpin->setValue(width);
}

void PxItemEffectsDlg::setHeightVal(int height)
{
    m_ui->heightSpin->setValue(height);
}

void PxItemEffectsDlg::setPosXVal(int x)
{
    m_ui->xPosSpin->setValue(x);
}

void PxItemEffectsDlg::setPosYVal(int y)
{
    m_ui->yPosSpin->setValue(y);
}

// Whole degrees only: 44.9 is shown, and read back, as 44.
void PxItemEffectsDlg::setRotationVal(double degrees)
{
    m_ui->rotateSpin->setValue(int(degrees));
}

// An item's opacity arrives as a fraction times 100 (0.29 gives 28.999...):
// rounding, not truncation, gives the item back the opacity it had.
void PxItemEffectsDlg::setOpacityVal(double percent)
{
    setPair(m_ui->opacitySpin, m_ui->opacitySlider, int(std::lround(percent)));
}

int PxItemEffectsDlg::currentEffect() const
{
    return m_ui->effectBox->currentIndex();
}

int PxItemEffectsDlg::itemOffsetX() const
{
    return m_ui->offsetXSpin->value();
}

int PxItemEffectsDlg::itemOffsetY() const
{
    return m_ui->offsetYSpin->value();
}

int PxItemEffectsDlg::shadowRadius() const
{
    return m_ui->blurRadSpin->value();
}

// The dialog has no alpha field, so the result is opaque whatever setShadowColor was given.
QColor PxItemEffectsDlg::shadowColor() const
{
    return QColor(m_ui->rSpin->value(), m_ui->gSpin->value(), m_ui->bSpin->value(), 255);
}

int PxItemEffectsDlg::itemBlur() const
{
    return m_ui->blurSpin->value();
}

int PxItemEffectsDlg::itemOpacity() const
{
    return m_ui->opacitySpin->value();
}

int PxItemEffectsDlg::itemPosX() const
{
    return m_ui->xPosSpin->value();
}

int PxItemEffectsDlg::itemPosY() const
{
    return m_ui->yPosSpin->value();
}

int PxItemEffectsDlg::itemWidth() const
{
    return m_ui->widthSpin->value();
}

int PxItemEffectsDlg::itemHeight() const
{
    return m_ui->heightSpin->value();
}

int PxItemEffectsDlg::itemRotation() const
{
    return m_ui->rotateSpin->value();
}

// Returns the position of the chosen entry in the overlay list, not a z value; the caller has to
// translate it.
int PxItemEffectsDlg::itemZIndex() const
{
    return m_ui->zIndexBox->currentIndex();
}

// The effect's index is used directly as the page number, so the pages of stackedWidget must stand
// in the same order as the entries of effectBox.
void PxItemEffectsDlg::changeEffectSet()
{
    m_ui->stackedWidget->setCurrentIndex(m_ui->effectBox->currentIndex());
}

// The write makes the spin box signal opacitySpinSwitch, which sets the slider to the value it
// already has. That emits nothing, so the loop stops; the other pairs work the same way.
void PxItemEffectsDlg::opacitySliderMove()
{
    m_ui->opacitySpin->setValue(m_ui->opacitySlider->value());
}

void PxItemEffectsDlg::offsetXSliderMove()
{
    m_ui->offsetXSpin->setValue(m_ui->offsetXSlider->value());
}

void PxItemEffectsDlg::offsetYSliderMove()
{
    m_ui->offsetYSpin->setValue(m_ui->offsetYSlider->value());
}

// Serves the shadow's radius; the separate blur effect has its own pair in blurSliderMove and
// blurSpinSwitch.
void PxItemEffectsDlg::shadowSliderMove()
{
    m_ui->blurRadSpin->setValue(m_ui->blurRadSlider->value());
}

void PxItemEffectsDlg::blurSliderMove()
{
    m_ui->blurSpin->setValue(m_ui->blurSlider->value());
}

void PxItemEffectsDlg::opacitySpinSwitch()
{
    m_ui->opacitySlider->setValue(m_ui->opacitySpin->value());
}

void PxItemEffectsDlg::offsetXSpinSwitch()
{
    m_ui->offsetXSlider->setValue(m_ui->offsetXSpin->value());
}

void PxItemEffectsDlg::offsetYSpinSwitch()
{
    m_ui->offsetYSlider->setValue(m_ui->offsetYSpin->value());
}

void PxItemEffectsDlg::blurRadSpinSwitch()
{
    m_ui->blurRadSlider->setValue(m_ui->blurRadSpin->value());
}

void PxItemEffectsDlg::blurSpinSwitch()
{
    m_ui->blurSlider->setValue(m_ui->blurSpin->value());
}

// Zeroes blur, shadow radius, offsets and colour. The sliders follow through the spin boxes'
// signals; the chosen effect, opacity and geometry stay as they are.
void PxItemEffectsDlg::setDefaultEffect()
{
    for (QSpinBox *spin : {m_ui->blurSpin, m_ui->blurRadSpin, m_ui->offsetXSpin, m_ui->offsetYSpin,
                           m_ui->rSpin, m_ui->bSpin, m_ui->gSpin})
        spin->setValue(0);
}

// A write by the dialog itself is flagged so the preset list keeps its entry.
void PxItemEffectsDlg::writeChannel(QSpinBox *spin, int value)
{
    // setValue calls clearColorBox before it returns, so the flag has to be up during the write.
    m_colorSync = true;
    spin->setValue(value);
    // An equal value emits nothing: the flag must not outlive this write.
    m_colorSync = false;
}

void PxItemEffectsDlg::clearColorSpins()
{
    writeChannel(m_ui->rSpin, 0);
    writeChannel(m_ui->gSpin, 0);
    writeChannel(m_ui->bSpin, 0);
}

// Builds the colour from channels at 0 or 255: Purple sets red and blue and gives (255, 0, 255).
// Black and the first entry match no condition and leave (0, 0, 0).
void PxItemEffectsDlg::chooseColor()
{
    const int preset = m_ui->colorBox->currentIndex();
    // Without this, going from Yellow to Blue would keep red and green at 255 and give white.
    clearColorSpins();
    if (preset == Red || preset == Yellow || preset == Purple)
        writeChannel(m_ui->rSpin, 255);
    if (preset == Blue || preset == Cyan || preset == Purple)
        writeChannel(m_ui->bSpin, 255);
    if (preset == Green || preset == Yellow || preset == Cyan)
        writeChannel(m_ui->gSpin, 255);
}

// A channel written by hand leaves the preset list on its first entry; the
// typed value stays (the switch of the list does not clear the channels).
void PxItemEffectsDlg::clearColorBox()
{
    if (m_colorSync)
        return;
    // Unblocked, the switch would run chooseColor and zero the channels. With Blue chosen and red
    // typed as 120, the colour stays (120, 0, 255).
    const QSignalBlocker blocker(m_ui->colorBox);
    m_ui->colorBox->setCurrentIndex(NoPreset);
}
