#include <QAbstractTextDocumentLayout>
#include <cmath>
#include <functional>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

#include "pxlayouttrial.h"
#include "pxcostlylayouts.h"
#include "pxqtmodel.h"
#include "pxtextgate.h"
#include "pxtextshape.h"

// The gate of every formatted text on Qt's own document: what Qt will apply is measured,
// and a text beyond a bound is shown as its words, never laid out.
class tst_PxTextGate : public QObject
{
    Q_OBJECT
private slots:
    void measuresAsQtApplies_data();
    void measuresAsQtApplies();
    void anyTextIsHeldOnQtsModel_data();
    void anyTextIsHeldOnQtsModel();
    void corpusIsHeldOnQtsModel_data();
    void corpusIsHeldOnQtsModel();
    void teachersTextsPassAsShaped_data();
    void teachersTextsPassAsShaped();
    void insertionIsMeasuredInItsDocument_data();
    void insertionIsMeasuredInItsDocument();
    void wordsStayWithinTheHeight();
    void heightCountsWhereLinesMayStart_data();
    void heightCountsWhereLinesMayStart();
    void readsOnceIntoTheShownDocument_data();
    void readsOnceIntoTheShownDocument();
    void layoutPastItsTrialIsShownAsBoundedWords_data();
    void layoutPastItsTrialIsShownAsBoundedWords();
    void onlyTextsNotProvablyCheapAreTried_data();
    void onlyTextsNotProvablyCheapAreTried();
    void cheapTextsPassTheirTrial_data();
    void cheapTextsPassTheirTrial();
    void trialsAreKeptForTheTextShownAgain();
    void helperMissingShowsBoundedWords();
};

namespace {

using PxCostlyLayouts::spannedTable;
using PxCostlyLayouts::mixedDirections;

QString tables(int depth, const QString &inner = QStringLiteral("inner"))
{
    return QStringLiteral("<table><tr><td>").repeated(depth) + inner + QStringLiteral("</td></tr></table>").repeated(depth);
}

// Tables inside a table's <caption>: Qt nests each in the one before.
QString tablesInCaption(int count)
{
    return QStringLiteral("<table><tr><td>x</td></tr><caption>")
           + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(count) + QStringLiteral("</caption></table>");
}



// paragraphs of length letters each, in runs of run letters of Latin and Cyrillic in turn.
QString scriptsInTurn(int paragraphs, int length, int run)
{
    QString paragraph;
    for (int i = 0; i < length; ++i)
        paragraph += (i / run) % 2 ? QChar(0x044f) : QLatin1Char('a');
    return ("<p>" + paragraph + "</p>").repeated(paragraphs);
}

QString shortParagraphs(int count)
{
    return QStringLiteral("<p>A short paragraph of a lesson.</p>").repeated(count);
}

enum Figure { Depth, Cells, Lists, Pictures, Line, Font, Indent, IndentLevels, Height };

double figure(const PxQtModel &model, int which)
{
    switch (Figure(which)) {
    case Depth: return model.tableDepth;
    case Cells: return double(model.tableCells);
    case Lists: return model.listDepth;
    case Pictures: return model.pictures;
    case Line: return model.largestLine;
    case Font: return model.largestFont;
    case Indent: return model.largestIndent;
    case IndentLevels: return model.indentLevels;
    case Height: return model.height;
    }
    return -1;
}

QString propertiesOf(const QTextFormat &format)
{
    QString out;
    QDebug(&out) << format.type() << format.properties();
    return out;
}

// Every property of every format Qt holds of document, frame by frame, block by block and
// fragment by fragment, with the text of each.
QStringList everyProperty(const QTextDocument &document)
{
    QStringList out;
    const std::function<void(QTextFrame *)> frames = [&](QTextFrame *frame) {
        out << QStringLiteral("frame ") + propertiesOf(frame->frameFormat());
        for (QTextFrame *child : frame->childFrames())
            frames(child);
    };
    frames(document.rootFrame());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out << QStringLiteral("block ") + propertiesOf(block.blockFormat()) + propertiesOf(block.charFormat())
                   + (block.textList() ? propertiesOf(block.textList()->format()) : QString());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            out << it.fragment().text() + propertiesOf(it.fragment().charFormat());
    }
    out << document.toHtml();
    return out;
}

} // namespace

// Each figure as Qt's layout will apply it, computed apart from the model: the default
// font of a document is 16 pixels here, a natural line PxQtModel::LineSpacing of it.
void tst_PxTextGate::measuresAsQtApplies_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("figure");
    QTest::addColumn<double>("expected");
    const double line = 16 * PxQtModel::LineSpacing;
    QTest::newRow("a fixed line of 1000% is 1000 px")
        << "<p style=\"line-height:1000%;-qt-line-height-type:fixed\">x</p>" << int(Line) << 1000.0;
    QTest::newRow("a minimum line") << "<p style=\"line-height:300px;-qt-line-height-type:minimum\">x</p>" << int(Line)
                                    << 300.0;
    QTest::newRow("a line distance adds to the line")
        << "<p style=\"line-height:10;-qt-line-height-type:line-distance\">x</p>" << int(Line) << line + 10;
    QTest::newRow("a proportional line") << "<p style=\"line-height:1000%\">x</p>" << int(Line) << line * 10;
    QTest::newRow("a font size in points") << "<p style=\"font-size:150pt\">x</p>" << int(Font) << 200.0;
    QTest::newRow("a font size in pixels") << "<p style=\"font-size:200px\">x</p>" << int(Font) << 200.0;
    QTest::newRow("<font size=+99> is Qt's largest step")
        << "<font size=\"+99\">x</font>" << int(Line) << 16 * 2.4 * PxQtModel::LineSpacing;
    QTest::newRow("block and list indents together")
        << "<ul><li><p style=\"-qt-block-indent:3; margin-left:20px\">x</p></li></ul>" << int(Indent) << 4 * 40.0 + 20;
    QTest::newRow("indent levels of a block and its lists")
        << "<ul><li>a<ul><li><p style=\"-qt-block-indent:5\">x</p></li></ul></li></ul>" << int(IndentLevels) << 7.0;
    QTest::newRow("tables in a caption nest") << tablesInCaption(16) << int(Depth) << 17.0;
    QTest::newRow("cells are rows times columns")
        << "<table><tr><td colspan=\"30\">x</td></tr><tr><td>y</td></tr></table>" << int(Cells) << 60.0;
    QTest::newRow("lists") << QStringLiteral("<ul><li>").repeated(7) + "x" << int(Lists) << 7.0;
    QTest::newRow("pictures") << QStringLiteral("<img src=\"a.png\">").repeated(12) << int(Pictures) << 12.0;
    // Every character may start a line, line breaks among them: 13,000 x and 13,000 breaks.
    QTest::newRow("13,000 lines broken in a 200 px font at 1000%")
        << "<div style=\"font-size:200px; line-height:1000%\">" + QStringLiteral("x<br>").repeated(13000) + "</div>"
        << int(Height) << 26000 * 200 * PxQtModel::LineSpacing * 10;
    QTest::newRow("12,000 fixed lines of 1000 px")
        << "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>" + QStringLiteral("<p>x</p>").repeated(12000)
        << int(Height) << 12000 * (1000.0 + 24); // and the margins of <p>
}

void tst_PxTextGate::measuresAsQtApplies()
{
    QFETCH(QString, html);
    QFETCH(int, figure);
    QFETCH(double, expected);
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPixelSize(16);
    document.setDefaultFont(font);
    document.setHtml(html);
    const double measured = ::figure(PxQtModel::of(document), figure);
    QVERIFY2(qAbs(measured - expected) <= expected * 0.001 + 1, qPrintable(QStringLiteral("%1 of %2").arg(measured).arg(expected)));
}

// Texts whose shape the rule writes as Qt builds something else, and texts the rule lets
// pass in one form Qt applies otherwise: what a document is given holds every bound of
// Qt's model, and shows the text's words.
void tst_PxTextGate::anyTextIsHeldOnQtsModel_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("words");
    QTest::newRow("16 tables in a caption") << tablesInCaption(16) << "x";
    QTest::newRow("bare cells around captions") << QStringLiteral("<td><caption><td></tr>").repeated(16) + "x" << "x";
    QTest::newRow("12,000 fixed lines of 1000%")
        << "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>" + QStringLiteral("<p>x</p>").repeated(12000)
        << "x";
    QTest::newRow("13,000 broken lines of a 200 px font at 1000%")
        << "<div style=\"font-size:200px; line-height:1000%\">" + QStringLiteral("x<br>").repeated(13000) + "</div>"
        << "x";
    QTest::newRow("a sheet's margin times bare cells")
        << "<style>*{margin:989px}</style>" + QStringLiteral("<td>w</tr>").repeated(1000) << "w";
    QTest::newRow("a list in a cell holding tables in titles")
        << "<table><tr><td><ul><li>w" + QStringLiteral("<title><table></table></title>").repeated(60) + "</li></ul></td></tr></table>"
        << "w";
    QTest::newRow("a line distance of 10") << "<p style=\"line-height:10;-qt-line-height-type:line-distance\">w</p>"
                                           << "w";
}

void tst_PxTextGate::anyTextIsHeldOnQtsModel()
{
    QFETCH(QString, html);
    QFETCH(QString, words);
    QTextDocument document;
    PxTextShape::Result result;
    PxQtModel model;
    const QString given = PxTextGate::prepare(&document, html, &result, &model);
    QVERIFY2(model.brokenBound().isEmpty(), qPrintable(model.brokenBound()));
    // What the document is given, read by Qt again, is what was measured.
    const PxQtModel again = PxQtModel::of(given);
    QVERIFY2(again.brokenBound().isEmpty(), qPrintable(again.brokenBound()));
    QVERIFY(again.plain.contains(words));
    QCOMPARE(result.markup, given);
    QVERIFY(!PxTextShape::note(result.simplified).isEmpty() || result.simplified == 0);
}

// The texts the rule is proven on, each a shape that stalled Qt's layout once.
void tst_PxTextGate::corpusIsHeldOnQtsModel_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(PX_SOURCE_DIR "/fuzz/formattedtext/corpus"));
    const QStringList names = corpus.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        QTest::newRow("missing corpus") << corpus.path();
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void tst_PxTextGate::corpusIsHeldOnQtsModel()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("no corpus text at ") + path));
    QTextDocument document;
    PxQtModel model;
    const QString given = PxTextGate::prepare(&document, QString::fromUtf8(file.readAll()), nullptr, &model);
    QVERIFY2(model.brokenBound().isEmpty(), qPrintable(model.brokenBound()));
    const PxQtModel again = PxQtModel::of(given);
    QVERIFY2(again.brokenBound().isEmpty(), qPrintable(again.brokenBound()));
}

void tst_PxTextGate::teachersTextsPassAsShaped_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("a plain text") << "3 < 4 & 5 > 2";
    QTest::newRow("tables five deep") << tables(5);
    QTest::newRow("a heading, a list and a picture")
        << "<h1>Fractions</h1><ul><li>one<ul><li>two</li></ul></li></ul><img src=\"half.png\" width=\"120\">";
    QTest::newRow("a long text") << QStringLiteral("<p>A sentence of a lesson, in a paragraph.</p>").repeated(3000);
    QTest::newRow("large letters") << QStringLiteral("<p style=\"font-size:72pt\">Big</p>").repeated(200);
}

// A text within every bound is given as the rule shaped it, unmarked.
void tst_PxTextGate::teachersTextsPassAsShaped()
{
    QFETCH(QString, html);
    QTextDocument document;
    PxTextShape::Result result;
    const QString given = PxTextGate::prepare(&document, html, &result);
    QCOMPARE(result.simplified, 0);
    QCOMPARE(given, PxTextShape::shown(html));
}

// The whole document after an insertion is measured: a table five deep in the innermost
// cell of another is ten deep.
void tst_PxTextGate::insertionIsMeasuredInItsDocument_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("insertion");
    QTest::newRow("tables five deep in the innermost of five") << tables(5) << tables(5, "pasted")
                                                               << int(PxTextGate::AsPlain);
    QTest::newRow("a table in the innermost of four") << tables(4) << tables(1, "pasted") << int(PxTextGate::AsFormatted);
    QTest::newRow("lines of 1000 px in a long text")
        << "<p>" + QStringLiteral("inner ").repeated(1000) + "</p>"
        << "<p>a</p><p style=\"line-height:1000%;-qt-line-height-type:fixed\">" + QStringLiteral("pasted ").repeated(2000)
               + "</p>"
        << int(PxTextGate::AsPlain);
    QTest::newRow("a word of 200,000 characters, its layout past its trial")
        << "<p>inner</p>" << QString(200000, QLatin1Char('w')) << int(PxTextGate::Refused);
    QTest::newRow("characters of 2400 px lines")
        << "<div style=\"font-size:200px; line-height:800%\">inner</div>"
        << "<span style=\"font-size:200px\">" + QStringLiteral("pasted ").repeated(1000) + "</span>"
        << int(PxTextGate::Refused);
}

void tst_PxTextGate::insertionIsMeasuredInItsDocument()
{
    QFETCH(QString, held);
    QFETCH(QString, inserted);
    QFETCH(int, insertion);
    QTextDocument document;
    document.setHtml(held);
    QTextCursor cursor = document.find(QStringLiteral("inner"));
    QVERIFY(!cursor.isNull());
    cursor.clearSelection();
    const QTextDocumentFragment formatted = QTextDocumentFragment::fromHtml(inserted);
    const QTextDocumentFragment plain = QTextDocumentFragment::fromPlainText(formatted.toPlainText());
    QCOMPARE(int(PxTextGate::insertion(cursor, formatted, plain)), insertion);
    QVERIFY(!document.toPlainText().contains(QStringLiteral("pasted"))); // the document itself untouched
}

// The words a text beyond a bound is shown as stay within every bound, however long.
void tst_PxTextGate::wordsStayWithinTheHeight()
{
    const QString plain = QStringLiteral("word ").repeated(400000) + "\n" + QStringLiteral("line\n").repeated(100000);
    const PxQtModel model = PxQtModel::of(PxTextGate::wordsOf(plain));
    QVERIFY2(model.brokenBound().isEmpty(), qPrintable(model.brokenBound()));
    QVERIFY(model.plain.startsWith(QStringLiteral("word word")));
    QCOMPARE(PxQtModel::of(PxTextGate::wordsOf(QStringLiteral("a < b\n\nc & d"))).plain, QStringLiteral("a < b\n\nc & d"));
    // The empty lines around tables made flat are one.
    QCOMPARE(PxQtModel::of(PxTextGate::wordsOf(QStringLiteral("\n\na\n\n\n\nb"))).plain, QStringLiteral("a\n\nb"));
}

void tst_PxTextGate::heightCountsWhereLinesMayStart_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<bool>("formatted");
    const int words = QTextOption::WordWrap;
    const int anywhere = QTextOption::WrapAtWordBoundaryOrAnywhere;
    // A lesson's text as long as a teacher writes one, in the largest letters of the editor
    // (the text's own font, 72 pt): every character a line of its own would be 12.3 million
    // pixels high.
    const QString paragraph =
        "<p>" + QStringLiteral("A half is one of two equal parts of a whole; a quarter is one of four. ").repeated(5) + "</p>";
    const QString lesson = paragraph.repeated(300); // 106,000 characters
    QTest::newRow("106,000 characters of paragraphs") << lesson << words << true;
    QTest::newRow("the same where a line may break a word") << lesson << anywhere << false;
    // The same text made 72 pt in the editor: the size is in its markup.
    const QString large = "<div style=\"font-size:72pt\">" + lesson + "</div>";
    QTest::newRow("106,000 characters of paragraphs in 72 pt") << large << words << true;
    QTest::newRow("the same in 72 pt where a line may break a word") << large << anywhere << false;
    QTest::newRow("106,000 ideographs, a line may start at each")
        << "<p>" + QString(106000, QChar(0x4E00)) + "</p>" << words << false;
    QTest::newRow("13,000 broken lines of a 200 px font at 1000%")
        << "<div style=\"font-size:200px; line-height:1000%\">" + QStringLiteral("x<br>").repeated(13000) + "</div>"
        << words << false;
    QTest::newRow("12,000 fixed lines of 1000 px")
        << "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>" + QStringLiteral("<p>x</p>").repeated(12000)
        << words << false;
}

// The height no arrangement of a text escapes counts a line where one may start in the
// document it is read for: a long text of words opens formatted, as written, where lines
// break between words (a lesson's text items); texts of that many lines at any width are
// shown simplified or as their words, and held.
void tst_PxTextGate::heightCountsWhereLinesMayStart()
{
    QFETCH(QString, html);
    QFETCH(int, wrap);
    QFETCH(bool, formatted);
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSize(72);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapMode(wrap));
    document.setDefaultTextOption(option);
    PxTextShape::Result result;
    PxQtModel model;
    PxTextGate::read(&document, html, &result, &model);
    QVERIFY2(model.brokenBound().isEmpty(), qPrintable(model.brokenBound()));
    QCOMPARE(result.simplified == 0, formatted);
    if (formatted)
        QCOMPARE(result.markup, PxTextShape::shape(html, PxTextShape::breaksOf(&document)).markup);
}

void tst_PxTextGate::readsOnceIntoTheShownDocument_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("a list in the first block") << "<ul><li>one</li><li>two</li></ul><p>after</p>";
    QTest::newRow("formats of blocks, characters, tables and cells")
        << "<p style=\"margin-left:20px; line-height:150%\"><b>bold</b> <span style=\"font-size:20px; color:#ff0000\">red</span>"
           "</p><table border=\"1\" cellpadding=\"3\"><tr><td style=\"padding:4px\" bgcolor=\"#00ff00\">cell</td></tr></table>"
           "<ol start=\"3\"><li><i>three</i></li></ol>";
    QTest::newRow("a picture and a link") << "<p><a href=\"https://example.org\">link</a><img src=\"caf&eacute;.png\" width=\"20\"></p>";
    QTest::newRow("a style sheet") << "<style>p { color: #0000ff; margin: 12px }</style><p>blue</p><h2>head</h2>";
    // Beyond a bound: its words, read into the document, never laid out before.
    QTest::newRow("16 tables in a caption") << tablesInCaption(16);
    QTest::newRow("13,000 broken lines of a 200 px font at 1000%")
        << "<div style=\"font-size:200px; line-height:1000%\">" + QStringLiteral("x<br>").repeated(13000) + "</div>";
}

// The gate reads a text into the document shown, once (twice for one shown as its words), and
// that document's layout lays out nothing beyond a bound meanwhile; what it holds then is, in
// every property of every format, what the document is given through prepare().
void tst_PxTextGate::readsOnceIntoTheShownDocument()
{
    QFETCH(QString, html);
    QFont font;
    font.setPixelSize(16);
    QTextDocument eager;
    eager.setDefaultFont(font);
    PxTextShape::Result eagerResult;
    eager.setHtml(PxTextGate::prepare(&eager, html, &eagerResult));

    QTextDocument shown;
    shown.setDefaultFont(font);
    shown.setTextWidth(400);
    int laidOutBeyond = 0;
    int layouts = 0;
    connect(shown.documentLayout(), &QAbstractTextDocumentLayout::update, this, [&] {
        ++layouts;
        if (!PxTextGate::holds(PxQtModel::of(shown)))
            ++laidOutBeyond;
    });
    shown.setUndoRedoEnabled(true);
    const quint64 before = PxTextGate::readsMade();
    PxTextShape::Result result;
    PxTextGate::read(&shown, html, &result);
    QCOMPARE(laidOutBeyond, 0);
    QVERIFY(layouts > 0); // laid out once read, at its width
    QCOMPARE(PxTextGate::readsMade() - before, quint64(result.simplified & PxTextShape::ShownAsWords ? 2 : 1));
    QCOMPARE(result.simplified, eagerResult.simplified);
    QCOMPARE(result.markup, eagerResult.markup);
    QCOMPARE(everyProperty(shown), everyProperty(eager));
    QCOMPARE(shown.textWidth(), 400.0);
    QVERIFY(!shown.isModified());
    QVERIFY(!shown.isUndoAvailable());
    QVERIFY(shown.isUndoRedoEnabled());
    QVERIFY(PxTextGate::holdsAsRead(&shown));
    // Anything set or typed since is no longer the text read.
    QTextCursor(&shown).insertText(QStringLiteral("typed"));
    QVERIFY(!PxTextGate::holdsAsRead(&shown));
}

// Texts within every bound of Qt's model whose layout takes Qt seconds: their trial ends past
// its time, and they are shown as their words, in paragraphs of a bounded length, in time.
void tst_PxTextGate::layoutPastItsTrialIsShownAsBoundedWords_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("start");
    QTest::newRow("a row spanning 9,999 columns") << spannedTable() << 300.0 << "x";
    QTest::newRow("a word of 200,000 characters") << QString(200000, QLatin1Char('w')) << 300.0 << "wwww";
    QTest::newRow("60 KB of Latin and Hebrew in a narrow cell") << mixedDirections() << 60.0 << QString::fromUtf8("aאa");
    QTest::newRow("60 KB of Latin and Hebrew, its width not known yet") << mixedDirections() << -1.0
                                                                         << QString::fromUtf8("aאa");
}

void tst_PxTextGate::layoutPastItsTrialIsShownAsBoundedWords()
{
    QFETCH(QString, html);
    QFETCH(double, width);
    QFETCH(QString, start);
    PxLayoutTrial::clearCache();
    const quint64 ended = PxLayoutTrial::helpersEnded();
    QTextDocument shown;
    shown.setTextWidth(width);
    PxTextShape::Result result;
    PxTextGate::read(&shown, html, &result);
    QVERIFY(result.simplified & PxTextShape::ShownAsWords);
    QVERIFY(!PxTextShape::note(result.simplified).isEmpty());
    QVERIFY(PxLayoutTrial::helpersEnded() > ended);
    QVERIFY2(shown.toPlainText().startsWith(start), qPrintable(shown.toPlainText().left(20)));
    QVERIFY(shown.characterCount() <= PxTextGate::MaxWordsLength + shown.blockCount());
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
        QVERIFY(block.length() <= PxTextGate::MaxWordsParagraph + 1);
    QCOMPARE(shown.textWidth(), width);
}

// A text of no table and short paragraphs, at most CheapLength characters, is laid out in
// time linear in its characters and is not tried; any other is, and one whose layout is
// quick is shown as it is.
void tst_PxTextGate::onlyTextsNotProvablyCheapAreTried_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("tried");
    QTest::newRow("100 short paragraphs") << shortParagraphs(100) << false;
    QTest::newRow("400 short paragraphs") << shortParagraphs(400) << false;
    QTest::newRow("a paragraph of CheapParagraph characters")
        << QString(PxTextGate::CheapParagraph - 1, QLatin1Char('a')) << false;
    QTest::newRow("a paragraph one longer") << QString(PxTextGate::CheapParagraph, QLatin1Char('a')) << true;
    QTest::newRow("more than CheapLength characters") << shortParagraphs(800) << true;
    QTest::newRow("a table of one cell") << "<table><tr><td>cell</td></tr></table>" << true;
    QTest::newRow("Latin and Cyrillic words") << scriptsInTurn(10, 1000, 50) << false;
    QTest::newRow("Latin and Cyrillic letters in turn") << scriptsInTurn(10, 1000, 1) << true;
}

void tst_PxTextGate::onlyTextsNotProvablyCheapAreTried()
{
    QFETCH(QString, html);
    QFETCH(bool, tried);
    PxLayoutTrial::clearCache();
    const quint64 trials = PxLayoutTrial::trialsRun();
    QTextDocument shown;
    shown.setTextWidth(400);
    PxTextShape::Result result;
    PxTextGate::read(&shown, html, &result);
    QCOMPARE(PxLayoutTrial::trialsRun() > trials, tried);
    QCOMPARE(result.simplified, 0);
}

// The texts the gate doesn't try, tried: the costliest of each kind it takes for cheap, at a
// quarter of its bound (n) and at the bound (4n), is laid out and drawn within the trial's
// time at the narrow width.
void tst_PxTextGate::cheapTextsPassTheirTrial_data()
{
    QTest::addColumn<QString>("html");
    const int longest = PxTextGate::CheapParagraph - 1;
    const int paragraphs = PxTextGate::CheapLength / PxTextGate::CheapParagraph;
    QTest::newRow("words of CheapParagraph letters, n") << scriptsInTurn(paragraphs / 4, longest, longest);
    QTest::newRow("words of CheapParagraph letters, 4n") << scriptsInTurn(paragraphs, longest, longest);
    // Paragraphs of runs of three letters: their runs times their characters at the bound.
    const int length = int(0.95 * std::sqrt(3.0 * PxTextGate::CheapRunWork / paragraphs));
    QTest::newRow("scripts in turn, n") << scriptsInTurn(paragraphs / 4, length, 3);
    QTest::newRow("scripts in turn, 4n") << scriptsInTurn(paragraphs, length, 3);
}

void tst_PxTextGate::cheapTextsPassTheirTrial()
{
    QFETCH(QString, html);
    PxLayoutTrial::clearCache();
    QTextDocument shown;
    shown.setHtml(html);
    QVERIFY(PxTextGate::isCheap(shown, PxQtModel::of(shown)));
    QCOMPARE(PxLayoutTrial::run(html, &shown, PxTextGate::NarrowWidth), PxLayoutTrial::Passed);
}

// A lesson opened again, a page shown again: its texts are not tried again.
void tst_PxTextGate::trialsAreKeptForTheTextShownAgain()
{
    PxLayoutTrial::clearCache();
    const QString lesson = "<table><tr><td>kept</td></tr></table>" + shortParagraphs(3);
    QTextDocument first;
    first.setTextWidth(300);
    PxTextGate::read(&first, lesson);
    const quint64 trials = PxLayoutTrial::trialsRun();
    const quint64 hits = PxLayoutTrial::cacheHits();
    QTextDocument again;
    again.setTextWidth(300);
    PxTextShape::Result result;
    PxTextGate::read(&again, lesson, &result);
    QCOMPARE(result.simplified, 0);
    QCOMPARE(PxLayoutTrial::trialsRun(), trials);
    QCOMPARE(PxLayoutTrial::cacheHits(), hits + 2); // at its width and at the narrow one
}

// Without a helper nothing is tried: a text that would be is shown as its bounded words,
// never as it is, and the helper missing is named; a provably cheap text is shown as it is.
void tst_PxTextGate::helperMissingShowsBoundedWords()
{
    PxLayoutTrial::clearCache();
    const QString missing = QStringLiteral("/nonexistent/") + QLatin1String(PxLayoutTrial::HelperName);
    PxLayoutTrial::setHelperPath(missing);
    QTextDocument table;
    PxTextShape::Result result;
    PxTextGate::read(&table, QStringLiteral("<table><tr><td>cell</td><td>next</td></tr></table>"), &result);
    QVERIFY(result.simplified & PxTextShape::ShownAsWords);
    QCOMPARE(table.toPlainText(), QStringLiteral("cell\nnext"));
    QVERIFY2(PxLayoutTrial::problem().contains(missing), qPrintable(PxLayoutTrial::problem()));
    QTextDocument cheap;
    PxTextGate::read(&cheap, shortParagraphs(2), &result);
    QCOMPARE(result.simplified, 0);
    PxLayoutTrial::setHelperPath(QString());
}

QTEST_MAIN(tst_PxTextGate)
#include "tst_pxtextgate.moc"
