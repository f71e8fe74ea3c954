/*
 * Lets the user browse, add, edit and delete the server entries held by a clients manager, which
 * has to be handed over with setClientsManager before the list shows anything. Row i of the list
 * stands for entry i of the manager, and each change is made in both so that the positions keep
 * matching. curSrvProp holds a copy of the entry last shown or changed and feeds the detail
 * fields. Additions, edits and deletions are saved at once.
 */
#include "pxservermanager.h"

#include <QDebug>
#include <QSettings>
#include <QSignalBlocker>

#include "pxclientsmanager.h"
#include "pxquestiondlg.h"
#include "pxserversettingsdlg.h"
#include "ui_pxservermanager.h"
#include "pxwidgetslogging.h"

PxServerManager::PxServerManager(QWidget *parent)
    : PxAbstractDialog(parent)
    , m_ui(new Ui_PxServerManager)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCommonIcons(m_ui->closeBtn, m_ui->PB_Select, m_ui->PB_Cancel);
    setSkinIcon(m_ui->PB_Add, QStringLiteral("add.png"), 20);
    setSkinIcon(m_ui->PB_Delate, QStringLiteral("del_btn.png"), 20);
    setSkinIcon(m_ui->PB_Edit, QStringLiteral("edit.png"), 20);
    for (QWidget *label : {static_cast<QWidget *>(m_ui->headerTitle), static_cast<QWidget *>(m_ui->label),
                           static_cast<QWidget *>(m_ui->label_2), static_cast<QWidget *>(m_ui->label_4),
                           static_cast<QWidget *>(m_ui->label_5), static_cast<QWidget *>(m_ui->label_6),
                           static_cast<QWidget *>(m_ui->label_7), static_cast<QWidget *>(m_ui->label_8)})
        addLabelShadow(label);

    m_ui->LE_serverInfo->setEnabled(false);
    for (QLineEdit *field : {m_ui->LE_serverVendor, m_ui->LE_serverDate, m_ui->LE_serverHost,
                             m_ui->LE_serverLogin, m_ui->LE_serverName, m_ui->LE_serverPort})
        field->setReadOnly(true);
    m_ui->TW_ServerList->setFocusPolicy(Qt::NoFocus);

    connectOkCancel(m_ui->PB_Select, m_ui->PB_Cancel, m_ui->closeBtn);
    curSrvProp = PxServerProperty();
    m_ui->TW_ServerList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->TW_ServerList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->TW_ServerList->setSelectionBehavior(QAbstractItemView::SelectRows);
    finishSkin(m_ui->headerServerManager, m_ui->bodyServerManager, m_ui->footerServerManager, 6, 8);
}

PxServerManager::~PxServerManager()
{
    // Saves once more on closing, so the clients manager has to outlive this dialog.
    if (m_clients)
        m_clients->saveServerList();
    delete m_ui;
}

PxServerProperty PxServerManager::newEntryDefaults()
{
    // A default-constructed QSettings uses the application's organisation and name, so those have
    // to be set beforehand for stored user values to be found.
    const QSettings settings;
    PxServerProperty entry;
    entry.name = QStringLiteral("Server");
    entry.hostname = QStringLiteral("localhost");
    entry.port = 8080;
    entry.user = settings.value(QStringLiteral("UserInfo/ServerUser"), QStringLiteral("visitator")).toString();
    entry.password = settings.value(QStringLiteral("UserInfo/ServerPassword"), QStringLiteral("80716")).toString();
    return entry;
}

void PxServerManager::setClientsManager(PxClientsManager *manager)
{
    m_clients = manager;
    // Rows are appended without clearing the list, so hand the manager over once per dialog; a
    // second call would list the entries twice.
    UpdateServerList();
}

void PxServerManager::setOnlyManagementMode()
{
    // Only the button goes: choosing a row still changes the manager's current entry.
    m_ui->PB_Select->hide();
}

int PxServerManager::GetCurentClientId()
{
    // 0 stands for "no clients manager" here.
    return m_clients ? m_clients->getCurentId() : 0;
}

QFont PxServerManager::rowFont() const
{
    // The cast cuts off the fraction: coefficients of 1.25 and 1 give 12.5 and so a size of 12.
    QFont font(QStringLiteral("Arial"), int(10 * getResolutioinCoefficient() / getDpiCoefficient()));
    font.setWeight(75);
    return font;
}

void PxServerManager::UpdateServerList()
{
    const int total = m_clients ? m_clients->total() : 0;
    const QFont font = rowFont();
    for (int i = 0; i < total; ++i) {
        auto *row = new QListWidgetItem(m_clients->getParamFromNum(i).name);
        row->setFont(font);
        m_ui->TW_ServerList->addItem(row);
    }
    m_ui->PB_Select->setEnabled(total > 0);
    if (total == 0)
        return;
    // A stored position that names no entry shows the first one.
    int current = m_clients->getCurentNum();
    if (current < 0 || current >= total)
        current = 0;
    m_ui->TW_ServerList->setCurrentRow(current);
    // Called directly so that the details and the manager's position are set even when the row was
    // current already and the list sends no signal.
    on_TW_ServerList_currentRowChanged(current);
}

void PxServerManager::showDetails(const PxServerProperty &entry)
{
    m_ui->LE_serverName->setText(entry.name);
    m_ui->LE_serverHost->setText(entry.hostname);
    // Port 0 means "not set" and is shown as an empty field.
    m_ui->LE_serverPort->setText(entry.port ? QString::number(entry.port) : QString());
    m_ui->LE_serverLogin->setText(entry.user);
}

void PxServerManager::on_TW_ServerList_currentRowChanged(int currentRow)
{
    // The list reports -1 when no row is current; the details and the manager's position then stay
    // as they were.
    if (currentRow < 0 || !m_clients)
        return;
    curSrvProp = m_clients->getParamFromNum(currentRow);
    // Choosing a row takes effect at once: the manager's current entry changes before Select is
    // pressed.
    m_clients->setCurent(currentRow);
    qCDebug(pxWidgets) << "PxServerManager on_TW_ServerList_currentRowChanged " << currentRow;
    showDetails(curSrvProp);
}

void PxServerManager::SetRow(int row)
{
    qCDebug(pxWidgets) << "PxServerManager  SetRow " << row;
    // The text goes to the list's current item, while the row argument is only logged. Callers
    // therefore make the row current and update curSrvProp first.
    if (QListWidgetItem *current = m_ui->TW_ServerList->currentItem())
        current->setText(curSrvProp.name);
    showDetails(curSrvProp);
}

void PxServerManager::showMessage(const QString &text)
{
    PxQuestionDlg message(this);
    message.setMessage(text);
    message.exec();
}

// Returns the reason why an entry may not be stored, or a null string when it may. skipRow is the
// entry's own row during an edit, so that it does not clash with itself; a new entry passes -1,
// which matches no row. Needs a clients manager, which both callers check for.
QString PxServerManager::duplicateMessage(const PxServerProperty &entry, int skipRow,
                                          const QString &sameName)
{
    for (int i = 0; i < m_clients->total(); ++i) {
        if (i == skipRow)
            continue;
        const PxServerProperty other = m_clients->getParamFromNum(i);
        qCDebug(pxWidgets) << "<<<<<" << entry.name;
        if (other.name == entry.name)
            return sameName;
        // All three have to match: the same host and port with another user is a separate server.
        // The comparison is case-sensitive, so "Localhost" and "localhost" differ.
        if (other.hostname == entry.hostname && other.port == entry.port && other.user == entry.user)
            return tr("Server with such address, port and user already exists!");
    }
    return QString();
}

void PxServerManager::saveList()
{
    // Does not test for a manager; the slots calling it return early without one.
    m_clients->saveServerList();
}

void PxServerManager::on_PB_Add_clicked()
{
    if (!m_clients)
        return;
    const PxServerProperty defaults = newEntryDefaults();
    PxServerSettingsDlg entryDlg(this);
    entryDlg.setServerData(defaults.name, defaults.hostname, defaults.port, defaults.user,
                           defaults.password);
    // 1 is QDialog::Accepted; any other result leaves the list and the manager untouched.
    if (entryDlg.exec() != 1)
        return;
    const QString refusal = duplicateMessage(entryDlg.srvProp, -1,
                                             tr("Server with the same name already exists!"));
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        // A refusal ends the add and drops the typed data, whereas editing shows its dialog again.
        return;
    }
    curSrvProp = entryDlg.srvProp;
    // The manager gets the entry first, and at the front like the new row, because the row-changed
    // slot reads the entry back by row number.
    m_clients->prepend(curSrvProp);
    auto *row = new QListWidgetItem(curSrvProp.name);
    row->setFont(rowFont());
    m_ui->TW_ServerList->insertItem(0, row);
    m_ui->TW_ServerList->setCurrentRow(0);
    // The row may have been current already (an insert moves the old row down
    // without a signal), so the clients manager is told directly.
    on_TW_ServerList_currentRowChanged(0);
    SetRow(0);
    saveList();
    m_ui->PB_Select->setEnabled(m_clients->total() != 0);
}

void PxServerManager::on_PB_Edit_clicked()
{
    const int row = m_ui->TW_ServerList->currentRow();
    if (row < 0 || !m_clients) {
        showMessage(tr("No server is selected!"));
        return;
    }
    // Read afresh from the manager, so the dialog starts from the stored values, password
    // included.
    curSrvProp = m_clients->getParamFromNum(row);
    PxServerSettingsDlg entryDlg(this);
    entryDlg.setServerData(curSrvProp.name, curSrvProp.hostname, curSrvProp.port, curSrvProp.user,
                           curSrvProp.password);
    // A refused entry is shown again as typed.
    for (;;) {
        // Cancelling leaves the stored entry alone, even after earlier refusals, since nothing is
        // written until the loop ends.
        if (entryDlg.exec() != 1)
            return;
        const QString refusal = duplicateMessage(entryDlg.srvProp, row,
                                                 tr("Server with same name already exists!"));
        if (refusal.isEmpty())
            break;
        showMessage(refusal);
    }
    curSrvProp = entryDlg.srvProp;
    // Replaces the entry in place, so its row number stays valid for SetRow.
    m_clients->setParamFromNum(row, curSrvProp);
    saveList();
    SetRow(row);
}

void PxServerManager::on_PB_Delate_clicked()
{
    const int row = m_ui->TW_ServerList->currentRow();
    if (row < 0 || !m_clients) {
        showMessage(tr("No server is selected!"));
        return;
    }
    qCDebug(pxWidgets) << "ui->TW_ServerList->removeItemWidget(ui->TW_ServerList->currentItem());";
    // The clients manager loses the entry first, so no row-changed signal of
    // the list can read the entry being deleted; the new current row is then
    // set once, and the list, the current position and the file agree.
    m_clients->removeFromNum(row);
    {
        const QSignalBlocker blocker(m_ui->TW_ServerList);
        // takeItem hands ownership to the caller, so the item has to be deleted here.
        delete m_ui->TW_ServerList->takeItem(row);
    }
    if (m_ui->TW_ServerList->count() > 0) {
        // Moves to the row above: deleting row 2 selects row 1, while deleting row 0 selects the
        // entry that moved up into its place.
        const int next = row > 0 ? row - 1 : 0;
        {
            const QSignalBlocker blocker(m_ui->TW_ServerList);
            m_ui->TW_ServerList->setCurrentRow(next);
        }
        // The signal was blocked, so the slot is called by hand to load the details and set the
        // manager's position.
        on_TW_ServerList_currentRowChanged(next);
    } else {
        // With the last entry gone, a default entry replaces the deleted one's details.
        curSrvProp = PxServerProperty();
        showDetails(curSrvProp);
    }
    saveList();
    if (m_clients->total() == 0)
        m_ui->PB_Select->setEnabled(false);
}

// connectOkCancel already wires this button, so the slot has nothing to add.
void PxServerManager::on_PB_Cancel_clicked()
{
}

// Nothing is left to store, because the row change already made the entry current in the manager.
void PxServerManager::on_PB_Select_clicked()
{
}

void PxServerManager::on_TW_ServerList_doubleClicked()
{
}
