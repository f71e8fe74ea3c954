/*
 * Checks that a save replaces the old file only when what was written reads back as the test in
 * the window. Archives packed from XML are opened, changed or left alone, and saved, with the
 * shown messages compared to those expected. To get a faulty file, a test installs a writer that
 * calls the real one and then edits the resulting XML or its folder. That writer is set for the
 * whole window class, so it has to be removed again, by the test and by cleanup(). The valid cases
 * cover every kind of question, odd texts and values, and the largest test allowed.
 */
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

#include "pxlargetestfiles.h"
#include "pxmessagecollector.h"
#include "pxmodaldriver.h"
#include "pxprojectsziplib.h"
#include "pxquizsmith3000mainwnd.h"
#include "pxabstractquestion.h"
#include "pxtestitem.h"
#include "pxtestlanguages.h"
#include "pxtestlimits.h"
#include "pxtestvalues.h"
#include "pxtestworkdir.h"
#include "pxtestxmlwriter.h"

namespace {
const QString kProduct = QStringLiteral("PlurexProQuizsmith");

// A test of every kind of question, with a picture and an object, an answer's picture, and
// formatted texts that show files of the test's folder.
const QByteArray kEveryKind =
    "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow>"
    "<Test name=\"Every kind\" isQuestionary=\"0\" isTimeLimited=\"1\" endPointAddress=\"http://lms.example/report\" "
    "elapsedTime=\"600\" shufling=\"1\" tries=\"2\" accuracy=\"75\">"
    "<Description format=\"html\">&lt;p&gt;See &lt;img src=\"shown.png\"&gt;&lt;/p&gt;</Description><Questions>"
    "<Question number=\"1\" type=\"0\" rightNotification=\"Right!\" wrongNotification=\"Wrong!\" picturePath=\"pic.png\" "
    "score=\"2\" correctAnswer=\"2\"><Text>Pick the second</Text><Answer number=\"1\">one</Answer>"
    "<Answer picture=\"apic.png\" number=\"2\">two</Answer><Answer number=\"3\">three</Answer></Question>"
    "<Question number=\"2\" type=\"1\" shufling=\"1\" score=\"5\" passingScore=\"-3\" scoreList=\"3;0;-2;\">"
    "<Text>Pick many</Text><Answer number=\"1\" score=\"3\">a</Answer><Answer number=\"2\" score=\"0\">b</Answer>"
    "<Answer number=\"3\" score=\"-2\">c</Answer></Question>"
    "<Question number=\"3\" type=\"2\" correctList=\"7\"><Text>How many?</Text><Answer number=\"1\">5</Answer>"
    "<Answer number=\"2\">7</Answer></Question>"
    "<Question number=\"4\" type=\"3\" correctList=\"cat;dog;\"><Text format=\"html\">&lt;p&gt;Name &lt;img "
    "src=\"pets/cat.png\"&gt;&lt;/p&gt;</Text><Answer number=\"1\">cat</Answer><Answer number=\"2\">dog</Answer></Question>"
    "<Question number=\"5\" type=\"5\" correctAnswer=\"2\"><Text>Is it?</Text><Answer number=\"1\">Yes</Answer>"
    "<Answer number=\"2\">No</Answer></Question>"
    "<Question number=\"6\" type=\"6\" objectPath=\"noext\" score=\"4\"><Text>Write about it</Text></Question>"
    "<Question number=\"7\" type=\"0\"><Text>No answers yet</Text></Question>"
    "</Questions></Test></TestObjectRow></Project></Version_20130212>";

// Makes the parent folder first, which lets packed() write "pets/cat.png" without preparing
// "pets". The result is true only if every byte was taken, and the file is closed on return, so it
// can be zipped or read at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size();
}

// A file that can't be opened gives the same empty array as an empty one, so a caller comparing
// contents has to rule that out first.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts questions from 1 by their place, not by their number attribute. A QDomElement is a handle
// on a node it shares with the document, so changing the element returned changes doc, const or
// not. Past the last question the element is null.
QDomElement question(const QDomDocument &doc, int number)
{
    QDomElement q = doc.documentElement().firstChildElement("Project").firstChildElement("TestObjectRow")
                        .firstChildElement("Test").firstChildElement("Questions").firstChildElement("Question");
    for (int i = 1; i < number; ++i)
        q = q.nextSiblingElement("Question");
    return q;
}

// Counts from 1 as well: answer(doc, 2, 3) steps forward twice from the first answer of question 2
// and reaches "c", with its score of -2.
QDomElement answer(const QDomDocument &doc, int questionNumber, int number)
{
    QDomElement a = question(doc, questionNumber).firstChildElement("Answer");
    for (int i = 1; i < number; ++i)
        a = a.nextSiblingElement("Answer");
    return a;
}

// The characters of an element sit in a text node below it, so it is that first child whose value
// is set. An element without one stays as it is.
void setText(QDomElement element, const QString &text)
{
    element.firstChild().setNodeValue(text);
}
} // namespace

// What a faulty writer does to the test.xml it has written into its folder.
using Breakage = std::function<void(QDomDocument &doc, const QString &folder)>;
// Lets a Breakage be a column of test data and be fetched by QFETCH.
Q_DECLARE_METATYPE(Breakage)

// A save keeps the old file byte for byte unless what it wrote reads back as the test in
// the window: its settings, questions, texts, answers and the files its texts show.
class tst_QuizsmithSaveReadBack : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyKindSavesAndOpensAgain();
    void textsAndValuesAsHeldSave_data();
    void textsAndValuesAsHeldSave();
    void saveThatReadsBackOtherwiseKeepsTheFile_data();
    void saveThatReadsBackOtherwiseKeepsTheFile();
    void largestTestSaves();

private:
    void open(const QString &archive);
    QString packed(const QString &name, const QByteArray &xml);
    void useLanguage(const QString &language);

    PxTestLanguages m_languages;
    PxTestWorkDir *m_work = nullptr;
    PxQuizsmith3000MainWnd *m_window = nullptr;
};

void tst_QuizsmithSaveReadBack::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Puts the real writer back first, since it is static and a test stopped by a failed check would
// otherwise pass its faulty one on to the next.
void tst_QuizsmithSaveReadBack::cleanup()
{
    PxQuizsmith3000MainWnd::setTestWriter(nullptr);
    PxModalDriver::closeAllModals();
    delete m_window;
    m_window = nullptr;
    delete m_work;
    m_languages.clear();
}

// Loads the language and builds the window anew in it, so it has to be called before open(), whose
// test would go with the old window. English returns at once, with the window from init() kept.
void tst_QuizsmithSaveReadBack::useLanguage(const QString &language)
{
    if (language == QLatin1String("en"))
        return;
    QVERIFY2(m_languages.use(language), qPrintable(m_languages.failure()));
    delete m_window;
    m_window = new PxQuizsmith3000MainWnd(kProduct);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// The test file of xml, with the files the every-kind test shows.
QString tst_QuizsmithSaveReadBack::packed(const QString &name, const QByteArray &xml)
{
    const QString folder = m_work->filePath(name);
    const QStringList files = {"pic.png", "apic.png", "noext", "shown.png", "pets/cat.png"};
    // Each file holds its own path followed by " bytes", so files swapped on their way through a
    // save would show. All five are packed whatever xml is given, even if it shows none of them.
    for (const QString &file : files) {
        if (!writeFile(folder + "/" + file, file.toUtf8() + " bytes"))
            return QString();
    }
    if (!writeFile(folder + "/test.xml", xml))
        return QString();
    const QString archive = folder + ".pxf";
    return PxProjectsZipLib::zip(folder, archive) == 0 ? archive : QString();
}

// An empty path stands for a failure in packed() and stops here. Messages from the load are kept
// to explain a test that did not open.
void tst_QuizsmithSaveReadBack::open(const QString &archive)
{
    QVERIFY(!archive.isEmpty());
    PxMessageCollector messages;
    QMetaObject::invokeMethod(m_window, "loadTestFrom", Q_ARG(QString, archive));
    QVERIFY2(m_window->currentTest(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
    QCoreApplication::processEvents();
}

// A test of every kind saves as it is, twice (the second time from what the first saved),
// and opens again holding the files its texts show.
void tst_QuizsmithSaveReadBack::everyKindSavesAndOpensAgain()
{
    open(packed("every", kEveryKind));
    QCOMPARE(m_window->currentTest()->questions.size(), 7);
    // Collects over both saves, so the one comparison below covers each of them.
    PxMessageCollector messages;
    const QString first = m_work->filePath("first.pxf");
    QVERIFY(m_window->saveTestTo(first));
    // The second save starts from the test as the first file gives it, so a loss in the first
    // round can't hide behind the test still in memory.
    open(first);
    const QString second = m_work->filePath("second.pxf");
    QVERIFY(m_window->saveTestTo(second));
    QCOMPARE(messages.shown, QStringList());
    QVERIFY(!QFileInfo::exists(second + ".part"));
    const QString unpacked = m_work->filePath("second");
    QCOMPARE(PxProjectsZipLib::unZip(second, unpacked), qint16(0));
    // These two files are named only inside formatted texts, shown.png in the description and
    // pets/cat.png in question 4. They reach the archive only if the save looks for files in the
    // texts themselves.
    QCOMPARE(readAll(unpacked + "/shown.png"), QByteArray("shown.png bytes"));
    QCOMPARE(readAll(unpacked + "/pets/cat.png"), QByteArray("pets/cat.png bytes"));
}

// Each row gives one text and one number, which the test puts into every field it sets.
void tst_QuizsmithSaveReadBack::textsAndValuesAsHeldSave_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("blanks around") << "  padded  " << 1;
    QTest::newRow("blanks only") << "   " << 1;
    // U+00A0 is a blank to QChar::isSpace() but not to XML, so the two could disagree on whether
    // this text is empty.
    QTest::newRow("no-break spaces only") << QString(2, QChar(0xA0)) << 1;
    // An XML parser turns a CR LF pair and a lone CR into LF, so these breaks may not come back as
    // they were held.
    QTest::newRow("line breaks") << "one\r\ntwo\rthree\n" << 1;
    // U+0001, U+000B and half of a surrogate pair are not allowed in XML 1.0, not even as
    // character references.
    QTest::newRow("characters a file can't hold") << QString("a") + QChar(0x1) + QChar(0xB) + QChar(0xD800) + "b" << 1;
    // Joins two rules: once U+0002 is taken out, only blanks are left, and these count as no text.
    QTest::newRow("blanks and a character a file can't hold") << QString(" ") + QChar(0x2) + " " << 1;
    // Holds what a writer has to escape: angle brackets, an ampersand, quotes and the end mark of
    // a CDATA section.
    QTest::newRow("markup") << "<b>&amp;</b> ]]> \"'" << 1;
    QTest::newRow("longer than an answer's line, values beyond their ranges")
        << QString(PxTestValues::MaxAnswerText + 30, QChar('x')) << 1000000;
    QTest::newRow("empty, values below their ranges") << "" << -1000000;
}

// Whatever the test holds, as typed or as read from a file of elsewhere, saves: the read-back
// compares what the file holds with the test as a reader takes it (less the characters a
// file can't hold, blanks alone as none, values as the readers bound them).
void tst_QuizsmithSaveReadBack::textsAndValuesAsHeldSave()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    open(packed("every", kEveryKind));
    PxTestItem *test = m_window->currentTest();
    test->setName(text);
    test->setDescription(text);
    test->setEndPointAddress(text);
    test->setTries(value);
    test->setAccuracy(value);
    test->setElapsedTime(value);
    for (PxAbstractQuestion *question : test->questions) {
        question->setName(text);
        question->rightNotification = text;
        question->setTries(value);
        question->setScore(value);
        question->setPassingScore(value);
        // The records are taken out of the question, changed and handed back, so the text goes in
        // without passing an answer field. Questions 6 and 7 have no answers, and for them the
        // loop does nothing.
        QList<PxAnswerRecord> answers = question->takeDeferredAnswers();
        for (PxAnswerRecord &answer : answers) {
            // Text, score and digit are all set whatever the kind of question, so the records also
            // hold values that their kind may have no use for.
            answer.text = text;
            answer.scoreValue = value;
            answer.digit = value;
        }
        question->deferAnswers(answers);
    }
    PxMessageCollector messages;
    QVERIFY(m_window->saveTestTo(m_work->filePath("held.pxf")));
    QCOMPARE(messages.shown, QStringList());
}

void tst_QuizsmithSaveReadBack::saveThatReadsBackOtherwiseKeepsTheFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("message");
    // Every message starts with this line and goes on with the one difference reported, so the
    // rows below also fix which difference that is.
    const QString header =
        QStringLiteral("The saved test reads back as something else, so the file was left as it was.\n");
    // Question 2 has three answers; with the second removed the file holds two, hence "2, not 3".
    QTest::newRow("an answer dropped")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 2).removeChild(answer(doc, 2, 2)); })
        << header + "Question 2 reads back with another number of answers: 2, not 3.";
    // Moving the mark from answer 2 to answer 1 changes both of them; the message names the first.
    QTest::newRow("the right answer moved")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 1).setAttribute("correctAnswer", "1"); })
        << header + "Answer 1 of question 1 reads back changed.";
    QTest::newRow("a number answer changed")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { setText(answer(doc, 3, 1), "6"); })
        << header + "Answer 1 of question 3 reads back changed.";
    // Only the sign differs, -2 in the test and 2 in the file, so a check of the size of the score
    // alone would miss it.
    QTest::newRow("an answer's score changed")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { answer(doc, 2, 3).setAttribute("score", "2"); })
        << header + "Answer 3 of question 2 reads back changed.";
    QTest::newRow("an answer's picture left out")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { answer(doc, 1, 2).removeAttribute("picture"); })
        << header + "Answer 2 of question 1 reads back changed.";
    QTest::newRow("a question's text changed")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 5).firstChildElement("Text").firstChild().setNodeValue("Is it not?"); })
        << header + "Question 5 reads back changed.";
    // The characters stay the same, but without its format mark the text would be read as plain
    // instead of as HTML.
    QTest::newRow("a question's text unmarked")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 4).firstChildElement("Text").removeAttribute("format"); })
        << header + "Question 4 reads back changed.";
    QTest::newRow("a question's object left out")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 6).removeAttribute("objectPath"); })
        << header + "Question 6 reads back changed.";
    // The last question is removed, so the other six still match one by one and only the count
    // gives it away.
    QTest::newRow("a question dropped")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 7).parentNode().removeChild(question(doc, 7)); })
        << header + "The file holds another number of questions: 6, not 7.";
    // Two steps up from a question, past Questions, is the Test element, whose attributes hold the
    // settings; its limit drops from 600 to 60.
    QTest::newRow("the time limit changed")
        << "en" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 1).parentNode().parentNode().toElement().setAttribute("elapsedTime", "60"); })
        << header + "The test's settings or description read back changed.";
    // Leaves the XML alone and takes a file from the folder the writer wrote into. No picture
    // attribute names pets/cat.png, only the text of question 4.
    QTest::newRow("a file a text shows left out")
        << "en" << Breakage([](QDomDocument &, const QString &folder) { QFile::remove(folder + "/pets/cat.png"); })
        << header + "The file lacks pets/cat.png, which a text of the test shows.";
    // The same breakage as in the first row, to see that the detail with its numbers is translated
    // along with the opening line.
    QTest::newRow("an answer dropped, in Russian")
        << "ru" << Breakage([](QDomDocument &doc, const QString &) { question(doc, 2).removeChild(answer(doc, 2, 2)); })
        << QStringLiteral("Записанный тест при чтении отличается от сохраняемого, поэтому файл оставлен прежним.\n"
                          "В вопросе 2 при чтении другое число ответов: 2, а не 3.");
}

// The save with a writer that writes the test and then breaks what it wrote: the file
// saved before stays byte for byte, and the teacher is told what differs.
void tst_QuizsmithSaveReadBack::saveThatReadsBackOtherwiseKeepsTheFile()
{
    QFETCH(QString, language);
    QFETCH(Breakage, breakage);
    QFETCH(QString, message);
    useLanguage(language);
    open(packed("every", kEveryKind));
    const QString file = m_work->filePath("kept.pxf");
    // Saved by the real writer first, to have a good file that the refused save could spoil.
    QVERIFY(m_window->saveTestTo(file));
    const QByteArray old = readAll(file);
    // Without this, a file that can't be read would compare equal to itself below, as empty bytes.
    QVERIFY(!old.isEmpty());
    // Makes the test differ from the file on disk, so that a save which does replace it can be
    // told from one that does not.
    m_window->currentTest()->questions.first()->setName(QStringLiteral("Changed"));

    PxQuizsmith3000MainWnd::setTestWriter([breakage](const PxTestItem *test, const QString &fileName,
                                                     const QString &testFolder, QString *note, QString *refusal) {
        // Whatever the real writer refuses is passed on as a refusal; only a test.xml written in
        // full gets broken.
        if (!PxTestXmlWriter::write(test, fileName, testFolder, note, refusal))
            return false;
        QDomDocument doc;
        if (!doc.setContent(readAll(fileName)))
            return false;
        // The breakage gets the folder of the file just written, where the files shown by the
        // texts lie beside test.xml.
        breakage(doc, QFileInfo(fileName).absolutePath());
        return writeFile(fileName, doc.toByteArray(1));
    });
    PxMessageCollector messages;
    QVERIFY(!m_window->saveTestTo(file));
    // The real writer has to be back before the last save, which must succeed.
    PxQuizsmith3000MainWnd::setTestWriter(nullptr);
    // Waits for the message instead of expecting it at once; exactly one may be shown.
    QTRY_COMPARE(messages.shown, QStringList(message));
    QCOMPARE(readAll(file), old);
    QVERIFY(!QFileInfo::exists(file + ".part"));
    // Written as it is, the change is saved.
    QVERIFY(m_window->saveTestTo(file));
    // The change made before the refused save is still in the window and now reaches the file, so
    // a refusal costs the teacher nothing.
    QVERIFY(readAll(file) != old);
}

// The largest test a teacher can make (as many questions and answers as a test may hold,
// their texts at the longest the whole test takes) saves: the read-back refuses none of it.
void tst_QuizsmithSaveReadBack::largestTestSaves()
{
    using namespace PxTestLimits;
    // The whole test's answers shared out evenly among the questions; the division rounds down, so
    // the total stays within MaxTestAnswers.
    const int answers = MaxTestAnswers / MaxQuestions;
    // Each question brings its own text besides its answers, hence answers + 1: with 4 answers the
    // test's text is shared by 5 texts per question. Rounding down keeps the sum within
    // MaxTestText, and qMin keeps a single answer within its own limit.
    const int length = qMin(PxTestValues::MaxAnswerText, int(MaxTestText / (MaxQuestions * (answers + 1))));
    open(packed("largest", PxLargeTestFiles::testXml(MaxQuestions, answers, length, MaxNameLength)));
    // Makes sure that the load took every question, for otherwise a smaller test would be saved
    // below.
    QCOMPARE(m_window->currentTest()->questions.size(), MaxQuestions);
    PxMessageCollector messages;
    QVERIFY(m_window->saveTestTo(m_work->filePath("largest-saved.pxf")));
    QCOMPARE(messages.shown, QStringList());
}

// The test class is declared in this source file, so moc's output for it is included at the end,
// after the declaration.
QTEST_MAIN(tst_QuizsmithSaveReadBack)
#include "tst_quizsmithsavereadback.moc"
