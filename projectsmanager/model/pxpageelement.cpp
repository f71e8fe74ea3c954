/*
 * Gives an item on a page its size, resize handles, dragging, keyboard moves and scenario events,
 * and reports what the user did through signals. m_size is the content size; boundingRect adds a
 * border of handle width around it, and hit testing, resizing and frame drawing start from that
 * rectangle. A press records the old geometry and the release emits at most one undo report for
 * the gesture. Selection and hover marks belong to a separate frame item, which followFrame
 * creates on first need. Readers of size or bounds first call buildContent, which builds deferred
 * content once.
 */
#include "model/pxpageelement.h"

#include <QCursor>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include "model/pxarchelement.h"
#include "model/pxpageelementframe.h"
#include "model/pxprojectsmanager.h"
#include "model/pxscenariorunner.h"
#include "pxdrawing.h"
#include "pxscenarioactionelement.h"

namespace {

// Side of a handle, and width of the border around the content, on a page at scale 1.
const qreal handleSize = 20.0;

struct HandleLook
{
    Qt::CursorShape cursor;
    const char *icon;
};

// Cursor and icon of handles 1 to 8 (index 0 unused).
const HandleLook handleLooks[9] = {
    {Qt::OpenHandCursor, ""},
    {Qt::SizeFDiagCursor, "./skins/icons/The_diagonal_line_1.svg"},
    {Qt::SizeBDiagCursor, "./skins/icons/The_diagonal_line_2.svg"},
    {Qt::SizeBDiagCursor, "./skins/icons/The_diagonal_line_2.svg"},
    {Qt::SizeFDiagCursor, "./skins/icons/The_diagonal_line_1.svg"},
    {Qt::SizeHorCursor, "./skins/icons/Horizontal_line.svg"},
    {Qt::SizeHorCursor, "./skins/icons/Horizontal_line.svg"},
    {Qt::SizeVerCursor, "./skins/icons/Vertical_line.svg"},
    {Qt::SizeVerCursor, "./skins/icons/Vertical_line.svg"},
};

// Handles 1 to 4 are the corners top left, top right, bottom left and bottom right; 5 to 8 are the
// middles of the left, right, top and bottom sides. handleRect, handleLooks and dragHandle all
// rely on this numbering.
bool movesLeftEdge(int handle) { return handle == 1 || handle == 3 || handle == 5; }
bool movesTopEdge(int handle) { return handle == 1 || handle == 2 || handle == 7; }

QPen framePen(Qt::PenStyle style)
{
    QPen pen;
    pen.setColor(QColor(131, 127, 164, 255));
    pen.setStyle(style);
    return pen;
}

QBrush frameFill()
{
    return QBrush(QColor(200, 180, 230, 70), Qt::SolidPattern);
}

bool differs(qreal a, qreal b)
{
    return !qFuzzyIsNull(a - b);
}

QRectF shrunk(const QRectF &rect, qreal by)
{
    return rect.adjusted(by, by, -by, -by);
}

} // namespace

PxPageElement::PxPageElement(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_scenarioEngine(nullptr)
    , scenarioEngine(m_scenarioEngine)
    , m_size(200, 100)
    , m_oldSize(-1, -1)
    , m_oldPos(0, 0)
    , m_savedZValue(zValue())
    , m_handleRenderer(new QSvgRenderer(this))
    , m_resFileName(QLatin1String(""))
{
    // The function-local static registers the type once per process, so that the enum can be
    // carried as a signal argument in queued connections.
    static const int necropolisChangesType = qRegisterMetaType<PxNecropolisChanges>("PxNecropolisChanges");
    Q_UNUSED(necropolisChangesType)
    setAcceptHoverEvents(true);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    // Without this flag itemChange is not told of moves, turns and scaling, and the frame would
    // stay behind.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    // The frame item follows the item when the page under it moves too; a zoom of the
    // page, which the item is not told of, reaches the frame when either is drawn.
    setFlag(QGraphicsItem::ItemSendsScenePositionChanges, true);
}

PxPageElement::~PxPageElement()
{
    if (m_frame) {
        m_frame->release();
        delete m_frame;
        m_frame = nullptr;
    }
    delete m_handleRenderer;
    m_handleRenderer = nullptr;
}

QSizeF PxPageElement::size() const
{
    buildContent();
    return m_size;
}

void PxPageElement::setSize(QSizeF size, Qt::AspectRatioMode mode)
{
    QSizeF next;
    if (mode == Qt::IgnoreAspectRatio) {
        next = QSizeF(qMax<qreal>(size.width(), MinimumSide), qMax<qreal>(size.height(), MinimumSide));
    } else if (mode == Qt::KeepAspectRatio || mode == Qt::KeepAspectRatioByExpanding) {
        const QSizeF target = (size.width() < MinimumSide || size.height() < MinimumSide)
                                  ? QSizeF(MinimumSide, MinimumSide)
                                  : size;
        // Keeps the proportions of the present size: 200 by 100 asked to become 300 by 300 gives
        // 300 by 150 with KeepAspectRatio and 600 by 300 when expanding.
        next = m_size.scaled(target, mode);
    } else {
        return;
    }
    // The scene must be told before m_size changes, since boundingRect is computed from it and the
    // scene still has to find the old area.
    prepareGeometryChange();
    m_size = next;
    update();
    followFrame(false);
}

void PxPageElement::centreTransformOrigin()
{
    // Unturned and unscaled, the item maps its points alike about any centre: the centre
    // can wait for the content. A turned item's every point in the page depends on it.
    if (m_contentDeferred && rotation() == 0 && scale() == 1 && transform().isIdentity())
        m_centreWhenBuilt = true;
    else
        setTransformOriginPoint(boundingRect().center());
}

QPointF PxPageElement::turningCentre() const
{
    buildContent();
    return transformOriginPoint();
}

void PxPageElement::deferContent()
{
    m_contentDeferred = true;
}

void PxPageElement::buildContent() const
{
    if (!m_contentDeferred)
        return;
    // The one place a reader's const gives way: building changes what the item holds, not
    // what it answers.
    auto *self = const_cast<PxPageElement *>(this);
    // Cleared before building: a builder that calls size or boundingRect comes back here and would
    // otherwise recurse without end. centreTransformOrigin below also needs it cleared to set the
    // centre at once.
    self->m_contentDeferred = false;
    self->buildDeferredContent();
    if (m_centreWhenBuilt) {
        self->m_centreWhenBuilt = false;
        self->centreTransformOrigin();
    }
}

// Divides by the page's scale so that handles keep their size as the page is zoomed: at scale 2
// the border is 10 units, which the page enlarges to 20 again.
qreal PxPageElement::getAdaptedBorderSize() const
{
    const QGraphicsItem *parent = parentItem();
    if (parent && parent->type() == QGraphicsItem::UserType + 20 && parent->scale() != 0)
        return handleSize / parent->scale();
    return handleSize;
}

// The content starts at 0,0 and the border lies outside it: 200 by 100 with a border of 20 gives
// -20,-20 and 240 by 140.
QRectF PxPageElement::boundingRect() const
{
    buildContent();
    const qreal b = getAdaptedBorderSize();
    const qreal w = m_size.width();
    const qreal h = m_size.height();
    if (w + 2 * b > 0 && h + 2 * b > 0)
        return QRectF(-b, -b, w + 2 * b, h + 2 * b);
    return QRectF(-b, -b, 50 + 2 * b, 50 + 2 * b);
}

// All eight squares lie in the border. In a rectangle of 240 by 140 at -20,-20, handle 4 starts at
// 200,100 and handle 8 at 90,100. Other numbers give a null rectangle, which contains no point.
QRectF PxPageElement::handleRect(int handle) const
{
    const QRectF r = boundingRect();
    const qreal b = getAdaptedBorderSize();
    const qreal right = r.right() - b;
    const qreal bottom = r.bottom() - b;
    const qreal midX = r.center().x() - b / 2;
    const qreal midY = r.center().y() - b / 2;
    const QPointF corners[9] = {{},
                                {r.left(), r.top()},
                                {right, r.top()},
                                {r.left(), bottom},
                                {right, bottom},
                                {r.left(), midY},
                                {right, midY},
                                {midX, r.top()},
                                {midX, bottom}};
    if (handle < 1 || handle > 8)
        return QRectF();
    return QRectF(corners[handle], QSizeF(b, b));
}

// Returns 0 off the handles. Squares overlap on small items; highest then picks the largest number
// under the point, otherwise the smallest is taken.
int PxPageElement::handleAt(const QPointF &pos, bool highest) const
{
    int found = 0;
    for (int handle = 1; handle <= 8; ++handle) {
        if (!handleRect(handle).contains(pos))
            continue;
        found = handle;
        if (!highest)
            break;
    }
    return found;
}

void PxPageElement::stopAllActivities()
{
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (auto *element = dynamic_cast<PxPageElement *>(child))
            element->stopAllActivities();
    }
}

void PxPageElement::enableEditMode(bool on)
{
    m_editModeEnabled = on;
    update();
    followFrame(true);
}

void PxPageElement::setResourceFile(QString file)
{
    if (!QFileInfo::exists(file))
        return;
    const QString previous = m_resFileName;
    m_resFileName = file;
    QString newGenerateName = QLatin1String("");
    // Sent after the new name is stored, so a receiver needs previous to learn the old file. A
    // missing file sends no signal.
    emit resourceChanged(this, previous, file, newGenerateName);
}

bool PxPageElement::isEditModeEnabled() const
{
    return m_editModeEnabled;
}

bool PxPageElement::isHoverOnItem() const
{
    return m_hoverOnItem;
}

void PxPageElement::setNeedToDrawBoundingRect(bool on)
{
    m_needToDrawBoundingRect = on;
    followFrame(true);
}

bool PxPageElement::isResizable() const
{
    return m_resizable;
}

QString PxPageElement::resFileName() const
{
    return m_resFileName;
}

qreal PxPageElement::savedZValue() const
{
    return m_savedZValue;
}

// During a resize the size and position change with the mouse; until release the geometry from the
// press is given, so an unfinished drag is not saved.
QRectF PxPageElement::geometryForSave() const
{
    buildContent();
    if (m_resizeHandle != 0)
        return QRectF(m_oldPos, m_oldSize);
    return QRectF(pos(), m_size);
}

void PxPageElement::addScenarioEvent(PxScenarioEventElement *event)
{
    if (event)
        m_scenarioEngine.addEvent(event);
}

QStringList PxPageElement::getEventsList() const
{
    return PxScenarioRunner::taggedMethodNames(metaObject(), QMetaMethod::Slot,
                                               "PX_SCENARIO_PAGE_ELEMENT_EVENT_ITEM", false);
}

// The item counts as being in itself. The search looks only at page elements, so an item of
// another kind gives false even as a direct child.
bool PxPageElement::isItemInChilds(QGraphicsItem *item) const
{
    if (item == static_cast<const QGraphicsItem *>(this))
        return true;
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        auto *element = dynamic_cast<PxPageElement *>(child);
        if (element && (child == item || element->isItemInChilds(item)))
            return true;
    }
    return false;
}

// Lists a parent before its children. The search goes on only below a child that itself matches,
// so a match under another type is not listed.
QList<QGraphicsItem *> PxPageElement::findChildGraphicItems(int type) const
{
    QList<QGraphicsItem *> found;
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        auto *element = dynamic_cast<PxPageElement *>(child);
        if (!element || child->type() != type)
            continue;
        found.append(child);
        found.append(element->findChildGraphicItems(type));
    }
    return found;
}

QList<PxPageElement *> PxPageElement::isResourceShared(QString file) const
{
    QList<PxPageElement *> shared;
    if (file.isEmpty())
        return shared;
    if (QFileInfo(m_resFileName).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        shared.append(const_cast<PxPageElement *>(this));
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (auto *element = dynamic_cast<PxPageElement *>(child))
            shared.append(element->isResourceShared(file));
    }
    return shared;
}

void PxPageElement::onTestPassed()
{
    runEvent(QStringLiteral("onTestPassed"));
}

void PxPageElement::onTestFailed()
{
    runEvent(QStringLiteral("onTestFailed"));
}

// The callback finds the targets for the runner. The manager is reached through the parent, so an
// element nested in another element, or one without a parent, yields an empty list.
void PxPageElement::runEvent(const QString &name)
{
    // Only Other reaches anything from a page item: the element the action names.
    PxScenarioRunner::dispatch(this, m_scenarioEngine, name, [this](const PxScenarioActionElement &action) {
        QList<PxArchElement *> targets;
        if (action.castType() != PxScenarioActionElement::Other)
            return targets;
        auto *page = dynamic_cast<PxArchElement *>(parentItem());
        PxProjectsManager *manager = page ? page->manager() : nullptr;
        if (PxArchElement *target = manager ? manager->findInCurrentDocument(action.archElementId()) : nullptr)
            targets.append(target);
        return targets;
    });
}

// An unselected item ignores the press, so it goes on to what lies beneath. On a selected one a
// handle takes precedence over a move, and m_moving is set only while m_resizeHandle is 0.
void PxPageElement::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEditableMode()) {
        if (m_resizable && isSelected()) {
            const int handle = handleAt(event->pos(), true);
            if (handle != 0) {
                m_resizeHandle = qint16(handle);
                m_oldSize = m_size;
                m_oldPos = pos();
            }
        }
        if (m_resizeHandle == 0 && isSelected()) {
            m_moving = 1;
            m_oldPos = pos();
            rememberDragStarts();
        }
    }
    if (isSelected())
        QGraphicsObject::mousePressEvent(event);
    else
        event->ignore();
}

void PxPageElement::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // A resize does not reach the base handler, which would move a movable item as well.
    const bool dragging = (event->buttons() & Qt::LeftButton) && isEditableMode() && isSelected()
                          && m_resizeHandle != 0 && m_resizable;
    if (!dragging) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    dragHandle(event->pos() - event->lastPos());
}

// Works on the bounding extents, border included, and takes two borders off at the end. A left or
// top edge shifts the position by as much as it shortens the side: at width 240, a left edge
// dragged by 30 gives width 210 and x grows by 30.
void PxPageElement::dragHandle(const QPointF &delta)
{
    const qreal b = getAdaptedBorderSize();
    const QRectF bounds = boundingRect();
    qreal w = bounds.width();
    qreal h = bounds.height();
    QPointF p = pos();
    const qreal minExtent = MinimumSide + 2 * b;
    const int handle = m_resizeHandle;

    // An edge dragged past the minimum stops there; the opposite edge stays in place.
    auto pullNear = [minExtent](qreal &extent, qreal &origin, qreal d) {
        const qreal next = extent - d;
        if (next < minExtent) {
            origin += extent - minExtent;
            extent = minExtent;
        } else {
            origin += d;
            extent = next;
        }
    };
    if (movesLeftEdge(handle))
        pullNear(w, p.rx(), delta.x());
    if (movesTopEdge(handle))
        pullNear(h, p.ry(), delta.y());
    if (handle == 2 || handle == 6)
        w = qMax(w + delta.x(), minExtent);
    if (handle == 3)
        h = qMax(h + delta.y(), minExtent);
    // Handles 4 and 8 are not held to the minimum here; setSize does that below, and as the
    // position does not change nothing else needs correcting.
    if (handle == 4) {
        w += delta.x();
        h += delta.y();
    }
    if (handle == 8)
        h += delta.y();

    setSize(QSizeF(w - 2 * b, h - 2 * b), Qt::IgnoreAspectRatio);
    setPos(p);
    // setSize sends no itemChanged and an unchanged position sends none either, so this tells
    // listeners of a resize that moved nothing.
    emit itemChanged(this, QGraphicsItem::ItemPositionChange);
    update();
}

void PxPageElement::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (isEditableMode()) {
        if (m_resizeHandle != 0) {
            // Cleared before the signal, so geometryForSave already gives a receiver the final
            // geometry.
            m_resizeHandle = 0;
            // A handle that shifts the position also changes the size, so comparing sizes is
            // enough; a mere click on a handle leaves no undo report.
            if (differs(m_oldSize.width(), m_size.width()) || differs(m_oldSize.height(), m_size.height()))
                emit pageElementChanged(this, PxItemResized, QVariant(QRectF(m_oldPos, m_oldSize)));
        }
        if (m_moving) {
            m_moving = 0;
            reportDragMoves();
        }
    }
    m_dragStarts.clear();
    QGraphicsObject::mouseReleaseEvent(event);
}

void PxPageElement::rememberDragStarts()
{
    m_dragStarts.clear();
    // The pointer is guarded because an element may be deleted before the release; reportDragMoves
    // passes over those that are gone.
    m_dragStarts.append(qMakePair(QPointer<PxPageElement>(this), pos()));
    if (!scene())
        return;
    // The graphics framework drags every selected movable item along with the grabbed one.
    const QList<QGraphicsItem *> selected = scene()->selectedItems();
    for (QGraphicsItem *item : selected) {
        auto *element = dynamic_cast<PxPageElement *>(item);
        if (element && element != this && (element->flags() & QGraphicsItem::ItemIsMovable))
            m_dragStarts.append(qMakePair(QPointer<PxPageElement>(element), element->pos()));
    }
}

void PxPageElement::reportDragMoves()
{
    QList<PxPageElement *> moved;
    QList<QPointF> oldPositions;
    for (const auto &start : qAsConst(m_dragStarts)) {
        PxPageElement *element = start.first;
        if (element && (differs(element->pos().x(), start.second.x()) || differs(element->pos().y(), start.second.y()))) {
            moved.append(element);
            oldPositions.append(start.second);
        }
    }
    // A group, or a lone mover other than this item, goes out as one pageElementsMoved, with
    // positions in the order of the elements.
    if (moved.size() == 1 && moved.first() == this)
        emit pageElementChanged(this, PxItemMoved, QVariant(m_oldPos));
    else if (!moved.isEmpty())
        emit pageElementsMoved(moved, oldPositions);
}

void PxPageElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (isEditableMode())
        emit pageElementEnterEditMode(this);
    QGraphicsObject::mouseDoubleClickEvent(event);
}

void PxPageElement::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    Qt::CursorShape cursor = Qt::OpenHandCursor;
    if (isEditableMode()) {
        if ((flags() & QGraphicsItem::ItemIsSelectable) && !m_hoverOnItem) {
            m_hoverOnItem = true;
            followFrame(true);
        }
        if (m_resizable && isSelected())
            cursor = handleLooks[handleAt(event->pos(), false)].cursor;
    }
    setCursor(cursor);
    QGraphicsObject::hoverMoveEvent(event);
}

void PxPageElement::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (flags() & QGraphicsItem::ItemIsSelectable)
        m_hoverOnItem = true;
    update();
    followFrame(true);
    QGraphicsObject::hoverEnterEvent(event);
}

void PxPageElement::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    if (flags() & QGraphicsItem::ItemIsSelectable)
        m_hoverOnItem = false;
    update();
    followFrame(true);
    QGraphicsObject::hoverLeaveEvent(event);
}

// Arrow keys move a selected item by one unit of its parent's coordinates, and each press sends
// its own PxItemMoved with the position before it. Other keys leave the step null and move
// nothing.
void PxPageElement::keyPressEvent(QKeyEvent *event)
{
    if (isSelected()) {
        QPointF step;
        switch (event->key()) {
        case Qt::Key_Left: step = QPointF(-1, 0); break;
        case Qt::Key_Up: step = QPointF(0, -1); break;
        case Qt::Key_Right: step = QPointF(1, 0); break;
        case Qt::Key_Down: step = QPointF(0, 1); break;
        default: break;
        }
        if (!step.isNull()) {
            const QPointF before = pos();
            setPos(before + step);
            emit pageElementChanged(this, PxItemMoved, QVariant(before));
        }
    }
    QGraphicsObject::keyPressEvent(event);
}

void PxPageElement::keyReleaseEvent(QKeyEvent *event)
{
    QGraphicsObject::keyReleaseEvent(event);
}

QVariant PxPageElement::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Selecting raises the item to SelectedZValue and deselecting puts the old value back. With z
    // 3, the 3 is saved, the raise comes back here as ItemZValueHasChanged and returns early so
    // the 3 stays, and deselecting sets 3 again.
    if (change == ItemSelectedChange) {
        if (value.toBool()) {
            m_savedZValue = zValue();
            setZValue(SelectedZValue);
        } else {
            setZValue(m_savedZValue);
            m_savedZValue = zValue();
        }
    } else if (change == ItemZValueHasChanged) {
        if (value.toReal() == SelectedZValue)
            return QGraphicsObject::itemChange(change, value);
        // A new z given while the item is selected is kept as well, so deselecting restores that
        // one.
        m_savedZValue = value.toReal();
    }
    // In a scene, the item is drawn and edited: it needs its content.
    if (change == ItemSceneHasChanged && value.value<QGraphicsScene *>())
        buildContent();
    switch (change) {
    case ItemSelectedHasChanged:
        followFrame(true);
        break;
    case ItemSceneHasChanged:
    case ItemParentHasChanged:
    case ItemVisibleHasChanged:
    case ItemZValueHasChanged:
    case ItemPositionHasChanged:
    case ItemScenePositionHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
        followFrame(false);
        break;
    default:
        break;
    }
    emit itemChanged(this, change);
    return QGraphicsObject::itemChange(change, value);
}

void PxPageElement::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    // A kind whose bounds follow its content (a text, a player's caption) announces them
    // only to the scene: the frame takes them when the item is drawn with them.
    if (m_frame)
        m_frame->follow();
}

bool PxPageElement::wantsFrame() const
{
    return isSelected() || m_hoverOnItem || m_needToDrawBoundingRect;
}

// The frame is made only once there is a scene and a reason to show it. It is then kept and told
// to follow even when wantsFrame turns false; redraw is for changes of look that leave the
// geometry alone.
void PxPageElement::followFrame(bool redraw)
{
    if (!m_frame) {
        if (!scene() || !wantsFrame())
            return;
        m_frame = new PxPageElementFrame(this);
    }
    m_frame->follow();
    if (redraw)
        m_frame->update();
}

// Takes the size as it is, without the minimum of setSize and without update(), which during
// painting would schedule another paint. An equal size changes nothing.
void PxPageElement::takeDrawnSize(const QSizeF &drawn)
{
    if (drawn == m_size)
        return;
    prepareGeometryChange();
    m_size = drawn;
    followFrame(false);
}

void PxPageElement::forgetFrame(PxPageElementFrame *frame)
{
    if (m_frame == frame)
        m_frame = nullptr;
}

// Taking one border off the bounds gives the content's outline, and half a border gives a line
// through the middle of the handles: 240 by 140 at -20,-20 becomes 200 by 100 at 0,0 and 220 by
// 120 at -10,-10.
void PxPageElement::paintFrame(QPainter *painter)
{
    const qreal b = getAdaptedBorderSize();
    const QRectF bounds = boundingRect();
    if (isSelected()) {
        if (isEditableMode()) {
            painter->save();
            painter->setPen(framePen(Qt::DotLine));
            painter->setBrush(m_editModeEnabled ? QBrush(Qt::NoBrush) : frameFill());
            painter->drawRect(shrunk(bounds, b));
            painter->restore();
        }
        painter->save();
        painter->setPen(framePen(Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(shrunk(bounds, b / 2));
        painter->restore();
        if (m_resizable)
            drawHandles(painter);
    } else if (isEditableMode() && (m_hoverOnItem || m_needToDrawBoundingRect)) {
        painter->save();
        painter->setPen(framePen(Qt::DotLine));
        painter->setBrush(frameFill());
        painter->drawRect(shrunk(bounds, b));
        painter->restore();
    }
}

void PxPageElement::drawHandles(QPainter *painter)
{
    const qreal b = getAdaptedBorderSize();
    const QRectF bounds = boundingRect();
    for (int handle = 1; handle <= 4; ++handle)
        drawHandle(painter, handle);
    // A middle handle is drawn only if it fits between two corner handles: three squares of 20
    // need bounds of at least 60, that is content at least 20 high.
    if (bounds.height() >= 3 * b) {
        drawHandle(painter, 5);
        drawHandle(painter, 6);
    }
    if (bounds.width() >= 3 * b) {
        drawHandle(painter, 7);
        drawHandle(painter, 8);
    }
}

// Handles are rendered once per icon and device size and then drawn from the pixmap cache.
void PxPageElement::drawHandle(QPainter *painter, int handle)
{
    const QRectF square = handleRect(handle);
    // Measured in device pixels, so the icon is rendered for the present zoom: a square of 20
    // units under a scale of 2 gives 40 by 40, and the cache key ends in 40x40.
    const QSize pixels = painter->transform().mapRect(square).toAlignedRect().size();
    if (pixels.isEmpty())
        return;
    const QString icon = QString::fromLatin1(handleLooks[handle].icon);
    const QString key = QStringLiteral("pxhandle:%1:%2x%3").arg(icon).arg(pixels.width()).arg(pixels.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // One renderer serves all handles of the item; the icon is loaded again only when it
        // differs from the last one.
        if (m_loadedHandleIcon != icon) {
            PxDrawing::load(m_handleRenderer, icon, PxDrawing::InterfaceBytes);
            m_loadedHandleIcon = icon;
        }
        pixmap = QPixmap(pixels);
        pixmap.fill(Qt::transparent);
        QPainter iconPainter(&pixmap);
        m_handleRenderer->render(&iconPainter);
        iconPainter.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->save();
    painter->setClipRect(square);
    painter->drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    painter->restore();
}
