/*
 * Checks the path functions, which work on zero-terminated wide text and accept both '/' and '\\'
 * as separators. Most tests are tables: a data function lists inputs with expected results, and
 * the slot of the same name runs once per row. Output buffers often start with old content, which
 * shows whether a call replaces it or leaves it alone. Just one test creates files, because
 * whether two spellings that differ in case are one path depends on the disk.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "bufstream.h"
#include "pathutils.h"
#include "wstring.h"
#include "testhelpers.h"

class tst_PathUtils : public QObject
{
    Q_OBJECT

private slots:
    void separators_data();
    void separators();
    void setQPath_data();
    void setQPath();
    void extension_data();
    void extension();
    void extensionWithinFirstUnits();
    void sections_data();
    void sections();
    void samePath_data();
    void samePath();
    void samePathCaseOnlyDiffersOnDisk();
    void relativeToAbsolute_data();
    void relativeToAbsolute();
    void copyDirectoryPath_data();
    void copyDirectoryPath();
    void docName_data();
    void docName();
};

// Positions count from 0, and -1 stands for a null result. In the mixed row '/' is at 1 and the
// backslash at 3, so the two searches give different answers; with a single separator they agree.
void tst_PathUtils::separators_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("leftKind");
    QTest::addColumn<QString>("rightKind");
    QTest::newRow("empty") << "" << -1 << -1 << "" << "";
    QTest::newRow("no separator") << "name.txt" << -1 << -1 << "" << "";
    QTest::newRow("mixed") << "a/b\\c" << 1 << 3 << "/" << "\\";
    QTest::newRow("root only") << "/" << 0 << 0 << "/" << "/";
    QTest::newRow("trailing") << "\\dir\\" << 0 << 4 << "\\" << "\\";
}

void tst_PathUtils::separators()
{
    QFETCH(QString, path);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(QString, leftKind);
    QFETCH(QString, rightKind);
    // A value that is no separator, so a kind the function did not fill in would fail the
    // comparison.
    char16_t kind = u'?';
    char16_t* l = find_path_separatorL(W(path), &kind);
    QCOMPARE(l ? int(l - W(path)) : -1, left);
    if (l)
        QCOMPARE(QString(QChar(kind)), leftKind);
    kind = u'?';
    char16_t* r = find_path_separatorR(W(path), &kind);
    QCOMPARE(r ? int(r - W(path)) : -1, right);
    if (r)
        QCOMPARE(QString(QChar(kind)), rightKind);
    // The kind is optional; passing null must not change the position found.
    QCOMPARE(find_path_separatorR(W(path), nullptr), r);
}

// n limits how many units are taken and -1 takes all. With 4, the text a\\bc\\d gives its first
// four units a, \\, b, c, hence "a/bc"; 0 gives empty text.
void tst_PathUtils::setQPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("backslashes turned") << "C:\\a\\b/c" << -1 << "C:/a/b/c";
    QTest::newRow("first units") << "a\\bc\\d" << 4 << "a/bc";
    QTest::newRow("nothing") << "abc" << 0 << "";
}

void tst_PathUtils::setQPath()
{
    QFETCH(QString, path);
    QFETCH(int, n);
    QFETCH(QString, expected);
    // Old text shows that the result replaces the string and is not added to it.
    QString out = QStringLiteral("old");
    SetQPath(&out, W(path), n);
    QCOMPARE(out, expected);
}

// The extension starts at the leftmost dot after the last separator, so a.b.c gives .b.c and a dot
// in a folder name does not count. A lone trailing dot is still an extension, while a null
// expected string means none is found.
void tst_PathUtils::extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // null: no extension
    QTest::newRow("dot file is all extension") << ".profile" << ".profile";
    QTest::newRow("dot in folder only") << "dir.old/file" << QString();
    QTest::newRow("leftmost dot of last part") << "a.b.c" << ".b.c";
    QTest::newRow("archive") << "C:\\x.y\\pack.tar.gz" << ".tar.gz";
    QTest::newRow("plain") << "/home/u/page.html" << ".html";
    QTest::newRow("trailing dot") << "name." << ".";
    QTest::newRow("empty") << "" << QString();
}

void tst_PathUtils::extension()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    Buffer<char16_t> ext(4, 4);
    const char16_t keep[] = u"kept";
    // Five units, so the terminator is stored too and the buffer can be read as plain text if the
    // call leaves it alone.
    ext.iAppend(keep, 5);
    char16_t* found = GetFileExtension(&ext, W(path), -1);
    if (expected.isNull()) {
        QVERIFY(!found);
        QCOMPARE(Q(ext.items()), QStringLiteral("kept")); // untouched
        return;
    }
    QVERIFY(found);
    QCOMPARE(Q(found), expected);
    // The stored extension includes its terminator: ".html" makes a count of 6.
    QCOMPARE(int(ext.count), expected.size() + 1);
    QCOMPARE(Q(ext.items()), expected);
    // A length of 0 leaves no unit to search, so the result is null even for paths that have an
    // extension. The buffer may be null as well.
    QVERIFY(!GetFileExtension(nullptr, W(path), 0));
}

// Limited to 5 units the function sees "a.txt" and finds the dot at index 1. Over the whole text
// the last part would be "more", which has no extension.
void tst_PathUtils::extensionWithinFirstUnits()
{
    const QString path = QStringLiteral("a.txt/more");
    Buffer<char16_t> ext(4, 4);
    char16_t* found = GetFileExtension(&ext, W(path), 5);
    QVERIFY(found);
    // The result points into the caller's path, not into the buffer.
    QCOMPARE(int(found - W(path)), 1);
    QCOMPARE(Q(ext.items()), QStringLiteral(".txt"));
}

// The last part is split at its first dot, so x.tar.gz gives "x" and ".tar.gz", while the dot in
// folder v1.2 stays. A leading separator yields an empty first section, which keeps an absolute
// path distinct from a relative one.
void tst_PathUtils::sections_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("ext");
    QTest::newRow("relative") << "docs/course/page.html" << QStringList{ "docs", "course", "page" } << ".html";
    QTest::newRow("backslashes") << "a\\b\\c" << QStringList{ "a", "b", "c" } << "";
    QTest::newRow("absolute starts empty") << "/abs/x.tar.gz" << QStringList{ "", "abs", "x" } << ".tar.gz";
    QTest::newRow("dotted folder") << "v1.2/readme" << QStringList{ "v1.2", "readme" } << "";
    QTest::newRow("single name") << "name.txt" << QStringList{ "name" } << ".txt";
}

void tst_PathUtils::sections()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    QFETCH(QString, ext);
    PtrArray<WString> parts(2, 2);
    Buffer<char16_t> extension(2, 2);
    BreakPathRestToSections(W(path), &parts, &extension);
    QStringList got;
    for (int i = 0; i < int(parts.count); ++i)
        got << Q(parts[i]->str);
    QCOMPARE(got, expected);
    // Without an extension the buffer stays empty and has no terminator to stop at, so its text is
    // read only when count is not zero.
    QCOMPARE(extension.count ? Q(extension.items()) : QString(""), ext);
}

// Either separator matches the other, but a separator does not match another character, and a
// final separator makes the paths differ. Spellings that differ in case are not taken as equal
// when neither file exists.
void tst_PathUtils::samePath_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("same");
    QTest::newRow("identical") << "/tmp/x.txt" << "/tmp/x.txt" << 1;
    QTest::newRow("either separator") << "C:\\Data\\x" << "C:/Data/x" << 1;
    QTest::newRow("both empty") << "" << "" << 1;
    QTest::newRow("different lengths") << "/tmp/x" << "/tmp/x/" << 0;
    QTest::newRow("different names") << "/tmp/a" << "/tmp/b" << 0;
    QTest::newRow("separator against letter") << "a/b" << "a.b" << 0;
    QTest::newRow("case differs, no such file") << "/nonexistent-px/Data/x" << "/nonexistent-px/data/X" << 0;
}

void tst_PathUtils::samePath()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, same);
    QCOMPARE(SamePath(W(a), W(b)), same);
    // The answer must not depend on the order of the arguments.
    QCOMPARE(SamePath(W(b), W(a)), same);
}

void tst_PathUtils::samePathCaseOnlyDiffersOnDisk()
{
    // On a case-sensitive file system two spellings are two files.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lower = dir.filePath(QStringLiteral("name.txt"));
    const QString upper = dir.filePath(QStringLiteral("NAME.txt"));
    QFile f1(lower), f2(upper);
    QVERIFY(f1.open(QIODevice::WriteOnly));
    QVERIFY(f2.open(QIODevice::WriteOnly));
    f1.close();
    f2.close();
    // Both spellings exist here as separate files, so they are two paths.
    QCOMPARE(SamePath(W(lower), W(upper)), 0);
    QVERIFY(QFile::remove(upper));
    // With one of the two gone they cannot be the same file.
    QCOMPARE(SamePath(W(lower), W(upper)), 0);
    // Where both spellings reach one file (as on a case-insensitive mount) they are one path.
    QCOMPARE(::link(QFile::encodeName(lower).constData(), QFile::encodeName(upper).constData()), 0);
    // The hard link gives one file both names, which imitates a case-insensitive mount on a
    // case-sensitive disk.
    QCOMPARE(SamePath(W(lower), W(upper)), 1);
}

// The base loses its file name first, then each ".." takes away one more folder:
// /srv/a/b/index.htm with two climbs leaves /srv, giving /srv/top.css. A relative path without an
// extension takes that of the base, as pic becomes pic.html. Climbing past the first part fails,
// and so does a base without a separator.
void tst_PathUtils::relativeToAbsolute_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("rel");
    QTest::addColumn<int>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up one, extension of base") << "C:/docs/course/page.html" << "../img/pic" << 1
                                               << "C:/docs/img/pic.html";
    QTest::newRow("same folder") << "C:/a/b.txt" << "c.png" << 1 << "C:/a/c.png";
    QTest::newRow("above the base") << "C:/b.txt" << "../x" << 0 << "";
    QTest::newRow("linux root") << "/home/u/page.html" << "img/a.png" << 1 << "/home/u/img/a.png";
    QTest::newRow("backslash climb") << "/srv/a/b/index.htm" << "..\\..\\top.css" << 1 << "/srv/top.css";
    QTest::newRow("trailing spaces dropped") << "/srv/a/p.html" << "x.png   " << 1 << "/srv/a/x.png";
    QTest::newRow("base without extension") << "/srv/a/readme" << "notes" << 1 << "/srv/a/notes";
    QTest::newRow("base without separator") << "page.html" << "x.png" << 0 << "";
}

void tst_PathUtils::relativeToAbsolute()
{
    QFETCH(QString, base);
    QFETCH(QString, rel);
    QFETCH(int, ok);
    QFETCH(QString, expected);
    Buffer<char16_t> path(8, 8);
    // The buffer is both input and output: it enters with the relative path and leaves with the
    // absolute one.
    path.iAppend(W(rel), rel.size() + 1); // with its terminator, as callers pass it
    QCOMPARE(RelativePathToAbsolutePath(&path, W(base)), ok);
    if (!ok) {
        // Failure empties the buffer, so the relative path is lost and a caller that still needs
        // it has to keep a copy.
        QCOMPARE(int(path.count), 0);
        return;
    }
    QCOMPARE(int(path.count), expected.size() + 1);
    QCOMPARE(path[int(path.count) - 1], char16_t(0));
    QCOMPARE(Q(path.items()), expected);
}

// The flag decides whether a separator stands at the end of the folder. One is added as '/' when
// missing, an existing one is kept as it is, and no more than one is removed, so /x// becomes /x/.
// The tail is then attached directly, which turns /x and y into /xy when the flag is 0.
void tst_PathUtils::copyDirectoryPath_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<int>("withSeparator");
    QTest::addColumn<QString>("tail"); // null: none
    QTest::addColumn<QString>("expected");
    QTest::newRow("separator removed") << "C:/a/" << 0 << QString() << "C:/a";
    QTest::newRow("separator added, tail") << "C:/a" << 1 << "b" << "C:/a/b";
    QTest::newRow("own separator kept") << "C:\\a\\" << 1 << QString() << "C:\\a\\";
    QTest::newRow("only one removed") << "/x//" << 0 << QString() << "/x/";
    QTest::newRow("inner separators unchanged") << "a\\b" << 1 << "c.txt" << "a\\b/c.txt";
    QTest::newRow("none wanted, none there") << "/x" << 0 << "y" << "/xy";
}

void tst_PathUtils::copyDirectoryPath()
{
    QFETCH(QString, dir);
    QFETCH(int, withSeparator);
    QFETCH(QString, tail);
    QFETCH(QString, expected);
    char16_t* r = CopyDirectoryPath(dir, withSeparator, tail.isNull() ? nullptr : W(tail));
    QVERIFY(r);
    QCOMPARE(Q(r), expected);
    // The result is a new array that belongs to the caller, to be freed with delete[].
    delete[] r;
    // A null folder string gives a null result even though a separator was asked for.
    QVERIFY(!CopyDirectoryPath(QString(), 1, nullptr));
}

// The name runs from after the last separator to the first dot, so archive.tar.gz gives "archive"
// and not "archive.tar".
void tst_PathUtils::docName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first dot ends it") << "/x/y/archive.tar.gz" << "archive";
    QTest::newRow("backslashes") << "C:\\dir\\file.txt" << "file";
    QTest::newRow("no dot") << "folder/readme" << "readme";
    QTest::newRow("bare") << "notes.md" << "notes";
}

void tst_PathUtils::docName()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The returned WString is the caller's to delete.
    WString* name = DocName(W(path));
    QCOMPARE(Q(name->str), expected);
    delete name;
}

// Runs without an application object, which these text functions and the few file calls do not
// need.
QTEST_APPLESS_MAIN(tst_PathUtils)
#include "tst_pathutils.moc"
