#include <QLabel>
#include <QTextDocument>
#include <QtTest>

#include "pxplaintext.h"
#include "pxwidgetchecks.h"

// A name from a file reads as written wherever a widget guesses rich text from it: Qt's
// own document, built as the widget builds it, holds the name's characters and nothing
// laid out of them.
class tst_PxPlainText : public QObject
{
    Q_OBJECT
private slots:
    void asWritten_data();
    void asWritten();
    void labelShowsItPlain_data();
    void labelShowsItPlain();
};

namespace {

// Tables nested in one another, as a name read from a file may hold them.
QString nestedTables(int depth)
{
    return QStringLiteral("<table><tr><td>").repeated(depth) + QStringLiteral("x")
        + QStringLiteral("</td></tr></table>").repeated(depth);
}

void addNames()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Slide 1";
    QTest::newRow("18 nested tables") << nestedTables(18);
    QTest::newRow("nested tables after words") << QStringLiteral("Slide ") + nestedTables(18);
    QTest::newRow("bold") << "<b>Fractions</b>";
    QTest::newRow("picture") << "<img src=\"file:///etc/passwd\">";
    QTest::newRow("list") << "<ul><li>one</li><li>two</li></ul>";
    QTest::newRow("entities") << "&lt;b&gt; &amp; &nbsp;";
    QTest::newRow("doctype") << "<!DOCTYPE html><p>a</p>";
    QTest::newRow("blanks and lines") << "<i>a</i>  b\n\n  c\td ";
    QTest::newRow("quotes") << "\"<span title='x'>y</span>\"";
    QTest::newRow("Russian") << "<b>Дроби</b> и <table><tr><td>доли";
}

} // namespace

void tst_PxPlainText::asWritten_data()
{
    addNames();
}

// As a tool tip (a label left to guess) shows it.
void tst_PxPlainText::asWritten()
{
    QFETCH(QString, name);
    const QStringList faults = pxMarkupLaidOut(PxPlainText::asWritten(name), Qt::AutoText, name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    if (!Qt::mightBeRichText(name))
        QCOMPARE(PxPlainText::asWritten(name), name);
}

void tst_PxPlainText::labelShowsItPlain_data()
{
    addNames();
}

void tst_PxPlainText::labelShowsItPlain()
{
    QFETCH(QString, name);
    QLabel label;
    label.setText(QStringLiteral("<b>before</b>"));
    PxPlainText::show(&label, name);
    QCOMPARE(label.text(), name);
    const QStringList faults = pxMarkupLaidOut(label.text(), label.textFormat(), name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_PxPlainText)
#include "tst_pxplaintext.moc"
