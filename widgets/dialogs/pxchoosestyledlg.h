#pragma once

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxChooseStyleDlg;

// Lists the colour themes ("./style/*.qss") by their names in the language in use,
// the base theme first and the others in the order of those names; applying the
// chosen one is the caller's work.
class PXWIDGETSLIB_EXPORT PxChooseStyleDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxChooseStyleDlg(QWidget *parent = nullptr);
    ~PxChooseStyleDlg() override;

    QWidget *getListWidget();
    // The chosen theme: the name of its file without ".qss"; empty when none is listed.
    QString theme() const;
    // Chooses the theme of that file name; the choice stays when none has it.
    void setTheme(const QString &name);

private:
    void fillThemeList();

    Ui_PxChooseStyleDlg *m_ui;
};
