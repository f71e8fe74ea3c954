/*
 * Checks the scanner on positions in short strings, without building a document. Each test is
 * driven by a table: value() starts just past a one-letter attribute name and checks both the
 * value's bounds and where the scan stops, while ends() checks where a comment or raw contents
 * end. The expected numbers are offsets from the start of the markup.
 */
#include <QtTest>

#include "pxmarkupscan.h"

// The pieces of markup every reader of formatted texts reads alike: attribute values,
// comments and the contents of style and script elements.
class tst_PxMarkupScan : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its rows by name: value_data() fills the table and value() runs
    // once for each row, so the two must be renamed together.
    void value_data();
    void value();
    void ends_data();
    void ends();
};

void tst_PxMarkupScan::value_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("next");
    // The attribute's name is the first character of each.
    QTest::newRow("double quotes") << "a=\"x y\">" << true << "x y" << 7;
    QTest::newRow("single quotes hold the other") << "a = 'q\"r' b" << true << "q\"r" << 9;
    QTest::newRow("spaces and lines about =") << "a\t=\n\"v\"" << true << "v" << 7;
    QTest::newRow("unquoted, up to '>'") << "a=x/y>" << true << "x/y" << 5;
    QTest::newRow("unquoted, up to a space") << "a=50% b=1" << true << "50%" << 5;
    QTest::newRow("empty before '>'") << "a=>" << true << "" << 2;
    QTest::newRow("quote left open") << "a=\"open>" << true << "open>" << 8;
    // The blanks are passed over even when no '=' follows: the scan stops at 3, on the "b" of the
    // next attribute.
    QTest::newRow("no value") << "a  b=1" << false << "" << 3;
    QTest::newRow("at the end") << "a " << false << "" << 2;
}

void tst_PxMarkupScan::value()
{
    QFETCH(QString, markup);
    QFETCH(bool, found);
    QFETCH(QString, value);
    QFETCH(int, next);
    int at = 1;
    PxMarkupScan::Value read;
    QCOMPARE(PxMarkupScan::value(markup, &at, &read), found);
    QCOMPARE(at, next);
    // The bounds are looked at only when a value was found. They leave the quotes out: in the
    // second row the value spans 5 to 8 and the scan goes on at 9, past the closing quote.
    if (found) {
        QCOMPARE(markup.mid(read.from, read.to - read.from), value);
        QCOMPARE(read.next, next);
    }
}

void tst_PxMarkupScan::ends_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("end");
    // A comment from its start; a style or script's contents from just past its start tag.
    QTest::newRow("comment") << "<!-- a --> b" << "" << 10;
    // The "-->" at 2 uses the opening dashes and does not count; the one at 5 does, so the end is
    // 8.
    QTest::newRow("comment's dashes are its own") << "<!-->-->x" << "" << 8;
    QTest::newRow("comment left open") << "<!-- a" << "" << 6;
    // Raw contents end at the '<' of the end tag, here 3, whereas a comment's end lies past its
    // '>'.
    QTest::newRow("style ends in any case") << "a{}</STYLE >" << "style" << 3;
    QTest::newRow("script, a '<' inside") << "if (a</b) x</script>" << "script" << 11;
    QTest::newRow("style left open") << "a{}" << "style" << 3;
}

void tst_PxMarkupScan::ends()
{
    QFETCH(QString, markup);
    QFETCH(QString, raw);
    QFETCH(int, end);
    if (raw.isEmpty()) {
        QVERIFY(PxMarkupScan::isComment(markup, 0));
        QCOMPARE(PxMarkupScan::commentEnd(markup, 0), end);
    } else {
        QCOMPARE(PxMarkupScan::rawTextEnd(markup, 0, raw), end);
    }
}

QTEST_APPLESS_MAIN(tst_PxMarkupScan)
#include "tst_pxmarkupscan.moc"
