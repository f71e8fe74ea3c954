// The player's field for a number answer takes only what the scoring reads as a
// number, in English and in Russian, typed key by key or pasted: what it shows is
// what is scored.

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "pxnumberresponse.h"
#include "pxquestionnumberitem.h"
#include "pxtestplayerpagewidget.h"
#include "pxtestplayerpendingpage.h"

namespace {
// Each character as a key of its own, as a keyboard of any language sends it.
void typeInto(QWidget *field, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
}

class tst_PxNumberResponse : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void fieldTakesWhatTheScoringReads_data();
    void fieldTakesWhatTheScoringReads();
};

void tst_PxNumberResponse::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void tst_PxNumberResponse::fieldTakesWhatTheScoringReads_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("pasted"); // else typed key by key
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("isNumber"); // what the scoring reads the field's text as
    QTest::addColumn<int>("number");
    for (const char *language : { "en", "ru" }) {
        const auto row = [language](const char *name, bool pasted) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3").arg(QLatin1String(language),
                                                                          pasted ? "pasted" : "typed",
                                                                          QString::fromUtf8(name))))
                    << QString::fromLatin1(language) << pasted;
        };
        row("abc8", false) << "abc8" << "8" << true << 8;
        row("8abc", false) << "8abc" << "8" << true << 8;
        row("-1.5", false) << "-1.5" << "-15" << true << -15;
        row("1,5", false) << "1,5" << "15" << true << 15;
        row("1 000", false) << "1 000" << "1000" << true << 1000;
        row("1\u00a0000 (Russian thousands)", false) << QString::fromUtf8("1\u00a0000") << "1000" << true << 1000;
        row("\u22125 (a typographic minus)", false) << QString::fromUtf8("\u22125") << "5" << true << 5;
        row("+8", false) << "+8" << "+8" << true << 8;
        row("--8", false) << "--8" << "-8" << true << -8;
        row("-", false) << "-" << "-" << false << 0;
        row("\u0663 (an Arabic-Indic three)", false) << QString::fromUtf8("\u0663") << "" << false << 0;
        row("beyond 32 bits", false) << "12345678901" << "1234567890" << true << 1234567890;
        row("-12", true) << "-12" << "-12" << true << -12;
        row("abc8", true) << "abc8" << "" << false << 0;
        row("8 apples", true) << "8 apples" << "" << false << 0;
    }
}

void tst_PxNumberResponse::fieldTakesWhatTheScoringReads()
{
    QFETCH(QString, language);
    QFETCH(bool, pasted);
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QFETCH(bool, isNumber);
    QFETCH(int, number);
    QLocale::setDefault(QLocale(language));
    PxQuestionNumberItem question;
    question.visited = true;
    PxTestPlayerPendingPage pending(&question, 2, QStringLiteral("How many?"));
    std::unique_ptr<PxTestPlayerPageWidget> page(pending.buildPage());
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QTextEdit *field = page->responseEdit;
    field->setFocus();
    if (pasted) {
        QGuiApplication::clipboard()->setText(given);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeInto(field, given);
    }
    QCOMPARE(field->toPlainText(), shown);
    QCOMPARE(question.userResponse, shown);
    bool read = false;
    const int value = PxNumberResponse::read(shown, &read);
    QCOMPARE(read, isNumber);
    QCOMPARE(value, number);
    // Scored against the number the field shows, the answer is right exactly when that
    // is a number.
    question.correctList = { number };
    question.getQuestionResult();
    QCOMPARE(question.correct, isNumber);
}

QTEST_MAIN(tst_PxNumberResponse)
#include "tst_pxnumberresponse.moc"
