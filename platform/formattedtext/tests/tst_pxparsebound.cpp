#include <QtTest>

#include "pxmarkupgenerator.h"
#include "pxparsebound.h"
#include "pxqtmodel.h"
#include "pxtextshape.h"

// What Qt's own reading of a markup would cost is counted before Qt reads it: a markup
// beyond is never given to Qt, whatever wrote it, and what the shape rule writes always
// stays within.
class tst_PxParseBound : public QObject
{
    Q_OBJECT
private slots:
    void costlyReadingsAreFound_data();
    void costlyReadingsAreFound();
    void generatedTextsCountNoFewerCellsThanQt();
};

namespace {

QString classRules(int count)
{
    QString sheet = QStringLiteral("<style>");
    QString paragraphs;
    for (int k = 0; k < count; ++k) {
        sheet += QStringLiteral(".c%1{color:red}").arg(k);
        paragraphs += QStringLiteral("<p class=\"c%1\">x</p>").arg(k);
    }
    return sheet + QStringLiteral("</style>") + paragraphs;
}

} // namespace

void tst_PxParseBound::costlyReadingsAreFound_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("broken"); // the start of what brokenBound() says; empty: within
    QTest::addColumn<QString>("words");
    // Qt walks its stack of open elements for each new one: twenty seconds of reading.
    QTest::newRow("items inside bold") << "<ul>" + QStringLiteral("<li><b>x").repeated(20000) << "written" << "x";
    // Four million cells made by Qt, half a gigabyte.
    QTest::newRow("200 rows spanning a million columns")
        << "<table>" + QStringLiteral("<tr><td colspan=\"1000000\">x</td></tr>").repeated(200) + "</table>" << "4096000 cells"
        << "x";
    // Qt passes over a span it can't read, given after one it can.
    QTest::newRow("200 rows spanning a million columns, then none")
        << "<table>" + QStringLiteral("<tr><td colspan=\"1000000\" colspan=x>x</td></tr>").repeated(200) + "</table>"
        << "4096000 cells" << "x";
    QTest::newRow("bare cells spanning columns") << QStringLiteral("<td colspan=20000>w</tr>").repeated(200) << "written"
                                                 << "w";
    QTest::newRow("a cell holding rows below it")
        << "<table>" + QStringLiteral("<tr><td rowspan=9 colspan=900>w</td></tr>").repeated(60) + "</table>" << "cells"
        << "w";
    // Spans end with their rows: 120 columns to Qt, 18,000 cells.
    QTest::newRow("cells spanning two rows, row after row")
        << "<table>" + QStringLiteral("<tr><td rowspan=2 colspan=60>w</td></tr>").repeated(150) + "</table>" << QString()
        << "w";
    // Every rule tried on every element.
    QTest::newRow("2,200 class rules over their paragraphs") << classRules(2200) << "4842200 style matches" << "x";
    QTest::newRow("tables five deep") << QStringLiteral("<table><tr><td>").repeated(5) + "w" << QString() << "w";
    QTest::newRow("a table of 100 by 100") << "<table>" + ("<tr>" + QStringLiteral("<td>w</td>").repeated(100) + "</tr>").repeated(100)
                                                + "</table>"
                                           << QString() << "w";
    QTest::newRow("a header cell out of a table") << QStringLiteral("<th colspan=20000>w</tr>").repeated(200) << QString()
                                                  << "w";
}

// The families whose reading costs Qt more than the markup's length are found before Qt
// reads them; what the rule writes of the same texts is within, its words kept in the
// words the count keeps to show.
void tst_PxParseBound::costlyReadingsAreFound()
{
    QFETCH(QString, html);
    QFETCH(QString, broken);
    QFETCH(QString, words);
    const PxParseBound bound = PxParseBound::of(html);
    if (broken.isEmpty())
        QVERIFY2(bound.brokenBound().isEmpty(), qPrintable(bound.brokenBound()));
    else
        QVERIFY2(bound.brokenBound().contains(broken), qPrintable(bound.brokenBound()));
    QVERIFY(bound.plain.contains(words));
    const QString written = PxTextShape::shown(html);
    QVERIFY2(PxParseBound::of(written).brokenBound().isEmpty(), qPrintable(PxParseBound::of(written).brokenBound()));
}

// Counted against Qt's own document, for small texts of every piece Qt reads: the count
// is never below the cells Qt made, and the rule's writing of each is within.
void tst_PxParseBound::generatedTextsCountNoFewerCellsThanQt()
{
    PxMarkupGenerator generator(19);
    int fewer = 0;
    QString first;
    for (int k = 0; k < 3000; ++k) {
        const QString html = generator.next();
        const qint64 counted = PxParseBound::of(html).cells;
        const qint64 made = PxQtModel::of(html).tableCells;
        if (counted < made && fewer++ == 0)
            first = QStringLiteral("%1 counted, %2 made: %3").arg(counted).arg(made).arg(html);
        const QString written = PxParseBound::of(PxTextShape::shown(html)).brokenBound();
        QVERIFY2(written.isEmpty(), qPrintable(written + QStringLiteral(": ") + html));
    }
    QVERIFY2(fewer == 0, qPrintable(QStringLiteral("%1 counted fewer; the first, %2").arg(fewer).arg(first)));
}

QTEST_MAIN(tst_PxParseBound)
#include "tst_pxparsebound.moc"
