#pragma once

#include <QSizeF>
#include <QString>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class PxPageSizeBlock;
class Ui_PxPagePropertiesDlg;

// The "Page properties" dialog of a slide: its name, its page size and its
// visited, passed and locked flags. exec() gives 1 for OK, 0 otherwise.
class PXWIDGETSLIB_EXPORT PxPagePropertiesDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxPagePropertiesDlg(QWidget *parent = nullptr);
    ~PxPagePropertiesDlg() override;

    void setVisit(bool visited);
    void setPass(bool passed);
    void setLock(bool locked);
    bool isVisited() const;
    bool isPassed() const;
    bool isLocked() const;
    void setSlideName(QString name);
    QString getSlideName() const;
    // The page's own size in pixels, however small.
    void setPageSize(QSizeF size);
    QSizeF pageSizeInPx();
    QSizeF getSize(QSizeF size, unsigned short fromUnit, unsigned short fromDpi,
                   unsigned short toUnit, unsigned short toDpi);

protected slots:
    void accept() override;

private slots:
    void onVisitBoxChange();
    void onPassBoxChange();
    void onLockBoxChange();
    void on_sizePageBox_currentIndexChanged(int index);
    void on_comboBox_2_currentIndexChanged(int index);
    void on_radioButton_toggled(bool checked);
    void on_radioButton_2_toggled(bool checked);
    void on_lineEdit_2_textEdited(QString text);
    void on_lineEdit_3_textEdited(QString text);

private:
    Ui_PxPagePropertiesDlg *m_ui;
    PxPageSizeBlock *m_block = nullptr;
};
