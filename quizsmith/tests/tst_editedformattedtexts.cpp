#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QClipboard>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "pxabstractquestion.h"
#include "pxdocumentequality.h"
#include "pxdrawndocuments.h"
#include "pxlimitedtextedit.h"
#include "pxhostilepictures.h"
#include "pxmessagecollector.h"
#include "pxmodaldriver.h"
#include "pxprojectsziplib.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxrandommarkup.h"
#include "pxtestitem.h"
#include "pxtestlanguages.h"
#include "pxtestlimits.h"
#include "pxtestworkdir.h"
#include "pxtextgate.h"
#include "pxtextmarkup.h"
#include "quizsmithtesthelpers.h"

namespace {
const QString kProduct = QStringLiteral("PlurexProQuizsmith");
// The last paragraph of every text below: the edits are made in it.
const QString kLast = QStringLiteral("<p>The end of the text here</p>");

// Numbered short paragraphs, each with a bold and an italic word, as many as size
// characters hold, and the last paragraph.
QString steps(int size)
{
    QString text;
    for (int i = 1;; ++i) {
        const QString step = QStringLiteral("<p class=\"s\">Step %1: <b>mix</b> then <i>wait</i>.</p>\n").arg(i);
        if (text.size() + step.size() + kLast.size() > size)
            return text + kLast;
        text += step;
    }
}

// The formatted text of question 1 and the plain one of question 2, as a test file.
QByteArray testXml(const QString &markup, const QString &description = QStringLiteral("D"))
{
    return QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Edited\">"
        "<Description format=\"html\">%2</Description><Questions>"
        "<Question number=\"1\" type=\"6\" score=\"1\"><Text format=\"html\">%1</Text></Question>"
        "<Question number=\"2\" type=\"6\" score=\"1\"><Text>Plain</Text></Question>"
        "</Questions></Test></TestObjectRow></Project></Version_20130212>")
        .arg(markup.toHtmlEscaped(), description.toHtmlEscaped()).toUtf8();
}

// The text of the "Text" element of question number in the test.xml of a saved test, as
// Python's zipfile reads it out of the archive.
QString savedText(const QString &archive, int number)
{
    QDomDocument xml;
    if (!xml.setContent(QuizsmithTest::zipEntry(archive, QStringLiteral("test.xml"))))
        return QStringLiteral("(no test.xml)");
    const QDomNodeList texts = xml.elementsByTagName(QStringLiteral("Text"));
    return texts.size() >= number ? texts.at(number - 1).toElement().text() : QStringLiteral("(no text)");
}

// Keys as a teacher presses them, by a script of steps parted by '|': home (Ctrl+Home),
// end, r<n>/l<n> (arrows), sr<n>/sl<n> (with Shift), up, down, wsl (Ctrl+Shift+Left), bs,
// del, bold (Ctrl+B), enter, tab, 'text (typed), paste:text (Ctrl+V of a plain text), and
// the shortcuts all, cut, copy, paste, undo and redo. Returns the number of characters
// typed or pasted.
int pressKeys(QWidget *text, const QString &script)
{
    static const QHash<QString, QKeySequence::StandardKey> shortcuts = {
        { "all", QKeySequence::SelectAll }, { "cut", QKeySequence::Cut }, { "copy", QKeySequence::Copy },
        { "paste", QKeySequence::Paste },   { "undo", QKeySequence::Undo }, { "redo", QKeySequence::Redo },
    };
    int typed = 0;
    const QStringList steps = script.split(QLatin1Char('|'));
    for (const QString &step : steps) {
        if (shortcuts.contains(step)) {
            const QKeySequence keys = QKeySequence::keyBindings(shortcuts.value(step)).value(0);
            QTest::keySequence(text, keys);
            continue;
        }
        const auto times = [&step](int from) { return qMax(1, step.mid(from).toInt()); };
        if (step.startsWith(QLatin1Char('\''))) {
            QTest::keyClicks(text, step.mid(1));
            typed += step.size() - 1;
        } else if (step.startsWith(QLatin1String("paste:"))) {
            QGuiApplication::clipboard()->setText(step.mid(6));
            QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
            typed += step.size() - 6;
        } else if (step == QLatin1String("home")) {
            QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        } else if (step == QLatin1String("end")) {
            QTest::keyClick(text, Qt::Key_End);
        } else if (step == QLatin1String("wsl")) {
            QTest::keyClick(text, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (step == QLatin1String("bold")) {
            QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
        } else if (step == QLatin1String("enter") || step == QLatin1String("tab")) {
            QTest::keyClick(text, step == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Return);
            ++typed;
        } else if (step == QLatin1String("up") || step == QLatin1String("down")) {
            QTest::keyClick(text, step == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        } else if (step == QLatin1String("bs") || step == QLatin1String("del")) {
            QTest::keyClick(text, step == QLatin1String("bs") ? Qt::Key_Backspace : Qt::Key_Delete);
        } else if (step.startsWith(QLatin1String("sr")) || step.startsWith(QLatin1String("sl"))) {
            for (int i = times(2); i > 0; --i)
                QTest::keyClick(text, step.at(1) == QLatin1Char('r') ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
        } else if (step.startsWith(QLatin1Char('r')) || step.startsWith(QLatin1Char('l'))) {
            for (int i = times(1); i > 0; --i)
                QTest::keyClick(text, step.at(0) == QLatin1Char('r') ? Qt::Key_Right : Qt::Key_Left);
        } else {
            qWarning("unknown step %s", qPrintable(step));
        }
    }
    return typed;
}

// Tables nested depth deep around a word: deeper than the editor lays out.
QString nestedTables(int depth)
{
    return QStringLiteral("<table><tr><td>").repeated(depth) + QStringLiteral("deep")
           + QStringLiteral("</td></tr></table>").repeated(depth);
}
}

// A formatted text the teacher edits keeps the markup it was read with: only what the edit
// touched is written again, so the text stays about its size and whatever was not touched
// (style sheets, classes, tables, pictures) is saved as it was.
class tst_EditedFormattedTexts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editedTextKeepsItsMarkup_data();
    void editedTextKeepsItsMarkup();
    void textNearTheLimitTakesACharacter();
    void editedDescriptionKeepsItsMarkup();
    void refusedEditLeavesTheMarkup();
    void editIsReadBackThroughTheGate();
    void linkedStyleSheetIsShown();
    void saveBeyondTheReadersIsRefused_data();
    void saveBeyondTheReadersIsRefused();
    void editStoresWhatIsShown_data();
    void editStoresWhatIsShown();
    void editNoMarkupReadHoldsIsStoredAsShown();
    void randomEditsStoreWhatIsShown();
    void generatedTextEditKeepsTheStoredText_data();
    void generatedTextEditKeepsTheStoredText();
    void nextTextOpensWithoutTheFormatBefore();
    void drawingsTellEveryComparedProperty_data();
    void drawingsTellEveryComparedProperty();
    void ignoredPropertiesAreNeitherDrawnNorWritten_data();
    void ignoredPropertiesAreNeitherDrawnNorWritten();

private:
    // A test file of the folder name holding markup as question 1's text, with a style
    // sheet and a picture beside it; empty when it could not be written.
    QString packed(const QString &name, const QString &markup, const QString &description = QStringLiteral("D"));
    void open(const QString &archive);
    QTextEdit *editor() const { return m_window->findChild<QTextEdit *>(QStringLiteral("textEdit")); }
    QList<PxAbstractQuestion *> questions() const { return m_window->currentTest()->questions; }
    // Where the stored text of question 1 reads otherwise than the editor shows it, as a
    // new editor of the test's folder shows it: by the editor's own check where byCheck,
    // then by what is drawn (PxDrawnDocuments) at the editor's width and a narrower one;
    // empty when alike.
    QString storedDifference(const QString &folder, bool byCheck = true);
    QVector<qreal> drawnWidths() const;

    PxTestLanguages m_languages;
    PxTestWorkDir *m_work = nullptr;
    PxQuizsmith3000MainWnd *m_window = nullptr;
    PxModalDriver *m_driver = nullptr;
    QuizsmithTest::UnansweredModals *m_unanswered = nullptr;
};

void tst_EditedFormattedTexts::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    m_driver = new PxModalDriver;
    m_unanswered = new QuizsmithTest::UnansweredModals;
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_EditedFormattedTexts::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_window;
    m_window = nullptr;
    delete m_unanswered;
    m_unanswered = nullptr;
    delete m_driver;
    delete m_work;
    m_languages.clear();
}

QString tst_EditedFormattedTexts::packed(const QString &name, const QString &markup, const QString &description)
{
    const QString folder = m_work->filePath(name);
    if (!QDir().mkpath(folder) || !writeBytes(folder + QStringLiteral("/test.xml"), testXml(markup, description))
            || !writeBytes(folder + QStringLiteral("/sheet.css"), ".c { color: #ff0000 }")
            || !writeBytes(folder + QStringLiteral("/green.css"), "p.c { color: #008000; font-size: 20px }")
            || !writeBytes(folder + QStringLiteral("/flask.png"), blackPng(60, 30, true)))
        return QString();
    const QString archive = folder + QStringLiteral(".pxf");
    return PxProjectsZipLib::zip(folder, archive) == 0 ? archive : QString();
}

void tst_EditedFormattedTexts::open(const QString &archive)
{
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QVERIFY(m_window->currentTest());
    QCOMPARE(questions().size(), 2);
    QCoreApplication::processEvents();
    QTest::mouseClick(questions().first(), Qt::LeftButton);
    QVERIFY(questions().first()->selected);
}

void tst_EditedFormattedTexts::editedTextKeepsItsMarkup_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("edit"); // "type", "delete" or "bold": at the text's end
    const QList<QPair<const char *, QString>> texts = {
        { "short", QStringLiteral("<p><b>Water</b> boils at <i>100</i> degrees.</p>") + kLast },
        // Qt's own writing of it is more than the 10,000 characters the readers take.
        { "2,496 characters", steps(2496) },
        { "near the readers' limit", steps(9800) },
        { "linked style sheet", QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"sheet.css\">"
                                               "<p class=\"c\">Styled by the sheet</p>") + kLast },
        { "style element and classes", QStringLiteral("<html><head><style>.k { font-weight: bold } "
                                                      "td.a { color: #00ff00 }</style></head><body>"
                                                      "<p class=\"k\">Kept bold by its class</p>") + kLast
                                           + QStringLiteral("</body></html>") },
        { "table", QStringLiteral("<table border=\"1\" cellpadding=\"4\"><tr><td class=\"a\">one</td>"
                                  "<td><b>two</b></td></tr><tr><td colspan=\"2\">three</td></tr></table>") + kLast },
        { "pictures", QStringLiteral("<p>See <img src=\"flask.png\" width=\"60\" height=\"30\" alt=\"flask\"> "
                                     "and <img src=\"flask.png\"></p>") + kLast },
    };
    for (const auto &text : texts) {
        for (const char *edit : { "type", "delete", "bold" })
            QTest::addRow("%s, %s", text.first, edit) << text.second << QString::fromLatin1(edit);
    }
}

// Edited by keys in the window, saved and opened again: the text opens, holds the edit,
// everything before the paragraph edited is the markup read character for character, and
// the text grew by what was typed (a character, or the one element that makes a word bold).
void tst_EditedFormattedTexts::editedTextKeepsItsMarkup()
{
    QFETCH(QString, markup);
    QFETCH(QString, edit);
    QVERIFY(markup.size() <= PxTestLimits::MaxTextLength);
    PxMessageCollector messages;
    open(packed(QStringLiteral("edited"), markup));
    QTextEdit *text = editor();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QString expected = text->toPlainText();
    QVERIFY2(expected.endsWith(QStringLiteral("The end of the text here")), qPrintable(expected.right(100)));
    if (edit == QLatin1String("type")) {
        QTest::keyClick(text, '!');
        expected += QLatin1Char('!');
    } else if (edit == QLatin1String("delete")) {
        QTest::keyClick(text, Qt::Key_Backspace);
        expected.chop(1);
    } else {
        QTest::keyClick(text, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("here"));
        QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
    }
    QCOMPARE(text->toPlainText(), expected);

    const QString file = m_work->filePath(QStringLiteral("saved.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    const QString saved = savedText(file, 1);
    const QString untouched = markup.left(markup.indexOf(kLast));
    QVERIFY2(saved.startsWith(untouched), qPrintable(saved.left(400)));
    const int grown = saved.size() - markup.size();
    const int bound = edit == QLatin1String("bold") ? 40 : 1;
    QVERIFY2(qAbs(grown) <= bound, qPrintable(QStringLiteral("grew by %1: %2").arg(grown).arg(saved.right(200))));
    QVERIFY(saved.size() <= markup.size() * 6 / 5 + bound);
    QCOMPARE(savedText(file, 2), QStringLiteral("Plain"));

    open(file);
    QCOMPARE(questions().first()->name, saved);
    QCOMPARE(editor()->toPlainText(), expected);
    const QTextBlock last = editor()->document()->lastBlock();
    QTextBlock::iterator fragment = last.begin();
    for (QTextBlock::iterator it = last.begin(); !it.atEnd(); ++it)
        fragment = it;
    QCOMPARE(fragment.fragment().charFormat().fontWeight() > QFont::Normal, edit == QLatin1String("bold"));
    QCOMPARE(messages.shown, QStringList());
}

// A text within the readers' limit, nearer it than Qt's own writing of the text would
// leave room for, takes a typed character; the room counts the markup kept, and the
// character after the last one the room holds is refused with the usual message.
void tst_EditedFormattedTexts::textNearTheLimitTakesACharacter()
{
    QString markup = steps(9900);
    markup.insert(0, QStringLiteral("<p>%1</p>").arg(QString(PxTestLimits::MaxTextLength - markup.size() - 9, QLatin1Char('x'))));
    QCOMPARE(markup.size(), PxTestLimits::MaxTextLength - 2);
    PxMessageCollector messages;
    open(packed(QStringLiteral("near"), markup));
    QTextEdit *text = editor();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    const QString before = text->toPlainText();
    QTest::keyClicks(text, QStringLiteral("ab"));
    QCOMPARE(text->toPlainText(), before + QStringLiteral("ab"));
    QCOMPARE(questions().first()->name.size(), PxTestLimits::MaxTextLength);
    QCOMPARE(messages.shown, QStringList());
    QTest::keyClick(text, Qt::Key_C);
    QCOMPARE(text->toPlainText(), before + QStringLiteral("ab"));
    QTRY_COMPARE(messages.shown, QStringList({ QStringLiteral("A question's text can hold at most 10000 characters.") }));
    const QString file = m_work->filePath(QStringLiteral("near-saved.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    QCOMPARE(savedText(file, 1).size(), PxTestLimits::MaxTextLength);
    open(file);
    QCOMPARE(editor()->toPlainText(), before + QStringLiteral("ab"));
}

// The test's description, edited in the settings dialog, keeps its markup the same way.
void tst_EditedFormattedTexts::editedDescriptionKeepsItsMarkup()
{
    const QString untouched = QStringLiteral("<link rel=\"stylesheet\" href=\"sheet.css\"><style>td { color: #00ff00 }</style>"
                                             "<p class=\"c\">Styled</p><table><tr><td>cell</td></tr></table>") + steps(2000);
    const QString markup = untouched + kLast;
    open(packed(QStringLiteral("described"), QStringLiteral("<p>q</p>"), markup));
    QString shown;
    m_driver->onDialog(QStringLiteral("PxTestSettingsDlg"), [&shown](QWidget *dialog) {
        auto *edit = dialog->findChild<QTextEdit *>(QStringLiteral("descriptionLine"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(edit, '!');
        shown = edit->toPlainText();
        PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))->click();
    });
    QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("settingsBtn")), Qt::LeftButton);
    QVERIFY(m_driver->handled());
    QVERIFY2(shown.startsWith(QStringLiteral("Styled\n")) && shown.endsWith(QStringLiteral("The end of the text here!")),
             qPrintable(shown.left(100)));
    const QString file = m_work->filePath(QStringLiteral("described-saved.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    QDomDocument xml;
    QVERIFY(xml.setContent(QuizsmithTest::zipEntry(file, QStringLiteral("test.xml"))));
    const QString saved = xml.elementsByTagName(QStringLiteral("Description")).at(0).toElement().text();
    QCOMPARE(saved, untouched + QStringLiteral("<p>The end of the text here!</p>"));
    open(file);
    QCOMPARE(m_window->currentTest()->description, saved);
}

// An edit the markup kept can't hold is taken back whole, and the markup with it: a
// character typed into a table's empty cell, which only Qt's own long writing of the
// text holds, leaves the text as it was read, and a character typed in a cell of text
// goes in.
void tst_EditedFormattedTexts::refusedEditLeavesTheMarkup()
{
    QString markup = QStringLiteral("<table>");
    for (int row = 1; markup.size() < 9000; ++row)
        markup += QStringLiteral("<tr><td>Row %1</td></tr>").arg(row);
    markup += QStringLiteral("<tr><td></td></tr></table>");
    PxMessageCollector messages;
    open(packed(QStringLiteral("cells"), markup));
    QTextEdit *text = editor();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Left);
    const QString before = text->toPlainText();
    QTest::keyClick(text, '!');
    QTRY_COMPARE(messages.shown, QStringList({ QStringLiteral("A question's text can hold at most 10000 characters.") }));
    QCOMPARE(text->toPlainText(), before);
    QCOMPARE(questions().first()->name, markup);
    QTest::keyClick(text, Qt::Key_Up);
    QTest::keyClick(text, Qt::Key_End);
    QTest::keyClick(text, '!');
    QCOMPARE(questions().first()->name.size(), markup.size() + 1);
    QVERIFY2(questions().first()->name.endsWith(QStringLiteral("!</td></tr><tr><td></td></tr></table>")),
             qPrintable(questions().first()->name.right(100)));
    QCOMPARE(messages.shown.size(), 1);
}

// Each way of writing an edit is read back as a text shown is, through the gate: Qt's model
// of it is measured before it is compared, so that no text stalls the check.
void tst_EditedFormattedTexts::editIsReadBackThroughTheGate()
{
    PxTextMarkup markup;
    markup.setSource(QStringLiteral("<p>one <b>two</b></p>"), {});
    QTextDocument document;
    PxTextGate::read(&document, markup.shown());
    markup.shownAs(&document, false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    const int at = cursor.position();
    cursor.insertText(QStringLiteral("!"));
    markup.noteChange(at, 0, 1);
    const quint64 before = PxTextGate::readsMade();
    const QString written = markup.markup(&document);
    QVERIFY(markup.faithful());
    QVERIFY2(written.contains(QStringLiteral("two!")), qPrintable(written));
    QVERIFY(PxTextGate::readsMade() > before);
}

// A text that links its style sheet is shown with it, as its class names it; typed into,
// it keeps the link and the class.
void tst_EditedFormattedTexts::linkedStyleSheetIsShown()
{
    const QString markup = QStringLiteral("<link rel=\"stylesheet\" href=\"sheet.css\"><p class=\"c\">styled</p>");
    open(packed(QStringLiteral("linked"), markup));
    QTextEdit *text = editor();
    QCOMPARE(text->toPlainText(), QStringLiteral("styled"));
    QCOMPARE(text->document()->begin().begin().fragment().charFormat().foreground().color(), QColor(0xff, 0, 0));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_S);
    QCOMPARE(questions().first()->name,
             QStringLiteral("<link rel=\"stylesheet\" href=\"sheet.css\"><p class=\"c\">styleds</p>"));
    // Come back to, it is shown the same way.
    QTest::mouseClick(questions().at(1), Qt::LeftButton);
    QTest::mouseClick(questions().at(0), Qt::LeftButton);
    QCOMPARE(text->toPlainText(), QStringLiteral("styleds"));
    QCOMPARE(text->document()->begin().begin().fragment().charFormat().foreground().color(), QColor(0xff, 0, 0));
}

void tst_EditedFormattedTexts::saveBeyondTheReadersIsRefused_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("en") << "en" << "The test could not be written!\nQuestion 2: A question's text is longer than 10000 characters.";
    QTest::newRow("ru") << "ru" << QStringLiteral("Не удалось записать тест!\nВопрос 2: Текст одного из вопросов длиннее 10000 символов.");
}

// A test whose text no reader would open is not saved: the user is told which question
// and why, in their language, and the file is not written.
void tst_EditedFormattedTexts::saveBeyondTheReadersIsRefused()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    if (language != QLatin1String("en")) {
        QVERIFY2(m_languages.use(language), qPrintable(m_languages.failure()));
        delete m_window;
        m_window = new PxQuizsmith3000MainWnd(kProduct);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    open(packed(QStringLiteral("beyond"), QStringLiteral("<p>x</p>")));
    questions().at(1)->setFormattedName(QStringLiteral("<p>%1</p>").arg(QString(PxTestLimits::MaxTextLength, QLatin1Char('y'))));
    PxMessageCollector messages;
    const QString file = m_work->filePath(QStringLiteral("beyond-saved.pxf"));
    QVERIFY(!m_window->saveTestTo(file));
    QTRY_COMPARE(messages.shown, QStringList({ message }));
    QVERIFY(!QFileInfo::exists(file));
}

QVector<qreal> tst_EditedFormattedTexts::drawnWidths() const
{
    const qreal width = editor()->viewport()->width();
    return { width, qMax<qreal>(60, qRound(width * 0.4)) };
}

QString tst_EditedFormattedTexts::storedDifference(const QString &folder, bool byCheck)
{
    PxLimitedTextEdit stored;
    stored.setFont(editor()->font());
    stored.setPictureFolder([folder] { return folder; });
    stored.showTestText(questions().first()->name, true);
    const QString checked = byCheck ? PxDocumentEquality::difference(editor()->document(), stored.document()) : QString();
    if (!checked.isEmpty())
        return checked;
    const QString drawn = PxDrawnDocuments::difference(editor()->document(), stored.document(), drawnWidths());
    return drawn.isEmpty() ? QString() : QStringLiteral("what is drawn: ") + drawn;
}

void tst_EditedFormattedTexts::editStoresWhatIsShown_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("keys");
    // Characters the stored text may grow by beyond a fifth more than read and typed:
    // -1 where only Qt's writing of the whole text stores what is shown.
    QTest::addColumn<int>("slack");
    const QString red = QStringLiteral("<p>a <span style=\"color:red\">red</span> b</p>");
    const QString redFirst = QStringLiteral("<p><span style=\"color:red\">red</span> plain</p>");
    const QString sheet = QStringLiteral("<link rel=\"stylesheet\" href=\"sheet.css\"><p>a <span class=\"c\">red</span> b</p>");
    const QString sized = QStringLiteral("<p>a <span style=\"font-size:20px\">big</span> b</p>");
    const QString lit = QStringLiteral("<p>a <span style=\"background-color:#ffff00\">lit</span> b</p>");
    // A family named with what markup escapes.
    const QString family = QStringLiteral("<p>a <span style=\"font-family:'&amp;lt;&lt;&quot;'\">odd</span> b</p>");
    const QList<QPair<const char *, QString>> spans = { { "colour", red }, { "class colour", sheet },
                                                         { "size", sized }, { "background", lit },
                                                         { "family", family } };
    for (const auto &span : spans) {
        QTest::addRow("%s: before", span.first) << span.second << "home|r2|'X" << 0;
        QTest::addRow("%s: inside", span.first) << span.second << "home|r3|'X" << 0;
        QTest::addRow("%s: at its end", span.first) << span.second << "home|r5|'X" << 0;
        QTest::addRow("%s: after", span.first) << span.second << "home|r6|'X" << 0;
        QTest::addRow("%s: into it replaced", span.first) << span.second << "home|r1|sr3|'X" << 0;
        QTest::addRow("%s: out of it replaced", span.first) << span.second << "home|r4|sr3|'X" << 0;
        QTest::addRow("%s: across it deleted", span.first) << span.second << "home|r1|sr6|del" << 0;
        QTest::addRow("%s: word after it", span.first) << span.second << "home|r5|' Y" << -1;
    }
    QTest::newRow("out of a first span replaced") << redFirst << "home|r2|sr4|'X" << 0;
    QTest::newRow("out of a first span deleted") << redFirst << "home|r2|sr4|bs" << 0;
    const QString styled = QStringLiteral("<link rel=\"stylesheet\" href=\"green.css\"><p class=\"c\">styled text</p>"
                                          "<p><b>bold</b> and <img src=\"flask.png\"> picture</p><p>last</p>");
    QTest::newRow("trailing space, bold, backspace") << styled << "home|end|' XYZW|wsl|bold|end|bs" << 40;
    QTest::newRow("trailing space") << styled << "home|end|' XY" << 0;
    QTest::newRow("green joined to plain") << QStringLiteral("<p style=\"color:green\">green</p><p>plain</p>")
                                           << "home|end|del" << -1;
    // Text typed after a picture takes the picture's format, but its kind.
    QTest::newRow("typed after a picture") << QStringLiteral("<p><b>Water</b> boils.</p><p><img src=\"flask.png\"></p>")
                                           << "home|down|end|' Hot <steam> & ice" << -1;
    QTest::newRow("preformatted") << QStringLiteral("<pre>line1\nline2</pre>") << "home|r2|'X" << 0;
    QTest::newRow("preformatted line ended") << QStringLiteral("<pre>line1\nline2</pre>") << "home|end|enter|'z" << -1;
    QTest::newRow("table cell") << QStringLiteral("<table border=\"1\"><tr><td>one</td><td>two</td></tr></table><p>after</p>")
                                << "home|r3|'X" << 0;
    QTest::newRow("body background") << QStringLiteral("<body bgcolor=\"#ffffcc\"><p>a <b>bold</b> text</p></body>")
                                     << "home|r4|sr4|bold" << 40;
    QTest::newRow("body background, whole") << QStringLiteral("<body style=\"background-color:#ccffcc\"><table><tr><td></td></tr></table></body>")
                                            << "home|'X" << -1;
    QTest::newRow("private use") << QStringLiteral("<p>icon %1%2%3 here</p><p><b>bold</b></p>")
                                    .arg(QChar(0xE000)).arg(QChar(0xE001)).arg(QChar(0xE100))
                                 << "home|r2|'X" << 0;
    QTest::newRow("shown simplified") << nestedTables(7) + QStringLiteral("<p>after <i>it</i></p>") << "home|r6|'X" << 0;
    // Formats the characters keep as Qt holds them: a selection from one into the plain
    // text after it deleted leaves each character its own.
    const QList<QPair<const char *, QString>> kept = {
        { "small capitals", "font-variant:small-caps" },
        { "upper case", "text-transform:uppercase" },
        { "letter spacing", "letter-spacing:4px" },
        { "word spacing", "word-spacing:12px" },
    };
    for (const auto &style : kept) {
        const QString text = QStringLiteral("<p><span style=\"%1\">ab</span>cd</p>").arg(style.second);
        QTest::addRow("%s: across its end deleted", style.first) << text << "home|r1|sr2|del" << 0;
        QTest::addRow("%s: across its end replaced", style.first) << text << "home|r1|sr2|'x y" << 0;
    }
    // Paragraphs, tables and cells of formats Qt holds: typed into, and a paragraph joined
    // to a plain one keeps its format, the plain one's text taking it.
    const QString lineHeight = QStringLiteral("<p style=\"-qt-line-height-type:fixed;line-height:40px\">a b c</p><p>d e</p>");
    const QString direction = QStringLiteral("<p dir=\"rtl\">a b c</p><p>d e</p>");
    const QString table = QStringLiteral("<table border=\"3\" cellspacing=\"9\" style=\"border-style:dashed\"><tr><td>a</td></tr>"
                                         "</table><table border=\"1\"><tr><td>b</td></tr></table>");
    const QString cell = QStringLiteral("<table border=\"1\"><tr><td style=\"padding:12px\">a</td><td>b</td></tr></table>");
    QTest::newRow("line height type: typed into") << lineHeight << "home|r1|'X" << 0;
    QTest::newRow("line height type: joined") << lineHeight << "home|end|del" << -1;
    QTest::newRow("direction: typed into") << direction << "home|r1|'X" << 0;
    QTest::newRow("direction: joined") << direction << "home|end|del" << -1;
    QTest::newRow("table format: typed into") << table << "home|r1|'X" << 0;
    QTest::newRow("table format: a line begun in a cell") << table << "home|r2|enter|'Y" << -1;
    QTest::newRow("cell format: typed into") << cell << "home|r1|'X" << 0;
    QTest::newRow("cell format: a line begun in a cell") << cell << "home|r2|enter|'Y" << -1;
    // A cell of a paragraph format of its own: Enter at its end leaves an empty paragraph of
    // that format, and within a fixed line height the new one takes it, as shown. (The arrows
    // move as drawn, backwards through right to left text: End goes to the cell's end.) The
    // text stands right in the cell: the new paragraph is stored beside it, of the cell's
    // direction and line height, the rest as read. Only a right to left cell left ending in an
    // empty paragraph is Qt's writing of the whole: read again, such a cell gives its direction
    // to the cell after it, however it is written.
    const QList<QPair<const char *, QString>> cellParagraphs = {
        { "right to left cell", QStringLiteral("dir=\"rtl\"") },
        { "cell of fixed line height", QStringLiteral("style=\"-qt-line-height-type:fixed;line-height:30px\"") },
    };
    for (const auto &paragraph : cellParagraphs) {
        const QString text = QStringLiteral("<table border=\"1\"><tr><td %1>a b</td><td>c</td></tr></table><p>d</p>")
                                 .arg(paragraph.second);
        const bool fixed = paragraph.second.contains(QLatin1String("fixed"));
        // What the new paragraph says of its format (its direction, its line height, that it
        // is empty): far less than Qt's writing of the whole, some 800 characters.
        const int says = fixed ? 80 : 10;
        QTest::addRow("%s: Enter at its end", paragraph.first) << text << "home|r1|end|enter" << (fixed ? says : -1);
        QTest::addRow("%s: Enter at its end, typed", paragraph.first) << text << "home|r1|end|enter|'Y" << says;
        if (fixed)
            QTest::addRow("%s: Enter within", paragraph.first) << text << "home|r1|end|l2|enter|'Y" << says;
    }
    const QString widths = QStringLiteral("<table border=\"1\" width=\"100%\"><tr><td>h</td><td width=\"30%\">a</td>"
                                          "<td width=\"60\">b</td></tr></table>");
    QTest::newRow("column widths: typed into") << widths << "home|r3|'X" << 0;
    QTest::newRow("column widths: a line begun in a cell") << widths << "home|r4|enter|'Y" << -1;
    // Elements Qt does not know, as text copied from a web page holds them: the text shaped
    // for Qt leaves them out, and an edit of it is stored with them.
    const QString web = QStringLiteral("<p><mark style=\"background-color:yellow\">highlighted</mark> word, "
                                       "<del style=\"text-decoration:line-through\">old</del> new, "
                                       "<ins style=\"color:green\">added</ins>, <section id=\"s1\" align=\"center\" "
                                       "dir=\"rtl\"><table><tr><td>x</td></tr></table></section></p>");
    QTest::newRow("web page elements: typed at the start") << web << "home|'X" << 0;
    QTest::newRow("web page elements: typed inside") << web << "home|r4|'X" << 0;
    QTest::newRow("web page elements: typed in the cell") << web << "home|r35|'X" << 0;
    QTest::newRow("web page elements: deleted across") << web << "home|r9|sr8|del" << 0;
}

// Edited by keys in the window: what is stored reads back as the editor shows it (each
// format of each character, of each paragraph, tables and pictures), nothing is taken
// back, saved and opened again the text shows the same, and it grew by about what was typed.
void tst_EditedFormattedTexts::editStoresWhatIsShown()
{
    QFETCH(QString, markup);
    QFETCH(QString, keys);
    QFETCH(int, slack);
    PxMessageCollector messages;
    const QString folder = m_work->filePath(QStringLiteral("shown"));
    open(packed(QStringLiteral("shown"), markup));
    const QString before = editor()->toPlainText();
    editor()->setFocus();
    const int typed = pressKeys(editor(), keys);
    QVERIFY2(editor()->toPlainText() != before || keys.contains(QLatin1String("bold")), qPrintable(before));
    QCOMPARE(storedDifference(folder), QString());
    QScopedPointer<QTextDocument> shown(editor()->document()->clone());
    const PxDrawnDocuments::Drawing drawn = PxDrawnDocuments::draw(editor()->document(), drawnWidths());
    const QString file = m_work->filePath(QStringLiteral("shown-saved.pxf"));
    QVERIFY(m_window->saveTestTo(file));
    const QString saved = savedText(file, 1);
    QVERIFY2(slack < 0 || saved.size() <= (markup.size() + typed) * 6 / 5 + slack,
             qPrintable(QStringLiteral("%1 read, %2 stored: %3").arg(markup.size()).arg(saved.size()).arg(saved)));
    open(file);
    QCOMPARE(questions().first()->name, saved);
    QCOMPARE(PxDocumentEquality::difference(shown.data(), editor()->document()), QString());
    QCOMPARE(PxDrawnDocuments::difference(drawn, PxDrawnDocuments::draw(editor()->document(), drawnWidths())), QString());
    QCOMPARE(messages.shown, QStringList());
}

// A character typed into an empty cell of a text shown simplified: no writing into the
// markup read holds it, so the text is stored as it shows, checked as every edit is, and
// is no longer simplified. Nothing is taken back; a later edit is stored as well.
void tst_EditedFormattedTexts::editNoMarkupReadHoldsIsStoredAsShown()
{
    const QString markup = nestedTables(7) + QStringLiteral("<p>after <i>it</i></p>");
    PxMessageCollector messages;
    open(packed(QStringLiteral("back"), markup));
    const QString before = editor()->toPlainText();
    QVERIFY(!editor()->toolTip().isEmpty()); // the note of a text shown simplified
    editor()->setFocus();
    pressKeys(editor(), QStringLiteral("home|'X"));
    QCOMPARE(editor()->toPlainText().count(QLatin1Char('X')), before.count(QLatin1Char('X')) + 1);
    QCOMPARE(questions().first()->name.count(QLatin1Char('X')), 1);
    QVERIFY(editor()->toolTip().isEmpty());
    pressKeys(editor(), QStringLiteral("home|r6|'Y"));
    QCOMPARE(editor()->toPlainText().count(QLatin1Char('Y')), 1);
    QCOMPARE(questions().first()->name.count(QLatin1Char('Y')), 1);
    QCoreApplication::processEvents();
    QCOMPARE(messages.shown, QStringList());
}

// Many edits of formatted texts by random keys, the same each run: after every sequence
// what is stored reads back as the editor shows it, by what is drawn and named (not by the
// editor's own check, which is what is under test). The texts are a few written ones and
// generated ones of every property and attribute Qt's reader applies (PxRandomMarkup). An
// edit no markup stores as shown is taken back with a message; those are counted, and the
// text then still reads back alike.
void tst_EditedFormattedTexts::randomEditsStoreWhatIsShown()
{
    QStringList corpus = {
        QStringLiteral("<p>a <span style=\"color:red\">red</span> b <span style=\"font-size:20px\">big</span> c</p>"
                       "<p><b>bold</b> and <i>it</i> <span style=\"background-color:#ffff00\">lit</span></p>"),
        QStringLiteral("<link rel=\"stylesheet\" href=\"green.css\"><p class=\"c\">styled text</p>"
                       "<p><b>bold</b> and <img src=\"flask.png\"> picture</p>"),
        QStringLiteral("<link rel=\"stylesheet\" href=\"sheet.css\"><p>one <span class=\"c\">two</span> three</p>"
                       "<ul><li>first</li><li><u>second</u></li></ul>"),
        QStringLiteral("<pre>line1\nline2</pre><p align=\"center\">mid <a href=\"http://x.org/\">link</a> end</p>"),
        QStringLiteral("<table border=\"1\"><tr><td>one</td><td><b>two</b></td></tr></table><p>after <s>gone</s></p>"),
        QStringLiteral("<body bgcolor=\"#ffffcc\"><p>icon %1 here</p><p style=\"color:green\">green</p><p>plain</p></body>")
            .arg(QChar(0xE000)),
    };
    for (quint32 seed = 1; seed <= 6; ++seed)
        corpus << PxRandomMarkup(seed, QStringLiteral("flask.png")).text();
    const QStringList steps = { "'x", "' ", "'Yz", "bs", "del", "sr3", "sl2", "bold", "enter", "tab", "paste:p q",
                                "wsl", "up", "down", "all", "cut", "copy", "paste", "undo", "redo" };
    PxMessageCollector messages;
    QRandomGenerator random(83);
    const int rounds = 30;
    int sequences = 0;
    int changed = 0;
    int takenBack = 0;
    for (int t = 0; t < corpus.size(); ++t) {
        const QString name = QStringLiteral("random%1").arg(t);
        const QString folder = m_work->filePath(name);
        open(packed(name, corpus.at(t)));
        for (int round = 0; round < rounds; ++round) {
            QSignalSpy back(qobject_cast<PxLimitedTextEdit *>(editor()), &PxLimitedTextEdit::takenBack);
            editor()->setFocus();
            QStringList keys = { QStringLiteral("home"),
                                 QStringLiteral("r%1").arg(random.bounded(editor()->toPlainText().size() + 1)) };
            for (int k = 1 + random.bounded(4); k > 0; --k)
                keys << steps.at(random.bounded(steps.size()));
            const QString stored = questions().first()->name;
            pressKeys(editor(), keys.join(QLatin1Char('|')));
            QCoreApplication::processEvents();
            ++sequences;
            changed += questions().first()->name != stored;
            if (!back.isEmpty()) {
                ++takenBack;
                qInfo("taken back in text %d: %s", t, qPrintable(keys.join(QLatin1Char('|'))));
            }
            const QString difference = storedDifference(folder, false);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1 in text %2 after %3: %4\nstored: %5\nshown: %6")
                                                      .arg(difference).arg(t).arg(keys.join(QLatin1Char('|')), corpus.at(t),
                                                           questions().first()->name, editor()->toPlainText())));
        }
    }
    QCOMPARE(sequences, corpus.size() * rounds);
    QVERIFY2(changed > sequences / 2, qPrintable(QString::number(changed)));
    qInfo("%d sequences, %d changed the text, %d taken back", sequences, changed, takenBack);
}

void tst_EditedFormattedTexts::generatedTextEditKeepsTheStoredText_data()
{
    QTest::addColumn<quint32>("seed");
    // The keys of each round, on the text as the rounds before left it.
    QTest::addColumn<QStringList>("rounds");
    // The last undo takes back every step Qt holds, and what it leaves no markup stores.
    QTest::newRow("text 5: typed, bold, undone to the first step")
        << quint32(5) << QStringList({ "home|r150|cut|copy|' |'Yz", "home|r168|bs|up|tab|sr3", "home|r159|'x|bold|undo" });
}

// A generated text edited by keys in rounds: after each, the editor shows exactly what is
// stored; an edit no markup stores as shown is taken back whole, with the message.
void tst_EditedFormattedTexts::generatedTextEditKeepsTheStoredText()
{
    QFETCH(quint32, seed);
    QFETCH(QStringList, rounds);
    const QString folder = m_work->filePath(QStringLiteral("generated"));
    open(packed(QStringLiteral("generated"), PxRandomMarkup(seed, QStringLiteral("flask.png")).text()));
    PxMessageCollector messages;
    for (const QString &keys : rounds) {
        QSignalSpy back(qobject_cast<PxLimitedTextEdit *>(editor()), &PxLimitedTextEdit::takenBack);
        editor()->setFocus();
        pressKeys(editor(), keys);
        QCoreApplication::processEvents();
        const QString difference = storedDifference(folder);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(keys, difference)));
        if (!back.isEmpty())
            QTRY_COMPARE(messages.shown, QStringList({ PxLimitedTextEdit::takenBackNote() }));
        else
            QCOMPARE(messages.shown, QStringList());
        messages.shown.clear();
    }
}

// A text opens with the editor's own format: the green, 20 pixel first question of one
// test leaves nothing in a plain question, nor in the next test's texts.
void tst_EditedFormattedTexts::nextTextOpensWithoutTheFormatBefore()
{
    open(packed(QStringLiteral("green"), QStringLiteral("<link rel=\"stylesheet\" href=\"green.css\"><p class=\"c\">styled</p>")));
    const QTextCharFormat green = editor()->document()->begin().begin().fragment().charFormat();
    QCOMPARE(green.foreground().color(), QColor(0, 0x80, 0));
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_S);
    QCOMPARE(editor()->currentCharFormat().foreground().color(), QColor(0, 0x80, 0));
    const auto plainShown = [this](const char *where) {
        for (QTextBlock block = editor()->document()->begin(); block.isValid(); block = block.next()) {
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                QVERIFY2(!f.hasProperty(QTextFormat::ForegroundBrush) && !f.hasProperty(QTextFormat::FontPixelSize),
                         where);
            }
        }
        QVERIFY2(!editor()->currentCharFormat().hasProperty(QTextFormat::ForegroundBrush), where);
    };
    QTest::mouseClick(questions().at(1), Qt::LeftButton);
    plainShown("plain question of the same test");
    QTest::mouseClick(questions().at(0), Qt::LeftButton);
    open(packed(QStringLiteral("plain"), QStringLiteral("<p>plain words</p>")));
    plainShown("formatted question of the next test");
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("ab"));
    plainShown("typed into it");
    QTest::mouseClick(questions().at(1), Qt::LeftButton);
    plainShown("plain question of the next test");
}

void tst_EditedFormattedTexts::drawingsTellEveryComparedProperty_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QString>("property"); // as the edit check names it
    const QString words = QStringLiteral("Water boils at 100 degrees");
    const auto span = [&words](const char *style) {
        return QStringLiteral("<p><span style=\"%1\">%2</span></p>").arg(QLatin1String(style), words);
    };
    const QString plain = QStringLiteral("<p>%1</p>").arg(words);
    QTest::newRow("small capitals") << plain << span("font-variant:small-caps") << "FontCapitalization";
    QTest::newRow("upper case") << plain << span("text-transform:uppercase") << "FontCapitalization";
    QTest::newRow("letter spacing") << plain << span("letter-spacing:4px") << "FontLetterSpacing";
    QTest::newRow("word spacing") << plain << span("word-spacing:12px") << "FontWordSpacing";
    QTest::newRow("line height type")
        << QStringLiteral("<p style=\"line-height:40px\">%1</p><p>x</p>").arg(words)
        << QStringLiteral("<p style=\"-qt-line-height-type:fixed;line-height:40px\">%1</p><p>x</p>").arg(words)
        << "LineHeightType";
    QTest::newRow("direction") << plain << QStringLiteral("<p dir=\"rtl\">%1</p>").arg(words) << "LayoutDirection";
    const QString table = QStringLiteral("<table border=\"3\"%1><tr><td%2>a</td><td>b</td></tr></table>");
    QTest::newRow("table border style") << table.arg(QString(), QString())
                                        << table.arg(QStringLiteral(" style=\"border-style:dashed\""), QString())
                                        << "FrameBorderStyle";
    QTest::newRow("table cell spacing") << table.arg(QString(), QString())
                                        << table.arg(QStringLiteral(" cellspacing=\"9\""), QString())
                                        << "TableCellSpacing";
    QTest::newRow("cell padding") << table.arg(QString(), QString())
                                  << table.arg(QString(), QStringLiteral(" style=\"padding-left:12px\""))
                                  << "TableCellLeftPadding";
    QTest::newRow("cell border") << table.arg(QString(), QString())
                                 << table.arg(QString(), QStringLiteral(" style=\"border-top:5px solid #008000\""))
                                 << "TableCellTopBorder";
}

// What the drawn oracle of the tests above sees apart from the edit check: two texts that
// differ in one property the check compares are told apart by the check, by that
// property, and drawn otherwise, at the widths the tests draw them at. So an edit whose
// stored text loses one of them fails by what is drawn, whether the check sees it or not.
void tst_EditedFormattedTexts::drawingsTellEveryComparedProperty()
{
    QFETCH(QString, plain);
    QFETCH(QString, formatted);
    QFETCH(QString, property);
    QTextDocument a;
    QTextDocument b;
    a.setHtml(plain);
    b.setHtml(formatted);
    QVERIFY2(PxDocumentEquality::difference(&a, &b).contains(property), qPrintable(PxDocumentEquality::difference(&a, &b)));
    for (const qreal width : { 600.0, 240.0 })
        QVERIFY(!PxDrawnDocuments::difference(&a, &b, { width }).isEmpty());
}

void tst_EditedFormattedTexts::ignoredPropertiesAreNeitherDrawnNorWritten_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("picture name") << int(QTextFormat::ImageName) << QVariant(QStringLiteral("flask.png"));
    QTest::newRow("picture title") << int(QTextFormat::ImageTitle) << QVariant(QStringLiteral("a flask"));
    QTest::newRow("picture's other text") << int(QTextFormat::ImageAltText) << QVariant(QStringLiteral("flask"));
    QTest::newRow("picture width") << int(QTextFormat::ImageWidth) << QVariant(60.0);
    QTest::newRow("picture height") << int(QTextFormat::ImageHeight) << QVariant(30.0);
    QTest::newRow("picture quality") << int(QTextFormat::ImageQuality) << QVariant(20);
}

// Each property the edit check leaves out, on characters as an edit leaves it there (text
// typed after a picture takes the picture's format but its kind), changes neither what Qt
// draws nor what it writes of the text.
void tst_EditedFormattedTexts::ignoredPropertiesAreNeitherDrawnNorWritten()
{
    QFETCH(int, property);
    QFETCH(QVariant, value);
    QTextCharFormat format;
    format.setProperty(property, value);
    QVERIFY(PxDocumentEquality::ignored(format, property));
    QTextDocument plain;
    QTextDocument carrying;
    for (QTextDocument *document : { &plain, &carrying }) {
        QTextCursor cursor(document);
        cursor.insertText(QStringLiteral("Water boils "));
        cursor.insertText(QStringLiteral("at 100 degrees"), document == &carrying ? format : QTextCharFormat());
    }
    QCOMPARE(PxDocumentEquality::difference(&plain, &carrying), QString());
    QCOMPARE(carrying.toHtml(), plain.toHtml());
    QCOMPARE(PxDrawnDocuments::difference(&plain, &carrying, { 400, 60 }), QString());
    // On a picture it is compared.
    QTextImageFormat picture;
    picture.setName(QStringLiteral("a.png"));
    QVERIFY(!PxDocumentEquality::ignored(picture, property));
}

QTEST_MAIN(tst_EditedFormattedTexts)
#include "tst_editedformattedtexts.moc"
