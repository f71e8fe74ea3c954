/*
 * Runs the enumeration, search, size and deletion functions on a real folder tree that init()
 * builds afresh before each test run. Listing tests hand over a folder and pattern in one string,
 * gather the paths through a PtrArray or the remember() callback, and compare them relative to R/.
 * They use sets where order within a folder does not matter and lists where order is the point.
 * Deletion tests call the function once and then ask the disk what is left, including the folder
 * outside R that R/link leads to. The tree's names and byte counts are part of the expected
 * results, so a change in init() reaches many tests.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "fileenum.h"
#include "wstring.h"
#include "testhelpers.h"

namespace {

// Keeps the array's order, so the order tests can compare positions with indexOf().
QStringList listed(const PtrArray<WString>& list)
{
    QStringList out;
    for (int i = 0; i < int(list.count); ++i)
        out << Q(list[i]->str);
    return out;
}

// Collects what an enumeration reports. With stopAfter at -1 the walk is left to finish; a value n
// of 0 or more asks it to stop once n paths are stored.
struct Seen
{
    QStringList paths;
    QList<sl_WIN32_FIND_DATA> records;
    int stopAfter = -1;
};

// Copies the path and the record into the Seen behind user, so tests can look at them after the
// walk has ended. The result is the stop request: with stopAfter 1 the first call stores a path,
// finds 1 >= 1 and returns 1; with -1 the first half of the condition fails and it returns 0.
int remember(sl_WIN32_FIND_DATA* record, char16_t* path, void* user)
{
    Seen* seen = static_cast<Seen*>(user);
    seen->paths << Q(path);
    seen->records << *record;
    return seen->stopAfter >= 0 && seen->paths.size() >= seen->stopAfter;
}

} // namespace

class tst_FileEnum : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noSeparatorListsNothing();
    void filesOfOneFolder();
    void recursionSkipsHiddenAndLinkedFolders();
    void ownEntriesComeBeforeSubfolders();
    void subfoldersBreadthThenDepth();
    void subfoldersLeaveOutHiddenOnes();
    void recordFields();
    void callbackStopsEnumeration();
    void findFile_data();
    void findFile();
    void directorySize();
    void cleanKeepsFoldersWhenAsked();
    void cleanWithoutRecursion();
    void cleanNeverReachesThroughLinks();
    void removeDirectoryLeavesUndottedFiles();
    void removeDirectoryOfDottedTree();
    void removeDirRecursivelyRemovesEverything();
    void removeDirRecursivelyKeepsLinkTargets();
    void removeDirRecursivelyOfMissingFolder();

private:
    QString path(const QString& rel) const { return m_dir->path() + QLatin1Char('/') + rel; }
    void writeFile(const QString& rel, const QByteArray& bytes = "x");
    // Cuts each path to what follows R/ and drops the order. A path that does not begin with that
    // prefix gets a "!" in front, so it cannot equal an expected name and shows up in the failure
    // text.
    QSet<QString> rels(const QStringList& paths) const;

    // Owns the tree on disk; replacing or destroying the QTemporaryDir removes the folder with its
    // content.
    QScopedPointer<QTemporaryDir> m_dir;
};

// R/ a.txt b.dat noext .hidden.txt filelink.txt -> a.txt
//    sub/ c.txt deeper/d.txt      .hid/ e.txt      link -> ../outside
// outside/ f.txt
void tst_FileEnum::init()
{
    // Deletes the previous run's tree, so what a deletion test removed cannot affect the next
    // test.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("R/sub/deeper")));
    QVERIFY(root.mkpath(QStringLiteral("R/.hid")));
    QVERIFY(root.mkpath(QStringLiteral("outside")));
    // The lengths matter: directorySize() adds up 4, 10, 2 and 3 from here, and recordFields()
    // expects 10 for b.dat.
    writeFile(QStringLiteral("R/a.txt"), "aaaa");
    writeFile(QStringLiteral("R/b.dat"), QByteArray(10, 'b'));
    writeFile(QStringLiteral("R/noext"));
    writeFile(QStringLiteral("R/.hidden.txt"));
    writeFile(QStringLiteral("R/sub/c.txt"), "cc");
    writeFile(QStringLiteral("R/sub/deeper/d.txt"), "ddd");
    writeFile(QStringLiteral("R/.hid/e.txt"));
    writeFile(QStringLiteral("outside/f.txt"));
    // One link leads to a file inside R and the other to a folder outside it, so the tests can
    // tell a listed link from an entered one.
    QVERIFY(QFile::link(path(QStringLiteral("R/a.txt")), path(QStringLiteral("R/filelink.txt"))));
    QVERIFY(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("R/link"))));
}

void tst_FileEnum::writeFile(const QString& rel, const QByteArray& bytes)
{
    QVERIFY(!WriteTestFile(path(rel), bytes).isNull());
}

QSet<QString> tst_FileEnum::rels(const QStringList& paths) const
{
    QSet<QString> out;
    const QString prefix = path(QStringLiteral("R/"));
    for (const QString& p : paths) {
        if (!p.startsWith(prefix))
            out << QStringLiteral("!") + p;
        else
            out << p.mid(prefix.size());
    }
    return out;
}

// Without a separator the text names no folder to walk, so the callback is not called and the
// result is 0, the same as for a completed walk.
void tst_FileEnum::noSeparatorListsNothing()
{
    Seen seen;
    QCOMPARE(EnumFilesEx(W(QStringLiteral("*.*")), 1, remember, &seen, 0), 0);
    QVERIFY(seen.paths.isEmpty());
}

// "*.*" wants a dot, which leaves out noext; .hidden.txt has dots but is hidden. The link to a
// file counts as a file.
void tst_FileEnum::filesOfOneFolder()
{
    PtrArray<WString> list(4, 4);
    QCOMPARE(ListFiles(W(path(QStringLiteral("R/*.*"))), 0, &list), 0);
    QCOMPARE(rels(listed(list)), (QSet<QString>{ "a.txt", "b.dat", "filelink.txt" }));
}

// A backslash before the pattern is accepted, yet the paths come back with '/', or rels() would
// mark them with "!". Neither .hid/e.txt nor link/f.txt appears although both names match.
void tst_FileEnum::recursionSkipsHiddenAndLinkedFolders()
{
    PtrArray<WString> list(4, 4);
    QCOMPARE(ListFiles(W(path(QStringLiteral("R\\*.txt"))), 1, &list), 0);
    QCOMPARE(rels(listed(list)), (QSet<QString>{ "a.txt", "filelink.txt", "sub/c.txt", "sub/deeper/d.txt" }));
}

// The pattern "*" also takes in noext, which "*.*" does not. Files of a folder must come before
// those of its subfolders, level by level.
void tst_FileEnum::ownEntriesComeBeforeSubfolders()
{
    PtrArray<WString> list(4, 4);
    ListFiles(W(path(QStringLiteral("R/*"))), 1, &list);
    const QStringList paths = listed(list);
    const int c = paths.indexOf(path(QStringLiteral("R/sub/c.txt")));
    const int d = paths.indexOf(path(QStringLiteral("R/sub/deeper/d.txt")));
    // With c known to be a real index, d > c also proves that d.txt was found, since a missing
    // entry gives -1.
    QVERIFY(c >= 0 && d > c);
    for (const QString& own : { QStringLiteral("R/a.txt"), QStringLiteral("R/noext") })
        QVERIFY(paths.indexOf(path(own)) < c);
}

// T/A and T/B must both be reported before T/A/A1; a plain depth-first walk could give A, A1, B.
// The order of A and B themselves is left open.
void tst_FileEnum::subfoldersBreadthThenDepth()
{
    QDir root(path(QStringLiteral("T")));
    QVERIFY(root.mkpath(QStringLiteral("A/A1")));
    QVERIFY(root.mkpath(QStringLiteral("B")));
    PtrArray<WString> list(4, 4);
    QCOMPARE(ListSubdirectories(W(path(QStringLiteral("T/*.*"))), 1, &list), 0);
    const QStringList paths = listed(list);
    QCOMPARE(paths.size(), 3);
    QCOMPARE(paths.last(), path(QStringLiteral("T/A/A1")));
    // Everything but the last entry, compared as a set because siblings may come in either order.
    QCOMPARE(QSet<QString>(paths.begin(), paths.end() - 1),
             (QSet<QString>{ path(QStringLiteral("T/A")), path(QStringLiteral("T/B")) }));
}

// With recurse 0 sub/deeper is absent too, as it is not a direct child of R.
void tst_FileEnum::subfoldersLeaveOutHiddenOnes()
{
    PtrArray<WString> list(4, 4);
    ListSubdirectories(W(path(QStringLiteral("R/*.txt"))), 0, &list);
    // The pattern does not filter folders; the linked folder is listed but never entered.
    QCOMPARE(rels(listed(list)), (QSet<QString>{ "sub", "link" }));
}

void tst_FileEnum::recordFields()
{
    Seen seen;
    // A full file name serves as the pattern, so exactly one record is expected.
    EnumFilesEx(W(path(QStringLiteral("R/b.dat"))), 0, remember, &seen, 0);
    QCOMPARE(seen.paths, QStringList{ path(QStringLiteral("R/b.dat")) });
    const sl_WIN32_FIND_DATA& r = seen.records.first();
    // The mask picks the normal bit 0x80 and the folder bit 0x10: the first must be set and the
    // second clear, while the other bits are not compared.
    QCOMPARE(r.dwFileAttributes & 0x90u, 0x80u);
    QCOMPARE(r.nFileSizeLow, 10u);
    QCOMPARE(r.nFileSizeHigh, 0u);
    const QDateTime written = QFileInfo(path(QStringLiteral("R/b.dat"))).lastModified();
    sl_FILETIME ft;
    // The expected time goes through the same conversion as the record, so both sides lose their
    // fractions of a second alike.
    QDateTime_to_FILETIME(&written, &ft);
    QCOMPARE(r.ftLastWriteTime.dwLowDateTime, ft.dwLowDateTime);
    QCOMPARE(r.ftLastWriteTime.dwHighDateTime, ft.dwHighDateTime);
    // The record's own name field stays empty; the callback gets the name through its path
    // argument.
    QCOMPARE(r.cFileName[0], char16_t(0));
    QCOMPARE(r.dwReserved0, 0u);

    // A last argument of 1 asks for folders in place of files, so each record has to carry the
    // folder bit.
    Seen folders;
    EnumFilesEx(W(path(QStringLiteral("R/*"))), 0, remember, &folders, 1);
    QVERIFY(!folders.records.isEmpty());
    for (const sl_WIN32_FIND_DATA& f : folders.records)
        QCOMPARE(f.dwFileAttributes & 0x10u, 0x10u);
}

// The callback's nonzero answer ends the walk after the first path, even with recursion on, and
// comes back as the result of EnumFilesEx.
void tst_FileEnum::callbackStopsEnumeration()
{
    Seen seen;
    seen.stopAfter = 1;
    QCOMPARE(EnumFilesEx(W(path(QStringLiteral("R/*"))), 1, remember, &seen, 0), 1);
    QCOMPARE(seen.paths.size(), 1);
}

// d.txt is tried with and without recursion, so only the flag can explain the different outcome.
// e.txt stays unfound even with recursion, because it lies in the hidden folder.
void tst_FileEnum::findFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("recurse");
    QTest::addColumn<QString>("expected"); // empty: not found
    QTest::newRow("own file") << "b.dat" << 0 << "R/b.dat";
    QTest::newRow("pattern") << "*.dat" << 0 << "R/b.dat";
    QTest::newRow("deep, recursive") << "d.txt" << 1 << "R/sub/deeper/d.txt";
    QTest::newRow("deep, not recursive") << "d.txt" << 0 << "";
    QTest::newRow("hidden") << "e.txt" << 1 << "";
}

void tst_FileEnum::findFile()
{
    QFETCH(QString, name);
    QFETCH(int, recurse);
    QFETCH(QString, expected);
    // The buffer starts with old text to show both outcomes: a failed search leaves it as it was,
    // and a successful one replaces it instead of appending.
    Buffer<char16_t> out(4, 4);
    const char16_t old[] = u"old";
    out.iAppend(old, 3);
    const int found = FindFile(W(path(QStringLiteral("R"))), W(name), recurse, &out);
    if (expected.isEmpty()) {
        QCOMPARE(found, 0);
        QCOMPARE(QString::fromUtf16(out.items(), int(out.count)), QStringLiteral("old"));
        return;
    }
    QCOMPARE(found, 1);
    QCOMPARE(QString::fromUtf16(out.items(), int(out.count)), path(expected)); // no terminator
    // The output buffer is optional; with null the call just answers whether such a file exists.
    QCOMPARE(FindFile(W(path(QStringLiteral("R"))), W(name), recurse, nullptr), 1);
}

void tst_FileEnum::directorySize()
{
    // a.txt 4 + b.dat 10 + filelink.txt 4 (its target) + c.txt 2 + d.txt 3
    QCOMPARE(DirectorySize(W(path(QStringLiteral("R"))), 1), 23.0);
    // The files directly in R: 4 + 10 + 4 = 18. As in the recursive sum, noext and .hidden.txt add
    // nothing.
    QCOMPARE(DirectorySize(W(path(QStringLiteral("R"))), 0), 18.0);
    // A missing folder and an empty one both give 0, so the result cannot tell them apart.
    QCOMPARE(DirectorySize(W(path(QStringLiteral("R/sub/deeper/none"))), 1), 0.0);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("empty")));
    QCOMPARE(DirectorySize(W(path(QStringLiteral("empty"))), 1), 0.0);
}

// CleanDirectory takes its folder as a wide-text stream with the terminator included. iAppend
// counts bytes here, hence the doubling: "ab" is 2 units plus the zero, 6 bytes.
static void clean(const QString& folder, int recurse, int removeFolders)
{
    BufStream dir(64, 64, BS_WIDE_TEXT);
    dir.iAppend(W(folder), (folder.size() + 1) * 2);
    CleanDirectory(&dir, recurse, removeFolders);
}

// Recursion reaches the deepest files while the folders stay. The files that survive are those a
// "*.*" listing leaves out: noext for want of a dot and .hidden.txt for being hidden.
void tst_FileEnum::cleanKeepsFoldersWhenAsked()
{
    clean(path(QStringLiteral("R")), 1, 0);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("R/a.txt"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("R/sub/deeper/d.txt"))));
    QVERIFY(QFileInfo(path(QStringLiteral("R/sub/deeper"))).isDir());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("R/noext"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("R/.hidden.txt"))));
}

// Without recursion files go from R alone. The folder bare holds nothing but a folder and is
// removed with it, whereas sub stays because files remain below it. R itself is kept.
void tst_FileEnum::cleanWithoutRecursion()
{
    QVERIFY(QDir(path(QStringLiteral("R"))).mkpath(QStringLiteral("bare/inside")));
    clean(path(QStringLiteral("R")), 0, 1);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("R/a.txt"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("R/sub/c.txt"))));
    QVERIFY(QFileInfo(path(QStringLiteral("R/sub/deeper"))).isDir());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("R/bare"))));
    QVERIFY(QFileInfo(path(QStringLiteral("R"))).isDir());
}

// outside/f.txt would match the cleaning pattern, so it survives only if the walk does not go
// through R/link. That sub has vanished shows that real folders were entered.
void tst_FileEnum::cleanNeverReachesThroughLinks()
{
    clean(path(QStringLiteral("R")), 1, 1);
    QVERIFY(QFileInfo::exists(path(QStringLiteral("outside/f.txt"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("R/sub"))));
}

// Files are removed by the same dotted pattern, so noext stays, R cannot be removed and the result
// is false. What could go, such as sub, is gone all the same.
void tst_FileEnum::removeDirectoryLeavesUndottedFiles()
{
    QVERIFY(!RemoveDirectory(W(path(QStringLiteral("R")))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("R/noext"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("R/sub"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("outside/f.txt"))));
}

// Both files under sub have a dot in their names, so nothing holds the folder back and the result
// is true.
void tst_FileEnum::removeDirectoryOfDottedTree()
{
    const QString sub = path(QStringLiteral("R/sub"));
    QVERIFY(RemoveDirectory(W(sub)));
    QVERIFY(!QFileInfo::exists(sub));
}

// Unlike RemoveDirectory, this one also takes noext and the hidden entries, so R itself can go.
void tst_FileEnum::removeDirRecursivelyRemovesEverything()
{
    QVERIFY(RemoveDirRecursively(path(QStringLiteral("R"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("R"))));
}

// The link inside R is deleted as an entry of its own; the folder it leads to keeps its file.
void tst_FileEnum::removeDirRecursivelyKeepsLinkTargets()
{
    QVERIFY(RemoveDirRecursively(path(QStringLiteral("R"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("outside/f.txt"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("outside"))));
}

// A folder that is not there counts as success, as there is nothing left to remove.
void tst_FileEnum::removeDirRecursivelyOfMissingFolder()
{
    QVERIFY(RemoveDirRecursively(path(QStringLiteral("missing"))));
}

// Supplies main() with a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code that moc generates for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(tst_FileEnum)
#include "tst_fileenum.moc"
