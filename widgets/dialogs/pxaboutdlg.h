#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxAboutDlg;

// The About box: the product's name and a version text the caller supplies.
class PXWIDGETSLIB_EXPORT PxAboutDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxAboutDlg(QWidget *parent = nullptr);
    ~PxAboutDlg() override;

    void setVersion(const QString &version);

    // A compiler build date ("Jan 24 2014", as __DATE__ writes it) as the
    // version text "20140124"; empty when the text is no such date.
    static QString versionFromBuildDate(const QString &buildDate);

private:
    Ui_PxAboutDlg *m_ui;
};
