#include <QBuffer>
#include <QDomDocument>
#include <QtTest>

#include "pxhostilexml.h"
#include "pxlargetestfiles.h"
#include "pxmeasuredrun.h"
#include "pxtesttreereader.h"
#include "pxxmlreadrules.h"

// The tree of a test file, read with its test measured against the test limits as
// each question arrives.
class tst_PxTestTreeReader : public QObject
{
    Q_OBJECT

private slots:
    void withinTheLimitsGivesTheWholeTree_data();
    void withinTheLimitsGivesTheWholeTree();
    void readingAgainCountsAfresh();
    void beyondALimitIsRefused_data();
    void beyondALimitIsRefused();
    void refusalComesBeforeWhatFollows_data();
    void refusalComesBeforeWhatFollows();
    void largeTestIsRefusedWithinBoundedMemory_data();
    void largeTestIsRefusedWithinBoundedMemory();
    void denseTestIsRefusedWithinBoundedMemory_data();
    void denseTestIsRefusedWithinBoundedMemory();
};

namespace {

using PxTestLimits::Refusal;

const QStringList kTestFile = PxTestTreeReader::testFilePath();

QByteArray question(int answers, int textLength = 4, int nameLength = 4)
{
    return "<Question name=\"" + QByteArray(nameLength, 'n') + "\"><Text>" + QByteArray(textLength, 'q') + "</Text>"
           + ("<Answer>" + QByteArray(textLength, 'a') + "</Answer>").repeated(answers) + "</Question>";
}

// A test file's "test.xml" around the children of its "Test" element.
QByteArray testFile(const QByteArray &testContent, const QByteArray &testName = "t")
{
    return "<Version_20130212><Project><TestObjectRow><Test name=\"" + testName + "\">" + testContent
           + "</Test></TestObjectRow></Project></Version_20130212>";
}

QByteArray questions(const QByteArray &content)
{
    return "<Questions>" + content + "</Questions>";
}

PxTestTreeReader::Result readBytes(const QByteArray &bytes, QDomDocument *doc, PxTestTreeReader *reader)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return reader->read(&buffer, doc);
}

} // namespace

void tst_PxTestTreeReader::withinTheLimitsGivesTheWholeTree_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QByteArray>("xml");
    using PxTestLimits::MaxQuestions;
    using PxTestLimits::MaxTestAnswers;
    const int answers = MaxTestAnswers / MaxQuestions;
    QTest::newRow("test file") << kTestFile << PxLargeTestFiles::testXml(3, 2);
    QTest::newRow("largest test") << kTestFile
                                  << PxLargeTestFiles::testXml(MaxQuestions, answers,
                                                               PxTestLimits::MaxTestText / MaxQuestions / (answers + 1),
                                                               PxTestLimits::MaxNameLength);
    QTest::newRow("markup, comments and sections in the texts")
        << kTestFile
        << testFile(questions("<!-- c --><Question name=\"x\"><Text>a <b>bold</b> <![CDATA[<raw>]]> &amp; z</Text>"
                              "<?pi data?><Answer number=\"1\">one<i> two</i></Answer></Question>\n  <Other/>")
                    + "<Description>about <b>it</b></Description>");
    QTest::newRow("questions of a second test and project")
        << kTestFile
        << "<V><Project><TestObjectRow><Test><Questions>" + question(1) + "</Questions><Questions>"
               + question(2).repeated(PxTestLimits::MaxQuestions + 1) + "</Questions></Test><Test><Questions>"
               + question(1).repeated(PxTestLimits::MaxQuestions + 1)
               + "</Questions></Test></TestObjectRow></Project><Project><TestObjectRow><Test><Questions>"
               + question(1).repeated(PxTestLimits::MaxQuestions + 1) + "</Questions></Test></TestObjectRow></Project></V>";
    QTest::newRow("document type with an entity, questions of a second test")
        << kTestFile
        << "<!DOCTYPE V [<!ENTITY e \"e\">]><V><Project><TestObjectRow><Test><Questions>" + question(1)
               + "</Questions><Questions>" + question(2).repeated(PxTestLimits::MaxQuestions + 1)
               + "</Questions><Description>&e;</Description><Description>" + QByteArray(PxTestLimits::MaxDescriptionLength + 1, 'd')
               + "</Description></Test><Test>" + question(PxTestLimits::MaxAnswers + 1)
               + "</Test></TestObjectRow></Project><Project/></V>";
    QTest::newRow("no test") << kTestFile << QByteArray("<V><Project><Other><a><b>t</b></a></Other></Project></V>");
    QTest::newRow("document type with an entity")
        << kTestFile << "<!DOCTYPE V [<!ENTITY e \"entity text\">]>" + testFile(questions(question(2) + "<Question><Text>&e;</Text></Question>"));
    QTest::newRow("undeclared entity")
        << kTestFile << testFile(questions(question(1) + "<Question><Text>a &unknown; b</Text><Answer>&amp;</Answer></Question>"));
    QTest::newRow("simple test") << QStringList()
                                 << "<!DOCTYPE TestDocument>\n<Test name=\"t\" weight=\"1\">\n <Description>d</Description>\n"
                                    " <Questions>\n" + question(3).repeated(4) + " </Questions>\n</Test>\n";
}

// A test within the limits gives the very tree of the whole reading, the questions
// the stream handed over put back in their places.
void tst_PxTestTreeReader::withinTheLimitsGivesTheWholeTree()
{
    QFETCH(QStringList, path);
    QFETCH(QByteArray, xml);
    QDomDocument whole;
    QVERIFY(PxXmlReadRules::readTree(whole, xml));
    QDomDocument doc;
    PxTestTreeReader reader(path);
    QCOMPARE(readBytes(xml, &doc, &reader), PxTestTreeReader::Read);
    QCOMPARE(reader.errorText(), QString());
    QCOMPARE(doc.toString(1), whole.toString(1));
}

// A reader read again starts its counts afresh: two tests of 300 questions are each
// within the limits.
void tst_PxTestTreeReader::readingAgainCountsAfresh()
{
    const QByteArray xml = PxLargeTestFiles::testXml(300, 1);
    PxTestTreeReader reader(kTestFile);
    QDomDocument doc;
    QCOMPARE(readBytes(xml, &doc, &reader), PxTestTreeReader::Read);
    QCOMPARE(readBytes(xml, &doc, &reader), PxTestTreeReader::Read);
    QCOMPARE(reader.testOf(doc).firstChildElement("Questions").elementsByTagName("Question").size(), 300);
}

void tst_PxTestTreeReader::beyondALimitIsRefused_data()
{
    using namespace PxTestLimits;
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("kind");
    const int textQuestions = MaxTestText / MaxTextLength;
    QTest::newRow("questions") << kTestFile << PxLargeTestFiles::testXml(MaxQuestions + 1, 1) << int(Refusal::Questions);
    QTest::newRow("answers of a question") << kTestFile << testFile(questions(question(1) + question(MaxAnswers + 1)))
                                           << int(Refusal::QuestionAnswers);
    QTest::newRow("answers of the test")
        << kTestFile << testFile(questions(question(MaxAnswers).repeated(MaxTestAnswers / MaxAnswers) + question(1)))
        << int(Refusal::TestAnswers);
    QTest::newRow("question text") << kTestFile << testFile(questions(question(1, MaxTextLength + 1)))
                                   << int(Refusal::QuestionText);
    QTest::newRow("question text split by markup")
        << kTestFile << testFile(questions("<Question><Text>" + QByteArray(MaxTextLength, 'q') + "<b>q</b></Text></Question>"))
        << int(Refusal::QuestionText);
    QTest::newRow("answer text") << kTestFile
                                 << testFile(questions("<Question><Answer>" + QByteArray(MaxTextLength + 1, 'a')
                                                       + "</Answer></Question>"))
                                 << int(Refusal::AnswerText);
    QTest::newRow("texts together") << kTestFile
                                    << testFile(questions(question(0, MaxTextLength).repeated(textQuestions) + question(0, 1)))
                                    << int(Refusal::TestText);
    QTest::newRow("question name") << kTestFile << testFile(questions(question(1, 4, MaxNameLength + 1)))
                                   << int(Refusal::QuestionName);
    QTest::newRow("test name") << kTestFile << testFile(questions(question(1)), QByteArray(MaxNameLength + 1, 't'))
                               << int(Refusal::TestName);
    QTest::newRow("description after the questions")
        << kTestFile
        << testFile(questions(question(1)) + "<Description>" + QByteArray(MaxDescriptionLength, 'd') + "<b>d</b></Description>")
        << int(Refusal::Description);
    QTest::newRow("document type with an entity")
        << kTestFile << "<!DOCTYPE V [<!ENTITY e \"e\">]>" + PxLargeTestFiles::testXml(MaxQuestions + 1, 0, 0)
        << int(Refusal::Questions);
    QTest::newRow("undeclared entity")
        << kTestFile << testFile(questions("<Question><Text>&unknown;" + QByteArray(MaxTextLength + 1, 'q') + "</Text></Question>"))
        << int(Refusal::QuestionText);
    QTest::newRow("document type with an entity, texts together")
        << kTestFile
        << "<!DOCTYPE V [<!ENTITY e \"" + QByteArray(MaxTextLength / 2, 'e') + "\">]>"
               + testFile(questions(question(0, MaxTextLength).repeated(MaxTestText / MaxTextLength - 1)
                                    + "<Question><Text>&e;&e;</Text></Question><Question><Answer>x</Answer></Question>"))
        << int(Refusal::TestText);
    QTest::newRow("simple test") << QStringList()
                                 << "<Test><Questions>" + question(1).repeated(MaxQuestions + 1) + "</Questions></Test>"
                                 << int(Refusal::Questions);
    QTest::newRow("simple test, undeclared entity")
        << QStringList() << "<Test name=\"&unknown;\"><Description>" + QByteArray(MaxDescriptionLength + 1, 'd')
                                + "</Description></Test>"
        << int(Refusal::Description);
}

// Each limit refuses the test and is named, as the whole tree's check names it.
void tst_PxTestTreeReader::beyondALimitIsRefused()
{
    QFETCH(QStringList, path);
    QFETCH(QByteArray, xml);
    QFETCH(int, kind);
    QDomDocument doc;
    PxTestTreeReader reader(path);
    QCOMPARE(readBytes(xml, &doc, &reader), PxTestTreeReader::Refused);
    QCOMPARE(int(reader.refusal().kind), kind);
    QVERIFY(doc.isNull());
    QVERIFY2(reader.errorText().startsWith("Test not read: "), qPrintable(reader.errorText()));
    QCOMPARE(reader.errorText(), reader.refusal().logText());
    QDomDocument whole;
    QVERIFY(PxXmlReadRules::readTree(whole, xml));
    QCOMPARE(int(PxTestLimits::check(reader.testOf(whole)).kind), kind);
}

void tst_PxTestTreeReader::refusalComesBeforeWhatFollows_data()
{
    using namespace PxTestLimits;
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("kind");
    const QByteArray fault = "<Question><Text>broken</Answer></Question>";
    QTest::newRow("questions, then a fault")
        << kTestFile << testFile(questions(question(1).repeated(MaxQuestions + 1) + fault))
        << int(PxTestTreeReader::Refused) << int(Refusal::Questions);
    QTest::newRow("answers, then a fault")
        << kTestFile << testFile(questions(question(MaxAnswers + 1) + fault)) << int(PxTestTreeReader::Refused)
        << int(Refusal::QuestionAnswers);
    QTest::newRow("long test name, then a fault")
        << kTestFile << testFile(questions(question(1) + fault), QByteArray(MaxNameLength + 1, 't'))
        << int(PxTestTreeReader::Refused) << int(Refusal::TestName);
    QTest::newRow("simple test, then a fault")
        << QStringList() << "<Test><Questions>" + question(1).repeated(MaxQuestions + 1) + fault + "</Questions></Test>"
        << int(PxTestTreeReader::Refused) << int(Refusal::Questions);
    QTest::newRow("document type with an entity, questions, then a fault")
        << kTestFile << "<!DOCTYPE V [<!ENTITY e \"e\">]>" + testFile(questions(question(1).repeated(MaxQuestions + 1) + fault))
        << int(PxTestTreeReader::Refused) << int(Refusal::Questions);
    QTest::newRow("undeclared entity, answers, then a fault")
        << kTestFile << testFile(questions("<Question><Text>&unknown;</Text>" + QByteArray("<Answer/>").repeated(MaxAnswers + 1)
                                           + "</Question>" + fault))
        << int(PxTestTreeReader::Refused) << int(Refusal::QuestionAnswers);
    QTest::newRow("a fault within the limits")
        << kTestFile << testFile(questions(question(1).repeated(MaxQuestions - 1) + fault))
        << int(PxTestTreeReader::NotRead) << int(Refusal::None);
}

// The reading stops at the first limit passed: what follows in the file is never
// read, not even the fault that would make it unreadable XML.
void tst_PxTestTreeReader::refusalComesBeforeWhatFollows()
{
    QFETCH(QStringList, path);
    QFETCH(QByteArray, xml);
    QFETCH(int, result);
    QFETCH(int, kind);
    QDomDocument doc;
    PxTestTreeReader reader(path);
    QCOMPARE(int(readBytes(xml, &doc, &reader)), result);
    QCOMPARE(int(reader.refusal().kind), kind);
    QVERIFY(!reader.errorText().isEmpty());
}

void tst_PxTestTreeReader::largeTestIsRefusedWithinBoundedMemory_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("test file of 100000 questions") << kTestFile << PxLargeTestFiles::testXml(100000, 1);
    QTest::newRow("document type with an entity, 100000 questions")
        << kTestFile << "<!DOCTYPE V [<!ENTITY e \"e\">]>" + PxLargeTestFiles::testXml(100000, 1);
    // Fewer questions than one element may hold children, the reference among them.
    QTest::newRow("undeclared entity, 99000 questions")
        << kTestFile << PxLargeTestFiles::testXml(99000, 1).replace("<Questions>", "<Questions>&unknown;");
    QTest::newRow("simple test of 100000 questions")
        << QStringList() << "<Test name=\"t\"><Questions>" + question(1, 16).repeated(100000) + "</Questions></Test>";
}

// A file whose whole tree takes half a gigabyte is refused holding little more than
// the questions within the limits, and at once.
void tst_PxTestTreeReader::largeTestIsRefusedWithinBoundedMemory()
{
    QFETCH(QStringList, path);
    QFETCH(QByteArray, xml);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(xml), qint64(xml.size()));
    QVERIFY(file.seek(0));
    QString outcome;
    const bool refused = PxMeasuredRun::succeeds(
        [&] {
            QDomDocument doc;
            PxTestTreeReader reader(path);
            return reader.read(&file, &doc) == PxTestTreeReader::Refused
                   && reader.refusal().kind == Refusal::Questions;
        },
        40, 5000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

void tst_PxTestTreeReader::denseTestIsRefusedWithinBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    const QByteArray attributes = PxHostileXml::attributes(999);
    // 20 MB of XML that packs into 14 KB: a tree of 2.5 million attributes.
    QTest::newRow("2500 answers of 999 attributes each")
        << PxLargeTestFiles::testXml(500, 5).replace("<Answer ", "<Answer" + attributes + " ")
        << "comparisons of their names";
    // 15 MB whose texts' markup makes 2.5 million nodes, each element's few attributes
    // within the work of its size: no tree holds them.
    QTest::newRow("texts of 1000 elements of 4 attributes each")
        << PxLargeTestFiles::testXml(500, 1).replace("<Text>", "<Text>" + QByteArray("<i a='1' b='2' c='3' d='4'/>").repeated(1000))
        << QString("more than %1").arg(PxXmlReadRules::MaxTreeNodes);
}

// A test file whose tree would hold millions of attributes or other nodes in a few
// megabytes is refused by the XML rule before its tree passes a tree's bound, quickly.
void tst_PxTestTreeReader::denseTestIsRefusedWithinBoundedMemory()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(xml), qint64(xml.size()));
    QVERIFY(file.seek(0));
    QString outcome;
    const bool refused = PxMeasuredRun::succeeds(
        [&] {
            QDomDocument doc;
            PxTestTreeReader reader(kTestFile);
            const bool ok = reader.read(&file, &doc) == PxTestTreeReader::NotRead && reader.errorText().contains(reason);
            if (!ok)
                qWarning() << reader.errorText();
            return ok;
        },
        300, 5000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
}

QTEST_GUILESS_MAIN(tst_PxTestTreeReader)
#include "tst_pxtesttreereader.moc"
