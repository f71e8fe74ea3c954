/*
 * Checks removeFolder and cpDir against real files on disk. Before a test, init makes a new
 * temporary directory holding an "outside" tree, and cleanup deletes it again, so a test may
 * change whatever it likes below m_dir. A test builds what it needs there, calls one helper, and
 * then compares the result and what is left on disk. The "outside" files are what planted links
 * point at, so their survival shows that a helper did not work through a link.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "model/pxfolderhelpers.h"

static void writeFile(const QString &path, const QByteArray &data = "x")
{
    QFile f(path);
    // QVERIFY returns from this function alone when it fails: the test is marked as failed, but
    // the caller's next lines still run.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class tst_PxFolderHelpers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void removeFolderDeletesEverything();
    void removeFolderOfMissingFolder();
    void removeFolderNeverFollowsLinksOutside();
    void removeFolderOfLinkRemovesOnlyLink();
    void cpDirReplacesDestination();
    void cpDirSkipsHiddenEntries();
    void cpDirSkipsLinksOutside();
    void cpDirOfEmptySource();
    void cpDirWithoutDestinationParent();

private:
    QString path(const QString &relative) const { return m_dir->path() + "/" + relative; }
    // A tree with a visible file, a hidden file, a hidden folder and a nested folder.
    void makeTree(const QString &root);

    // Owned. Deleting it in cleanup also removes the folder from disk.
    QTemporaryDir *m_dir = nullptr;
};

void tst_PxFolderHelpers::init()
{
    m_dir = new QTemporaryDir;
    // mkpath makes both levels at once. They must exist before writeFile, since QFile creates no
    // folders.
    QDir(m_dir->path()).mkpath("outside/inner");
    writeFile(path("outside/keep.txt"));
    writeFile(path("outside/inner/keep.txt"));
}

void tst_PxFolderHelpers::cleanup()
{
    delete m_dir;
}

void tst_PxFolderHelpers::makeTree(const QString &root)
{
    QDir(m_dir->path()).mkpath(root + "/sub/deeper");
    QDir(m_dir->path()).mkpath(root + "/.hiddenDir");
    writeFile(path(root + "/a.txt"), "alpha");
    writeFile(path(root + "/.hidden"));
    writeFile(path(root + "/sub/b.txt"), "beta");
    writeFile(path(root + "/sub/deeper/c.txt"));
    writeFile(path(root + "/.hiddenDir/d.txt"));
}

void tst_PxFolderHelpers::removeFolderDeletesEverything()
{
    makeTree("tree");
    QDir tree(path("tree"));
    // The tree has hidden and nested entries, and a folder must be empty before it can go, so 0
    // needs these removed too.
    QCOMPARE(removeFolder(tree), 0);
    QVERIFY(!QFileInfo::exists(path("tree")));
}

void tst_PxFolderHelpers::removeFolderOfMissingFolder()
{
    QDir missing(path("missing"));
    // A folder that is not there gives 1, unlike the 0 of a removal that worked.
    QCOMPARE(removeFolder(missing), 1);
    QVERIFY(QFileInfo::exists(path("outside/keep.txt")));
}

void tst_PxFolderHelpers::removeFolderNeverFollowsLinksOutside()
{
    makeTree("tree");
    QVERIFY(QFile::link(path("outside"), path("tree/sub/linkToDir")));
    QVERIFY(QFile::link(path("outside/keep.txt"), path("tree/linkToFile")));
    // An existence check follows links and says false for this one, so code that asked first would
    // leave it behind and the folder could not be removed.
    QVERIFY(QFile::link(path("nowhere"), path("tree/dangling")));
    QDir tree(path("tree"));
    QCOMPARE(removeFolder(tree), 0);
    QVERIFY(!QFileInfo::exists(path("tree")));
    QVERIFY(QFileInfo::exists(path("outside/keep.txt")));
    QVERIFY(QFileInfo::exists(path("outside/inner/keep.txt")));
}

void tst_PxFolderHelpers::removeFolderOfLinkRemovesOnlyLink()
{
    QVERIFY(QFile::link(path("outside"), path("link")));
    QDir link(path("link"));
    QCOMPARE(removeFolder(link), 0);
    // exists() would judge the target, so the path itself is asked whether it is still a link.
    QVERIFY(!QFileInfo(path("link")).isSymLink());
    QVERIFY(QFileInfo::exists(path("outside/inner/keep.txt")));
}

void tst_PxFolderHelpers::cpDirReplacesDestination()
{
    makeTree("src");
    // The source has neither "old" nor "stale.txt", so a copy that merged into the destination
    // would leave them behind.
    QDir(m_dir->path()).mkpath("dst/old");
    writeFile(path("dst/stale.txt"));
    QVERIFY(cpDir(path("src"), path("dst")));
    QVERIFY(!QFileInfo::exists(path("dst/stale.txt")));
    QVERIFY(!QFileInfo::exists(path("dst/old")));
    QFile copied(path("dst/sub/b.txt"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("beta"));
    QVERIFY(QFileInfo::exists(path("dst/sub/deeper/c.txt")));
}

void tst_PxFolderHelpers::cpDirSkipsHiddenEntries()
{
    makeTree("src");
    QVERIFY(cpDir(path("src"), path("dst")));
    QVERIFY(QFileInfo::exists(path("dst/a.txt")));
    QVERIFY(!QFileInfo::exists(path("dst/.hidden")));
    QVERIFY(!QFileInfo::exists(path("dst/.hiddenDir")));
}

void tst_PxFolderHelpers::cpDirSkipsLinksOutside()
{
    makeTree("src");
    QVERIFY(QFile::link(path("outside"), path("src/linkToDir")));
    QVERIFY(QFile::link(path("outside/keep.txt"), path("src/linkToFile")));
    // A destination that is a link to a folder outside is replaced, not emptied through.
    QVERIFY(QFile::link(path("outside"), path("dst")));
    QVERIFY(cpDir(path("src"), path("dst")));
    QVERIFY(QFileInfo(path("dst")).isDir() && !QFileInfo(path("dst")).isSymLink());
    // Both targets exist, so exists() would be true for a copied link as well as for a copied file
    // or folder. False means nothing was written under the name.
    QVERIFY(!QFileInfo::exists(path("dst/linkToDir")));
    QVERIFY(!QFileInfo::exists(path("dst/linkToFile")));
    QVERIFY(QFileInfo::exists(path("dst/a.txt")));
    QVERIFY(QFileInfo::exists(path("outside/keep.txt")));
    QVERIFY(QFileInfo::exists(path("outside/inner/keep.txt")));
}

void tst_PxFolderHelpers::cpDirOfEmptySource()
{
    QDir(m_dir->path()).mkdir("empty");
    QVERIFY(cpDir(path("empty"), path("dst")));
    QVERIFY(QDir(path("dst")).exists());
    // Hidden is added to isEmpty's default filter, which would overlook a hidden leftover.
    QVERIFY(QDir(path("dst")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void tst_PxFolderHelpers::cpDirWithoutDestinationParent()
{
    makeTree("src");
    // The destination's parent has to exist: the copy fails and creates none of the missing
    // levels.
    QVERIFY(!cpDir(path("src"), path("no/parent/dst")));
    QVERIFY(!QFileInfo::exists(path("no")));
}

QTEST_GUILESS_MAIN(tst_PxFolderHelpers)
#include "tst_pxfolderhelpers.moc"
