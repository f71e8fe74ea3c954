/*
 * Writes quiz tests to XML and reads them back, checking that both directions agree on every
 * setting, answer and media file compared here. One test object goes through most cases: it is
 * built in memory or as raw XML, passed to the writer or reader in a temporary folder, and
 * compared as a document tree or field by field. Answers exist in two states, records deferred by
 * the reader and widgets built from them, and the helpers at the top let a check cover either.
 * Further cases feed damaged, oversized or boundary-sized files to the reader, and formatted texts
 * naming pictures and style sheets to the writer. Questions have no parent object, so each case
 * releases them itself, through the reader's deleteTest or with qDeleteAll.
 */
#include <QCryptographicHash>
#include <QDomDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "pxanswermultyitem.h"
#include "pxanswernumberitem.h"
#include "pxanswersingleitem.h"
#include "pxanswertextitem.h"
#include "pxansweryesnoitem.h"
#include "pxquestionessayitem.h"
#include "pxquestionmultyitem.h"
#include "pxquestionnumberitem.h"
#include "pxquestionsingleitem.h"
#include "pxquestiontextitem.h"
#include "pxquestionyesnoitem.h"
#include "pxquizsmithfiles.h"
#include "pxtestitem.h"
#include "pxtestxmlreader.h"
#include "pxtestxmlwriter.h"
#include "pxisolatedrun.h"
#include "pxpeakmemory.h"
#include "pxtextpictures.h"
#include "pxlargetestfiles.h"
#include "pxtestlimits.h"
#include "quizsmithtesthelpers.h"

namespace {
// The build has to define PX_TEST_DATA_DIR as a quoted string, because QStringLiteral accepts
// nothing but a literal.
const QString kData = QStringLiteral(PX_TEST_DATA_DIR);

// Replaces whatever the file held. The parent folder has to exist already, since opening a file
// does not create folders; a failed open or a short write gives false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file's SHA-256, read a block at a time; empty when it cannot be read.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the device to its end and returns false on a read error, which takes the same
    // way out as a failed open.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// A file that cannot be opened or parsed gives a document without the expected content instead of
// an error, so it is the caller's comparison that shows it.
QDomDocument parse(const QString &path)
{
    QDomDocument doc;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        doc.setContent(&file);
    return doc;
}

// Flattened to a list of strings, so that QCOMPARE can name the index of the first difference
// between two documents.
QStringList tree(const QDomDocument &doc)
{
    return QuizsmithTest::xmlTree(doc);
}

// A question's answers as the file keeps them, whether still as read or built.
QList<PxAnswerRecord> answersOf(const PxAbstractQuestion *question)
{
    // Building moves the answers from the deferred records to the widget list, so joining the two
    // lists gives the full set in either state. Widgets are turned back into records by the
    // writer's own conversion, which makes the two states comparable.
    QList<PxAnswerRecord> records = question->deferredAnswers();
    for (const PxAbstractAnswer *answer : question->answers)
        records.append(PxTestXmlWriter::recordOf(answer));
    return records;
}



// What a test file keeps of a question's answers, one line each.
QStringList summaries(const PxAbstractQuestion *question)
{
    QStringList lines;
    for (const PxAnswerRecord &a : answersOf(question)) {
        // The length is that of the text the writer would store for this question type, not of the
        // record's own text. A number answer of -999999 thus gives length=7, its digits and sign.
        // The checked flag is a bool and prints as 0 or 1.
        lines << QStringLiteral("%1 length=%2 score=%3 digit=%4 checked=%5")
                         .arg(a.number).arg(PxTestXmlWriter::answerText(question->type, a).size())
                         .arg(a.scoreValue).arg(a.digit).arg(a.checked);
    }
    return lines;
}

// After this, checks may index into each question's answers; until then a test just read keeps
// them as deferred records and that list is empty.
void buildAllAnswers(PxTestItem *test)
{
    for (PxAbstractQuestion *question : test->questions)
        PxTestXmlReader::buildAnswers(question);
}

// Points a read test's media back at the files of folder, to write it again.
void mediaFrom(PxTestItem *test, const QString &folder)
{
    // Only the file name survives: "/final/pic.png" becomes folder + "/pic.png". An empty path
    // means no picture and has to stay empty, or it would turn into the folder itself.
    const auto inFolder = [&](const QString &path) {
        return path.isEmpty() ? path : folder + "/" + QFileInfo(path).fileName();
    };
    for (PxAbstractQuestion *q : test->questions) {
        q->setPicturePath(inFolder(q->picturePath));
        q->setObjectPath(inFolder(q->objectPath));
        // The records are taken out, changed and handed back, so the question ends in the state it
        // was in: still deferred, or with nothing deferred and the widgets below carrying the
        // paths.
        QList<PxAnswerRecord> deferred = q->takeDeferredAnswers();
        for (PxAnswerRecord &record : deferred)
            record.picturePath = inFolder(record.picturePath);
        q->deferAnswers(deferred);
        for (PxAbstractAnswer *a : q->answers)
            a->setPicturePath(inFolder(a->picturePath));
    }
}

// Appends a new question of type Q and returns it for further setup. It is made without a parent,
// so it lives until deleteTest or qDeleteAll releases it.
template<typename Q>
Q *addQuestion(PxTestItem *test, const QString &text)
{
    auto *question = new Q(nullptr);
    question->setName(text);
    // Numbers start at 1, and the size is taken before the append: the first question sees 0 and
    // gets 1. Numbering after the append would start at 2.
    question->setNumber(test->questions.size() + 1);
    test->questions.append(question);
    return question;
}
}

// Qt Test runs the private slots in the order declared, and calls a slot once for each row that
// its namesake ending in _data adds. Such a slot has to keep its exact name, and the columns it
// adds have to match the QFETCH names and types in the test.
class tst_PxTestXml : public QObject
{
    Q_OBJECT
private slots:
    void everyKindWritesAsTheFormatSays();
    void writtenTestReadsBackEqual_data();
    void writtenTestReadsBackEqual();
    void sparseFileTakesTheDefaults();
    void textMarksReadAndWrittenBack_data();
    void textMarksReadAndWrittenBack();
    void answersReadAsTheirWidgetsShowThem_data();
    void answersReadAsTheirWidgetsShowThem();
    void notificationsReadAsTheirLinesShowThem();
    void malformedFiles_data();
    void malformedFiles();
    void hostileFilesFailQuickly_data();
    void hostileFilesFailQuickly();
    void largestTestsStillLoad_data();
    void largestTestsStillLoad();
    void targetName_data();
    void targetName();
    void suffixRule_data();
    void suffixRule();
    void unwritableTargetFails();
    void filesTheTextsShowAreKept_data();
    void filesTheTextsShowAreKept();
    void styleSheetsAreReadWithinABound_data();
    void styleSheetsAreReadWithinABound();

private:
    // Declared outside the slots section, or Qt Test would take it for a test. The caller owns the
    // result and passes it to PxTestXmlReader::deleteTest.
    PxTestItem *buildAllKinds(const QString &mediaRoot);
};

// Fills a test with seven questions that between them use each question class included here, plus
// one question without answers. The checks on the written and reread file depend on these exact
// values and on their order, so a change here has to be carried into those checks and into
// all_kinds/expected.xml.
PxTestItem *tst_PxTestXml::buildAllKinds(const QString &mediaRoot)
{
    QDir().mkpath(mediaRoot + "/a");
    QDir().mkpath(mediaRoot + "/b");
    // Two different files share the name pic.png. Saved into one folder they would overwrite each
    // other, so the writer has to rename one, and their contents tell which one it was.
    writeFile(mediaRoot + "/a/pic.png", "first picture");
    writeFile(mediaRoot + "/b/pic.png", "second picture");
    // A file name without a dot shows that copying does not depend on a suffix.
    writeFile(mediaRoot + "/noext", "object without suffix");

    auto *test = new PxTestItem;
    test->setName(QStringLiteral("All & kinds"));
    // The ampersand, angle brackets and quotes have to be escaped in XML and come back as the same
    // characters.
    test->setDescription(QStringLiteral("Fractions <basic> \"quoted\""));
    test->setQuestionary(false);
    test->isTimeLimited = true;
    test->setEndPointAddress(QStringLiteral("http://lms.example/report"));
    test->setElapsedTime(600);
    test->setShufling(true);
    test->setTries(2);
    test->setAccuracy(75);

    auto *single = addQuestion<PxQuestionSingleItem>(test, "Pick the second");
    single->rightNotification = "Right!";
    single->wrongNotification = "Wrong!";
    single->setScore(2);
    single->setPicturePath(mediaRoot + "/a/pic.png");
    QuizsmithTest::addAnswer<PxAnswerSingleItem>(single, "one");
    // The checked answer is the second, which reads back as correctAnswer 2: the answers count
    // from 1.
    QuizsmithTest::addAnswer<PxAnswerSingleItem>(single, "two")->checked = true;
    // Clashes with the question's own pic.png. The question's picture keeps the plain name and
    // this one gets the generated name.
    single->answers.at(1)->setPicturePath(mediaRoot + "/b/pic.png");
    QuizsmithTest::addAnswer<PxAnswerSingleItem>(single, "three");

    auto *multy = addQuestion<PxQuestionMultyItem>(test, "Pick many");
    multy->setShufling(true);
    multy->setScore(5);
    multy->setPassingScore(-3);
    // The scores cover a positive, a zero and a negative value, and read back as the list 3, 0,
    // -2, 0: one entry more than there are answers, filled with 0.
    QuizsmithTest::addAnswer<PxAnswerMultyItem>(multy, "a")->setScoreValue(3);
    QuizsmithTest::addAnswer<PxAnswerMultyItem>(multy, "b")->setScoreValue(0);
    QuizsmithTest::addAnswer<PxAnswerMultyItem>(multy, "c")->setScoreValue(-2);

    auto *number = addQuestion<PxQuestionNumberItem>(test, "How many?");
    QuizsmithTest::addAnswer<PxAnswerNumberItem>(number, QString())->setDigit(5);
    QuizsmithTest::addAnswer<PxAnswerNumberItem>(number, QString())->setDigit(7);

    auto *text = addQuestion<PxQuestionTextItem>(test, "Name a pet");
    QuizsmithTest::addAnswer<PxAnswerTextItem>(text, "cat");
    QuizsmithTest::addAnswer<PxAnswerTextItem>(text, "dog");

    auto *yesNo = addQuestion<PxQuestionYesNoItem>(test, "Is it?");
    // The text is left empty and the caption is set instead; the reader returns the caption as the
    // record's text, which is where "No" is looked for later.
    QuizsmithTest::addAnswer<PxAnswerYesNoItem>(yesNo, QString())->setLabel("Yes");
    auto *no = QuizsmithTest::addAnswer<PxAnswerYesNoItem>(yesNo, QString());
    no->setLabel("No");
    no->checked = true;

    auto *essay = addQuestion<PxQuestionEssayItem>(test, "Write about it");
    essay->setScore(4);
    essay->setObjectPath(mediaRoot + "/noext");

    // A question with an empty answer list has to be written and read back too; it is the seventh.
    addQuestion<PxQuestionSingleItem>(test, "No answers yet");
    return test;
}

void tst_PxTestXml::everyKindWritesAsTheFormatSays()
{
    QTemporaryDir dir;
    // The media lie outside the work folder, so any picture or object found in work was put there
    // by the writer.
    PxTestItem *test = buildAllKinds(dir.path() + "/media");
    const QString work = dir.path() + "/work";
    QVERIFY(QDir().mkpath(work));
    QVERIFY(PxTestXmlWriter::write(test, work + "/test.xml"));
    // Released before the checks that follow, because a failing QVERIFY or QCOMPARE returns from
    // the function at once and would skip a later release.
    PxTestXmlReader::deleteTest(test);

    QFile file(work + "/test.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Checked on the raw bytes: the document type has to be the very first thing in the file, with
    // no XML declaration before it or anywhere else.
    QVERIFY(bytes.startsWith("<!DOCTYPE PlurexProject>"));
    QVERIFY(!bytes.contains("<?xml"));
    QCOMPARE(tree(parse(work + "/test.xml")), tree(parse(kData + "/all_kinds/expected.xml")));

    QStringList files = QDir(work).entryList(QDir::Files);
    // Four files: the test, the object without suffix, the picture that kept its name and the
    // picture that was renamed.
    QCOMPARE(files.size(), 4);
    QVERIFY(files.contains("pic.png") && files.contains("noext") && files.contains("test.xml"));
    // With the three known names gone exactly one is left, so first() below has something to
    // return.
    files.removeAll("pic.png");
    files.removeAll("noext");
    files.removeAll("test.xml");
    // The renamed picture is called by 32 lowercase hexadecimal digits and keeps its suffix.
    QVERIFY2(QRegularExpression("^[0-9a-f]{32}\\.png$").match(files.first()).hasMatch(), qPrintable(files.first()));
    QFile second(work + "/" + files.first());
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), QByteArray("second picture"));
}

// A test is read with its answers as records, built into widgets when a question is
// shown: either way the answers are the ones written, and are written back the same.
void tst_PxTestXml::writtenTestReadsBackEqual_data()
{
    QTest::addColumn<bool>("built");
    QTest::newRow("answers as read") << false;
    QTest::newRow("answers built") << true;
}

void tst_PxTestXml::writtenTestReadsBackEqual()
{
    QFETCH(bool, built);
    QTemporaryDir dir;
    PxTestItem *test = buildAllKinds(dir.path() + "/media");
    const QString work = dir.path() + "/work";
    QDir().mkpath(work);
    QVERIFY(PxTestXmlWriter::write(test, work + "/test.xml"));
    PxTestXmlReader::deleteTest(test);

    PxTestItem *read = nullptr;
    // The files are read from work while the media paths are made to point into "/final", a folder
    // that need not exist. This is how a test can be read in one place and used from another.
    QCOMPARE(PxTestXmlReader::read(work, "/final", &read), PxTestXmlReader::Ok);
    if (built)
        buildAllAnswers(read);
    QCOMPARE(read->name, QStringLiteral("All & kinds"));
    QCOMPARE(read->description, QStringLiteral("Fractions <basic> \"quoted\""));
    QVERIFY(!read->questionary);
    QVERIFY(read->isTimeLimited && read->shufling);
    QCOMPARE(read->elapsedTime, 600);
    QCOMPARE(int(read->accuracy), 75);
    QCOMPARE(read->questions.size(), 7);
    auto *single = qobject_cast<PxQuestionSingleItem *>(read->questions.at(0));
    QVERIFY(single);
    QCOMPARE(single->correctAnswer, 2);
    QCOMPARE(single->picturePath, QStringLiteral("/final/pic.png"));
    // Pins the two states: no widget exists until the answers are built, and reading alone leaves
    // the list empty.
    QCOMPARE(single->answers.isEmpty(), !built);
    QVERIFY(answersOf(single).at(1).checked && !answersOf(single).at(0).checked);
    // Only the folder is compared, since the name of this picture was generated by the writer.
    QVERIFY(answersOf(single).at(1).picturePath.startsWith("/final/"));
    auto *multy = qobject_cast<PxQuestionMultyItem *>(read->questions.at(1));
    QCOMPARE(multy->scoreList, QList<int>({ 3, 0, -2, 0 }));
    QCOMPARE(multy->passingScore, -3);
    QCOMPARE(answersOf(multy).at(2).scoreValue, -2);
    auto *number = qobject_cast<PxQuestionNumberItem *>(read->questions.at(2));
    // Answers 5 and 7 give a correctList of 7 and 7, while each answer keeps its own digit, as the
    // next check shows for the 5.
    QCOMPARE(number->correctList, QList<int>({ 7, 7 }));
    QCOMPARE(answersOf(number).at(0).digit, 5);
    auto *text = qobject_cast<PxQuestionTextItem *>(read->questions.at(3));
    // Two answers fill a list of three, with an empty string in the place left over.
    QCOMPARE(text->correctList, QStringList({ "cat", "dog", "" }));
    auto *yesNo = qobject_cast<PxQuestionYesNoItem *>(read->questions.at(4));
    QCOMPARE(answersOf(yesNo).at(1).text, QStringLiteral("No"));
    QVERIFY(answersOf(yesNo).at(1).checked);
    auto *essay = read->questions.at(5);
    QCOMPARE(essay->type, 6);
    QCOMPARE(essay->objectPath, QStringLiteral("/final/noext"));
    QCOMPARE(essay->score, 4);

    // Written again, the file is the same tree.
    const QString again = dir.path() + "/again";
    QDir().mkpath(again);
    // The paths still point into "/final", where there are no files to copy, so they are turned
    // back to the work folder before writing.
    mediaFrom(read, work);
    QVERIFY(PxTestXmlWriter::write(read, again + "/test.xml"));
    QStringList first = tree(parse(work + "/test.xml"));
    QStringList second = tree(parse(again + "/test.xml"));
    // Compared as trees, so that the layout of the text does not matter, only what the documents
    // hold.
    QCOMPARE(second, first);
    PxTestXmlReader::deleteTest(read);
}

void tst_PxTestXml::textMarksReadAndWrittenBack_data()
{
    // Each mark starts with a blank because it is pasted straight behind the element name. Only
    // the exact lowercase value html counts as formatted.
    QTest::addColumn<QString>("mark"); // the attributes of "Description" and "Text"
    QTest::addColumn<bool>("formatted");
    QTest::newRow("no mark") << QString() << false;
    QTest::newRow("marked formatted") << QStringLiteral(" format=\"html\"") << true;
    QTest::newRow("another value") << QStringLiteral(" format=\"text\"") << false;
    QTest::newRow("in capitals") << QStringLiteral(" format=\"HTML\"") << false;
}

// A description or question text is formatted exactly when the file marks it so; read
// and written again, each text is the same characters, and only a formatted one is marked.
void tst_PxTestXml::textMarksReadAndWrittenBack()
{
    QFETCH(QString, mark);
    QFETCH(bool, formatted);
    // Holds bare markup characters, something that looks like a tag, a line break and a ready-made
    // "&amp;", which has to survive as those five characters and not be decoded a second time.
    const QString text = QStringLiteral("if a<b & b>c then \"a\" <b>b</b>\n&amp;");
    QTemporaryDir dir;
    // Both values go to one arg call, which fills each %1 and %2 in a single pass and does not
    // look for markers inside the inserted text. Escaping turns "&amp;" into "&amp;amp;", so one
    // decoding by the reader gives the original back.
    QVERIFY(writeFile(dir.filePath("test.xml"), QStringLiteral(
        "<!DOCTYPE PlurexProject><Version_20130212><Project><TestObjectRow><Test name=\"T\">"
        "<Description%1>%2</Description><Questions><Question number=\"1\" type=\"6\" score=\"1\">"
        "<Text%1>%2</Text></Question></Questions></Test></TestObjectRow></Project></Version_20130212>")
        .arg(mark, text.toHtmlEscaped()).toUtf8()));
    PxTestItem *test = nullptr;
    QCOMPARE(PxTestXmlReader::read(dir.path(), dir.path(), &test), PxTestXmlReader::Ok);
    QCOMPARE(test->description, text);
    QCOMPARE(test->descriptionIsFormatted(), formatted);
    QCOMPARE(test->questions.size(), 1);
    QCOMPARE(test->questions.first()->name, text);
    QCOMPARE(test->questions.first()->nameIsFormatted(), formatted);
    const QString again = dir.filePath("again");
    QVERIFY(QDir().mkpath(again));
    QVERIFY(PxTestXmlWriter::write(test, again + "/test.xml"));
    PxTestXmlReader::deleteTest(test);

    // Read by an independent parser: the texts as they were, the marks where formatted.
    QProcess xmllint;
    // Needs the xmllint program on the path. The expression joins four results: how many elements
    // carry any format attribute, how many Description and Text elements are marked html, and
    // whether the two texts are equal. The first count is what catches a "text" or "HTML" mark
    // carried over into the new file.
    xmllint.start(QStringLiteral("xmllint"), { QStringLiteral("--xpath"),
        QStringLiteral("concat(count(//*[@format]), '|', count(//Description[@format='html']), '|', "
                       "count(//Text[@format='html']), '|', //Description = //Text)"),
        again + "/test.xml" });
    // Also false when the program could not be started, so a machine without xmllint fails here.
    QVERIFY(xmllint.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(),
             formatted ? QStringLiteral("2|1|1|true") : QStringLiteral("0|0|0|true"));
    // Equality between the two texts would hold even if both had changed alike, so each is
    // compared with the original as well.
    const QDomDocument written = parse(again + "/test.xml");
    QCOMPARE(written.elementsByTagName("Description").at(0).toElement().text(), text);
    QCOMPARE(written.elementsByTagName("Text").at(0).toElement().text(), text);
}

void tst_PxTestXml::sparseFileTakesTheDefaults()
{
    PxTestItem *test = nullptr;
    // Reads a prepared file whose tests and questions leave much unsaid; the media root "/media"
    // is only put in front of names and need not exist.
    QCOMPARE(PxTestXmlReader::read(kData + "/sparse", "/media", &test), PxTestXmlReader::Ok);
    QCOMPARE(test->name, QStringLiteral("test"));
    QCOMPARE(int(test->tries), 1);
    QCOMPARE(int(test->accuracy), 1);
    QVERIFY(test->shufling && test->isTimeLimited && test->questionary);
    QCOMPARE(test->elapsedTime, 1);
    // This default is the string "1", not an empty address.
    QCOMPARE(test->endPointAddress, QStringLiteral("1"));
    QCOMPARE(test->questions.size(), 7);

    PxAbstractQuestion *first = test->questions.at(0);
    QCOMPARE(first->score, 0);
    QCOMPARE(first->passingScore, 0);
    QCOMPARE(first->tries, qint16(1));
    QVERIFY(first->rightNotification.isEmpty());
    // The checks below index into the answer widgets, which do not exist before this call.
    buildAllAnswers(test);
    QVERIFY(first->answers.at(1)->checked);
    QVERIFY(!first->answers.at(0)->checked && !first->answers.at(2)->checked);
    // A name reaching out of the test's folder and a missing file are dropped.
    QVERIFY(first->answers.at(1)->picturePath.isEmpty());
    QVERIFY(first->answers.at(2)->picturePath.isEmpty());

    for (PxAbstractAnswer *answer : test->questions.at(1)->answers)
        QVERIFY(!answer->checked); // "02" is not "2"
    auto *multy = qobject_cast<PxQuestionMultyItem *>(test->questions.at(2));
    QCOMPARE(multy->scoreList, QList<int>({ 3, 0, 2, 0 }));
    QCOMPARE(qobject_cast<PxAnswerMultyItem *>(multy->answers.at(1))->scoreValue, 0);
    QCOMPARE(qobject_cast<PxQuestionNumberItem *>(test->questions.at(3))->correctList, QList<int>({ 7, 7 }));
    // The empty entry stands between two filled ones: the list goes by position and does not close
    // up gaps.
    QCOMPARE(qobject_cast<PxQuestionTextItem *>(test->questions.at(4))->correctList,
             QStringList({ "cat", "", "dog" }));
    PxAbstractQuestion *essay = test->questions.at(5);
    QVERIFY(essay->answers.isEmpty());
    QCOMPARE(essay->picturePath, QStringLiteral("/media/pic.png"));
    PxAbstractQuestion *plain = test->questions.at(6);
    // A type number that no other case here uses still gives a question, and it keeps its answer.
    QCOMPARE(plain->type, 9);
    QVERIFY(!plain->shufling);
    QCOMPARE(plain->answers.size(), 1);
    PxTestXmlReader::deleteTest(test);
}

// Expected lines in the form that summaries() makes, for a generated question of each type with
// values outside what the widgets accept. Texts end at 120 characters and scores at 100 and -100,
// while numbers stop at 999999 on either side. Changing a widget's limit means changing the reader
// and these rows together.
void tst_PxTestXml::answersReadAsTheirWidgetsShowThem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("single selection: long texts") << 0 << QStringList({
        "1 length=120 score=0 digit=0 checked=0", "2 length=120 score=0 digit=0 checked=1",
        "3 length=5 score=0 digit=0 checked=0" });
    QTest::newRow("multiple selection: long texts, scores beyond -100..100") << 1 << QStringList({
        "1 length=120 score=100 digit=0 checked=0", "2 length=120 score=-100 digit=0 checked=0",
        "3 length=5 score=40 digit=0 checked=0" });
    QTest::newRow("number input: numbers beyond the spin box") << 2 << QStringList({
        "1 length=6 score=0 digit=999999 checked=0", "2 length=7 score=0 digit=-999999 checked=0",
        "3 length=2 score=0 digit=12 checked=0" });
    QTest::newRow("text input: long text") << 3 << QStringList({
        "1 length=120 score=0 digit=0 checked=0", "2 length=1 score=0 digit=0 checked=0" });
    // A yes or no answer shows its text as a caption, whole.
    QTest::newRow("yes or no: long captions kept") << 5 << QStringList({
        "1 length=204 score=0 digit=0 checked=0", "2 length=121 score=0 digit=0 checked=1",
        "3 length=5 score=0 digit=0 checked=0" });
}

// A question's answers are the same whether they are still as read or were shown
// in their widgets: the reader takes them as the widgets show them, and the two
// files saved are the same.
void tst_PxTestXml::answersReadAsTheirWidgetsShowThem()
{
    QFETCH(int, type);
    QFETCH(QStringList, answers);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path() + "/test.xml",
                      QuizsmithTest::testXmlOf({ QuizsmithTest::outOfRangeQuestion(type) })));
    QStringList saved;
    // The file is read anew for each pass, because building uses up the deferred records and a
    // test cannot go back to the state as read.
    for (const bool shown : { false, true }) {
        PxTestItem *test = nullptr;
        QCOMPARE(PxTestXmlReader::read(dir.path(), dir.path(), &test), PxTestXmlReader::Ok);
        if (shown) {
            buildAllAnswers(test);
            QVERIFY(test->questions.first()->deferredAnswers().isEmpty());
        }
        // One expected list serves both passes; that is what ties the reader's limits to those of
        // the widgets.
        QCOMPARE(summaries(test->questions.first()), answers);
        // Each pass saves into a folder of its own, so the source stays as it was for the second
        // reading and the two results can be compared.
        const QString folder = dir.path() + (shown ? "/shown" : "/as-read");
        QDir().mkpath(folder);
        QVERIFY(PxTestXmlWriter::write(test, folder + "/test.xml"));
        PxTestXmlReader::deleteTest(test);
        saved << folder + "/test.xml";
    }
    QCOMPARE(tree(parse(saved.at(0))), tree(parse(saved.at(1))));
}

// A test saved before the notification lines had their limit opens, each notification
// as its line shows it; saved again, it keeps what the line showed.
void tst_PxTestXml::notificationsReadAsTheirLinesShowThem()
{
    QTemporaryDir dir;
    QByteArray question = QuizsmithTest::outOfRangeQuestion(0);
    // The blank after "<Question" is part of the search, so that a "<Questions>" element would not
    // match. Both lengths, 1500 and 40000, have to stay above MaxNotificationLength; if that limit
    // is raised past 1500, the first text needs to grow with it.
    question.replace("<Question ", "<Question rightNotification=\"" + QByteArray(1500, 'r') + "\" wrongNotification=\""
                                       + QByteArray(40000, 'w') + "\" ");
    QVERIFY(writeFile(dir.path() + "/test.xml", QuizsmithTest::testXmlOf({ question })));
    PxTestItem *test = nullptr;
    QCOMPARE(PxTestXmlReader::read(dir.path(), dir.path(), &test), PxTestXmlReader::Ok);
    QCOMPARE(test->questions.first()->rightNotification, QString(PxTestLimits::MaxNotificationLength, 'r'));
    QCOMPARE(test->questions.first()->wrongNotification, QString(PxTestLimits::MaxNotificationLength, 'w'));
    PxTestXmlReader::deleteTest(test);
}

// The reader tells three failures apart: XML without a Project, a Project without a TestObjectRow,
// and content that does not parse, with an empty file among the last. The root element's name does
// not decide it, since "V" gets as far as NotATest. The status travels as int, which needs no
// metatype registration.
void tst_PxTestXml::malformedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::newRow("no Project") << QByteArray("<Version_20130212><Other/></Version_20130212>")
                                << int(PxTestXmlReader::UnknownObject);
    QTest::newRow("no TestObjectRow") << QByteArray("<V><Project/></V>") << int(PxTestXmlReader::NotATest);
    QTest::newRow("not xml") << QByteArray("<V><Project>") << int(PxTestXmlReader::Unreadable);
    QTest::newRow("empty") << QByteArray() << int(PxTestXmlReader::Unreadable);
}

void tst_PxTestXml::malformedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path() + "/test.xml", content));
    PxTestItem *test = nullptr;
    QCOMPARE(int(PxTestXmlReader::read(dir.path(), dir.path(), &test)), status);
    // On failure the out pointer stays null, so a caller has nothing to release.
    QVERIFY(!test);
}

// Some rows are far beyond any limit, to show that refusal comes quickly; others pass a limit by
// exactly one, to show where it lies. The counts are taken from PxTestLimits where a boundary is
// meant, so those rows move with the limits.
void tst_PxTestXml::hostileFilesFailQuickly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("30000 levels deep") << PxLargeTestFiles::nested(30000);
    // Puts the deep nesting inside an otherwise ordinary test, behind the Text tag, so that it is
    // met where question content is read and not only at the root.
    QTest::newRow("30000 levels deep in a question")
        << PxLargeTestFiles::testXml(1, 1).replace("<Text>", "<Text>" + PxLargeTestFiles::nested(30000));
    QTest::newRow("100000 questions") << PxLargeTestFiles::testXml(100000, 0, 0);
    QTest::newRow("100000 questions with answers") << PxLargeTestFiles::testXml(100000, 1);
    QTest::newRow("50000 answers") << PxLargeTestFiles::testXml(1, 50000, 0);
    QTest::newRow("one question too many") << PxLargeTestFiles::testXml(PxTestLimits::MaxQuestions + 1, 1);
    QTest::newRow("101 answers") << PxLargeTestFiles::testXml(1, PxTestLimits::MaxAnswers + 1);
    QTest::newRow("1000 questions of 100 answers") << PxLargeTestFiles::testXml(1000, 100, 1);
    QTest::newRow("texts beyond the total") << PxLargeTestFiles::testXml(500, 1, 1001);
    QTest::newRow("long texts") << PxLargeTestFiles::testXml(2, 2, PxTestLimits::MaxTextLength + 1);
    QTest::newRow("long name") << PxLargeTestFiles::testXml(1, 1, 8, PxTestLimits::MaxNameLength + 1);
    QTest::newRow("30 MB question text") << PxLargeTestFiles::testXml(1, 1, 30 * 1000 * 1000);
}

// Files no teacher writes are refused whole, without a crash and within seconds,
// so the program says the document is damaged instead of freezing.
void tst_PxTestXml::hostileFilesFailQuickly()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path() + "/test.xml", content));
    content.clear();
    QString outcome;
    // The read runs through PxIsolatedRun with a limit of 10000, and outcome carries the
    // explanation shown when it does not succeed. The function returns true only for the status
    // Unreadable with no test handed out, so a refusal with another status fails as well.
    const bool refused = PxIsolatedRun::succeeds(
        [&dir] {
            PxTestItem *test = nullptr;
            return PxTestXmlReader::read(dir.path(), dir.path(), &test) == PxTestXmlReader::Unreadable && !test;
        },
        10000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

// The counterpart to the refused files: sizes exactly at the limits have to load. The number of
// answers per question is an integer division, so multiplied by MaxQuestions it stays at or below
// MaxTestAnswers even when the division leaves a remainder.
void tst_PxTestXml::largestTestsStillLoad_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("answers");
    QTest::newRow("most questions and answers")
        << PxLargeTestFiles::testXml(PxTestLimits::MaxQuestions, PxTestLimits::MaxTestAnswers / PxTestLimits::MaxQuestions)
        << PxTestLimits::MaxQuestions << PxTestLimits::MaxTestAnswers / PxTestLimits::MaxQuestions;
    QTest::newRow("most answers") << PxLargeTestFiles::testXml(2, PxTestLimits::MaxAnswers) << 2
                                  << PxTestLimits::MaxAnswers;
    QTest::newRow("longest texts") << PxLargeTestFiles::testXml(3, 3, PxTestLimits::MaxTextLength,
                                                                PxTestLimits::MaxNameLength)
                                   << 3 << 3;
}

void tst_PxTestXml::largestTestsStillLoad()
{
    QFETCH(QByteArray, content);
    QFETCH(int, questions);
    QFETCH(int, answers);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path() + "/test.xml", content));
    PxTestItem *test = nullptr;
    QCOMPARE(int(PxTestXmlReader::read(dir.path(), dir.path(), &test)), int(PxTestXmlReader::Ok));
    QCOMPARE(test->questions.size(), questions);
    // Only the last question is built: it shows that the file was read to its end, without making
    // a widget for each answer of a very large test.
    PxTestXmlReader::buildAnswers(test->questions.last());
    QCOMPARE(test->questions.last()->answers.size(), answers);
    PxTestXmlReader::deleteTest(test);
}

// A name without a suffix gets ".xml". The dot in "/w.d/test" belongs to the folder and does not
// count as a suffix, so that name still becomes "/w.d/test.xml".
void tst_PxTestXml::targetName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    QTest::newRow("test.xml") << "/w/test.xml" << "/w/test.xml";
    QTest::newRow("no suffix") << "/w/test" << "/w/test.xml";
    QTest::newRow("dotted folder") << "/w.d/test" << "/w.d/test.xml";
}

void tst_PxTestXml::targetName()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    QCOMPARE(PxTestXmlWriter::targetName(given), written);
}

// Only the wanted extension at the end counts, in either case: "quiz.PXF" stays as it is, while
// "quiz.v2" becomes "quiz.v2.pxf" because "v2" is part of the name.
void tst_PxTestXml::suffixRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::newRow("none") << "/d/quiz" << "/d/quiz.pxf";
    QTest::newRow("pxf") << "/d/quiz.pxf" << "/d/quiz.pxf";
    QTest::newRow("capitals") << "/d/quiz.PXF" << "/d/quiz.PXF";
    QTest::newRow("inner dot, pxf") << "/d/quiz.v2.pxf" << "/d/quiz.v2.pxf";
    QTest::newRow("inner dot") << "/d/quiz.v2" << "/d/quiz.v2.pxf";
    QTest::newRow("dotted folder") << "/d.x/quiz" << "/d.x/quiz.pxf";
}

void tst_PxTestXml::suffixRule()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    // The extension is taken from the pattern in a file dialog's filter, without the star and the
    // dot.
    const QString extension = PxQuizsmithFiles::filterExtension(QStringLiteral("Plurex Document (*.pxf)"));
    QCOMPARE(extension, QStringLiteral("pxf"));
    QCOMPARE(PxQuizsmithFiles::withExtension(name, extension), saved);
}

// A folder that does not exist and an empty path both have to be reported by the return value.
void tst_PxTestXml::unwritableTargetFails()
{
    PxTestItem test;
    QVERIFY(!PxTestXmlWriter::write(&test, "/nonexistent-folder/sub/test.xml"));
    QVERIFY(!PxTestXmlWriter::write(&test, QString()));
}

// Each kept list has to be in sorted order and hold names that sort before "test.xml", because the
// test appends that name and compares the result with a sorted listing.
void tst_PxTestXml::filesTheTextsShowAreKept_data()
{
    QTest::addColumn<QString>("text"); // HOME: the folder that holds the test's folder
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<bool>("formatted");
    // Each text formatted, and the same text plain, which names no file whatever it holds.
    const auto row = [](const char *name, const QString &text, const QStringList &kept) {
        QTest::newRow(qPrintable(QStringLiteral("%1, formatted").arg(QLatin1String(name)))) << text << kept << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, plain").arg(QLatin1String(name)))) << text << QStringList() << false;
    };
    row("picture", "<p>Water</p><img src=\"flask.png\">", QStringList{"flask.png"});
    // The path is resolved before copying, so the file lands directly in the folder under its
    // plain name, and no pics folder is made for it.
    row("roundabout path", "<img src=\"./pics/../flask.png\">", QStringList{"flask.png"});
    row("in a folder", "<img src=\"pics/drop.png\">", QStringList{"pics/drop.png"});
    // The address is percent-decoded to find the file: "a%20b.png" is "a b.png" on the disk.
    row("escaped name", "<img src=\"a%20b.png\">", QStringList{"a b.png"});
    // s.css names bg.png in a url(), so keeping the sheet brings that picture along; the text
    // itself does not mention it.
    row("style sheet, with what it names",
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\"></head><body><p>x</p></body></html>",
        QStringList{"bg.png", "s.css"});
    row("imported style sheet", "<html><head><style>@import url(s.css);</style></head><body><p>x</p></body></html>",
        QStringList{"bg.png", "s.css"});
    // The sheet imports itself, so following imports has to stop at a sheet already seen or it
    // would not end.
    row("style sheet naming itself",
        "<html><head><style>@import url(self.css);</style></head><body><p>x</p></body></html>",
        QStringList{"bg.png", "self.css"});
    // A linked sheet is shown whatever its type says, so it is kept.
    row("style sheet of no type", "<html><head><link rel=\"stylesheet\" href=\"s.css\"></head><body><p>x</p></body></html>",
        QStringList{"bg.png", "s.css"});
    row("picture after a link in the text",
        "<link rel=\"stylesheet\" href=\"s.css\"><p class=\"c\">x</p><img src=\"flask.png\">",
        QStringList{"bg.png", "flask.png", "s.css"});
    // bg2.png exists in the folder, so its absence from the result comes from the kind of link and
    // not from a missing file.
    row("other kind of link", "<link rel=\"icon\" href=\"bg2.png\"><img src=\"flask.png\">",
        QStringList{"flask.png"});
    row("background", "<body background=\"bg2.png\">x</body>", QStringList{"bg2.png"});
    row("several, once each",
        "<img src=\"flask.png\"><table><tr><td><img src=\"flask.png\"><img src=\"pics/drop.png\"></td></tr></table>",
        QStringList{"flask.png", "pics/drop.png"});
    row("climbing out", "<img src=\"../secret.png\">", QStringList());
    // The path does resolve to a file in the test's folder, but it does so by the folder's name,
    // which is different wherever the test is unpacked. It therefore counts as leading out.
    row("climbing out and back in", "<img src=\"../test/flask.png\">", QStringList());
    row("full path", "<img src=\"HOME/secret.png\">", QStringList());
    row("file address", "<img src=\"file://HOME/test/flask.png\">", QStringList());
    // The name lies inside the folder but is a symbolic link to secret.png outside it, so the
    // target has to be judged, not just the path.
    row("link leading out", "<img src=\"link.png\">", QStringList());
    row("missing", "<img src=\"gone.png\">", QStringList());
    // The folder holds an older test.xml. Copying it would collide with the test being written
    // under the same name.
    row("the test's own file", "<img src=\"test.xml\">", QStringList());
    row("no markup", "flask.png and pics/drop.png", QStringList());
}

// The files of the test's folder that a text shows are written beside the test, under the
// paths the text names them by, so that it finds them wherever the test is unpacked; no
// other file is, above all none from outside the test's folder.
void tst_PxTestXml::filesTheTextsShowAreKept()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    QFETCH(bool, formatted);
    QTemporaryDir dir;
    // The temporary folder is known only now, so rows that need a full path carry HOME in its
    // place.
    text.replace(QStringLiteral("HOME"), dir.path());
    const QString folder = dir.path() + "/test";
    QVERIFY(QDir().mkpath(folder + "/pics"));
    // Each file contains its own name, so a copy made from the wrong source shows up when the
    // contents are compared.
    for (const char *name : {"flask.png", "a b.png", "pics/drop.png", "bg.png", "bg2.png", "test.xml"})
        QVERIFY(writeFile(folder + "/" + name, QByteArray("file ") + name));
    QVERIFY(writeFile(folder + "/s.css", "p { background-image: url(bg.png) }"));
    QVERIFY(writeFile(folder + "/self.css", "@import url(self.css); p { background-image: url(bg.png) }"));
    QVERIFY(writeFile(dir.path() + "/secret.png", "secret"));
    QVERIFY(QFile::link(dir.path() + "/secret.png", folder + "/link.png"));

    PxTestItem test;
    auto *question = addQuestion<PxQuestionSingleItem>(&test, text);
    // addQuestion sets the text as plain; this call sets the same characters again, marked as
    // formatted.
    if (formatted)
        question->setFormattedName(text);
    // Not beside the test's folder: a path that leaves one folder leads elsewhere from the other.
    const QString out = dir.path() + "/saved/out";
    QVERIFY(QDir().mkpath(out));
    // The third argument is the folder in which the names in the texts are looked up.
    QVERIFY(PxTestXmlWriter::write(&test, out + "/test.xml", folder));
    // A path that climbed out of the target would leave something beside out, so out has to be the
    // only entry there.
    QCOMPARE(QDir(dir.path() + "/saved").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out"});
    QStringList written;
    QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(out).relativeFilePath(it.next());
    written.sort();
    // Compares the whole set: a file missing and a file too many both fail.
    QCOMPARE(written, QStringList(kept) << "test.xml");
    for (const QString &name : kept) {
        QFile copy(out + "/" + name);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile original(folder + "/" + name);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
    }
    // Confirms that test.xml is the newly written test, with its text unchanged, and not the file
    // of that name from the source folder.
    QCOMPARE(parse(out + "/test.xml").elementsByTagName("Text").at(0).toElement().text(), text);
    // The test is on the stack but its questions were made without a parent, so they are released
    // here.
    qDeleteAll(test.questions);
}

void tst_PxTestXml::styleSheetsAreReadWithinABound_data()
{
    // The data operator checks types exactly, so the values in this column have to be qint64. That
    // is why 300 is cast: 300 * 1024 * 1024 is 314572800, which would fit an int but not match the
    // column.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the bound") << PxTextPictures::MaxSheetBytes << true;
    QTest::newRow("one byte more") << PxTextPictures::MaxSheetBytes + 1 << false;
    // Read whole, 300 MiB and twice that again as a text.
    QTest::newRow("300 MiB") << qint64(300) * 1024 * 1024 << false;
}

// A style sheet a formatted text names is read up to its bound, with what it names; a
// larger one is not read at all, nor held: it goes with the test as it is, and the writer
// says what it did not look into.
void tst_PxTestXml::styleSheetsAreReadWithinABound()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/test";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/bg.png", "picture"));
    QFile sheet(folder + "/s.css");
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    // The rule stands at the start, so any reading of the sheet would find bg.png; the picture's
    // absence later means that the sheet was not looked into.
    QVERIFY(sheet.write("p { background-image: url(bg.png) }\n") > 0);
    // Blanks to the size asked for, on the disk as a hole.
    QVERIFY(sheet.resize(size));
    // Closed before the writer opens the file, so that the content and the size are on the disk.
    sheet.close();
    const QString text = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\"></head>"
                         "<body><p>x</p></body></html>";
    PxTestItem test;
    addQuestion<PxQuestionSingleItem>(&test, text)->setFormattedName(text);
    const QString out = dir.path() + "/out";
    QVERIFY(QDir().mkpath(out));
    QString note;
    if (!read)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("s\\.css not read for a text"));
    // The peak is measured, not the current use, so that memory taken and given back within the
    // write still counts. Reading it just before the call leaves only the growth caused by the
    // write.
    const qint64 before = PxPeakMemory::mebibytes();
    QVERIFY(PxTestXmlWriter::write(&test, out + "/test.xml", folder, &note));
    const qint64 rise = PxPeakMemory::mebibytes() - before;
    // Far below the 300 MiB of the largest sheet, so neither reading it whole nor copying it
    // through one buffer would pass.
    QVERIFY2(rise < 32, qPrintable(QStringLiteral("peak rose by %1 MiB").arg(rise)));
    QVERIFY(QFileInfo::exists(out + "/test.xml"));
    // bg.png is named only in the sheet, so it is copied exactly when the sheet was read.
    QCOMPARE(QFileInfo::exists(out + "/bg.png"), read);
    // The sheet itself goes along in either case, byte for byte. Digests are compared so that the
    // check does not load two large files.
    QCOMPARE(fileDigest(out + "/s.css"), fileDigest(folder + "/s.css"));
    if (read)
        QVERIFY(note.isEmpty());
    else
        QCOMPARE(note, QStringLiteral("The style sheet \"s.css\" of a text is larger than %1 bytes: it was saved as "
                                      "it is, without looking for the files it names.")
                           .arg(PxTextPictures::MaxSheetBytes));
    qDeleteAll(test.questions);
}

// Building answers makes widgets, which need an application object; this macro creates one before
// running the slots. The moc file is included below because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(tst_PxTestXml)
#include "tst_pxtestxml.moc"
