/*
 * Checks path classification, folder creation, file size, deletion, time conversion and attribute
 * bits against real entries in a temporary folder. init() renews that folder before each data row
 * as well as before each plain test, so a test may delete or change files freely. Table-driven
 * tests take relative names from their rows and turn them into full paths in the test body.
 * Expected numbers such as 123 bytes come from the files init() writes.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <unistd.h>

#include "filequeries.h"
#include "testhelpers.h"

class tst_FileQueries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void whatAboutPath_data();
    void whatAboutPath();
    void everyPathIsGood();
    void makePathCreatesParents();
    void makePathIsRelativeToCurrentFolder();
    void makeFilePath();
    void fileSize_data();
    void fileSize();
    void fileSizeInFolder();
    void deleteFile();
    void freeSpaceIsNotMeasured();
    void filetime_data();
    void filetime();
    void filetimeRoundTrip();
    void attributes_data();
    void attributes();
    void readOnlyAttribute();

private:
    void writeFile(const QString& rel, const QByteArray& bytes);
    QString path(const QString& rel) const { return m_dir->path() + QLatin1Char('/') + rel; }

    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_FileQueries::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("folder/inner")));
    // fileSize() and fileSizeInFolder() rely on this length; the dotted name below supplies the
    // hidden case for attributes().
    writeFile(QStringLiteral("folder/file.txt"), QByteArray(123, 'x'));
    writeFile(QStringLiteral("folder/.hidden"), "h");
}

void tst_FileQueries::writeFile(const QString& rel, const QByteArray& bytes)
{
    QVERIFY(!WriteTestFile(path(rel), bytes).isNull());
}

// The rows go from text that names no folder to entries that exist. A path directly under "/" gets
// its own answer whether or not the entry exists, as the last two rows show.
void tst_FileQueries::whatAboutPath_data()
{
    QTest::addColumn<QString>("rel"); // "@" stands for the temporary folder
    QTest::addColumn<int>("expected");
    QTest::newRow("bare name") << "file.txt" << int(PATH_BAD);
    QTest::newRow("parent missing") << "@/nowhere/file.txt" << int(PATH_PARENT_MISSING);
    QTest::newRow("free name") << "@/folder/new.txt" << int(PATH_FREE);
    QTest::newRow("existing file") << "@/folder/file.txt" << int(PATH_FILE);
    QTest::newRow("existing folder") << "@/folder/inner" << int(PATH_FOLDER);
    QTest::newRow("folder with final separator") << "@/folder/inner/" << int(PATH_FOLDER);
    QTest::newRow("backslashes") << "@\\folder\\file.txt" << int(PATH_FILE);
    QTest::newRow("under the root") << "/px-no-such-entry" << int(PATH_ROOT_PARENT);
    QTest::newRow("root folder itself under root") << "/tmp" << int(PATH_ROOT_PARENT);
}

void tst_FileQueries::whatAboutPath()
{
    QFETCH(QString, rel);
    QFETCH(int, expected);
    // The folder name goes in here because Qt Test runs the data function before init(), when this
    // run's folder has not been made yet.
    rel.replace(QLatin1Char('@'), m_dir->path());
    QCOMPARE(WhatAboutPath(W(rel)), expected);
}

// These are characters Windows refuses in file names, and they are still accepted.
void tst_FileQueries::everyPathIsGood()
{
    QCOMPARE(IsGoodPath(W(QStringLiteral("<>|?*"))), 1);
}

// One call creates a, a/b and a/b/c from mixed separators. Asking again for an existing folder
// succeeds, while a path that runs through a regular file fails.
void tst_FileQueries::makePathCreatesParents()
{
    const QString deep = path(QStringLiteral("a\\b/c"));
    QVERIFY(MakePath(W(deep)));
    QVERIFY(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());
    QVERIFY(MakePath(W(deep))); // already there
    QVERIFY(!MakePath(W(path(QStringLiteral("folder/file.txt/x")))));
}

void tst_FileQueries::makePathIsRelativeToCurrentFolder()
{
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const bool made = MakePath(W(QStringLiteral("rel/one")));
    // The current folder belongs to the whole process, so it is put back before the result is
    // checked: a failing QVERIFY returns at once and would leave later tests in a folder that gets
    // deleted.
    QDir::setCurrent(before);
    QVERIFY(made);
    QVERIFY(QFileInfo(path(QStringLiteral("rel/one"))).isDir());
}

// Creates the folders up to the last separator and leaves the file itself uncreated. A name
// without a separator has no folder part and is refused.
void tst_FileQueries::makeFilePath()
{
    QVERIFY(MakeFilePath(W(path(QStringLiteral("x/y/z.txt")))));
    QVERIFY(QFileInfo(path(QStringLiteral("x/y"))).isDir());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("x/y/z.txt"))));
    QVERIFY(!MakeFilePath(W(QStringLiteral("nofolder.txt"))));
}

// A folder and a missing file both report 0, so the size alone does not prove that a file exists.
void tst_FileQueries::fileSize_data()
{
    QTest::addColumn<QString>("rel");
    QTest::addColumn<double>("size");
    QTest::newRow("file") << "folder/file.txt" << 123.0;
    QTest::newRow("folder") << "folder" << 0.0;
    QTest::newRow("missing") << "folder/none" << 0.0;
}

void tst_FileQueries::fileSize()
{
    QFETCH(QString, rel);
    QFETCH(double, size);
    QCOMPARE(FileSize(W(path(rel))), size);
}

void tst_FileQueries::fileSizeInFolder()
{
    const QString folder = path(QStringLiteral("folder"));
    QCOMPARE(FileSize(W(folder), W(QStringLiteral("file.txt"))), 123.0);
    // The '/' goes in even after a final separator; the doubled one is harmless.
    QCOMPARE(FileSize(W(folder + QLatin1Char('/')), W(QStringLiteral("file.txt"))), 123.0);
}

// The second call fails because the file is already gone, and a folder is refused even when it is
// empty.
void tst_FileQueries::deleteFile()
{
    const QString file = path(QStringLiteral("folder/file.txt"));
    QVERIFY(DeleteFile(W(file)));
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!DeleteFile(W(file)));
    QVERIFY(!DeleteFile(W(path(QStringLiteral("folder/inner")))));
}

// The answer is infinity, so a comparison of the form "needed < free" holds for each finite size.
void tst_FileQueries::freeSpaceIsNotMeasured()
{
    QVERIFY(std::isinf(SL_GetDiskFreeSpace(W(m_dir->path()))));
}

// FILETIME counts steps of 100 ns from 1601, and the first row is that count at the start of 1970.
// For 2000 add 946684800 s * 10000000 to it. The last row adds one second, 10000000 steps, and its
// 999 ms are dropped.
void tst_FileQueries::filetime_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<qulonglong>("expected");
    QTest::newRow("1970") << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC) << 116444736000000000ULL;
    QTest::newRow("2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC) << 125911584000000000ULL;
    QTest::newRow("seconds only") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1, 999), Qt::UTC)
                                  << 125911584010000000ULL;
}

void tst_FileQueries::filetime()
{
    QFETCH(QDateTime, time);
    QFETCH(qulonglong, expected);
    sl_FILETIME ft;
    QDateTime_to_FILETIME(&time, &ft);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    QCOMPARE((qulonglong(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, expected);
}

// The sample has no milliseconds because the conversion drops them and the comparison would fail.
// A null pointer gives an invalid QDateTime.
void tst_FileQueries::filetimeRoundTrip()
{
    const QDateTime t(QDate(2024, 5, 17), QTime(13, 45, 12), Qt::UTC);
    sl_FILETIME ft;
    QDateTime_to_FILETIME(&t, &ft);
    QCOMPARE(FILETIME_to_QDateTime(&ft), t);
    QVERIFY(!FILETIME_to_QDateTime(nullptr).isValid());
}

// The values are sums of bits: 0x10 for a folder, 0x80 for a file, and 0x80 + 0x02 = 0x82 for a
// hidden file.
void tst_FileQueries::attributes_data()
{
    QTest::addColumn<QString>("rel");
    QTest::addColumn<uint>("expected");
    QTest::newRow("folder") << "folder/inner" << 0x10u;
    QTest::newRow("file") << "folder/file.txt" << 0x80u;
    QTest::newRow("hidden file") << "folder/.hidden" << 0x82u;
}

void tst_FileQueries::attributes()
{
    QFETCH(QString, rel);
    QFETCH(uint, expected);
    const QFileInfo info(path(rel));
    // Starts with surplus bits set, so the test fails if the function adds its bits to the old
    // value instead of replacing it.
    unsigned int attr = 0xFFFF;
    FillSurrogateFileAttr(&attr, &info);
    QCOMPARE(attr, expected);
}

void tst_FileQueries::readOnlyAttribute()
{
    // Permission bits do not keep root from writing, so the file would not count as read-only.
    if (::geteuid() == 0)
        QSKIP("every file is writable for the superuser");
    const QString file = path(QStringLiteral("folder/file.txt"));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    // Built after the permission change because QFileInfo caches what it reads. The result is 0x80
    // + 0x01 = 0x81.
    const QFileInfo info(file);
    unsigned int attr = 0;
    FillSurrogateFileAttr(&attr, &info);
    QCOMPARE(attr, 0x81u);
}

QTEST_GUILESS_MAIN(tst_FileQueries)
#include "tst_filequeries.moc"
