#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>
#include <QtTest>

#include "pxabstractquestion.h"
#include "pxmodaldriver.h"
#include "pxoutsidetext.h"
#include "pxprojectsziplib.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestitem.h"
#include "pxtestlanguages.h"
#include "pxtesttextlabel.h"
#include "pxtestworkdir.h"
#include "pxtextgate.h"
#include "pxtextshape.h"
#include "pxqtmodel.h"
#include "quizsmithtesthelpers.h"

// A test whose formatted question text has a shape that stalls Qt's layout opens in the
// authoring program's window: its card is laid out and drawn and its editor shows the
// text, both through the text shape rule, and what Qt builds of each (read from its document model) keeps every bound of the rule.
class tst_QuizsmithTextShape : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formattedTextOfAnyShapeOpens_data();
    void formattedTextOfAnyShapeOpens();
    void simplifiedTextSaysSo_data();
    void simplifiedTextSaysSo();
    void outsideTextGoesInPlain_data();
    void outsideTextGoesInPlain();
    void pasteBeyondEveryBoundIsNotTaken_data();
    void pasteBeyondEveryBoundIsNotTaken();
    void savedFilesAreTheShownPictures_data();
    void savedFilesAreTheShownPictures();

private:
    // files: of the test's folder, beside its test.xml.
    QString packedText(const QString &markup, const QStringList &files = {});
    // The window with the test of markup open, its question's card chosen: its editor.
    QTextEdit *openInEditor(const QString &markup);

    PxTestWorkDir *m_work = nullptr;
    PxModalDriver *m_driver = nullptr;
    PxQuizsmith3000MainWnd *m_window = nullptr;
};

namespace {

int tableDepth(QTextFrame *frame)
{
    int deepest = 0;
    for (QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, tableDepth(child) + (qobject_cast<QTextTable *>(child) ? 1 : 0));
    return deepest;
}

QString tables(int depth)
{
    return QStringLiteral("<table><tr><td>").repeated(depth) + QStringLiteral("inner")
           + QStringLiteral("</td></tr></table>").repeated(depth);
}

} // namespace

void tst_QuizsmithTextShape::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    m_driver = new PxModalDriver;
    m_window = new PxQuizsmith3000MainWnd(QStringLiteral("PlurexProQuizsmith"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_QuizsmithTextShape::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_window;
    m_window = nullptr;
    delete m_driver;
    delete m_work;
}

// A test file of one question whose text is markup, marked formatted.
QString tst_QuizsmithTextShape::packedText(const QString &markup, const QStringList &files)
{
    const QString folder = m_work->filePath(QStringLiteral("shape"));
    QDir(folder).removeRecursively();
    QFile xml(folder + QStringLiteral("/test.xml"));
    if (!QDir().mkpath(folder) || !xml.open(QIODevice::WriteOnly))
        return QString();
    for (const QString &name : files) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8()) <= 0)
            return QString();
    }
    xml.write(QStringLiteral("<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"Shape\">"
                             "<Description>D</Description><Questions>"
                             "<Question number=\"1\" type=\"6\" score=\"1\"><Text format=\"html\">%1</Text></Question>"
                             "</Questions></Test></TestObjectRow></Project></Version_20130212>")
                  .arg(markup.toHtmlEscaped())
                  .toUtf8());
    xml.close();
    const QString archive = folder + QStringLiteral(".pxf");
    QFile::remove(archive);
    return PxProjectsZipLib::zip(folder, archive) == 0 ? archive : QString();
}

void tst_QuizsmithTextShape::formattedTextOfAnyShapeOpens_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("tables 17 deep") << tables(17);
    QTest::newRow("tables 40 deep") << tables(40);
    QTest::newRow("tables 300 deep") << tables(300);
    QTest::newRow("padding 1e9px") << QStringLiteral("<table><tr><td style=\"padding:1e9px\">x</td></tr></table>");
    QTest::newRow("cellpadding") << QStringLiteral("<table cellpadding=\"1000000000\"><tr><td>x</td></tr></table>");
    QTest::newRow("tables after a blank, 40 deep") << QStringLiteral("< table>< tr>< td>").repeated(40) + "x";
    QTest::newRow("cellpadding 1e9") << QStringLiteral("<table cellpadding=\"1e9\"><tr><td>x</td></tr></table>");
    QTest::newRow("200 rows spanning a million columns")
        << "<table>" + QStringLiteral("<tr><td colspan=\"1000000\">x</td></tr>").repeated(200) + "</table>";
    // As many as a question's text holds.
    QTest::newRow("items inside bold") << "<ul>" + QStringLiteral("<li><b>x").repeated(1240);
    // What the rule does not build as Qt does: the gate on Qt's document holds it.
    QTest::newRow("16 tables in a caption")
        << QStringLiteral("<table><tr><td>x</td></tr><caption>")
               + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(16) + QStringLiteral("</caption></table>");
    QTest::newRow("bare cells around captions") << QStringLiteral("<td><caption><td></tr>").repeated(16) + "x";
}

void tst_QuizsmithTextShape::formattedTextOfAnyShapeOpens()
{
    QFETCH(QString, markup);
    const QString archive = packedText(markup);
    QVERIFY(!archive.isEmpty());
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QVERIFY(m_window->currentTest());
    QCOMPARE(m_window->currentTest()->questions.size(), 1);
    PxAbstractQuestion *card = m_window->currentTest()->questions.first();
    QCoreApplication::processEvents();
    QVERIFY(card->isVisible());
    QVERIFY(card->textLabel->height() < 100000);
    card->textLabel->grab();
    QTest::mouseClick(card, Qt::LeftButton);
    auto *editor = m_window->findChild<QTextEdit *>(QStringLiteral("textEdit"));
    QVERIFY(editor);
    QCoreApplication::processEvents();
    editor->grab();
    QVERIFY(tableDepth(editor->document()->rootFrame()) <= PxTextShape::MaxTableDepth);
    // What Qt built of the editor's text: within every bound.
    const QString broken = PxQtModel::of(*editor->document()).brokenBound();
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QVERIFY(editor->toPlainText().contains(QLatin1Char('x')) || editor->toPlainText().contains(QLatin1String("inner")));

    // Saved untouched, the text is written as it was read, not as it is shown.
    const QString saved = m_work->filePath(QStringLiteral("saved.pxf"));
    QVERIFY(m_window->saveTestTo(saved));
    QDomDocument test;
    QVERIFY(test.setContent(QuizsmithTest::zipEntry(saved, QStringLiteral("test.xml"))));
    QCOMPARE(test.elementsByTagName(QStringLiteral("Text")).at(0).toElement().text(), markup);
}

QTextEdit *tst_QuizsmithTextShape::openInEditor(const QString &markup)
{
    const QString archive = packedText(markup);
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    if (!m_window->currentTest() || m_window->currentTest()->questions.size() != 1)
        return nullptr;
    QTest::mouseClick(m_window->currentTest()->questions.first(), Qt::LeftButton);
    QCoreApplication::processEvents();
    return m_window->findChild<QTextEdit *>(QStringLiteral("textEdit"));
}

void tst_QuizsmithTextShape::simplifiedTextSaysSo_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("simplified");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        QTest::newRow(qPrintable(language + QStringLiteral(", tables 12 deep"))) << language << tables(12) << true;
        QTest::newRow(qPrintable(language + QStringLiteral(", a plain table"))) << language << tables(1) << false;
    }
}

// A formatted text shown simplified says so on its card (a mark and its tool tip) and in
// its editor (the editor's tool tip), in the teacher's language; a text shown as it came
// says nothing.
void tst_QuizsmithTextShape::simplifiedTextSaysSo()
{
    QFETCH(QString, language);
    QFETCH(QString, markup);
    QFETCH(bool, simplified);
    PxTestLanguages languages;
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QString note = simplified ? PxTextShape::note(PxTextShape::TablesFlattened) : QString();
    // In the language asked for: Russian is written in Cyrillic.
    QVERIFY(!simplified || note.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))) == (language == QLatin1String("ru")));
    QTextEdit *editor = openInEditor(markup);
    QVERIFY(editor);
    auto *card = qobject_cast<PxTestTextLabel *>(m_window->currentTest()->questions.first()->textLabel);
    QVERIFY(card && card->isVisible());
    QCOMPARE(card->note(), note);
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), card->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(card, &hover);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), note);
    QToolTip::hideText();
    QCOMPARE(editor->toolTip(), note);
}

void tst_QuizsmithTextShape::outsideTextGoesInPlain_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("context menu") << QStringLiteral("menu");
    QTest::newRow("drop") << QStringLiteral("drop");
    QTest::newRow("middle button") << QStringLiteral("middle");
}

// The editor of a formatted text takes only plain characters from outside, whichever way
// they come: formatted text of a shape that stalls Qt's layout goes in as its characters.
void tst_QuizsmithTextShape::outsideTextGoesInPlain()
{
    QFETCH(QString, path);
    if (path == QLatin1String("middle") && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("the system keeps no selection to paste");
    QTextEdit *editor = openInEditor(QStringLiteral("<b>before</b>"));
    QVERIFY(editor);
    editor->setFocus();
    auto *copied = new QMimeData;
    copied->setHtml(tables(40) + QStringLiteral("<p style=\"padding:1e9px\">x</p>"));
    copied->setText(QStringLiteral("outside words"));
    QWidget *viewport = editor->viewport();
    const QPoint at(4, 4);
    if (path == QLatin1String("drop")) {
        PxOutsideText::drop(viewport, at, copied);
    } else if (path == QLatin1String("middle")) {
        QGuiApplication::clipboard()->setMimeData(copied, QClipboard::Selection);
        QTest::mouseClick(viewport, Qt::MiddleButton, Qt::NoModifier, at);
    } else {
        QVERIFY(PxOutsideText::pasteFromMenu(viewport, at, copied));
    }
    QVERIFY2(editor->toPlainText().contains(QStringLiteral("outside words")), qPrintable(editor->toPlainText()));
    QCOMPARE(tableDepth(editor->document()->rootFrame()), 0);
}

void tst_QuizsmithTextShape::pasteBeyondEveryBoundIsNotTaken_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("context menu") << QStringLiteral("menu");
    QTest::newRow("drop") << QStringLiteral("drop");
}

// Words in the letters of a line of 1920 pixels, as many as a question holds: the whole
// text after the paste would be higher than any text is laid out. Nothing goes in, and the
// window says why.
void tst_QuizsmithTextShape::pasteBeyondEveryBoundIsNotTaken()
{
    QFETCH(QString, path);
    QTextEdit *editor = openInEditor(QStringLiteral("<div style=\"font-size:200px; line-height:800%\">inner</div>"));
    QVERIFY(editor);
    editor->setFocus();
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    const QString before = editor->toPlainText();
    auto *copied = new QMimeData;
    copied->setText(QStringLiteral("outside ").repeated(900));
    QStringList shown;
    m_driver->onDialog(QStringLiteral("PxQuestionDlg"), [&shown](QWidget *dialog) {
        shown << dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
        PxModalDriver::findButton(dialog, QStringLiteral("pushButton"))->click();
    });
    QWidget *viewport = editor->viewport();
    const QPoint at = editor->cursorRect().center();
    if (path == QLatin1String("drop"))
        PxOutsideText::drop(viewport, at, copied);
    else
        QVERIFY(PxOutsideText::pasteFromMenu(viewport, at, copied));
    QTRY_COMPARE(shown, QStringList{PxTextGate::refusal()});
    QCOMPARE(editor->toPlainText(), before);
}

void tst_QuizsmithTextShape::savedFilesAreTheShownPictures_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("kept"); // null: the pictures the document shown names, whatever they are
    QTest::addColumn<QStringList>("carried"); // null: those kept
    QTest::newRow("a picture") << "<p>Water</p><img src=\"flask.png\">" << QStringList{"flask.png"} << QStringList();
    // Both files are there: the one kept is the one the document shown names.
    QTest::newRow("an entity in a name") << "<img src=\"caf&eacute;.png\">" << QStringList() << QStringList();
    // The text still names the picture it doesn't show: the file goes with it.
    QTest::newRow("a picture past the bound of pictures")
        << QStringLiteral("<img src=\"flask.png\">").repeated(PxTextShape::MaxPictures) + "<img src=\"drop.png\">"
        << QStringList{"flask.png"} << QStringList{"drop.png", "flask.png"};
    QTest::newRow("items inside bold, with a picture")
        << "<ul>" + QStringLiteral("<li><b>x").repeated(1240) + "<img src=\"flask.png\">" << QStringList{"flask.png"}
        << QStringList();
}

// A saved test carries the files of its folder that its texts show: the pictures the
// document shown in the window names, and those the text names that a bound left out,
// no other, whatever the text's shape. Reading the text for them finishes: Qt reads it
// once and lays nothing out.
void tst_QuizsmithTextShape::savedFilesAreTheShownPictures()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, carried);
    const QStringList files{"flask.png", "drop.png", QStringLiteral("caf\u00e9.png"), "caf&eacute;.png"};
    QTextEdit *editor = nullptr;
    {
        const QString archive = packedText(markup, files);
        QVERIFY(!archive.isEmpty());
        QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
        QVERIFY(m_window->currentTest() && m_window->currentTest()->questions.size() == 1);
        QTest::mouseClick(m_window->currentTest()->questions.first(), Qt::LeftButton);
        QCoreApplication::processEvents();
        editor = m_window->findChild<QTextEdit *>(QStringLiteral("textEdit"));
    }
    QVERIFY(editor);
    // The editor shows the document the gate read the text into, as it was read.
    QVERIFY(PxTextGate::holdsAsRead(editor->document()));
    QSet<QString> shown;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
            if (picture.isValid() && files.contains(QUrl(picture.name()).path()))
                shown.insert(QUrl(picture.name()).path());
        }
    }
    QStringList shownNames = shown.values();
    shownNames.sort();
    if (kept == QStringList{QString()})
        QVERIFY(shownNames.isEmpty());
    else if (!kept.isEmpty())
        QCOMPARE(shownNames, kept);
    else
        QCOMPARE(shownNames.size(), 1);

    const quint64 reads = PxTextGate::readsMade();
    const QString saved = m_work->filePath(QStringLiteral("saved.pxf"));
    QVERIFY(m_window->saveTestTo(saved));
    QStringList written = QuizsmithTest::zipNames(saved);
    written.removeAll(QStringLiteral("test.xml"));
    QCOMPARE(written, carried.isEmpty() ? shownNames : carried);
    // The save reads the text for its files through the gate, and its check reads the text
    // meant and the text written back: three reads (each twice where shown as its words).
    QVERIFY(PxTextGate::readsMade() > reads);
    QVERIFY2(PxTextGate::readsMade() - reads <= 6, qPrintable(QString::number(PxTextGate::readsMade() - reads)));
}

QTEST_MAIN(tst_QuizsmithTextShape)
#include "tst_quizsmithtextshape.moc"
