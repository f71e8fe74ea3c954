/*
 * Enters characters that a test file can't hold into the fields of the main window and the
 * settings dialog, and checks the text shown, the text the test stores and the text read back from
 * a saved file. Each case packs a small XML test into an archive, opens it in a window built by
 * init(), changes it and saves it. Two further cases put such characters into the test without any
 * field, and make the read-back after a save fail to see that the old file survives. Window,
 * dialog driver and work folder are built anew for every data row, while cleanup() also undoes the
 * process-wide settings.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxmessagecollector.h"
#include "pxmodaldriver.h"
#include "pxprojectsziplib.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxtestitem.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxunholdablechars.h"
#include "quizsmithtesthelpers.h"

namespace {
const QString kProduct = QStringLiteral("PlurexProQuizsmith");

// The raw characters to enter; kClean is what has to be left of them, so a field that held "Q"
// must end up as "Q" followed by kClean.
QString hostile()
{
    return PxUnholdableChars::text();
}
const QString kClean = PxUnholdableChars::cleaned();

// Each field starts with a letter or two of its own (N, D, Q, R, W, A, T), which the tests expect
// in front of the cleaned characters. The last test also compares the packed test.xml with these
// bytes, so they must stay exactly what packed() writes.
const QByteArray kTestXml =
    "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow>"
    "<Test name=\"N\" endPointAddress=\"http://e\" isQuestionary=\"0\"><Description>D</Description><Questions>"
    "<Question number=\"1\" type=\"0\" score=\"1\" rightNotification=\"R\" wrongNotification=\"W\" correctAnswer=\"1\">"
    "<Text>Q</Text><Answer number=\"1\">A</Answer><Answer number=\"2\">B</Answer></Question>"
    "<Question number=\"2\" type=\"3\" score=\"1\" correctList=\"T;\"><Text>Q2</Text><Answer number=\"1\">T</Answer></Question>"
    "</Questions></Test></TestObjectRow></Project></Version_20130212>";

using namespace PxUnholdableChars;

// The field clicked, its text's end reached, the characters entered.
void enterAtEnd(QWidget *field, int way, const QString &text)
{
    // A QTextEdit takes its mouse clicks on the viewport, while key events go to the widget
    // itself, so the two targets differ for it and are the same for a QLineEdit.
    auto *edit = qobject_cast<QTextEdit *>(field);
    QTest::mouseClick(edit ? edit->viewport() : field, Qt::LeftButton);
    // In a QTextEdit plain End stops at the end of the current line; Ctrl+End reaches the end of
    // the whole text.
    QTest::keyClick(field, Qt::Key_End, edit ? Qt::ControlModifier : Qt::NoModifier);
    enter(field, way, text);
}

// Reads a question's answers wherever they are at the moment: in the deferred records if it has
// some, else in its answer objects. With neither, the list is empty and a caller's value(0) gives
// an empty string, which fails the comparison instead of crashing.
QStringList answerTexts(const PxAbstractQuestion *question)
{
    QStringList texts;
    if (!question->deferredAnswers().isEmpty()) {
        for (const PxAnswerRecord &record : question->deferredAnswers())
            texts << record.text;
    } else {
        for (const PxAbstractAnswer *answer : question->answers)
            texts << answer->text;
    }
    return texts;
}

// Asks the disk through a new QFileInfo each time, so that the size after a save is not one
// remembered from before it.
QString fileSize(const QString &path)
{
    return QString::number(QFileInfo(path).size());
}
} // namespace

// The characters a test file can't hold, typed, composed or pasted into any text field of
// the authoring program, are cleaned as they come in, so the test saved opens again with
// what was shown; a save that does not read back keeps the file it would have replaced.
class tst_QuizsmithFieldChars : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fieldTakesNoCharacterAFileCantHold_data();
    void fieldTakesNoCharacterAFileCantHold();
    void heldCharactersAreNotWritten();
    void saveThatDoesNotReadBackKeepsTheFile_data();
    void saveThatDoesNotReadBackKeepsTheFile();

private:
    void open(const QString &archive);
    QString packed(const QString &name);
    QList<PxAbstractQuestion *> questions() const { return m_window->currentTest()->questions; }
    QLineEdit *answerLine(int question) const;

    PxTestLanguages m_languages;
    PxTestWorkDir *m_work = nullptr;
    PxQuizsmith3000MainWnd *m_window = nullptr;
    PxModalDriver *m_driver = nullptr;
};

void tst_QuizsmithFieldChars::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    m_driver = new PxModalDriver;
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QApplication::setActiveWindow(m_window);
}

// Runs after failed tests too, so it undoes what a test that returned early has left: open modal
// dialogs, lowered expansion limits, a loaded language. The window goes before the work folder its
// files lie in.
void tst_QuizsmithFieldChars::cleanup()
{
    PxModalDriver::closeAllModals();
    delete m_window;
    m_window = nullptr;
    delete m_driver;
    delete m_work;
    PxProjectsZipLib::resetExpansionLimits();
    m_languages.clear();
}

// Writes kTestXml as test.xml into a folder of that name and zips the folder into a .pxf beside
// it. Any failure gives an empty string, which open() refuses.
QString tst_QuizsmithFieldChars::packed(const QString &name)
{
    const QString folder = m_work->filePath(name);
    QFile xml(folder + QStringLiteral("/test.xml"));
    if (!QDir().mkpath(folder) || !xml.open(QIODevice::WriteOnly) || xml.write(kTestXml) != kTestXml.size())
        return QString();
    // Closing flushes what QFile still buffers; zipped earlier, test.xml could go into the archive
    // incomplete.
    xml.close();
    const QString archive = folder + QStringLiteral(".pxf");
    return PxProjectsZipLib::zip(folder, archive) == 0 ? archive : QString();
}

// Loads the archive through the window's loadTestFrom, called by name, and checks that both
// questions arrived. Messages shown during the load are collected, so that a failed load reports
// them as its reason. It serves for the packed test as well as for one saved later in the same
// test.
void tst_QuizsmithFieldChars::open(const QString &archive)
{
    QVERIFY(!archive.isEmpty());
    PxMessageCollector messages;
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QVERIFY2(m_window->currentTest(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
    QCOMPARE(questions().size(), 2);
    // Lets events posted by the load run before the caller clicks anything.
    QCoreApplication::processEvents();
}

// Takes the question by its index from 0 and clicks it before looking at its answer objects. A
// question without answers, or with an answer of another kind, gives nullptr, which the caller
// checks.
QLineEdit *tst_QuizsmithFieldChars::answerLine(int question) const
{
    QTest::mouseClick(questions().at(question), Qt::LeftButton);
    PxAbstractAnswer *answer = questions().at(question)->answers.value(0);
    if (auto *single = qobject_cast<PxAnswerSingleItem *>(answer))
        return single->textEdit;
    if (auto *text = qobject_cast<PxAnswerTextItem *>(answer))
        return text->textEdit;
    return nullptr;
}

void tst_QuizsmithFieldChars::fieldTakesNoCharacterAFileCantHold_data()
{
    // These names are also the keys by which the test picks its branch: whole names, or their
    // first and last words. A name that none of the branches knows would be handled as the
    // description.
    addFieldRows({QStringLiteral("question text"), QStringLiteral("right notification"),
                  QStringLiteral("wrong notification"), QStringLiteral("single selection answer"),
                  QStringLiteral("text input answer"), QStringLiteral("test name"),
                  QStringLiteral("description")});
}

// Each field of the window and of the test settings dialog, after "N", "R", "A", ...:
// the field shows the cleaned text at once, and the test saved and opened again holds it.
void tst_QuizsmithFieldChars::fieldTakesNoCharacterAFileCantHold()
{
    QFETCH(QString, field);
    QFETCH(int, way);
    open(packed(QStringLiteral("fields")));
    QString shown;
    // The handler must be registered before the click on settingsBtn, since handled() is asked as
    // soon as that click returns. It writes the text it sees into shown, by reference, while the
    // dialog is still there to be read.
    const auto inSettings = [&](const char *name) {
        m_driver->onDialog(QStringLiteral("PxTestSettingsDlg"), [&shown, name, way](QWidget *dialog) {
            QWidget *edit = dialog->findChild<QWidget *>(QLatin1String(name));
            QVERIFY(edit);
            enterAtEnd(edit, way, hostile());
            shown = qobject_cast<QLineEdit *>(edit) ? static_cast<QLineEdit *>(edit)->text()
                                                    : static_cast<QTextEdit *>(edit)->toPlainText();
            // Accepting the dialog comes last: the text is read from the field first, and the
            // stored value is checked after the dialog is done.
            PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))->click();
        });
        QTest::mouseClick(m_window->findChild<QWidget *>(QStringLiteral("settingsBtn")), Qt::LeftButton);
        QVERIFY(m_driver->handled());
    };
    const auto inWindow = [&](QWidget *edit) {
        QVERIFY(edit);
        enterAtEnd(edit, way, hostile());
        shown = qobject_cast<QLineEdit *>(edit) ? static_cast<QLineEdit *>(edit)->text()
                                                : static_cast<QTextEdit *>(edit)->toPlainText();
    };
    // Looks the value up through the window at every call instead of keeping a pointer. The same
    // function can then read the test being edited and, after open(), the one loaded in its place.
    std::function<QString()> stored;
    QString before;
    if (field == QLatin1String("question text")) {
        QTest::mouseClick(questions().at(0), Qt::LeftButton);
        inWindow(m_window->findChild<QTextEdit *>(QStringLiteral("textEdit")));
        before = QStringLiteral("Q");
        stored = [this] { return questions().at(0)->name; };
    } else if (field.endsWith(QLatin1String("notification"))) {
        // The notification lines belong to the selected question, so the first question is clicked
        // before they are typed into.
        QTest::mouseClick(questions().at(0), Qt::LeftButton);
        const bool right = field.startsWith(QLatin1String("right"));
        inWindow(m_window->findChild<QLineEdit *>(right ? QStringLiteral("correctLine") : QStringLiteral("incorrectLine")));
        before = right ? QStringLiteral("R") : QStringLiteral("W");
        stored = [this, right] { return right ? questions().at(0)->rightNotification : questions().at(0)->wrongNotification; };
    } else if (field.endsWith(QLatin1String("answer"))) {
        // The first question of kTestXml has the single selection answers "A" and "B", the second
        // the text answer "T"; the prefix expected below follows from that.
        const int question = field.startsWith(QLatin1String("single")) ? 0 : 1;
        inWindow(answerLine(question));
        before = question == 0 ? QStringLiteral("A") : QStringLiteral("T");
        stored = [this, question] { return answerTexts(questions().at(question)).value(0); };
    } else if (field == QLatin1String("test name")) {
        inSettings("nameLine");
        before = QStringLiteral("N");
        stored = [this] { return m_window->currentTest()->name; };
    } else {
        // The end point address beside them is locked: no one types into it.
        inSettings("descriptionLine");
        before = QStringLiteral("D");
        stored = [this] { return m_window->currentTest()->description; };
    }
    // A failed QVERIFY inside a lambda or open() leaves only that function, so the test has to
    // stop here itself.
    if (QTest::currentTestFailed())
        return;
    // A one-line field shows a line break as a space; it holds the line break.
    QCOMPARE(shown, before + kClean);
    // The test must hold the cleaned text before any save; otherwise cleaning done by the writer
    // alone could pass for cleaning in the field.
    QCOMPARE(stored(), before + kClean);

    const QString file = m_work->filePath(QStringLiteral("saved.pxf"));
    PxMessageCollector messages;
    QVERIFY(m_window->saveTestTo(file));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
    // The saved file replaces the test in the window, so stored() now reads what came from the
    // disk.
    open(file);
    QCOMPARE(stored(), before + kClean);
}

// Texts the test holds from elsewhere are written without the characters a file can't
// hold, so the file opens again.
void tst_QuizsmithFieldChars::heldCharactersAreNotWritten()
{
    open(packed(QStringLiteral("held")));
    PxTestItem *test = m_window->currentTest();
    // The setters and the public member bypass the fields and whatever they clean, which leaves
    // the work to the save.
    test->setName(QStringLiteral("N") + hostile());
    test->setDescription(QStringLiteral("D") + hostile());
    questions().at(0)->setName(QStringLiteral("Q") + hostile());
    questions().at(0)->rightNotification = QStringLiteral("R") + hostile();
    const QString file = m_work->filePath(QStringLiteral("held-saved.pxf"));
    PxMessageCollector messages;
    QVERIFY(m_window->saveTestTo(file));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
    open(file);
    QCOMPARE(m_window->currentTest()->name, QStringLiteral("N") + kClean);
    QCOMPARE(m_window->currentTest()->description, QStringLiteral("D") + kClean);
    QCOMPARE(questions().at(0)->name, QStringLiteral("Q") + kClean);
    QCOMPARE(questions().at(0)->rightNotification, QStringLiteral("R") + kClean);
}

// The expected messages are spelled out in both languages, so a change to the text or its
// translation has to be made here too.
void tst_QuizsmithFieldChars::saveThatDoesNotReadBackKeepsTheFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("en") << "en" << "The saved test could not be read back, so the file was left as it was.";
    QTest::newRow("ru") << "ru"
                        << QStringLiteral("Записанный тест не удалось прочитать обратно, поэтому файл оставлен прежним.");
}

// A test file whose test.xml does not read back (here: beyond what an archive may expand
// to, lowered for the test) does not replace the file: the user is told, in their language.
void tst_QuizsmithFieldChars::saveThatDoesNotReadBackKeepsTheFile()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    // The window is built again once the language is in use, so that its texts are made in that
    // language. For English the window from init() will do.
    if (language != QLatin1String("en")) {
        QVERIFY2(m_languages.use(language), qPrintable(m_languages.failure()));
        delete m_window;
        m_window = new PxQuizsmith3000MainWnd(kProduct);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    const QString file = packed(QStringLiteral("kept"));
    open(file);
    // Proves that the file starts out holding kTestXml, so the same comparison after the refused
    // save means that nothing was replaced.
    const QByteArray old = QuizsmithTest::zipEntry(file, QStringLiteral("test.xml"));
    QCOMPARE(old, kTestXml);
    const QString size = fileSize(file);
    questions().at(0)->setName(QStringLiteral("Changed"));
    // Lowered only after open(), which has to read the archive itself, and reset right after the
    // save, before the entry is read again.
    PxProjectsZipLib::setExpansionLimits(64, 64, 1);
    PxMessageCollector messages;
    QVERIFY(!m_window->saveTestTo(file));
    PxProjectsZipLib::resetExpansionLimits();
    // Polls for the message, which then need not be there yet when saveTestTo() returns.
    QTRY_COMPARE(messages.shown, QStringList({message}));
    QCOMPARE(QuizsmithTest::zipEntry(file, QStringLiteral("test.xml")), kTestXml);
    QCOMPARE(fileSize(file), size);
    // The new file is not left behind under its .part name either.
    QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part")));
}

QTEST_MAIN(tst_QuizsmithFieldChars)
#include "tst_quizsmithfieldchars.moc"
