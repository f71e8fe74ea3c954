/*
 * Drives the server list dialog, its entry dialog and the document chooser through their child
 * widgets, and compares what they show with the clients manager and the server file behind them.
 * init() gives each test a fresh folder and clients manager; tests that need entries fill it with
 * makeList() and hand it to a PxServerManager. A dialog that runs modally is answered by a
 * PxModalDriver handler, which has to be registered before the click or exec() that opens the
 * dialog, because that call returns only once the dialog has closed. checkFileAgrees() then
 * compares widget, manager and file in one go.
 */
#include <QAbstractButton>
#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "pxclientsmanager.h"
#include "pxmodaldriver.h"
#include "pxscreenshot.h"
#include "pxselectdocumensdlg.h"
#include "pxservermanager.h"
#include "pxserversettingsdlg.h"
#include "pxtestworkdir.h"

// The default password is the text listShowsEntriesAndCurrent() searches the manager's line edits
// for. Entries made with the default user differ in address only by host and port, which the
// duplicate tests build on.
static PxServerProperty entry(const QString &name, const QString &host, quint16 port,
                              const QString &user = QStringLiteral("visitator"),
                              const QString &password = QStringLiteral("secret"))
{
    PxServerProperty p;
    p.name = name;
    p.hostname = host;
    p.port = port;
    p.user = user;
    p.password = password;
    return p;
}

// The name is case-sensitive and has to belong to a QLineEdit below the dialog: findChild()
// returns null otherwise, and the callers use the result unchecked.
static QLineEdit *field(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// QAbstractButton::click() runs the connected slots before it returns, so when the button opens a
// modal dialog this call lasts until that dialog is closed. A disabled button ignores it.
static void click(QWidget *dialog, const char *button)
{
    PxModalDriver::findButton(dialog, QString::fromLatin1(button))->click();
}

// Types an entry into the entry dialog and presses OK.
static void typeEntry(QWidget *dialog, const PxServerProperty &p, const QString &port = QString())
{
    field(dialog, "LE_ServerName")->setText(p.name);
    field(dialog, "LE_Adress")->setText(p.hostname);
    // Only the default null argument falls back to p.port. An empty but non-null text is typed as
    // it stands, so a test can leave the port field blank.
    field(dialog, "LE_Port")->setText(port.isNull() ? QString::number(p.port) : port);
    field(dialog, "LE_UserName")->setText(p.user);
    field(dialog, "LE_Passwd")->setText(p.password);
    // When the entry is refused, the message box runs inside this click, so its handler has to be
    // waiting before typeEntry() is called.
    click(dialog, "PB_Ok");
}

// Reads the texts from the widget itself, top row first, so the result can be compared position by
// position with managerNames().
static QStringList listRows(PxServerManager &manager)
{
    QStringList rows;
    auto *list = manager.findChild<QListWidget *>(QStringLiteral("TW_ServerList"));
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Gives -1 when no row is current, as QListWidget does for an empty list.
static int currentRow(PxServerManager &manager)
{
    return manager.findChild<QListWidget *>(QStringLiteral("TW_ServerList"))->currentRow();
}

static QStringList managerNames(PxClientsManager &clients)
{
    QStringList names;
    for (int i = 0; i < clients.total(); ++i)
        names << clients.getParamFromNum(i).name;
    return names;
}


// Qt Test runs the private slots in the order they are declared, apart from the four set-up and
// clean-up slots, and calls a test once for each row its "_data" twin adds.
class tst_PxServerDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void portFromText_data();
    void portFromText();
    void entryRefusesBadPort_data();
    void entryRefusesBadPort();
    void entryStoresTextsAsTyped();
    void entryCancelKeepsLastAccepted();
    void entryPasswordIsHidden();

    void managerIcons_data();
    void managerIcons();
    void emptyList();
    void listShowsEntriesAndCurrent();
    void addPutsEntryFirst();
    void addDefaultsFromSettings();
    void addRefusesDuplicate_data();
    void addRefusesDuplicate();
    void addCancelChangesNothing();
    void entryDialogBelongsToManager();
    void editChangesEntry();
    void editUnchangedSucceeds();
    void editRefusesDuplicateAndReopens();
    void deleteKeepsListManagerAndFileAgreed_data();
    void deleteKeepsListManagerAndFileAgreed();
    void deleteOnlyEntry();
    void connectGivesChosenServer();
    void managementModeHidesConnect();
    void destroyWritesFile();

    void documentsChosen();
    void documentsResults_data();
    void documentsResults();

private:
    // Kept out of the slots section so that Qt Test doesn't run the helpers as tests. A failing
    // check inside one returns from the helper only, and the calling test goes on.
    void makeList(const QList<PxServerProperty> &entries, int current = 0);
    void checkFileAgrees(PxServerManager &manager);

    // Made once for the whole run, in initTestCase(), and deleted in cleanupTestCase().
    PxTestWorkDir *m_work = nullptr;
    // Made anew before each test and each data row, so no server file carries over from one to the
    // next.
    QTemporaryDir *m_data = nullptr;
    QString m_file;
    // Works on m_file, which lies inside m_data, so it has to be destroyed before that folder is.
    std::unique_ptr<PxClientsManager> m_clients;
};

void tst_PxServerDialogs::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
}

void tst_PxServerDialogs::cleanupTestCase()
{
    delete m_work;
}

void tst_PxServerDialogs::init()
{
    m_data = new QTemporaryDir;
    // Only the path is made here. The file doesn't exist until something saves the list, so each
    // test starts with an empty clients manager.
    m_file = m_data->filePath(QStringLiteral("usr_servers"));
    m_clients = std::make_unique<PxClientsManager>(m_file);
}

void tst_PxServerDialogs::cleanup()
{
    // cleanup() also runs after a failed check, which leaves the test early, so dialogs are closed
    // here before the objects behind them go away.
    PxModalDriver::closeAllModals();
    // The manager goes before the folder that holds its file; the other way round it would outlive
    // the path it was given.
    m_clients.reset();
    delete m_data;
    m_data = nullptr;
    // addDefaultsFromSettings() stores a user and password, and a failed check there returns
    // before its own clear(). Without this line addPutsEntryFirst() could then meet those values
    // as defaults.
    QSettings().clear();
}

// Appends the entries in order, makes the one at index current (counted from 0) the chosen one and
// saves. For example, A, B, C with current 1 leaves B chosen, both in memory and in the file.
void tst_PxServerDialogs::makeList(const QList<PxServerProperty> &entries, int current)
{
    for (const PxServerProperty &p : entries)
        m_clients->append(p);
    QVERIFY(m_clients->setCurent(current));
    m_clients->saveServerList();
}

// The list, the clients manager, the held record and the file read back all
// name the same entries and the same current one.
void tst_PxServerDialogs::checkFileAgrees(PxServerManager &manager)
{
    const QStringList rows = listRows(manager);
    QCOMPARE(managerNames(*m_clients), rows);
    // A second manager on the same path knows only what was saved, so a change that stayed in
    // memory shows up as a difference here.
    PxClientsManager reread(m_file);
    QCOMPARE(managerNames(reread), rows);
    // An empty list has no current row, and rows.at(-1) below would be out of range.
    if (rows.isEmpty())
        return;
    QCOMPARE(m_clients->getCurentNum(), currentRow(manager));
    QCOMPARE(reread.getCurentNum(), currentRow(manager));
    QCOMPARE(manager.GetCurSrvProp().name, rows.at(currentRow(manager)));
    // The manager's field is spelled LE_serverName, the entry dialog's LE_ServerName; findChild()
    // tells them apart by that one letter.
    QCOMPARE(manager.findChild<QLineEdit *>(QStringLiteral("LE_serverName"))->text(),
             rows.at(currentRow(manager)));
    // The id is a value of its own besides the row number compared above, so both have to move
    // when the current entry changes.
    QCOMPARE(manager.GetCurentClientId(), m_clients->getCurentId());
}

void tst_PxServerDialogs::portFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("port");
    QTest::newRow("usual") << "8080" << true << 8080;
    QTest::newRow("lowest") << "1" << true << 1;
    QTest::newRow("highest") << "65535" << true << 65535;
    QTest::newRow("zero") << "0" << false << 0;
    // 65536 cut to 16 bits is 0; this is the first number above the range.
    QTest::newRow("one past 16 bits") << "65536" << false << 0;
    // 70000 - 65536 = 4464, which would pass as a port if the number were cut to 16 bits before
    // its range is tested.
    QTest::newRow("would wrap to 4464") << "70000" << false << 0;
    // -1 cut to 16 bits is 65535, the highest valid port, so the sign has to be seen before any
    // narrowing.
    QTest::newRow("negative would wrap to 65535") << "-1" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "80a" << false << 0;
    QTest::newRow("fraction") << "80.5" << false << 0;
    // With automatic base detection this would read as 80. Only decimal digits count as a port.
    QTest::newRow("hexadecimal") << "0x50" << false << 0;
}

void tst_PxServerDialogs::portFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, port);
    // Starts as the opposite of what is expected, so a portFromText() that left ok untouched would
    // fail the comparison below.
    bool ok = !valid;
    // The cast gives both sides the type int, which QCOMPARE needs. A refused text has to return 0
    // as well as clear ok.
    QCOMPARE(int(PxServerSettingsDlg::portFromText(text, &ok)), port);
    QCOMPARE(ok, valid);
}

void tst_PxServerDialogs::entryRefusesBadPort_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("letters") << "http";
    QTest::newRow("empty") << "";
    QTest::newRow("too large") << "70000";
    QTest::newRow("negative") << "-1";
}

// The message is told, the dialog stays open with what was typed, and the
// accepted record is not touched.
void tst_PxServerDialogs::entryRefusesBadPort()
{
    QFETCH(QString, port);
    PxServerSettingsDlg dlg;
    // Fills the fields with a valid entry without accepting it, which is why srvProp is still
    // expected to be empty at the end.
    dlg.setServerData(QStringLiteral("A"), QStringLiteral("h"), 8080, QStringLiteral("u"), QStringLiteral("p"));
    // Two drivers are needed because the dialogs nest: the message box opens while the first
    // driver's handler is still running.
    PxModalDriver driver;
    PxModalDriver message;
    QString told;
    bool stillOpen = false;
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [&](QWidget *dialog) {
        // Registered before typeEntry(), since the box opens inside the OK click there.
        message.onDialog(QStringLiteral("PxQuestionDlg"), [&](QWidget *box) {
            told = box->findChild<QLabel *>(QStringLiteral("label"))->text();
            pxSaveScreenshot(box, QStringLiteral("badport"));
            click(box, "pushButton");
        });
        // The 0 in the record isn't typed: the port argument is given, so typeEntry() uses that
        // text instead.
        typeEntry(dialog, entry(QStringLiteral("B"), QStringLiteral("h2"), 0), port);
        // Looked at after the box has closed and the OK click has returned, which is the moment a
        // wrongly accepting dialog would be gone.
        stillOpen = dialog->isVisible() && field(dialog, "LE_Port")->text() == port;
        // Ends exec() with 0; without it the refused dialog would stay open and the test would
        // wait.
        click(dialog, "PB_Cancel_2");
    });
    QCOMPARE(dlg.exec(), 0);
    QVERIFY(message.handled());
    QCOMPARE(told, QStringLiteral("The port must be a whole number from 1 to 65535."));
    QVERIFY(stillOpen);
    // Neither the values from setServerData() nor the refused ones may reach srvProp, which is
    // filled only by an accepted entry.
    QVERIFY(dlg.srvProp.name.isEmpty());
    QCOMPARE(dlg.srvProp.port, quint16(0));
}

// Blanks at the ends are part of the texts: " Room 12 " has to come back with both of them, so
// trimming any field would fail here.
void tst_PxServerDialogs::entryStoresTextsAsTyped()
{
    PxServerSettingsDlg dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("entry"));
        typeEntry(dialog, entry(QStringLiteral(" Room 12 "), QStringLiteral("school.lan "), 9000,
                                QStringLiteral(" teacher"), QStringLiteral("p w ")));
    });
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.srvProp.name, QStringLiteral(" Room 12 "));
    QCOMPARE(dlg.srvProp.hostname, QStringLiteral("school.lan "));
    QCOMPARE(dlg.srvProp.port, quint16(9000));
    QCOMPARE(dlg.srvProp.user, QStringLiteral(" teacher"));
    QCOMPARE(dlg.srvProp.password, QStringLiteral("p w "));
}

// Runs one dialog object twice, accepted with A and then closed with B typed. srvProp has to
// follow the last OK and not the current text of the fields.
void tst_PxServerDialogs::entryCancelKeepsLastAccepted()
{
    PxServerSettingsDlg dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [](QWidget *dialog) {
        typeEntry(dialog, entry(QStringLiteral("A"), QStringLiteral("h"), 1234));
    });
    QCOMPARE(dlg.exec(), 1);
    // The first handler has served the first exec(); the second run needs one of its own.
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [](QWidget *dialog) {
        field(dialog, "LE_ServerName")->setText(QStringLiteral("B"));
        click(dialog, "closeBtn");
    });
    QCOMPARE(dlg.exec(), 0);
    QCOMPARE(dlg.srvProp.name, QStringLiteral("A"));
    QCOMPARE(dlg.srvProp.port, quint16(1234));
}

void tst_PxServerDialogs::entryPasswordIsHidden()
{
    PxServerSettingsDlg dlg;
    QCOMPARE(field(&dlg, "LE_Passwd")->echoMode(), QLineEdit::Password);
}

void tst_PxServerDialogs::managerIcons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("side");
    // The side is the edge length of a square icon.
    QTest::newRow("Add") << "PB_Add" << 20;
    QTest::newRow("Delete") << "PB_Delate" << 20;
    QTest::newRow("Edit") << "PB_Edit" << 20;
    QTest::newRow("Connect") << "PB_Select" << 20;
    QTest::newRow("Cancel") << "PB_Cancel" << 18;
    QTest::newRow("close") << "closeBtn" << 15;
}

void tst_PxServerDialogs::managerIcons()
{
    QFETCH(QString, button);
    QFETCH(int, side);
    // No clients manager is set, so the buttons have to get their icons from the dialog's own
    // set-up.
    PxServerManager manager;
    QAbstractButton *b = PxModalDriver::findButton(&manager, button);
    QCOMPARE(b->iconSize(), QSize(side, side));
    // A QIcon made from a picture that can't be found yields a null pixmap, while iconSize() would
    // still look right.
    QVERIFY(!b->icon().pixmap(b->iconSize()).isNull());
}

void tst_PxServerDialogs::emptyList()
{
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    QVERIFY(listRows(manager).isEmpty());
    QVERIFY(!PxModalDriver::findButton(&manager, QStringLiteral("PB_Select"))->isEnabled());
    // 0 is the id given when there is no chosen entry; deleteOnlyEntry() expects the same after
    // the last one is removed.
    QCOMPARE(manager.GetCurentClientId(), 0);
    // Edit and Delete stay clickable with nothing selected and answer with a message, unlike
    // Connect, which is disabled.
    for (const char *button : {"PB_Edit", "PB_Delate"}) {
        // A fresh driver for each button, so the second message can't be taken for the first.
        PxModalDriver message;
        QString told;
        message.onDialog(QStringLiteral("PxQuestionDlg"), [&](QWidget *box) {
            told = box->findChild<QLabel *>(QStringLiteral("label"))->text();
            click(box, "pushButton");
        });
        click(&manager, button);
        QCOMPARE(told, QStringLiteral("No server is selected!"));
    }
}

void tst_PxServerDialogs::listShowsEntriesAndCurrent()
{
    // Host and port differ in each entry, so a field filled from the wrong row would show: row 1
    // has to give h2 and port 2.
    makeList({entry("A", "h1", 1), entry("B", "h2", 2), entry("C", "h3", 3)}, 1);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    QCOMPARE(listRows(manager), (QStringList{"A", "B", "C"}));
    QCOMPARE(currentRow(manager), 1);
    QCOMPARE(manager.GetCurSrvProp().hostname, QStringLiteral("h2"));
    QCOMPARE(field(&manager, "LE_serverHost")->text(), QStringLiteral("h2"));
    QCOMPARE(field(&manager, "LE_serverPort")->text(), QStringLiteral("2"));
    QCOMPARE(field(&manager, "LE_serverLogin")->text(), QStringLiteral("visitator"));
    QVERIFY(PxModalDriver::findButton(&manager, QStringLiteral("PB_Select"))->isEnabled());
    auto *list = manager.findChild<QListWidget *>(QStringLiteral("TW_ServerList"));
    // 75 is QFont::Bold on the weight scale of Qt 5.
    QCOMPARE(list->item(0)->font().weight(), 75);
    // The size is 10 points scaled up by the resolution and down by the DPI coefficient, then
    // truncated. With coefficients 1.5 and 1, for instance, it is 15.
    QCOMPARE(list->item(0)->font().pointSize(),
             int(10 * manager.getResolutioinCoefficient() / manager.getDpiCoefficient()));
    // The password is never shown.
    for (QLineEdit *edit : manager.findChildren<QLineEdit *>())
        QVERIFY(!edit->text().contains(QStringLiteral("secret")));
    pxSaveScreenshot(&manager, QStringLiteral("manager"));
}

void tst_PxServerDialogs::addPutsEntryFirst()
{
    // B is current at the start, so finding row 0 current afterwards shows that adding moves the
    // choice to the new entry.
    makeList({entry("A", "h1", 1), entry("B", "h2", 2)}, 1);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    PxModalDriver driver;
    QStringList shown;
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [&](QWidget *dialog) {
        // Read before typeEntry() overwrites the fields, in the same order as the expected list
        // below.
        for (const char *name : {"LE_ServerName", "LE_Adress", "LE_Port", "LE_UserName", "LE_Passwd"})
            shown << field(dialog, name)->text();
        typeEntry(dialog, entry("New", "h9", 9000, "teacher", "pw"));
    });
    click(&manager, "PB_Add");
    QVERIFY(driver.handled());
    QCOMPARE(shown, (QStringList{"Server", "localhost", "8080", "visitator", "80716"}));
    QCOMPARE(listRows(manager), (QStringList{"New", "A", "B"}));
    QCOMPARE(currentRow(manager), 0);
    QCOMPARE(manager.GetCurSrvProp().password, QStringLiteral("pw"));
    checkFileAgrees(manager);
    // checkFileAgrees() compares names but not ports or users, so those are read back from the
    // file here.
    PxClientsManager reread(m_file);
    QCOMPARE(reread.getParamFromNum(0).port, quint16(9000));
    QCOMPARE(reread.getParamFromNum(0).user, QStringLiteral("teacher"));
}

void tst_PxServerDialogs::addDefaultsFromSettings()
{
    // Values stored under these two keys replace the built-in user and password for a new entry.
    // The port isn't taken from them and stays 8080.
    QSettings settings;
    settings.setValue(QStringLiteral("UserInfo/ServerUser"), QStringLiteral("teacher"));
    settings.setValue(QStringLiteral("UserInfo/ServerPassword"), QStringLiteral("classroom"));
    settings.sync();
    const PxServerProperty defaults = PxServerManager::newEntryDefaults();
    QCOMPARE(defaults.user, QStringLiteral("teacher"));
    QCOMPARE(defaults.password, QStringLiteral("classroom"));
    QCOMPARE(defaults.port, quint16(8080));
    // With the keys gone the built-in values have to return, so newEntryDefaults() must look the
    // settings up on each call.
    settings.clear();
    QCOMPARE(PxServerManager::newEntryDefaults().user, QStringLiteral("visitator"));
    QCOMPARE(PxServerManager::newEntryDefaults().password, QStringLiteral("80716"));
}

void tst_PxServerDialogs::addRefusesDuplicate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("refusal");
    // Host, port and user all differ from A's, so the name alone causes the refusal.
    QTest::newRow("same name") << "A" << "other" << 5 << "u" << "Server with the same name already exists!";
    // The password doesn't tell entries apart: another one with the same host, port and user is
    // still a duplicate.
    QTest::newRow("same host, port and user, other password")
        << "Z" << "h1" << 1 << "visitator" << "Server with such address, port and user already exists!";
    // Names are compared with case, so "a" may stand beside "A". An empty refusal marks a row that
    // has to be accepted.
    QTest::newRow("name differs in case") << "a" << "other" << 5 << "u" << "";
    // Changing just one of host, port and user is enough to make the address different; the next
    // row does it with the port.
    QTest::newRow("other user") << "Z" << "h1" << 1 << "guest" << "";
    QTest::newRow("other port") << "Z" << "h1" << 2 << "visitator" << "";
}

void tst_PxServerDialogs::addRefusesDuplicate()
{
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, refusal);
    makeList({entry("A", "h1", 1), entry("B", "h2", 2)}, 1);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    PxModalDriver driver;
    PxModalDriver message;
    QString told;
    // Add shows its dialog once, even when the entry is refused. Edit behaves otherwise and opens
    // it again, as editRefusesDuplicateAndReopens() expects.
    int entryShown = 0;
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [&](QWidget *dialog) {
        ++entryShown;
        message.onDialog(QStringLiteral("PxQuestionDlg"), [&](QWidget *box) {
            told = box->findChild<QLabel *>(QStringLiteral("label"))->text();
            click(box, "pushButton");
        }, 2000);
        // The password differs from that of the stored entries in each row, so equal passwords
        // can't be the reason for a refusal.
        typeEntry(dialog, entry(name, host, quint16(port), user, QStringLiteral("different")));
    });
    click(&manager, "PB_Add");
    QCOMPARE(entryShown, 1);
    if (refusal.isEmpty()) {
        QVERIFY(told.isEmpty());
        QCOMPARE(listRows(manager), (QStringList{name, "A", "B"}));
    } else {
        // A refusal leaves the rows alone and B, row 1, still current.
        QCOMPARE(told, refusal);
        QCOMPARE(listRows(manager), (QStringList{"A", "B"}));
        QCOMPARE(currentRow(manager), 1);
    }
    checkFileAgrees(manager);
}

void tst_PxServerDialogs::addCancelChangesNothing()
{
    makeList({entry("A", "h1", 1)});
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxServerSettingsDlg"), QStringLiteral("PB_Cancel_2"));
    click(&manager, "PB_Add");
    QVERIFY(driver.handled());
    QCOMPARE(listRows(manager), QStringList{"A"});
    QCOMPARE(m_clients->total(), 1);
}

// Each entry dialog is the manager's child while it runs and is gone after.
void tst_PxServerDialogs::entryDialogBelongsToManager()
{
    QWidget window;
    // The manager is a child of window, so a dialog left below the manager can be found by
    // searching from window.
    auto *manager = new PxServerManager(&window);
    manager->setClientsManager(m_clients.get());
    PxModalDriver driver;
    QWidget *parentSeen = nullptr;
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [&](QWidget *dialog) {
        parentSeen = dialog->parentWidget();
        click(dialog, "PB_Cancel_2");
    });
    click(manager, "PB_Add");
    QCOMPARE(parentSeen, manager);
    // Counts by class name through the whole tree below window; 0 after Cancel means the dialog
    // was deleted and not just hidden.
    auto entryDialogs = [&window]() {
        int n = 0;
        for (QWidget *w : window.findChildren<QWidget *>())
            n += w->inherits("PxServerSettingsDlg") ? 1 : 0;
        return n;
    };
    QCOMPARE(entryDialogs(), 0);
    delete manager;
}

void tst_PxServerDialogs::editChangesEntry()
{
    // The middle entry is edited, so a replacement put at the front or the end would change the
    // order compared below.
    makeList({entry("A", "h1", 1), entry("B", "h2", 2), entry("C", "h3", 3)}, 1);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    PxModalDriver driver;
    QString shownName, shownPassword;
    // The password is filled in here too, though hidden by the field's echo mode. Otherwise
    // pressing OK unchanged would lose it.
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [&](QWidget *dialog) {
        shownName = field(dialog, "LE_ServerName")->text();
        shownPassword = field(dialog, "LE_Passwd")->text();
        typeEntry(dialog, entry("B2", "h22", 22));
    });
    click(&manager, "PB_Edit");
    QCOMPARE(shownName, QStringLiteral("B"));
    QCOMPARE(shownPassword, QStringLiteral("secret"));
    QCOMPARE(listRows(manager), (QStringList{"A", "B2", "C"}));
    QCOMPARE(field(&manager, "LE_serverHost")->text(), QStringLiteral("h22"));
    checkFileAgrees(manager);
    // The new port is read from the file, as checkFileAgrees() looks at names only.
    PxClientsManager reread(m_file);
    QCOMPARE(reread.getParamFromNum(1).port, quint16(22));
}

void tst_PxServerDialogs::editUnchangedSucceeds()
{
    // The edited entry has the same name and address as itself. The duplicate check has to leave
    // it out, or no entry could be saved unchanged.
    makeList({entry("A", "h1", 1), entry("B", "h2", 2)}, 0);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    PxModalDriver driver;
    PxModalDriver message;
    // Expected to stay unused. It is there so that a wrong refusal gets its box closed and fails
    // the test, where an unanswered box would block the click.
    message.onDialog(QStringLiteral("PxQuestionDlg"), [](QWidget *box) { click(box, "pushButton"); }, 3000);
    driver.clickButton(QStringLiteral("PxServerSettingsDlg"), QStringLiteral("PB_Ok"));
    click(&manager, "PB_Edit");
    QVERIFY(driver.handled());
    QVERIFY(!message.handled());
    QCOMPARE(listRows(manager), (QStringList{"A", "B"}));
    checkFileAgrees(manager);
}

void tst_PxServerDialogs::editRefusesDuplicateAndReopens()
{
    makeList({entry("A", "h1", 1), entry("B", "h2", 2)}, 1);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    PxModalDriver driver;
    PxModalDriver message;
    QString told, reopenedWith;
    driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [&](QWidget *dialog) {
        // The steps nest: OK on the first dialog opens the box, and closing the box brings up the
        // entry dialog again, all within the one PB_Edit click.
        message.onDialog(QStringLiteral("PxQuestionDlg"), [&](QWidget *box) {
            told = box->findChild<QLabel *>(QStringLiteral("label"))->text();
            // The first driver gets its next handler while the box is still open, because the
            // second entry dialog appears as soon as the box closes.
            driver.onDialog(QStringLiteral("PxServerSettingsDlg"), [&](QWidget *again) {
                // The reopened dialog has to hold the refused texts, "A@typed", and not the stored
                // "B@h2", so the typing isn't lost.
                reopenedWith = field(again, "LE_ServerName")->text() + QLatin1Char('@')
                               + field(again, "LE_Adress")->text();
                click(again, "PB_Cancel_2");
            });
            click(box, "pushButton");
        });
        typeEntry(dialog, entry("A", "typed", 7));
    });
    click(&manager, "PB_Edit");
    QCOMPARE(told, QStringLiteral("Server with same name already exists!"));
    QCOMPARE(reopenedWith, QStringLiteral("A@typed"));
    QCOMPARE(listRows(manager), (QStringList{"A", "B"}));
    // Cancelling the reopened dialog leaves the stored record as it was, not only its row in the
    // list.
    QCOMPARE(m_clients->getParamFromNum(1).hostname, QStringLiteral("h2"));
    checkFileAgrees(manager);
}

void tst_PxServerDialogs::deleteKeepsListManagerAndFileAgreed_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("current");
    // The expected current row is row - 1, but not below 0: deleting row 2 gives 1, row 3 gives 2,
    // and rows 0 and 1 both give 0.
    QTest::newRow("first") << 0 << QStringList{"B", "C", "D"} << 0;
    QTest::newRow("middle") << 2 << QStringList{"A", "B", "D"} << 1;
    QTest::newRow("last") << 3 << QStringList{"A", "B", "C"} << 2;
    QTest::newRow("second") << 1 << QStringList{"A", "C", "D"} << 0;
}

// Delete removes the current row; the row before it becomes current (the
// new first row after deleting the first).
void tst_PxServerDialogs::deleteKeepsListManagerAndFileAgreed()
{
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(int, current);
    makeList({entry("A", "h1", 1), entry("B", "h2", 2), entry("C", "h3", 3), entry("D", "h4", 4)}, 0);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    // Choosing a row in the widget has to reach the clients manager at once, which the next line
    // checks before anything is deleted.
    manager.findChild<QListWidget *>(QStringLiteral("TW_ServerList"))->setCurrentRow(row);
    QCOMPARE(m_clients->getCurentNum(), row);
    click(&manager, "PB_Delate");
    QCOMPARE(listRows(manager), left);
    QCOMPARE(currentRow(manager), current);
    QCOMPARE(m_clients->getCurentNum(), current);
    QCOMPARE(manager.GetCurSrvProp().name, left.at(current));
    checkFileAgrees(manager);
    QVERIFY(PxModalDriver::findButton(&manager, QStringLiteral("PB_Select"))->isEnabled());
    // And again from where it stands.
    click(&manager, "PB_Delate");
    // Four entries less two. The second delete starts from the row the first one chose, so a
    // current number that had drifted from the list would show up now.
    QCOMPARE(listRows(manager).size(), 2);
    checkFileAgrees(manager);
}

void tst_PxServerDialogs::deleteOnlyEntry()
{
    makeList({entry("A", "h1", 1)});
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    // Removing the last entry leads to the same state as emptyList(): no rows, Connect disabled,
    // id 0, and here the detail field emptied too.
    click(&manager, "PB_Delate");
    QVERIFY(listRows(manager).isEmpty());
    QCOMPARE(m_clients->total(), 0);
    QVERIFY(!PxModalDriver::findButton(&manager, QStringLiteral("PB_Select"))->isEnabled());
    QVERIFY(field(&manager, "LE_serverName")->text().isEmpty());
    QCOMPARE(manager.GetCurentClientId(), 0);
    // The file has to be rewritten without entries; otherwise the deleted one would return with
    // the next manager.
    PxClientsManager reread(m_file);
    QCOMPARE(reread.total(), 0);
}

void tst_PxServerDialogs::connectGivesChosenServer()
{
    makeList({entry("A", "h1", 1), entry("B", "h2", 2)}, 0);
    PxServerManager manager;
    manager.setClientsManager(m_clients.get());
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxServerManager"), [](QWidget *dialog) {
        // The choice is made while the dialog runs, moving from row 0 to 1, so the record handed
        // out has to be that of the new row.
        dialog->findChild<QListWidget *>(QStringLiteral("TW_ServerList"))->setCurrentRow(1);
        click(dialog, "PB_Select");
    });
    QCOMPARE(manager.exec(), 1);
    QCOMPARE(manager.GetCurSrvProp().hostname, QStringLiteral("h2"));
    QCOMPARE(manager.GetCurentClientId(), m_clients->getCurentId());
    QCOMPARE(m_clients->getCurentNum(), 1);
    // The same dialog object is run a second time: Connect ends it with 1, Cancel with 0.
    driver.clickButton(QStringLiteral("PxServerManager"), QStringLiteral("PB_Cancel"));
    QCOMPARE(manager.exec(), 0);
}

void tst_PxServerDialogs::managementModeHidesConnect()
{
    PxServerManager manager;
    // The mode is set before the list, so loading entries must not bring the button back.
    manager.setOnlyManagementMode();
    manager.setClientsManager(m_clients.get());
    // isHidden() also works on a dialog that hasn't been shown, where isVisible() would be false
    // for every widget.
    QVERIFY(PxModalDriver::findButton(&manager, QStringLiteral("PB_Select"))->isHidden());
}

void tst_PxServerDialogs::destroyWritesFile()
{
    makeList({entry("A", "h1", 1), entry("B", "h2", 2)}, 0);
    {
        PxServerManager manager;
        manager.setClientsManager(m_clients.get());
        manager.findChild<QListWidget *>(QStringLiteral("TW_ServerList"))->setCurrentRow(1);
        // The file saved by makeList() is removed while the manager is alive, so the one found
        // after the block can only have been written later, by the destructor.
        QVERIFY(QFile::remove(m_file));
    }
    QVERIFY(QFile::exists(m_file));
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&file));
    // The number is the row counted from 0, here the one chosen in the widget and not the 0 that
    // makeList() saved.
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("currentServer")), QStringLiteral("1"));
    QCOMPARE(doc.documentElement().elementsByTagName(QStringLiteral("server")).size(), 2);
}

void tst_PxServerDialogs::documentsChosen()
{
    PxSelectDocumensDlg dlg;
    QListWidget *list = dlg.docsList();
    QCOMPARE(list->count(), 0);
    for (const char *name : {"Lesson 1", "Lesson 2", "Fractions"})
        list->addItem(QString::fromLatin1(name));
    list->setCurrentRow(0);
    // The names are for choosing only: rows can't be renamed in place, and one at a time is
    // selected.
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxSelectDocumensDlg"), [](QWidget *dialog) {
        auto *rows = dialog->findChild<QListWidget *>(QStringLiteral("listWidget"));
        rows->setCurrentRow(2);
        pxSaveScreenshot(dialog, QStringLiteral("documents"));
        click(dialog, "pushButton");
    });
    QCOMPARE(dlg.exec(), 1);
    // The selection made while the dialog ran is read after exec(), so closing it has to leave the
    // list as it was.
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Fractions"));
}

void tst_PxServerDialogs::documentsResults_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Load") << true << "pushButton" << 1;
    // Load gives 1 even with nothing in the list. The result says which button was pressed and not
    // that there is a document, so a caller has to look at the list too.
    QTest::newRow("Load with an empty list") << false << "pushButton" << 1;
    QTest::newRow("Cancel") << true << "pushButton_2" << 0;
    QTest::newRow("close") << true << "closeBtn" << 0;
}

void tst_PxServerDialogs::documentsResults()
{
    QFETCH(bool, filled);
    QFETCH(QString, button);
    QFETCH(int, result);
    PxSelectDocumensDlg dlg;
    if (filled)
        dlg.docsList()->addItem(QStringLiteral("Lesson"));
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxSelectDocumensDlg"), button);
    QCOMPARE(dlg.exec(), result);
    // A result of 0 alone would not show that the wanted button was reached, so the driver is
    // asked as well.
    QVERIFY(!driver.timedOut());
}

// The class has Q_OBJECT in a .cpp file, so the code moc generates for it has to be included here,
// after the class.
QTEST_MAIN(tst_PxServerDialogs)
#include "tst_pxserverdialogs.moc"
