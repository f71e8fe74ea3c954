#pragma once

#include <QColor>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class QSpinBox;
class Ui_PxItemEffectsDlg;

// The object properties dialog: position, size, rotation, overlay order, one
// graphics effect (shadow or blur) and opacity of a scene item. It only holds
// numbers: the editor fills it from the item and applies it after exec() 1.
class PXWIDGETSLIB_EXPORT PxItemEffectsDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxItemEffectsDlg(QWidget *parent = nullptr);
    ~PxItemEffectsDlg() override;

    void setCurrentEffect(int effect);
    void setShadowEffRad(double radius);
    void setShadowOffsetX(double offset);
    void setShadowOffsetY(double offset);
    void setShadowColor(QColor colour);
    void setBlurEffVal(double radius);
    void setWidthVal(int width);
    void setHeightVal(int height);
    void setPosXVal(int x);
    void setPosYVal(int y);
    void setRotationVal(double degrees);
    // Percent; rounded to the nearest whole percent, so 0.29 x 100 shows 29.
    void setOpacityVal(double percent);

    int currentEffect() const;
    int itemOffsetX() const;
    int itemOffsetY() const;
    int shadowRadius() const;
    QColor shadowColor() const;
    int itemBlur() const;
    int itemOpacity() const;
    int itemPosX() const;
    int itemPosY() const;
    int itemWidth() const;
    int itemHeight() const;
    int itemRotation() const;
    int itemZIndex() const;

public slots:
    void changeEffectSet();
    void opacitySliderMove();
    void offsetXSliderMove();
    void offsetYSliderMove();
    void shadowSliderMove();
    void blurSliderMove();
    void opacitySpinSwitch();
    void offsetXSpinSwitch();
    void offsetYSpinSwitch();
    void blurRadSpinSwitch();
    void blurSpinSwitch();

private slots:
    void setDefaultEffect();
    void chooseColor();
    void clearColorBox();
    void clearColorSpins();

private:
    void pairUp(QObject *slider, const char *sliderSlot, QObject *spin, const char *spinSlot);
    void writeChannel(QSpinBox *spin, int value);

    bool m_colorSync = false; // the dialog itself is writing R, G or B
    Ui_PxItemEffectsDlg *m_ui;
};
