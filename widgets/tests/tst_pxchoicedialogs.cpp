/*
 * Exercises the dialogs for choosing a theme, choosing a language, showing the program version and
 * setting the converter's folder, checking what they list, how they end and what they give back. A
 * test that opens a modal dialog first arms a PxModalDriver with the dialog's class name and an
 * action, then calls exec() or clicks the button that opens it. That call blocks until the action
 * has ended the dialog, so results are read afterwards. Theme tests that need a known set of files
 * build their own working folder before creating the dialog; the others use the one kept for the
 * whole run.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

#include "pxaboutdlg.h"
#include "pxchoosestyledlg.h"
#include "pxconvertersettings.h"
#include "pxfilesystemwidget.h"
#include "pxlangsdlg.h"
#include "pxmodaldriver.h"
#include "pxscreenshot.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"

// Writes a one-rule style sheet and reports success only if the file opened and all 11 bytes were
// taken: seven letters, a blank, two braces and the newline. The file closes when the local QFile
// goes out of scope.
static bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("QWidget {}\n") == 11;
}

// Collects the shown texts in row order, so a test can compare the whole list at once, including
// its order and length.
static QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}


// Scaled from 8 points, but never below them: smaller entries are unreadable.
static int itemPointSize(double r, double dpi)
{
    // The conversion to int cuts the fraction off before the minimum applies. With r = 1.5 and dpi
    // = 1 the result is 12; with r = 1.2 it is 9.6, cut to 9; with r = 1 and dpi = 1.25 it is 6.4,
    // cut to 6 and raised to 8.
    return qMax(8, int(8 * r / dpi));
}

// Qt Test runs the private slots as test functions and pairs each with the slot of the same name
// plus "_data", which supplies its rows. Renaming one of a pair without the other leaves the test
// without its columns, and QFETCH then fails.
class tst_PxChoiceDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void themesFromStyleFolder();
    void themesWithoutStyleFolder();
    void themeResults_data();
    void themeResults();
    void themesAreNamedInTheLanguage_data();
    void themesAreNamedInTheLanguage();
    void themesListedBaseFirst_data();
    void themesListedBaseFirst();

    void languagesStartEmpty();
    void languageNamesAppend();
    void languageResults_data();
    void languageResults();

    void aboutVersionFromBuildDate_data();
    void aboutVersionFromBuildDate();
    void aboutShowsVersion();
    void aboutResults_data();
    void aboutResults();

    void converterRefusesMissingPath_data();
    void converterRefusesMissingPath();
    void converterAcceptsExistingPath_data();
    void converterAcceptsExistingPath();
    void converterBrowsesFromDocuments_data();
    void converterBrowsesFromDocuments();
    void converterNextBrowseOpensInParent();

private:
    // A working folder with the suite's skins, icons and themes.
    PxTestWorkDir *m_work = nullptr;
};

void tst_PxChoiceDialogs::initTestCase()
{
    // Made once before the first test, because tests such as themeResults() create no folder and
    // still expect a theme called "graphite" in the list. If the check below fails, Qt Test runs
    // none of the test functions.
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
}

void tst_PxChoiceDialogs::cleanupTestCase()
{
    delete m_work;
    m_work = nullptr;
}

void tst_PxChoiceDialogs::cleanup()
{
    // Qt Test calls this after every test function and every data row. A failed check returns from
    // the test at once, possibly with a dialog still up, and that dialog must not meet the next
    // test's driver.
    PxModalDriver::closeAllModals();
}

// A working folder of its own, with the skins but the themes given.
static bool makeStyleWorkDir(const PxTestWorkDir &work, const QStringList &styleFiles)
{
    // The results are gathered in ok instead of returning at the first failure. In the steps below
    // the call stands to the left of "&& ok", so it runs even when an earlier one failed.
    bool ok = PxTestWorkDir::copyTree(PxTestWorkDir::resourcesDir() + QStringLiteral("/skins"),
                                      work.filePath(QStringLiteral("skins")));
    // An empty list means no style folder at all, not an empty one; themesWithoutStyleFolder()
    // depends on this.
    if (styleFiles.isEmpty())
        return ok;
    QDir style(work.filePath(QStringLiteral("style")));
    // Creates the style folder and, inside it, a directory whose name ends like a theme file. No
    // test expects an entry called "folder", so each test using this helper with files also checks
    // that directories are left out of the list.
    ok = style.mkpath(QStringLiteral("folder.qss")) && ok;
    for (const QString &name : styleFiles)
        ok = writeFile(style.filePath(name)) && ok;
    return ok;
}

void tst_PxChoiceDialogs::themesFromStyleFolder()
{
    PxTestWorkDir work(false);
    // Besides two plain themes the folder holds a name with a second dot and a file with another
    // ending. "notes.txt" must not show up, so three entries remain of the four files.
    QVERIFY(makeStyleWorkDir(work, {"base.qss", "graphite.qss", "night.blue.qss", "notes.txt"}));
    PxChooseStyleDlg dlg;
    auto *combo = qobject_cast<QComboBox *>(dlg.getListWidget());
    QVERIFY(combo);
    QCOMPARE(combo->objectName(), QStringLiteral("styleComboBox"));
    QStringList names = comboTexts(combo);
    // Sorted because this test is about which files are listed; the order in the dialog has its
    // own test, themesListedBaseFirst().
    names.sort();
    // A name with a dot is the whole name before ".qss": the file the choice applies.
    QCOMPARE(names, (QStringList{"base", "graphite", "night.blue"}));
    for (int i = 0; i < combo->count(); ++i) {
        const QFont font = combo->itemData(i, Qt::FontRole).value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.weight(), 75);
        // The expected size is worked out from the dialog's own two coefficients, so the check
        // holds whatever the resolution of the screen the test runs on.
        QCOMPARE(font.pointSize(), itemPointSize(dlg.getResolutioinCoefficient(), dlg.getDpiCoefficient()));
    }
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus); // the keys choose in it
    pxSaveScreenshot(&dlg, QStringLiteral("style"));
}

void tst_PxChoiceDialogs::themesWithoutStyleFolder()
{
    PxTestWorkDir work(false);
    // With no names given, only the skins are copied and the dialog finds no style folder.
    QVERIFY(makeStyleWorkDir(work, {}));
    PxChooseStyleDlg dlg;
    auto *combo = qobject_cast<QComboBox *>(dlg.getListWidget());
    QCOMPARE(combo->count(), 0);
    PxModalDriver driver;
    // Armed before exec(), which does not return until the dialog has ended.
    driver.clickButton(QStringLiteral("PxChooseStyleDlg"), QStringLiteral("acceptStyleBtn"));
    // Accepting is possible with nothing to choose from: the result is 1 while the current text is
    // empty. A caller therefore has to handle an empty choice after an accepted dialog.
    QCOMPARE(dlg.exec(), 1);
    QVERIFY(combo->currentText().isEmpty());
}

// Only the accept button gives 1; cancelling and closing both give 0 and cannot be told apart by
// the caller.
void tst_PxChoiceDialogs::themeResults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Accept") << "acceptStyleBtn" << 1;
    QTest::newRow("Cancel") << "cancelBtn" << 0;
    QTest::newRow("close") << "closeBtn" << 0;
}

void tst_PxChoiceDialogs::themeResults()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    PxChooseStyleDlg dlg;
    auto *combo = qobject_cast<QComboBox *>(dlg.getListWidget());
    // The callers' preselection: the current theme by its exact name.
    combo->setCurrentIndex(combo->findData(QStringLiteral("graphite"), Qt::DisplayRole));
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxChooseStyleDlg"), button);
    QCOMPARE(dlg.exec(), result);
    // The selection stays the same for all three endings, so only the result of exec() says
    // whether it is to be applied. If the preselection had not found the theme, the index would be
    // -1 and this text empty.
    QCOMPARE(combo->currentText(), QStringLiteral("graphite"));
}

// Names stand in the order of the file list used by the test, and are matched to it by index.
// "night" is the theme without a translated name, so it keeps its file name in Russian too, while
// "plurex" gains a capital letter.
void tst_PxChoiceDialogs::themesAreNamedInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names"); // base, graphite, meadow, night, plurex
    QTest::newRow("en") << "en" << QStringList{"base", "graphite", "meadow", "night", "plurex"};
    QTest::newRow("ru") << "ru"
                        << QStringList{QString::fromUtf8("Базовая"), QString::fromUtf8("Графитовая"),
                                       QString::fromUtf8("Луговая"), "night", "Plurex"};
}

// The themes the programs ship are listed by their names in the language in use, any
// other by its file's; the choice is told by the file's name whatever the list shows.
void tst_PxChoiceDialogs::themesAreNamedInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    PxTestLanguages languages;
    // The "en" row loads no language, which is why it expects bare file names such as "base".
    // Loading English gives "Base" instead, as themesListedBaseFirst() expects. The language has
    // to be in use before the dialog is created, since the names are read right after that.
    if (language != QLatin1String("en"))
        QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    PxTestWorkDir work(false);
    QVERIFY(makeStyleWorkDir(work, {"plurex.qss", "meadow.qss", "base.qss", "night.qss", "graphite.qss"}));
    PxChooseStyleDlg dlg;
    auto *combo = qobject_cast<QComboBox *>(dlg.getListWidget());
    const QStringList files{"base", "graphite", "meadow", "night", "plurex"};
    QCOMPARE(combo->count(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        // With no role given, findData() searches the user data, which holds the file name; the
        // display text holds the translated one. It returns -1 for a missing theme, which the next
        // check reports by name.
        const int row = combo->findData(files.at(i));
        QVERIFY2(row >= 0, qPrintable(files.at(i)));
        QCOMPARE(combo->itemText(row), names.at(i));
    }
    // The theme is set by file name and shows under its translated one: in the Russian row
    // "meadow" selects the entry at names.at(2), "Луговая", and theme() still returns "meadow".
    dlg.setTheme(QStringLiteral("meadow"));
    QCOMPARE(combo->currentText(), names.at(2));
    QCOMPARE(dlg.theme(), QStringLiteral("meadow"));
    // A theme no longer there leaves the choice as it was.
    dlg.setTheme(QStringLiteral("gone"));
    QCOMPARE(dlg.theme(), QStringLiteral("meadow"));
    // Chooses as a user would, by the shown name. In the Russian row this is "Графитовая", and the
    // accepted dialog must still report "graphite".
    combo->setCurrentIndex(combo->findText(names.at(1)));
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxChooseStyleDlg"), QStringLiteral("acceptStyleBtn"));
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.theme(), QStringLiteral("graphite"));
}

void tst_PxChoiceDialogs::themesListedBaseFirst_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("en") << "en" << QStringList{"Base", "Graphite", "Meadow", "Plurex"};
    // In Russian order the Russian names come before the Latin ones.
    QTest::newRow("ru") << "ru" << QStringList{QString::fromUtf8("Базовая"), QString::fromUtf8("Графитовая"),
                                               QString::fromUtf8("Луговая"), "Plurex"};
}

// The themes the programs ship are listed in one order every time: the base theme
// first, the others by the names they show in the language in use, in its order
// whatever the system's language.
void tst_PxChoiceDialogs::themesListedBaseFirst()
{
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    PxTestLanguages languages;
    // Here English is loaded as well, unlike in themesAreNamedInTheLanguage(), so both rows go
    // through the translated names.
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    PxTestWorkDir work(false);
    // The files are written with the base theme last, so the expected order cannot come from the
    // order of creation.
    QVERIFY(makeStyleWorkDir(work, {"plurex.qss", "meadow.qss", "graphite.qss", "base.qss"}));
    QStringList first;
    // The dialog is built twice from the same folder, and both lists must equal the first one and
    // the expected names. The second pass would catch an order that changes from one opening to
    // the next.
    for (int opening = 0; opening < 2; ++opening) {
        PxChooseStyleDlg dlg;
        QStringList listed = comboTexts(qobject_cast<QComboBox *>(dlg.getListWidget()));
        QCOMPARE(listed.size(), 4);
        if (opening == 0) {
            first = listed;
            auto *combo = qobject_cast<QComboBox *>(dlg.getListWidget());
            dlg.show();
            combo->showPopup();
            // Lets the event loop run so that the popup is laid out and painted before its picture
            // is taken. The popup is a window of its own, hence view()->window() and not the
            // dialog.
            QTest::qWait(50);
            pxSaveScreenshot(combo->view()->window(), QStringLiteral("themes-") + language);
            combo->hidePopup();
            dlg.hide();
        }
        QCOMPARE(listed, first);
        QCOMPARE(listed, names);
    }
}

void tst_PxChoiceDialogs::languagesStartEmpty()
{
    PxLangsDlg dlg;
    QCOMPARE(dlg.getCombo()->count(), 0);
    // An empty list has no current entry, so the index is -1. Pressing OK does not change that:
    // the dialog ends with 1 and still reports -1 and an empty name, which callers must expect.
    QCOMPARE(dlg.lenguageSelectId(), -1);
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxLangsDlg"), QStringLiteral("okBtn"));
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.lenguageSelectId(), -1);
    QVERIFY(dlg.lenguageName().isEmpty());
}

void tst_PxChoiceDialogs::languageNamesAppend()
{
    PxLangsDlg dlg;
    dlg.setLanguageNames({QStringLiteral("English"), QStringLiteral("Deutsch")});
    // A combo box selects its first entry when it is filled from empty, so the index moves from -1
    // to 0 without a call to select anything.
    QCOMPARE(dlg.lenguageSelectId(), 0);
    // A second call adds to the list instead of replacing it, and leaves the selection alone:
    // three entries, index still 0. Filling a dialog twice with the same names would be expected
    // to list them twice.
    dlg.setLanguageNames({QStringLiteral("Русский")});
    QCOMPARE(comboTexts(dlg.getCombo()), (QStringList{"English", "Deutsch", "Русский"}));
    QCOMPARE(dlg.lenguageSelectId(), 0);
    const int size = itemPointSize(dlg.getResolutioinCoefficient(), dlg.getDpiCoefficient());
    for (int i = 0; i < 3; ++i) {
        const QFont font = dlg.getCombo()->itemData(i, Qt::FontRole).value<QFont>();
        QCOMPARE(font.weight(), 75);
        QCOMPARE(font.pointSize(), size);
    }
    // The weight is set on the entries through their font role; the combo's own font must stay as
    // it is.
    QVERIFY(!dlg.getCombo()->font().bold());
    dlg.getCombo()->setCurrentIndex(2);
    pxSaveScreenshot(&dlg, QStringLiteral("langs"));
}

void tst_PxChoiceDialogs::languageResults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "okBtn" << 1;
    QTest::newRow("Cancel") << "cancelBtn" << 0;
    QTest::newRow("close") << "closeBtn" << 0;
}

void tst_PxChoiceDialogs::languageResults()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    PxLangsDlg dlg;
    dlg.setLanguageNames({QStringLiteral("English"), QStringLiteral("Русский")});
    // The second entry is chosen so that the result differs from the index 0 selected by filling
    // the list.
    dlg.getCombo()->setCurrentIndex(1);
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxLangsDlg"), button);
    QCOMPARE(dlg.exec(), result);
    // Index and name follow the current entry however the dialog ended, so after Cancel they still
    // describe the entry last selected. The caller has to look at the result first.
    QCOMPARE(dlg.lenguageSelectId(), 1);
    QCOMPARE(dlg.lenguageName(), QStringLiteral("Русский"));
}

// The input has the form of the compiler's __DATE__: English month, day padded with a blank to two
// places, year. "Feb  3 2021" must give "20210203", with the blank turned into a zero.
void tst_PxChoiceDialogs::aboutVersionFromBuildDate_data()
{
    QTest::addColumn<QString>("buildDate");
    QTest::addColumn<QString>("version");
    QTest::newRow("two-digit day") << "Jan 24 2014" << "20140124";
    QTest::newRow("padded one-digit day") << "Feb  3 2021" << "20210203";
    QTest::newRow("December") << "Dec 31 1999" << "19991231";
    // The expected value is worked out by a second route. simplified() shrinks the double blank of
    // a one-digit day so that "MMM d yyyy" matches, and the C locale reads the English month
    // whatever the system's language.
    QTest::newRow("this build") << QString::fromLatin1(__DATE__)
                                << QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(),
                                                       QStringLiteral("MMM d yyyy")).toString(QStringLiteral("yyyyMMdd"));
    // Text that is no date gives an empty version. QCOMPARE treats null and empty strings as
    // equal, so either is accepted here.
    QTest::newRow("not a date") << "yesterday" << "";
}

void tst_PxChoiceDialogs::aboutVersionFromBuildDate()
{
    QFETCH(QString, buildDate);
    QFETCH(QString, version);
    QCOMPARE(PxAboutDlg::versionFromBuildDate(buildDate), version);
}

void tst_PxChoiceDialogs::aboutShowsVersion()
{
    PxAboutDlg dlg;
    auto *label = dlg.findChild<QLabel *>(QStringLiteral("version_label"));
    // The label carries this text from the start, so a program that never calls setVersion() shows
    // it.
    QCOMPARE(label->text(), QStringLiteral("123"));
    dlg.setVersion(PxAboutDlg::versionFromBuildDate(QStringLiteral("Jan 24 2014")));
    QCOMPARE(label->text(), QStringLiteral("20140124"));
    pxSaveScreenshot(&dlg, QStringLiteral("about"));
    // An empty version clears the label instead of bringing the initial text back.
    dlg.setVersion(QString());
    QVERIFY(label->text().isEmpty());
}

// Closing this dialog by its button counts as accepting, unlike in the theme and language dialogs,
// where closeBtn gives 0. Escape still gives 0. An empty button name stands for the Escape key.
void tst_PxChoiceDialogs::aboutResults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "okBtn" << 1;
    QTest::newRow("close accepts") << "closeBtn" << 1;
    QTest::newRow("Escape") << "" << 0;
}

void tst_PxChoiceDialogs::aboutResults()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    PxAboutDlg dlg;
    PxModalDriver driver;
    // The handler chooses between a key and a click, which clickButton() alone could not express.
    // It takes the name by value, as it runs later, from within exec().
    driver.onDialog(QStringLiteral("PxAboutDlg"), [button](QWidget *dialog) {
        if (button.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            PxModalDriver::findButton(dialog, button)->click();
    });
    QCOMPARE(dlg.exec(), result);
    // A result of 0 counts for the Escape row only if the driver did act in time.
    QVERIFY(!driver.timedOut());
}

void tst_PxChoiceDialogs::converterRefusesMissingPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << "";
    QTest::newRow("missing") << "/no/such/folder/here";
}

// A path that does not exist is told and the dialog stays open with its text.
void tst_PxChoiceDialogs::converterRefusesMissingPath()
{
    QFETCH(QString, path);
    PxConverterSettings dlg;
    dlg.setDefaultPath(path);
    // Two drivers are needed because the message opens while the first one's action is still
    // running. The inner one must be armed before OK is clicked, since that click does not return
    // until the message is closed.
    PxModalDriver driver;
    PxModalDriver message;
    QString told;
    bool stillOpen = false;
    driver.onDialog(QStringLiteral("PxConverterSettings"), [&](QWidget *dialog) {
        pxSaveScreenshot(dialog, QStringLiteral("converter"));
        message.onDialog(QStringLiteral("PxQuestionDlg"), [&](QWidget *box) {
            told = box->findChild<QLabel *>(QStringLiteral("label"))->text();
            PxModalDriver::findButton(box, QStringLiteral("pushButton"))->click();
        });
        PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))->click();
        // Read after the message has gone and before Cancel is clicked, the only moment that shows
        // whether the refusal left the dialog open.
        stillOpen = dialog->isVisible();
        PxModalDriver::findButton(dialog, QStringLiteral("cancelBtn"))->click();
    });
    // The 0 comes from the Cancel click in the handler; the refused OK must not have ended the
    // dialog with 1.
    QCOMPARE(dlg.exec(), 0);
    QVERIFY(stillOpen);
    QCOMPARE(told, QStringLiteral("The chosen folder does not exist."));
    QCOMPARE(dlg.defaultPath(), path);
}

void tst_PxChoiceDialogs::converterAcceptsExistingPath_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("folder") << true;
    QTest::newRow("file: only existence counts") << false;
}

void tst_PxChoiceDialogs::converterAcceptsExistingPath()
{
    QFETCH(bool, folder);
    QTemporaryDir tmp;
    // Both rows name something that exists: the temporary folder itself, or a file written into
    // it. The dialog has to accept the file and return its path unchanged.
    const QString path = folder ? tmp.path() : tmp.filePath(QStringLiteral("out.txt"));
    if (!folder)
        QVERIFY(writeFile(path));
    PxConverterSettings dlg;
    dlg.setDefaultPath(path);
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxConverterSettings"), QStringLiteral("okBtn"));
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.defaultPath(), path);
}

void tst_PxChoiceDialogs::converterBrowsesFromDocuments_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::newRow("Documents folder") << true;
    QTest::newRow("no Documents folder: home") << false;
}

// The chooser starts in the Documents folder, or in the home folder when there is none.
void tst_PxChoiceDialogs::converterBrowsesFromDocuments()
{
    QFETCH(bool, documentsExist);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(documents.startsWith(QDir::homePath()));
    if (documentsExist)
        QVERIFY(QDir().mkpath(documents));
    else
        QVERIFY(QDir(documents).removeRecursively());
    // The chooser reports its folder as an absolute path, so the expected one is brought to the
    // same form before the two are compared.
    const QString expected = QFileInfo(documentsExist ? documents : QDir::homePath()).absoluteFilePath();
    QCOMPARE(PxConverterSettings::documentsFolder(), documentsExist ? documents : QDir::homePath());

    PxConverterSettings dlg;
    // A path is already set, yet the chooser is expected to open in the Documents or home folder:
    // the first browse does not start from the path in the field.
    dlg.setDefaultPath(QStringLiteral("/tmp"));
    PxModalDriver driver;
    QString startedIn;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *chooser) {
        startedIn = chooser->findChild<PxFilesystemWidget *>()->curDir().absoluteFilePath();
        PxModalDriver::findButton(chooser, QStringLiteral("pushButton"))->click();
    });
    // The settings dialog is never shown; clicking its button is enough to open the chooser. The
    // click returns after the chooser has closed, so the driver's state can be checked straight
    // away.
    PxModalDriver::findButton(&dlg, QStringLiteral("browseBtn"))->click();
    QVERIFY(driver.handled());
    QCOMPARE(startedIn, expected);
    // Leaving the chooser through its cancelling button keeps the earlier path.
    QCOMPARE(dlg.defaultPath(), QStringLiteral("/tmp"));
}

void tst_PxChoiceDialogs::converterNextBrowseOpensInParent()
{
    QTemporaryDir tmp;
    const QString a = QFileInfo(tmp.path()).absoluteFilePath() + QStringLiteral("/a");
    QVERIFY(QDir().mkpath(a + QStringLiteral("/b")));
    PxConverterSettings dlg;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *chooser) {
        auto *browser = chooser->findChild<PxFilesystemWidget *>();
        // The browser must be in folder "a" before the search, as "b" is an entry of that folder;
        // first() needs at least one match.
        browser->setCurrentDir(QFileInfo(a));
        browser->setCurrentItem(browser->findItems(QStringLiteral("b"), Qt::MatchExactly).first());
        PxModalDriver::findButton(chooser, QStringLiteral("pushButton_2"))->click();
    });
    PxModalDriver::findButton(&dlg, QStringLiteral("browseBtn"))->click();
    QCOMPARE(dlg.defaultPath(), a + QStringLiteral("/b"));

    // After choosing "a/b" the next browse opens in "a", where the chosen folder can be seen among
    // its neighbours. The same driver is armed again for it, and closing the chooser leaves "a/b"
    // in place.
    QString startedIn;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *chooser) {
        startedIn = chooser->findChild<PxFilesystemWidget *>()->curDir().absoluteFilePath();
        PxModalDriver::findButton(chooser, QStringLiteral("closeBtn"))->click();
    });
    PxModalDriver::findButton(&dlg, QStringLiteral("browseBtn"))->click();
    QCOMPARE(startedIn, a);
    QCOMPARE(dlg.defaultPath(), a + QStringLiteral("/b"));
}

// The class is declared in a source file, so the generated moc code has to be included after it
// for the Q_OBJECT parts to link.
QTEST_MAIN(tst_PxChoiceDialogs)
#include "tst_pxchoicedialogs.moc"
