/*
 * Checks the list of recent records that PxHistoryManager keeps in a text file, one record a line.
 * The helpers build records, turn a list into the bytes of a file and write or read those bytes
 * without the manager. A test can so prepare a file, let a manager bound to it add a record, and
 * compare both getHistory() and the raw bytes. The tests share one temporary folder, which init()
 * empties of files before each run, so that no test depends on what another left. The locked
 * folder and full disk tests are skipped where the system can't provoke the failure.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "pxhistorymanager.h"
#include "pxsmalldisk.h"

namespace {

// A record as the programs write it: kind marker, subject, then their own fields.
QString rec(const QString &subject, const QString &extra = QStringLiteral("x"),
            const QString &kind = QStringLiteral("#F#"))
{
    return kind + QLatin1Char('\t') + subject + QLatin1Char('\t') + extra;
}

// Makes one record of each character: "abc" gives three records with the subjects a, b and c and
// the same third field x. A table row can then show order and loss by letters alone.
QStringList recs(const QString &subjects)
{
    QStringList records;
    for (const QChar subject : subjects)
        records.append(rec(subject));
    return records;
}

// Opened without the Text flag, so line ends reach the disk as given; a file already there is
// truncated. A short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An empty result means an empty file or one that can't be opened, so a test that must tell these
// apart asks QFile::exists() as well.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ends each line, the last one too, with a single line feed, the form the manager is expected to
// write. An empty list gives no bytes, which makes the "empty file" row a file of size zero.
QByteArray asFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test named before it, which then runs once for each row, and init() is called ahead of every
// such run.
class tst_PxHistoryManager : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void missingFileReadsEmpty();
    void addToHistory_data();
    void addToHistory();
    void emptyRecordChangesNothing_data();
    void emptyRecordChangesNothing();
    void readsCrLfAndBlankLines();
    void zeroByteEndsLine();
    void longLineReadWhole();
    void writesUtf8WithLineFeeds();
    void lineBreakInsideRecordIsDropped();
    void setFileNameEmptyKeepsBinding();
    void setFileNameRebinds();
    void failedWriteKeepsOldRecords();
    void fullDiskKeepsOldRecords();
    void missingFolderWritesNothing();
    void shippedDefaultHistoriesAreEmpty_data();
    void shippedDefaultHistoriesAreEmpty();

private:
    QString path(const QString &name = QStringLiteral("usr_open.hsr")) const;

    // Lives as long as the test object and is removed with its contents when that is destroyed.
    QTemporaryDir m_dir;
};

void tst_PxHistoryManager::init()
{
    QVERIFY(m_dir.isValid());
    // Takes only the files directly in the folder. The subfolders "locked" and "small" stay, but a
    // single test uses each of them.
    const QStringList leftovers = QDir(m_dir.path()).entryList(QDir::Files);
    for (const QString &name : leftovers)
        QFile::remove(m_dir.filePath(name));
}

QString tst_PxHistoryManager::path(const QString &name) const
{
    return m_dir.filePath(name);
}

void tst_PxHistoryManager::missingFileReadsEmpty()
{
    PxHistoryManager manager(path());
    QVERIFY(manager.getHistory().isEmpty());
    QVERIFY(!QFile::exists(path())); // reading creates nothing
}

void tst_PxHistoryManager::addToHistory_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("missing file") << false << QStringList() << rec("a") << recs("a");
    QTest::newRow("empty file") << true << QStringList() << rec("a") << recs("a");
    QTest::newRow("appended last") << true << recs("ab") << rec("c") << recs("abc");
    // The list holds six records: g added to abcdef would make seven, so a goes and bcdefg
    // remains.
    QTest::newRow("seventh pushes out the oldest")
        << true << recs("abcdef") << rec("g") << recs("bcdefg");
    // A full list loses its oldest record even when the new one is a repeat: abcdef with a new c
    // loses both a and the old c, and ends as b, d, e, f, c, five records and not six.
    QTest::newRow("repeat in a full list")
        << true << recs("abcdef") << rec("c", "new")
        << (recs("bdef") << rec("c", "new"));
    QTest::newRow("repeat of the newest")
        << true << recs("abc") << rec("c", "new") << (recs("ab") << rec("c", "new"));
    QTest::newRow("repeat of the oldest")
        << true << recs("abc") << rec("a", "new") << (recs("bc") << rec("a", "new"));
    QTest::newRow("same record again") << true << recs("abc") << rec("b") << recs("acb");
    // The kind marker and the third field differ here, yet the old a is replaced, since the
    // subject alone decides what a repeat is.
    QTest::newRow("only the second field counts")
        << true << recs("ab") << rec("a", "other date", "#$#")
        << (recs("b") << rec("a", "other date", "#$#"));
    QTest::newRow("subjects compared case-sensitively")
        << true << recs("ab") << rec("A") << (recs("ab") << rec("A"));
    QTest::newRow("several old repeats all go")
        << true << QStringList{rec("a", "1"), rec("b"), rec("a", "2")} << rec("a", "3")
        << QStringList{rec("b"), rec("a", "3")};
    // Eight stored records and the new one make nine; the last six, d to i, are kept.
    QTest::newRow("overlong file is cut to six")
        << true << recs("abcdefgh") << rec("i") << recs("defghi");
    QTest::newRow("stored line without a tab is kept")
        << true << QStringList{QStringLiteral("plain")} << rec("a")
        << QStringList{QStringLiteral("plain"), rec("a")};
    // Without a tab there is no subject to compare, so even an identical line is not taken for a
    // repeat and "plain" ends up in the list twice.
    QTest::newRow("record without a tab is no repeat")
        << true << QStringList{QStringLiteral("plain"), rec("a")} << QStringLiteral("plain")
        << QStringList{QStringLiteral("plain"), rec("a"), QStringLiteral("plain")};
    QTest::newRow("two fields only")
        << true << QStringList{QStringLiteral("#L#\tserver")} << QStringLiteral("#L#\tserver")
        << QStringList{QStringLiteral("#L#\tserver")};
    // A subject that is present but empty still counts: both records have one, so the new record
    // replaces the old.
    QTest::newRow("empty second fields are equal")
        << true << QStringList{QStringLiteral("#F#\t\tone")} << QStringLiteral("#L#\t\ttwo")
        << QStringList{QStringLiteral("#L#\t\ttwo")};
}

void tst_PxHistoryManager::addToHistory()
{
    QFETCH(bool, fileExists);
    QFETCH(QStringList, before);
    QFETCH(QString, record);
    QFETCH(QStringList, after);
    // In the "missing file" row nothing is written, so the manager has to create the file itself.
    if (fileExists)
        QVERIFY(writeBytes(path(), asFile(before)));

    PxHistoryManager manager(path());
    manager.addToHistory(record);

    QCOMPARE(manager.getHistory(), after);
    QCOMPARE(readBytes(path()), asFile(after));
}

void tst_PxHistoryManager::emptyRecordChangesNothing_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("missing file") << false;
    QTest::newRow("existing file") << true;
}

void tst_PxHistoryManager::emptyRecordChangesNothing()
{
    QFETCH(bool, fileExists);
    // The carriage returns and the blank line would not survive a rewrite with plain line feeds,
    // so equal bytes at the end show that the file was not even saved again.
    const QByteArray contents = "#F#\ta\tx\r\n\r\n";
    if (fileExists)
        QVERIFY(writeBytes(path(), contents));
    PxHistoryManager manager(path());
    manager.addToHistory(QString());
    // Line breaks are dropped from a record, which leaves nothing of this one, so it must count as
    // empty too.
    manager.addToHistory(QStringLiteral("\r\n"));
    QCOMPARE(QFile::exists(path()), fileExists);
    if (fileExists)
        QCOMPARE(readBytes(path()), contents);
}

void tst_PxHistoryManager::readsCrLfAndBlankLines()
{
    // Nothing is added in this test, because that would rewrite the data file itself and change
    // what the next run reads.
    PxHistoryManager manager(QStringLiteral(PX_TEST_DATA_DIR "/crlf_blank.hsr"));
    const QStringList expected{
        QStringLiteral("#F#\t/home/ann/first.pxf\t2026-12-01"),
        QStringLiteral("#L#\tclass-server\t10.0.0.5\t4567"),
        QStringLiteral("#F#\t/home/ann/second.pxf\t2026-12-02"),
        QString::fromUtf8("#F#\t/home/ann/Урок.pxf\t2026-12-03"),
    };
    QCOMPARE(manager.getHistory(), expected);
}

void tst_PxHistoryManager::zeroByteEndsLine()
{
    // The length is passed because QByteArray would otherwise stop at the zero byte in the
    // literal. The rest of that line, "hidden", must not be read, while the record on the next
    // line must.
    QVERIFY(writeBytes(path(), QByteArray("#F#\ta\0hidden\n#F#\tb\tx\n", 22)));
    PxHistoryManager manager(path());
    QCOMPARE(manager.getHistory(), (QStringList{QStringLiteral("#F#\ta"), rec("b")}));
}

void tst_PxHistoryManager::longLineReadWhole()
{
    // With its marker and tabs the line has 70006 characters, more than a 64 KB buffer takes. The
    // short record after it shows that reading goes on at the right place.
    const QString longRecord = rec(QString(70000, QLatin1Char('p')));
    QVERIFY(writeBytes(path(), asFile({longRecord, rec("b")})));
    PxHistoryManager manager(path());
    QCOMPARE(manager.getHistory(), (QStringList{longRecord, rec("b")}));
}

void tst_PxHistoryManager::writesUtf8WithLineFeeds()
{
    const QString record = QString::fromUtf8("#F#\t/home/ann/Задание «три».pxf\t14.12.2026");
    PxHistoryManager manager(path());
    manager.addToHistory(rec("a"));
    manager.addToHistory(record);
    QCOMPARE(readBytes(path()), QByteArray("#F#\ta\tx\n") + record.toUtf8() + '\n');
    QCOMPARE(manager.getHistory(), (QStringList{rec("a"), record}));
}

void tst_PxHistoryManager::lineBreakInsideRecordIsDropped()
{
    PxHistoryManager manager(path());
    // Kept as it is, the break would split the record into two lines when read back. Dropped, it
    // turns "le" and "sson" into the single subject "lesson", and the break at the end goes as
    // well.
    manager.addToHistory(QStringLiteral("#F#\tle\nsson\tx\r\n"));
    QCOMPARE(manager.getHistory(), QStringList{rec("lesson")});
}

void tst_PxHistoryManager::setFileNameEmptyKeepsBinding()
{
    PxHistoryManager manager(path());
    manager.setFileName(QString());
    manager.addToHistory(rec("a"));
    QCOMPARE(readBytes(path()), asFile(recs("a")));
}

void tst_PxHistoryManager::setFileNameRebinds()
{
    QVERIFY(writeBytes(path(QStringLiteral("usr_libs.hsr")), asFile(recs("xy"))));
    PxHistoryManager manager(path());
    manager.addToHistory(rec("a"));
    manager.setFileName(path(QStringLiteral("usr_libs.hsr")));
    QCOMPARE(manager.getHistory(), recs("xy"));
    manager.addToHistory(rec("z"));
    QCOMPARE(readBytes(path(QStringLiteral("usr_libs.hsr"))), asFile(recs("xyz")));
    // The first file must still hold a alone: z went to the file bound last, and rebinding carried
    // no records over.
    QCOMPARE(readBytes(path()), asFile(recs("a")));
}

void tst_PxHistoryManager::failedWriteKeepsOldRecords()
{
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/usr_open.hsr");
    QVERIFY(writeBytes(file, asFile(recs("abc"))));
    // Neither the file nor its folder can be written: no way to replace the list.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
    // The folder is locked after its file, since the file could not be created in a locked one.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Some users, root among them, may write in spite of the permissions. The probe finds this
    // out, as the save would then succeed and the comparisons below would fail.
    const bool enforced = !QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    if (enforced) {
        PxHistoryManager manager(file);
        manager.addToHistory(rec("d"));
        QCOMPARE(manager.getHistory(), recs("abc"));
        QCOMPARE(readBytes(file), asFile(recs("abc")));
    }
    // The folder becomes writable again before the skip, which leaves the function: QTemporaryDir
    // can't delete the file from a locked folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    if (!enforced)
        QSKIP("file permissions are not enforced for this user");
}

void tst_PxHistoryManager::fullDiskKeepsOldRecords()
{
    const QString folder = m_dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(folder));
    const PxSmallDisk disk(folder, 64);
    if (!disk.isMounted())
        QSKIP("a small file system needs root and mount");
    const QString file = folder + QStringLiteral("/usr_open.hsr");
    QVERIFY(writeBytes(file, asFile(recs("abc"))));
    // Filled only after the old list is stored, so that the list is complete on disk and just the
    // new save runs out of room.
    QVERIFY(PxSmallDisk::fill(folder + QStringLiteral("/filler")));
    // The new list fits in the save file's buffer: only its flush meets the full disk.
    PxHistoryManager manager(file);
    manager.addToHistory(rec("d"));
    QCOMPARE(readBytes(file), asFile(recs("abc")));
}

void tst_PxHistoryManager::missingFolderWritesNothing()
{
    const QString file = m_dir.filePath(QStringLiteral("no/such/folder/usr_open.hsr"));
    PxHistoryManager manager(file);
    manager.addToHistory(rec("a"));
    QVERIFY(!QFile::exists(file));
    QVERIFY(manager.getHistory().isEmpty());
}

void tst_PxHistoryManager::shippedDefaultHistoriesAreEmpty_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("opened documents") << "usr_open.hsr";
    QTest::newRow("libraries and servers") << "usr_libs.hsr";
}

void tst_PxHistoryManager::shippedDefaultHistoriesAreEmpty()
{
    QFETCH(QString, name);
    const QString file = QStringLiteral(PX_RESOURCES_DIR "/defhistory/") + name;
    // A missing file reads as an empty history too, so without this check the test would pass with
    // no file there at all.
    QVERIFY2(QFile::exists(file), qPrintable(file));
    PxHistoryManager manager(file);
    QVERIFY(manager.getHistory().isEmpty());
}

QTEST_GUILESS_MAIN(tst_PxHistoryManager)
#include "tst_pxhistorymanager.moc"
