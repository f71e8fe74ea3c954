/*
 * Enters characters a lesson file can't hold through simulated mouse and key events, then compares
 * what the field shows, what the document holds and what a saved and reopened copy holds. Data
 * rows pair a field with a way of entering, and each field's branch leaves a reader function that
 * works on the first document and on the reopened one alike. The other tests put such characters
 * in through setters, and make a save fail its read-back to see that the earlier file stays byte
 * for byte. A window is opened before each row and closed after it, and the input helpers need it
 * shown first.
 */
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "pxdocument.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicsview.h"
#include "pxgraphicstablecellitem.h"
#include "pxgraphicstableitem.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxmainformfixture.h"
#include "pxmessagecollector.h"
#include "pxmodaldriver.h"
#include "pxprojectsziplib.h"
#include "pxtestlanguages.h"
#include "pxunholdablechars.h"
#include "pxxmlchars.h"

namespace {

using namespace PxUnholdableChars;

QString hostile()
{
    return PxUnholdableChars::text();
}

// The expected ending in the comparisons: a field that held "L" must show "L" followed by this. It
// is initialised with the other statics, before QTEST_MAIN creates the application, so cleaned()
// has to work without one.
const QString Clean = PxUnholdableChars::cleaned();

// A line of a dialog, clicked, its text's end reached, the characters entered after what
// it held (before).
void enterInLine(QWidget *dialog, const QString &name, int way, QString *before, QString *shown)
{
    auto *line = dialog->findChild<QLineEdit *>(name);
    // A failed check returns from this function only, leaving shown unset; the caller finds out
    // through currentTestFailed().
    QVERIFY2(line, qPrintable(name));
    *before = line->text();
    QTest::mouseClick(line, Qt::LeftButton);
    // Drops any selection and puts the cursor last, so the characters are added to the old text
    // instead of replacing it.
    QTest::keyClick(line, Qt::Key_End);
    enter(line, way, hostile());
    *shown = line->text();
}

} // namespace

// The characters a lesson file can't hold, typed, composed or pasted into any text of the
// lesson editor, are cleaned as they come in, so the lesson saved opens again with what
// was shown; a save that does not read back keeps the file it would have replaced.
class tst_LessonFieldChars : public QObject, private PxMainFormFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fieldTakesNoCharacterAFileCantHold_data();
    void fieldTakesNoCharacterAFileCantHold();
    void heldCharactersAreNotWritten();
    void saveThatDoesNotReadBackKeepsTheFile_data();
    void saveThatDoesNotReadBackKeepsTheFile();

private:
    void showForm();
    QPoint viewportPoint(QGraphicsItem *item, const QPointF &local) const;
    void doubleClick(const QPoint &at);
    // Saves the document as a lesson file and opens that file in the window: the copy read.
    PxDocument *savedAndOpened(PxDocument *doc);
    static QString textOf(PxDocument *doc);
    static PxGraphicsTableItem *tableOf(PxDocument *doc);

    PxTestLanguages m_languages;
};

void tst_LessonFieldChars::initTestCase()
{
    QVERIFY(openWork());
}

void tst_LessonFieldChars::init()
{
    QVERIFY(openWindow());
}

void tst_LessonFieldChars::cleanup()
{
    // The limits are set through static functions and outlive the window, so they are put back
    // here whatever the test did.
    PxProjectsZipLib::resetExpansionLimits();
    // The window closes before the languages are cleared, so none built in a test language is left
    // behind.
    closeWindow();
    m_languages.clear();
}

// Simulated keys need an active window to reach the focused item, so the test that types calls
// this first. The other tests call methods and commands directly and never show the form.
void tst_LessonFieldChars::showForm()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QApplication::setActiveWindow(m_form);
}

QPoint tst_LessonFieldChars::viewportPoint(QGraphicsItem *item, const QPointF &local) const
{
    // Scrolling changes the scene-to-viewport mapping, so it has to come before the point is
    // computed. The result holds only until the view scrolls again.
    m_form->view->ensureVisible(item, 10, 10);
    return m_form->view->mapFromScene(item->mapToScene(local));
}

// Sends the events of a user's double click in their order: press, release, double click, release.
// The first pair lets the item under the point react to a single click before the second one
// arrives.
void tst_LessonFieldChars::doubleClick(const QPoint &at)
{
    QWidget *viewport = m_form->view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

// Returns null after a warning if either half fails, so callers check the result before reading
// from it. The original document stays open beside the copy.
PxDocument *tst_LessonFieldChars::savedAndOpened(PxDocument *doc)
{
    const QString path = m_files->filePath(QStringLiteral("saved.pxf"));
    const int written = m_form->projectsManager->saveDocument(doc, path, PxProjectsManager::NativeFile, true);
    if (written != 0) {
        qWarning() << "save gave" << written;
        return nullptr;
    }
    const int before = m_form->projectsManager->documentsCount();
    PxMessageCollector messages;
    const short read = m_form->loadDocumentLocal(path);
    // A zero result alone is not enough: with one document open before, there must now be two.
    // Otherwise last() could return the original, and it would be compared with itself.
    if (read != 0 || m_form->projectsManager->documentsCount() != before + 1) {
        qWarning() << "open gave" << read << messages.shown;
        return nullptr;
    }
    return m_form->projectsManager->documents().last();
}

// Reads the first text item of the first page. Without one it returns a marker text, so the
// comparison fails with a readable value. The cast relies on the document's first logical child
// being a page.
QString tst_LessonFieldChars::textOf(PxDocument *doc)
{
    for (QGraphicsItem *item : static_cast<PxGraphicsPageItem *>(doc->logicChilds().first())->childItems()) {
        if (item->type() == PxGtaphicsTextItem::Type)
            return static_cast<PxGtaphicsTextItem *>(item)->m_textItem->toPlainText();
    }
    return QStringLiteral("(no text)");
}

PxGraphicsTableItem *tst_LessonFieldChars::tableOf(PxDocument *doc)
{
    for (QGraphicsItem *item : static_cast<PxGraphicsPageItem *>(doc->logicChilds().first())->childItems()) {
        if (auto *table = dynamic_cast<PxGraphicsTableItem *>(item))
            return table;
    }
    return nullptr;
}

void tst_LessonFieldChars::fieldTakesNoCharacterAFileCantHold_data()
{
    // These names choose the branch in the test. The last branch takes whatever the others don't
    // match, so a new name here needs a branch of its own.
    addFieldRows({QStringLiteral("lesson text"), QStringLiteral("table cell"),
                  QStringLiteral("lesson name"), QStringLiteral("slide name"),
                  QStringLiteral("hyperlink")});
}

// Each text of a lesson, after what it held: shown cleaned at once, and the lesson saved
// and opened again holds the cleaned text.
void tst_LessonFieldChars::fieldTakesNoCharacterAFileCantHold()
{
    QFETCH(QString, field);
    QFETCH(int, way);
    PxProjectsManager *pm = m_form->projectsManager;
    showForm();
    QString shown;
    QString before;
    PxDocument *doc = m_doc;
    // Reads the tested text from whichever document it is given. It must hold on to nothing of the
    // original, as it runs on the reopened copy too.
    std::function<QString(PxDocument *)> stored;
    if (field == QLatin1String("lesson text")) {
        PxGtaphicsTextItem *text = pm->createTextItem(m_page, QStringLiteral("<p>L</p>"), QPointF(40, 40),
                                                      QSizeF(300, 80));
        // With the selection gone, the double click alone has to open the text for editing, which
        // the flag check then proves.
        m_form->scene->clearSelection();
        doubleClick(viewportPoint(text, QPointF(4, 8)));
        QVERIFY(text->m_textItem->textInteractionFlags() & Qt::TextEditable);
        // Keys are sent to the view, which passes them on to the scene's focus item.
        QTest::keyClick(m_form->view, Qt::Key_End, Qt::ControlModifier);
        enter(m_form->view, way, hostile());
        shown = text->m_textItem->toPlainText();
        before = QStringLiteral("L");
        stored = textOf;
    } else if (field == QLatin1String("table cell")) {
        PxGraphicsTableItem *table = pm->createTableItem(m_page, 2, 2, QPointF(40, 40));
        PxGraphicsTableCellItem *cell = table->cells().first();
        m_form->scene->clearSelection();
        doubleClick(viewportPoint(cell, cell->boundingRect().center()));
        QCOMPARE(m_form->scene->focusItem(), static_cast<QGraphicsItem *>(cell));
        QTest::keyClick(m_form->view, Qt::Key_End, Qt::ControlModifier);
        enter(m_form->view, way, hostile());
        // The new cell held nothing, so before stays a null string and the cleaned characters
        // alone are expected.
        shown = cell->toPlainText();
        stored = [](PxDocument *read) {
            PxGraphicsTableItem *table = tableOf(read);
            return table ? table->cells().first()->toPlainText() : QStringLiteral("(no table)");
        };
    } else if (field == QLatin1String("lesson name")) {
        PxModalDriver driver;
        bool created = false;
        driver.onDialog(QStringLiteral("PxSelectDocumentNameDlg"), [&](QWidget *dialog) {
            enterInLine(dialog, QStringLiteral("docNameEdit"), way, &before, &shown);
            // Registered before okBtn is clicked, because that click leads on to the page size
            // dialog.
            driver.onDialog(QStringLiteral("PxSelectPageSizeDlg"), [&created](QWidget *sizes) {
                created = true;
                PxModalDriver::findButton(sizes, QStringLiteral("pushButton"))->click();
            });
            PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))->click();
        });
        m_form->onActionById(33);
        // The second dialog may come after onActionById() has returned, so this polls. The driver
        // and the captured locals have to live until then.
        QTRY_VERIFY(created);
        // The name went to a lesson just created, not to the fixture's, so the rest of the test
        // follows the new document.
        doc = pm->documents().last();
        QVERIFY(doc != m_doc);
        stored = [](PxDocument *read) { return read->name(); };
    } else if (field == QLatin1String("slide name")) {
        PxModalDriver driver;
        driver.onDialog(QStringLiteral("PxPagePropertiesDlg"), [&](QWidget *dialog) {
            enterInLine(dialog, QStringLiteral("nameLine"), way, &before, &shown);
            PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))->click();
        });
        m_form->onActionById(128);
        QVERIFY(driver.handled());
        stored = [](PxDocument *read) { return static_cast<PxGraphicsPageItem *>(read->logicChilds().first())->name(); };
    } else {
        PxGtaphicsTextItem *text = pm->createTextItem(m_page, QStringLiteral("<p>link</p>"), QPointF(40, 40),
                                                      QSizeF(300, 80));
        m_form->scene->clearSelection();
        text->setSelected(true);
        QTextCursor cursor(text->m_textItem->document());
        // Positions 0 to 4 span the four letters of "link", which become the link's text.
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        text->m_textItem->setTextCursor(cursor);
        PxModalDriver driver;
        driver.onDialog(QStringLiteral("PxSelectUrlDlg"), [&](QWidget *dialog) {
            enterInLine(dialog, QStringLiteral("lineEdit"), way, &before, &shown);
            PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2"))->click();
        });
        m_form->onActionById(23);
        QVERIFY(driver.handled());
        // The address as the text's link holds it, if the cleaned one is still an address.
        stored = [](PxDocument *read) {
            for (QGraphicsItem *item : static_cast<PxGraphicsPageItem *>(read->logicChilds().first())->childItems()) {
                if (item->type() != PxGtaphicsTextItem::Type)
                    continue;
                QTextCursor at(static_cast<PxGtaphicsTextItem *>(item)->m_textItem->document());
                // charFormat() describes the character before the cursor, so position 1 reads the
                // first letter, which is inside the link.
                at.setPosition(1);
                return at.charFormat().anchorHref();
            }
            return QStringLiteral("(no text)");
        };
    }
    // Checks that fail inside the dialog handlers leave only the handler. Stopping here avoids
    // comparing values that were never filled in.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown, before + Clean);
    const QString held = stored(doc);
    QVERIFY2(PxXmlChars::isClean(held), qPrintable(held));
    PxDocument *read = savedAndOpened(doc);
    QVERIFY(read);
    QCOMPARE(stored(read), held);
    // The stored address may differ from the line's text, so for a link only clean characters and
    // an unchanged round trip are required.
    if (field != QLatin1String("hyperlink"))
        QCOMPARE(held, before + Clean);
}

// Names the lesson holds from elsewhere are written without the characters a file can't
// hold, so the file opens again.
void tst_LessonFieldChars::heldCharactersAreNotWritten()
{
    // The setters go past the input fields, so here it is the writing of the file that has to drop
    // the characters.
    m_doc->setName(QStringLiteral("L") + hostile());
    m_page->setName(QStringLiteral("P") + hostile());
    PxDocument *read = savedAndOpened(m_doc);
    QVERIFY(read);
    QCOMPARE(read->name(), QStringLiteral("L") + Clean);
    QCOMPARE(static_cast<PxGraphicsPageItem *>(read->logicChilds().first())->name(), QStringLiteral("P") + Clean);
}

void tst_LessonFieldChars::saveThatDoesNotReadBackKeepsTheFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    // Only the beginning of the message is listed; the reason that follows it is not compared.
    QTest::newRow("en") << "en"
                        << "Project can't be saved. Error code: -7\n"
                           "The saved file could not be read back, so the file was left as it was.";
    QTest::newRow("ru") << "ru"
                        << QStringLiteral("Не удалось сохранить проект. Код ошибки: -7\n"
                                          "Записанный файл не удалось прочитать обратно, поэтому файл оставлен прежним.");
}

// A lesson file whose document.xml does not read back (here: beyond what an archive may
// expand to, lowered for the test) does not replace the file saved before: the user is
// told, in their language.
void tst_LessonFieldChars::saveThatDoesNotReadBackKeepsTheFile()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    if (language != QLatin1String("en")) {
        // The window is built anew after the language is installed, so its texts come up in that
        // language.
        closeWindow();
        QVERIFY2(m_languages.use(language), qPrintable(m_languages.failure()));
        QVERIFY(openWindow());
    }
    const QString path = m_files->filePath(QStringLiteral("kept.pxf"));
    PxProjectsManager *pm = m_form->projectsManager;
    QCOMPARE(pm->saveDocument(m_doc, path, PxProjectsManager::NativeFile, true), 0);
    // Gives the document the saved file as its own, so the save command below aims at that same
    // path.
    m_doc->setDestination(PxDocument::LocalDocument);
    m_doc->setFileName(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    // Without a change, a save that did replace the file could write the same bytes and go
    // unnoticed.
    m_page->setName(QStringLiteral("Changed"));

    // Lowered only now, because the first save had to succeed to leave a file worth keeping.
    PxProjectsZipLib::setExpansionLimits(64, 64, 1);
    PxMessageCollector messages;
    m_form->onActionById(113);
    // Put back before the checks, since a failed one returns at once.
    PxProjectsZipLib::resetExpansionLimits();
    // Followed by why it did not read back.
    QTRY_COMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.first().startsWith(message + QLatin1Char('\n')), qPrintable(messages.shown.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // The new file's working copy must not be left lying beside the kept one.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
}

QTEST_MAIN(tst_LessonFieldChars)
#include "tst_lessonfieldchars.moc"
