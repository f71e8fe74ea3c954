/*
 * Edits one server entry in form fields and hands it back through the public srvProp.
 * setServerData fills the fields without touching srvProp, which changes only when OK finds a
 * valid port, so after a cancel it still holds what it held before. A refused port leaves the
 * dialog open with the typed text in place.
 */
#include "pxserversettingsdlg.h"

#include "pxquestiondlg.h"
#include "ui_pxserversettingsdlg.h"

PxServerSettingsDlg::PxServerSettingsDlg(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxServerSettingsDlg)
{
    // setupUi also wires the on_..._clicked slots by object name, so a button and its slot must be
    // renamed together.
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    for (QWidget *label : {static_cast<QWidget *>(m_ui->headerTitle), static_cast<QWidget *>(m_ui->label_6),
                           static_cast<QWidget *>(m_ui->label), static_cast<QWidget *>(m_ui->label_2),
                           static_cast<QWidget *>(m_ui->label_4), static_cast<QWidget *>(m_ui->LB_Adress)})
        addLabelShadow(label);
    setCommonIcons(m_ui->closeBtn, m_ui->PB_Ok, m_ui->PB_Cancel_2);
    m_ui->LE_Passwd->setEchoMode(QLineEdit::Password);
    finishSkin(m_ui->headerServSetDlg, m_ui->bodyServSetDlg, m_ui->footerServSetDlg, 6, 10);
    connectResult(m_ui->closeBtn, SLOT(reject()));
    setMainButton(m_ui->PB_Ok);
    markEndingButton(m_ui->PB_Cancel_2);
}

PxServerSettingsDlg::~PxServerSettingsDlg()
{
    delete m_ui;
}

void PxServerSettingsDlg::setServerData(const QString &name, const QString &hostname, quint16 port,
                                        const QString &user, const QString &password)
{
    m_ui->LE_ServerName->setText(name);
    m_ui->LE_Adress->setText(hostname);
    m_ui->LE_Port->setText(QString::number(port));
    m_ui->LE_UserName->setText(user);
    m_ui->LE_Passwd->setText(password);
}

quint16 PxServerSettingsDlg::portFromText(const QString &text, bool *ok)
{
    bool isNumber = false;
    // Base 10 is fixed, so "0x50" is refused and "010" means 10. "8080" gives 8080 with ok true;
    // "70000" parses but fails the range and gives 0 with ok false. ok is written unconditionally
    // and must not be null.
    const int port = text.toInt(&isNumber, 10);
    *ok = isNumber && port >= 1 && port <= 65535;
    return *ok ? quint16(port) : 0;
}

void PxServerSettingsDlg::on_PB_Ok_clicked()
{
    bool valid = false;
    const quint16 port = portFromText(m_ui->LE_Port->text(), &valid);
    if (!valid) {
        // A port outside 1..65535 would be cut to 16 bits and name another port.
        PxQuestionDlg message(this);
        message.setMessage(tr("The port must be a whole number from 1 to 65535."));
        message.exec();
        return;
    }
    // srvProp has to be complete before accept(), which ends the dialog and lets the caller read
    // it.
    srvProp.name = m_ui->LE_ServerName->text();
    srvProp.port = port;
    srvProp.hostname = m_ui->LE_Adress->text();
    srvProp.user = m_ui->LE_UserName->text();
    srvProp.password = m_ui->LE_Passwd->text();
    accept();
}

void PxServerSettingsDlg::on_PB_Cancel_2_clicked()
{
    reject();
}

void PxServerSettingsDlg::accept()
{
    PxAbstractDialog::accept();
}

void PxServerSettingsDlg::reject()
{
    PxAbstractDialog::reject();
}
