/*
 * Checks how a text item finds, sets, changes and removes hyperlinks. Before each data row init
 * builds the same three-paragraph text in a new item, and cleanup deletes it, so an edit never
 * reaches the next row. A test usually places a selection with select, calls the item, and
 * compares linkMap with an expected map or formatAt with an expected look. The positions in the
 * data tables count characters of that fixture, so a change to its text means changing the tables
 * and the map with it.
 */
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"

// The fixture text, by position:
//   block 0 (0..24):  "aa " link "link"->A, " bb ", "two"->B, "three"->C, " ", "sp"+bold "lit"->E
//   block 1 (26..31): "middle"
//   block 2 (33..42): "cc " "last"->D " dd"
// A link map shows each character as its href or '.', blocks separated by '|'.
static const char *const fixtureMap = "...AAAA....BBBCCCCC.EEEEE|......|...DDDD...";

class tst_PxTextHyperlinks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // Guards the other tests: if this one fails, the positions in their tables no longer point at
    // the words they name.
    void fixtureIsAsDescribed();
    void selectionIsHyperlink_data();
    void selectionIsHyperlink();
    void hyperlinkInSelection_data();
    void hyperlinkInSelection();
    void hyperlinkRange_data();
    void hyperlinkRange();
    void setHyperlinkOnWordUnderCursor();
    void setHyperlinkOnSelection();
    void editHyperlinkKeepsLook();
    void removeHyperlink_data();
    void removeHyperlink();

private:
    void select(int start, int end);
    QString linkMap() const;
    QTextCharFormat formatAt(int position) const;
    // Owned by the test and in no scene, so cleanup has to delete it.
    PxGtaphicsTextItem *m_item = nullptr;
};

// Gives the look that setHyperlinkOnWordUnderCursor expects of a link made by the item: blue with
// a single underline.
static QTextCharFormat linkFormat(const QString &href, bool bold = false)
{
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(href);
    format.setForeground(Qt::blue);
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

void tst_PxTextHyperlinks::init()
{
    m_item = new PxGtaphicsTextItem;
    m_item->setSize(QSizeF(600, 100), Qt::IgnoreAspectRatio);
    // Empties the text first, so that the inserted words start at position 0.
    m_item->safeSetPlainText(QString());
    QTextCursor c(m_item->m_textItem->document());
    // Passed explicitly for the plain words: insertText without a format would take over that of
    // the character before, and " bb " would become part of link A.
    const QTextCharFormat plain;
    c.insertText("aa ", plain);
    c.insertText("link", linkFormat("A"));
    c.insertText(" bb ", plain);
    c.insertText("two", linkFormat("B"));
    c.insertText("three", linkFormat("C"));
    c.insertText(" ", plain);
    // One link in two formats. The bold makes Qt keep "sp" and "lit" as separate fragments, while
    // equal formats side by side would merge into one.
    c.insertText("sp", linkFormat("E"));
    c.insertText("lit", linkFormat("E", true));
    c.insertBlock();
    c.insertText("middle", plain);
    c.insertBlock();
    c.insertText("cc ", plain);
    c.insertText("last", linkFormat("D"));
    c.insertText(" dd", plain);
}

void tst_PxTextHyperlinks::cleanup()
{
    delete m_item;
    m_item = nullptr;
}

// Selects the characters from start up to but not including end. The anchor stays at start, so an
// end before start makes a backwards selection. The cursor is a copy and takes effect only once it
// is handed to the text item.
void tst_PxTextHyperlinks::select(int start, int end)
{
    QTextCursor cursor(m_item->m_textItem->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_item->m_textItem->setTextCursor(cursor);
}

// Marks each character with the first letter of its link's href. The '|' takes the place of the
// paragraph separator, so an index in the map equals the position in the document: block 0 fills 0
// to 24, '|' is at 25 and "middle" starts at 26. Hrefs with the same first letter look alike here.
QString tst_PxTextHyperlinks::linkMap() const
{
    QStringList blocks;
    const QTextDocument *document = m_item->m_textItem->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString map;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QChar mark = format.isAnchor() && !format.anchorHref().isEmpty() ? format.anchorHref().at(0)
                                                                                   : QChar('.');
            map += QString(it.fragment().length(), mark);
        }
        blocks << map;
    }
    return blocks.join('|');
}

QTextCharFormat tst_PxTextHyperlinks::formatAt(int position) const
{
    QTextCursor cursor(m_item->m_textItem->document());
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat();
}

void tst_PxTextHyperlinks::fixtureIsAsDescribed()
{
    QCOMPARE(linkMap(), QString(fixtureMap));
    QCOMPARE(m_item->m_textItem->document()->findBlock(26).position(), 26);
    QCOMPARE(m_item->m_textItem->document()->findBlock(33).position(), 33);
}

// An empty href stands for "not a link". The selection has to cover one link from its first
// character to its last: 3 to 7 gives A, while 2 to 7 and 4 to 7 give nothing.
void tst_PxTextHyperlinks::selectionIsHyperlink_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("href");
    QTest::newRow("whole link") << 3 << 7 << "A";
    QTest::newRow("backwards selection") << 7 << 3 << "A";
    QTest::newRow("one short at start") << 4 << 7 << "";
    QTest::newRow("one short at end") << 3 << 6 << "";
    QTest::newRow("one outside before") << 2 << 7 << "";
    QTest::newRow("one outside after") << 3 << 8 << "";
    QTest::newRow("link after another link") << 14 << 19 << "C";
    QTest::newRow("link before another link") << 11 << 14 << "B";
    QTest::newRow("two adjacent links") << 11 << 19 << "";
    // Two fragments with the same href count as one link, unlike the neighbours B and C, which
    // differ in href.
    QTest::newRow("link of two fragments") << 20 << 25 << "E";
    // The walk answers at the end of the first fragment that ends the selection.
    QTest::newRow("first fragment of a longer link") << 20 << 22 << "E";
    QTest::newRow("nothing selected in link") << 4 << 4 << "";
    QTest::newRow("plain text") << 7 << 11 << "";
    QTest::newRow("link in the third paragraph") << 36 << 40 << "D";
    QTest::newRow("spans two paragraphs") << 20 << 30 << "";
}

void tst_PxTextHyperlinks::selectionIsHyperlink()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, href);
    select(start, end);
    // The two methods must agree: an href is returned exactly when the selection counts as a
    // hyperlink.
    QCOMPARE(m_item->isSelectionIsHyperlink(), !href.isEmpty());
    QCOMPARE(m_item->getSelectedHyperlinkHref(), href);
}

void tst_PxTextHyperlinks::hyperlinkInSelection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("found");
    QTest::newRow("inside a link") << 4 << 5 << true;
    QTest::newRow("plain before the block's first link") << 0 << 2 << false;
    QTest::newRow("plain after a link in the same block") << 8 << 10 << true;
    QTest::newRow("paragraph without links") << 26 << 32 << false;
    // Position 36 is the first letter of "last". A selection up to 37 contains it, while the one
    // up to 34 in the next row ends within the plain "cc ".
    QTest::newRow("from a plain paragraph into a linked one") << 27 << 37 << true;
    QTest::newRow("from a plain paragraph to the plain start of the next") << 27 << 34 << false;
    QTest::newRow("three paragraphs") << 0 << 43 << true;
}

void tst_PxTextHyperlinks::hyperlinkInSelection()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, found);
    select(start, end);
    QCOMPARE(m_item->isHyperlinkInSelection(), found);
}

// The position names a character, and end is one past the link's last one. So 13 belongs to B and
// 14 already to C, and 7, just behind link A, belongs to no link. Positions outside the text give
// -1 as well.
void tst_PxTextHyperlinks::hyperlinkRange_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("href");
    QTest::newRow("first character") << 3 << 3 << 7 << "A";
    QTest::newRow("last character") << 6 << 3 << 7 << "A";
    QTest::newRow("just behind, plain follows") << 7 << -1 << -1 << "";
    QTest::newRow("negative") << -1 << -1 << -1 << "";
    QTest::newRow("beyond the text") << 500 << -1 << -1 << "";
    QTest::newRow("adjacent link, left one") << 13 << 11 << 14 << "B";
    QTest::newRow("adjacent link, right one") << 14 << 14 << 19 << "C";
    QTest::newRow("link of two fragments, first") << 20 << 20 << 25 << "E";
    // Asked from the second fragment, the range must also extend back to 20, where the first one
    // starts.
    QTest::newRow("link of two fragments, second") << 24 << 20 << 25 << "E";
    QTest::newRow("third paragraph") << 38 << 36 << 40 << "D";
}

void tst_PxTextHyperlinks::hyperlinkRange()
{
    QFETCH(int, position);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, href);
    const PxHyperlinkRange range = m_item->m_textItem->getHyperlinkRange(position);
    QCOMPARE(range.start, start);
    QCOMPARE(range.end, end);
    QCOMPARE(range.href, href);
    // QCOMPARE treats a null and an empty QString as equal, so the null href of "no link" needs a
    // check of its own.
    if (start < 0)
        QVERIFY(range.href.isNull());
}

// With nothing selected the link goes on the whole word around the cursor: from 29, all of 26 to
// 31. The cursor must stay where it was, without the word left selected.
void tst_PxTextHyperlinks::setHyperlinkOnWordUnderCursor()
{
    QTextCursor cursor(m_item->m_textItem->document());
    cursor.setPosition(29); // inside "middle"
    m_item->m_textItem->setTextCursor(cursor);
    m_item->setHyperlink("Mid");
    QCOMPARE(linkMap(), QString("...AAAA....BBBCCCCC.EEEEE|MMMMMM|...DDDD..."));
    const QTextCharFormat format = formatAt(28);
    QCOMPARE(format.foreground().color(), QColor(Qt::blue));
    QCOMPARE(format.foreground().style(), Qt::SolidPattern);
    QCOMPARE(format.underlineStyle(), QTextCharFormat::SingleUnderline);
    // The line is drawn in the characters' colour, as the stored text keeps it.
    QVERIFY(!format.hasProperty(QTextFormat::TextUnderlineColor));
    QCOMPARE(m_item->m_textItem->textCursor().position(), 29);
    QVERIFY(!m_item->m_textItem->textCursor().hasSelection());
}

void tst_PxTextHyperlinks::setHyperlinkOnSelection()
{
    select(27, 30);
    m_item->setHyperlink("Xyz");
    QCOMPARE(linkMap(), QString("...AAAA....BBBCCCCC.EEEEE|.XXX..|...DDDD..."));
    // Nothing is selected again here, so this also checks that setHyperlink keeps the selection.
    // The full href is compared because the map shows just its X.
    QVERIFY(m_item->isSelectionIsHyperlink());
    QCOMPARE(m_item->getSelectedHyperlinkHref(), QString("Xyz"));
}

void tst_PxTextHyperlinks::editHyperlinkKeepsLook()
{
    select(3, 7);
    // The new href starts with A like the old one, so linkMap could not tell them apart; the test
    // compares the whole href instead.
    m_item->editHyperlink("Another");
    QCOMPARE(m_item->getSelectedHyperlinkHref(), QString("Another"));
    QCOMPARE(formatAt(3).foreground().color(), QColor(Qt::blue));
    QVERIFY(formatAt(3).isAnchor());
}

// Only the selected characters lose their link, and what remains on either side keeps its own. For
// 12 to 16 the letters at 12 and 13 leave B and those at 14 and 15 leave C, so one B and three Cs
// remain.
void tst_PxTextHyperlinks::removeHyperlink_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("map");
    QTest::newRow("inside a longer link") << 4 << 6 << "...A..A....BBBCCCCC.EEEEE|......|...DDDD...";
    QTest::newRow("whole link") << 3 << 7 << "...........BBBCCCCC.EEEEE|......|...DDDD...";
    QTest::newRow("two adjacent links") << 11 << 19 << "...AAAA.............EEEEE|......|...DDDD...";
    QTest::newRow("parts of two adjacent links") << 12 << 16 << "...AAAA....B....CCC.EEEEE|......|...DDDD...";
    QTest::newRow("link of two fragments") << 20 << 25 << "...AAAA....BBBCCCCC......|......|...DDDD...";
    QTest::newRow("first and third paragraph") << 5 << 38 << "...AA....................|......|.....DD...";
    QTest::newRow("whole text") << 0 << 43 << ".........................|......|..........";
    QTest::newRow("no link selected") << 26 << 32 << fixtureMap;
    // Unlike setHyperlink, which takes the word under the cursor, removing without a selection
    // changes nothing, even inside a link.
    QTest::newRow("nothing selected") << 4 << 4 << fixtureMap;
}

void tst_PxTextHyperlinks::removeHyperlink()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, map);
    select(start, end);
    m_item->removeHyperlink();
    QCOMPARE(linkMap(), map);
    for (int i = 0; i < map.size(); ++i) {
        // Looks only at characters that were linked in the fixture and are plain now. The '|'
        // places are skipped too; formatAt would there read the start of the next paragraph.
        if (map.at(i) != '.' || QString(fixtureMap).at(i) == '.')
            continue;
        const QTextCharFormat format = formatAt(i);
        QVERIFY2(!format.isAnchor(), qPrintable(QString::number(i)));
        QCOMPARE(format.underlineStyle(), QTextCharFormat::NoUnderline);
        // Black is also the colour of a default QBrush, so this holds whether the foreground was
        // cleared or set to black.
        QCOMPARE(format.foreground().color(), QColor(Qt::black));
    }
}

// Creates the QApplication that the text items need. The moc file is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_PxTextHyperlinks)
#include "tst_pxtexthyperlinks.moc"
