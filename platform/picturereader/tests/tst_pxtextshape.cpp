/*
 * Feeds rich text to PxTextShape and judges the answer by building it in a QTextDocument and
 * measuring what came out. One data-driven test compares oversized or deeply nested markup with
 * the simplification flags, structure and laid-out size it should lead to. A second demands
 * unchanged markup for ordinary texts, so a limit that grows too strict for them shows up. The
 * last covers lengths that arrive through a linked style sheet. The measuring is shared: a
 * recursive walk over frames and a loop over blocks fill one record.
 */
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QtTest>
#include <cmath>

#include "pxtextdocument.h"
#include "pxtextshape.h"

// The text shape rule against the shapes that stall Qt's layout: each text is shown whole
// or simplified, and what Qt builds of the text shown is counted (tables inside tables,
// list levels, pictures, the largest length), never timed.
class tst_PxTextShape : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs private slots as tests, and a slot ending in _data fills the table for its
    // namesake, which then runs once per row. The two names have to stay paired.
    void shapes_data();
    void shapes();
    void teachersTextsStayByteForByte_data();
    void teachersTextsStayByteForByte();
    void linkedSheetIsBounded();

public:
    // What Qt built of a text, without laying it out.
    struct Built
    {
        // Counts nesting, not number: two tables side by side in the body give 1.
        int tableDepth = 0;
        // Grid positions, rows times columns summed over the tables, so a cell spanning two
        // columns counts twice.
        int tableCells = 0;
        int listDepth = 0;
        int pictures = 0;
        // Compared as bare numbers in whatever unit the format stores, so points, pixels and
        // percentages mix here.
        double largestLength = 0;
        QString plain;
    };
    static Built build(const QString &html);
};

namespace {

// The closing string is repeated whole, so it has to end its own tags in reverse order, the list
// item before its list, for the result to nest properly.
QString nested(const QString &open, const QString &middle, const QString &close, int depth)
{
    return open.repeated(depth) + middle + close.repeated(depth);
}

QString tables(int depth)
{
    return nested(QStringLiteral("<table border=\"1\"><tr><td>"), QStringLiteral("inner"),
                  QStringLiteral("</td></tr></table>"), depth);
}

// Walks the frame tree depth first. The depth passed in is the number of tables around the frame,
// and the totals gather in the caller's record.
void frames(QTextFrame *frame, int depth, tst_PxTextShape::Built &built)
{
    for (QTextFrame *child : frame->childFrames()) {
        // A frame that is no table keeps its parent's depth, so only tables deepen the count.
        int childDepth = depth;
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            childDepth = depth + 1;
            built.tableDepth = qMax(built.tableDepth, childDepth);
            built.tableCells += table->rows() * table->columns();
            const QTextTableFormat format = table->format();
            // The absolute value is taken so that a huge negative length counts as much as a
            // positive one.
            for (qreal length : {format.cellPadding(), format.cellSpacing(), format.border(), format.width().rawValue(),
                                 format.height().rawValue()})
                built.largestLength = qMax(built.largestLength, std::fabs(length));
            // Cell padding set by style sits in the cell's own format, not in the table's, so the
            // grid is visited too. A spanning cell is read more than once, which leaves a maximum
            // unchanged.
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCellFormat cell = table->cellAt(row, column).format().toTableCellFormat();
                    for (qreal length : {cell.topPadding(), cell.leftPadding(), cell.bottomPadding(), cell.rightPadding()})
                        built.largestLength = qMax(built.largestLength, std::fabs(length));
                }
            }
        }
        // Tables nested in cells are child frames of the outer table, so this call reaches them
        // with the raised depth.
        frames(child, childDepth, built);
    }
}

} // namespace

tst_PxTextShape::Built tst_PxTextShape::build(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    Built built;
    frames(document.rootFrame(), 0, built);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        for (qreal length : {format.topMargin(), format.bottomMargin(), format.leftMargin(), format.rightMargin(),
                             format.textIndent(), format.lineHeight()})
            built.largestLength = qMax(built.largestLength, std::fabs(length));
        // Qt's HTML import gives a list an indent equal to its nesting level, so the largest
        // indent is the deepest list.
        if (block.textList())
            built.listDepth = qMax(built.listDepth, block.textList()->format().indent());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            if (chars.isImageFormat()) {
                // Neighbouring pictures with the same format share one fragment, with one
                // character per picture. Adding the length therefore gives 200 for 200 identical
                // pictures, where counting fragments would give 1.
                built.pictures += it.fragment().length();
                const QTextImageFormat image = chars.toImageFormat();
                built.largestLength = qMax(built.largestLength, qMax(image.width(), image.height()));
            }
            // A font is sized in points or in pixels, and the unset one reads as 0 or -1, so the
            // larger value is the one in use.
            built.largestLength = qMax(built.largestLength, qMax(chars.fontPointSize(), qreal(chars.font().pixelSize())));
            built.largestLength = qMax(built.largestLength, qMax(chars.fontLetterSpacing(), chars.fontWordSpacing()));
        }
    }
    built.plain = document.toPlainText();
    return built;
}

// The numeric columns after the flags state what Qt should build from the shaped text, not what
// the input held. Pictures and table depth are matched exactly, while list depth is an upper
// bound.
void tst_PxTextShape::shapes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("simplified");
    QTest::addColumn<int>("tableDepth");
    QTest::addColumn<int>("listDepth");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("stillShown");

    // The flags are copied into plain ints because QtTest checks that a streamed value has its
    // column's type.
    const int flat = PxTextShape::TablesFlattened;
    const int cut = PxTextShape::LengthsCut;
    const int deep = PxTextShape::ElementsLeftOut;
    const int many = PxTextShape::PicturesLeftOut;
    const QString cell = QStringLiteral("<table><tr><td style=\"%1\">x</td></tr></table>");
    QTest::newRow("tables 3 deep") << tables(3) << 0 << 3 << 0 << 0 << "inner";
    // Anything deeper than five tables is expected to come out as exactly five with the innermost
    // text kept, however deep the input and even without end tags.
    QTest::newRow("tables 8 deep") << tables(8) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 20 deep") << tables(20) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 40 deep") << tables(40) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 300 deep") << tables(300) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 300 deep, unclosed") << QStringLiteral("<table><tr><td>").repeated(300) + "inner"
                                               << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("padding 1e9px") << cell.arg("padding:1e9px") << cut << 1 << 0 << 0 << "x";
    QTest::newRow("padding 1000000000px") << cell.arg("padding:1000000000px") << cut << 1 << 0 << 0 << "x";
    QTest::newRow("padding-left 5e7pt") << cell.arg("padding-left:5e7pt") << cut << 1 << 0 << 0 << "x";
    QTest::newRow("cellpadding") << "<table cellpadding=\"1000000000\"><tr><td>x</td></tr></table>" << cut << 1 << 0
                                 << 0 << "x";
    QTest::newRow("cellspacing") << "<table cellspacing=1000000000><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0
                                 << "x";
    QTest::newRow("border") << "<table border='1000000000'><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0 << "x";
    QTest::newRow("table width") << "<table width=\"99999999\"><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0
                                 << "x";
    // Two margins of 30 million are each below the roughly 33.5 million that Qt's 26.6 fixed-point
    // numbers hold, but their sum of 60 million is not.
    QTest::newRow("margins, two paragraphs") << "<p style=\"margin-top:3e7px\">x</p><p style=\"margin-top:3e7px\">y</p>"
                                             << cut << 0 << 0 << 0 << "y";
    QTest::newRow("margin in a style block") << "<style>p { margin-bottom: 30000000px }</style><p>x</p><p>y</p>" << cut
                                             << 0 << 0 << 0 << "y";
    QTest::newRow("text-indent") << "<p style=\"text-indent:100000000px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("font size") << "<p style=\"font-size:100000px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("font size in pt") << "<p style=\"font-size:1e9pt\">x</p>" << cut << 0 << 0 << 0 << "x";
    // Here the size alone is moderate and the repetition is the problem: at one x a line, 30,000
    // lines of 500 pixels would be 15 million high.
    QTest::newRow("font 500px over 30,000 lines")
        << "<p style=\"font-size:500px\">" + QStringLiteral("x ").repeated(30000) + "</p>" << cut << 0 << 0 << 0 << "x x";
    QTest::newRow("line-height 4000px over 30,000 lines")
        << "<p style=\"line-height:4000px\">" + QStringLiteral("x ").repeated(30000) + "</p>" << cut << 0 << 0 << 0
        << "x x";
    QTest::newRow("letter-spacing") << "<p style=\"letter-spacing:100000000px\">x y</p>" << cut << 0 << 0 << 0
                                    << "x y";
    QTest::newRow("word-spacing") << "<p style=\"word-spacing:1e9px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("line-height") << "<p style=\"line-height:1000000000px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("picture a billion pixels")
        << "<img src=\"data:,\" width=\"1000000000\" height=\"1000000000\">" << cut << 0 << 0 << 1 << "";
    // The 50 is a ceiling, so the row passes with any list depth from 1 to 50.
    QTest::newRow("lists 5,000 deep") << nested("<ul><li>", "inner", "</li></ul>", 5000) << deep << 0 << 50 << 0
                                      << "inner";
    QTest::newRow("spans 5,000 deep") << nested("<span>", "inner", "</span>", 5000) << deep << 0 << 0 << 0 << "inner";
    QTest::newRow("3,000 pictures") << QStringLiteral("<img src=\"data:,\" width=\"4\" height=\"4\">").repeated(3000)
                                    << many << 0 << 0 << PxTextShape::MaxPictures << "";
    QTest::newRow("200 pictures") << QStringLiteral("<img src=\"data:,\">").repeated(200) << 0 << 0 << 0 << 200 << "";
}

void tst_PxTextShape::shapes()
{
    QFETCH(QString, html);
    QFETCH(int, simplified);
    QFETCH(int, tableDepth);
    QFETCH(int, listDepth);
    QFETCH(int, pictures);
    QFETCH(QString, stillShown);

    const PxTextShape::Result shaped = PxTextShape::shape(html);
    QCOMPARE(shaped.simplified, simplified);
    // Markup must change exactly when a flag is reported: a silent change fails, and so does a
    // flag on untouched text.
    QCOMPARE(shaped.markup == html, simplified == 0);
    QVERIFY(!PxTextShape::note(shaped.simplified).isEmpty() == (simplified != 0));

    const Built built = build(shaped.markup);
    QCOMPARE(built.tableDepth, tableDepth);
    // A row expecting 0 allows no list at all, while any other row needs at least one level and no
    // more than its number.
    QVERIFY2(built.listDepth <= qMax(listDepth, 0) && (listDepth == 0 || built.listDepth >= 1),
             qPrintable(QString::number(built.listDepth)));
    QCOMPARE(built.pictures, pictures);
    QVERIFY2(built.largestLength <= PxTextShape::MaxLength, qPrintable(QString::number(built.largestLength)));
    QVERIFY(built.plain.contains(stillShown));
    // The tables in these rows have one cell each, so five kept levels build five grid positions.
    // The bound catches flattening that multiplies cells.
    QVERIFY(built.tableCells <= 2 * PxTextShape::MaxTableDepth);

    // What is shown lays out, to a size Qt's fixed-point lengths hold.
    QTextDocument document;
    // Layout comes last on purpose. A failed check above returns from the test, so text that
    // breaks a counted limit is never laid out here. The call to size() forces the complete layout
    // at this width.
    document.setTextWidth(600);
    document.setHtml(shaped.markup);
    const QSizeF size = document.size();
    QVERIFY2(size.height() >= 0 && size.height() < 10e6 && size.width() < 10e6,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void tst_PxTextShape::teachersTextsStayByteForByte_data()
{
    QTest::addColumn<QString>("html");
    QTextDocument written;
    written.setHtml("<h1>Fractions</h1><p style=\"margin-left:20px\">A <b>half</b> <img src=\"half.png\" width=\"120\">"
                    "</p><table border=\"1\" cellpadding=\"4\"><tr><td><table><tr><td>1/2</td></tr></table></td>"
                    "<td>0.5</td></tr></table><ul><li>one<ul><li>two</li></ul></li></ul>");
    // Passing the sample through toHtml() yields the markup Qt itself writes, with its inline
    // styles, nested table and nested list.
    QTest::newRow("the editor's own writing") << written.toHtml();
    QTest::newRow("a link and a style block")
        << "<link rel=\"stylesheet\" href=\"sheet.css\"><style>p.c { color: #1e9e9e; margin: 12px 1.5em }</style>"
           "<p class=\"c\">styled</p>";
    // Neither the angle bracket in the attribute, the tables in the comment nor the number in the
    // font name may be taken for a tag or a length.
    QTest::newRow("angles in texts, quotes and comments")
        << "<p title=\"a > b\">3 < 4 and 5 > 2</p><!-- <table><table> --><p style='font-family:\"Arial 9999999\"'>x</p>";
    // Five is the deepest nesting that passes unchanged, the counterpart of the flattened rows in
    // the other test.
    QTest::newRow("tables five deep") << tables(5);
    QTest::newRow("20,000 bold spans in colour")
        << QStringLiteral("<span style=\" font-weight:600; color:rgb(200,100,50);\">bold</span> ").repeated(20000)
               + "<p style=\"margin-top:12px\">after</p>";
    // A new row, cell or paragraph implicitly ends the one before. Counted as nested, five open
    // tags in 2,000 repeats would look 10,000 elements deep.
    QTest::newRow("a table of 2,000 rows without end tags")
        << "<table border=1>" + QStringLiteral("<tr><td>a<td><p>b<p>c").repeated(2000) + "</table>";
    QTest::newRow("lists of 2,000 items without end tags")
        << "<ul>" + QStringLiteral("<li>one<ul><li>two<li>three</ul>").repeated(2000) + "</ul><dl><dt>a<dd>b<dt>c</dl>";
    QTest::newRow("a long text keeps its large heading")
        << "<h1 style=\"font-size:72px; line-height:120%\">Fractions</h1>"
               + QStringLiteral("<p style=\"margin-top:12px\">A half is one of two equal parts.</p>").repeated(500);
    QTest::newRow("plain text") << "no markup at all, 1e9px";
}

void tst_PxTextShape::teachersTextsStayByteForByte()
{
    QFETCH(QString, html);
    const PxTextShape::Result shaped = PxTextShape::shape(html);
    QCOMPARE(shaped.simplified, 0);
    QCOMPARE(shaped.markup, html);
}

void tst_PxTextShape::linkedSheetIsBounded()
{
    // The padding is far too large and stands only in the sheet, which travels inside the link as
    // base64, so no file or network is needed.
    const QByteArray sheet = "td { padding: 1e9px } p { margin-top: 20px }";
    auto pictures = QSharedPointer<PxTextPictures>::create();
    PxTextDocument document(pictures);
    document.setHtml(PxTextShape::prepare(&document, "<link rel=\"stylesheet\" href=\"data:text/css;base64,"
                                                         + sheet.toBase64() + "\"><table><tr><td>x</td></tr></table>"));
    // toHtml() writes the formats the document ended up with as inline styles, so the second
    // document can measure them without loading the sheet.
    const Built built = build(document.toHtml());
    QVERIFY2(built.largestLength <= PxTextShape::MaxLength, qPrintable(QString::number(built.largestLength)));
    // A modest margin in a sheet has to survive the bounding.
    QVERIFY(PxTextShape::shownSheet("p { margin-top: 20px }", 4).contains("20px"));
}

// Fonts and text layout need a GUI application object, which this macro creates before running the
// tests.
QTEST_MAIN(tst_PxTextShape)
#include "tst_pxtextshape.moc"
