/*
 * Builds test XML in memory, runs it through the limit check and compares the limit found, its log
 * text and its message with the expected ones. Small builders make the "Test" and "Question"
 * elements from counts and lengths, and data rows place them on a limit or just past it. The file
 * size check has rows of its own, which pass plain byte counts, so no file is needed. The tests
 * share no state and can run in any order.
 */
#include <QDomDocument>
#include <QSet>
#include <QtTest>

#include "pxtestlimits.h"

// Both test formats meet the limits through the one "Test" element reader.
class tst_PxTestLimits : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls the slot ending in _data first, then runs the slot of the same name once for
    // each row, so the two names must stay paired.
    void limits_data();
    void limits();
    void everyLimitHasItsOwnMessage();
    void fileSize_data();
    void fileSize();
};

namespace {

QString repeated(const QString &text, int times)
{
    return text.repeated(times);
}

// textLength applies to the question's text and to each answer alike, so a question adds (answers
// + 1) * textLength to the test's total: question(5, 10000) adds 60000 characters.
QString question(int answers, int textLength = 4, int nameLength = 4)
{
    return "<Question name=\"" + QString(nameLength, 'n') + "\"><Text>" + QString(textLength, 'q') + "</Text>"
           + repeated("<Answer>" + QString(textLength, 'a') + "</Answer>", answers) + "</Question>";
}

QString test(const QString &questions, int nameLength = 4, int descriptionLength = 4)
{
    return "<Test name=\"" + QString(nameLength, 't') + "\"><Description>" + QString(descriptionLength, 'd')
           + "</Description><Questions>" + questions + "</Questions></Test>";
}

// The check reads no attribute but the name, so these lengths must not change its result. The
// letter is outside ASCII and takes one QChar, the unit in which lengths are counted.
QString notified(int rightLength, int wrongLength)
{
    return "<Question rightNotification=\"" + QString(rightLength, QChar(0x0436)) + "\" wrongNotification=\""
           + QString(wrongLength, QChar(0x0436)) + "\"><Text>q</Text><Answer>a</Answer></Question>";
}

} // namespace

void tst_PxTestLimits::limits_data()
{
    using namespace PxTestLimits;
    // QTest requires the values of a row to have the types of its columns, so the rows cast each
    // kind to int.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("limit");
    QTest::newRow("empty test") << "<Test/>" << QString() << int(Refusal::None) << 0;
    // As many questions and answers as allowed, the names and one text at their longest.
    QTest::newRow("at every limit")
        << test(repeated(question(MaxTestAnswers / MaxQuestions), MaxQuestions - 1)
                    + question(MaxTestAnswers / MaxQuestions, MaxTextLength, MaxNameLength),
                MaxNameLength, MaxDescriptionLength)
        << QString() << int(Refusal::None) << 0;
    QTest::newRow("most answers to a question") << test(question(MaxAnswers)) << QString() << int(Refusal::None) << 0;
    // 1000000 / 10000 gives 100 questions without answers, exactly the total allowed. The check
    // refuses only what is above a limit, so this passes and the single character added in the
    // next row is refused.
    QTest::newRow("most text") << test(repeated(question(0, MaxTextLength), MaxTestText / MaxTextLength))
                               << QString() << int(Refusal::None) << 0;
    QTest::newRow("one character more")
        << test(repeated(question(0, MaxTextLength), MaxTestText / MaxTextLength) + question(0, 1))
        << "the texts of the test together longer than 1000000" << int(Refusal::TestText) << MaxTestText;
    QTest::newRow("questions") << test(repeated("<Question/>", MaxQuestions + 1)) << "more than 500 questions"
                               << int(Refusal::Questions) << MaxQuestions;
    // Answers are counted anew for each question, so the second one is refused at its own 101st
    // answer, with the test's total still at 101.
    QTest::newRow("answers of the last question") << test(question(1) + question(MaxAnswers + 1))
                                                  << "more than 100 answers in a question"
                                                  << int(Refusal::QuestionAnswers) << MaxAnswers;
    // 25 questions of 100 answers make 2500 with no question beyond its own limit, so the one
    // further answer can pass only the total.
    QTest::newRow("answers of the whole test") << test(repeated(question(MaxAnswers), MaxTestAnswers / MaxAnswers)
                                                       + question(1))
                                               << "more than 2500 answers in a test"
                                               << int(Refusal::TestAnswers) << MaxTestAnswers;
    // The answer is 10001 characters long too, but a question's text is measured before its
    // answers, which decides the kind reported.
    QTest::newRow("question text") << test(question(1, MaxTextLength + 1)) << "a question's text longer"
                                   << int(Refusal::QuestionText) << MaxTextLength;
    // Written out because question() would lengthen the question's text as well. The missing
    // "Text" element counts as an empty text.
    QTest::newRow("answer text") << test(question(0) + "<Question><Answer>" + QString(MaxTextLength + 1, 'a')
                                         + "</Answer></Question>")
                                 << "an answer's text longer" << int(Refusal::AnswerText) << MaxTextLength;
    QTest::newRow("question name") << test(question(1, 4, MaxNameLength + 1)) << "a question's name longer"
                                   << int(Refusal::QuestionName) << MaxNameLength;
    QTest::newRow("test name") << test(question(1), MaxNameLength + 1) << "the test's name longer"
                               << int(Refusal::TestName) << MaxNameLength;
    QTest::newRow("description") << test(question(1), 4, MaxDescriptionLength + 1) << "the test's description longer"
                                 << int(Refusal::Description) << MaxDescriptionLength;
    QTest::newRow("notifications at their longest")
        << test(repeated(notified(MaxNotificationLength, MaxNotificationLength), MaxQuestions))
        << QString() << int(Refusal::None) << 0;
    // Cut where the editor's line holds them when read, never a reason to refuse a test.
    QTest::newRow("longer notifications")
        << test(notified(4, 4) + notified(MaxNotificationLength + 1, 40000)) << QString() << int(Refusal::None) << 0;
    // QDomElement::text() joins the texts of nested elements, so 10000 characters and the one
    // inside the markup count as 10001.
    QTest::newRow("text split by markup") << test("<Question><Text>" + QString(MaxTextLength, 'q') + "<b>q</b></Text></Question>")
                                          << "a question's text longer" << int(Refusal::QuestionText) << MaxTextLength;
}

// The log says which limit in English; the user is told the same limit in a
// sentence of its own, with the number.
void tst_PxTestLimits::limits()
{
    QFETCH(QString, xml);
    QFETCH(QString, reason);
    QFETCH(int, kind);
    QFETCH(int, limit);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    const PxTestLimits::Refusal found = PxTestLimits::check(doc.documentElement());
    QCOMPARE(int(found.kind), kind);
    QCOMPARE(found.limit, limit);
    const QString refusal = PxTestLimits::refusal(doc.documentElement());
    QCOMPARE(refusal, found.logText());
    if (reason.isEmpty()) {
        QCOMPARE(refusal, QString());
        QVERIFY(found.isNull());
        QCOMPARE(found.message(), QString());
    } else {
        QVERIFY2(refusal.startsWith("Test not read: ") && refusal.contains(reason), qPrintable(refusal));
        // Holds for the kinds in these rows, whose messages show the limit unchanged; the file
        // size message shows it in megabytes.
        QVERIFY2(found.message().endsWith(QLatin1Char('.')) && found.message().contains(QString::number(limit)),
                 qPrintable(found.message()));
    }
}

// Each limit has a message of its own.
void tst_PxTestLimits::everyLimitHasItsOwnMessage()
{
    using PxTestLimits::Refusal;
    QSet<QString> messages;
    for (int kind = Refusal::Questions; kind <= Refusal::FileSize; ++kind) {
        Refusal refusal;
        refusal.kind = Refusal::Kind(kind);
        refusal.limit = 7;
        messages.insert(refusal.message());
    }
    // The set drops equal messages, and the kinds run without a gap from 1 to FileSize, so its
    // size equals FileSize only when all of them differ.
    QCOMPARE(messages.size(), int(Refusal::FileSize));
}

void tst_PxTestLimits::fileSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << qint64(0) << false;
    QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024 << false;
    QTest::newRow("one byte more") << qint64(64) * 1024 * 1024 + 1 << true;
    // Cut to 32 bits this size would become 0 and be accepted, so the row fails if the byte count
    // is ever narrowed.
    QTest::newRow("beyond 32 bits") << (qint64(1) << 33) << true;
}

// The file's size is told in megabytes to the user and in bytes to the log.
void tst_PxTestLimits::fileSize()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, refused);
    const PxTestLimits::Refusal found = PxTestLimits::fileRefusal(bytes);
    QCOMPARE(found.isNull(), !refused);
    if (refused) {
        QCOMPARE(found.kind, PxTestLimits::Refusal::FileSize);
        QCOMPARE(found.logText(), QStringLiteral("Test not read: test.xml larger than 67108864 bytes"));
        // 67108864 / (1024 * 1024) gives 64. The English text is expected because no translation
        // is installed here.
        QCOMPARE(found.message(), QStringLiteral("The test file is larger than 64 MB."));
    }
}

QTEST_GUILESS_MAIN(tst_PxTestLimits)
#include "tst_pxtestlimits.moc"
