/*
 * Lays out a grid of rich-text cells, draws the lines between them, lets the user drag those
 * lines, and writes the grid to XML. The cells are made once, row by row, and are then reached
 * through cells(), which first takes in any stored content kept for later. A changed text comes
 * back through onCellsContentsChanged() and a changed cell size through cellResized(). The first
 * lays out the whole grid again, the second only passes the grid's size to the page element. While
 * m_layingOut is set, cellResized() does nothing, so a change to many cells settles the size once,
 * at its end.
 */
#include "items/table/pxgraphicstableitem.h"

#include <QCursor>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include "items/pxitemelement.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/text/pxlessontexts.h"
#include "model/pxprojectslog.h"
#include "model/pxxmlnumber.h"

namespace {

// Two columns 32 wide start at 13 and 50 (13 + 32 + 2 + 3), and the table is 82 + 13 = 95 wide.
// repositionCells() and getTableSize() both count on these values, and paint() draws its lines
// inside the gaps they leave.
const qreal outerMargin = 13;   // from the table's edge to the first cell
const qreal cellSpacing = 3;    // added before every later column or row
const qreal cellTrail = 2;      // added after every column or row
const qreal cellGap = cellSpacing + cellTrail;
const qreal initialTextWidth = 32;
const qreal borderReach = 5;    // how far from a cell a press still grabs its border

PxItemElement::Form tableForm()
{
    PxItemElement::Form form;
    form.tagName = QStringLiteral("TableObject");
    form.hasRotateOpacity = false;
    form.readsRotateOpacity = false;
    return form;
}

QRectF cellRect(const PxGraphicsTableCellItem *cell)
{
    return QRectF(cell->pos(), cell->boundingRect().size());
}

// Coordinates are cut to whole numbers, so a line at 47.8 is drawn at 47.
void drawLine(QPainter *painter, qreal x1, qreal y1, qreal x2, qreal y2)
{
    painter->drawLine(QPoint(int(x1), int(y1)), QPoint(int(x2), int(y2)));
}

} // namespace

PxGraphicsTableItem::PxGraphicsTableItem(quint16 columns, quint16 rows, QGraphicsItem *parent, bool deferredCells)
    : PxPageElement(parent)
    , m_deferredCells(deferredCells)
{
    createCells(columns, rows, deferredCells);
}

PxGraphicsTableItem::PxGraphicsTableItem(QGraphicsItem *parent)
    : PxPageElement(parent)
{
    createCells(1, 1);
}

PxGraphicsTableItem::~PxGraphicsTableItem()
{
    // The cells are graphics children and go with the item, after this object is gone.
    // Cells kept for later are never built just to be let go: the list is read as it is.
    for (PxGraphicsTableCellItem *cell : qAsConst(m_cells)) {
        // document() would build a deferred cell, so isDeferred() has to be asked first.
        if (!cell->isDeferred())
            disconnect(cell->document(), nullptr, this, nullptr);
    }
    // Drops only the pointers; the cells themselves are deleted by the base item's destructor.
    m_cells.clear();
}

// A count of 0 becomes 1, so cell (0, 0) exists for the code that measures the first row and
// column. Deferred cells are not watched here, as they have no document yet; they call watchCell()
// themselves when they are built.
void PxGraphicsTableItem::createCells(quint16 columns, quint16 rows, bool deferred)
{
    m_resizable = false;
    m_columnCount = qMax<quint16>(columns, 1);
    m_rowCount = qMax<quint16>(rows, 1);
    m_layingOut = true; // the grid is whole only once every cell is made
    for (quint16 r = 0; r < m_rowCount; ++r) {
        for (quint16 c = 0; c < m_columnCount; ++c) {
            auto *cell = new PxGraphicsTableCellItem(r, c, this, deferred);
            cell->setTextWidth(initialTextWidth);
            if (!deferred)
                watchCell(cell);
            cell->setVisible(true);
            m_cells.append(cell);
        }
    }
    m_layingOut = false;
    repositionCells();
    PxGraphicsTableItem::setEditableMode(true);
}

// Made on first use, which may be while createCells() is still running in the constructor, because
// a cell built at once asks for it.
QSharedPointer<PxTextPictures> PxGraphicsTableItem::textPictures()
{
    if (!m_textPictures)
        m_textPictures = PxLessonTexts::picturesOf(this);
    return m_textPictures;
}

void PxGraphicsTableItem::readCells(const QVector<StoredCell> &stored)
{
    if (!m_deferredCells) {
        applyCells(stored);
        return;
    }
    m_unreadCells = stored;
    deferContent();
}

void PxGraphicsTableItem::buildDeferredContent()
{
    // The list is taken and emptied before it is applied, because applyCells() calls cells(),
    // which asks for the content again; a nested build would find nothing left to apply.
    const QVector<StoredCell> stored = m_unreadCells;
    m_unreadCells.clear();
    applyCells(stored);
}

// Stored cells are matched to the grid by index, and a surplus on either side is ignored. Width
// and least height can be set without building a deferred cell. Only setHtml() builds it, so a
// cell without stored text stays deferred.
void PxGraphicsTableItem::applyCells(const QVector<StoredCell> &stored)
{
    const QList<PxGraphicsTableCellItem *> all = cells();
    m_layingOut = true;
    for (int index = 0; index < stored.size() && index < all.size(); ++index) {
        PxGraphicsTableCellItem *cell = all.at(index);
        cell->setTextWidth(stored.at(index).textWidth);
        cell->setMinHeight(stored.at(index).minHeight);
        if (stored.at(index).hasText)
            cell->setHtml(stored.at(index).html);
    }
    m_layingOut = false;
    onCellsContentsChanged(); // the widths and heights just read
}

void PxGraphicsTableItem::setSize(QSizeF, Qt::AspectRatioMode)
{
    followGrid();
}

void PxGraphicsTableItem::followGrid()
{
    takeDrawnSize(getTableSize());
}

// Called by a cell after its width or least height changed. During a layout the cells are only
// partly updated, so the grid is not measured then.
void PxGraphicsTableItem::cellResized()
{
    if (!m_layingOut)
        followGrid();
}

// The border is added on all four sides: with a border of 2, a 95 by 60 table gives (-2, -2, 99,
// 64). Measuring goes through cells(), so even asking for the bounds can take in stored content.
QRectF PxGraphicsTableItem::boundingRect() const
{
    const qreal b = getAdaptedBorderSize();
    const QSizeF table = getTableSize();
    return QRectF(-b, -b, table.width() + 2 * b, table.height() + 2 * b);
}

PxPageElement *PxGraphicsTableItem::reconstruct(QString, QDomElement &)
{
    // The document reader builds tables through the manager's factory and fills the cells itself.
    return this;
}

void PxGraphicsTableItem::a()
{
}

// A new TR starts at each cell of column 0, which relies on the row-major order of cells(). Saving
// builds every deferred cell, since toHtml() needs its document.
void PxGraphicsTableItem::save(QString, QDomDocument &doc, QDomElement &parent)
{
    QDomElement element = PxItemElement::createElement(doc, tableForm(), this);
    element.setAttribute(QStringLiteral("columns"), QString::number(m_columnCount));
    element.setAttribute(QStringLiteral("rows"), QString::number(m_rowCount));
    QDomElement row;
    const QList<PxGraphicsTableCellItem *> all = cells();
    for (PxGraphicsTableCellItem *cell : all) {
        if (cell->columnPos() == 0) {
            row = doc.createElement(QStringLiteral("TR"));
            element.appendChild(row);
        }
        QDomElement data = doc.createElement(QStringLiteral("TD"));
        data.setAttribute(QStringLiteral("minHeight"), PxXmlNumber::toText(cell->minHeight()));
        data.setAttribute(QStringLiteral("textWidth"), PxXmlNumber::toText(cell->textWidth()));
        row.appendChild(data);
        // The markup goes in as a text node, so its tags are escaped and do not become child
        // elements of the TD.
        data.appendChild(doc.createTextNode(cell->toHtml()));
    }
    parent.appendChild(element);
}

int PxGraphicsTableItem::type() const
{
    return Type;
}

// The mode is read back through isEditableMode() instead of using the argument, so the flags and
// the cells follow what the base class holds.
void PxGraphicsTableItem::setEditableMode(bool editable)
{
    PxElement::setEditableMode(editable);
    if (isEditableMode())
        setCursor(Qt::IBeamCursor);
    setFlag(QGraphicsItem::ItemIsSelectable, isEditableMode());
    setFlag(QGraphicsItem::ItemIsMovable, isEditableMode());
    const QList<PxGraphicsTableCellItem *> all = cells();
    for (PxGraphicsTableCellItem *cell : all)
        cell->setEditableMode(isEditableMode());
}

// Fractions are dropped: 20.7 counts as 20. The heights include each cell's least height, not just
// its text. A row without cells gives 0.
uint PxGraphicsTableItem::getMaxRowHeight(quint16 row) const
{
    uint highest = 0;
    const QList<PxGraphicsTableCellItem *> all = cells();
    for (PxGraphicsTableCellItem *cell : all) {
        if (cell->rowPos() == row)
            highest = qMax(highest, uint(cell->boundingRect().height()));
    }
    return highest;
}

uint PxGraphicsTableItem::getMaxColumnWidth(quint16 column) const
{
    uint widest = 0;
    const QList<PxGraphicsTableCellItem *> all = cells();
    for (PxGraphicsTableCellItem *cell : all) {
        if (cell->columnPos() == column)
            widest = qMax(widest, uint(cell->boundingRect().width()));
    }
    return widest;
}

// Gives every cell of a column the widest width and every cell of a row the greatest height, then
// places them. As that height becomes the new least height, a row grows with its text but keeps
// its height when the text gets shorter: 30 stays 30 if the text shrinks to 15.
void PxGraphicsTableItem::repositionCells()
{
    prepareGeometryChange();
    const bool within = m_layingOut; // a layout of a larger change settles the size at its end
    m_layingOut = true;
    qreal y = 0;
    for (quint16 r = 0; r < m_rowCount; ++r) {
        const uint height = getMaxRowHeight(r);
        const qreal top = y + (r == 0 ? outerMargin : cellSpacing);
        qreal x = 0;
        for (quint16 c = 0; c < m_columnCount; ++c) {
            const qreal left = x + (c == 0 ? outerMargin : cellSpacing);
            const uint width = getMaxColumnWidth(c);
            PxGraphicsTableCellItem *cell = cellAt(r, c);
            if (width != 0)
                cell->setTextWidth(width);
            cell->setPos(left, top);
            cell->setMinHeight(height);
            x = left + width + cellTrail;
        }
        y = top + height + cellTrail;
    }
    m_layingOut = within;
    // Does nothing when this layout runs inside a larger change, whose flag was just restored.
    cellResized();
}

// A height below the text does not last: with text 24 high, asking for 10 sets 10, but the layout
// measures 24 and sets that again.
void PxGraphicsTableItem::setRowSize(quint16 row, double height)
{
    const QList<PxGraphicsTableCellItem *> all = cells();
    for (PxGraphicsTableCellItem *cell : all) {
        if (cell->rowPos() == row)
            cell->setMinHeight(height);
    }
    repositionCells();
}

// A width of zero or less is not passed on, since a negative text width means no wrapping in Qt.
// The grid is laid out again in either case.
void PxGraphicsTableItem::setColumnSize(quint16 column, double width)
{
    if (width > 0) {
        const QList<PxGraphicsTableCellItem *> all = cells();
        for (PxGraphicsTableCellItem *cell : all) {
            if (cell->columnPos() == column)
                cell->setTextWidth(width);
        }
    }
    repositionCells();
}

// Measures only the first row and first column, which stand for the others once repositionCells()
// has evened them out. The sum is cut to a whole number at each step: 26 + 32 = 58, then 58 + 32 +
// 5 = 95.
QSizeF PxGraphicsTableItem::getTableSize() const
{
    qreal width = 2 * outerMargin;
    for (quint16 c = 0; c < m_columnCount; ++c)
        width = int(width + cellAt(0, c)->boundingRect().width() + (c > 0 ? cellGap : 0));
    qreal height = 2 * outerMargin;
    for (quint16 r = 0; r < m_rowCount; ++r)
        height = int(height + cellAt(r, 0)->boundingRect().height() + (r > 0 ? cellGap : 0));
    return QSizeF(width, height);
}

void PxGraphicsTableItem::insertRow(quint16)
{
}

void PxGraphicsTableItem::insertColumn(quint16, quint16)
{
}

void PxGraphicsTableItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_rect = rect;
}

QRectF PxGraphicsTableItem::rect() const
{
    return m_rect;
}

quint16 PxGraphicsTableItem::columnCount() const
{
    return m_columnCount;
}

quint16 PxGraphicsTableItem::rowCount() const
{
    return m_rowCount;
}

QList<PxGraphicsTableCellItem *> PxGraphicsTableItem::cells() const
{
    buildContent();
    return m_cells;
}

PxGraphicsTableCellItem *PxGraphicsTableItem::cellAt(quint16 row, quint16 column) const
{
    if (row >= m_rowCount || column >= m_columnCount)
        return nullptr;
    // In a table of 3 columns, row 2 and column 1 give index 7.
    return cells().at(row * m_columnCount + column);
}

// A cell calls this from its build() after clearing its deferred flag, so document() does not
// start another build here.
void PxGraphicsTableItem::watchCell(PxGraphicsTableCellItem *cell)
{
    if (!connect(cell->document(), &QTextDocument::contentsChanged, this, &PxGraphicsTableItem::onCellsContentsChanged))
        qCWarning(pxProjects, "failed to connect signal to slot\n");
}

void PxGraphicsTableItem::onCellsContentsChanged()
{
    repositionCells();
    update();
}

// Tests a strip reaching 5 to each side of pos, then one reaching 5 up and down. The first cell
// met in row-major order wins, so a gap belongs to the column on its left or the row above: at x =
// 47, between cells at 13 to 45 and 50 to 82, the left one is returned. Where a column gap crosses
// a row gap, neither strip need meet a cell.
PxGraphicsTableCellItem *PxGraphicsTableItem::borderAt(const QPointF &pos, bool *isColumn) const
{
    const QRectF across(pos.x() - borderReach, pos.y(), 2 * borderReach, 1);
    const QRectF down(pos.x(), pos.y() - borderReach, 1, 2 * borderReach);
    const QList<PxGraphicsTableCellItem *> all = cells();
    for (PxGraphicsTableCellItem *cell : all) {
        const QRectF rect = cellRect(cell);
        if (rect.intersects(across)) {
            *isColumn = true;
            return cell;
        }
        if (rect.intersects(down)) {
            *isColumn = false;
            return cell;
        }
    }
    return nullptr;
}

void PxGraphicsTableItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (isEditableMode()) {
        bool isColumn = false;
        if (borderAt(event->pos(), &isColumn)) {
            setCursor(isColumn ? Qt::SizeHorCursor : Qt::SizeVerCursor);
            return;
        }
        setCursor(Qt::OpenHandCursor);
    }
    PxPageElement::hoverMoveEvent(event);
}

void PxGraphicsTableItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (isEditableMode())
        setCursor(Qt::CrossCursor);
    PxPageElement::hoverLeaveEvent(event);
}

void PxGraphicsTableItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && isEditableMode()) {
        bool isColumn = false;
        if (PxGraphicsTableCellItem *cell = borderAt(event->pos(), &isColumn)) {
            m_dragging = true;
            m_columnDrag = isColumn;
            m_dragIndex = isColumn ? cell->columnPos() : cell->rowPos();
            // The base class does not see this press, so grabbing a border does not start moving
            // or selecting the table.
            return;
        }
    }
    if (!m_dragging)
        PxPageElement::mousePressEvent(event);
}

void PxGraphicsTableItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_dragging) {
        PxPageElement::mouseMoveEvent(event);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || !isEditableMode())
        return;
    prepareGeometryChange();
    // Each move adds only the step since the last event to the current size: a width of 60 moved
    // by 4 becomes 64.
    const QPointF delta = event->pos() - event->lastPos();
    if (m_columnDrag)
        setColumnSize(m_dragIndex, cellAt(0, m_dragIndex)->textWidth() + delta.x());
    else
        setRowSize(m_dragIndex, cellAt(m_dragIndex, 0)->minHeight() + delta.y());
}

void PxGraphicsTableItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_dragging = false;
    m_columnDrag = false;
    m_dragIndex = 0;
    PxPageElement::mouseReleaseEvent(event);
}

// Each cell draws its left and top lines, 3 outside its rectangle; the last column adds the right
// line and the last row the bottom one. So a line between two cells is drawn by one of them: cells
// at 13 and 50 give lines at 10 and 47.
void PxGraphicsTableItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->save();
    painter->setPen(QPen(Qt::black));
    const QList<PxGraphicsTableCellItem *> all = cells();
    for (PxGraphicsTableCellItem *cell : all) {
        const QPointF p = cell->pos();
        const QSizeF s = cell->boundingRect().size();
        const qreal left = p.x() - 3;
        const qreal top = p.y() - 3;
        const qreal right = p.x() + s.width() + 3;
        if (cell->columnPos() == m_columnCount - 1)
            drawLine(painter, right, top, right, p.y() + s.height() + 2);
        if (cell->rowPos() == m_rowCount - 1)
            drawLine(painter, left, p.y() + s.height() + 3, right, p.y() + s.height() + 3);
        drawLine(painter, left, top, left, p.y() + s.height() + 2);
        drawLine(painter, left, top, right, top);
    }
    painter->restore();
    PxPageElement::paint(painter, option, widget);
}
