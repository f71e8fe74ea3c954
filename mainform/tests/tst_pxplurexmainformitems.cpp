/*
 * Runs the insert, delete, replace, edit and properties commands of a main window by their
 * numbers, then checks the page items, the undo count and the remembered folders. A command that
 * opens a modal dialog returns only after the dialog closes, so a test first arms a driver with a
 * function that fills the dialog and clicks a button, then triggers the command, then looks at the
 * result. runAnswered joins these steps for one dialog; where a question or message may follow, a
 * second driver is armed beforehand. The window is opened before and closed after each data row.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSpinBox>
#include <QTextEdit>
#include <QTranslator>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <functional>

#include "pxdocument.h"
#include "pxfilesystemwidget.h"
#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicspixmapitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicssvgitem.h"
#include "pxgraphicstableitem.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicswebitem.h"
#include "pxgraphicswebview.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxmainformfixture.h"
#include "pxmodaldriver.h"
#include "pxnecropolis.h"
#include "pxopensavefiledlg.h"
#include "pxpicturefixtures.h"
#include "pxpicturejob.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxscreenshot.h"
#include "pxtestworkdir.h"
#include "pxutils.h"

namespace {

using Fill = std::function<void(QWidget *)>;

// Handed to every driver as its time limit. Tests that expect no dialog don't wait this long: they
// ask handled() as soon as the command has returned.
const int DriverTimeoutMs = 30000;
// Both filter texts are compared letter for letter with the dialog's combo box in
// pictureKindFollowsContent, this one at index 0 and the vector one at index 1.
const char PictureFilter[] = "Picture Files (*.bmp *.jpg *.jpeg *.png)";
const char VectorFilter[] = "Vector Files (*.svg)";

const char SvgText[] = "<?xml version=\"1.0\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                       "<rect width=\"30\" height=\"20\" fill=\"#3a7\"/></svg>\n";

// write() returns the number of bytes taken, or -1 on error, so a partial write counts as a
// failure just like a file that can't be opened.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A picture of one flat colour, encoded in memory. The sizes differ between callers (64 x 48, 640
// x 480) so that a test can tell from the item's size which picture it got.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save() can encode into it; the data ends up in
    // bytes, which the buffer only points to.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bytes a fixture file of the given kind holds.
QByteArray contentOf(const QString &kind)
{
    if (kind == QLatin1String("png"))
        return pngBytes(64, 48);
    if (kind == QLatin1String("svg"))
        return QByteArray(SvgText);
    // Any kind other than "png" and "svg" gives plain text. Under a .png name this is how the
    // refusal of a file that is no picture is provoked.
    return QByteArray("plain words, no picture\n");
}

// Clicks the named button of the next dialog of a class after fill ran on it.
void answer(PxModalDriver &driver, const QString &className, const QString &button, Fill fill = {})
{
    // The handler runs later, when the dialog is up and this function has returned, so the names
    // and fill are captured by value. Whatever fill itself refers to must live until the command
    // is over.
    driver.onDialog(
        className,
        [className, button, fill](QWidget *dialog) {
            // The order is fill, picture, click: the screenshot shows the dialog as it was filled
            // in, and the click comes last because it closes the dialog.
            if (fill)
                fill(dialog);
            pxSaveScreenshot(dialog, QStringLiteral("items-") + className);
            if (QAbstractButton *b = PxModalDriver::findButton(dialog, button))
                b->click();
        },
        DriverTimeoutMs);
}

// Answers the next message with its only button; its texts go to text.
void readMessage(PxModalDriver &driver, QString *text)
{
    // Only the pointer is kept by the handler, so the caller's string must outlive the command. It
    // stays empty when no message comes, which callers check through handled().
    driver.onDialog(
        QStringLiteral("PxQuestionDlg"),
        [text](QWidget *dialog) {
            // The bar after each label keeps the texts of neighbouring labels apart, so a search
            // can't match across the end of one and the start of the next.
            for (QLabel *label : dialog->findChildren<QLabel *>())
                *text += label->text() + QLatin1Char('|');
            pxSaveScreenshot(dialog, QStringLiteral("items-picture-refused"));
            PxModalDriver::findButton(dialog, QStringLiteral("pushButton"))->click();
        },
        DriverTimeoutMs);
}

// Picks a file of folder in the file dialog, under the filter at filterIndex;
// the folder the dialog started in goes to startDir.
Fill chooseFile(const QString &folder, const QString &name, int filterIndex = 0, QString *startDir = nullptr)
{
    // Everything is copied into the returned function, startDir as a pointer, so the caller's
    // string must still exist when the dialog opens. A QVERIFY that fails in here leaves only this
    // function: the test is marked failed, but answer still goes on to click the button and the
    // command can finish.
    return [=](QWidget *dialog) {
        auto *browser = dialog->findChild<PxFilesystemWidget *>();
        QVERIFY(browser);
        // Read before setCurDir below moves the browser; afterwards it would report the folder set
        // by the test, not the one the command chose.
        if (startDir)
            *startDir = browser->curDir().absoluteFilePath();
        auto *filters = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"));
        QVERIFY(filters && filterIndex < filters->count());
        // setCurrentIndex alone does not emit textActivated, which Qt sends when a user picks an
        // entry. It is emitted by hand so that whatever listens for a user's choice reacts as it
        // would to a real one.
        filters->setCurrentIndex(filterIndex);
        emit filters->textActivated(filters->currentText());
        qobject_cast<PxOpenSaveFileDlg *>(dialog)->setCurDir(folder);
        // The name must match one row exactly. A file that the current folder and filter don't
        // list, or a name listed twice, stops the test here instead of choosing something else.
        const QList<QListWidgetItem *> rows = browser->findItems(name, Qt::MatchExactly);
        QVERIFY2(rows.size() == 1, qPrintable(name));
        browser->setCurrentItem(rows.first());
    };
}

// Puts an address in the line edit of the address dialog as given, blanks and all, so that
// trimming and checking are left to the command under test.
Fill typeAddress(const QString &text)
{
    return [text](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        QVERIFY(edit);
        edit->setText(text);
    };
}

// With shown given, the text found in the editor is saved before it is overwritten; editFormula
// uses this to check that the dialog opened with the item's own formula.
Fill typeFormula(const QString &text, QString *shown = nullptr)
{
    return [text, shown](QWidget *dialog) {
        auto *edit = dialog->findChild<QTextEdit *>(QStringLiteral("formulaEdit"));
        QVERIFY(edit);
        if (shown)
            *shown = edit->toPlainText();
        edit->setPlainText(text);
    };
}

// Sets spin boxes by object name, in the order given. A spin box clamps to its range, so a value
// outside it would arrive changed and the later comparison would fail.
Fill setSpins(const QList<QPair<QString, int>> &values)
{
    return [values](QWidget *dialog) {
        for (const auto &value : values) {
            auto *spin = dialog->findChild<QSpinBox *>(value.first);
            QVERIFY2(spin, qPrintable(value.first));
            spin->setValue(value.second);
        }
    };
}

// The first element of the frame of a web item's view with that tag; loading
// the text is asynchronous, so callers wait for it.
QWebElement firstElement(PxGraphicsWebItem *item, const QString &tag)
{
    // Gives a null element while the frame has no such tag yet. That is why callers poll with
    // QTRY_VERIFY on isNull() before they read attributes.
    return item->webView->page()->mainFrame()->findFirstElement(tag);
}

} // namespace

// Qt Test calls the private slots in the order declared, each once per row of its _data partner.
// m_form, m_doc, m_page and m_files come from the fixture, which is a private base. QObject has to
// stay the first base class, as moc requires it.
class tst_PxPlurexMainFormItems : public QObject, private PxMainFormFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertItems_data();
    void insertItems();
    void insertWithoutPage_data();
    void insertWithoutPage();
    void cancelledInsertCreatesNothing_data();
    void cancelledInsertCreatesNothing();
    void pictureKindFollowsContent_data();
    void pictureKindFollowsContent();
    void fileDialogFolders_data();
    void fileDialogFolders();
    void fileDialogWithoutLastFolderOpensInDocuments_data();
    void fileDialogWithoutLastFolderOpensInDocuments();
    void webAddresses_data();
    void webAddresses();
    void videoFrame_data();
    void videoFrame();

    void deleteItemsUndoInReverse();
    void deleteWithoutSelectionDoesNothing();
    void replacePicture_data();
    void replacePicture();
    void insertScan_data();
    void insertScan();
    void replaceWithScan_data();
    void replaceWithScan();
    void refusalInRussian();
    void replaceAudio();
    void replaceTest();
    void editFormula_data();
    void editFormula();
    void changeWebAddress_data();
    void changeWebAddress();
    void changeVideoAddress_data();
    void changeVideoAddress();
    void wrongKindOpensNothing_data();
    void wrongKindOpensNothing();
    void editRequestOpensEditor_data();
    void editRequestOpensEditor();
    void propertiesPresetAndGeometry();
    void propertiesEffect_data();
    void propertiesEffect();
    void propertiesOverlayOrder_data();
    void propertiesOverlayOrder();
    void propertiesCancelled();
    void screenshot();

private:
    QList<PxPageElement *> pageItems() const;
    // Tests compare this count before and after a command. They rely on it to rise by one for each
    // recorded change and to fall again with each undo.
    int undoSteps() const;
    QString fixture(const QString &name, const QByteArray &bytes, const QString &folder = QString());
    void select(QGraphicsItem *item);
    // Runs a command with one dialog answered; false when the dialog never came.
    bool runAnswered(int id, const QString &className, const QString &button, Fill fill = {});
    // Shared by insertScan_data and replaceWithScan_data, so the two tests face the same pictures.
    // It adds columns as well as rows and so can run only inside a _data function, once per table.
    static void addScanRows();
    // Draws item's large picture in the window's view, where it is decoded apart.
    void showInView(PxGraphicsPixmapItem *item);
};

void tst_PxPlurexMainFormItems::initTestCase()
{
    // Runs once before all tests. If it fails, Qt Test runs none of them.
    QVERIFY(openWork());
}

void tst_PxPlurexMainFormItems::init()
{
    // Runs before each data row, so items, selection and undo steps of one row don't reach the
    // next through the window. A failure here keeps the test function from running.
    QVERIFY(openWindow());
}

void tst_PxPlurexMainFormItems::cleanup()
{
    // Also runs when the test function stopped at a failed check, so the window is closed before
    // the next row opens its own.
    closeWindow();
}

QList<PxPageElement *> tst_PxPlurexMainFormItems::pageItems() const
{
    // Looks at direct children of the page only. QGraphicsItem is no QObject, hence dynamic_cast;
    // children that are not page elements are left out. Qt sorts childItems() by stacking order,
    // so elements of equal z come in the order they were added, which screenshot() depends on when
    // it picks items by index.
    QList<PxPageElement *> items;
    for (QGraphicsItem *child : m_page->childItems()) {
        if (auto *element = dynamic_cast<PxPageElement *>(child))
            items << element;
    }
    return items;
}

int tst_PxPlurexMainFormItems::undoSteps() const
{
    return m_page->undoStack->count();
}

QString tst_PxPlurexMainFormItems::fixture(const QString &name, const QByteArray &bytes, const QString &folder)
{
    // Without a folder the file goes to the work folder. An empty result means that writing
    // failed, so callers test isEmpty() before they use the file.
    const QString dir = folder.isEmpty() ? m_files->path() : folder;
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    return writeFile(path, bytes) ? path : QString();
}

void tst_PxPlurexMainFormItems::select(QGraphicsItem *item)
{
    // Clearing first makes item the only selected one, which matters because the commands act on
    // the selection. Qt ignores setSelected for an item that is hidden, disabled or not
    // selectable, so the result is checked.
    m_form->scene->clearSelection();
    item->setSelected(true);
    QVERIFY(item->isSelected());
}

bool tst_PxPlurexMainFormItems::runAnswered(int id, const QString &className, const QString &button, Fill fill)
{
    // The driver is armed before the command because the command doesn't return until its dialog
    // is closed. It lives only in this function, so the answer can't fall on a dialog of a later
    // command.
    PxModalDriver driver;
    answer(driver, className, button, fill);
    // The ids used in the tests go up to 192 and fit an unsigned char; an id above 255 would wrap
    // round and start another command.
    m_form->onActionById(uchar(id));
    // False when no dialog of that class was answered. Callers wrap this in QVERIFY, so a command
    // that silently does nothing is noticed.
    return driver.handled() && !driver.timedOut();
}

// ---- Inserting ---------------------------------------------------------------------

void tst_PxPlurexMainFormItems::insertItems_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("answer"); // a file name, an address, "columns x rows" or MathML
    QTest::addColumn<int>("type");
    QTest::addColumn<QSizeF>("size"); // invalid: the item's own
    // The expected types are written as numbers and not taken from the item classes, so giving a
    // class another type number makes its row fail.
    const int user = QGraphicsItem::UserType;
    // The one row with no dialog name: this command makes its item at once, and insertItems then
    // triggers it without a driver.
    QTest::newRow("text") << 4 << QString() << QString() << user + 50 << QSizeF(100, 100);
    QTest::newRow("raster picture") << 5 << "PxOpenSaveFileDlg" << "photo.png" << user + 51 << QSizeF(64, 48);
    // The SVG text declares 30 x 20, yet the item is expected at 100 x 100, while the raster
    // picture above takes its own 64 x 48. The size of a vector file is not taken over.
    QTest::newRow("vector picture") << 5 << "PxOpenSaveFileDlg" << "shape.svg" << user + 54 << QSizeF(100, 100);
    // A default QSizeF is -1 x -1 and so not valid, which makes insertItems skip the size check.
    QTest::newRow("audio") << 13 << "PxOpenSaveFileDlg" << "bell.wav" << user + 53 << QSizeF();
    // Columns come first: "3x4" means 3 columns and 4 rows.
    QTest::newRow("table") << 17 << "PxAddTableDlg" << "3x4" << user + 56 << QSizeF();
    QTest::newRow("formula") << 61 << "PxAddFormulaDlg" << "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"
                             << user + 59 << QSizeF();
    // Only the stored address is compared, so the row passes without a server that answers.
    QTest::newRow("web page") << 100 << "PxSelectUrlDlg" << "http://127.0.0.1:9/lesson.html" << user + 55
                              << QSizeF(800, 600);
    QTest::newRow("online video") << 101 << "PxSelectUrlDlg" << "https://video.example.invalid/watch?v=abc"
                                  << user + 55 << QSizeF(420, 315);
    QTest::newRow("flash") << 102 << "PxOpenSaveFileDlg" << "movie.swf" << user + 55 << QSizeF(420, 315);
    QTest::newRow("test launcher") << 126 << "PxOpenSaveFileDlg" << "quiz.pxf" << user + 58 << QSizeF();
}

void tst_PxPlurexMainFormItems::insertItems()
{
    QFETCH(int, id);
    QFETCH(QString, dialog);
    QFETCH(QString, answer);
    QFETCH(int, type);
    QFETCH(QSizeF, size);

    // All files are written for every row. The dialog's folder therefore holds several, and the
    // command has to take the chosen one.
    QVERIFY(!fixture(QStringLiteral("photo.png"), pngBytes(64, 48)).isEmpty());
    QVERIFY(!fixture(QStringLiteral("shape.svg"), SvgText).isEmpty());
    // The length is given because of the zero bytes: built from the literal alone, the array would
    // end after "RIFF", 4 bytes instead of 12.
    QVERIFY(!fixture(QStringLiteral("bell.wav"), QByteArray("RIFF\0\0\0\0WAVE", 12)).isEmpty());
    QVERIFY(!fixture(QStringLiteral("movie.swf"), QByteArray("FWS\x09", 4)).isEmpty());
    QVERIFY(!fixture(QStringLiteral("quiz.pxf"), QByteArray("PK\x05\x06", 4)).isEmpty());

    Fill fill;
    // The accepting button has this name in the file, address and table dialogs; only the formula
    // dialog calls it okBtn.
    QString button = QStringLiteral("pushButton_2");
    if (dialog == QLatin1String("PxOpenSaveFileDlg")) {
        // The second filter is needed to list shape.svg; the other files are picked under the
        // first one.
        fill = chooseFile(m_files->path(), answer, answer.endsWith(QLatin1String(".svg")) ? 1 : 0);
    } else if (dialog == QLatin1String("PxSelectUrlDlg")) {
        fill = typeAddress(answer);
    } else if (dialog == QLatin1String("PxAddTableDlg")) {
        // "3x4" splits into "3" and "4", which go to the column and row boxes in that order.
        const QStringList parts = answer.split(QLatin1Char('x'));
        fill = setSpins({{QStringLiteral("colSpinBox"), parts.at(0).toInt()},
                         {QStringLiteral("rowSpinBox"), parts.at(1).toInt()}});
    } else if (dialog == QLatin1String("PxAddFormulaDlg")) {
        fill = typeFormula(answer);
        button = QStringLiteral("okBtn");
    }

    // Taken after the files are written and before the command, so a difference of one below
    // belongs to the command alone.
    const int stepsBefore = undoSteps();
    // runAnswered would report failure for the text item, since no dialog comes that its driver
    // could answer.
    if (dialog.isEmpty())
        m_form->onActionById(uchar(id));
    else
        QVERIFY(runAnswered(id, dialog, button, fill));

    const QList<PxPageElement *> items = pageItems();
    QCOMPARE(items.size(), 1);
    // A guarded pointer, because the undo at the end destroys the item; it turns null then, while
    // the pointer in items is left dangling and must not be used after that.
    QPointer<PxPageElement> item = items.first();
    QCOMPARE(item->type(), type);
    QCOMPARE(item->pos(), QPointF(0, 0));
    if (size.isValid())
        QCOMPARE(item->size(), size);
    // The new item must be the whole selection, not merely part of it, so that a following command
    // acts on it alone.
    QCOMPARE(m_form->scene->selectedItems(), QList<QGraphicsItem *>{item.data()});
    QGraphicsItem *focus = m_form->scene->focusItem();
    // Focus may sit on a child, such as the inner text of a text item. With no focus at all
    // isAncestorOf(nullptr) is false and the check fails too.
    QVERIFY(focus == item.data() || item->isAncestorOf(focus));
    QCOMPARE(undoSteps(), stepsBefore + 1);

    // Pictures, sounds and flash files are expected as a file of the same name in the document's
    // temporary folder, not at the place they were chosen from. The value is used only in those
    // cases; for the others it is just a meaningless path.
    const QString copy = m_doc->tmpPath() + QLatin1Char('/') + answer;
    // Holds for web pages and online videos as well as for flash files, so it is checked for every
    // web item before the cases part.
    if (auto *web = dynamic_cast<PxGraphicsWebItem *>(item.data()))
        QVERIFY(!web->webView->settings()->testAttribute(QWebSettings::PluginsEnabled));
    switch (id) {
    case 4:
        QCOMPARE(static_cast<PxGtaphicsTextItem *>(item.data())->m_textItem->toPlainText(), QStringLiteral("New text"));
        break;
    case 5:
    case 13:
        // Both sides go through QFileInfo so that a relative and an absolute spelling of the same
        // path compare equal.
        QCOMPARE(QFileInfo(item->resFileName()).absoluteFilePath(), QFileInfo(copy).absoluteFilePath());
        break;
    case 17: {
        auto *table = static_cast<PxGraphicsTableItem *>(item.data());
        QCOMPARE(int(table->columnCount()), 3);
        QCOMPARE(int(table->rowCount()), 4);
        break;
    }
    case 61:
        QCOMPARE(static_cast<PxGraphicsFormulaItem *>(item.data())->mmlCode(), answer);
        break;
    case 100: {
        auto *web = static_cast<PxGraphicsWebItem *>(item.data());
        QCOMPARE(web->contentKind, int(PxGraphicsWebItem::WebPage));
        // Compared as QUrl and not as text, so a difference that parsing removes doesn't count.
        QCOMPARE(web->pageAddress(), QUrl(answer));
        break;
    }
    case 101: {
        auto *web = static_cast<PxGraphicsWebItem *>(item.data());
        QCOMPARE(web->contentKind, int(PxGraphicsWebItem::OnlineVideo));
        // "watch?v=abc" has become "embed/abc": the typed page address is turned into the address
        // of the player before it is stored.
        QCOMPARE(web->mediaUrl, QStringLiteral("https://video.example.invalid/embed/abc"));
        // Wait for the frame element first; its src can be read directly once it exists.
        QTRY_VERIFY(!firstElement(web, QStringLiteral("iframe")).isNull());
        QCOMPARE(firstElement(web, QStringLiteral("iframe")).attribute(QStringLiteral("src")), web->mediaUrl);
        break;
    }
    case 102: {
        auto *web = static_cast<PxGraphicsWebItem *>(item.data());
        QCOMPARE(web->contentKind, int(PxGraphicsWebItem::FlashFile));
        QCOMPARE(QFileInfo(web->resFileName()).absoluteFilePath(), QFileInfo(copy).absoluteFilePath());
        // The placeholder names the file; nothing plays it.
        QTRY_COMPARE(firstElement(web, QStringLiteral("div")).toPlainText(), QStringLiteral("movie.swf"));
        // Checked only after the placeholder has appeared. On a page not loaded yet these elements
        // would be missing anyway and the checks would prove nothing.
        QVERIFY(firstElement(web, QStringLiteral("embed")).isNull());
        QVERIFY(firstElement(web, QStringLiteral("object")).isNull());
        break;
    }
    case 126: {
        auto *launcher = static_cast<PxGraphicsTestItem *>(item.data());
        // Unlike pictures and sounds, the test file is referred to where it lies, so the expected
        // path is the one in the work folder and not the copy in the document.
        QCOMPARE(launcher->resFileName(), m_files->filePath(answer));
        QVERIFY2(launcher->captionText().contains(QStringLiteral("Test")), qPrintable(launcher->captionText()));
        QCOMPARE(launcher->buttonText(), QStringLiteral("Try"));
        // The launcher grows to hold its caption and button, never narrower.
        QCOMPARE(launcher->size().width(), 200.0);
        QVERIFY(launcher->size().height() >= 100);
        break;
    }
    default:
        break;
    }

    // The creation is one undo step.
    QVERIFY(m_form->projectsManager->unDo());
    // Undoing a creation destroys the item. Undoing a deletion works the other way: there the undo
    // record keeps the item alive, as deleteItemsUndoInReverse shows.
    QVERIFY(!item);
    QVERIFY(pageItems().isEmpty());
    QCOMPARE(undoSteps(), stepsBefore);
}

void tst_PxPlurexMainFormItems::insertWithoutPage_data()
{
    // These are the ids that insertItems_data covers. A new insert command needs a row in both
    // tables.
    QTest::addColumn<int>("id");
    for (int id : {4, 5, 13, 17, 61, 100, 101, 102, 126})
        QTest::addRow("%d", id) << id;
}

void tst_PxPlurexMainFormItems::insertWithoutPage()
{
    QFETCH(int, id);
    // Makes the document itself the current element, which leaves no current page. m_page still
    // exists, so pageItems() can show below that nothing was added to it.
    m_doc->setCurrent();
    QVERIFY(!m_form->projectsManager->currentPage());
    QString message;
    // The message takes the place of the command's own dialog, also for the text command, which
    // opens none when a page is current.
    QVERIFY(runAnswered(id, QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), [&](QWidget *dialog) {
        for (QLabel *label : dialog->findChildren<QLabel *>())
            message += label->text();
    }));
    QVERIFY2(message.contains(QStringLiteral("Can't add item. Please select slide.")), qPrintable(message));
    QVERIFY(pageItems().isEmpty());
}

void tst_PxPlurexMainFormItems::cancelledInsertCreatesNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    // In the file, address and table dialogs pushButton is the cancelling button, next to the
    // accepting pushButton_2. The rows mix it with the close button, since both ways out must
    // leave nothing behind.
    QTest::newRow("picture") << 5 << "PxOpenSaveFileDlg" << "pushButton";
    QTest::newRow("audio") << 13 << "PxOpenSaveFileDlg" << "closeBtn";
    QTest::newRow("table, close button") << 17 << "PxAddTableDlg" << "closeBtn";
    QTest::newRow("table, cancel") << 17 << "PxAddTableDlg" << "pushButton";
    QTest::newRow("formula") << 61 << "PxAddFormulaDlg" << "cancelBtn";
    QTest::newRow("web page") << 100 << "PxSelectUrlDlg" << "pushButton";
    QTest::newRow("online video") << 101 << "PxSelectUrlDlg" << "closeBtn";
    QTest::newRow("flash") << 102 << "PxOpenSaveFileDlg" << "pushButton";
    QTest::newRow("test launcher") << 126 << "PxOpenSaveFileDlg" << "pushButton";
}

void tst_PxPlurexMainFormItems::cancelledInsertCreatesNothing()
{
    QFETCH(int, id);
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    // Undo count and last folder are noted first: a cancelled command may neither record a step
    // nor remember a folder.
    const int stepsBefore = undoSteps();
    const QString lastPath = m_form->lastPath;
    QVERIFY(runAnswered(id, dialog, button));
    QVERIFY(pageItems().isEmpty());
    QCOMPARE(undoSteps(), stepsBefore);
    QCOMPARE(m_form->lastPath, lastPath);
    // No dialog may be left open, or it would block the window for whatever comes next.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_PxPlurexMainFormItems::pictureKindFollowsContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filterIndex");
    // The type is 0 where the file must be refused. Real items have types from UserType upwards,
    // so 0 can't be mistaken for one.
    QTest::addColumn<int>("type"); // 0: no item
    const int raster = PxGraphicsPixmapItem::Type;
    const int vector = PxGraphicsSvgItem::Type;
    QTest::newRow("png under the picture filter") << "png" << "a.png" << 0 << raster;
    QTest::newRow("svg under the vector filter") << "svg" << "a.svg" << 1 << vector;
    // This row and the next cross name and content: an SVG called drawing.png must become a vector
    // item and a PNG called photo.svg a raster item. Choosing by suffix or by filter would get
    // both wrong.
    QTest::newRow("svg named .png, picture filter") << "svg" << "drawing.png" << 0 << vector;
    QTest::newRow("png named .svg, vector filter") << "png" << "photo.svg" << 1 << raster;
    QTest::newRow("no picture at all") << "text" << "notes.png" << 0 << 0;
}

void tst_PxPlurexMainFormItems::pictureKindFollowsContent()
{
    QFETCH(QString, content);
    QFETCH(QString, name);
    QFETCH(int, filterIndex);
    QFETCH(int, type);
    QVERIFY(!fixture(name, contentOf(content)).isEmpty());
    // Armed before the file dialog because a refusal comes while the same command is still
    // running. The two drivers wait for different dialog classes, so neither answers the other's
    // dialog.
    PxModalDriver message;
    QString messageText;
    message.onDialog(
        QStringLiteral("PxQuestionDlg"),
        [&](QWidget *dialog) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                messageText += label->text();
            PxModalDriver::findButton(dialog, QStringLiteral("pushButton"))->click();
        },
        DriverTimeoutMs);
    QString filterSeen;
    QVERIFY(runAnswered(5, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        [&](QWidget *dialog) {
                            // The filter is read after the file has been picked and before the
                            // button closes the dialog; the comparison below thus shows which
                            // filter was in force when the choice was accepted.
                            chooseFile(m_files->path(), name, filterIndex)(dialog);
                            filterSeen = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->currentText();
                        }));
    QCOMPARE(filterSeen, QString::fromLatin1(filterIndex == 0 ? PictureFilter : VectorFilter));
    const QList<PxPageElement *> items = pageItems();
    if (type == 0) {
        QVERIFY(items.isEmpty());
        // A refusal must name the file, so that the user knows which one is meant.
        QVERIFY2(messageText.contains(name), qPrintable(messageText));
        return;
    }
    // A picture that is accepted brings no message, even when its name and content disagree.
    QVERIFY(!message.handled());
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->type(), type);
}

void tst_PxPlurexMainFormItems::fileDialogFolders_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("file");
    // The flags tell whether the dialog opens in the last folder, whether the window then
    // remembers the chosen folder, and whether that folder also reaches the global settings. The
    // last two are separate because the flash command does the one without the other.
    QTest::addColumn<bool>("startsInLastPath");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<bool>("stored");
    QTest::newRow("picture") << 5 << "photo.png" << true << true << true;
    QTest::newRow("audio") << 13 << "bell.ogg" << true << true << true;
    QTest::newRow("flash: remembered, not stored") << 102 << "movie.swf" << true << true << false;
    QTest::newRow("test launcher") << 126 << "quiz.pxf" << true << true << true;
}

void tst_PxPlurexMainFormItems::fileDialogWithoutLastFolderOpensInDocuments_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("file");
    QTest::newRow("picture") << 5 << "photo.png";
    QTest::newRow("audio") << 13 << "bell.ogg";
    QTest::newRow("flash") << 102 << "movie.swf";
    QTest::newRow("test launcher") << 126 << "quiz.pxf";
}

// A remembered folder that is gone, or none at all: the dialog opens in the
// documents folder, never on the drive list or in the program's resources.
void tst_PxPlurexMainFormItems::fileDialogWithoutLastFolderOpensInDocuments()
{
    QFETCH(int, id);
    QFETCH(QString, file);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder has to exist, as a missing one could not be shown by the dialog.
    QVERIFY(QDir().mkpath(documents));
    const QString chosen = m_files->filePath(QStringLiteral("chosen"));
    const QByteArray bytes = file.endsWith(QLatin1String(".png")) ? pngBytes(10, 10) : QByteArray("data");
    QVERIFY(!fixture(file, bytes, chosen).isEmpty());
    // This folder is never created. The path is set but leads nowhere, which is the case of a
    // remembered folder that has since been removed.
    m_form->lastPath = m_files->filePath(QStringLiteral("gone"));

    QString startDir;
    // The chosen file lies in another folder; startDir is filled before the dialog is moved there,
    // so it holds the place where the dialog opened.
    QVERIFY(runAnswered(id, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(chosen, file, 0, &startDir)));
    QCOMPARE(startDir, QFileInfo(documents).absoluteFilePath());
}

void tst_PxPlurexMainFormItems::fileDialogFolders()
{
    QFETCH(int, id);
    QFETCH(QString, file);
    QFETCH(bool, startsInLastPath);
    QFETCH(bool, remembered);
    QFETCH(bool, stored);
    const QString start = m_files->filePath(QStringLiteral("start"));
    const QString chosen = m_files->filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(start));
    // Only the picture needs real content to be accepted; for the other kinds the word "data" is
    // enough to get an item.
    const QByteArray bytes = file.endsWith(QLatin1String(".png")) ? pngBytes(10, 10) : QByteArray("data");
    QVERIFY(!fixture(file, bytes, chosen).isEmpty());
    // The global settings are kept per edition, so the edition of this window must be used both to
    // store the folder and to read it back.
    const PxUtils::ProductTypes edition = PxUtils::getProductTypeFromNameString(m_form->productName);
    // Window and settings both begin at start and the file lies in chosen, so afterwards each
    // shows on its own whether it was updated. For flash the window ends at chosen while the
    // settings still hold start.
    m_form->lastPath = start;
    PxUtils::setLastPathToGlobalSettings(start, edition);

    QString startDir;
    QVERIFY(runAnswered(id, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(chosen, file, 0, &startDir)));
    QCOMPARE(pageItems().size(), 1);
    // The comparison itself is the tested value: it must be true exactly when the row says that
    // the dialog starts in the last folder.
    QCOMPARE(startDir == QFileInfo(start).absoluteFilePath(), startsInLastPath);
    QCOMPARE(QFileInfo(m_form->lastPath).absoluteFilePath(), QFileInfo(remembered ? chosen : start).absoluteFilePath());
    QCOMPARE(QFileInfo(PxUtils::getLastPathFromGlobalSettings(edition)).absoluteFilePath(),
             QFileInfo(stored ? chosen : start).absoluteFilePath());
}

void tst_PxPlurexMainFormItems::webAddresses_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("page over http") << 100 << "http://127.0.0.1:9/page.html" << true;
    QTest::newRow("page over https") << 100 << "https://lessons.example.invalid/a?b=c" << true;
    // Blanks around an address are dropped, not refused; webAddresses trims the typed text in the
    // same way before it compares.
    QTest::newRow("page with blanks around") << 100 << "  http://127.0.0.1:9/page.html " << true;
    QTest::newRow("page: empty") << 100 << "" << false;
    QTest::newRow("page: no scheme") << 100 << "www.example.invalid" << false;
    QTest::newRow("page: script") << 100 << "javascript:alert(document.cookie)" << false;
    QTest::newRow("page: local file") << 100 << "file:///etc/passwd" << false;
    // The scheme is accepted in itself, but between the slashes there is no host. A check of the
    // scheme alone would let this row through.
    QTest::newRow("page: no host") << 100 << "http:///etc/passwd" << false;
    QTest::newRow("video over https") << 101 << "https://video.example.invalid/watch?v=abc" << true;
    QTest::newRow("video: script") << 101 << "javascript:alert(1)" << false;
    QTest::newRow("video: inline document") << 101 << "data:text/html,<script>alert(1)</script>" << false;
    QTest::newRow("video: ftp") << 101 << "ftp://video.example.invalid/a" << false;
    QTest::newRow("video: local file") << 101 << "file:///home/teacher/clip.mp4" << false;
}

void tst_PxPlurexMainFormItems::webAddresses()
{
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    PxModalDriver message;
    // Refusing an address is silent. The driver is there to catch a message and close it, so that
    // an unexpected one fails the check below and doesn't block the command.
    message.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), DriverTimeoutMs);
    const int stepsBefore = undoSteps();
    QVERIFY(runAnswered(id, QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"), typeAddress(typed)));
    QVERIFY(!message.handled());
    if (!accepted) {
        QVERIFY(pageItems().isEmpty());
        QCOMPARE(undoSteps(), stepsBefore);
        return;
    }
    QCOMPARE(pageItems().size(), 1);
    auto *web = dynamic_cast<PxGraphicsWebItem *>(pageItems().first());
    QVERIFY(web);
    QString address = typed.trimmed();
    if (id == 100)
        QCOMPARE(web->pageAddress(), QUrl(address));
    else
        QCOMPARE(web->mediaUrl, address.replace(QStringLiteral("watch?v="), QStringLiteral("embed/")));
}

void tst_PxPlurexMainFormItems::videoFrame_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("player");
    const QString site = QStringLiteral("https://video.example.invalid/");
    QTest::newRow("video page") << site + "watch?v=abc" << site + "embed/abc";
    QTest::newRow("already a player") << site + "embed/xyz" << site + "embed/xyz";
    // The replacement respects letter case, so this address is stored as typed.
    QTest::newRow("other letter case kept") << site + "WATCH?V=abc" << site + "WATCH?V=abc";
    // Each occurrence is replaced, not just the first: both "watch?v=a" and "watch?v=b" turn into
    // their embed form.
    QTest::newRow("twice") << site + "watch?v=a&next=watch?v=b" << site + "embed/a&next=embed/b";
    // The stored address keeps the quote as typed; it must be escaped only where it is written
    // into the HTML. Unescaped, the src value would end at "embed/a" and onload would become an
    // attribute of its own.
    QTest::newRow("quote ending the attribute") << site + "watch?v=a\" onload=\"alert(1)"
                                                << site + "embed/a\" onload=\"alert(1)";
    QTest::newRow("tags in the address") << site + "watch?v=a\"></iframe><script>alert(1)</script>"
                                         << site + "embed/a\"></iframe><script>alert(1)</script>";
}

void tst_PxPlurexMainFormItems::videoFrame()
{
    QFETCH(QString, typed);
    QFETCH(QString, player);
    QVERIFY(runAnswered(101, QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"), typeAddress(typed)));
    QCOMPARE(pageItems().size(), 1);
    auto *web = static_cast<PxGraphicsWebItem *>(pageItems().first());
    QCOMPARE(web->mediaUrl, player);
    // The address stays one attribute value of the one frame element.
    QTRY_VERIFY(!firstElement(web, QStringLiteral("iframe")).isNull());
    const QWebElement frame = firstElement(web, QStringLiteral("iframe"));
    // The parser has undone the escaping by now, so the attribute must equal the stored address,
    // quotes and angle brackets included.
    QCOMPARE(frame.attribute(QStringLiteral("src")), player);
    QVERIFY(!frame.hasAttribute(QStringLiteral("onload")));
    QCOMPARE(frame.attribute(QStringLiteral("frameborder")), QStringLiteral("0"));
    QVERIFY(frame.hasAttribute(QStringLiteral("allowfullscreen")));
    const QWebFrame *main = web->webView->page()->mainFrame();
    // An address that broke out of its attribute would show up as further elements. Exactly one
    // frame and no script means that its tags stayed text.
    QCOMPARE(main->findAllElements(QStringLiteral("iframe")).count(), 1);
    QCOMPARE(main->findAllElements(QStringLiteral("script")).count(), 0);
}

// ---- Deleting ----------------------------------------------------------------------

void tst_PxPlurexMainFormItems::deleteItemsUndoInReverse()
{
    PxProjectsManager *pm = m_form->projectsManager;
    for (int i = 0; i < 3; ++i)
        pm->createTextItem(m_page, QStringLiteral("Item %1").arg(i), QPointF(10 + 150 * i, 10), QSizeF(120, 60));
    // Counted after the three items exist, so that only the deletions are measured.
    const int stepsBefore = undoSteps();
    for (PxPageElement *item : pageItems())
        item->setSelected(true);
    // Qt promises no particular order for selectedItems(), so the order is taken down here before
    // the command runs. The undo checks below index into it and not into the order of creation.
    const QList<QGraphicsItem *> order = m_form->scene->selectedItems();
    QCOMPARE(order.size(), 3);
    QList<QPointer<PxPageElement>> guards;
    for (QGraphicsItem *item : order)
        guards << static_cast<PxPageElement *>(item);

    m_form->onActionById(3);
    QVERIFY(pageItems().isEmpty());
    // Each deleted item is an undo step of its own, so three undos are needed to get all of them
    // back.
    QCOMPARE(undoSteps(), stepsBefore + 3);
    for (const QPointer<PxPageElement> &item : guards) {
        QVERIFY(item); // kept by its undo record
        QVERIFY(!item->scene());
        QVERIFY(!item->isVisible());
    }

    // Each undo brings back the item deleted last of those still gone.
    for (int back = 1; back <= 3; ++back) {
        QVERIFY(pm->unDo());
        for (int i = 0; i < 3; ++i) {
            // With back = 1 only index 2 is restored, with back = 2 indexes 1 and 2, with back = 3
            // all three. Items with a lower index must still be gone at that point.
            const bool restored = i >= 3 - back;
            QCOMPARE(guards.at(i)->parentItem() == m_page, restored);
            QCOMPARE(guards.at(i)->isVisible(), restored);
        }
    }
    QCOMPARE(undoSteps(), stepsBefore);
    QCOMPARE(pageItems().size(), 3);
}

void tst_PxPlurexMainFormItems::deleteWithoutSelectionDoesNothing()
{
    PxProjectsManager *pm = m_form->projectsManager;
    // The item has to come out unselected, or the command below would delete it. A text inserted
    // by command 4, in contrast, is selected, as insertItems checks.
    PxGtaphicsTextItem *item = pm->createTextItem(m_page, QStringLiteral("Stay"), QPointF(), QSizeF(100, 50));
    const int stepsBefore = undoSteps();
    m_form->onActionById(3);
    QCOMPARE(pageItems(), QList<PxPageElement *>{item});
    QCOMPARE(undoSteps(), stepsBefore);

    // Without a current page a selected item stays where it is.
    m_form->projectsManager->setCurrentElement(nullptr);
    // Selected after the current page was cleared, so a selection really exists and the missing
    // page is the only thing that can stop the command.
    select(item);
    m_form->onActionById(3);
    // QCOMPARE wants the same type on both sides, hence the cast of the page to its base class.
    QCOMPARE(item->parentItem(), static_cast<QGraphicsItem *>(m_page));
    QVERIFY(item->isVisible());
    QCOMPARE(undoSteps(), stepsBefore);
}

// ---- Replacing files -------------------------------------------------------------------

void tst_PxPlurexMainFormItems::replacePicture_data()
{
    QTest::addColumn<QString>("content");
    // Names the button pressed in the size question. An empty name also tells replacePicture to
    // expect the refusal message in place of the question.
    QTest::addColumn<QString>("button"); // of the size question; empty: none is asked
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("keep the old size") << "png" << "okBtn" << "big.png" << QSizeF(100, 100);
    QTest::newRow("picture's own size") << "png" << "noBtn" << "big.png" << QSizeF(640, 480);
    // Leaving the question by cancel or close gives up the whole replacement: file and size both
    // stay, not just the size.
    QTest::newRow("cancelled") << "png" << "cancelBtn" << "small.png" << QSizeF(100, 100);
    QTest::newRow("closed") << "png" << "closeBtn" << "small.png" << QSizeF(100, 100);
    // Refused, and told why.
    QTest::newRow("no picture") << "text" << "" << "small.png" << QSizeF(100, 100);
}

void tst_PxPlurexMainFormItems::replacePicture()
{
    QFETCH(QString, content);
    QFETCH(QString, button);
    QFETCH(QString, resource);
    QFETCH(QSizeF, size);
    const QString small = fixture(QStringLiteral("small.png"), pngBytes(64, 48));
    const QString chosen = m_files->filePath(QStringLiteral("pictures"));
    // In the refused row big.png is written with plain text, so the name still looks like a
    // picture and only the content is wrong.
    QVERIFY(!fixture(QStringLiteral("big.png"), content == QLatin1String("png") ? pngBytes(640, 480) : contentOf(content),
                     chosen)
                 .isEmpty());
    // The item is 100 x 100, which fits neither the old picture (64 x 48) nor the new one (640 x
    // 480). A kept size and a size taken from a picture can therefore not be confused.
    PxGraphicsPixmapItem *item = m_form->projectsManager->createPixmapItem(m_page, small, QPointF(), QSizeF(100, 100));
    QVERIFY(item);
    select(item);
    const QString start = m_files->path();
    m_form->lastPath = start;

    // The question comes after the file dialog within the same command, so its driver must be
    // waiting before the command starts. It is armed only in rows that name a button.
    PxModalDriver question;
    QString questionText;
    if (!button.isEmpty()) {
        answer(question, QStringLiteral("PxAcceptDlg"), button, [&](QWidget *dialog) {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                questionText += label->text() + QLatin1Char('|');
        });
    }
    PxModalDriver message;
    QString messageText;
    if (button.isEmpty())
        readMessage(message, &messageText);
    QString startDir;
    QVERIFY(runAnswered(12, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(chosen, QStringLiteral("big.png"), 0, &startDir)));
    // Exactly one of the two dialogs may come: the question for a picture, the message for
    // anything else.
    QCOMPARE(question.handled(), !button.isEmpty());
    QCOMPARE(message.handled(), button.isEmpty());
    if (button.isEmpty())
        QVERIFY2(messageText.contains(QStringLiteral("big.png")) && messageText.contains(QStringLiteral("not a picture")),
                 qPrintable(messageText));
    if (!button.isEmpty()) {
        QVERIFY2(questionText.contains(QStringLiteral("Loading Picture")), qPrintable(questionText));
        QVERIFY2(questionText.contains(QStringLiteral("Keep the old size of the picture?")), qPrintable(questionText));
    }
    QCOMPARE(startDir, QFileInfo(start).absoluteFilePath());
    QCOMPARE(m_form->lastPath, start); // the chosen folder is not remembered
    // Only the file name is compared, as it is enough to tell the old picture from the new one.
    QCOMPARE(QFileInfo(item->resFileName()).fileName(), resource);
    QCOMPARE(item->size(), size);
}

// ---- Scans and refused pictures ------------------------------------------------------

// Pages scanned at 600 dpi in every pixel kind a scanner writes, and pictures that are
// refused: the texts the refusal must show (none for a picture that is taken).
void tst_PxPlurexMainFormItems::addScanRows()
{
    using namespace PxPictureFixtures;
    // The arguments of png start with width, height, bits per channel and the PNG colour type: 0
    // is grey, 2 is colour and 3 is a palette. An empty refusal list means that the picture must
    // be accepted.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("refusal");
    // An A4 page is 210 x 297 mm, which at 600 dpi gives about 4960 x 7016 pixels, or 34.8
    // million.
    QTest::newRow("grey A4 scan") << png(4960, 7016, 8, 0) << QStringList();
    QTest::newRow("16-colour A4 scan") << png(4960, 7016, 4, 3) << QStringList();
    QTest::newRow("black and white A4 scan") << png(4960, 7016, 1, 0) << QStringList();
    QTest::newRow("16-bit grey A4 scan") << png(4960, 7016, 16, 0) << QStringList();
    QTest::newRow("colour A4 scan") << png(4960, 7016, 8, 2) << QStringList();
    // The same 34.8 million pixels are accepted at 8 bits a channel but refused here, where the
    // message quotes a limit of 16 million. The limit thus depends on the kind of pixel and not on
    // the page size alone.
    QTest::newRow("16-bit colour A4 scan")
        << png(4960, 7016, 16, 2) << QStringList{"4960 x 7016 pixels", "PNG, colour, 16 bits a channel", "16 million"};
    // 20000 x 20000 is 400 million pixels, well above the quoted 134 million, while the black and
    // white A4 page above stays below it.
    QTest::newRow("black and white, too large")
        << png(20000, 20000, 1, 0, 2) << QStringList{"20000 x 20000 pixels", "PNG, 1-bit grey", "134 million"};
    // The size is still reported although the data is damaged, so the message is more exact than
    // the one for a file that is no picture.
    QTest::newRow("cut short") << png(400, 300, 4, 3, 100) << QStringList{"400 x 300 pixels", "damaged"};
    QTest::newRow("no picture") << QByteArray("plain words\n") << QStringList{"not a picture"};
}

void tst_PxPlurexMainFormItems::showInView(PxGraphicsPixmapItem *item)
{
    m_form->show();
    // The item starts decoding when it is drawn, so the window must really be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    auto *view = m_form->findChild<QGraphicsView *>();
    QVERIFY(view);
    // An item outside the visible part of the view would not be painted, and no decoding would
    // start.
    view->ensureVisible(item);
    // repaint() draws at once and not at the next turn of the event loop, so the decoding must
    // already be under way at the next line.
    view->viewport()->repaint();
    QVERIFY(item->pictureDecoding());
    auto *job = item->findChild<PxPictureJob *>();
    QVERIFY(job);
    // The spy is connected before the event loop runs again, so a finish that is delivered through
    // the loop can't be missed. wait() gives up after 60 seconds and returns false.
    QSignalSpy decoded(job, &PxPictureJob::finished);
    QVERIFY(decoded.wait(60000));
    // Draws again with the decoded picture. The checks after it show that this drawing did not
    // start another decoding and that the first one succeeded.
    view->viewport()->repaint();
    QVERIFY(!item->pictureDecoding());
    QVERIFY(!item->pictureFailed());
}

void tst_PxPlurexMainFormItems::insertScan_data()
{
    addScanRows();
}

// A scan is put on the page and shown decoded scaled down, the window drawn meanwhile; a
// refused picture makes no item and the message says why.
void tst_PxPlurexMainFormItems::insertScan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, refusal);
    QVERIFY(!fixture(QStringLiteral("scan.png"), bytes).isEmpty());
    PxModalDriver message;
    QString messageText;
    // Armed in every row, also for scans that are accepted: there the driver must stay unused,
    // which the comparison with the refusal list checks.
    readMessage(message, &messageText);
    const int stepsBefore = undoSteps();
    QVERIFY(runAnswered(5, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(m_files->path(), QStringLiteral("scan.png"))));
    const QList<PxPageElement *> items = pageItems();
    QCOMPARE(message.handled(), !refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QVERIFY(items.isEmpty());
        QCOMPARE(undoSteps(), stepsBefore);
        // The line with the file name is added to the texts of the row, so each refusal must
        // contain it along with its own reasons.
        for (const QString &text : refusal << QStringLiteral("The picture can't be read: scan.png"))
            QVERIFY2(messageText.contains(text), qPrintable(messageText));
        return;
    }
    QCOMPARE(items.size(), 1);
    auto *item = qobject_cast<PxGraphicsPixmapItem *>(items.first());
    QVERIFY(item);
    // The item reports the full size of the scan, not that of the scaled-down picture it draws.
    QCOMPARE(item->pictureSize(), QSize(4960, 7016));
    QCOMPARE(undoSteps(), stepsBefore + 1);
    showInView(item);
    QImage drawn(200, 200, QImage::Format_ARGB32_Premultiplied);
    // Pixels that the item doesn't paint stay white, so an empty drawing differs from the scan's
    // dark part.
    drawn.fill(Qt::white);
    // Fits the item to the 200 x 200 image and gives up the page's proportions, so that the whole
    // scan lands inside the image.
    item->setSize(QSizeF(200, 200), Qt::IgnoreAspectRatio);
    QPainter painter(&drawn);
    QStyleOptionGraphicsItem option;
    // Painted directly, without a view or a scene; the call goes through the base class, where
    // paint() is public.
    static_cast<QGraphicsItem *>(item)->paint(&painter, &option, nullptr);
    // The painter has to finish with the image before its pixels are examined.
    painter.end();
    QVERIFY(PxPictureFixtures::darkThenLight(drawn));
}

void tst_PxPlurexMainFormItems::replaceWithScan_data()
{
    addScanRows();
}

// Replacing a picture with a scan shows the scan; a refused picture leaves the item as it
// was and the message says why.
void tst_PxPlurexMainFormItems::replaceWithScan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, refusal);
    const QString small = fixture(QStringLiteral("small.png"), pngBytes(64, 48));
    QVERIFY(!fixture(QStringLiteral("scan.png"), bytes, m_files->filePath(QStringLiteral("scans"))).isEmpty());
    PxGraphicsPixmapItem *item = m_form->projectsManager->createPixmapItem(m_page, small, QPointF(), QSizeF(100, 100));
    QVERIFY(item);
    select(item);
    PxModalDriver message;
    QString messageText;
    // Both follow-up dialogs get a driver in every row, since either may come within the one
    // command. The checks below demand that the message comes for a refused picture and the
    // question for an accepted one.
    readMessage(message, &messageText);
    PxModalDriver question;
    answer(question, QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn"));
    QVERIFY(runAnswered(12, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(m_files->filePath(QStringLiteral("scans")), QStringLiteral("scan.png"))));
    QCOMPARE(message.handled(), !refusal.isEmpty());
    QCOMPARE(question.handled(), refusal.isEmpty());
    // True on both paths: okBtn keeps the old size for an accepted scan, and a refusal leaves the
    // item untouched.
    QCOMPARE(item->size(), QSizeF(100, 100));
    if (!refusal.isEmpty()) {
        QCOMPARE(QFileInfo(item->resFileName()).fileName(), QStringLiteral("small.png"));
        // The item must still know the size of its old picture, so a refused file may not
        // overwrite it on the way.
        QCOMPARE(item->pictureSize(), QSize(64, 48));
        for (const QString &text : refusal << QStringLiteral("The picture can't be read: scan.png"))
            QVERIFY2(messageText.contains(text), qPrintable(messageText));
        return;
    }
    QCOMPARE(QFileInfo(item->resFileName()).fileName(), QStringLiteral("scan.png"));
    QCOMPARE(item->pictureSize(), QSize(4960, 7016));
    showInView(item);
}

// A teacher who reads Russian is told in Russian, with the picture's size and kind.
void tst_PxPlurexMainFormItems::refusalInRussian()
{
    // installTranslator doesn't take ownership, so the list keeps the translators alive while they
    // are installed.
    QList<QSharedPointer<QTranslator>> translators;
    for (const QString &prefix : {QStringLiteral("PlurexPro_utl_ru"), QStringLiteral("PlurexPro_ru")}) {
        QSharedPointer<QTranslator> translator(new QTranslator);
        const QString file = QStringLiteral(PX_BINARY_DIR "/langs/") + prefix + QStringLiteral(".qm");
        // Without the built files the test is skipped, not failed. A translator installed in an
        // earlier round is removed by its own destructor when the list goes.
        if (!translator->load(file))
            QSKIP("the translations are not built");
        QCoreApplication::installTranslator(translator.data());
        translators << translator;
    }
    QVERIFY(!fixture(QStringLiteral("scan.png"), PxPictureFixtures::png(4960, 7016, 16, 2)).isEmpty());
    PxModalDriver message;
    QString messageText;
    readMessage(message, &messageText);
    // The outcome is kept in a variable and checked only after the translators are removed, so
    // that no failed check returns while Russian is still active.
    const bool ran = runAnswered(5, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                                 chooseFile(m_files->path(), QStringLiteral("scan.png")));
    for (const auto &translator : translators)
        QCoreApplication::removeTranslator(translator.data());
    QVERIFY(ran);
    QVERIFY(message.handled());
    for (const QString &text : {QString::fromUtf8("Не удаётся прочитать рисунок: scan.png"),
                                QString::fromUtf8("Рисунок размером 4960 x 7016 пикселей"),
                                QString::fromUtf8("цветной, 16 бит на канал")})
        QVERIFY2(messageText.contains(text), qPrintable(messageText));
    QVERIFY(pageItems().isEmpty());
}

void tst_PxPlurexMainFormItems::replaceAudio()
{
    const QString first = fixture(QStringLiteral("bell.wav"), QByteArray("RIFF----WAVE"));
    const QString chosen = m_files->filePath(QStringLiteral("sounds"));
    QVERIFY(!fixture(QStringLiteral("gong.mp3"), QByteArray("ID3\x03", 4), chosen).isEmpty());
    // Made directly through the manager, without a dialog, so the last folder changes only through
    // the replacement tested below.
    PxGraphicsAudioPlayItem *item = m_form->projectsManager->createAudioItem(m_page, first, QPointF());
    select(item);
    QVERIFY(runAnswered(14, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(chosen, QStringLiteral("gong.mp3"))));
    QCOMPARE(QFileInfo(item->resFileName()).fileName(), QStringLiteral("gong.mp3"));
    // Here the chosen folder is remembered in the window and in the global settings, whereas
    // replacing a picture leaves the last folder alone.
    QCOMPARE(QFileInfo(m_form->lastPath).absoluteFilePath(), QFileInfo(chosen).absoluteFilePath());
    QCOMPARE(QFileInfo(PxUtils::getLastPathFromGlobalSettings(
                           PxUtils::getProductTypeFromNameString(m_form->productName)))
                 .absoluteFilePath(),
             QFileInfo(chosen).absoluteFilePath());
}

void tst_PxPlurexMainFormItems::replaceTest()
{
    const QString chosen = m_files->filePath(QStringLiteral("tests"));
    const QString path = fixture(QStringLiteral("final.pxf"), QByteArray("PK\x05\x06", 4), chosen);
    PxGraphicsTestItem *item = m_form->projectsManager->createTestItem(m_page, QString(), QStringLiteral("Test"),
                                                                       QStringLiteral("Try"), QPointF(), QSizeF(200, 100));
    // Gives the launcher a file to begin with, so the check below sees a replacement and not a
    // first assignment.
    item->setResourceFile(fixture(QStringLiteral("first.pxf"), QByteArray("PK\x05\x06", 4)));
    select(item);
    m_form->lastPath = m_files->path();
    QString startDir;
    QVERIFY(runAnswered(127, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(chosen, QStringLiteral("final.pxf"), 0, &startDir)));
    // The full path is compared: the launcher points at the chosen file itself, as it does after
    // an insert.
    QCOMPARE(item->resFileName(), path);
    // Like every file dialog, it opens in the last folder used and remembers the chosen one.
    QCOMPARE(startDir, QFileInfo(m_files->path()).absoluteFilePath());
    QCOMPARE(QFileInfo(m_form->lastPath).absoluteFilePath(), QFileInfo(chosen).absoluteFilePath());
}

// ---- Formula and addresses -------------------------------------------------------------

void tst_PxPlurexMainFormItems::editFormula_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("changed");
    QTest::newRow("accepted") << "okBtn" << true;
    QTest::newRow("cancelled") << "cancelBtn" << false;
    QTest::newRow("closed") << "closeBtn" << false;
}

void tst_PxPlurexMainFormItems::editFormula()
{
    QFETCH(QString, button);
    QFETCH(bool, changed);
    const QString before = QStringLiteral("<math><mi>a</mi></math>");
    const QString after = QStringLiteral("<math><mfrac><mn>1</mn><mn>2</mn></mfrac><mo>+</mo><mi>b</mi></math>");
    PxGraphicsFormulaItem *item = m_form->projectsManager->createFormulaItem(m_page, before, QPointF(), QSizeF(0, 0));
    // The size is set by hand to something the formula would hardly have by itself. Accepting a
    // new formula must not fit the item to its content again.
    item->setSize(QSizeF(180, 90), Qt::IgnoreAspectRatio);
    select(item);
    QString shown;
    // The new formula is typed in every row, so cancelling and closing have a change to throw
    // away.
    QVERIFY(runAnswered(62, QStringLiteral("PxAddFormulaDlg"), button, typeFormula(after, &shown)));
    QCOMPARE(shown, before);
    QCOMPARE(item->mmlCode(), changed ? after : before);
    QCOMPARE(item->size(), QSizeF(180, 90));
}

void tst_PxPlurexMainFormItems::changeWebAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("web address") << "https://127.0.0.1:9/next.html" << true;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_PxPlurexMainFormItems::changeWebAddress()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    const QString first = QStringLiteral("http://127.0.0.1:9/first.html");
    PxGraphicsWebItem *item = m_form->projectsManager->createWebItem(m_page, first, QPointF(), QSizeF(800, 600),
                                                                     QString());
    select(item);
    QString shown;
    QVERIFY(runAnswered(191, QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"),
                        [&](QWidget *dialog) {
                            // Read before typeAddress overwrites it. The function is made and
                            // called on the spot, since the handler has two things to do in the
                            // one dialog.
                            shown = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->text();
                            typeAddress(typed)(dialog);
                        }));
    QVERIFY(shown != first); // not preset with the item's address
    // A refused address leaves the old page in place; the item isn't emptied.
    QCOMPARE(item->pageAddress(), QUrl(accepted ? typed : first));
}

void tst_PxPlurexMainFormItems::changeVideoAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("player"); // empty: refused
    QTest::newRow("video page") << "https://video.example.invalid/watch?v=new" << "https://video.example.invalid/embed/new";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    QTest::newRow("inline document") << "data:text/html,<b>x</b>" << "";
}

void tst_PxPlurexMainFormItems::changeVideoAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, player);
    const QString old = QStringLiteral("https://video.example.invalid/embed/old");
    PxGraphicsWebItem *item = m_form->projectsManager->createWebItem(m_page, QString(), QPointF(), QSizeF(420, 315),
                                                                     QString());
    // The item is made without an address and turned into a video by hand. All three parts are
    // needed: the kind, which the command goes by, the stored address, and the HTML that shows it.
    item->contentKind = PxGraphicsWebItem::OnlineVideo;
    item->mediaUrl = old;
    item->setHtml(PxGraphicsWebItem::mediaHtml(old));
    select(item);
    QVERIFY(runAnswered(192, QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"), typeAddress(typed)));
    const QString expected = player.isEmpty() ? old : player;
    QCOMPARE(item->mediaUrl, expected);
    // Polled because new HTML is loaded asynchronously: right after the command the frame may
    // still carry the old address. In refused rows the old address is the expected one.
    QTRY_COMPARE(firstElement(item, QStringLiteral("iframe")).attribute(QStringLiteral("src")), expected);
}

void tst_PxPlurexMainFormItems::wrongKindOpensNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("selected"); // the kind of the selected item; empty: nothing selected
    QTest::newRow("replace picture on text") << 12 << "text";
    QTest::newRow("replace picture on svg") << 12 << "svg";
    QTest::newRow("replace audio on text") << 14 << "text";
    QTest::newRow("edit formula on text") << 62 << "text";
    QTest::newRow("replace test on text") << 127 << "text";
    // Pages, videos and flash files are all one item class, so the command has to look at the kind
    // of content and not just at the type of the item.
    QTest::newRow("web address on a video") << 191 << "video";
    QTest::newRow("web address on flash") << 191 << "flash";
    QTest::newRow("video address on a web page") << 192 << "web";
    QTest::newRow("video address on text") << 192 << "text";
    // The properties command 121 appears only here, without a selection, because it has no row for
    // a wrong kind.
    for (int id : {12, 14, 62, 121, 127, 191, 192})
        QTest::addRow("%d without selection", id) << id << "";
}

void tst_PxPlurexMainFormItems::wrongKindOpensNothing()
{
    QFETCH(int, id);
    QFETCH(QString, selected);
    PxProjectsManager *pm = m_form->projectsManager;
    QGraphicsItem *item = nullptr;
    if (selected == QLatin1String("text")) {
        item = pm->createTextItem(m_page, QStringLiteral("Words"), QPointF(), QSizeF(100, 50));
    } else if (selected == QLatin1String("svg")) {
        item = pm->createSvgItem(m_page, fixture(QStringLiteral("a.svg"), SvgText), QPointF(), QSizeF(100, 100));
    } else if (!selected.isEmpty()) {
        // The address is empty for all three kinds; contentKind alone sets them apart.
        auto *web = pm->createWebItem(m_page, QString(), QPointF(), QSizeF(420, 315), QString());
        web->contentKind = selected == QLatin1String("web")     ? PxGraphicsWebItem::WebPage
                           : selected == QLatin1String("video") ? PxGraphicsWebItem::OnlineVideo
                                                                : PxGraphicsWebItem::FlashFile;
        item = web;
    }
    if (item)
        select(item);
    PxModalDriver driver;
    // "QDialog" stands for a dialog of any derived class, as editRequestOpensEditor shows by
    // reading the real class name. If one does open it is rejected, so the command returns and the
    // check can fail properly.
    driver.onDialog(QStringLiteral("QDialog"), [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); },
                    DriverTimeoutMs);
    m_form->onActionById(uchar(id));
    QVERIFY(!driver.handled());
}

void tst_PxPlurexMainFormItems::editRequestOpensEditor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("firstSelected");
    QTest::addColumn<QString>("dialog"); // empty: none opens
    QTest::newRow("picture") << "pixmap" << true << "PxOpenSaveFileDlg";
    QTest::newRow("audio") << "audio" << true << "PxOpenSaveFileDlg";
    QTest::newRow("test launcher") << "test" << true << "PxOpenSaveFileDlg";
    QTest::newRow("formula") << "formula" << true << "PxAddFormulaDlg";
    // A request from an item that isn't the first in the selection must open nothing; editing goes
    // by the first selected item.
    QTest::newRow("formula behind another selected item") << "formula" << false << "";
    QTest::newRow("text") << "text" << true << "";
    QTest::newRow("svg picture") << "svg" << true << "";
}

void tst_PxPlurexMainFormItems::editRequestOpensEditor()
{
    QFETCH(QString, kind);
    QFETCH(bool, firstSelected);
    QFETCH(QString, dialog);
    PxProjectsManager *pm = m_form->projectsManager;
    PxPageElement *item = nullptr;
    if (kind == QLatin1String("pixmap"))
        item = pm->createPixmapItem(m_page, fixture(QStringLiteral("a.png"), pngBytes(20, 20)), QPointF(), QSizeF(50, 50));
    else if (kind == QLatin1String("audio"))
        item = pm->createAudioItem(m_page, fixture(QStringLiteral("a.wav"), QByteArray("RIFF----WAVE")), QPointF());
    else if (kind == QLatin1String("test"))
        item = pm->createTestItem(m_page, QString(), QStringLiteral("Test"), QStringLiteral("Try"), QPointF(), QSizeF(200, 100));
    else if (kind == QLatin1String("formula"))
        item = pm->createFormulaItem(m_page, QStringLiteral("<math><mi>y</mi></math>"), QPointF(), QSizeF(0, 0));
    else if (kind == QLatin1String("text"))
        item = pm->createTextItem(m_page, QStringLiteral("Words"), QPointF(), QSizeF(100, 50));
    else
        item = pm->createSvgItem(m_page, fixture(QStringLiteral("a.svg"), SvgText), QPointF(), QSizeF(100, 100));
    QVERIFY(item);
    if (firstSelected) {
        select(item);
    } else {
        // Two items of the kind are selected; the one that is not first asks.
        PxPageElement *twin = pm->createFormulaItem(m_page, QStringLiteral("<math><mi>z</mi></math>"),
                                                    QPointF(300, 300), QSizeF(0, 0));
        select(twin);
        item->setSelected(true);
        // The order of the selection isn't fixed by Qt, so it is looked up, and if item happens to
        // be first its twin takes over the role of the one that asks.
        const QList<QGraphicsItem *> selected = m_form->scene->selectedItems();
        QCOMPARE(selected.size(), 2);
        if (selected.first() == item)
            item = twin;
    }
    PxModalDriver driver;
    QString seen;
    driver.onDialog(QStringLiteral("QDialog"),
                    [&](QWidget *shown) {
                        // Takes the name of the dialog's real class. It stays empty when nothing
                        // opens, which is just what the rows without a dialog expect.
                        seen = QString::fromLatin1(shown->metaObject()->className());
                        static_cast<QDialog *>(shown)->reject();
                    },
                    DriverTimeoutMs);
    // Sent by hand in place of the item. The slot runs within the emit, so seen already has its
    // value when the next line compares it.
    emit item->pageElementEnterEditMode(item);
    QCOMPARE(seen, dialog);
}

// ---- Object properties -----------------------------------------------------------------

void tst_PxPlurexMainFormItems::propertiesPresetAndGeometry()
{
    // Position and size have fractions on purpose. The dialog is expected to cut them off, not
    // round them: 30.7 shows as 30, 150.6 as 150 and 80.9 as 80.
    PxGtaphicsTextItem *item = m_form->projectsManager->createTextItem(m_page, QStringLiteral("Box"), QPointF(30.7, 40.2),
                                                                       QSizeF(150.6, 80.9));
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setOffset(2, 3);
    shadow->setBlurRadius(7);
    shadow->setColor(QColor(10, 20, 30));
    // The item takes ownership of the effect, so the test does not delete it.
    item->setGraphicsEffect(shadow);
    item->setOpacity(0.5);
    item->setRotation(15);
    select(item);

    QMap<QString, int> preset;
    QVERIFY(runAnswered(121, QStringLiteral("PxItemEffectsDlg"), QStringLiteral("okBtn"), [&](QWidget *dialog) {
        // All values are collected before setSpins changes any of them; otherwise the test would
        // read back its own input.
        for (QSpinBox *spin : dialog->findChildren<QSpinBox *>())
            preset.insert(spin->objectName(), spin->value());
        preset.insert(QStringLiteral("effect"), dialog->findChild<QComboBox *>(QStringLiteral("effectBox"))->currentIndex());
        setSpins({{QStringLiteral("xPosSpin"), 200},
                  {QStringLiteral("yPosSpin"), -20},
                  {QStringLiteral("widthSpin"), 300},
                  {QStringLiteral("heightSpin"), 120},
                  {QStringLiteral("rotateSpin"), 90},
                  {QStringLiteral("opacitySpin"), 40}})(dialog);
    }));
    QCOMPARE(preset.value(QStringLiteral("effect")), 0);
    QCOMPARE(preset.value(QStringLiteral("offsetXSpin")), 2);
    QCOMPARE(preset.value(QStringLiteral("offsetYSpin")), 3);
    QCOMPARE(preset.value(QStringLiteral("blurRadSpin")), 7);
    QCOMPARE(preset.value(QStringLiteral("rSpin")), 10);
    QCOMPARE(preset.value(QStringLiteral("bSpin")), 30);
    QCOMPARE(preset.value(QStringLiteral("xPosSpin")), 30);
    QCOMPARE(preset.value(QStringLiteral("yPosSpin")), 40);
    QCOMPARE(preset.value(QStringLiteral("widthSpin")), 150);
    QCOMPARE(preset.value(QStringLiteral("heightSpin")), 80);
    QCOMPARE(preset.value(QStringLiteral("rotateSpin")), 15);
    // Opacity is shown in percent: 0.5 becomes 50 here, and the 40 entered comes back as 0.4
    // below.
    QCOMPARE(preset.value(QStringLiteral("opacitySpin")), 50);

    QCOMPARE(item->pos(), QPointF(200, -20));
    QCOMPARE(item->size(), QSizeF(300, 120));
    QCOMPARE(item->rotation(), 90.0);
    QCOMPARE(item->opacity(), 0.4);
    // Turned about the middle of the item.
    QCOMPARE(item->transformOriginPoint(), QPointF(150, 60));
    // The new size is 300 x 120, so the middle is (150, 60), and with the position (200, -20) it
    // lies at (350, 40). A turn about the middle leaves it there; a turn of 90 degrees about the
    // top left corner would move it to (140, 130).
    QCOMPARE(item->mapToParent(QPointF(150, 60)), QPointF(350, 40));
}

void tst_PxPlurexMainFormItems::propertiesEffect_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::addColumn<int>("radius"); // shadow radius, or blur
    QTest::addColumn<QString>("result");
    QTest::newRow("shadow") << 0 << 4 << 5 << 6 << "shadow";
    // A blur radius alone is enough for a shadow. The two rows after it have no value above zero,
    // and there no effect is expected to remain.
    QTest::newRow("shadow of radius only") << 0 << 0 << 0 << 3 << "shadow";
    QTest::newRow("shadow with negative offsets only") << 0 << -5 << -5 << 0 << "none";
    QTest::newRow("shadow of nothing") << 0 << 0 << 0 << 0 << "none";
    QTest::newRow("blur") << 1 << 0 << 0 << 4 << "blur";
    QTest::newRow("blur of 0") << 1 << 0 << 0 << 0 << "none";
}

void tst_PxPlurexMainFormItems::propertiesEffect()
{
    QFETCH(int, effect);
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    QFETCH(int, radius);
    QFETCH(QString, result);
    PxGtaphicsTextItem *item = m_form->projectsManager->createTextItem(m_page, QStringLiteral("Box"), QPointF(),
                                                                       QSizeF(100, 60));
    // The guarded pointer turns null when the effect is destroyed, which lets the test see that
    // the old effect is gone whichever new one was chosen.
    QPointer<QGraphicsEffect> old = new QGraphicsBlurEffect;
    item->setGraphicsEffect(old);
    select(item);
    QVERIFY(runAnswered(121, QStringLiteral("PxItemEffectsDlg"), QStringLiteral("okBtn"), [&](QWidget *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("effectBox"))->setCurrentIndex(effect);
        // The two effects have separate radius boxes, so the row's radius goes to the one that
        // belongs to the chosen effect.
        setSpins({{QStringLiteral("offsetXSpin"), offsetX},
                  {QStringLiteral("offsetYSpin"), offsetY},
                  {QString::fromLatin1(effect == 0 ? "blurRadSpin" : "blurSpin"), radius}})(dialog);
    }));
    QVERIFY(!old); // replaced or removed, never leaked
    QGraphicsEffect *now = item->graphicsEffect();
    if (result == QLatin1String("none")) {
        QVERIFY(!now);
    } else if (result == QLatin1String("shadow")) {
        auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(now);
        QVERIFY(shadow);
        QCOMPARE(shadow->offset(), QPointF(offsetX, offsetY));
        QCOMPARE(shadow->blurRadius(), qreal(radius));
    } else {
        auto *blur = qobject_cast<QGraphicsBlurEffect *>(now);
        QVERIFY(blur);
        QCOMPARE(blur->blurRadius(), qreal(radius));
    }
}

void tst_PxPlurexMainFormItems::propertiesOverlayOrder_data()
{
    // The index in the order box: 0 keeps the place, 1 goes on top, 2 to the bottom, and 3 and 4
    // move by one step from the item's own z.
    QTest::addColumn<int>("order");
    QTest::addColumn<qreal>("ownZ");
    QTest::addColumn<qreal>("otherZ");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("default keeps z") << 0 << 4.0 << 2.5 << 4.0;
    // On top means the next whole number above the others: 2.5 gives 3 and 0 gives 1.
    QTest::newRow("on top of 2.5") << 1 << 0.0 << 2.5 << 3.0;
    QTest::newRow("on top, all at 0") << 1 << 0.0 << 0.0 << 1.0;
    QTest::newRow("on bottom of -3.7") << 2 << 0.0 << -3.7 << -4.0;
    // Not the mirror of the top case: with everything at 0 the bottom is -2 and not -1.
    QTest::newRow("on bottom of the page") << 2 << 0.0 << 0.0 << -2.0;
    QTest::newRow("upper") << 3 << 4.0 << 0.0 << 5.0;
    QTest::newRow("lower") << 4 << 4.0 << 0.0 << 3.0;
}

void tst_PxPlurexMainFormItems::propertiesOverlayOrder()
{
    QFETCH(int, order);
    QFETCH(qreal, ownZ);
    QFETCH(qreal, otherZ);
    QFETCH(qreal, expected);
    PxProjectsManager *pm = m_form->projectsManager;
    PxGtaphicsTextItem *other = pm->createTextItem(m_page, QStringLiteral("Other"), QPointF(), QSizeF(100, 60));
    other->setZValue(otherZ);
    PxGtaphicsTextItem *item = pm->createTextItem(m_page, QStringLiteral("Mine"), QPointF(), QSizeF(100, 60));
    item->setZValue(ownZ);
    select(item); // a selected item is drawn raised; its own place counts
    QVERIFY(runAnswered(121, QStringLiteral("PxItemEffectsDlg"), QStringLiteral("okBtn"), [&](QWidget *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("zIndexBox"))->setCurrentIndex(order);
    }));
    // True even in the bottom rows, because the item is still selected and drawn raised: its own z
    // of -4 lies below the other's -3.7, but the raised one lies above it.
    QVERIFY(item->zValue() > otherZ);
    // The raise ends with the selection; only then does zValue() show the place that was stored.
    m_form->scene->clearSelection();
    QCOMPARE(item->zValue(), expected);
}

void tst_PxPlurexMainFormItems::propertiesCancelled()
{
    PxGtaphicsTextItem *item = m_form->projectsManager->createTextItem(m_page, QStringLiteral("Box"), QPointF(5, 6),
                                                                       QSizeF(100, 60));
    select(item);
    QVERIFY(runAnswered(121, QStringLiteral("PxItemEffectsDlg"), QStringLiteral("cancelBtn"), [](QWidget *dialog) {
        // Changes are made in several parts of the dialog, so that cancelling has something to
        // discard in each of them.
        setSpins({{QStringLiteral("xPosSpin"), 300}, {QStringLiteral("opacitySpin"), 10}})(dialog);
        dialog->findChild<QComboBox *>(QStringLiteral("zIndexBox"))->setCurrentIndex(1);
    }));
    QCOMPARE(item->pos(), QPointF(5, 6));
    QCOMPARE(item->opacity(), 1.0);
    QCOMPARE(item->size(), QSizeF(100, 60));
    // As in propertiesOverlayOrder, the selection must go first, or the raised z would be read.
    m_form->scene->clearSelection();
    QCOMPARE(item->zValue(), 0.0);
}

void tst_PxPlurexMainFormItems::screenshot()
{
    // Runs only on request, since its purpose is the picture; the folder named must already exist
    // for the save to succeed.
    const QString target = qEnvironmentVariable("PX_SCREENSHOT_DIR");
    if (target.isEmpty())
        QSKIP("set PX_SCREENSHOT_DIR to write a picture of the window with new items");
    QVERIFY(!fixture(QStringLiteral("movie.swf"), QByteArray("FWS\x09", 4)).isEmpty());
    m_form->resize(1280, 800);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(runAnswered(101, QStringLiteral("PxSelectUrlDlg"), QStringLiteral("pushButton_2"),
                        typeAddress(QStringLiteral("https://video.example.invalid/watch?v=abc"))));
    QVERIFY(runAnswered(102, QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(m_files->path(), QStringLiteral("movie.swf"))));
    m_form->onActionById(4);
    const QList<PxPageElement *> items = pageItems();
    QCOMPARE(items.size(), 3);
    // New items are placed at (0, 0) and would cover one another. The indexes follow the order of
    // creation: video, flash, text.
    items.at(0)->setPos(40, 40);
    items.at(1)->setPos(480, 40);
    items.at(2)->setPos(40, 400);
    auto *flash = static_cast<PxGraphicsWebItem *>(items.at(1));
    // The placeholder loads asynchronously, and a picture taken earlier could show an empty flash
    // item.
    QTRY_VERIFY(!firstElement(flash, QStringLiteral("div")).isNull());
    QVERIFY(m_form->grab().save(target + QStringLiteral("/items-window.png")));
}

// Supplies main() with an application object and runs the class. The generated .moc has to be
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(tst_PxPlurexMainFormItems)
#include "tst_pxplurexmainformitems.moc"
