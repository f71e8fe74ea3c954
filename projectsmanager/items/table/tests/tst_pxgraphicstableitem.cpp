/*
 * Checks a table item made of a grid of text cells: its layout, the dragging of column and row
 * borders, the not editable state, and the XML it writes. Tests of pure geometry build the table
 * on the stack, while those that need hover or mouse input put it in a stage's scene at (100,
 * 100), where item and scene coordinates differ and a forgotten mapping would show. Points are
 * worked out in the table's own coordinates and mapped to the scene before they reach the view.
 * The numbers 13 (outer margin), 5 (gap between cells) and 32 (starting text width) recur and must
 * stay in step with the table's layout. The tests share no state, so one can run without the
 * others.
 */
#include <QDomDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "pxplainpageitem.h"
#include "pxwrittenelement.h"

// Qt Test runs the private slots as test functions, except that a slot ending in _data only
// supplies the rows for its namesake. The helper below is under plain private, so it isn't taken
// for a test.
class tst_PxGraphicsTableItem : public QObject
{
    Q_OBJECT
private slots:
    void gridOfCells_data();
    void gridOfCells();
    void newSingleCellTable();
    void layoutKeepsColumnsAndRowsAligned();
    void longTextMakesItsRowTaller();
    void columnAndRowSizes();
    void cellBounds();
    void borderHover_data();
    void borderHover();
    void columnBorderDrag();
    void rowBorderDrag();
    void pressAwayFromCellsMovesTable();
    void notEditableTable();
    void saveWritesGrid();
    void savedElementIsWellFormed();
    void savedTableRebuildsEqual();
    void reconstructReadsNothing();

private:
    // The point in the gap right of column c (isColumn) or below row r, in scene coordinates.
    static QPointF gapPoint(const PxGraphicsTableItem &table, quint16 index, bool isColumn);
};

// Cells lie 5 apart, so 2.5 beyond a cell's edge is the middle of the gap. For the first column,
// with its cell at x 13 and 32 wide, the local x is 47.5, and a table at (100, 100) gives scene x
// 147.5. A border that has moved needs a new call, since the point is taken from the cell's
// present size.
QPointF tst_PxGraphicsTableItem::gapPoint(const PxGraphicsTableItem &table, quint16 index, bool isColumn)
{
    // cellAt takes the row first, while the table's constructor takes the number of columns first;
    // swapping the two goes unnoticed in a square table.
    const PxGraphicsTableCellItem *cell = isColumn ? table.cellAt(0, index) : table.cellAt(index, 0);
    const QRectF rect(cell->pos(), cell->boundingRect().size());
    const QPointF local = isColumn ? QPointF(rect.right() + 2.5, rect.center().y())
                                   : QPointF(rect.center().x(), rect.bottom() + 2.5);
    return table.mapToScene(local);
}


void tst_PxGraphicsTableItem::gridOfCells_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expectedColumns");
    QTest::addColumn<int>("expectedRows");
    // A count of zero is raised to one, independently for columns and rows, so a table has at
    // least one cell: 0 x 3 becomes one column of three rows.
    QTest::newRow("0 x 0") << 0 << 0 << 1 << 1;
    QTest::newRow("0 columns") << 0 << 3 << 1 << 3;
    QTest::newRow("3 x 2") << 3 << 2 << 3 << 2;
    QTest::newRow("1 x 5") << 1 << 5 << 1 << 5;
}

void tst_PxGraphicsTableItem::gridOfCells()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, expectedColumns);
    QFETCH(int, expectedRows);
    PxGraphicsTableItem table{quint16(columns), quint16(rows)};
    QCOMPARE(int(table.columnCount()), expectedColumns);
    QCOMPARE(int(table.rowCount()), expectedRows);
    QCOMPARE(table.cells().size(), expectedColumns * expectedRows);
    for (int i = 0; i < table.cells().size(); ++i) {
        // The list of cells runs row by row. In the 3 x 2 table, index 4 is row 4 / 3 = 1 and
        // column 4 % 3 = 1. Saving and rebuilding below depend on this order.
        const PxGraphicsTableCellItem *cell = table.cells().at(i);
        QCOMPARE(int(cell->rowPos()), i / expectedColumns);
        QCOMPARE(int(cell->columnPos()), i % expectedColumns);
        QCOMPARE(cell->parentItem(), &table);
        QCOMPARE(int(cell->rowLength()), 1);
        QCOMPARE(int(cell->columnLength()), 1);
        // A cell can be neither selected nor moved by itself; otherwise a drag begun on it could
        // pull it out of the grid.
        QVERIFY(!(cell->flags() & QGraphicsItem::ItemIsSelectable));
        QVERIFY(!(cell->flags() & QGraphicsItem::ItemIsMovable));
    }
    // QGraphicsItem::UserType is 65536, so this is UserType + 56. It is written as a plain number
    // so that a change of the constant in the table's class fails here.
    QCOMPARE(table.type(), 65592);
    QVERIFY(!table.isResizable());
    QVERIFY(table.isEditableMode());
    QVERIFY(table.flags() & QGraphicsItem::ItemIsSelectable);
}

void tst_PxGraphicsTableItem::newSingleCellTable()
{
    PxGraphicsTableItem table;
    QCOMPARE(table.cells().size(), 1);
    const PxGraphicsTableCellItem *cell = table.cellAt(0, 0);
    QCOMPARE(cell->pos(), QPointF(13, 13));
    QCOMPARE(cell->textWidth(), 32.0);
    const QSizeF cellSize = cell->boundingRect().size();
    // The extent is a margin of 13 on both sides, 26 in all, plus the cell, cut down to whole
    // pixels: a cell 20.6 high gives int(46.6) = 46. The bounding rectangle then reaches out by
    // the border size b on all four sides, which adds 2 * b to width and height.
    QCOMPARE(table.getTableSize(), QSizeF(int(26 + cellSize.width()), int(26 + cellSize.height())));
    const qreal b = table.getAdaptedBorderSize();
    QCOMPARE(table.boundingRect(), QRectF(QPointF(-b, -b), table.getTableSize() + QSizeF(2 * b, 2 * b)));
    QCOMPARE(cell->textInteractionFlags(), Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
}

void tst_PxGraphicsTableItem::layoutKeepsColumnsAndRowsAligned()
{
    PxGraphicsTableItem table(3, 2);
    // The two changed cells are in different rows and columns, so the checks below fail if a cell
    // is sized from its own text instead of its column's width and its row's height. The large
    // letter is also what makes row 1 taller than row 0.
    table.cellAt(0, 1)->setPlainText("W");
    table.cellAt(1, 2)->document()->setHtml("<span style=\"font-size:40px\">Q</span>");
    for (quint16 r = 0; r < 2; ++r) {
        for (quint16 c = 0; c < 3; ++c) {
            const PxGraphicsTableCellItem *cell = table.cellAt(r, c);
            QCOMPARE(cell->x(), table.cellAt(0, c)->x());
            QCOMPARE(cell->y(), table.cellAt(r, 0)->y());
            QCOMPARE(cell->textWidth(), qreal(table.getMaxColumnWidth(c)));
            QCOMPARE(cell->minHeight(), qreal(table.getMaxRowHeight(r)));
            if (c > 0) {
                const PxGraphicsTableCellItem *left = table.cellAt(r, c - 1);
                // Neighbours are measured from the left cell's text width, not from fixed
                // positions: a cell at 13 with width 32 ends at 45, so the next begins at 50. Rows
                // follow the same rule with the minimum height.
                QCOMPARE(cell->x() - (left->x() + left->textWidth()), 5.0);
            }
            if (r > 0) {
                const PxGraphicsTableCellItem *above = table.cellAt(r - 1, c);
                QCOMPARE(cell->y() - (above->y() + above->minHeight()), 5.0);
            }
        }
    }
    QVERIFY(table.getMaxRowHeight(1) > table.getMaxRowHeight(0));
    // The grid's extent follows the first row and the first column, in whole pixels.
    const PxGraphicsTableCellItem *right = table.cellAt(0, 2);
    const PxGraphicsTableCellItem *bottom = table.cellAt(1, 0);
    QCOMPARE(table.getTableSize(), QSizeF(int(right->x() + right->boundingRect().width() + 13),
                                          int(bottom->y() + bottom->boundingRect().height() + 13)));
}

void tst_PxGraphicsTableItem::longTextMakesItsRowTaller()
{
    PxGraphicsTableItem table(2, 2);
    const uint rowHeight = table.getMaxRowHeight(1);
    // The text goes in through the document, as typing would, and no layout method is called
    // afterwards. The table has to notice the change by itself, make both cells of row 0 equally
    // high and push row 1 down without changing its height.
    QTextCursor cursor(table.cellAt(0, 1)->document());
    cursor.insertText("many words that cannot fit one narrow line");
    const uint grown = table.getMaxRowHeight(0);
    QVERIFY(grown > 2 * rowHeight);
    QCOMPARE(table.cellAt(0, 0)->boundingRect().height(), qreal(grown));
    QCOMPARE(table.cellAt(0, 1)->boundingRect().height(), qreal(grown));
    QCOMPARE(table.getMaxRowHeight(1), rowHeight);
    QCOMPARE(table.cellAt(1, 0)->y(), table.cellAt(0, 0)->y() + grown + 5);
}

void tst_PxGraphicsTableItem::columnAndRowSizes()
{
    PxGraphicsTableItem table(2, 2);
    table.setColumnSize(1, 80);
    QCOMPARE(table.cellAt(0, 1)->textWidth(), 80.0);
    QCOMPARE(table.cellAt(1, 1)->textWidth(), 80.0);
    QCOMPARE(table.cellAt(0, 0)->textWidth(), 32.0);
    // Zero and negative widths are ignored, not clamped: the column keeps the 80 it was given
    // before. Rows behave differently, as shown further down.
    table.setColumnSize(1, 0);
    QCOMPARE(table.cellAt(0, 1)->textWidth(), 80.0);
    table.setColumnSize(1, -20);
    QCOMPARE(table.cellAt(1, 1)->textWidth(), 80.0);

    const uint content = table.getMaxRowHeight(0);
    table.setRowSize(0, content + 30);
    QCOMPARE(table.getMaxRowHeight(0), content + 30);
    QCOMPARE(table.cellAt(0, 1)->minHeight(), qreal(content + 30));
    // A row can't be lower than its content. Asking for 1 drops the extra 30 given above and
    // brings the row back to the height its text needs.
    table.setRowSize(0, 1);
    QCOMPARE(table.getMaxRowHeight(0), content);
}

void tst_PxGraphicsTableItem::cellBounds()
{
    // A cell also works without a table, and its constructor takes the row before the column. The
    // bounds tested here are its own, with no grid that could adjust them.
    PxGraphicsTableCellItem cell(2, 3, nullptr);
    QVERIFY(!cell.parentItem());
    QCOMPARE(int(cell.rowPos()), 2);
    QCOMPARE(int(cell.columnPos()), 3);
    cell.setTextWidth(50);
    const qreal textHeight = cell.document()->size().height();
    // The height is the larger of the text's height and the minimum. With 40 added, a point 30
    // below the text is still inside the cell and one 41 below is outside, so empty space under
    // the text belongs to the cell. A minimum of 0 leaves the text's height.
    cell.setMinHeight(textHeight + 40);
    QCOMPARE(cell.boundingRect(), QRectF(0, 0, 50, textHeight + 40));
    QVERIFY(cell.contains(QPointF(25, textHeight + 30)));
    QVERIFY(!cell.contains(QPointF(25, textHeight + 41)));
    QCOMPARE(cell.shape().boundingRect(), cell.boundingRect());
    cell.setMinHeight(0);
    QCOMPARE(cell.boundingRect().height(), textHeight);

    cell.setPlainText("wide");
    QFont big = cell.font();
    big.setPixelSize(90);
    cell.setFont(big);
    // A width of 1 is too narrow for the font, so recalcMinWidth raises it to the widest character
    // plus the document margin on both sides. The bound comes from the font and not from the word
    // in the cell.
    cell.setTextWidth(1);
    cell.recalcMinWidth();
    QCOMPARE(cell.textWidth(), 2 * cell.document()->documentMargin() + QFontMetricsF(big).maxWidth());
}

void tst_PxGraphicsTableItem::borderHover_data()
{
    QTest::addColumn<QPointF>("local");
    QTest::addColumn<int>("cursor");
    // Table 2 x 2 at (100, 100); the first cell at (13, 13), 32 wide.
    QTest::newRow("gap between columns") << QPointF(13 + 32 + 2.5, 20) << int(Qt::SizeHorCursor);
    // A margin counts as a border only close to a cell. The point at x 10 is 3 left of the cell
    // that starts at 13, whereas (4, 4) is 9 away in both directions and shows the hand for moving
    // the table.
    QTest::newRow("left margin near a cell") << QPointF(10, 20) << int(Qt::SizeHorCursor);
    QTest::newRow("top margin near a cell") << QPointF(20, 10) << int(Qt::SizeVerCursor);
    QTest::newRow("far margin") << QPointF(4, 4) << int(Qt::OpenHandCursor);
}

void tst_PxGraphicsTableItem::borderHover()
{
    QFETCH(QPointF, local);
    QFETCH(int, cursor);
    PxTestStage stage;
    // The scene takes ownership of the table in addItem, so the stage's scene deletes it and the
    // test must not. The other tests with a stage rely on this too.
    auto *table = new PxGraphicsTableItem(2, 2);
    stage.scene.addItem(table);
    table->setPos(100, 100);
    hover(stage.view, table->mapToScene(local));
    QCOMPARE(int(table->cursor().shape()), cursor);
}

void tst_PxGraphicsTableItem::columnBorderDrag()
{
    PxTestStage stage;
    auto *table = new PxGraphicsTableItem(3, 2);
    stage.scene.addItem(table);
    table->setPos(100, 100);
    // The spy is connected after the table has been placed, so setPos above can't add to the count
    // checked below.
    QSignalSpy changed(table, &PxPageElement::pageElementChanged);
    const qreal before = table->cellAt(0, 1)->textWidth();
    const qreal nextX = table->cellAt(0, 2)->x();

    // The drag also goes 3 down, which must have no effect on a column border. Just the 10 to the
    // right counts: column 1 widens in both rows, column 0 keeps its width and column 2 shifts by
    // 10. The table itself must not move, become selected or report a change.
    const QPointF gap = gapPoint(*table, 1, true);
    drag(stage.view, gap, gap + QPointF(10, 3));
    QCOMPARE(table->cellAt(0, 1)->textWidth(), before + 10);
    QCOMPARE(table->cellAt(1, 1)->textWidth(), before + 10);
    QCOMPARE(table->cellAt(0, 0)->textWidth(), before);
    QCOMPARE(table->cellAt(1, 2)->x(), nextX + 10);
    QCOMPARE(table->pos(), QPointF(100, 100));
    QVERIFY(!table->isSelected());
    QCOMPARE(changed.count(), 0);

    // Dragging left past zero width leaves the last positive width.
    const QPointF moved = gapPoint(*table, 1, true);
    drag(stage.view, moved, moved - QPointF(300, 0));
    QCOMPARE(table->cellAt(0, 1)->textWidth(), before + 10);
}

void tst_PxGraphicsTableItem::rowBorderDrag()
{
    PxTestStage stage;
    auto *table = new PxGraphicsTableItem(2, 3);
    stage.scene.addItem(table);
    table->setPos(100, 100);
    const uint content = table->getMaxRowHeight(0);

    QPointF gap = gapPoint(*table, 0, false);
    drag(stage.view, gap, gap + QPointF(0, 15));
    QCOMPARE(table->getMaxRowHeight(0), content + 15);
    QCOMPARE(table->cellAt(0, 1)->minHeight(), qreal(content + 15));
    QCOMPARE(table->getMaxRowHeight(1), content);

    // The first drag moved the border, so the point is taken again; the old one would now lie
    // inside the row. Pulling up by 100 asks for less than the content needs, and the row falls
    // back to its content height, unlike a column, which keeps its last width.
    gap = gapPoint(*table, 0, false);
    drag(stage.view, gap, gap - QPointF(0, 100));
    QCOMPARE(table->getMaxRowHeight(0), content);
    QVERIFY(!table->isSelected());
    QCOMPARE(table->pos(), QPointF(100, 100));
}

void tst_PxGraphicsTableItem::pressAwayFromCellsMovesTable()
{
    PxTestStage stage;
    auto *table = new PxGraphicsTableItem(2, 2);
    stage.scene.addItem(table);
    table->setPos(100, 100);
    table->setSelected(true);
    QSignalSpy changed(table, &PxPageElement::pageElementChanged);
    const qreal width = table->cellAt(0, 0)->textWidth();
    // (4, 4) is in the margin but too far from the first cell to take hold of a border, so the
    // drag moves the table: (100, 100) plus (30, 20) is (130, 120). The whole move is reported
    // once, with the position before it as the signal's third argument.
    const QPointF far = table->mapToScene(QPointF(4, 4));
    drag(stage.view, far, far + QPointF(30, 20));
    QCOMPARE(table->pos(), QPointF(130, 120));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(2).toPointF(), QPointF(100, 100));
    QCOMPARE(table->cellAt(0, 0)->textWidth(), width);
}

void tst_PxGraphicsTableItem::notEditableTable()
{
    PxTestStage stage;
    auto *table = new PxGraphicsTableItem(2, 2);
    stage.scene.addItem(table);
    table->setPos(100, 100);
    table->setEditableMode(false);
    QVERIFY(!(table->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(table->flags() & QGraphicsItem::ItemIsMovable));
    // Links stay usable in a table that isn't editable; the text editing flag that new cells carry
    // is gone.
    for (const PxGraphicsTableCellItem *cell : table->cells())
        QCOMPARE(cell->textInteractionFlags(), Qt::LinksAccessibleByMouse);
    const qreal width = table->cellAt(0, 0)->textWidth();
    // The same gap would show the split cursor and resize the column in an editable table. Hover
    // and drag are both tried, so the cursor and the resizing must each respect the mode.
    const QPointF gap = gapPoint(*table, 0, true);
    hover(stage.view, gap);
    QVERIFY(table->cursor().shape() != Qt::SizeHorCursor);
    drag(stage.view, gap, gap + QPointF(20, 0));
    QCOMPARE(table->cellAt(0, 0)->textWidth(), width);
}

void tst_PxGraphicsTableItem::saveWritesGrid()
{
    PxGraphicsTableItem table(3, 2);
    table.setPos(15, 25.5);
    table.setZValue(7);
    table.setSize(QSizeF(300, 150), Qt::IgnoreAspectRatio);
    table.setRotation(10);
    table.setOpacity(0.5);
    // The entities make sure that markup characters survive being stored inside XML. The
    // comparison of td.text() with toHtml() below holds only if the HTML is kept as character
    // data: stored as child elements, its tags would be missing from the text.
    table.cellAt(1, 2)->setHtml("<b>R&amp;D</b> &lt;5&gt;");
    QDomDocument doc;
    const QDomElement element = writtenElement(table, doc);
    QCOMPARE(element.tagName(), QString("TableObject"));
    QCOMPARE(element.attribute("x"), QString("15"));
    QCOMPARE(element.attribute("y"), QString("25.5"));
    QCOMPARE(element.attribute("z"), QString("7"));
    // The size asked for is not taken: the table stores the size of its grid, as drawn.
    QCOMPARE(table.size(), table.getTableSize());
    QCOMPARE(element.attribute("width").toDouble(), table.getTableSize().width());
    QCOMPARE(element.attribute("height").toDouble(), table.getTableSize().height());
    QCOMPARE(element.attribute("columns"), QString("3"));
    QCOMPARE(element.attribute("rows"), QString("2"));
    // Rotation and opacity were set above, so their absence shows that a table doesn't store them,
    // not that they had default values.
    for (const char *absent : {"rotate", "opacity", "file_name"})
        QVERIFY2(!element.hasAttribute(absent), absent);
    QVERIFY(element.firstChildElement("effects").isNull());

    const QDomNodeList rows = element.elementsByTagName("TR");
    QCOMPARE(rows.count(), 2);
    for (int r = 0; r < 2; ++r) {
        const QDomNodeList data = rows.at(r).toElement().elementsByTagName("TD");
        QCOMPARE(data.count(), 3);
        for (int c = 0; c < 3; ++c) {
            const QDomElement td = data.at(c).toElement();
            const PxGraphicsTableCellItem *cell = table.cellAt(quint16(r), quint16(c));
            QCOMPARE(td.attribute("minHeight").toDouble(), cell->minHeight());
            QCOMPARE(td.attribute("textWidth").toDouble(), cell->textWidth());
            QCOMPARE(td.text(), cell->toHtml());
        }
    }
}

// An outside parser reads the element with the same grid and the cell's text intact.
void tst_PxGraphicsTableItem::savedElementIsWellFormed()
{
    PxGraphicsTableItem table(2, 3);
    table.cellAt(2, 1)->setPlainText(QString::fromUtf8("a < b & \"c\" — ё"));
    QDomDocument out;
    QDomElement page = out.createElement("Page");
    out.appendChild(page);
    table.save(QString(), out, page);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(out.toByteArray());
    // Closing writes out the buffered bytes, which has to happen before the other process opens
    // the file.
    file.close();

    QProcess xmllint;
    // XPath counts from 1, so TR[3]/TD[2] is cellAt(2, 1). The expression prints the number of
    // rows, the number of cells in the third row and that cell's HTML, giving "3 2 " and then the
    // markup; mid(4) below cuts off this prefix. The test needs xmllint to be installed, or
    // waitForFinished returns false.
    xmllint.start("xmllint", {"--xpath", "concat(count(//TR), ' ', count(//TR[3]/TD), ' ', //TR[3]/TD[2])", path});
    QVERIFY(xmllint.waitForFinished(10000));
    QCOMPARE(xmllint.exitCode(), 0);
    const QString answer = QString::fromUtf8(xmllint.readAllStandardOutput());
    QVERIFY2(answer.startsWith("3 2 "), qPrintable(answer));
    QTextDocument cellText;
    // Without the line end xmllint puts after what it prints.
    cellText.setHtml(answer.mid(4).chopped(answer.endsWith(QLatin1Char('\n')) ? 1 : 0));
    QCOMPARE(cellText.toPlainText(), QString::fromUtf8("a < b & \"c\" — ё"));
}

// What the document reader does with the element: a table of the stored counts with
// each cell's text, minimum height and text width.
void tst_PxGraphicsTableItem::savedTableRebuildsEqual()
{
    PxGraphicsTableItem table(2, 2);
    table.cellAt(0, 0)->setHtml(QString::fromUtf8("<i>Город</i>"));
    table.cellAt(1, 1)->setHtml("<span style=\"font-size:30px\">Big</span> text that wraps");
    // A width of 70 is not what a new table would choose, so the copy can match only by taking it
    // from the stored textWidth.
    table.setColumnSize(0, 70);
    QDomDocument doc;
    const QDomElement element = writtenElement(table, doc);

    PxGraphicsTableItem copy(quint16(element.attribute("columns").toUInt()),
                             quint16(element.attribute("rows").toUInt()));
    int index = 0;
    for (QDomElement tr = element.firstChildElement("TR"); !tr.isNull(); tr = tr.nextSiblingElement("TR")) {
        for (QDomElement td = tr.firstChildElement("TD"); !td.isNull(); td = td.nextSiblingElement("TD")) {
            PxGraphicsTableCellItem *cell = copy.cells().at(index++);
            cell->setHtml(td.text());
            cell->setTextWidth(td.attribute("textWidth").toDouble());
            cell->setMinHeight(td.attribute("minHeight").toDouble());
        }
    }
    // The loop restores texts and sizes but no positions. Placing the cells has to wait until the
    // last one is filled, because a column's or row's position depends on the sizes of those
    // before it.
    copy.repositionCells();
    QCOMPARE(index, 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(copy.cells().at(i)->toHtml(), table.cells().at(i)->toHtml());
        QCOMPARE(copy.cells().at(i)->pos(), table.cells().at(i)->pos());
        QCOMPARE(copy.cells().at(i)->boundingRect(), table.cells().at(i)->boundingRect());
    }
    QCOMPARE(copy.getTableSize(), table.getTableSize());
}

void tst_PxGraphicsTableItem::reconstructReadsNothing()
{
    PxGraphicsTableItem table(2, 2);
    table.setPos(5, 6);
    QDomDocument doc;
    doc.setContent(QString("<TableObject x=\"50\" y=\"60\" columns=\"4\" rows=\"4\"/>"));
    QDomElement element = doc.documentElement();
    // The element asks for another position and a 4 x 4 grid, yet the table returns itself and
    // stays as it was, even for a foreign tag. A caller therefore can't use the result to tell
    // whether the element fitted. The calls after it must leave position and grid alone as well.
    QCOMPARE(table.reconstruct(QString(), element), &table);
    QDomElement other = doc.createElement("TextObject");
    QCOMPARE(table.reconstruct(QString(), other), &table);
    table.insertRow(0);
    table.insertColumn(0, 2);
    table.a();
    QCOMPARE(table.pos(), QPointF(5, 6));
    QCOMPARE(table.cells().size(), 4);
    QCOMPARE(int(table.columnCount()), 2);
}

// Graphics items with text need an application object, which this macro creates along with main().
// The .moc include is needed because the Q_OBJECT class is declared in this source file and not in
// a header.
QTEST_MAIN(tst_PxGraphicsTableItem)
#include "tst_pxgraphicstableitem.moc"
