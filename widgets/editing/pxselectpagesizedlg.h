#pragma once

#include <QSizeF>
#include <QString>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class PxPageSizeBlock;
class Ui_PxSelectPageSizeDlg;

// The "New slide" dialog: the slide name and its page size. exec() gives -1
// when cancelled or closed, otherwise the index of the preset shown (0 for
// "User settings"); text() and pageSizeInPx() hold the answer.
class PXWIDGETSLIB_EXPORT PxSelectPageSizeDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxSelectPageSizeDlg(QWidget *parent = nullptr);
    ~PxSelectPageSizeDlg() override;

    QSizeF getSize(QSizeF size, unsigned short fromUnit, unsigned short fromDpi,
                   unsigned short toUnit, unsigned short toDpi);
    QSizeF pageSizeInPx();
    // A size in pixels, raised to at least 640 x 480.
    void setPageSize(QSizeF size);
    QString text();
    void setMessage(QString message);

protected slots:
    void accept() override;
    void reject() override;

private slots:
    void onTestValid(const QString &text);
    void hideDopFrame();
    void on_sizePageBox_currentIndexChanged(int index);
    void on_comboBox_2_currentIndexChanged(int index);
    void on_radioButton_toggled(bool checked);
    void on_radioButton_2_toggled(bool checked);
    void on_lineEdit_2_textEdited(QString text);
    void on_lineEdit_3_textEdited(QString text);

private:
    bool dopFrameHidden = false;
    QString slideName;
    Ui_PxSelectPageSizeDlg *m_ui;
    PxPageSizeBlock *m_block = nullptr;
};
