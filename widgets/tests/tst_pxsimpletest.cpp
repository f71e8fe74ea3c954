/*
 * Tests simple tests from file to score: the XML reader and writer with their limits, the editor
 * dialog and the player. Tests are built by sampleTest() or as raw XML, written below one shared
 * temporary folder, read back and compared as text through flatten(). The editor is worked through
 * its named widgets, where one OK button saves the answer, the question or the whole test,
 * depending on the page. The player is worked through page() and respond(), and its marks are read
 * after finishTest(). File names recur between tests, and the writer hook is shared by the whole
 * program, so a test that changes either has to leave or make a known state.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDomDocument>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <limits>

#include "pxisolatedrun.h"
#include "pxlargetestfiles.h"
#include "pxmeasuredrun.h"
#include "pxmessagecollector.h"
#include "pxmodaldriver.h"
#include "pxscenariotestdlg.h"
#include "pxsimpletestfile.h"
#include "pxsmalldisk.h"
#include "pxtestlimits.h"
#include "pxtestplayerdlg.h"
#include "pxtestplayerquestionwidget.h"
#include "pxtestplayerwidget.h"
#include "pxtestplayerwidgetitem.h"
#include "pxtestworkdir.h"

namespace {

// PX_TEST_DATA_DIR has to be defined by the build as a string literal, because it is joined to the
// folder name at compile time.
QString dataFile(const QString &name)
{
    return QStringLiteral(PX_TEST_DATA_DIR "/simpletest/") + name;
}

// Both type and name have to match: asking for a QLineEdit by the name of a QTextEdit gives null,
// and the callers use the result unchecked.
template<typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

// Works for push, tool and other buttons alike. The slots have run by the time it returns, so the
// next line of a test can look at their effect.
void click(QWidget *dialog, const char *button)
{
    child<QAbstractButton>(dialog, button)->click();
}

// An element as text for tree comparison: name, sorted attributes, own text
// (whitespace-only text between elements ignored) and its children in order.
QString describe(const QDomElement &element, int depth = 0)
{
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + '=' + map.item(i).nodeValue();
    // The DOM keeps attributes in no fixed order, so without sorting two equal elements could come
    // out as different texts.
    attributes.sort();
    QString text;
    QString children;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Blank text nodes are only indentation between elements. Other text is collected in one
        // string, whatever elements stand between its parts.
        if (n.isText() && !n.nodeValue().trimmed().isEmpty())
            text += n.nodeValue();
        else if (n.isElement())
            children += describe(n.toElement(), depth + 1);
    }
    // The depth goes in as leading blanks, so a child can't be mistaken for a sibling. An element
    // a with x="1" around a b holding "t" becomes a[x=1] "" and, one blank further in, b[] "t".
    return QString(depth, ' ') + element.tagName() + '[' + attributes.join(',') + "] \"" + text
           + "\"\n" + children;
}

// Content that can't be parsed gives a marker text and leaves doctype as it was. The doctype
// stands outside the root element, so it is handed out separately from the tree.
QString xmlTree(const QByteArray &bytes, QString *doctype = nullptr)
{
    QDomDocument doc;
    if (!doc.setContent(bytes))
        return QStringLiteral("<not XML>");
    if (doctype)
        *doctype = doc.doctype().name();
    return describe(doc.documentElement());
}

// A file that can't be opened gives the same empty result as an empty file.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One question of each kind (0 single choice, 1 multiple choice, 2 typed) with weights 2, 5 and 1,
// so full marks are 8 and the pass mark is 4. The player tests count on these numbers.
PxSimpleTest sampleTest()
{
    PxSimpleTest test;
    test.name = QString::fromUtf8("Столицы & реки");
    test.weight = 4;
    // Quotes, angle brackets, an ampersand and a line break, so that each has to survive escaping
    // and reading back.
    test.description = QStringLiteral("Quotes \" ' and <tags> & more\nsecond line");
    // The order of the values is name, text, weight, kind and then answers, each with its text and
    // 1 for right or 0 for wrong.
    test.questions.append({"q1", "Capital of France?", 2, 0, {{"Paris", 1}, {"Lyon", 0}}});
    test.questions.append({"q2", QString::fromUtf8("Rivers of Россия?"), 5, 1,
                           {{QString::fromUtf8("Волга"), 1}, {"Nile", 0}, {"Lena", 1}}});
    test.questions.append({"q3", "Type 2<3", 1, 2, {{"true", 1}}});
    return test;
}

// Puts every field in a fixed order, so one QCOMPARE covers a whole test and names the first
// differing entry. QString treats null and empty as equal, so a lost null isn't seen here;
// readerDefaults() looks for it directly.
QStringList flatten(const PxSimpleTest &test)
{
    QStringList out{test.name, test.description, QString::number(test.weight)};
    for (const PxSimpleTestQuestion &q : test.questions) {
        out << q.name << q.text << QString::number(q.weight) << QString::number(q.type);
        for (const PxSimpleTestAnswer &a : q.answers)
            out << a.text + '|' + QString::number(a.correct);
    }
    return out;
}

// The bytes go to disk untouched, past the writer under test, so files can be made that it would
// refuse. A failed check returns from this helper only.
void writeText(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// One question of weight 3 whose answers are given as "text:correct" items.
QByteArray oneQuestion(int type, const QStringList &answers, int weight = 3)
{
    // The pass mark is 0, so any test loaded from this XML counts as passed, whatever the marks.
    QByteArray xml = "<!DOCTYPE TestDocument><Test name=\"t\" weight=\"0\"><Description>d</Description><Questions>"
                     "<Question name=\"q\" type=\"" + QByteArray::number(type) + "\" weight=\""
                     + QByteArray::number(weight) + "\"><Text>Q</Text>";
    for (const QString &a : answers) {
        // "B:1" becomes an answer B with correct="1", and ":1" a right answer without text. The
        // texts aren't escaped, so they have to be free of markup and colons.
        const QStringList parts = a.split(':');
        xml += "<Answer correct=\"" + parts.value(1).toUtf8() + "\">" + parts.value(0).toUtf8() + "</Answer>";
    }
    return xml + "</Question></Questions></Test>";
}

// The page at index, reached first as a learner would when it has not been yet.
PxTestPlayerQuestionWidget *page(PxTestPlayerWidget &player, int index)
{
    // Questions begin at index 1: three questions make four pages. For an index out of range, or a
    // page of another class, the result is null.
    auto *p = qobject_cast<PxTestPlayerQuestionWidget *>(player.getStackedWidget()->widget(index));
    // Making the page current is what fills it. A page filled before is returned without moving
    // the player, so the current page changes only on the first visit.
    if (p && !p->filled)
        player.getStackedWidget()->setCurrentIndex(index);
    return p;
}

// Ticks the choice answers marked '1' in response, or types it into the field.
void respond(PxTestPlayerQuestionWidget *p, const QString &response)
{
    if (p->questionType == PxTestPlayerQuestionWidget::TypedAnswer) {
        // Only the first field is typed into; playerScores() fills the others itself where a
        // question has more than one.
        if (!p->lineEdits.isEmpty())
            p->lineEdits.first()->setText(response);
        return;
    }
    // A '0' or a missing character leaves the button as it is and doesn't untick it. "01" on three
    // answers ticks the second and touches no other.
    for (int i = 0; i < response.size(); ++i) {
        if (response.at(i) != '1')
            continue;
        // A choice page has either radio buttons or check boxes. The list of the other kind is
        // empty, so its size check skips it.
        if (i < p->radioButtons.size())
            p->radioButtons.at(i)->setChecked(true);
        if (i < p->checkBoxes.size())
            p->checkBoxes.at(i)->setChecked(true);
    }
}

// weightIndex is a position in the weight box, which offers 1 to 5: index 1 stores weight 2. The
// type is stored as its index.
void fillQuestionPage(QWidget *dlg, const QString &name, const QString &text, int type, int weightIndex)
{
    child<QLineEdit>(dlg, "questNameLine")->setText(name);
    child<QTextEdit>(dlg, "questTextLine")->setPlainText(text);
    child<QComboBox>(dlg, "questTypeBox")->setCurrentIndex(type);
    child<QComboBox>(dlg, "questWeightBox")->setCurrentIndex(weightIndex);
}

// Starts and ends on the question page: the add button opens the answer page, and OK there saves
// the answer and goes back. In the correct box, index 1 means right and 0 wrong.
void addAnswerThroughPage(QWidget *dlg, const QString &text, int correct)
{
    click(dlg, "addAnswerBtn");
    child<QTextEdit>(dlg, "answerTextLine")->setPlainText(text);
    child<QComboBox>(dlg, "correctBox")->setCurrentIndex(correct);
    click(dlg, "okBtn");
}

} // namespace

// Unlike a set-up made anew for each test, the folder in m_tmp lasts for the whole run, so files
// of earlier tests and data rows are still there.
class tst_PxSimpleTest : public QObject
{
    Q_OBJECT
private slots:
    // Its body stands at the end of the file. Being declared above initTestCase() doesn't make it
    // run earlier: Qt Test finds that slot by name and calls it first.
    void unholdableCharactersAreNotWritten();
    void initTestCase();
    void writtenFileMatchesTheFormat();
    void writtenFilePassesXmllint();
    void fullDiskKeepsOldFile();
    void roundTripKeepsEveryField_data();
    void roundTripKeepsEveryField();
    void readerDefaults();
    void unreadableFilesReadNothing_data();
    void unreadableFilesReadNothing();
    void hostileFilesFailQuickly_data();
    void hostileFilesFailQuickly();
    void largeTestIsRefusedWithinBoundedMemory_data();
    void largeTestIsRefusedWithinBoundedMemory();
    void largestTestStillLoads();
    void writeFailuresLeaveNoFile();
    void editorBuildsAndWritesATest();
    void editorWriteFailureKeepsDialogOpen();
    void testNoReaderOpensIsNotWritten_data();
    void testNoReaderOpensIsNotWritten();
    void textsAsTypedSaveAsThemselves_data();
    void textsAsTypedSaveAsThemselves();
    void editorKeepsTheFileWhenTheTestReadsBackOtherwise_data();
    void editorKeepsTheFileWhenTheTestReadsBackOtherwise();
    void editorRefusesEmptyFields();
    void pastedMarkupIsPlainText_data();
    void pastedMarkupIsPlainText();
    void editorActsOnTheChosenQuestion();
    void editorActsOnTheChosenAnswer();
    void editorMovesRowsAndRecords();
    void editorKeepsLoadedValuesOutsideTheForm();
    void editorLoadReplacesQuestions();
    void editorTypedQuestionTakesOneAnswer();
    void editorTypeSwitchAsksBeforeDroppingAnswers();
    void playerScores_data();
    void playerScores();
    void playerSumsAreOrdinaryInts();
    void playerSumsStayInRange();
    void playerSecondLoadReplacesFirst();
    void pagesAreFilledWhenReached();
    void unreachedPagesScoreAsLeftAlone();
    void playerUnreadableFileIsNotPassed_data();
    void playerUnreadableFileIsNotPassed();
    void playerPageHoldsWidgetsOfItsKind();
    void playerDialogPagesAndFinish();
    void answerRowsOfEachKind_data();
    void answerRowsOfEachKind();
    void playerDialogCloseScoresNothing();
    void screenshots();

private:
    PxTestWorkDir m_work;
    // The folder and all files in it are removed when the test object is destroyed after the last
    // test.
    QTemporaryDir m_tmp;
};

void tst_PxSimpleTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(m_tmp.isValid());
}

void tst_PxSimpleTest::fullDiskKeepsOldFile()
{
    const QString folder = m_tmp.filePath("small");
    QVERIFY(QDir().mkpath(folder));
    // A file system of its own, so that it can be filled up without touching the one the other
    // tests write to.
    const PxSmallDisk disk(folder, 64);
    if (!disk.isMounted())
        QSKIP("a small file system needs root and mount");
    const QString file = folder + "/kept.xml";
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    const QByteArray before = readAll(file);
    // Takes the space that is left. The second write has the same content as the first, so only
    // the lack of space can make it fail.
    QVERIFY(PxSmallDisk::fill(folder + "/filler"));
    // The whole file fits in the save file's buffer: only its flush meets the full disk.
    QVERIFY(!PxSimpleTestFile::write(sampleTest(), file));
    // The old file has to survive byte for byte, so the writer may replace it only after the new
    // content is completely on disk.
    QCOMPARE(readAll(file), before);
}

void tst_PxSimpleTest::writtenFileMatchesTheFormat()
{
    const QString file = m_tmp.filePath("format.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    const QByteArray bytes = readAll(file);
    QString doctype;
    // Trees are compared and not bytes, so indentation and the order of attributes may differ from
    // the expected file.
    QCOMPARE(xmlTree(bytes, &doctype), xmlTree(readAll(dataFile("expected.xml"))));
    // xmlTree() starts at the root element, so the document type has to be compared on its own.
    QCOMPARE(doctype, QString("TestDocument"));
    // UTF-8 whatever the locale: the Cyrillic name is there as UTF-8 bytes.
    QVERIFY(bytes.contains(QString::fromUtf8("Столицы").toUtf8()));
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

void tst_PxSimpleTest::writtenFilePassesXmllint()
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        QSKIP("xmllint not installed");
    const QString file = m_tmp.filePath("lint.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    QProcess lint;
    // With --noout the tool prints no document, only complaints, so an empty error stream and exit
    // code 0 together mean it accepted the file.
    lint.start(xmllint, {"--noout", "--encode", "UTF-8", file});
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(lint.exitCode(), 0);
    QCOMPARE(lint.readAllStandardError(), QByteArray());
    // And xmllint reads the same Cyrillic text back.
    QProcess xpath;
    // XPath counts from 1: the second question's first answer is questions[1].answers[0] of
    // sampleTest().
    xpath.start(xmllint, {"--xpath", "string(/Test/Questions/Question[2]/Answer[1])", file});
    QVERIFY(xpath.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(xpath.readAllStandardOutput()).trimmed(), QString::fromUtf8("Волга"));
}

void tst_PxSimpleTest::roundTripKeepsEveryField_data()
{
    QTest::addColumn<bool>("withQuestions");
    QTest::newRow("three questions, markup and Cyrillic") << true;
    QTest::newRow("no questions") << false;
}

void tst_PxSimpleTest::roundTripKeepsEveryField()
{
    QFETCH(bool, withQuestions);
    // The second row keeps name, description and pass mark but drops the questions, so an empty
    // list has to be readable too.
    PxSimpleTest test = sampleTest();
    if (!withQuestions)
        test.questions.clear();
    const QString file = m_tmp.filePath("roundtrip.xml");
    QVERIFY(PxSimpleTestFile::write(test, file));
    PxSimpleTest read;
    QVERIFY(PxSimpleTestFile::read(file, &read));
    QCOMPARE(flatten(read), flatten(test));
    // The element is written even when empty, so a test without questions has the same structure
    // as others.
    if (!withQuestions)
        QVERIFY(readAll(file).contains("<Questions/>"));
}

void tst_PxSimpleTest::readerDefaults()
{
    PxSimpleTest test;
    QVERIFY(PxSimpleTestFile::read(dataFile("defaults.xml"), &test));
    QCOMPARE(test.name, QString("test"));
    QCOMPARE(test.weight, 1);
    // isNull() tells a missing description from an empty one, which a plain comparison would not.
    QVERIFY(test.description.isNull()); // no "Description" at all
    QCOMPARE(test.questions.size(), 2);
    const PxSimpleTestQuestion &first = test.questions.at(0);
    QCOMPARE(first.name, QString("question"));
    QCOMPARE(first.type, 0);
    QCOMPARE(first.weight, 1);
    QVERIFY(first.text.isNull());
    QCOMPARE(first.answers.size(), 2);
    QCOMPARE(first.answers.at(0).correct, 0);
    QCOMPARE(first.answers.at(1).correct, 0); // "yes" is no number
    // A kind the program doesn't know is kept as read and not turned into a known one; the player
    // later gives it no marks.
    QCOMPARE(test.questions.at(1).type, 7);
    // 0 is a weight in its own right and must not be replaced by the default of 1.
    QCOMPARE(test.questions.at(1).weight, 0);
}

void tst_PxSimpleTest::unreadableFilesReadNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    // The content is the same as in the next row; the create flag alone separates a missing file
    // from an empty one.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not XML") << QByteArray("<Test><Questions></Test>") << true;
}

void tst_PxSimpleTest::unreadableFilesReadNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    const QString file = m_tmp.filePath("unreadable.xml");
    // An earlier run of this test may have left the file behind, and the "missing" row needs it
    // gone.
    QFile::remove(file);
    if (create)
        writeText(file, content);
    // Filled beforehand, so the last comparison shows that a failed read leaves the caller's test
    // as it was, with no half-read data in it.
    PxSimpleTest test = sampleTest();
    QVERIFY(!PxSimpleTestFile::read(file, &test));
    QCOMPARE(flatten(test), flatten(sampleTest()));
}

namespace {

// A simple test file of questions with answers answers and texts of textLength.
QByteArray simpleTest(int questions, int answers, int textLength, int nameLength = 4)
{
    // The fillers are single letters that need no escaping, so a length given here is exactly the
    // number of characters the limits count.
    const QByteArray answer = "<Answer correct=\"1\">" + QByteArray(textLength, 'a') + "</Answer>";
    const QByteArray question = "<Question name=\"" + QByteArray(nameLength, 'n') + "\" type=\"0\"><Text>"
                                + QByteArray(textLength, 'q') + "</Text>" + answer.repeated(answers) + "</Question>";
    return "<Test name=\"t\"><Questions>" + question.repeated(questions) + "</Questions></Test>";
}

} // namespace

void tst_PxSimpleTest::hostileFilesFailQuickly_data()
{
    QTest::addColumn<QByteArray>("content");
    // Depth is the danger here, not size: code that walks the tree by recursion needs stack for
    // each level.
    QTest::newRow("30000 levels deep") << PxLargeTestFiles::nested(30000);
    // Questions without any content: their number alone has to be enough for a refusal.
    QTest::newRow("100000 questions") << QByteArray("<Test><Questions>" + QByteArray("<Question/>").repeated(100000)
                                                    + "</Questions></Test>");
    QTest::newRow("10000 questions with answers") << simpleTest(10000, 2, 4);
    // One question and empty answer texts, so only the number of answers is out of bounds.
    QTest::newRow("50000 answers") << simpleTest(1, 50000, 0);
    // One character above the limit, while largestTestStillLoads() takes exactly the limit. The
    // two tests together pin down the boundary.
    QTest::newRow("long question text") << simpleTest(1, 1, PxTestLimits::MaxTextLength + 1);
    QTest::newRow("long question name") << simpleTest(1, 1, 4, PxTestLimits::MaxNameLength + 1);
}

// Refused whole, without a crash and within seconds: the player builds no page.
void tst_PxSimpleTest::hostileFilesFailQuickly()
{
    QFETCH(QByteArray, content);
    const QString file = m_tmp.filePath("hostile.xml");
    writeText(file, content);
    QString outcome;
    // The checks are folded into one bool, the only thing the lambda hands back; outcome supplies
    // the text for a failure message.
    const bool refused = PxIsolatedRun::succeeds(
        [&file] {
            PxSimpleTest test = sampleTest();
            PxTestPlayerWidget player;
            // The caller's test has to stay unchanged, and the player has to refuse the same file
            // and be left with nothing to score.
            return !PxSimpleTestFile::read(file, &test) && flatten(test) == flatten(sampleTest())
                   && !player.loadTest(file) && player.maxMark() == 0;
        },
        10000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

void tst_PxSimpleTest::largeTestIsRefusedWithinBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("content");
    // 13 MB of XML, within the file size the reader takes: its whole tree takes half a gigabyte.
    QTest::newRow("100000 questions") << simpleTest(100000, 1, 16);
    // 1000 times 100 gives 100000 answers, as many as the row above has, but spread over far fewer
    // questions.
    QTest::newRow("1000 questions of 100 answers") << simpleTest(1000, 100, 1);
}

// The file reader, the player and the test editor refuse a simple test far beyond the
// limits within seconds, holding no more than the questions read up to the limit passed.
void tst_PxSimpleTest::largeTestIsRefusedWithinBoundedMemory()
{
    QFETCH(QByteArray, content);
    const QString file = m_tmp.filePath("large.xml");
    writeText(file, content);
    // Makes sure the file isn't turned away for its size, so the refusal below has to come from
    // the limits on the content.
    QVERIFY(QFileInfo(file).size() <= PxSimpleTestFile::maxFileSize);
    QString outcome;
    const bool refused = PxMeasuredRun::succeeds(
        [&file] {
            PxSimpleTest test = sampleTest();
            PxTestPlayerWidget player;
            PxScenarioTestDlg editor(nullptr, file);
            // Reader, player and editor are tried in one run, so the bounds hold for all three
            // together.
            return !PxSimpleTestFile::read(file, &test) && flatten(test) == flatten(sampleTest())
                   && !player.loadTest(file) && !editor.loadTest(file);
        },
        60, 5000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

void tst_PxSimpleTest::largestTestStillLoads()
{
    const QString file = m_tmp.filePath("largest.xml");
    // Each limit is reached in a file of its own, since all of them at once would make a very
    // large test.
    writeText(file, simpleTest(PxTestLimits::MaxQuestions, 4, 16));
    PxSimpleTest test;
    QVERIFY(PxSimpleTestFile::read(file, &test));
    QCOMPARE(test.questions.size(), PxTestLimits::MaxQuestions);
    // Two questions, each with the full number of answers: the limit applies to one question and
    // not to the sum over the test.
    writeText(file, simpleTest(2, PxTestLimits::MaxAnswers, 4, PxTestLimits::MaxNameLength));
    QVERIFY(PxSimpleTestFile::read(file, &test));
    QCOMPARE(test.questions.last().answers.size(), PxTestLimits::MaxAnswers);
    PxTestPlayerWidget player;
    QVERIFY(player.loadTest(file));
    // The same length goes into the question text and the answer text, so both have to be accepted
    // at the limit.
    writeText(file, simpleTest(2, 1, PxTestLimits::MaxTextLength));
    QVERIFY(PxSimpleTestFile::read(file, &test));
    QCOMPARE(test.questions.last().text.size(), PxTestLimits::MaxTextLength);
}

void tst_PxSimpleTest::writeFailuresLeaveNoFile()
{
    // An empty name and a folder that doesn't exist both have to end in false. The writer doesn't
    // create missing folders.
    QVERIFY(!PxSimpleTestFile::write(sampleTest(), QString()));
    const QString inMissingFolder = m_tmp.filePath("no/such/folder/test.xml");
    QVERIFY(!PxSimpleTestFile::write(sampleTest(), inMissingFolder));
    QVERIFY(!QFile::exists(inMissingFolder));
}

void tst_PxSimpleTest::editorBuildsAndWritesATest()
{
    const QString file = m_tmp.filePath("built.xml");
    PxScenarioTestDlg dlg(nullptr, file);
    QCOMPARE(child<QLabel>(&dlg, "headerTitle")->text(), QString("New test"));
    // The first page has nothing to go back to, so its cancel button is hidden. isHidden() works
    // though the dialog hasn't been shown.
    QVERIFY(child<QPushButton>(&dlg, "cancelBtn")->isHidden());
    child<QLineEdit>(&dlg, "testNameLine")->setText(QString::fromUtf8("Тест"));
    child<QTextEdit>(&dlg, "testDescriptionLine")->setPlainText("About <cities>");
    child<QSpinBox>(&dlg, "testWeightLine")->setValue(3);

    // Page 0 is the test, page 1 the question. Adding switches the same dialog to the next page
    // instead of opening another.
    click(&dlg, "addQuestBtn");
    QCOMPARE(child<QStackedWidget>(&dlg, "stackedWidget")->currentIndex(), 1);
    QCOMPARE(child<QLabel>(&dlg, "headerTitle")->text(), QString("New question"));
    // Kind 1 and weight index 1, which is weight 2, as the expected list at the end shows.
    fillQuestionPage(&dlg, "q1", "Capital of France?", 1, 1);
    addAnswerThroughPage(&dlg, "Paris", 1);
    addAnswerThroughPage(&dlg, "Lyon", 0);
    // Back on the question page after two answers. The text of the one OK button tells which step
    // a click would carry out.
    QCOMPARE(child<QPushButton>(&dlg, "okBtn")->text(), QString("Save changes"));
    click(&dlg, "okBtn"); // saves the question
    QCOMPARE(child<QStackedWidget>(&dlg, "stackedWidget")->currentIndex(), 0);
    QCOMPARE(child<QPushButton>(&dlg, "okBtn")->text(), QString("Create test"));
    QCOMPARE(child<QListWidget>(&dlg, "questionList")->count(), 1);
    // The question page has to be empty again, or the next new question would start with these
    // answers.
    QCOMPARE(child<QListWidget>(&dlg, "answerList")->count(), 0); // page cleared

    click(&dlg, "okBtn"); // writes the file and accepts
    QCOMPARE(dlg.result(), 1);
    PxSimpleTest read;
    QVERIFY(PxSimpleTestFile::read(file, &read));
    // In the order of flatten(): name, description, pass mark 3, then the question with weight 2
    // before kind 1, then its answers.
    QCOMPARE(flatten(read), QStringList({QString::fromUtf8("Тест"), "About <cities>", "3", "q1",
                                         "Capital of France?", "2", "1", "Paris|1", "Lyon|0"}));
}

void tst_PxSimpleTest::pastedMarkupIsPlainText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("buttons"); // clicked to reach its page
    QTest::addColumn<QString>("html");
    // Twenty opening parts, the text and twenty closing parts, so the tables are nested properly.
    const QString deep = QStringLiteral("<table><tr><td>").repeated(20) + QStringLiteral("inner")
                         + QStringLiteral("</td></tr></table>").repeated(20);
    const QString padded = QStringLiteral("<table cellpadding=\"40000000\"><tr><td>inner</td></tr></table>");
    // The answer page is reached by way of the question page, so its box needs two clicks and the
    // description box none.
    const QList<QPair<QString, QStringList>> boxes{{"testDescriptionLine", {}},
                                                  {"questTextLine", {"addQuestBtn"}},
                                                  {"answerTextLine", {"addQuestBtn", "addAnswerBtn"}}};
    // Three boxes with two clipboards each make six rows.
    for (const auto &box : boxes) {
        QTest::newRow(qPrintable(box.first + QStringLiteral(", tables 20 deep"))) << box.first << box.second << deep;
        QTest::newRow(qPrintable(box.first + QStringLiteral(", a huge cell padding"))) << box.first << box.second << padded;
    }
}

// The description, question and answer boxes keep plain text: a clipboard of a page's
// tables pasted into one goes in as its characters, never as tables Qt would lay out for
// seconds or for ever.
void tst_PxSimpleTest::pastedMarkupIsPlainText()
{
    QFETCH(QString, box);
    QFETCH(QStringList, buttons);
    QFETCH(QString, html);
    PxScenarioTestDlg dlg(nullptr, m_tmp.filePath("pasted.xml"));
    dlg.show();
    // The mouse and key events below need a window that is really on screen, so the test waits for
    // it first.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    for (const QString &button : buttons)
        QTest::mouseClick(child<QAbstractButton>(&dlg, qPrintable(button)), Qt::LeftButton);
    auto *edit = child<QTextEdit>(&dlg, qPrintable(box));
    QVERIFY(edit->isVisible());
    // Carries the markup and a plain text at once, as a browser's copy does. The box has to choose
    // the plain one.
    auto *mime = new QMimeData;
    mime->setHtml(html);
    mime->setText(QStringLiteral("inner"));
    // The clipboard takes ownership of mime, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(mime);
    // The click goes to the viewport, the part of a scroll area that receives mouse events, and
    // gives the box the focus for Ctrl+V.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->toPlainText(), QStringLiteral("inner"));
    // In a QTextDocument a table is a frame below the root frame, so an empty list means no table
    // was built from the paste.
    QVERIFY(edit->document()->rootFrame()->childFrames().isEmpty());
    dlg.hide();
}

void tst_PxSimpleTest::editorWriteFailureKeepsDialogOpen()
{
    // The parent folders don't exist, which makes the write fail while the fields themselves are
    // filled in properly.
    const QString file = m_tmp.filePath("missing/folder/test.xml");
    PxScenarioTestDlg dlg(nullptr, file);
    child<QLineEdit>(&dlg, "testNameLine")->setText("name");
    child<QTextEdit>(&dlg, "testDescriptionLine")->setPlainText("description");
    PxModalDriver driver;
    // Registered before the OK click, since the message runs inside it.
    driver.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"));
    // -1 is neither accepted (1) nor rejected (0), so any closing of the dialog would change it.
    dlg.setResult(-1);
    click(&dlg, "okBtn");
    QVERIFY(driver.handled()); // the failure was told
    QCOMPARE(dlg.result(), -1); // and the dialog not accepted
    QVERIFY(!QFile::exists(file));
}

void tst_PxSimpleTest::testNoReaderOpensIsNotWritten_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("descriptionLength");
    QTest::addColumn<QString>("why");
    // Each row breaks one limit only, so the reason told has to belong to that limit.
    QTest::newRow("more questions than a test may hold")
        << PxTestLimits::MaxQuestions + 1 << 1
        << QString("The test has more than %1 questions.").arg(PxTestLimits::MaxQuestions);
    QTest::newRow("a description longer than a test may hold")
        << 1 << PxTestLimits::MaxDescriptionLength + 1
        << QString("The test's description is longer than %1 characters.").arg(PxTestLimits::MaxDescriptionLength);
}

// A test the reader would refuse is not written: the file stays as it was, and why is told.
void tst_PxSimpleTest::testNoReaderOpensIsNotWritten()
{
    QFETCH(int, questions);
    QFETCH(int, descriptionLength);
    QFETCH(QString, why);
    const QString file = m_tmp.filePath("refused.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    const QByteArray before = readAll(file);
    PxSimpleTest test = sampleTest();
    test.description = QString(descriptionLength, QChar('d'));
    // Only adds questions: the second row's 1 leaves the three of sampleTest(), while the first
    // row appends copies of question 1 until the count is one above the limit.
    while (test.questions.size() < questions)
        test.questions.append(test.questions.first());
    QString told;
    QVERIFY(!PxSimpleTestFile::write(test, file, &told));
    QCOMPARE(told, why);
    // The old file is still there byte for byte, so the refusal has to come before the file is
    // replaced.
    QCOMPARE(readAll(file), before);
}

void tst_PxSimpleTest::textsAsTypedSaveAsThemselves_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("blanks and line breaks only") << " \t\r\n ";
    QTest::newRow("no-break spaces only") << QString(3, QChar(0xA0));
    // All three styles of line break in one text, one of them at the end, where trimming would
    // lose it.
    QTest::newRow("line breaks") << "one\r\ntwo\rthree\n";
    QTest::newRow("tabs") << "\ttabbed\t";
    // Control characters that XML can't hold. Leaving them out must not count as a difference when
    // the file is compared.
    QTest::newRow("characters a file can't hold") << QString("a") + QChar(0x1) + QChar(0xB) + "b";
    // An entity typed as text has to come back as the same characters, and "]]>" may not stand
    // unescaped in XML text.
    QTest::newRow("markup") << "<b>&amp;</b> ]]> \"'";
    QTest::newRow("empty") << "";
}

// Whatever the teacher typed saves: what the file holds reads back as the test, less the
// characters a file can't hold.
void tst_PxSimpleTest::textsAsTypedSaveAsThemselves()
{
    QFETCH(QString, text);
    PxSimpleTest test = sampleTest();
    // The same text goes into every kind of text field at once: test name, description, question
    // name, question text and answer.
    test.name = text;
    test.description = text;
    test.questions[0].name = text;
    test.questions[0].text = text;
    test.questions[0].answers[1].text = text;
    const QString file = m_tmp.filePath("typed.xml");
    QString why;
    // No separate read is needed: write() itself reads back what it is about to save and returns
    // false, with the reason in why, if it differs.
    QVERIFY2(PxSimpleTestFile::write(test, file, &why), qPrintable(why));
}

// A way of writing a test otherwise than it is: what a faulty writer would leave.
using Breakage = std::function<void(PxSimpleTest *)>;
// Makes the function type known to QVariant's type system, which a QTest column needs. It has to
// stand before the first addColumn() that uses it.
Q_DECLARE_METATYPE(Breakage)

void tst_PxSimpleTest::editorKeepsTheFileWhenTheTestReadsBackOtherwise_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("why");
    // Messages count from 1: questions[1] is question 2, whose three answers become two.
    QTest::newRow("an answer dropped") << Breakage([](PxSimpleTest *t) { t->questions[1].answers.removeLast(); })
                                       << "Question 2 reads back with another number of answers: 2, not 3.";
    QTest::newRow("an answer made wrong") << Breakage([](PxSimpleTest *t) { t->questions[0].answers[0].correct = 0; })
                                          << "Answer 1 of question 1 reads back changed.";
    QTest::newRow("an answer reworded") << Breakage([](PxSimpleTest *t) { t->questions[2].answers[0].text += "?"; })
                                        << "Answer 1 of question 3 reads back changed.";
    // With the first question gone all later ones have moved, yet the message gives the count and
    // not a difference inside question 1.
    QTest::newRow("a question dropped") << Breakage([](PxSimpleTest *t) { t->questions.removeFirst(); })
                                        << "The file holds another number of questions: 2, not 3.";
    QTest::newRow("a question's kind changed") << Breakage([](PxSimpleTest *t) { t->questions[2].type = 0; })
                                               << "Question 3 reads back changed.";
    // Name, description and pass mark share one message, so it doesn't say which of the three
    // differs.
    QTest::newRow("the pass mark changed") << Breakage([](PxSimpleTest *t) { ++t->weight; })
                                           << "The test's name, description or pass mark reads back changed.";
}

// The dialog's save, with a writer that writes the test otherwise than it is: the file
// saved before stays byte for byte, and the teacher is told what differs. Every kind of
// question is saved first as it is.
void tst_PxSimpleTest::editorKeepsTheFileWhenTheTestReadsBackOtherwise()
{
    QFETCH(Breakage, breakage);
    QFETCH(QString, why);
    const QString file = m_tmp.filePath("kept.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    const QByteArray before = readAll(file);
    PxScenarioTestDlg dlg(nullptr, file);
    QVERIFY(dlg.loadTest(file));
    // Breaks a copy, so the test held by the dialog stays right and only the bytes that would be
    // saved are wrong. The breakage is captured by value, because the hook lives on after this
    // statement.
    PxSimpleTestFile::setWriter([breakage](const PxSimpleTest &test) {
        PxSimpleTest broken = test;
        breakage(&broken);
        return PxSimpleTestFile::toXml(broken);
    });
    // The hook applies to every later write, so it has to be taken back even when a check below
    // fails and returns early; otherwise the following tests would write broken files.
    const auto restore = qScopeGuard([] { PxSimpleTestFile::setWriter(nullptr); });
    PxMessageCollector messages;
    dlg.setResult(-1);
    click(&dlg, "okBtn");
    // Keeps the event loop running and compares again until the message has arrived or the time is
    // up.
    QTRY_COMPARE(messages.shown,
                 QStringList("The test could not be written to the file!\n"
                             "The saved test reads back as something else, so the file was left as it was.\n" + why));
    QCOMPARE(dlg.result(), -1);
    QCOMPARE(readAll(file), before);
    QString direct;
    // The same write without the dialog. The reason comes from the writer, and the dialog only
    // puts its own sentence in front.
    QVERIFY(!PxSimpleTestFile::write(sampleTest(), file, &direct));
    QVERIFY2(direct.endsWith(why), qPrintable(direct));
    // Shows that the hook was the cause: without it the same test is written to the same file.
    PxSimpleTestFile::setWriter(nullptr);
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file, &direct));
}

void tst_PxSimpleTest::editorRefusesEmptyFields()
{
    const QString file = m_tmp.filePath("refused.xml");
    // testNoReaderOpensIsNotWritten() leaves a file of this name, which would make the check for a
    // missing file below fail.
    QFile::remove(file);
    PxScenarioTestDlg dlg(nullptr, file);
    // The description stays empty, and one empty field is enough for OK to be refused with a
    // message.
    child<QLineEdit>(&dlg, "testNameLine")->setText("name only");
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"));
    click(&dlg, "okBtn");
    QVERIFY(driver.handled());
    QVERIFY(!QFile::exists(file));
    // 0 is what a QDialog holds before it is closed, so it was not accepted.
    QCOMPARE(dlg.result(), 0);
}

void tst_PxSimpleTest::editorActsOnTheChosenQuestion()
{
    const QString file = m_tmp.filePath("twins.xml");
    PxScenarioTestDlg dlg(nullptr, file);
    // The first two questions have the same text. An editor that looked a question up by its text
    // would find the first for both, so the row has to decide.
    QVERIFY(dlg.loadTest(dataFile("equaltexts.xml")));
    auto *questions = child<QListWidget>(&dlg, "questionList");
    QCOMPARE(questions->count(), 3);

    // Edit the first of two "Same?" questions: the page shows the first one.
    questions->setCurrentRow(0);
    click(&dlg, "editQuestBtn");
    QCOMPARE(child<QLineEdit>(&dlg, "questNameLine")->text(), QString("first"));
    QCOMPARE(child<QListWidget>(&dlg, "answerList")->count(), 2);
    // Only the name changes, so the two texts stay equal for the next step.
    child<QLineEdit>(&dlg, "questNameLine")->setText("first edited");
    click(&dlg, "okBtn");
    QCOMPARE(dlg.test->questions.at(0).name, QString("first edited"));
    QCOMPARE(dlg.test->questions.at(1).name, QString("second"));

    // Edit the second one and save: the second changes, in place.
    questions->setCurrentRow(1);
    click(&dlg, "editQuestBtn");
    QCOMPARE(child<QLineEdit>(&dlg, "questNameLine")->text(), QString("second"));
    child<QTextEdit>(&dlg, "questTextLine")->setPlainText("Different?");
    click(&dlg, "okBtn");
    QCOMPARE(dlg.test->questions.at(0).text, QString("Same?"));
    QCOMPARE(dlg.test->questions.at(1).text, QString("Different?"));
    // The list row shows the question text, so it has to be renewed along with the record.
    QCOMPARE(questions->item(1)->text(), QString("Different?"));

    // Deleting row 0 deletes the question of row 0.
    questions->setCurrentRow(0);
    click(&dlg, "delQuestBtn");
    QCOMPARE(dlg.test->questions.size(), 2);
    // The former second question has moved up to 0, in the record and in the list alike.
    QCOMPARE(dlg.test->questions.at(0).name, QString("second"));
    QCOMPARE(questions->item(0)->text(), QString("Different?"));
}

void tst_PxSimpleTest::editorActsOnTheChosenAnswer()
{
    PxScenarioTestDlg dlg(nullptr, m_tmp.filePath("answers.xml"));
    QVERIFY(dlg.loadTest(dataFile("equaltexts.xml")));
    child<QListWidget>(&dlg, "questionList")->setCurrentRow(0);
    click(&dlg, "editQuestBtn");
    auto *answers = child<QListWidget>(&dlg, "answerList");

    // Two answers "Yes": the second is the wrong one.
    answers->setCurrentRow(1);
    click(&dlg, "editAnswerBtn");
    // Index 0 means wrong, so the page shows the second "Yes" and not the right one above it.
    QCOMPARE(child<QComboBox>(&dlg, "correctBox")->currentIndex(), 0);
    child<QTextEdit>(&dlg, "answerTextLine")->setPlainText("No");
    click(&dlg, "okBtn");
    // currentQuestion is the working copy on the question page. The answers in dlg.test change
    // only when the question itself is saved, further down.
    QCOMPARE(dlg.currentQuestion.answers.at(0).text, QString("Yes"));
    QCOMPARE(dlg.currentQuestion.answers.at(0).correct, 1);
    QCOMPARE(dlg.currentQuestion.answers.at(1).text, QString("No"));
    QCOMPARE(dlg.currentQuestion.answers.at(1).correct, 0);

    // Turns "No" back into "Yes", so that the delete below meets two equal texts again.
    answers->setCurrentRow(1);
    click(&dlg, "editAnswerBtn");
    child<QTextEdit>(&dlg, "answerTextLine")->setPlainText("Yes");
    click(&dlg, "okBtn");
    answers->setCurrentRow(1);
    click(&dlg, "delAnswerBtn"); // the second "Yes", the wrong one
    QCOMPARE(dlg.currentQuestion.answers.size(), 1);
    // The right answer is the one left, so the row and not the text chose what was deleted.
    QCOMPARE(dlg.currentQuestion.answers.at(0).correct, 1);
    // Saves the question and so carries the working copy over into the test.
    click(&dlg, "okBtn");
    QCOMPARE(dlg.test->questions.at(0).answers.size(), 1);
    QCOMPARE(dlg.test->questions.at(0).answers.at(0).correct, 1);
}

void tst_PxSimpleTest::editorMovesRowsAndRecords()
{
    PxScenarioTestDlg dlg(nullptr, m_tmp.filePath("moves.xml"));
    QVERIFY(dlg.loadTest(dataFile("equaltexts.xml")));
    auto *questions = child<QListWidget>(&dlg, "questionList");
    // Reads the order from the records and not from the list widget; the checks on the row texts
    // cover the other side.
    auto names = [&dlg] {
        QStringList n;
        for (const PxSimpleTestQuestion &q : dlg.test->questions)
            n << q.name;
        return n;
    };
    questions->setCurrentRow(0);
    // Up from the first row and down from the last do nothing; the index must not leave the list.
    click(&dlg, "upQuestBtn");
    QCOMPARE(names(), QStringList({"first", "second", "third"}));
    questions->setCurrentRow(2);
    click(&dlg, "downQuestBtn");
    QCOMPARE(names(), QStringList({"first", "second", "third"}));
    // Row 2 is still current after the refused move, so "third" changes places with "second" and
    // the choice goes along to row 1.
    click(&dlg, "upQuestBtn");
    QCOMPARE(names(), QStringList({"first", "third", "second"}));
    QCOMPARE(questions->currentRow(), 1);
    QCOMPARE(questions->item(1)->text(), QString("Kept kind"));
    questions->setCurrentRow(0);
    // From first, third, second with row 0 chosen, "first" moves down one place and stays chosen
    // at row 1.
    click(&dlg, "downQuestBtn");
    QCOMPARE(names(), QStringList({"third", "first", "second"}));
    QCOMPARE(questions->currentRow(), 1);
}

void tst_PxSimpleTest::editorKeepsLoadedValuesOutsideTheForm()
{
    const QString file = m_tmp.filePath("kept.xml");
    PxScenarioTestDlg dlg(nullptr, file);
    QVERIFY(dlg.loadTest(dataFile("equaltexts.xml")));
    QCOMPARE(child<QSpinBox>(&dlg, "testWeightLine")->value(), 150);
    auto *questions = child<QListWidget>(&dlg, "questionList");
    // The weight box offers 1 to 5, so the 9 has to be added for this question; otherwise saving
    // it unchanged would alter it.
    questions->setCurrentRow(1); // weight 9
    click(&dlg, "editQuestBtn");
    QCOMPARE(child<QComboBox>(&dlg, "questWeightBox")->currentText(), QString("9"));
    click(&dlg, "okBtn");
    questions->setCurrentRow(2); // type 7
    // Saved without touching the kind, so the 7 has to pass through the form unharmed.
    click(&dlg, "editQuestBtn");
    click(&dlg, "okBtn");
    // The second click in a row: the first saved the question and went back to the first page,
    // where the same button writes the file.
    click(&dlg, "okBtn"); // write
    QCOMPARE(dlg.result(), 1);
    PxSimpleTest read;
    QVERIFY(PxSimpleTestFile::read(file, &read));
    QCOMPARE(read.weight, 150);
    QCOMPARE(read.questions.at(1).weight, 9);
    QCOMPARE(read.questions.at(2).type, 7);
    QCOMPARE(read.questions.at(2).weight, 3);

    // The weight box offers 1 to 5 again for the next question.
    click(&dlg, "addQuestBtn");
    // The added 9 has to be taken out again, or the box would show six entries.
    QCOMPARE(child<QComboBox>(&dlg, "questWeightBox")->count(), 5);
}

void tst_PxSimpleTest::editorLoadReplacesQuestions()
{
    PxScenarioTestDlg dlg(nullptr, m_tmp.filePath("replaced.xml"));
    QVERIFY(dlg.loadTest(dataFile("equaltexts.xml")));
    const QString other = m_tmp.filePath("other.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), other));
    // Both files hold three questions, so a load that appended instead of replacing would leave
    // six.
    QVERIFY(dlg.loadTest(other));
    QCOMPARE(flatten(*dlg.test), flatten(sampleTest()));
    QCOMPARE(child<QListWidget>(&dlg, "questionList")->count(), 3);
    QCOMPARE(child<QListWidget>(&dlg, "questionList")->item(0)->text(), QString("Capital of France?"));
    // A failed load keeps the test that was there, so a wrong file name costs no work.
    QVERIFY(!dlg.loadTest(m_tmp.filePath("absent.xml")));
    QCOMPARE(flatten(*dlg.test), flatten(sampleTest()));
    // Adding after a load starts from an empty question page.
    click(&dlg, "addQuestBtn");
    QVERIFY(child<QLineEdit>(&dlg, "questNameLine")->text().isEmpty());
    QCOMPARE(child<QListWidget>(&dlg, "answerList")->count(), 0);
}

void tst_PxSimpleTest::editorTypedQuestionTakesOneAnswer()
{
    PxScenarioTestDlg dlg(nullptr, m_tmp.filePath("typed.xml"));
    click(&dlg, "addQuestBtn");
    fillQuestionPage(&dlg, "q", "Capital?", 2, 0);
    click(&dlg, "addAnswerBtn");
    auto *correct = child<QComboBox>(&dlg, "correctBox");
    // A typed answer is the expected text itself, so it is set to right and the box locked.
    QCOMPARE(correct->currentIndex(), 1);
    QVERIFY(!correct->isEnabled());
    child<QTextEdit>(&dlg, "answerTextLine")->setPlainText("Paris");
    click(&dlg, "okBtn");
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"));
    // The second answer is refused at the button: the message is told and the dialog stays on the
    // question page, index 1.
    click(&dlg, "addAnswerBtn");
    QVERIFY(driver.handled());
    QCOMPARE(child<QStackedWidget>(&dlg, "stackedWidget")->currentIndex(), 1);
    QCOMPARE(dlg.currentQuestion.answers.size(), 1);
    QCOMPARE(dlg.currentQuestion.answers.at(0).correct, 1);
}

void tst_PxSimpleTest::editorTypeSwitchAsksBeforeDroppingAnswers()
{
    PxScenarioTestDlg dlg(nullptr, m_tmp.filePath("switch.xml"));
    click(&dlg, "addQuestBtn");
    fillQuestionPage(&dlg, "q", "Pick", 0, 0);
    addAnswerThroughPage(&dlg, "a", 1);
    addAnswerThroughPage(&dlg, "b", 0);
    auto *type = child<QComboBox>(&dlg, "questTypeBox");
    {
        // Each driver lives in its own block, so the one that says no is gone before the one that
        // says yes is set up.
        PxModalDriver driver;
        driver.clickButton(QStringLiteral("PxAcceptDlg"), QStringLiteral("noBtn"));
        // The question is asked inside this call, so type already holds the old or the new kind
        // when it returns.
        type->setCurrentIndex(2);
        QVERIFY(driver.handled());
    }
    // Saying no puts the old kind back and keeps the answers; saying yes below drops both of them.
    QCOMPARE(type->currentIndex(), 0);
    QCOMPARE(child<QListWidget>(&dlg, "answerList")->count(), 2);
    {
        PxModalDriver driver;
        driver.clickButton(QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn"));
        type->setCurrentIndex(2);
        QVERIFY(driver.handled());
    }
    QCOMPARE(type->currentIndex(), 2);
    QCOMPARE(child<QListWidget>(&dlg, "answerList")->count(), 0);
    QVERIFY(dlg.currentQuestion.answers.isEmpty());
}

// For choice questions the response has one character per answer, '1' for ticked; for typed ones
// it is the text. The question has weight 3, so the marks are 3 or 0, with no part marks.
void tst_PxSimpleTest::playerScores_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("response");
    QTest::addColumn<int>("earned");
    QTest::addColumn<int>("available");
    const QStringList single{"A:0", "B:1", "C:0"};
    const QStringList multi{"A:1", "B:0", "C:1"};
    QTest::newRow("single, none") << 0 << single << "" << 0 << 3;
    QTest::newRow("single, right") << 0 << single << "010" << 3 << 3;
    QTest::newRow("single, wrong") << 0 << single << "100" << 0 << 3;
    // With several right answers in a single choice, any one of them earns the full weight.
    QTest::newRow("single, two right, second chosen") << 0 << QStringList{"A:1", "B:1"} << "01" << 3 << 3;
    QTest::newRow("single, no right answer") << 0 << QStringList{"A:0", "B:0"} << "10" << 0 << 3;
    QTest::newRow("multi, none") << 1 << multi << "" << 0 << 3;
    QTest::newRow("multi, right set") << 1 << multi << "101" << 3 << 3;
    // Ticking everything includes the wrong B, so it earns nothing: the ticked set has to equal
    // the right set.
    QTest::newRow("multi, all ticked") << 1 << multi << "111" << 0 << 3;
    QTest::newRow("multi, partially right") << 1 << multi << "100" << 0 << 3;
    QTest::newRow("multi, wrong only") << 1 << multi << "010" << 0 << 3;
    // The ticks match the right set, which is empty, but that earns no marks; the 3 still count as
    // available.
    QTest::newRow("multi, no right answer, none ticked") << 1 << QStringList{"A:0", "B:0"} << "" << 0 << 3;
    QTest::newRow("typed, exact") << 2 << QStringList{"Paris:1"} << "Paris" << 3 << 3;
    // Upper and lower case don't matter for a typed answer, but a blank at the end does.
    QTest::newRow("typed, lower case") << 2 << QStringList{"Paris:1"} << "paris" << 3 << 3;
    QTest::newRow("typed, upper case") << 2 << QStringList{"Paris:1"} << "PARIS" << 3 << 3;
    QTest::newRow("typed, trailing space") << 2 << QStringList{"Paris:1"} << "Paris " << 0 << 3;
    QTest::newRow("typed, empty") << 2 << QStringList{"Paris:1"} << "" << 0 << 3;
    // An empty field doesn't match an empty expected text, so leaving the field alone can't score.
    QTest::newRow("typed, empty expected text") << 2 << QStringList{":1"} << "" << 0 << 3;
    QTest::newRow("typed, two fields both right") << 2 << QStringList{"x:1", "x:1"} << "x" << 3 << 3;
    // A question of another kind can't be answered, so its weight isn't counted as available
    // either. The same goes for a choice without answers.
    QTest::newRow("other kind") << 7 << single << "010" << 0 << 0;
    QTest::newRow("single without answers") << 0 << QStringList() << "" << 0 << 0;
}

void tst_PxSimpleTest::playerScores()
{
    QFETCH(int, type);
    QFETCH(QStringList, answers);
    QFETCH(QString, response);
    QFETCH(int, earned);
    QFETCH(int, available);
    const QString file = m_tmp.filePath("score.xml");
    writeText(file, oneQuestion(type, answers));
    PxTestPlayerWidget player;
    QVERIFY(player.loadTest(file));
    // The only question is page 1. Fetching it also fills it, so the widgets respond() needs are
    // there.
    PxTestPlayerQuestionWidget *p = page(player, 1);
    QVERIFY(p);
    respond(p, response);
    // respond() typed into the first field only, and all fields have to be right for the marks.
    if (type == 2 && answers.size() == 2) // every field holds the answer
        for (QLineEdit *field : p->lineEdits)
            field->setText(response);
    player.finishTest();
    QCOMPARE(player.summMark(), earned);
    QCOMPARE(player.maxMark(), available);
    QCOMPARE(player.isPassed(), true); // pass mark 0
}

// Each weight is above the 16-bit range and the sum of 140000 even more so. A narrower type
// anywhere on the way would change the marks.
void tst_PxSimpleTest::playerSumsAreOrdinaryInts()
{
    const QString file = m_tmp.filePath("big.xml");
    writeText(file, "<Test weight=\"140000\"><Questions>"
                    "<Question type=\"0\" weight=\"70000\"><Answer correct=\"1\">a</Answer></Question>"
                    "<Question type=\"0\" weight=\"70000\"><Answer correct=\"1\">a</Answer></Question>"
                    "</Questions></Test>");
    PxTestPlayerWidget player;
    QVERIFY(player.loadTest(file));
    respond(page(player, 1), "1");
    respond(page(player, 2), "1");
    player.finishTest();
    QCOMPARE(player.weight(), 140000);
    QCOMPARE(player.summMark(), 140000);
    QCOMPARE(player.maxMark(), 140000);
    QVERIFY(player.isPassed());
    respond(page(player, 2), "0");
    // Qt doesn't let the checked button of an exclusive group be unchecked, so exclusiveness is
    // turned off first. The respond() call above, with '0', ticks and unticks nothing.
    page(player, 2)->radioButtons.first()->setAutoExclusive(false);
    page(player, 2)->radioButtons.first()->setChecked(false);
    // Finishing again counts from zero: one right answer gives 70000, and nothing is added to the
    // earlier 140000. That is below the pass mark.
    player.finishTest();
    QCOMPARE(player.summMark(), 70000);
    QVERIFY(!player.isPassed());
}

// Weights at the int limit add up beyond it: the sums stay at the limit, never wrap.
void tst_PxSimpleTest::playerSumsStayInRange()
{
    // 2147483647 is the largest int. Twice that would wrap to -2 and fail the test, where the
    // limit itself still meets the pass mark.
    const QString file = m_tmp.filePath("limit.xml");
    writeText(file, "<Test weight=\"2147483647\"><Questions>"
                    "<Question type=\"0\" weight=\"2147483647\"><Answer correct=\"1\">a</Answer></Question>"
                    "<Question type=\"0\" weight=\"2147483647\"><Answer correct=\"1\">a</Answer></Question>"
                    "</Questions></Test>");
    PxTestPlayerWidget player;
    QVERIFY(player.loadTest(file));
    respond(page(player, 1), "1");
    respond(page(player, 2), "1");
    player.finishTest();
    QCOMPARE(player.summMark(), std::numeric_limits<int>::max());
    QCOMPARE(player.maxMark(), std::numeric_limits<int>::max());
    QVERIFY(player.isPassed());
}

// Answer widgets are made when their page is first reached, before it shows.
void tst_PxSimpleTest::pagesAreFilledWhenReached()
{
    const QString file = m_tmp.filePath("lazy.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    PxTestPlayerWidget player;
    player.resize(1000, 700);
    player.show();
    QVERIFY(player.loadTest(file));
    // One opening page and three question pages: the pages exist after loading, only their answer
    // widgets don't.
    QCOMPARE(player.getStackedWidget()->count(), 4);
    QVERIFY(player.findChildren<QRadioButton *>().isEmpty());
    QVERIFY(player.findChildren<QCheckBox *>().isEmpty());
    QVERIFY(player.findChildren<QLineEdit *>().isEmpty());
    player.nextQuestion();
    auto *first = qobject_cast<PxTestPlayerQuestionWidget *>(player.getStackedWidget()->currentWidget());
    QVERIFY(first && first->filled);
    QCOMPARE(first->radioButtons.size(), 2);
    // Only the page reached is filled; the one after it has to stay empty until its turn.
    QVERIFY(!qobject_cast<PxTestPlayerQuestionWidget *>(player.getStackedWidget()->widget(2))->filled);
    player.nextQuestion();
    player.nextQuestion();
    QCOMPARE(qobject_cast<PxTestPlayerQuestionWidget *>(player.getStackedWidget()->currentWidget())->lineEdits.size(), 1);
}

// Finishing without reaching a page scores as reaching it and leaving it alone: the same
// marks and the same total, for every kind of question, with and without answers.
void tst_PxSimpleTest::unreachedPagesScoreAsLeftAlone()
{
    // Adds the cases where the total is easy to get wrong: no right answer, no answers, another
    // kind, an empty expected text and a negative weight.
    PxSimpleTest test = sampleTest();
    test.questions.append({"q4", "No right answer", 4, 1, {{"a", 0}, {"b", 0}}});
    test.questions.append({"q5", "No answers", 6, 0, {}});
    test.questions.append({"q6", "Other kind", 7, 5, {{"a", 1}}});
    test.questions.append({"q7", "Empty field", 3, 2, {{"", 1}}});
    test.questions.append({"q8", "Negative", -2, 0, {{"a", 1}}});
    const QString file = m_tmp.filePath("unreached.xml");
    QVERIFY(PxSimpleTestFile::write(test, file));
    QList<QList<int>> marks;
    // From no question reached to all eight, with two steps between that mix filled and unfilled
    // pages.
    for (int reached : {0, 1, 4, 8}) {
        PxTestPlayerWidget player;
        QVERIFY(player.loadTest(file));
        for (int i = 1; i <= reached; ++i)
            player.nextQuestion();
        player.finishTest();
        marks << QList<int>{player.summMark(), player.maxMark(), int(player.isPassed())};
    }
    // The last entry comes from the run that reached every page, so it serves as the measure for
    // the others.
    for (const QList<int> &mark : marks)
        QCOMPARE(mark, marks.last());
    // The total is 15. The questions without answers (6) and of another kind (7) don't count, and
    // the negative weight goes in as 0.
    QCOMPARE(marks.first().at(1), 2 + 5 + 1 + 4 + 3 + 0);
}

void tst_PxSimpleTest::playerSecondLoadReplacesFirst()
{
    const QString first = m_tmp.filePath("first.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), first));
    const QString second = m_tmp.filePath("second.xml");
    // One question of weight 2, so pages or marks left from the first test would show in the
    // counts below.
    writeText(second, oneQuestion(0, {"A:1"}, 2));
    PxTestPlayerWidget player;
    QVERIFY(player.loadTest(first));
    QCOMPARE(player.getStackedWidget()->count(), 4);
    QVERIFY(player.loadTest(second));
    QCOMPARE(player.getStackedWidget()->count(), 2);
    // The player returns to the opening page with each load.
    QCOMPARE(player.getStackedWidget()->currentIndex(), 0);
    player.finishTest();
    QCOMPARE(player.maxMark(), 2);
}

void tst_PxSimpleTest::playerUnreadableFileIsNotPassed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not XML") << QByteArray("garbage");
}

void tst_PxSimpleTest::playerUnreadableFileIsNotPassed()
{
    QFETCH(QByteArray, content);
    const QString file = m_tmp.filePath("bad.xml");
    writeText(file, content);
    PxTestPlayerWidget player;
    QVERIFY(!player.loadTest(file));
    // Finishing after a failed load gives 0 of 0 marks. That must not count as passed, though 0
    // would meet a pass mark of 0.
    player.finishTest();
    QCOMPARE(player.summMark(), 0);
    QCOMPARE(player.maxMark(), 0);
    QVERIFY(!player.isPassed());

    // A readable test without questions and pass mark 0 is passed.
    writeText(file, "<Test weight=\"0\"/>");
    // The same player takes a good file after the bad one, so the failure doesn't stick to it.
    QVERIFY(player.loadTest(file));
    player.finishTest();
    QVERIFY(player.isPassed());
}

void tst_PxSimpleTest::playerPageHoldsWidgetsOfItsKind()
{
    PxTestPlayerQuestionWidget fresh;
    // 3 lies outside the known kinds 0 to 2, so a page that was not set up can't be taken for a
    // question of one of them.
    QCOMPARE(fresh.questionType, 3);
    QCOMPARE(fresh.weight, 0);
    // Empty but not null: a page without an expected text still has a string of its own.
    QVERIFY(!fresh.expectedText.isNull());
    QVERIFY(fresh.expectedText.isEmpty());
    QCOMPARE(fresh.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(fresh.widget(), fresh.contentWidget);

    const QString file = m_tmp.filePath("kinds.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    PxTestPlayerWidget player;
    QVERIFY(player.loadTest(file));
    QCOMPARE(page(player, 1)->radioButtons.size(), 2);
    // One flag for each answer in the order of the buttons, so the same index serves both lists.
    QCOMPARE(page(player, 1)->correctFlags, QList<bool>({true, false}));
    QCOMPARE(page(player, 2)->checkBoxes.size(), 3);
    QCOMPARE(page(player, 3)->lineEdits.size(), 1);
    QCOMPARE(page(player, 3)->expectedText, QString("true"));
    QCOMPARE(page(player, 3)->objectName(), QString("questPage"));
    // A QPointer turns null when its object is deleted. It is read right after deletePages(),
    // without an event loop in between, so the widgets have to be deleted at once.
    QPointer<QRadioButton> radio = page(player, 1)->radioButtons.first();
    player.deletePages();
    // The opening page stays; only the question pages go.
    QCOMPARE(player.getStackedWidget()->count(), 1);
    QVERIFY(radio.isNull());
}

void tst_PxSimpleTest::playerDialogPagesAndFinish()
{
    const QString file = m_tmp.filePath("play.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    PxTestPlayerDlg dlg;
    dlg.loadFromFile(file);
    auto *prev = child<QToolButton>(&dlg, "prevBtn");
    auto *next = child<QToolButton>(&dlg, "nextBtn");
    auto *progress = child<QProgressBar>(&dlg, "progressBar");
    // On the opening page there is nothing to go back to. The dialog isn't shown yet, so
    // isHidden() is asked and not isVisible().
    QVERIFY(prev->isHidden());
    QVERIFY(!next->isHidden());

    QStringList seen;
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxTestPlayerDlg"), [&](QWidget *d) {
        auto *player = d->findChild<PxTestPlayerWidget *>();
        for (int i = 0; i < 3; ++i) {
            next->click();
            // Each entry is progress value, maximum, previous hidden and next hidden; "3:3:0:1" is
            // the last question, where only the way back is left.
            seen << QString("%1:%2:%3:%4").arg(progress->value()).arg(progress->maximum())
                        .arg(prev->isHidden()).arg(next->isHidden());
        }
        // All pages are filled by now, so page() returns them without moving the player, which
        // stays on the last question.
        respond(page(*player, 1), "10");  // right: 2 points
        respond(page(*player, 2), "101"); // right: 5 points
        // The expected text is "true"; the capitals show that case is ignored here too.
        page(*player, 3)->lineEdits.first()->setText("TRUE"); // 1 point
        // Goes from question 3 back to 2, where both buttons show again: "2:0:0".
        prev->click();
        seen << QString("%1:%2:%3").arg(progress->value()).arg(prev->isHidden()).arg(next->isHidden());
        child<QPushButton>(d, "okBtn")->click();
    });
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(seen, QStringList({"1:3:0:0", "2:3:0:0", "3:3:0:1", "2:0:0"}));
    QVERIFY(dlg.isPassed());
    QCOMPARE(dlg.weight(), 4);
    // 2 + 5 + 1 = 8 points, above the pass mark of 4.
    QCOMPARE(dlg.getMark(), QString("You scored 8 of 8 points!"));
}

void tst_PxSimpleTest::answerRowsOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("previewShown");
    QTest::newRow("radio, no picture") << 0 << QString() << "QRadioButton" << false;
    QTest::newRow("check box with picture") << 1 << "pic.png" << "QCheckBox" << true;
    // A typed answer shows no picture even when one is named, unlike the check box row above.
    QTest::newRow("typed") << 2 << "pic.png" << "QLineEdit" << false;
}

void tst_PxSimpleTest::answerRowsOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, resource);
    QFETCH(QString, button);
    QFETCH(bool, previewShown);
    PxTestPlayerWidgetItem item(7, kind, resource);
    item.setText("answer");
    item.setResourceContainer();
    // isVisible() below is true only for a widget whose parents are shown, so the row has to be
    // shown first.
    item.show();
    QWidget *input = nullptr;
    // The input is found by class name, as its type differs from row to row; inherits() accepts
    // derived classes too.
    for (QWidget *w : item.findChildren<QWidget *>())
        if (w->inherits(button.toLatin1()))
            input = w;
    QVERIFY(input);
    auto *preview = item.findChild<QGraphicsView *>();
    // A row without any preview widget counts the same as one whose preview is hidden.
    QCOMPARE(preview && preview->isVisible(), previewShown);
}

void tst_PxSimpleTest::playerDialogCloseScoresNothing()
{
    const QString file = m_tmp.filePath("close.xml");
    // With no questions and pass mark 0 this test would pass as soon as it was finished, so not
    // being passed shows that closing doesn't finish it.
    writeText(file, "<Test weight=\"0\"/>");
    PxTestPlayerDlg dlg;
    dlg.loadFromFile(file);
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxTestPlayerDlg"), QStringLiteral("closeBtn"));
    QCOMPARE(dlg.exec(), 0);
    QVERIFY(!dlg.isPassed());
}

void tst_PxSimpleTest::screenshots()
{
    // Pictures are made only on request. The folder has to exist, since save() doesn't create it.
    const QString dir = qEnvironmentVariable("PX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("PX_SCREENSHOT_DIR not set");
    PxScenarioTestDlg editor(nullptr, m_tmp.filePath("shot.xml"));
    QVERIFY(editor.loadTest(dataFile("equaltexts.xml")));
    editor.show();
    QVERIFY(editor.grab().save(dir + "/simpletest_editor.png"));
    child<QListWidget>(&editor, "questionList")->setCurrentRow(0);
    click(&editor, "editQuestBtn");
    QVERIFY(editor.grab().save(dir + "/simpletest_question.png"));
    child<QListWidget>(&editor, "answerList")->setCurrentRow(0);
    click(&editor, "editAnswerBtn");
    QVERIFY(editor.grab().save(dir + "/simpletest_answer.png"));

    const QString file = m_tmp.filePath("shotplay.xml");
    QVERIFY(PxSimpleTestFile::write(sampleTest(), file));
    PxTestPlayerDlg player;
    player.loadFromFile(file);
    player.show();
    QVERIFY(player.grab().save(dir + "/simpletest_player_start.png"));
    // Two steps from the opening page lead to the multiple choice question, and one more below
    // leads to the typed one.
    click(&player, "nextBtn");
    click(&player, "nextBtn");
    QVERIFY(player.grab().save(dir + "/simpletest_player_question.png"));
    click(&player, "nextBtn");
    QVERIFY(player.grab().save(dir + "/simpletest_player_typed.png"));
}

// The moc code included below needs only the class declaration, so a slot may still be defined
// after it, as the last one is.
QTEST_MAIN(tst_PxSimpleTest)
#include "tst_pxsimpletest.moc"

// A soft line break (U+000B) in a text is written as a line break and the other
// characters XML can't hold are left out, so the file opens again.
void tst_PxSimpleTest::unholdableCharactersAreNotWritten()
{
    const QString file = m_tmp.filePath("unholdable.xml");
    PxSimpleTest test = sampleTest();
    // U+000B becomes a line break, while U+0001 and U+FFFF vanish, so "one", "two" and the three
    // characters read back as two lines with nothing after them.
    test.description = QString("one") + QChar(0x0B) + "two" + QChar(0x01) + QChar(0xFFFF);
    // Succeeds although the file holds another text than the test in memory: the comparison inside
    // write() has to allow for these replacements.
    QVERIFY(PxSimpleTestFile::write(test, file));
    PxSimpleTest read;
    QVERIFY(PxSimpleTestFile::read(file, &read));
    QCOMPARE(read.description, QString("one\ntwo"));
}
