#pragma once

#include "pxabstractdialog.h"
#include "pxserverproperty.h"
#include "pxwidgetslib_export.h"

class PxClientsManager;
class Ui_PxServerManager;

// Keeps the list of classroom servers and lets the user choose one. Every
// change goes to the clients manager at once and its server list file is
// written after each change and when the dialog is destroyed.
class PXWIDGETSLIB_EXPORT PxServerManager : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxServerManager(QWidget *parent = nullptr);
    ~PxServerManager() override;

    void setClientsManager(PxClientsManager *manager);
    void setOnlyManagementMode();
    int GetCurentClientId();
    PxServerProperty GetCurSrvProp() const { return curSrvProp; }
    void UpdateServerList();
    void SetRow(int row);

    // A new entry: "Server" on this machine at port 8080; the login and the
    // password come from the settings ("UserInfo/ServerUser",
    // "UserInfo/ServerPassword"), by default the classroom server's own.
    static PxServerProperty newEntryDefaults();

private slots:
    void on_PB_Add_clicked();
    void on_PB_Cancel_clicked();
    void on_PB_Select_clicked();
    void on_PB_Delate_clicked();
    void on_PB_Edit_clicked();
    void on_TW_ServerList_currentRowChanged(int currentRow);
    void on_TW_ServerList_doubleClicked();

private:
    QFont rowFont() const;
    void showMessage(const QString &text);
    // The refusal for an entry that repeats another one's name or its host,
    // port and user; empty when it repeats none. skipRow is the edited row.
    QString duplicateMessage(const PxServerProperty &entry, int skipRow, const QString &sameName);
    void showDetails(const PxServerProperty &entry);
    void saveList();

    Ui_PxServerManager *m_ui;
    PxClientsManager *m_clients = nullptr; // not owned
    PxServerProperty curSrvProp;
};
