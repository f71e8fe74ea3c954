/*
 * Drives the open, save and choose-folder dialog as a user would and checks the path it gives
 * back. Its getter calls do not return until the dialog ends, so a test first hands a callback to
 * a modal driver, then makes the call; the callback selects rows, types and clicks, and notes what
 * it sees in locals that are compared after the call returns. Static helpers for filter texts and
 * picture placement are tested through data tables without a dialog. Qt Test runs init() and
 * cleanup() around each data row, so a test may change the folder tree freely.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include "pxfilesystemitem.h"
#include "pxfilesystemwidget.h"
#include "pxmodaldriver.h"
#include "pxscreenshot.h"
#include "pxopensavefiledlg.h"
#include "pxpicturefixtures.h"
#include "pxpreviewftrame.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxwidgetchecks.h"

// Class name by which a driver recognises the dialog under test. Message, question and input boxes
// are awaited under their own class names, so several drivers can be waiting during one test.
static const char dialogClass[] = "PxOpenSaveFileDlg";

// Gives true when the file opened and took all the bytes. An existing file is truncated, and the
// QFile destructor closes and flushes it on return, so the content is there for the dialog to
// read.
static bool writeFile(const QString &path, const QByteArray &data = QByteArray("x"))
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Folders "my.docs" and "sub"; files "a.png", "b.txt", "c.b", "exists.pxf".
static bool makeTree(const QString &root)
{
    QDir dir(root);
    // mkdir() fails for a folder that already exists, so this needs an empty root, and the chain
    // stops at the first failure. The dot in "my.docs" matters: openFolderNameInFull checks that
    // the part after it is not lost.
    return dir.mkdir(QStringLiteral("my.docs")) && dir.mkdir(QStringLiteral("sub"))
           && writeFile(dir.filePath(QStringLiteral("a.png"))) && writeFile(dir.filePath(QStringLiteral("b.txt")))
           && writeFile(dir.filePath(QStringLiteral("c.b")))
           && writeFile(dir.filePath(QStringLiteral("exists.pxf")), "old");
}

// Searches the dialog's children at any depth by type; gives null when there is none, which the
// callers do not check.
static PxFilesystemWidget *browserOf(QWidget *dialog)
{
    return dialog->findChild<PxFilesystemWidget *>();
}

// Goes through the frames with dynamic_cast, which looks at the C++ type and so does not need the
// preview class to have a meta-object of its own. Gives null when no frame matches.
static PxPreviewFtrame *previewOf(QWidget *dialog)
{
    for (QFrame *frame : dialog->findChildren<QFrame *>()) {
        if (auto *preview = dynamic_cast<PxPreviewFtrame *>(frame))
            return preview;
    }
    return nullptr;
}

// Makes a row current from code, which sends the list's selection signals to the dialog just as a
// click would. The title must match exactly one row. A failed check here returns from this helper
// alone: the test is marked failed, but its caller runs on.
static void selectRow(QWidget *dialog, const QString &title)
{
    PxFilesystemWidget *browser = browserOf(dialog);
    const QList<QListWidgetItem *> found = browser->findItems(title, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(title));
    browser->setCurrentItem(found.first());
}

static QLineEdit *edit(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Runs the button's handlers before returning. If a handler opens another modal box, this call
// stays inside it until the box closes, so the driver that answers the box must be armed before
// the click.
static void click(QWidget *dialog, const char *button)
{
    PxModalDriver::findButton(dialog, QString::fromLatin1(button))->click();
}

// Titles in the order shown; the tests compare whole lists, so a change in sorting fails them as
// well as a missing row.
static QStringList rowTitles(QWidget *dialog)
{
    QStringList titles;
    PxFilesystemWidget *browser = browserOf(dialog);
    for (int i = 0; i < browser->count(); ++i)
        titles << browser->item(i)->text();
    return titles;
}

// Saves a picture of the dialog when PX_SCREENSHOT_DIR names a folder.

class tst_PxOpenSaveFileDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void filterList_data();
    void filterList();
    void filterPatterns_data();
    void filterPatterns();
    void previewPlacement_data();
    void previewPlacement();

    void buttonIcons_data();
    void buttonIcons();
    void openChosenFile();
    void openKeepsTypedNameWhenFolderClicked();
    void openFolderNameInFull();
    void openRefusesNothingChosen();
    void openDoubleClickAccepts();
    void typedFullPath_data();
    void typedFullPath();
    void typedFolderIsEntered();
    void cancelGivesEmpty_data();
    void cancelGivesEmpty();
    void chosenFilterNarrowsListing();
    void saveInFolder();
    void saveOnTopLevelGivesEmpty();
    void saveFolderClickKeepsName();
    void saveOverExistingAsks_data();
    void saveOverExistingAsks();
    void folderModeRestoresFields_data();
    void folderModeRestoresFields();
    void folderModeEnteredFolderIsChosen();
    void newFolderEntersIt();
    void newFolderEmptyNameOnlyRebuilds();
    void newFolderFailureReported_data();
    void newFolderFailureReported();
    void previewPng();
    void previewSvg();
    void previewClearedForOtherFiles();
    void largePreviewDecodedApart();
    void labelsStaySharpInEveryTheme();

private:
    // The tree for the current test, made in init() and removed in cleanup().
    QTemporaryDir *m_tmp = nullptr;
    // Lives for the whole run, from initTestCase() to cleanupTestCase().
    PxTestWorkDir *m_work = nullptr;
    // Absolute path of the current tree without a slash at its end; the tests append "/name" to it
    // and compare the result with the dialog's answer as text.
    QString m_root;
};

void tst_PxOpenSaveFileDlg::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
}

void tst_PxOpenSaveFileDlg::cleanupTestCase()
{
    delete m_work;
    m_work = nullptr;
}

// Runs before each data row, not just once for a test function. If the tree cannot be built, Qt
// Test skips the body of that test.
void tst_PxOpenSaveFileDlg::init()
{
    m_tmp = new QTemporaryDir;
    m_root = QFileInfo(m_tmp->path()).absoluteFilePath();
    QVERIFY(makeTree(m_root));
}

// Modals go first, while the folder they may be showing still exists; deleting the QTemporaryDir
// then removes the tree from disk, with whatever the test added.
void tst_PxOpenSaveFileDlg::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_tmp;
    m_tmp = nullptr;
}

void tst_PxOpenSaveFileDlg::filterList_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("one") << "Plurex Document (*.pxf)" << QStringList{"Plurex Document (*.pxf)"};
    QTest::newRow("two") << "Picture Files (*.bmp *.jpg *.jpeg *.png);;Vector Files (*.svg)"
                         << QStringList{"Picture Files (*.bmp *.jpg *.jpeg *.png)", "Vector Files (*.svg)"};
    // Four semicolons are two separators with nothing between them; the part between is dropped
    // instead of becoming a blank entry in the filter box.
    QTest::newRow("empty part skipped") << "A (*.a);;;;B (*.b)" << QStringList{"A (*.a)", "B (*.b)"};
    QTest::newRow("trailing separator") << "A (*.a);;" << QStringList{"A (*.a)"};
    QTest::newRow("nothing") << "" << QStringList();
}

void tst_PxOpenSaveFileDlg::filterList()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, items);
    QCOMPARE(PxOpenSaveFileDlg::filterList(filter), items);
}

void tst_PxOpenSaveFileDlg::filterPatterns_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("patterns");
    QTest::newRow("four pictures") << "Picture Files (*.bmp *.jpg *.jpeg *.png)"
                                   << QStringList{"*.bmp", "*.jpg", "*.jpeg", "*.png"};
    QTest::newRow("one") << "Plurex Document (*.pxf)" << QStringList{"*.pxf"};
    // The text is split at single blanks, so two in a row leave a piece with nothing in it. This
    // differs from filterList, which drops such pieces.
    QTest::newRow("double blank keeps an empty part") << "A (*.a  *.b)" << QStringList{"*.a", "", "*.b"};
    // The list of patterns ends at the first closing parenthesis, so the second group adds
    // nothing.
    QTest::newRow("text after the parenthesis ignored") << "A (*.a) (*.b)" << QStringList{"*.a"};
    QTest::newRow("case kept") << "Audio (*.MP3 *.wav)" << QStringList{"*.MP3", "*.wav"};
    QTest::newRow("no parenthesis: whole text") << "*.txt" << QStringList{"*.txt"};
    QTest::newRow("no closing parenthesis: to the end") << "A (*.a *.b" << QStringList{"*.a", "*.b"};
}

void tst_PxOpenSaveFileDlg::filterPatterns()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, patterns);
    QCOMPARE(PxOpenSaveFileDlg::filterPatterns(filter), patterns);
}

// A picture is scaled down when it does not fit inside the frame less one pixel on each side, and
// is centred either way. For 100 x 50 in 300 x 300 the corner is (300 - 100) / 2 = 100 and (300 -
// 50) / 2 = 125.
void tst_PxOpenSaveFileDlg::previewPlacement_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("small: unscaled") << QSize(100, 50) << QSize(300, 300) << QRect(100, 125, 100, 50);
    // The room is 298 pixels, so 600 x 300 becomes 298 x 149. Centring gives 75.5 from the top,
    // expected here as 76.
    QTest::newRow("wide: scaled") << QSize(600, 300) << QSize(300, 300) << QRect(1, 76, 298, 149);
    // 299 is less than the frame's 300 but more than the 298 inside the margin, so it is scaled.
    // The height 10 * 298 / 299 = 9.97 is cut to 9, not rounded to 10.
    QTest::newRow("one pixel short: scaled") << QSize(299, 10) << QSize(300, 300) << QRect(1, 146, 298, 9);
    // An unscaled picture's half pixel goes the other way: (201 - 10) / 2 = 95.5 becomes 95 and
    // (101 - 10) / 2 = 45.5 becomes 45. A change to the rounding must keep both cases.
    QTest::newRow("odd frame") << QSize(10, 10) << QSize(201, 101) << QRect(95, 45, 10, 10);
}

void tst_PxOpenSaveFileDlg::previewPlacement()
{
    QFETCH(QSize, image);
    QFETCH(QSize, frame);
    QFETCH(QRect, placed);
    QCOMPARE(PxPreviewFtrame::placement(image, frame), placed);
}

void tst_PxOpenSaveFileDlg::buttonIcons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("side");
    QTest::newRow("up") << "backBtn" << 20;
    QTest::newRow("new folder") << "folderBtn" << 20;
    // The tests find buttons by object name: in this dialog "pushButton_2" is OK and "pushButton"
    // is Cancel. In PxQuestionDlg "pushButton" is the button the tests press to dismiss the
    // message.
    QTest::newRow("OK") << "pushButton_2" << 20;
    QTest::newRow("Cancel") << "pushButton" << 18;
    QTest::newRow("close") << "closeBtn" << 15;
}

// The skin's icons load and are drawn at their fixed sizes.
void tst_PxOpenSaveFileDlg::buttonIcons()
{
    QFETCH(QString, button);
    QFETCH(int, side);
    PxOpenSaveFileDlg dlg;
    QAbstractButton *b = PxModalDriver::findButton(&dlg, button);
    QCOMPARE(b->iconSize(), QSize(side, side));
    // An icon whose picture did not load still has an icon size, so the pixmap itself must be
    // asked for.
    QVERIFY(!b->icon().pixmap(b->iconSize()).isNull());
}

void tst_PxOpenSaveFileDlg::openChosenFile()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    // Filled in by the callback and checked after the dialog has ended. A QVERIFY inside a
    // callback would return from the callback alone, leaving the rest of its clicks undone.
    bool okEnabled = false;
    QString typed;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("open"));
        selectRow(dialog, QStringLiteral("a.png"));
        typed = edit(dialog, "lineEdit")->text();
        okEnabled = PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2"))->isEnabled();
        click(dialog, "pushButton_2");
    });
    // Blocks until the callback has clicked OK; the driver has to be set up by then, or nobody
    // would end the dialog.
    const QString path = dlg.getFileName(QStringLiteral("Picture Files (*.bmp *.jpg *.jpeg *.png);;Vector Files (*.svg)"));
    QVERIFY(!driver.timedOut());
    QCOMPARE(typed, QStringLiteral("a.png"));
    QVERIFY(okEnabled);
    QCOMPARE(path, m_root + QStringLiteral("/a.png"));
    // 1 is QDialog::Accepted; a cancelled dialog gives 0.
    QCOMPARE(dlg.result(), 1);
    // No filter was chosen by hand, so the first of the two is reported, with its description and
    // patterns as passed in.
    QCOMPARE(dlg.selectedFilter(), QStringLiteral("Picture Files (*.bmp *.jpg *.jpeg *.png)"));
}

// When opening, the selected row decides and not the field: clicking "sub" leaves "a.png" in the
// field, yet OK returns the path of "sub".
void tst_PxOpenSaveFileDlg::openKeepsTypedNameWhenFolderClicked()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    QString typed;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        selectRow(dialog, QStringLiteral("a.png"));
        selectRow(dialog, QStringLiteral("sub"));
        typed = edit(dialog, "lineEdit")->text();
        click(dialog, "pushButton_2");
    });
    const QString path = dlg.getFileName(QStringLiteral("All (*)"));
    QCOMPARE(typed, QStringLiteral("a.png"));
    QCOMPARE(path, m_root + QStringLiteral("/sub"));
}

void tst_PxOpenSaveFileDlg::openFolderNameInFull()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        // Selecting a file first puts another name in the field, so a result ending in "b.txt"
        // would show that the field was used instead of the selected folder. Folders are listed
        // although the filter asks for *.txt.
        selectRow(dialog, QStringLiteral("b.txt"));
        selectRow(dialog, QStringLiteral("my.docs"));
        click(dialog, "pushButton_2");
    });
    QCOMPARE(dlg.getFileName(QStringLiteral("Text (*.txt)")), m_root + QStringLiteral("/my.docs"));
}

// After entering another folder nothing is selected: OK says so and the
// dialog stays open instead of ending with an empty path.
void tst_PxOpenSaveFileDlg::openRefusesNothingChosen()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    PxModalDriver messageDriver;
    bool stillOpen = false;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        selectRow(dialog, QStringLiteral("a.png"));
        // Moves the browser itself to the parent folder, which drops the selection while the field
        // has already been filled by "a.png".
        browserOf(dialog)->upToDir();
        QCOMPARE(browserOf(dialog)->selectedItems().size(), 0);
        // Armed before OK is clicked, because the click does not return until the message has been
        // answered.
        messageDriver.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"));
        click(dialog, "pushButton_2");
        stillOpen = dialog->isVisible();
        // Ends the dialog after its state was noted; without this getFileName would not return.
        click(dialog, "pushButton");
    });
    const QString path = dlg.getFileName(QStringLiteral("All (*)"));
    QVERIFY(messageDriver.handled());
    QVERIFY(stillOpen);
    QVERIFY(path.isEmpty());
    QCOMPARE(dlg.result(), 0);
}

void tst_PxOpenSaveFileDlg::openDoubleClickAccepts()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        selectRow(dialog, QStringLiteral("b.txt"));
        // Sends the signal the list gives on a double click, with no OK click after it, so
        // acceptance must come from the double click alone. selectRow has made the item current,
        // so the signal carries a real item.
        emit browserOf(dialog)->itemDoubleClicked(browserOf(dialog)->currentItem());
    });
    QCOMPARE(dlg.getFileName(QStringLiteral("Plain Text files (*.txt)")), m_root + QStringLiteral("/b.txt"));
    QCOMPARE(dlg.result(), 1);
}

void tst_PxOpenSaveFileDlg::typedFullPath_data()
{
    QTest::addColumn<int>("mode"); // 0 open, 1 save, 2 folder
    QTest::addColumn<QString>("typed"); // below the test folder
    QTest::addColumn<bool>("accepted");
    // The typed text keeps its "/sub/.." while the expected path is cleaned, so the row also
    // checks that the dialog resolves it to "b.txt" in the root.
    QTest::newRow("open an existing file") << 0 << "/sub/../b.txt" << true;
    QTest::newRow("open a file in another folder") << 0 << "/my.docs/notes.txt" << true;
    QTest::newRow("open a missing file") << 0 << "/gone.txt" << false;
    QTest::newRow("save into an existing folder") << 1 << "/sub/report.pxf" << true;
    QTest::newRow("save over an existing file") << 1 << "/exists.pxf" << true;
    // A missing target folder is refused, not created.
    QTest::newRow("save into a missing folder") << 1 << "/nowhere/report.pxf" << false;
    QTest::newRow("folder mode, a folder") << 2 << "/my.docs" << true;
    QTest::newRow("folder mode, a file") << 2 << "/b.txt" << false;
}

// A full path typed into the name field is what the user means, whatever the
// list shows; one that names nothing usable is explained and the dialog stays.
void tst_PxOpenSaveFileDlg::typedFullPath()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QVERIFY(writeFile(m_root + QStringLiteral("/my.docs/notes.txt")));
    const QString full = QDir::cleanPath(m_root + typed);
    PxOpenSaveFileDlg dlg;
    // Starts in "sub", so "b.txt" and "my.docs" are not in the list shown and can be reached
    // through the typed path alone.
    dlg.setCurDir(m_root + QStringLiteral("/sub"));
    PxModalDriver driver;
    PxModalDriver messageDriver;
    PxModalDriver overwriteDriver;
    bool stillOpen = false;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        if (!accepted)
            messageDriver.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"));
        // Armed for all rows, though it matters to the one that saves over "exists.pxf". Its
        // outcome is left unchecked, because the other rows bring up no overwrite question.
        overwriteDriver.clickButton(QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn"), 3000);
        // keyClicks inserts at the cursor, so text already in the field would end up in front of
        // the path.
        edit(dialog, "lineEdit")->clear();
        QTest::keyClicks(edit(dialog, "lineEdit"), m_root + typed);
        click(dialog, "pushButton_2");
        stillOpen = dialog->isVisible();
        // A refused path leaves the dialog running; Cancel is what lets the blocked call below
        // return, with an empty path.
        if (stillOpen)
            click(dialog, "pushButton");
    });
    QString path;
    if (mode == 0)
        path = dlg.getFileName(QStringLiteral("All (*)"));
    else if (mode == 1)
        path = dlg.getSaveFileName(QStringLiteral("Plurex Document (*.pxf)"));
    else
        path = dlg.getDirName();
    QVERIFY(!driver.timedOut());
    QCOMPARE(stillOpen, !accepted);
    QCOMPARE(messageDriver.handled(), !accepted);
    QCOMPARE(path, accepted ? full : QString());
}

// In open mode a typed folder is a place to go, not an answer: the first OK lists "my.docs" and
// empties the field, and the second accepts the file selected there. An emptied field matters, as
// the old text would otherwise still name the folder.
void tst_PxOpenSaveFileDlg::typedFolderIsEntered()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    QStringList listed;
    QString field;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        QVERIFY(writeFile(m_root + QStringLiteral("/my.docs/notes.txt")));
        QTest::keyClicks(edit(dialog, "lineEdit"), m_root + QStringLiteral("/my.docs"));
        click(dialog, "pushButton_2");
        listed = rowTitles(dialog);
        field = edit(dialog, "lineEdit")->text();
        selectRow(dialog, QStringLiteral("notes.txt"));
        click(dialog, "pushButton_2");
    });
    QCOMPARE(dlg.getFileName(QStringLiteral("All (*)")), m_root + QStringLiteral("/my.docs/notes.txt"));
    QVERIFY2(listed.contains(QStringLiteral("notes.txt")), qPrintable(listed.join(QLatin1Char(','))));
    QVERIFY(field.isEmpty());
}

// Six rows: open (0), save (1) and folder (2), each left once by Cancel and once by the close
// button.
void tst_PxOpenSaveFileDlg::cancelGivesEmpty_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    for (int mode = 0; mode < 3; ++mode) {
        QTest::addRow("mode %d Cancel", mode) << mode << "pushButton";
        QTest::addRow("mode %d close", mode) << mode << "closeBtn";
    }
}

void tst_PxOpenSaveFileDlg::cancelGivesEmpty()
{
    QFETCH(int, mode);
    QFETCH(QString, button);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        // With a row selected and a name typed there is something to return, so an empty path can
        // come from the cancelling alone.
        selectRow(dialog, QStringLiteral("sub"));
        edit(dialog, "lineEdit")->setText(QStringLiteral("name"));
        PxModalDriver::findButton(dialog, button)->click();
    });
    QString path;
    if (mode == 0)
        path = dlg.getFileName(QStringLiteral("All (*)"));
    else if (mode == 1)
        path = dlg.getSaveFileName(QStringLiteral("All (*)"));
    else
        path = dlg.getDirName();
    QVERIFY(driver.handled());
    QVERIFY(path.isEmpty());
    QCOMPARE(dlg.result(), 0);
}

void tst_PxOpenSaveFileDlg::chosenFilterNarrowsListing()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    QStringList items, firstRows, secondRows;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        firstRows = rowTitles(dialog);
        combo->setCurrentIndex(1);
        // Changing the index from code does not send textActivated, which QComboBox keeps for a
        // choice made by the user, so the test sends it to set off the new listing.
        emit combo->textActivated(combo->currentText());
        secondRows = rowTitles(dialog);
        click(dialog, "pushButton");
    });
    dlg.getFileName(QStringLiteral("A (*.png);;;;B (*.b)"));
    QCOMPARE(items, (QStringList{"A (*.png)", "B (*.b)"}));
    // The filter works on files: both folders stay, ahead of the files, whichever filter is
    // chosen, while "b.txt" and "exists.pxf" match neither and are not listed.
    QCOMPARE(firstRows, (QStringList{"my.docs", "sub", "a.png"}));
    QCOMPARE(secondRows, (QStringList{"my.docs", "sub", "c.b"}));
}

void tst_PxOpenSaveFileDlg::saveInFolder()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    QString title;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        title = dialog->findChild<QLabel *>(QStringLiteral("headerTitle"))->text();
        QTest::keyClicks(edit(dialog, "lineEdit"), QStringLiteral("report"));
        pxSaveScreenshot(dialog, QStringLiteral("save"));
        click(dialog, "pushButton_2");
    });
    // The path comes back as typed: no ".pxf" is added, although the filter has that one pattern.
    // The extension is left to the caller.
    QCOMPARE(dlg.getSaveFileName(QStringLiteral("Plurex Document (*.pxf)")), m_root + QStringLiteral("/report"));
    QCOMPARE(title, QStringLiteral("Save"));
    QCOMPARE(dlg.selectedFilter(), QStringLiteral("Plurex Document (*.pxf)"));
}

// On the drive list there is no folder to save in: OK says so, the dialog
// stays open, and leaving it gives an empty path.
void tst_PxOpenSaveFileDlg::saveOnTopLevelGivesEmpty()
{
    PxOpenSaveFileDlg dlg;
    // A null path takes the browser to the top level, where no folder is current.
    dlg.setCurDir(QString());
    PxModalDriver driver;
    PxModalDriver message;
    bool stillOpen = false;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        QTest::keyClicks(edit(dialog, "lineEdit"), QStringLiteral("report"));
        message.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"));
        click(dialog, "pushButton_2");
        stillOpen = dialog->isVisible();
        click(dialog, "pushButton");
    });
    QVERIFY(dlg.getSaveFileName(QStringLiteral("Plurex Document (*.pxf)")).isEmpty());
    QVERIFY(message.handled());
    QVERIFY(stillOpen);
}

// Unlike open mode, a selected folder does not decide here: OK saves "report" in the folder being
// listed, giving "/report" and not "/my.docs/report".
void tst_PxOpenSaveFileDlg::saveFolderClickKeepsName()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    QString typed;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        QTest::keyClicks(edit(dialog, "lineEdit"), QStringLiteral("report"));
        selectRow(dialog, QStringLiteral("my.docs"));
        typed = edit(dialog, "lineEdit")->text();
        click(dialog, "pushButton_2");
    });
    QCOMPARE(dlg.getSaveFileName(QStringLiteral("Plurex Document (*.pxf)")), m_root + QStringLiteral("/report"));
    QCOMPARE(typed, QStringLiteral("report"));
}

void tst_PxOpenSaveFileDlg::saveOverExistingAsks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("asked");
    QTest::newRow("full name") << "exists.pxf" << "Plurex Document (*.pxf)" << true;
    // The check must look for the file the caller will write: "exists" with *.pxf means
    // "exists.pxf", which is there, so the dialog asks. With *.txt it means "exists.txt", which is
    // not, so the last row expects no question.
    QTest::newRow("extension the caller adds") << "exists" << "Plurex Document (*.pxf)" << true;
    QTest::newRow("new name") << "fresh" << "Plurex Document (*.pxf)" << false;
    QTest::newRow("other extension") << "exists" << "Text (*.txt)" << false;
}

// Saving over a file asks first: "No" keeps the dialog open, "Yes" confirms.
void tst_PxOpenSaveFileDlg::saveOverExistingAsks()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(bool, asked);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    PxModalDriver question;
    bool openAfterNo = false;
    QString questionText;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        QTest::keyClicks(edit(dialog, "lineEdit"), name);
        if (asked) {
            // First round: answer "No" and see that the dialog has stayed open with the name still
            // typed.
            question.clickButton(QStringLiteral("PxAcceptDlg"), QStringLiteral("noBtn"));
            click(dialog, "pushButton_2");
            openAfterNo = dialog->isVisible();
            // The same driver is armed again for the second round, before the OK click below that
            // brings up the question once more.
            question.onDialog(QStringLiteral("PxAcceptDlg"), [&](QWidget *ask) {
                questionText = ask->findChild<QLabel *>(QStringLiteral("info"))->text();
                pxSaveScreenshot(ask, QStringLiteral("overwrite"));
                PxModalDriver::findButton(ask, QStringLiteral("okBtn"))->click();
            });
        }
        click(dialog, "pushButton_2");
    });
    const QString path = dlg.getSaveFileName(filter);
    // Confirming does not change the name: "exists" is returned without its extension, even though
    // the question was about "exists.pxf".
    QCOMPARE(path, m_root + QLatin1Char('/') + name);
    QCOMPARE(question.handled(), asked);
    if (asked) {
        QVERIFY(openAfterNo);
        // The user has to be told which file is at stake, so the full name must appear even when
        // the extension was not typed.
        QVERIFY(questionText.contains(QStringLiteral("exists.pxf")));
    }
}

void tst_PxOpenSaveFileDlg::folderModeRestoresFields_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("OK") << "pushButton_2" << "/my.docs";
    QTest::newRow("Cancel") << "pushButton" << "";
}

// Folder mode borrows the same dialog: it changes the label and title and hides the filter box,
// and has to undo this on return whether OK or Cancel was pressed, or a later open would show the
// wrong fields.
void tst_PxOpenSaveFileDlg::folderModeRestoresFields()
{
    QFETCH(QString, button);
    QFETCH(QString, expected);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    QString labelDuring;
    QString titleDuring;
    bool comboHidden = false;
    QStringList rows;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        labelDuring = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
        titleDuring = dialog->findChild<QLabel *>(QStringLiteral("headerTitle"))->text();
        comboHidden = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->isHidden();
        rows = rowTitles(dialog);
        selectRow(dialog, QStringLiteral("my.docs"));
        pxSaveScreenshot(dialog, QStringLiteral("folder"));
        PxModalDriver::findButton(dialog, button)->click();
    });
    const QString path = dlg.getDirName();
    QCOMPARE(path, expected.isEmpty() ? QString() : m_root + expected);
    QCOMPARE(labelDuring, QStringLiteral("Directory"));
    QCOMPARE(titleDuring, QStringLiteral("Choose folder"));
    QVERIFY(comboHidden);
    // Files are left out of the list altogether in this mode.
    QCOMPARE(rows, (QStringList{"my.docs", "sub"}));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("File name"));
    QVERIFY(!dlg.findChild<QComboBox *>(QStringLiteral("comboBox"))->isHidden());
    QVERIFY(!dlg.findChild<QLabel *>(QStringLiteral("label_2"))->isHidden());
    QVERIFY(dlg.selectedFilter().isEmpty());
}

// In folder mode a row clicked names its folder; entering it by a double click empties
// the field, and OK then chooses the folder entered, not a same-named one inside it.
void tst_PxOpenSaveFileDlg::folderModeEnteredFolderIsChosen()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    QString field;
    bool okEnabled = false;
    driver.onDialog(dialogClass, [&](QWidget *dialog) {
        selectRow(dialog, QStringLiteral("sub"));
        QCOMPARE(edit(dialog, "lineEdit")->text(), QStringLiteral("sub"));
        emit browserOf(dialog)->itemDoubleClicked(browserOf(dialog)->currentItem());
        field = edit(dialog, "lineEdit")->text();
        // OK must stay enabled with an empty field, since that is how the folder just entered is
        // chosen.
        okEnabled = PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2"))->isEnabled();
        click(dialog, "pushButton_2");
    });
    const QString path = dlg.getDirName();
    QVERIFY(!driver.timedOut());
    QVERIFY(field.isEmpty());
    QVERIFY(okEnabled);
    // Were the name "sub" still in the field, it could be joined to the folder entered and give
    // "/sub/sub".
    QCOMPARE(path, m_root + QStringLiteral("/sub"));
}

void tst_PxOpenSaveFileDlg::newFolderEntersIt()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxInputDlg"), [](QWidget *input) {
        pxSaveScreenshot(input, QStringLiteral("newfolder"));
        QTest::keyClicks(input->findChild<QLineEdit *>(QStringLiteral("lineEdit")), QStringLiteral("x"));
        PxModalDriver::findButton(input, QStringLiteral("okBtn"))->click();
    });
    // The dialog itself is neither shown nor run here; the click opens the input box and blocks
    // until the callback has answered it.
    PxModalDriver::findButton(&dlg, QStringLiteral("folderBtn"))->click();
    QVERIFY(driver.handled());
    QVERIFY(QFileInfo(m_root + QStringLiteral("/x")).isDir());
    QCOMPARE(browserOf(&dlg)->curDir().absoluteFilePath(), m_root + QStringLiteral("/x"));
    QCOMPARE(edit(&dlg, "pathEdit")->text(), m_root + QStringLiteral("/x"));
}

void tst_PxOpenSaveFileDlg::newFolderEmptyNameOnlyRebuilds()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    // Set up after setCurDir, so that the listing made there is not counted and the 2 expected
    // below come from onNewDir alone.
    QSignalSpy rebuilds(browserOf(&dlg), &PxFilesystemWidget::rebuildListCompleat);
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxInputDlg"), QStringLiteral("okBtn"));
    dlg.onNewDir();
    QVERIFY(driver.handled());
    QCOMPARE(rebuilds.count(), 2);
    QCOMPARE(browserOf(&dlg)->curDir().absoluteFilePath(), m_root);
}

// The first name is taken by a file, so no folder can be made; the other two lead out of the
// current folder and have to be refused even where the path itself would be possible.
void tst_PxOpenSaveFileDlg::newFolderFailureReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a file of that name") << "b.txt";
    QTest::newRow("a path upwards") << "../escape";
    QTest::newRow("parent") << "..";
}

// A folder that cannot be made is told, and the browser stays where it was.
void tst_PxOpenSaveFileDlg::newFolderFailureReported()
{
    QFETCH(QString, name);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    PxModalDriver message;
    QString told;
    driver.onDialog(QStringLiteral("PxInputDlg"), [&](QWidget *input) {
        QTest::keyClicks(input->findChild<QLineEdit *>(QStringLiteral("lineEdit")), name);
        // Armed from within the input box's callback, just before its OK, because the failure is
        // told while that click or the rest of onNewDir is still running.
        message.onDialog(QStringLiteral("PxQuestionDlg"), [&](QWidget *box) {
            told = box->findChild<QLabel *>(QStringLiteral("label"))->text();
            PxModalDriver::findButton(box, QStringLiteral("pushButton"))->click();
        });
        PxModalDriver::findButton(input, QStringLiteral("okBtn"))->click();
    });
    dlg.onNewDir();
    QVERIFY(message.handled());
    QVERIFY(told.contains(name));
    QCOMPARE(browserOf(&dlg)->curDir().absoluteFilePath(), m_root);
    // "../escape" would land beside the test folder, so that is where to look for a folder made by
    // mistake.
    QVERIFY(!QFileInfo::exists(QFileInfo(m_root).absolutePath() + QStringLiteral("/escape")));
}

void tst_PxOpenSaveFileDlg::previewPng()
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_root + QStringLiteral("/red.png")));
    PxOpenSaveFileDlg dlg;
    dlg.showPreview();
    dlg.setCurDir(m_root);
    PxPreviewFtrame *preview = previewOf(&dlg);
    QVERIFY(preview);
    // Fixes the frame at the size used in previewPlacement's first row, so the 100 x 50 picture
    // must cover x 100 to 199 and y 125 to 174. The pixels below test two opposite corners just
    // inside and three points one pixel outside.
    preview->setFixedSize(300, 300);
    selectRow(&dlg, QStringLiteral("red.png"));
    QCOMPARE(preview->currentImage().size(), QSize(100, 50));
    const QImage shot = preview->grab().toImage();
    QCOMPARE(shot.pixelColor(150, 150), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(100, 125), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(199, 174), QColor(Qt::red));
    QVERIFY(shot.pixelColor(99, 150) != QColor(Qt::red));
    QVERIFY(shot.pixelColor(150, 124) != QColor(Qt::red));
    QVERIFY(shot.pixelColor(150, 175) != QColor(Qt::red));
    // Releases the fixed size so that the layout can size the preview normally for the screenshot.
    preview->setMinimumSize(200, 200);
    preview->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dlg.show();
    pxSaveScreenshot(&dlg, QStringLiteral("preview"));
}

void tst_PxOpenSaveFileDlg::previewSvg()
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 40'>"
                           "<rect x='10' y='10' width='20' height='20' fill='#0000ff'/></svg>";
    QVERIFY(writeFile(m_root + QStringLiteral("/square.svg"), svg));
    PxOpenSaveFileDlg dlg;
    dlg.showPreview();
    dlg.setCurDir(m_root);
    PxPreviewFtrame *preview = previewOf(&dlg);
    preview->setFixedSize(240, 200);
    selectRow(&dlg, QStringLiteral("square.svg"));
    // The platform's image readers may take the drawing at its own size; the
    // vector renderer draws it into a square of the frame's smaller side.
    // Either way the blue square sits in the middle of the preview.
    QVERIFY(!preview->currentImage().isNull());
    const QImage shot = preview->grab().toImage();
    // The blue part spans 10 to 30 of 40 units. At its own size it covers x 110 to 129 and y 90 to
    // 109; drawn into a square of about 200 pixels it is about 100 wide around the same middle.
    // The point (120, 100) is inside both, and the points near the frame's corners are outside
    // both.
    QCOMPARE(shot.pixelColor(120, 100), QColor(Qt::blue));
    QVERIFY(shot.pixelColor(2, 2) != QColor(Qt::blue));
    QVERIFY(shot.pixelColor(237, 197) != QColor(Qt::blue));
}

// A large picture is decoded apart from the dialog: choosing it returns at once, the
// preview shows it when done, and one chosen meanwhile takes its place for good.
void tst_PxOpenSaveFileDlg::largePreviewDecodedApart()
{
    using namespace PxPictureFixtures;
    // The two sizes are each other's transpose, so the size of the finished image alone tells
    // which picture has arrived.
    QVERIFY(write(m_root + QStringLiteral("/wide.png"), png(4000, 3000, 8, 0)));
    QVERIFY(write(m_root + QStringLiteral("/tall.png"), png(3000, 4000, 8, 0)));
    PxOpenSaveFileDlg dlg;
    dlg.showPreview();
    dlg.setCurDir(m_root);
    PxPreviewFtrame *preview = previewOf(&dlg);
    QVERIFY(preview);
    selectRow(&dlg, QStringLiteral("wide.png"));
    // No event has been processed since the selection, so a picture already present would mean
    // that it was decoded inside the selection call.
    QVERIFY(preview->currentImage().isNull());
    // Chosen while the first picture is still outstanding; its result must now be discarded,
    // whichever decoding ends first.
    selectRow(&dlg, QStringLiteral("tall.png"));
    QVERIFY(preview->currentImage().isNull());
    // Runs the event loop while waiting, which lets the result reach the preview; the limit is
    // generous for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(!preview->currentImage().isNull(), 120000);
    QCOMPARE(preview->currentImage().size(), QSize(3000, 4000));
    QVERIFY(darkThenLight(preview->currentImage()));
    // Nothing of the abandoned picture comes after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // processEvents does not carry out deferred deletions by itself, hence the explicit call
    // before it; together they give a late result from "wide.png" its chance to replace the image.
    QCoreApplication::processEvents();
    QCOMPARE(preview->currentImage().size(), QSize(3000, 4000));
}

void tst_PxOpenSaveFileDlg::previewClearedForOtherFiles()
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_root + QStringLiteral("/red.png")));
    QVERIFY(writeFile(m_root + QStringLiteral("/broken.png"), "not a picture"));
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxPreviewFtrame *preview = previewOf(&dlg);
    // The preview stays hidden without showPreview(), yet it still follows the selection, which
    // the checks below rely on.
    QVERIFY(preview->isHidden());
    selectRow(&dlg, QStringLiteral("red.png"));
    QVERIFY(!preview->currentImage().isNull());
    selectRow(&dlg, QStringLiteral("b.txt"));
    QVERIFY(preview->currentImage().isNull());
    // Puts a picture back first, so that the empty preview after "broken.png" shows a real
    // clearing and not the state left by "b.txt".
    selectRow(&dlg, QStringLiteral("red.png"));
    selectRow(&dlg, QStringLiteral("broken.png"));
    QVERIFY(preview->currentImage().isNull());
}

// The labels' white shadow lifts their dark text off a light theme's skin; under the
// light text of a dark theme it would blur "File name" and "File types", so there the
// labels go without it, and get it back when a light theme follows.
void tst_PxOpenSaveFileDlg::labelsStaySharpInEveryTheme()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QStringList themes = PxTestLanguages::themes();
    QVERIFY(themes.contains(QStringLiteral("graphite")));
    // Repeating the first theme at the end makes the labels go through a change back, which
    // catches an effect that is switched off and not on again.
    themes << themes.first(); // back to where it began
    auto *label = dlg.findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(label && label->graphicsEffect());
    for (const QString &theme : qAsConst(themes)) {
        const QString sheet = PxTestLanguages::themeSheet(theme);
        // An empty sheet would leave the dialog unstyled and let the checks pass without testing
        // the theme.
        QVERIFY2(!sheet.isEmpty(), qPrintable(theme));
        dlg.setStyleSheet(sheet);
        // Lets the style change and repaint events through before the labels are looked at.
        QCoreApplication::processEvents();
        pxSaveScreenshot(&dlg, QStringLiteral("file-dialog-labels-") + theme);
        const QStringList faults = pxSmearedTexts(&dlg);
        QVERIFY2(faults.isEmpty(), qPrintable(theme + QStringLiteral(": ") + faults.join(QLatin1Char('\n'))));
        // Text darker than half lightness counts as dark, and the shadow must be enabled exactly
        // then. The effect object stays on the label throughout; the dialog switches it instead of
        // removing it, so the pointer can be used for each theme.
        const bool darkText = label->palette().color(label->foregroundRole()).lightnessF() < 0.5;
        QVERIFY2(label->graphicsEffect()->isEnabled() == darkText, qPrintable(theme));
    }
}

// Makes the QApplication the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PxOpenSaveFileDlg)
#include "tst_pxopensavefiledlg.moc"
