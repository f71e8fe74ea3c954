#pragma once

#include <QString>
#include "pxabstractdialog.h"
#include "pxtesttoolslib_export.h"

class QKeyEvent;
class Ui_PxTestPlayerDlg3000;
class PxTestPlayerWidget3000;

// The modal window in which a learner plays a test: load it from an unpacked
// test folder, exec(), then read whether it was passed and its scores. Enter turns to
// the next page (from the start page, to the first question) and never finishes the
// test; Finish with no question answered asks first.
class PXTESTTOOLSLIB_EXPORT PxTestPlayerDlg3000 : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxTestPlayerDlg3000(QWidget *parent = nullptr);
    ~PxTestPlayerDlg3000() override;

    void loadFromFile(QString folder);
    bool isPassed() const;
    int getTestCurrentScore() const;
    int getTestMaxScore() const;
    void setPrevHide();
    void setNextHide();

    Ui_PxTestPlayerDlg3000 *ui;
    PxTestPlayerWidget3000 *player;

private slots:
    void nextQuestion();
    void prevQuestion();
    void onChangePage();
    void onTestFinish();
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void keepClearOfCorners();
    // True when the learner, having answered nothing, still wants the test scored.
    bool finishUnanswered();
};
