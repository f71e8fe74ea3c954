#pragma once

#include "pxabstractdialog.h"

class PxTestItem;
class Ui_PxTestSettingsDlg;

// The test-wide settings of one test: name, description and accuracy, with the
// questionary flag, end-point address, time limit and tries shown but locked.
// The test changes only on OK, all at once.
class PxTestSettingsDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    PxTestSettingsDlg(QWidget *parent, PxTestItem *test);
    ~PxTestSettingsDlg() override;

    // The test's folder, where the pictures its description names come from.
    void setPictureFolder(const QString &folder);

protected slots:
    void accept() override;
    void reject() override;

private slots:
    void questionaryChange();
    void timeLimitChange();

private:
    void loadFromTest();
    void applyToTest();

    Ui_PxTestSettingsDlg *m_ui;
    PxTestItem *m_test; // not owned
};
