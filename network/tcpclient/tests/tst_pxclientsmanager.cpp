/*
 * Checks how PxClientsManager loads a list of servers from XML, edits it in memory and saves it
 * again, and how it hands out a client for an entry. The tests keep two numbers apart: positions,
 * which start at 0 and shift as entries come and go, and ids, which start at 1 and stay with their
 * entry. Tests that write files do so in a temporary folder of their own, so none depends on what
 * another left behind. Fixed input comes from PX_TEST_DATA_DIR and PX_RESOURCES_DIR.
 */
#include <QDomDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "pxclientsmanager.h"
#include "pxsmalldisk.h"
#include "pxtcpclient.h"

// QtTest runs the private slots in the order declared here and takes a slot ending in _data as the
// table for the slot it is named after, so the two names must change together.
class tst_PxClientsManager : public QObject
{
    Q_OBJECT
private slots:
    void missingFileGivesEmptyList();
    void loadsServersInFileOrder();
    void idsNeverReused();
    void prependShiftsAndKeepsCurrent();
    void currentIndexAfterDeletion();
    void outOfRangePositions();
    void lookupByAddress();
    void ports_data();
    void ports();
    void currentServerOutsideListRejected_data();
    void currentServerOutsideListRejected();
    void saveRoundTrip();
    void saveCreatesFolderAndIsPrivate();
    void saveEmptyList();
    void fullDiskKeepsStoredList();
    void malformedFileGivesEmptyList();
    void deepFileGivesEmptyList();
    void relaysProjectChanged();
    void shippedDefaultListIsEmpty();

private:
    // The password is derived from the name, "pw-a" for "a", so a password that ended up with the
    // wrong entry would show.
    static PxServerProperty server(const QString &name, const QString &host, quint16 port, const QString &user);
    static QString writeList(QTemporaryDir &dir, const QByteArray &xml);
};

PxServerProperty tst_PxClientsManager::server(const QString &name, const QString &host, quint16 port, const QString &user)
{
    PxServerProperty p;
    p.name = name;
    p.hostname = host;
    p.port = port;
    p.user = user;
    p.password = QStringLiteral("pw-") + name;
    return p;
}

// The file is closed when f goes out of scope on return, so the whole text is on disk before a
// manager opens the path.
QString tst_PxClientsManager::writeList(QTemporaryDir &dir, const QByteArray &xml)
{
    const QString path = dir.filePath(QStringLiteral("usr_servers"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(xml);
    return path;
}

void tst_PxClientsManager::missingFileGivesEmptyList()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("usr_servers"));
    PxClientsManager manager(path);
    QCOMPARE(manager.total(), 0);
    QCOMPARE(manager.getCurentId(), 0);
    QVERIFY(!manager.getCurentClient());
    // Loading must not create the file; that is left to saveServerList().
    QVERIFY(!QFile::exists(path));
}

void tst_PxClientsManager::loadsServersInFileOrder()
{
    PxClientsManager manager(QStringLiteral(PX_TEST_DATA_DIR "/three_servers.xml"));
    QCOMPARE(manager.total(), 3);
    QCOMPARE(manager.getCurentNum(), 1);
    // Position 1 holds id 2, since ids are given from 1 in file order.
    QCOMPARE(manager.getCurentId(), 2);
    const PxServerProperty second = manager.getParamFromNum(1);
    QCOMPARE(second.name, QStringLiteral("Room 2"));
    QCOMPARE(second.hostname, QStringLiteral("school.example"));
    QCOMPARE(second.port, quint16(9000));
    QCOMPARE(second.password, QStringLiteral("two"));
    // The third entry shows the fallbacks of loading: ERROR for a text field and 8080 for the
    // port.
    const PxServerProperty bare = manager.getParamFromNum(2);
    QCOMPARE(bare.name, QStringLiteral("ERROR"));
    QCOMPARE(bare.hostname, QStringLiteral("ERROR"));
    QCOMPARE(bare.port, quint16(8080));
    QCOMPARE(bare.user, QStringLiteral("ERROR"));
    QCOMPARE(bare.password, QStringLiteral("ERROR"));
    QVERIFY(manager.getClientFromId(1));
    QVERIFY(manager.getClientFromId(3));
    QVERIFY(!manager.getClientFromId(4));
}

void tst_PxClientsManager::idsNeverReused()
{
    PxClientsManager manager(QStringLiteral(PX_TEST_DATA_DIR "/three_servers.xml"));
    // Takes out id 2 and leaves 1 and 3. The appended entry gets 4, not the free 2.
    manager.removeFromNum(1);
    manager.append(server(QStringLiteral("new"), QStringLiteral("h"), 1, QStringLiteral("u")));
    QCOMPARE(manager.total(), 3);
    QVERIFY(!manager.getClientFromId(2));
    QCOMPARE(manager.getId(QStringLiteral("10.0.0.1"), 8080, QStringLiteral("teacher")), 1);
    QCOMPARE(manager.getId(QStringLiteral("ERROR"), 8080, QStringLiteral("ERROR")), 3);
    QCOMPARE(manager.getId(QStringLiteral("h"), 1, QStringLiteral("u")), 4);
    // The ids are now 1, 3, 4, so position 2 is the newest entry. With 4 gone the highest id left
    // is 3, yet the next entry gets 5: the counter must not be worked out from the entries
    // present.
    manager.removeFromNum(2);
    manager.prepend(server(QStringLiteral("newer"), QStringLiteral("h2"), 2, QStringLiteral("u")));
    QCOMPARE(manager.getId(QStringLiteral("h2"), 2, QStringLiteral("u")), 5);
}

void tst_PxClientsManager::prependShiftsAndKeepsCurrent()
{
    PxClientsManager manager;
    manager.append(server(QStringLiteral("a"), QStringLiteral("ha"), 1, QStringLiteral("u")));
    manager.append(server(QStringLiteral("b"), QStringLiteral("hb"), 2, QStringLiteral("u")));
    QVERIFY(manager.setCurent(1));
    // Before this the list is a, b with b current at position 1; afterwards it is c, a, b. The
    // current position stays 1 and therefore names a, whose id is 1. A caller that wants to stay
    // on b has to move the index itself.
    manager.prepend(server(QStringLiteral("c"), QStringLiteral("hc"), 3, QStringLiteral("u")));
    QCOMPARE(manager.getParamFromNum(0).name, QStringLiteral("c"));
    QCOMPARE(manager.getParamFromNum(2).name, QStringLiteral("b"));
    QCOMPARE(manager.getCurentNum(), 1);
    QCOMPARE(manager.getCurentId(), 1);
}

void tst_PxClientsManager::currentIndexAfterDeletion()
{
    PxClientsManager manager;
    manager.append(server(QStringLiteral("a"), QStringLiteral("ha"), 1, QStringLiteral("u")));
    manager.append(server(QStringLiteral("b"), QStringLiteral("hb"), 2, QStringLiteral("u")));
    QVERIFY(manager.setCurent(1));
    manager.removeFromNum(1);
    // The caller sets the index again; until then it names no entry.
    QCOMPARE(manager.getCurentNum(), 1);
    // Ids start at 1, so 0 can stand for no current entry.
    QCOMPARE(manager.getCurentId(), 0);
    QVERIFY(!manager.getCurentClient());
    QVERIFY(manager.setCurent(0));
    QCOMPARE(manager.getCurentId(), 1);
    manager.removeFromNum(0);
    // The index is 0 here, which would be valid in a list with entries; an empty list must still
    // give no client.
    QCOMPARE(manager.getCurentId(), 0);
    QVERIFY(!manager.getCurentClient());
}

void tst_PxClientsManager::outOfRangePositions()
{
    PxClientsManager manager;
    manager.append(server(QStringLiteral("a"), QStringLiteral("ha"), 1, QStringLiteral("u")));
    // With one entry, 1 is just past the end. A refused position leaves the current one at 0.
    QVERIFY(!manager.setCurent(1));
    QVERIFY(!manager.setCurent(-1));
    QCOMPARE(manager.getCurentNum(), 0);
    // A position outside the list gives the name ERROR with an empty host and port 0, unlike the
    // ERROR host and port 8080 that loading fills in.
    const PxServerProperty error = manager.getParamFromNum(5);
    QCOMPARE(error.name, QStringLiteral("ERROR"));
    QCOMPARE(error.hostname, QString());
    QCOMPARE(error.port, quint16(0));
    // Writing or removing outside the list is ignored, as the total of 1 shows.
    manager.setParamFromNum(-1, server(QStringLiteral("x"), QStringLiteral("x"), 1, QStringLiteral("x")));
    manager.removeFromNum(1);
    QCOMPARE(manager.total(), 1);
    manager.setParamFromNum(0, server(QStringLiteral("renamed"), QStringLiteral("hr"), 7, QStringLiteral("v")));
    QCOMPARE(manager.getParamFromNum(0).name, QStringLiteral("renamed"));
    // The new settings must reach the entry's client as well as the list, or it would go on using
    // the old port.
    QCOMPARE(manager.getCurentClient()->GetPxServerProperty().port, quint16(7));
}

void tst_PxClientsManager::lookupByAddress()
{
    PxClientsManager manager;
    manager.append(server(QStringLiteral("a"), QStringLiteral("host"), 1, QStringLiteral("u")));
    // Same host, port and user as the first entry; only the name differs, and the name takes no
    // part in the lookup. The entry at the front is the one found.
    manager.append(server(QStringLiteral("b"), QStringLiteral("host"), 1, QStringLiteral("u")));
    QCOMPARE(manager.getId(QStringLiteral("host"), 1, QStringLiteral("u")), 1);
    // A failed lookup gives -1, whereas getCurentId() gives 0 for no entry.
    QCOMPARE(manager.getId(QStringLiteral("host"), 1, QStringLiteral("other")), -1);
    // Host names are compared with regard to case.
    QCOMPARE(manager.getId(QStringLiteral("HOST"), 1, QStringLiteral("u")), -1);
    QVERIFY(!manager.getClientPointer(QStringLiteral("host"), 2, QStringLiteral("u")));
    QCOMPARE(manager.getClientPointer(QStringLiteral("host"), 1, QStringLiteral("u")), manager.getClientFromId(1));
}

void tst_PxClientsManager::ports_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("loaded");
    QTest::newRow("plain") << "9000" << 9000;
    QTest::newRow("lowest") << "1" << 1;
    QTest::newRow("highest") << "65535" << 65535;
    // Cut down to 16 bits, 70000 would become 70000 - 65536 = 4464, a port that looks valid. The
    // range has to be checked before the value is narrowed.
    QTest::newRow("would wrap") << "70000" << 8080;
    QTest::newRow("zero") << "0" << 8080;
    QTest::newRow("negative") << "-1" << 8080;
    QTest::newRow("not a number") << "abc" << 8080;
}

void tst_PxClientsManager::ports()
{
    QFETCH(QString, port);
    QFETCH(int, loaded);
    QTemporaryDir dir;
    // The attribute is spelled passwerd in saved lists too, as saveRoundTrip() checks, so the
    // spelling is part of the file format and stored lists depend on it.
    const QString path = writeList(dir, QStringLiteral("<ServerList><server name=\"n\" hostname=\"h\" port=\"%1\" "
                                                       "user=\"u\" passwerd=\"p\"/></ServerList>").arg(port).toUtf8());
    PxClientsManager manager(path);
    QCOMPARE(manager.total(), 1);
    // Widened to int because QCOMPARE wants both sides of the same type.
    QCOMPARE(int(manager.getParamFromNum(0).port), loaded);
}

void tst_PxClientsManager::currentServerOutsideListRejected_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("index");
    QTest::newRow("inside") << "1" << 1;
    // Two servers take positions 0 and 1, so 2 is the first value outside; the index falls back to
    // 0.
    QTest::newRow("one past the end") << "2" << 0;
    QTest::newRow("negative") << "-1" << 0;
    QTest::newRow("not a number") << "x" << 0;
}

void tst_PxClientsManager::currentServerOutsideListRejected()
{
    QFETCH(QString, current);
    QFETCH(int, index);
    QTemporaryDir dir;
    const QString path = writeList(dir, QStringLiteral("<ServerList currentServer=\"%1\">"
                                                       "<server name=\"a\"/><server name=\"b\"/></ServerList>")
                                            .arg(current).toUtf8());
    PxClientsManager manager(path);
    QCOMPARE(manager.getCurentNum(), index);
    // The fallback has to name a real entry, so there is a client in each row.
    QVERIFY(manager.getCurentClient());
}

void tst_PxClientsManager::saveRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("usr_servers"));
    {
        // The block ends this manager before the file is examined; the second manager below gets
        // its list from disk alone.
        PxClientsManager manager(path);
        // The name holds characters that XML must escape. The next entry adds letters outside
        // ASCII and the highest port a quint16 can hold.
        manager.append(server(QStringLiteral("Room <1> & \"2\""), QStringLiteral("host-a"), 4242, QStringLiteral("t")));
        manager.append(server(QStringLiteral("Класс"), QStringLiteral("host-b"), 65535, QStringLiteral("ü")));
        QVERIFY(manager.setCurent(1));
        manager.saveServerList();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Compares the raw text, since a parser would accept other layouts of the same document.
    QVERIFY(text.startsWith("<!DOCTYPE PxServerList>\n<ServerList"));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.attribute(QStringLiteral("number")), QStringLiteral("2"));
    QCOMPARE(root.attribute(QStringLiteral("currentServer")), QStringLiteral("1"));
    // The parser has undone the escaping here, so the value must equal the original password,
    // quotes and all.
    QCOMPARE(root.firstChildElement().attribute(QStringLiteral("passwerd")), QStringLiteral("pw-Room <1> & \"2\""));

    PxClientsManager again(path);
    QCOMPARE(again.total(), 2);
    QCOMPARE(again.getCurentNum(), 1);
    QCOMPARE(again.getParamFromNum(0).name, QStringLiteral("Room <1> & \"2\""));
    QCOMPARE(again.getParamFromNum(1).name, QStringLiteral("Класс"));
    QCOMPARE(again.getParamFromNum(1).user, QStringLiteral("ü"));
    QCOMPARE(again.getParamFromNum(1).port, quint16(65535));
    QCOMPARE(again.getParamFromNum(0).password, QStringLiteral("pw-Room <1> & \"2\""));
}

void tst_PxClientsManager::saveCreatesFolderAndIsPrivate()
{
    QTemporaryDir dir;
    // Neither deep nor er exists yet, so saving has to create both levels.
    const QString path = dir.filePath(QStringLiteral("deep/er/usr_servers"));
    PxClientsManager manager(path);
    manager.append(server(QStringLiteral("a"), QStringLiteral("h"), 1, QStringLiteral("u")));
    manager.saveServerList();
    QVERIFY(QFile::exists(path));
    // The User flags describe whoever runs the test and may come on top of the Owner flags, so
    // they are masked out. What remains must be read and write for the owner and nothing for group
    // or others.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Saving again over an existing file keeps it private and leaves no temporary file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    manager.saveServerList();
    QVERIFY(!(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
    // Hidden files are counted too, so a temporary file with a leading dot would not go unnoticed.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void tst_PxClientsManager::saveEmptyList()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("usr_servers"));
    PxClientsManager manager(path);
    // An empty list is still stored as a complete document, with its doctype, number="0" and no
    // child elements, not as an empty file.
    manager.saveServerList();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(file.readAll()));
    QCOMPARE(doc.doctype().name(), QStringLiteral("PxServerList"));
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("number")), QStringLiteral("0"));
    QVERIFY(doc.documentElement().firstChildElement().isNull());
}

// A list that cannot be stored whole leaves the stored one as it was.
void tst_PxClientsManager::fullDiskKeepsStoredList()
{
    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, ahead of the removal of the folder.
    const PxSmallDisk disk(dir.path(), 64);
    if (!disk.isMounted())
        QSKIP("a small file system needs root and mount");
    const QString path = dir.filePath(QStringLiteral("usr_servers"));
    PxClientsManager manager(path);
    manager.append(server(QStringLiteral("a"), QStringLiteral("h"), 1, QStringLiteral("u")));
    manager.saveServerList();
    // Read inside a lambda so that the file is closed again before the disk is filled and the list
    // saved a second time.
    const QByteArray stored = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Makes sure the first save stored something; otherwise the comparison at the end could pass
    // with both sides empty.
    QVERIFY(stored.contains("name=\"a\""));
    QVERIFY(PxSmallDisk::fill(dir.filePath(QStringLiteral("filler"))));

    // The second entry makes the list longer than the stored one, and the filler has taken the
    // room for it.
    manager.append(server(QStringLiteral("b"), QStringLiteral("h"), 2, QStringLiteral("u")));
    manager.saveServerList();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), stored);
    // Besides the filler there may be just the list itself: a failed save must not leave a partly
    // written file behind. Sorting by name fixes the order for the comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({ "filler", "usr_servers" }));
}

void tst_PxClientsManager::malformedFileGivesEmptyList()
{
    QTemporaryDir dir;
    // The server element is never closed and the last tag is cut short. Entry a stands before the
    // break and still must not be loaded: a list is taken whole or not at all.
    PxClientsManager manager(writeList(dir, "<ServerList><server name=\"a\"></ServerList"));
    QCOMPARE(manager.total(), 0);
    QCOMPARE(manager.getCurentNum(), 0);
}

// Nesting 30,000 levels deep would overflow the stack of the tree builder.
void tst_PxClientsManager::deepFileGivesEmptyList()
{
    QTemporaryDir dir;
    // A server entry comes ahead of the nesting, so a total of 0 shows that the whole file was
    // refused, not just read up to some depth.
    PxClientsManager manager(writeList(dir, "<ServerList><server name=\"a\" address=\"h\" port=\"1\"/>"
                                                + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000)
                                                + "</ServerList>"));
    QCOMPARE(manager.total(), 0);
}

void tst_PxClientsManager::relaysProjectChanged()
{
    PxClientsManager manager;
    manager.append(server(QStringLiteral("a"), QStringLiteral("h"), 1, QStringLiteral("u")));
    QSignalSpy spy(&manager, &PxClientsManager::projectChanged);
    PxTcpClient *client = manager.getCurentClient();
    // Qt signals are public members, so the test can emit the client's own signal and needs no
    // connection to a server.
    emit client->sigProjectChanged(client, QStringLiteral("lesson"));
    QCOMPARE(spy.count(), 1);
    // Argument 1 is the project name, as in the client's signal.
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("lesson"));
}

void tst_PxClientsManager::shippedDefaultListIsEmpty()
{
    PxClientsManager manager(QStringLiteral(PX_RESOURCES_DIR "/defhistory/usr_servers"));
    QCOMPARE(manager.total(), 0);
    // A total of 0 would also come from a missing or malformed file, as the tests above show.
    // Opening and parsing the file here proves that it is there, well formed and really empty of
    // servers.
    QFile file(QStringLiteral(PX_RESOURCES_DIR "/defhistory/usr_servers"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(file.readAll()));
    QCOMPARE(doc.doctype().name(), QStringLiteral("PxServerList"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_PxClientsManager)
#include "tst_pxclientsmanager.moc"
