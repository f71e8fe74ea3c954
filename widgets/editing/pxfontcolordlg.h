#pragma once

#include <QColor>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class ColorPalette;
class Ui_PxFontColorDlg;

// The "Choose color" dialog: three channel spin boxes and sliders kept in step,
// and a colour chart to pick from. The editor reads color directly after an
// accepted exec().
class PXWIDGETSLIB_EXPORT PxFontColorDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxFontColorDlg(QWidget *parent = nullptr);
    ~PxFontColorDlg() override;

    // Opens on the caller's colour: accepted without edits, color is that
    // colour unchanged (alpha included).
    void setCurrentColor(const QColor &current);

    QColor color;

private slots:
    void setColor();
    void setRSpin();
    void setGSpin();
    void setBSpin();
    void setRSlider();
    void setGSlider();
    void setBSlider();
    void usePalleteColor(QColor color);

private:
    Ui_PxFontColorDlg *m_ui;
    ColorPalette *m_palette = nullptr; // child of paletteWidget
};
