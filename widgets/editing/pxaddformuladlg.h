#pragma once

#include <QString>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class Ui_PxAddFormulaDlg;

// Asks for the MathML text of a formula. The text is kept as typed: never
// checked, rendered or read as rich text.
class PXWIDGETSLIB_EXPORT PxAddFormulaDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxAddFormulaDlg(QWidget *parent = nullptr);
    ~PxAddFormulaDlg() override;

    void setFormula(QString mml);
    QString getFormula();

private:
    Ui_PxAddFormulaDlg *m_ui;
};
