#include "items/table/pxgraphicstablecellitem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHash>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxfaithfultext.h"
#include "items/text/pxlessontexts.h"
#include "pxtextdocument.h"
#include "pxtextshape.h"
#include "items/text/pxtextmetrics.h"

namespace {

// The key of the application font: spelling it out costs more than the lookups it serves,
// so it is spelt once for each font in force.
QString applicationFontKey()
{
    static QFont font;
    static QString key;
    const QFont current = QGuiApplication::font();
    if (key.isEmpty() || !(current == font)) {
        font = current;
        key = current.key();
    }
    return key;
}

// The extent of a fresh, empty cell of the given text width, measured once on a real one.
QSizeF freshCellSize(qreal width)
{
    static QString fontKey;
    static QHash<qreal, QSizeF> sizes; // for the font of fontKey
    const QString key = applicationFontKey();
    if (key != fontKey) {
        sizes.clear();
        fontKey = key;
    }
    auto found = sizes.constFind(width);
    if (found != sizes.constEnd())
        return *found;
    PxGraphicsTableCellItem probe(0, 0, nullptr);
    probe.setTextWidth(width);
    const QSizeF size = probe.document()->size();
    if (sizes.size() > 256) // widths dragged by hand: keep the cache small
        sizes.clear();
    sizes.insert(width, size);
    return size;
}

} // namespace

PxGraphicsTableCellItem::PxGraphicsTableCellItem(quint16 row, quint16 column, PxGraphicsTableItem *table,
                                                 bool deferred)
    : QGraphicsTextItem(table)
    , m_table(table)
    , m_deferred(deferred)
    , m_rowPos(row)
    , m_columnPos(column)
{
    m_faithful = new PxFaithfulText(this);
    // Stored as it shows, the text is no longer simplified: its note goes.
    connect(m_faithful, &PxFaithfulText::storedAsShown, this, [this] {
        setToolTip(QString());
        update();
    });
    // Edited, it is no longer saved just as it was read: its note says so.
    connect(m_faithful, &PxFaithfulText::editedSimplified, this, [this] { setToolTip(PxFaithfulText::editedNote()); });
    if (!deferred)
        setUpDocument();
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    PxGraphicsTableCellItem::setEditableMode(true);
}

QString PxGraphicsTableCellItem::freshHtml()
{
    static QHash<QString, QString> texts;
    const QString key = applicationFontKey();
    auto found = texts.constFind(key);
    if (found != texts.constEnd())
        return *found;
    const PxGraphicsTableCellItem probe(0, 0, nullptr);
    return *texts.insert(key, probe.toHtml());
}

void PxGraphicsTableCellItem::setUpDocument()
{
    setDocument(PxLessonTexts::newDocument(m_table ? m_table->textPictures() : PxLessonTexts::picturesOf(this), this));
    m_faithful->watch();
    // A fresh cell stores what it always has: Qt's writing of its empty text.
    m_faithful->showAs(QGraphicsTextItem::toHtml());
}

void PxGraphicsTableCellItem::build()
{
    if (!m_deferred)
        return;
    m_deferred = false;
    setUpDocument();
    prepareGeometryChange();
    QGraphicsTextItem::setTextWidth(m_deferredWidth);
    setEditableMode(m_editable);
    if (m_table)
        m_table->watchCell(this);
}

QTextDocument *PxGraphicsTableCellItem::document() const
{
    const_cast<PxGraphicsTableCellItem *>(this)->build();
    return QGraphicsTextItem::document();
}

QString PxGraphicsTableCellItem::toHtml() const
{
    const_cast<PxGraphicsTableCellItem *>(this)->build();
    return m_faithful->markup();
}

void PxGraphicsTableCellItem::setHtml(const QString &html)
{
    build();
    PxTextShape::Result shaped;
    m_faithful->read(html, &shaped);
    setToolTip(m_faithful->note(shaped.simplified));
}

qreal PxGraphicsTableCellItem::textWidth() const
{
    return m_deferred ? m_deferredWidth : QGraphicsTextItem::textWidth();
}

void PxGraphicsTableCellItem::setTextWidth(qreal width)
{
    if (width == textWidth())
        return;
    if (!m_deferred) {
        QGraphicsTextItem::setTextWidth(width);
    } else {
        prepareGeometryChange();
        m_deferredWidth = width;
    }
    if (m_table)
        m_table->cellResized();
}

QRectF PxGraphicsTableCellItem::boundingRect() const
{
    const QSizeF text = m_deferred ? freshCellSize(m_deferredWidth) : document()->size();
    return QRectF(0, 0, text.width(), qMax(text.height(), m_minHeight));
}

QPainterPath PxGraphicsTableCellItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

bool PxGraphicsTableCellItem::contains(const QPointF &point) const
{
    return boundingRect().contains(point);
}

void PxGraphicsTableCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // An empty cell draws nothing but the frame of its focus or selection.
    if (m_deferred && !(option->state & (QStyle::State_Selected | QStyle::State_HasFocus)))
        return;
    build();
    QGraphicsTextItem::paint(painter, option, widget);
    if (m_editable && !toolTip().isEmpty()) // the note of a text shown simplified
        PxLessonTexts::drawSimplifiedMark(painter, boundingRect());
}

void PxGraphicsTableCellItem::setEditableMode(bool editable)
{
    m_editable = editable;
    if (m_deferred) // given to the cell when it is built
        return;
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse
                                     : Qt::LinksAccessibleByMouse);
}

void PxGraphicsTableCellItem::recalcMinWidth()
{
    const qreal minimum = PxTextMetrics::minTextWidth(document());
    if (textWidth() < minimum)
        setTextWidth(minimum);
}

bool PxGraphicsTableCellItem::isEditable() const
{
    return m_editable;
}

qreal PxGraphicsTableCellItem::minHeight() const
{
    return m_minHeight;
}

void PxGraphicsTableCellItem::setMinHeight(qreal height)
{
    // The bounding rectangle depends on it; the scene's index must hear of the change.
    if (height == m_minHeight)
        return;
    prepareGeometryChange();
    m_minHeight = height;
    if (m_table)
        m_table->cellResized();
}

quint16 PxGraphicsTableCellItem::rowPos() const
{
    return m_rowPos;
}

quint16 PxGraphicsTableCellItem::columnPos() const
{
    return m_columnPos;
}

quint16 PxGraphicsTableCellItem::rowLength() const
{
    return m_rowLength;
}

quint16 PxGraphicsTableCellItem::columnLength() const
{
    return m_columnLength;
}

void PxGraphicsTableCellItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (m_editable)
        setCursor(Qt::IBeamCursor);
    QGraphicsTextItem::hoverMoveEvent(event);
}

void PxGraphicsTableCellItem::keyPressEvent(QKeyEvent *event)
{
    if (PxLessonTexts::pasteShaped(this, event))
        return;
    QGraphicsTextItem::keyPressEvent(event);
}

void PxGraphicsTableCellItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    PxLessonTexts::dropShaped(this, event, [this, event] { QGraphicsTextItem::dropEvent(event); });
}

void PxGraphicsTableCellItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    PxLessonTexts::menuPastesShaped(this, [this, event] { QGraphicsTextItem::contextMenuEvent(event); });
}

void PxGraphicsTableCellItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!PxLessonTexts::middlePressShaped(this, event))
        QGraphicsTextItem::mousePressEvent(event);
}

void PxGraphicsTableCellItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!PxLessonTexts::middleReleaseShaped(this, event))
        QGraphicsTextItem::mouseReleaseEvent(event);
}

QVariant PxGraphicsTableCellItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // In a scene, the cell takes keys and clicks: they need its document.
    if (change == ItemSceneHasChanged && value.value<QGraphicsScene *>())
        build();
    return QGraphicsTextItem::itemChange(change, value);
}
