#pragma once

#include <QString>

#include "pxabstractdialog.h"
#include "pxwidgetslib_export.h"

class PxTestPlayerWidget;
class Ui_PxTestPlayerDlg;

// The window in which a user takes a simple test: the player between a header
// with the progress and a footer with Previous, Finish and Next. exec() gives
// 1 after Finish (the test is scored) and 0 when closed.
class PXWIDGETSLIB_EXPORT PxTestPlayerDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxTestPlayerDlg(QWidget *parent = nullptr);
    ~PxTestPlayerDlg() override;

    void loadFromFile(QString fileName);
    void setPrevHide();
    void setNextHide();
    bool isPassed() const;
    int weight() const;
    QString getMark() const;

protected slots:
    void accept() override;
    void reject() override;

private slots:
    void nextQuestion();
    void prevQuestion();
    void onChangePage();
    void onTestFinish();

private:
    Ui_PxTestPlayerDlg *m_ui;
    PxTestPlayerWidget *m_player;
};
