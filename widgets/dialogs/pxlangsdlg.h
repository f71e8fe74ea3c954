#pragma once

#include <QStringList>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class QComboBox;
class Ui_PxLangsDlg;

// A titled list of language names with OK and Cancel; the caller supplies the
// names and maps the chosen position to its translation files.
class PXWIDGETSLIB_EXPORT PxLangsDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxLangsDlg(QWidget *parent = nullptr);
    ~PxLangsDlg() override;

    void setLanguageNames(const QStringList &names);
    QComboBox *getCombo();
    int lenguageSelectId() const;
    QString lenguageName() const;

private:
    Ui_PxLangsDlg *m_ui;
};
