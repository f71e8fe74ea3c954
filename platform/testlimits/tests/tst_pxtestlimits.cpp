#include <QDomDocument>
#include <QtTest>

#include "pxtestlimits.h"

// Both test formats meet the limits through the one "Test" element reader.
class tst_PxTestLimits : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
};

namespace {

QString repeated(const QString &text, int times)
{
    return text.repeated(times);
}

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

} // namespace

void tst_PxTestLimits::limits_data()
{
    using namespace PxTestLimits;
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty test") << "<Test/>" << QString();
    // As many questions and answers as allowed, the names and one text at their longest.
    QTest::newRow("at every limit")
        << test(repeated(question(MaxTestAnswers / MaxQuestions), MaxQuestions - 1)
                    + question(MaxTestAnswers / MaxQuestions, MaxTextLength, MaxNameLength),
                MaxNameLength, MaxDescriptionLength)
        << QString();
    QTest::newRow("most answers to a question") << test(question(MaxAnswers)) << QString();
    QTest::newRow("most text") << test(repeated(question(0, MaxTextLength), MaxTestText / MaxTextLength))
                               << QString();
    QTest::newRow("one character more")
        << test(repeated(question(0, MaxTextLength), MaxTestText / MaxTextLength) + question(0, 1))
        << "the texts of the test together longer than 1000000";
    QTest::newRow("questions") << test(repeated("<Question/>", MaxQuestions + 1)) << "more than 500 questions";
    QTest::newRow("answers of the last question") << test(question(1) + question(MaxAnswers + 1))
                                                  << "more than 100 answers in a question";
    QTest::newRow("answers of the whole test") << test(repeated(question(MaxAnswers), MaxTestAnswers / MaxAnswers)
                                                       + question(1))
                                               << "more than 2500 answers in a test";
    QTest::newRow("question text") << test(question(1, MaxTextLength + 1)) << "a question's text longer";
    QTest::newRow("answer text") << test(question(0) + "<Question><Answer>" + QString(MaxTextLength + 1, 'a')
                                         + "</Answer></Question>")
                                 << "an answer's text longer";
    QTest::newRow("question name") << test(question(1, 4, MaxNameLength + 1)) << "a question's name longer";
    QTest::newRow("test name") << test(question(1), MaxNameLength + 1) << "the test's name longer";
    QTest::newRow("description") << test(question(1), 4, MaxDescriptionLength + 1) << "the test's description longer";
    QTest::newRow("text split by markup") << test("<Question><Text>" + QString(MaxTextLength, 'q') + "<b>q</b></Text></Question>")
                                          << "a question's text longer";
}

void tst_PxTestLimits::limits()
{
    QFETCH(QString, xml);
    QFETCH(QString, reason);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    const QString refusal = PxTestLimits::refusal(doc.documentElement());
    if (reason.isEmpty()) {
        QCOMPARE(refusal, QString());
    } else {
        QVERIFY2(refusal.startsWith("Test not read: ") && refusal.contains(reason), qPrintable(refusal));
    }
}

QTEST_GUILESS_MAIN(tst_PxTestLimits)
#include "tst_pxtestlimits.moc"
