// Enter and Escape in every dialog of the suite: Enter presses the dialog's main
// button wherever a user types, Escape cancels. Then the file dialog as the two
// programs set it up, driven by keys: a typed name and Enter open or save that
// file, or enter the folder it names; the new-folder box opens only from its button.
// In folder mode a typed name and Enter choose that folder. Every dialog opens with
// the focus in its first field.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "pxaboutdlg.h"
#include "pxacceptdlg.h"
#include "pxaddformuladlg.h"
#include "pxaddtabledlg.h"
#include "pxchoosestyledlg.h"
#include "pxconvertersettings.h"
#include "pxfilesystemwidget.h"
#include "pxfontcolordlg.h"
#include "pxfontsettingsdlg.h"
#include "pxinputdlg.h"
#include "pxitemeffectsdlg.h"
#include "pxlangsdlg.h"
#include "pxmodaldriver.h"
#include "pxopensavefiledlg.h"
#include "pxpagepropertiesdlg.h"
#include "pxquestiondlg.h"
#include "pxquestiontypedlg.h"
#include "pxscenarioactiondlg.h"
#include "pxscenarioengine.h"
#include "pxscenarioslidedlg.h"
#include "pxscenariotestdlg.h"
#include "pxselectdocumensdlg.h"
#include "pxselectdocumentnamedlg.h"
#include "pxselectpagesizedlg.h"
#include "pxselecturldlg.h"
#include "pxservermanager.h"
#include "pxserversettingsdlg.h"
#include "pxtestplayerdlg.h"
#include "pxscreenshot.h"
#include "pxtestworkdir.h"

namespace {

using DialogMaker = std::function<PxAbstractDialog *()>;

struct DialogRow {
    const char *name;
    DialogMaker make;
    const char *mainButton; // null: the dialog has no main button (its choice is a tile)
    int cancelled = 0;      // the result Escape gives
};

PxScenarioEngine *sharedEngine()
{
    static PxScenarioEngine engine;
    return &engine;
}

// Every dialog of the library but the progress dialog, which by design cannot
// be closed by its user (Escape, Cancel and closing the window do nothing).
QList<DialogRow> everyDialog()
{
    return {
        {"PxAboutDlg", [] { return new PxAboutDlg; }, "okBtn"},
        {"PxAcceptDlg", [] { return new PxAcceptDlg; }, "okBtn"},
        {"PxChooseStyleDlg", [] { return new PxChooseStyleDlg; }, "acceptStyleBtn"},
        {"PxConverterSettings", [] { return new PxConverterSettings; }, "okBtn"},
        {"PxInputDlg", [] { return new PxInputDlg; }, "okBtn"},
        {"PxLangsDlg", [] { return new PxLangsDlg; }, "okBtn"},
        {"PxOpenSaveFileDlg", [] {
             auto *dlg = new PxOpenSaveFileDlg;
             dlg->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("name"));
             return dlg;
         }, "pushButton_2"},
        {"PxQuestionDlg", [] { return new PxQuestionDlg; }, "pushButton"},
        {"PxSelectDocumensDlg", [] { return new PxSelectDocumensDlg; }, "pushButton"},
        {"PxSelectDocumentNameDlg", [] { return new PxSelectDocumentNameDlg; }, "okBtn"},
        {"PxSelectUrlDlg", [] { return new PxSelectUrlDlg; }, "pushButton_2"},
        {"PxServerManager", [] { return new PxServerManager; }, "PB_Select"},
        {"PxServerSettingsDlg", [] { return new PxServerSettingsDlg; }, "PB_Ok"},
        {"PxAddFormulaDlg", [] { return new PxAddFormulaDlg; }, "okBtn"},
        {"PxAddTableDlg", [] { return new PxAddTableDlg; }, "pushButton_2"},
        {"PxFontColorDlg", [] { return new PxFontColorDlg; }, "okBtn"},
        {"PxFontSettingsDlg", [] { return new PxFontSettingsDlg; }, "okBtn"},
        {"PxItemEffectsDlg", [] { return new PxItemEffectsDlg; }, "okBtn"},
        {"PxPagePropertiesDlg", [] { return new PxPagePropertiesDlg; }, "okBtn"},
        {"PxQuestionTypeDlg", [] { return new PxQuestionTypeDlg; }, nullptr},
        {"PxScenarioActionDlg", [] { return new PxScenarioActionDlg; }, "okBtn"},
        {"PxScenarioSlideDlg", [] { return new PxScenarioSlideDlg(nullptr, sharedEngine()); }, "okBtn"},
        {"PxScenarioTestDlg", [] { return new PxScenarioTestDlg(nullptr, QString()); }, "okBtn"},
        {"PxSelectPageSizeDlg", [] { return new PxSelectPageSizeDlg; }, "pushButton", -1},
        {"PxTestPlayerDlg", [] { return new PxTestPlayerDlg; }, "okBtn"},
    };
}

// The field each dialog opens with the focus in, by object name: its highest field
// that takes typing (the leftmost of a row). A dialog not named has none.
QString firstField(const QString &dialog)
{
    static const QHash<QString, QString> fields = {
        {"PxConverterSettings", "lineEdit"},
        {"PxInputDlg", "lineEdit"},
        {"PxOpenSaveFileDlg", "lineEdit"},
        {"PxSelectDocumentNameDlg", "docNameEdit"},
        {"PxSelectUrlDlg", "lineEdit"},
        {"PxServerSettingsDlg", "LE_ServerName"},
        {"PxAddFormulaDlg", "formulaEdit"},
        {"PxAddTableDlg", "rowSpinBox"},
        {"PxFontColorDlg", "rSpin"},
        {"PxItemEffectsDlg", "widthSpin"},
        {"PxPagePropertiesDlg", "nameLine"},
        {"PxScenarioTestDlg", "testNameLine"},
        {"PxSelectPageSizeDlg", "lineEdit"},
    };
    return fields.value(dialog);
}

// The widgets of a dialog a user can type into now.
QList<QWidget *> typingFields(QWidget *dialog)
{
    QList<QWidget *> found;
    for (QWidget *widget : dialog->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // The line inside a number box or a list is its owner's.
        if (qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) || qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        auto *line = qobject_cast<QLineEdit *>(widget);
        auto *text = qobject_cast<QTextEdit *>(widget);
        auto *number = qobject_cast<QAbstractSpinBox *>(widget);
        auto *list = qobject_cast<QComboBox *>(widget);
        if ((line && !line->isReadOnly()) || (text && !text->isReadOnly()) || (number && !number->isReadOnly())
            || (list && list->isEditable()))
            found << widget;
    }
    return found;
}

// Where a user's keys go: the widget with the focus, else the dialog. A text box of
// several lines takes Enter for a new line, as it should, so the check types
// into the dialog's first one-line field instead.
QWidget *keyTarget(QWidget *dialog)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != dialog)
        focus = dialog;
    if (qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus)) {
        auto *field = dialog->findChild<QLineEdit *>();
        focus = field && field->isVisible() ? static_cast<QWidget *>(field) : dialog;
    }
    return focus;
}

using ButtonSpies = QList<QPair<QString, std::shared_ptr<QSignalSpy>>>;

ButtonSpies spyOnPushButtons(QWidget *dialog)
{
    ButtonSpies spies;
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        spies << qMakePair(button->objectName(), std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked));
    return spies;
}

QStringList otherPushButtonsClicked(const ButtonSpies &spies, const QString &mainButton)
{
    QStringList clicked;
    for (const auto &spy : spies) {
        if (spy.first != mainButton && !spy.second->isEmpty())
            clicked << spy.first;
    }
    return clicked;
}

// Closes every modal window that opens over the dialog under test while it lives,
// keeping their class names: a box that Enter opened by mistake can't hold the test
// up. The dialog under test is never one of them, modal or not: closed before the
// window system showed it (a busy machine may take a while), it would never be shown.
class ModalGuard
{
public:
    explicit ModalGuard(QWidget *underTest)
        : m_underTest(underTest)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != m_underTest) {
                seen << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        m_timer.start(20);
    }
    QStringList seen;

private:
    QPointer<QWidget> m_underTest;
    QTimer m_timer;
};

bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

QLineEdit *nameField(QWidget *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
}

// A file dialog that Enter left open is cancelled, so that the test goes on to say so.
bool leaveIfStillOpen(QWidget *dialog)
{
    if (!dialog->isVisible())
        return false;
    PxModalDriver::findButton(dialog, QStringLiteral("pushButton"))->click();
    return true;
}

QStringList rowTitles(QWidget *dialog)
{
    QStringList titles;
    auto *browser = dialog->findChild<PxFilesystemWidget *>();
    for (int i = 0; browser && i < browser->count(); ++i)
        titles << browser->item(i)->text();
    return titles;
}

} // namespace

class tst_PxDialogKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void enterPressesMainButton_data();
    void enterPressesMainButton();
    void escapeCancels_data();
    void escapeCancels();

    void typedNameAndEnter_data();
    void typedNameAndEnter();
    void enterAfterUsingTheToolButtons_data();
    void enterAfterUsingTheToolButtons();
    void enterOnTypedFolderEntersIt_data();
    void enterOnTypedFolderEntersIt();
    void escapeRejectsFileDialog_data();
    void escapeRejectsFileDialog();
    void newFolderButtonStillAsks();
    void folderNamedAndChosen_data();
    void folderNamedAndChosen();
    void converterBrowseTakesTypedFolder();
    void opensWithFocusInFirstField_data();
    void opensWithFocusInFirstField();
    void choiceListTakesTheKeys_data();
    void choiceListTakesTheKeys();

private:
    PxTestWorkDir *m_work = nullptr;
    QTemporaryDir *m_tmp = nullptr;
    QString m_root;
};

void tst_PxDialogKeys::initTestCase()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
}

void tst_PxDialogKeys::cleanupTestCase()
{
    delete m_work;
    m_work = nullptr;
}

void tst_PxDialogKeys::init()
{
    m_tmp = new QTemporaryDir;
    m_root = QFileInfo(m_tmp->path()).absoluteFilePath();
    QDir root(m_root);
    QVERIFY(root.mkdir(QStringLiteral("sub")) && root.mkdir(QStringLiteral("my.docs")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("lesson.pxf"))));
    QVERIFY(writeFile(root.filePath(QStringLiteral("notes.txt"))));
    QVERIFY(writeFile(root.filePath(QStringLiteral("sub/inner.pxf"))));
}

void tst_PxDialogKeys::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_tmp;
    m_tmp = nullptr;
}

void tst_PxDialogKeys::enterPressesMainButton_data()
{
    QTest::addColumn<int>("row");
    const QList<DialogRow> rows = everyDialog();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows.at(i).name) << i;
}

// Shown as a program shows it, the dialog takes Enter where the user types and
// presses its main button, and no other; a dialog without one stays open.
void tst_PxDialogKeys::enterPressesMainButton()
{
    QFETCH(int, row);
    const DialogRow entry = everyDialog().at(row);
    std::unique_ptr<PxAbstractDialog> dialog(entry.make());
    ModalGuard modals(dialog.get());
    const ButtonSpies spies = spyOnPushButtons(dialog.get());
    const QString mainName = QString::fromLatin1(entry.mainButton);
    auto *main = entry.mainButton ? dialog->findChild<QAbstractButton *>(mainName) : nullptr;
    QVERIFY(main || !entry.mainButton);
    QSignalSpy mainClicks(main ? static_cast<QObject *>(main) : dialog.get(),
                          main ? SIGNAL(clicked(bool)) : SIGNAL(destroyed(QObject*)));

    dialog->show();
    // Exposure waits for the event loop, which a busy machine may starve for seconds.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), 60000));
    dialog->activateWindow();
    QTest::keyClick(keyTarget(dialog.get()), Qt::Key_Return);

    QCOMPARE(mainClicks.count(), main ? 1 : 0);
    if (!main)
        QVERIFY(dialog->isVisible());
    const QStringList others = otherPushButtonsClicked(spies, mainName);
    QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char(','))));
    // A main button that checks its input may say why it refuses; nothing else opens.
    modals.seen.removeAll(QStringLiteral("PxQuestionDlg"));
    QVERIFY2(modals.seen.isEmpty(), qPrintable(QStringLiteral("Enter opened ") + modals.seen.join(QLatin1Char(','))));
}

void tst_PxDialogKeys::escapeCancels_data()
{
    enterPressesMainButton_data();
}

void tst_PxDialogKeys::escapeCancels()
{
    QFETCH(int, row);
    const DialogRow entry = everyDialog().at(row);
    std::unique_ptr<PxAbstractDialog> dialog(entry.make());
    PxModalDriver driver;
    bool pressed = false;
    driver.onDialog(QString::fromLatin1(dialog->metaObject()->className()), [&](QWidget *shown) {
        QTest::keyClick(keyTarget(shown), Qt::Key_Escape);
        pressed = true;
    });
    const int result = dialog->exec();
    QVERIFY(pressed);
    QVERIFY(!driver.timedOut());
    QCOMPARE(result, entry.cancelled);
    QVERIFY(!dialog->isVisible());
}

// The set-ups of the two programs: the lesson editor starts in its remembered
// folder with its filters; the authoring program starts in its test folder.
void tst_PxDialogKeys::typedNameAndEnter_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen"); // below the test folder
    const QString lessons = QStringLiteral("All Documents (*.pxf *.txt *.docx *.pptx);;Plurex Document (*.pxf);;"
                                           "Text Document (*.txt)");
    const QString tests = QStringLiteral("Test Document (*.pxf)");
    QTest::newRow("editor, open a lesson") << false << lessons << false << "lesson.pxf" << "/lesson.pxf";
    QTest::newRow("editor, open a text") << false << lessons << false << "notes.txt" << "/notes.txt";
    QTest::newRow("editor, save a lesson") << true << QStringLiteral("Plurex Document (*.pxf);;Text Document(*.txt)")
                                           << false << "new lesson" << "/new lesson";
    QTest::newRow("editor, open a picture") << false << QStringLiteral("Picture Files (*.bmp *.jpg *.jpeg *.png)")
                                            << true << "lesson.pxf" << "/lesson.pxf";
    QTest::newRow("authoring, open a test") << false << tests << false << "lesson.pxf" << "/lesson.pxf";
    QTest::newRow("authoring, save a test") << true << tests << false << "quiz" << "/quiz";
}

void tst_PxDialogKeys::typedNameAndEnter()
{
    QFETCH(bool, saving);
    QFETCH(QString, filter);
    QFETCH(bool, preview);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    dlg.setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    if (preview)
        dlg.showPreview();
    PxModalDriver driver;
    PxModalDriver folderBox;
    folderBox.onDialog(QStringLiteral("PxInputDlg"), [](QWidget *box) { box->close(); }, 5000);
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *dialog) {
        QLineEdit *field = nameField(dialog);
        field->setFocus();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        leaveIfStillOpen(dialog);
    });
    const QString path = saving ? dlg.getSaveFileName(filter) : dlg.getFileName(filter);
    QVERIFY(driver.handled());
    QVERIFY(!driver.timedOut());
    QVERIFY2(!folderBox.handled(), "Enter opened the new-folder box");
    QCOMPARE(dlg.result(), 1);
    QCOMPARE(path, m_root + chosen);
}

void tst_PxDialogKeys::enterAfterUsingTheToolButtons_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("after going up and back") << "backBtn";
    QTest::newRow("after making a folder") << "folderBtn";
}

// A tool button clicked with the mouse keeps the focus, and the list never
// takes it: a name chosen in the list and Enter still open that file.
void tst_PxDialogKeys::enterAfterUsingTheToolButtons()
{
    QFETCH(QString, tool);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root + QStringLiteral("/sub"));
    PxModalDriver driver;
    PxModalDriver folderBox;
    int boxes = 0;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *dialog) {
        auto *button = PxModalDriver::findButton(dialog, tool);
        if (tool == QLatin1String("folderBtn")) {
            folderBox.onDialog(QStringLiteral("PxInputDlg"), [&](QWidget *box) {
                ++boxes;
                PxModalDriver::findButton(box, QStringLiteral("cancelBtn"))->click();
            }, 5000);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        if (tool == QLatin1String("backBtn"))
            QTRY_COMPARE(rowTitles(dialog).contains(QStringLiteral("lesson.pxf")), true);
        else
            dlg.setCurDir(m_root);
        auto *browser = dialog->findChild<PxFilesystemWidget *>();
        browser->setCurrentItem(browser->findItems(QStringLiteral("notes.txt"), Qt::MatchExactly).value(0));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Return);
        leaveIfStillOpen(dialog);
    });
    const QString path = dlg.getFileName(QStringLiteral("All (*)"));
    QVERIFY(!driver.timedOut());
    QCOMPARE(boxes, tool == QLatin1String("folderBtn") ? 1 : 0);
    QCOMPARE(path, m_root + QStringLiteral("/notes.txt"));
}

void tst_PxDialogKeys::enterOnTypedFolderEntersIt_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// Enter on a folder's name shows that folder, the dialog stays open and the field
// is emptied; a name typed there then opens or saves in it.
void tst_PxDialogKeys::enterOnTypedFolderEntersIt()
{
    QFETCH(bool, saving);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    PxModalDriver folderBox;
    folderBox.onDialog(QStringLiteral("PxInputDlg"), [](QWidget *box) { box->close(); }, 5000);
    bool stillOpen = false;
    QStringList listed;
    QString field;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *dialog) {
        QLineEdit *name = nameField(dialog);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("sub"));
        QTest::keyClick(name, Qt::Key_Return);
        stillOpen = dialog->isVisible();
        listed = rowTitles(dialog);
        field = name->text();
        QTest::keyClicks(name, saving ? QStringLiteral("report") : QStringLiteral("inner.pxf"));
        QTest::keyClick(name, Qt::Key_Enter);
        leaveIfStillOpen(dialog);
    });
    const QString path = saving ? dlg.getSaveFileName(QStringLiteral("Plurex Document (*.pxf)"))
                                : dlg.getFileName(QStringLiteral("Plurex Document (*.pxf)"));
    QVERIFY(!driver.timedOut());
    QVERIFY2(!folderBox.handled(), "Enter opened the new-folder box");
    QVERIFY(stillOpen);
    QCOMPARE(listed, QStringList{QStringLiteral("inner.pxf")});
    QVERIFY(field.isEmpty());
    QCOMPARE(path, m_root + (saving ? QStringLiteral("/sub/report") : QStringLiteral("/sub/inner.pxf")));
}

void tst_PxDialogKeys::escapeRejectsFileDialog_data()
{
    QTest::addColumn<int>("mode"); // 0 open, 1 save, 2 folder
    QTest::newRow("open") << 0;
    QTest::newRow("save") << 1;
    QTest::newRow("folder") << 2;
}

void tst_PxDialogKeys::escapeRejectsFileDialog()
{
    QFETCH(int, mode);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *dialog) {
        QLineEdit *name = nameField(dialog);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("lesson.pxf"));
        QTest::keyClick(name, Qt::Key_Escape);
    });
    const QString filter = QStringLiteral("All (*)");
    const QString path = mode == 0 ? dlg.getFileName(filter) : mode == 1 ? dlg.getSaveFileName(filter) : dlg.getDirName();
    QVERIFY(driver.handled());
    QVERIFY(path.isEmpty());
    QCOMPARE(dlg.result(), 0);
}

// The new-folder button itself still asks for a name and shows the new folder.
void tst_PxDialogKeys::newFolderButtonStillAsks()
{
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    PxModalDriver folderBox;
    QString shown;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *dialog) {
        folderBox.onDialog(QStringLiteral("PxInputDlg"), [](QWidget *box) {
            auto *field = box->findChild<QLineEdit *>();
            QTest::keyClicks(field, QStringLiteral("made"));
            QTest::keyClick(field, Qt::Key_Return);
        }, 5000);
        QTest::mouseClick(PxModalDriver::findButton(dialog, QStringLiteral("folderBtn")), Qt::LeftButton);
        shown = dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"))->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    dlg.getSaveFileName(QStringLiteral("All (*)"));
    QVERIFY(folderBox.handled());
    QVERIFY(QFileInfo(m_root + QStringLiteral("/made")).isDir());
    QCOMPARE(shown, m_root + QStringLiteral("/made"));
}


void tst_PxDialogKeys::folderNamedAndChosen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter"); // else OK is clicked
    QTest::addColumn<QString>("chosen"); // below the test folder; null: none, the dialog says why and stays
    QTest::newRow("a subfolder, Enter") << "sub" << true << "/sub";
    QTest::newRow("a subfolder, OK") << "sub" << false << "/sub";
    QTest::newRow("a folder with a dot, Enter") << "my.docs" << true << "/my.docs";
    QTest::newRow("nothing typed, Enter: the folder on show") << "" << true << "";
    QTest::newRow("nothing typed, OK: the folder on show") << "" << false << "";
    QTest::newRow("no such folder, Enter") << "gone" << true << QString();
    QTest::newRow("a file's name, OK") << "notes.txt" << false << QString();
}

// In folder mode a typed folder name and Enter, or OK, choose that folder of the folder
// on show; with nothing typed they choose the folder on show. A name of no folder is
// explained and the dialog stays open.
void tst_PxDialogKeys::folderNamedAndChosen()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, chosen);
    PxOpenSaveFileDlg dlg;
    dlg.setCurDir(m_root);
    PxModalDriver driver;
    PxModalDriver message;
    PxModalDriver folderBox;
    folderBox.onDialog(QStringLiteral("PxInputDlg"), [](QWidget *box) { box->close(); }, 5000);
    bool stillOpen = false;
    driver.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *dialog) {
        if (chosen.isNull())
            message.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), 5000);
        QLineEdit *name = nameField(dialog);
        name->setFocus();
        QTest::keyClicks(name, typed);
        pxSaveScreenshot(dialog, QStringLiteral("folder-typed-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        if (byEnter)
            QTest::keyClick(name, Qt::Key_Return);
        else
            QTest::mouseClick(PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2")), Qt::LeftButton);
        stillOpen = leaveIfStillOpen(dialog);
    });
    const QString path = dlg.getDirName();
    QVERIFY(!driver.timedOut());
    QVERIFY2(!folderBox.handled(), "Enter opened the new-folder box");
    QCOMPARE(stillOpen, chosen.isNull());
    QCOMPARE(message.handled(), chosen.isNull());
    QCOMPARE(path, chosen.isNull() ? QString() : m_root + chosen);
    QCOMPARE(dlg.result(), chosen.isNull() ? 0 : 1);
}

// Converter settings, Browse: a folder name typed and Enter put that folder in the
// settings' field.
void tst_PxDialogKeys::converterBrowseTakesTypedFolder()
{
    PxConverterSettings settings;
    PxModalDriver settingsDriver;
    PxModalDriver chooser;
    QString field;
    bool chooserLeftOpen = false;
    settingsDriver.onDialog(QStringLiteral("PxConverterSettings"), [&](QWidget *dialog) {
        chooser.onDialog(QStringLiteral("PxOpenSaveFileDlg"), [&](QWidget *box) {
            qobject_cast<PxOpenSaveFileDlg *>(box)->setCurDir(m_root);
            QTest::keyClicks(nameField(box), QStringLiteral("my.docs"));
            QTest::keyClick(nameField(box), Qt::Key_Return);
            chooserLeftOpen = leaveIfStillOpen(box);
        }, 5000);
        QTest::mouseClick(PxModalDriver::findButton(dialog, QStringLiteral("browseBtn")), Qt::LeftButton);
        field = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text();
        PxModalDriver::findButton(dialog, QStringLiteral("cancelBtn"))->click();
    });
    settings.exec();
    QVERIFY(chooser.handled());
    QVERIFY(!chooserLeftOpen);
    QCOMPARE(field, m_root + QStringLiteral("/my.docs"));
}

void tst_PxDialogKeys::opensWithFocusInFirstField_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    const QList<DialogRow> rows = everyDialog();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows.at(i).name) << i << firstField(QString::fromLatin1(rows.at(i).name));
}

// Shown as a program shows it, a dialog with a field to type into has the focus in its
// first one, and what the user types at once replaces the field's text.
void tst_PxDialogKeys::opensWithFocusInFirstField()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    const DialogRow entry = everyDialog().at(row);
    std::unique_ptr<PxAbstractDialog> dialog(entry.make());
    ModalGuard modals(dialog.get());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), 60000));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get(), 60000));
    if (field.isEmpty()) {
        // The table is right: the dialog has no field to type into.
        QCOMPARE(typingFields(dialog.get()), QList<QWidget *>());
        return;
    }
    auto *expected = dialog->findChild<QWidget *>(field);
    QVERIFY(expected);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus && (focus == expected || expected->isAncestorOf(focus)),
             qPrintable(QStringLiteral("the focus is on ")
                        + (focus ? focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()
                                 : QStringLiteral("nothing"))));
    if (auto *line = qobject_cast<QLineEdit *>(expected)) {
        QTest::keyClicks(focus, QStringLiteral("Typed"));
        QCOMPARE(line->text(), QStringLiteral("Typed"));
    }
    pxSaveScreenshot(dialog.get(), QStringLiteral("first-field-") + QString::fromLatin1(entry.name));
}

void tst_PxDialogKeys::choiceListTakesTheKeys_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("moved"); // rows from the one in force to the one chosen
    for (const char *dialog : { "PxChooseStyleDlg", "PxLangsDlg" }) {
        const auto row = [dialog](const char *keys) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(dialog), QLatin1String(keys))))
                    << QString::fromLatin1(dialog) << QString::fromLatin1(keys);
        };
        row("Enter") << 1 << 0;
        row("Down Enter") << 1 << 1;
        row("Up Enter") << 1 << -1;
        row("Down Up Down Return") << 1 << 1;
        row("Escape") << 0 << 0;
        row("Down Escape") << 0 << 1;
    }
}

// The theme and language choosers, set up as the two programs set them up (the list
// on the one in force), open with the focus in their list: Up and Down choose in it,
// Enter accepts the choice and Escape cancels. Keys go in as a user's keys go, to
// whatever has the focus.
void tst_PxDialogKeys::choiceListTakesTheKeys()
{
    QFETCH(QString, dialog);
    QFETCH(QString, keys);
    QFETCH(int, result);
    QFETCH(int, moved);
    std::unique_ptr<PxAbstractDialog> shown;
    QComboBox *list = nullptr;
    if (dialog == QLatin1String("PxChooseStyleDlg")) {
        auto *chooser = new PxChooseStyleDlg;
        shown.reset(chooser);
        list = qobject_cast<QComboBox *>(chooser->getListWidget());
        QVERIFY(list && list->count() >= 3);
        chooser->setTheme(list->itemData(1).toString());
    } else {
        auto *chooser = new PxLangsDlg;
        shown.reset(chooser);
        chooser->setLanguageNames({ QStringLiteral("English"), QString::fromUtf8("Русский"), QStringLiteral("Deutsch") });
        list = chooser->getCombo();
        list->setCurrentIndex(1);
    }
    const QMap<QString, Qt::Key> named = { { "Enter", Qt::Key_Enter }, { "Return", Qt::Key_Return },
                                           { "Escape", Qt::Key_Escape }, { "Up", Qt::Key_Up }, { "Down", Qt::Key_Down } };
    PxModalDriver driver;
    QWidget *focus = nullptr;
    driver.onDialog(dialog, [&](QWidget *open) {
        if (!QTest::qWaitForWindowActive(open, 60000))
            return;
        focus = QApplication::focusWidget();
        for (const QString &key : keys.split(QLatin1Char(' ')))
            QTest::keyClick(open->windowHandle(), named.value(key));
    });
    const int answer = shown->exec();
    QVERIFY(driver.handled());
    QVERIFY2(focus == list, qPrintable(QStringLiteral("the focus was on ")
                                       + (focus ? focus->objectName() : QStringLiteral("nothing"))));
    QCOMPARE(answer, result);
    QCOMPARE(list->currentIndex(), 1 + moved);
}

QTEST_MAIN(tst_PxDialogKeys)
#include "tst_pxdialogkeys.moc"
