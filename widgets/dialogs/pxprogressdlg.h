#pragma once

#include <QTimer>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class QKeyEvent;
class QShowEvent;
class Ui_PxProgressDlg;

// Wait indicator shown (not exec'd) while a job runs in the GUI thread; its bar
// sweeps while the caller pumps events. The user cannot close it.
class PXWIDGETSLIB_EXPORT PxProgressDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    PxProgressDlg(bool *cancelFlag, QWidget *parent = nullptr);
    ~PxProgressDlg() override;

    void setMessage(const QString &text);
    void setCaption(const QString &text);
    void disableButtons(bool disable);
    bool inProcess() const;

public slots:
    void done(int result) override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onTimer();
    void on_pushButton_2_clicked();

private:
    bool *cancelFlag;
    QTimer sweepTimer;
    Ui_PxProgressDlg *m_ui;
    bool processing = false;
};
