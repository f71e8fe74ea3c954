/*
 * Checks a list widget that browses folders, using small trees built in temporary directories.
 * Tests point the widget at a folder, change filters or send a double click, then compare the row
 * titles, the current folder and the signals it emits. When there is no folder to show, the widget
 * falls back to a top level listing the drives, and several tests check the ways into that state.
 * The tests keep no shared data, so they can run in any order.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "pxfilesystemitem.h"
#include "pxfilesystemwidget.h"

// A small tree: folders "sub.txt", "b_dir", ".hidden_dir"; files "a.png",
// "b.txt", ".hidden.png".
static bool makeTree(const QString &root)
{
    // The folder sub.txt has a name like a file, which shows whether rows are sorted and filtered
    // by type rather than by name.
    QDir dir(root);
    bool ok = dir.mkdir(QStringLiteral("sub.txt")) && dir.mkdir(QStringLiteral("b_dir"))
              && dir.mkdir(QStringLiteral(".hidden_dir"));
    for (const char *name : {"a.png", "b.txt", ".hidden.png"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        // The old value of ok comes last, so each file is still attempted after a failure, while
        // an earlier false is kept. The file is closed when it goes out of scope at the end of
        // each pass.
        ok = file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1 && ok;
    }
    return ok;
}

// Titles in display order, so comparing the list also checks the sorting.
static QStringList rowTitles(const QListWidget &list)
{
    QStringList titles;
    for (int i = 0; i < list.count(); ++i)
        titles << list.item(i)->text();
    return titles;
}

// The expected top level comes from the widget's own driveList(), since the drives differ between
// machines.
static QStringList drivePaths()
{
    QStringList paths;
    for (const QFileInfo &drive : PxFilesystemWidget::driveList())
        paths << drive.absoluteFilePath();
    return paths;
}

class tst_PxFilesystemWidget : public QObject
{
    Q_OBJECT
private slots:
    void titles_data();
    void titles();
    void startsInWorkingFolder();
    void listing_data();
    void listing();
    void rowsUseBoldRebuildFont();
    void rebuildEmitsTwice();
    void topLevelForNoFolder_data();
    void topLevelForNoFolder();
    void topLevelShowsRootAndHome();
    void upGoesToParentThenTopLevel();
    void upOnTopLevelDoesNothing();
    void doubleClickFileKeepsListing();
    void doubleClickFolderEntersAfterSignal();
    void newDirOnlyAsks();
};

// A title is the full file name. Extensions, inner dots and a leading dot all stay, for folders as
// well as files.
void tst_PxFilesystemWidget::titles_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("title");
    QTest::newRow("file") << "report.final.pxf" << false << "report.final.pxf";
    QTest::newRow("plain folder") << "lessons" << true << "lessons";
    QTest::newRow("dotted folder") << "a.b.c" << true << "a.b.c";
    QTest::newRow("hidden folder") << ".git" << true << ".git";
    QTest::newRow("hidden file") << ".profile" << false << ".profile";
}

void tst_PxFilesystemWidget::titles()
{
    QFETCH(QString, relative);
    QFETCH(bool, folder);
    QFETCH(QString, title);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(relative);
    if (folder) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // Opening for writing creates the empty file, so the entry exists before the item looks at
        // it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QListWidget view;
    // Passing the list to the constructor inserts the row, and the list then owns and deletes it;
    // no separate addItem() is needed, as the count of 1 confirms.
    auto *row = new PxFilesystemItem(QFileInfo(path), &view);
    QCOMPARE(row->text(), title);
    QCOMPARE(row->fileInfo().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(view.count(), 1);
    const QFont font = row->font();
    // This is the font of an item built on its own. Rows built by the browser get another one, see
    // rowsUseBoldRebuildFont().
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    QCOMPARE(font.pointSize(), 10);
    QVERIFY(!font.bold());
    QVERIFY(!row->icon().isNull());
}

void tst_PxFilesystemWidget::startsInWorkingFolder()
{
    QTemporaryDir tmp;
    QVERIFY(makeTree(tmp.path()));
    // The working folder belongs to the whole process. The browser reads it while being
    // constructed, so it is switched just for that moment and put back before any check can leave
    // the function.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    PxFilesystemWidget browser;
    QDir::setCurrent(previous);
    QCOMPARE(browser.curDir().absoluteFilePath(), QFileInfo(tmp.path()).absoluteFilePath());
    // Three folders and three files: hidden entries are listed until other filters are set.
    QCOMPARE(browser.count(), 6);
}

void tst_PxFilesystemWidget::listing_data()
{
    // Filter flags travel as an int and are turned back into QDir::Filters in listing().
    QTest::addColumn<int>("filters");
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QStringList>("rows");
    const int initial = int(QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::NoDot
                            | QDir::NoDotDot);
    const int fileModes = int(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDot | QDir::NoDotDot);
    // Has neither Files nor Hidden, so just the two visible folders can appear.
    const int folderMode = int(QDir::AllDirs | QDir::Drives | QDir::NoDot | QDir::NoDotDot);
    // Folders come before files, and each group is sorted by name, with the dotted names first.
    QTest::newRow("initial: hidden entries too")
        << initial << QStringList()
        << QStringList{".hidden_dir", "b_dir", "sub.txt", ".hidden.png", "a.png", "b.txt"};
    // QDir::Dirs alone would apply the pattern to folders too. They must stay listed, or the user
    // could not walk through folders while a file type is selected.
    QTest::newRow("png filter: folders whatever the pattern")
        << initial << QStringList{"*.png"}
        << QStringList{".hidden_dir", "b_dir", "sub.txt", ".hidden.png", "a.png"};
    QTest::newRow("open and save modes: no hidden entries")
        << fileModes << QStringList{"*.png"} << QStringList{"b_dir", "sub.txt", "a.png"};
    QTest::newRow("folder mode: folders only")
        << folderMode << QStringList{"*.png"} << QStringList{"b_dir", "sub.txt"};
    // With no matching file, the folders still remain, so the list is not empty.
    QTest::newRow("pattern matching nothing") << fileModes << QStringList{"*.svg"}
                                              << QStringList{"b_dir", "sub.txt"};
}

void tst_PxFilesystemWidget::listing()
{
    QFETCH(int, filters);
    QFETCH(QStringList, patterns);
    QFETCH(QStringList, rows);
    QTemporaryDir tmp;
    QVERIFY(makeTree(tmp.path()));
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo(tmp.path()));
    browser.setFilters(QDir::Filters(filters));
    // rebuildList() is not called here: setting the name filters rebuilds the rows, as
    // rebuildEmitsTwice() also counts.
    browser.setNameFilters(patterns);
    QCOMPARE(rowTitles(browser), rows);
}

void tst_PxFilesystemWidget::rowsUseBoldRebuildFont()
{
    QTemporaryDir tmp;
    QVERIFY(makeTree(tmp.path()));
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo(tmp.path()));
    QVERIFY(browser.count() > 0);
    const QFont font = browser.item(0)->font();
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    // Browser rows have weight 75 and follow the point size of the list, unlike the plain 10 point
    // font of a lone item in titles().
    QCOMPARE(font.weight(), 75);
    QCOMPARE(font.pointSize(), browser.font().pointSize());
}

void tst_PxFilesystemWidget::rebuildEmitsTwice()
{
    QTemporaryDir tmp;
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo(tmp.path()));
    // The spy is attached after setCurrentDir(), so the signals from that first listing are not
    // counted.
    QSignalSpy spy(&browser, &PxFilesystemWidget::rebuildListCompleat);
    browser.rebuildList();
    // One rebuild sends the signal twice with the same path, so connected slots must cope with a
    // repeat.
    QCOMPARE(spy.count(), 2);
    const QString expected = QFileInfo(tmp.path()).absoluteFilePath();
    QCOMPARE(spy.at(0).at(0).toString(), expected);
    QCOMPARE(spy.at(1).at(0).toString(), expected);
    browser.setNameFilters({QStringLiteral("*.png")});
    // Changing the name filters causes one more rebuild, which brings the total from 2 to 4.
    QCOMPARE(spy.count(), 4);
}

// Three inputs that are not an existing folder. The first does exist, but as a file, so a check
// for existence alone would not send it to the top level.
void tst_PxFilesystemWidget::topLevelForNoFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("a file") << "file.txt";
    QTest::newRow("a missing folder") << "missing/deeper";
    QTest::newRow("empty path") << "";
}

void tst_PxFilesystemWidget::topLevelForNoFolder()
{
    QFETCH(QString, relative);
    QTemporaryDir tmp;
    QFile file(tmp.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    PxFilesystemWidget browser;
    QSignalSpy spy(&browser, &PxFilesystemWidget::rebuildListCompleat);
    // The empty row needs its own branch, because filePath() with an empty name would give the
    // temporary folder itself, which exists.
    browser.setCurrentDir(QFileInfo(relative.isEmpty() ? QString() : tmp.filePath(relative)));
    QVERIFY(!browser.curDir().exists());
    QCOMPARE(spy.count(), 2);
    // The path must be a null string, not merely an empty one; this is how listeners can recognise
    // the top level.
    QVERIFY(spy.at(0).at(0).toString().isNull());
    QVERIFY(spy.at(1).at(0).toString().isNull());
    QCOMPARE(rowTitles(browser), drivePaths());
}

void tst_PxFilesystemWidget::topLevelShowsRootAndHome()
{
    const QStringList paths = drivePaths();
    // The root path comes first, which ties this test to systems with a single / root.
    QCOMPARE(paths.first(), QStringLiteral("/"));
    QVERIFY(paths.contains(QFileInfo(QDir::homePath()).absoluteFilePath()));
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo());
    QCOMPARE(rowTitles(browser), paths);
    // Every top level row must be a folder, so that a double click can enter it. The cast relies
    // on the browser filling itself with PxFilesystemItem rows.
    for (int i = 0; i < browser.count(); ++i)
        QVERIFY(static_cast<PxFilesystemItem *>(browser.item(i))->fileInfo().isDir());
}

void tst_PxFilesystemWidget::upGoesToParentThenTopLevel()
{
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("x")));
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo(tmp.filePath(QStringLiteral("x"))));
    browser.upToDir();
    QCOMPARE(browser.curDir().absoluteFilePath(), QFileInfo(tmp.path()).absoluteFilePath());
    // The root has no parent, so going up from it leads to the top level instead of staying at /.
    browser.setCurrentDir(QFileInfo(QStringLiteral("/")));
    QCOMPARE(browser.curDir().absoluteFilePath(), QStringLiteral("/"));
    browser.upToDir();
    QVERIFY(!browser.curDir().exists());
    QCOMPARE(rowTitles(browser), drivePaths());
}

// The top level is the end of the way up. A further call must not even rebuild the list, hence no
// signal at all.
void tst_PxFilesystemWidget::upOnTopLevelDoesNothing()
{
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo());
    QSignalSpy spy(&browser, &PxFilesystemWidget::rebuildListCompleat);
    browser.upToDir();
    QCOMPARE(spy.count(), 0);
    QVERIFY(!browser.curDir().exists());
}

void tst_PxFilesystemWidget::doubleClickFileKeepsListing()
{
    QTemporaryDir tmp;
    QVERIFY(makeTree(tmp.path()));
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo(tmp.path()));
    QSignalSpy clicks(&browser, &PxFilesystemWidget::pxItemDoubleClicked);
    QSignalSpy rebuilds(&browser, &PxFilesystemWidget::rebuildListCompleat);
    const QList<QListWidgetItem *> found = browser.findItems(QStringLiteral("a.png"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // The inherited signal is emitted directly, which triggers the browser's own handling without
    // needing a visible window or mouse positions.
    emit browser.itemDoubleClicked(found.first());
    QCOMPARE(clicks.count(), 1);
    // A double click on a file is reported but leaves the folder and the rows as they were.
    QCOMPARE(rebuilds.count(), 0);
    QCOMPARE(browser.curDir().absoluteFilePath(), QFileInfo(tmp.path()).absoluteFilePath());
}

void tst_PxFilesystemWidget::doubleClickFolderEntersAfterSignal()
{
    QTemporaryDir tmp;
    QVERIFY(makeTree(tmp.path()));
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo(tmp.path()));
    // Both signals write into one list, so their relative order can be checked, which two separate
    // spies would not show.
    QStringList events;
    // The text is copied inside the slot, while the item still exists; entering the folder
    // replaces the rows.
    connect(&browser, &PxFilesystemWidget::pxItemDoubleClicked, this,
            [&events](QListWidgetItem *item) { events << QStringLiteral("click ") + item->text(); });
    connect(&browser, &PxFilesystemWidget::rebuildListCompleat, this,
            [&events](const QString &dir) { events << QStringLiteral("rebuild ") + QFileInfo(dir).fileName(); });
    emit browser.itemDoubleClicked(browser.findItems(QStringLiteral("sub.txt"), Qt::MatchExactly).first());
    // The click is reported before the folder is entered. The rebuild entry appears twice because
    // each rebuild emits its signal twice.
    QCOMPARE(events, (QStringList{"click sub.txt", "rebuild sub.txt", "rebuild sub.txt"}));
    QCOMPARE(browser.curDir().absoluteFilePath(), QFileInfo(tmp.filePath(QStringLiteral("sub.txt"))).absoluteFilePath());
    // The folder sub.txt is empty, so no row of the old listing may remain.
    QCOMPARE(browser.count(), 0);
}

// newDir() only emits a request. Creating the folder is left to whoever is connected, and with
// just a spy attached the directory stays empty.
void tst_PxFilesystemWidget::newDirOnlyAsks()
{
    QTemporaryDir tmp;
    PxFilesystemWidget browser;
    browser.setCurrentDir(QFileInfo(tmp.path()));
    QSignalSpy spy(&browser, &PxFilesystemWidget::newDirCreate);
    browser.newDir();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
}

QTEST_MAIN(tst_PxFilesystemWidget)
#include "tst_pxfilesystemwidget.moc"
