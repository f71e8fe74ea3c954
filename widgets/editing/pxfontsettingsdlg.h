#pragma once

#include <QFont>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxFontSettingsDlg;

// The "Font settings" dialog: a family and a size in points for the selected
// text. The editor reads font and fontSize directly after an accepted exec().
class PXWIDGETSLIB_EXPORT PxFontSettingsDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxFontSettingsDlg(QWidget *parent = nullptr);
    ~PxFontSettingsDlg() override;

    QFont font;
    int fontSize = 8;

private slots:
    void setFontFamily();
    void setFontSize();

private:
    Ui_PxFontSettingsDlg *m_ui;
};
