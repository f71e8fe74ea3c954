#pragma once

#include "pxabstractdialog.h"
#include "pxserverproperty.h"

class Ui_PxServerSettingsDlg;

// One classroom-server entry as the user types it: name, address, port, login
// and password. Only the port is checked here; duplicates are the server
// manager's concern. Used inside this library only, so it is not exported.
class PxServerSettingsDlg : public PxAbstractDialog
{
    Q_OBJECT
public:
    explicit PxServerSettingsDlg(QWidget *parent = nullptr);
    ~PxServerSettingsDlg() override;

    void setServerData(const QString &name, const QString &hostname, quint16 port,
                       const QString &user, const QString &password);

    // A port text that names a TCP port (a whole number 1..65535), as ok.
    static quint16 portFromText(const QString &text, bool *ok);

    PxServerProperty srvProp; // the entry as the last accepted OK stored it

protected slots:
    void accept() override;
    void reject() override;

private slots:
    void on_PB_Ok_clicked();
    void on_PB_Cancel_2_clicked();

private:
    Ui_PxServerSettingsDlg *m_ui;
};
