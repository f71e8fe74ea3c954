/*
 * Shows a widget panel inside a graphics scene and slides it open and shut by animating the item's
 * width. A press on the strip at the right reaches expandPanel, which starts the animation; each
 * step writes the slidel property, and setSlidel turns that into a resize. Whether the panel is
 * open is not stored but read back from the animation's current value. onViewRectChange pins the
 * panel to the left edge of the given rectangle and sets its height, taking the width from slidel,
 * so the two kinds of resize do not disturb each other.
 */
#include "pxgraphicsdocumenttree.h"

#include "pxgraphicsdocumenttreeitem.h"
#include "pxtreewidget.h"
#include "pxsharedpixmaps.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAnimationMs = 400;
// Equal to ClosedWidth, so that a closed panel shows the strip and nothing else. It is also the
// press zone in mousePressEvent; change both constants together.
constexpr int kStripWidth = 40;
// Scroll bar units per wheel event, whatever the size of the turn: a delta of 120 and one of 240
// both move the tree by 2.
constexpr int kWheelStep = 2;

// The strip and the header carry pictures, not the theme's buttons.
const char kHeaderStyle[] =
    "#panel_hd { background-color: #3d7cc9; }"
    "#panel_hd QToolButton { border: none; border-radius: 3px; background: transparent; padding: 0px; }"
    "#panel_hd QToolButton:hover { background-color: #5a93d6; }"
    "#panel_hd QToolButton:pressed { background-color: #2f6db5; }";
const char kStripStyle[] =
    "#bord_widget { background-color: #3d7cc9; }"
    "#bord_widget QPushButton { border: none; padding: 0px; margin: 0px; min-height: 0px;"
    " background: transparent; }";

QToolButton *headerButton(QWidget *parent, const char *objectName, const QString &icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMaximumSize(60, 40);
    button->setIcon(PxSharedPixmaps::icon(icon));
    button->setIconSize(QSize(40, 40));
    button->setToolTip(tip);
    return button;
}

} // namespace

PxGraphicsDocumentTree::PxGraphicsDocumentTree()
    : QGraphicsProxyWidget(nullptr)
{
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsPanel, true);

    // Created without a parent because setWidget embeds only a top-level widget. From then on the
    // proxy owns it, together with everything laid out inside.
    container = new QWidget();
    container->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *outer = new QHBoxLayout(container);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 10);
    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header = buildHeader();
    column->addWidget(header);
    buildTree();
    column->addWidget(treeWidget);
    outer->addLayout(column);
    outer->addWidget(buildStrip());
    setWidget(container);

    // Overrides the minimum the proxy would otherwise take from the container's layout.
    setMinimumWidth(0);
    setSlidel(ClosedWidth);
    // The property is looked up by this string at run time, so it must match the name in
    // Q_PROPERTY. A mismatch still compiles, but the panel would no longer move.
    animation = new QPropertyAnimation(this, "slidel", this);
    animation->setDuration(kAnimationMs);
    connect(animation, &QPropertyAnimation::valueChanged, this, &PxGraphicsDocumentTree::onAnimationChanged);
}

QWidget *PxGraphicsDocumentTree::buildHeader()
{
    auto *row = new QWidget(container);
    row->setObjectName(QStringLiteral("panel_hd"));
    row->setMaximumHeight(50);
    // Ignored horizontally, the header claims no width, and neither does the tree. At a width of
    // 40 the fixed strip takes everything and both shrink to 0.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->setCursor(Qt::PointingHandCursor);
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setStyleSheet(QString::fromLatin1(kHeaderStyle));
    auto *layout = new QHBoxLayout(row);
    projectButton = headerButton(row, "tree_proj_btn", QStringLiteral("./skins/icons/add_open_book.png"), tr("New project"));
    slideButton = headerButton(row, "tree_slide_btn", QStringLiteral("./skins/icons/add_slide.png"), tr("New slide"));
    deleteButton = headerButton(row, "tree_del_btn", QStringLiteral("./skins/icons/del.png"),
                                tr("Close project/delete slide"));
    layout->addWidget(projectButton);
    layout->addWidget(slideButton);
    layout->addWidget(deleteButton);
    return row;
}

void PxGraphicsDocumentTree::buildTree()
{
    treeWidget = new PxTreeWidget(container);
    treeWidget->setObjectName(QStringLiteral("treeWidget"));
    treeWidget->setToolTip(tr("Project tree"));
    treeWidget->setCursor(Qt::PointingHandCursor);
    treeWidget->setMinimumWidth(0);
    treeWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *headerItem = new QTreeWidgetItem();
    headerItem->setText(0, QStringLiteral("1"));
    treeWidget->setHeaderItem(headerItem);
    treeWidget->setEnabled(true);
    treeWidget->setFocusPolicy(Qt::NoFocus);
    treeWidget->setHeaderHidden(true);
    treeWidget->setFrameShape(QFrame::Box);
    treeWidget->setColumnCount(1);
    treeWidget->header()->setCascadingSectionResizes(false);
    treeWidget->header()->setProperty("showSortIndicator", false);
    treeWidget->header()->setStretchLastSection(true);
    treeWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    treeWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every row is one line of one font size beside an icon of one size: all rows are of
    // one height, so the view places a row without measuring each row above it.
    treeWidget->setUniformRowHeights(true);
}

QWidget *PxGraphicsDocumentTree::buildStrip()
{
    auto *strip = new QWidget(container);
    strip->setObjectName(QStringLiteral("bord_widget"));
    strip->setFixedWidth(kStripWidth);
    strip->setToolTip(tr("Project tree"));
    strip->setCursor(Qt::PointingHandCursor);
    strip->setAttribute(Qt::WA_StyledBackground, true);
    strip->setStyleSheet(QString::fromLatin1(kStripStyle));
    auto *column = new QVBoxLayout(strip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    borderTreeButton = new QPushButton(strip);
    borderTreeButton->setObjectName(QStringLiteral("borderTreeButton"));
    // 30 here and 10 for the arrow fill the 40 of kStripWidth exactly, since margins and spacing
    // are 0.
    borderTreeButton->setFixedSize(30, 40);
    borderTreeButton->setIcon(PxSharedPixmaps::icon(QStringLiteral("./skins/icons/tree_pan_in.png")));
    borderTreeButton->setIconSize(QSize(30, 40));
    auto *arrow = new QPushButton(strip);
    arrow->setObjectName(QStringLiteral("borderArrowButton"));
    arrow->setFixedSize(10, 40);
    arrow->setIcon(PxSharedPixmaps::icon(QStringLiteral("./skins/right_arrow.png")));
    arrow->setIconSize(QSize(10, 40));
    row->addWidget(borderTreeButton);
    row->addWidget(arrow);
    column->addLayout(row);
    return strip;
}

int PxGraphicsDocumentTree::type() const
{
    return Type;
}

qreal PxGraphicsDocumentTree::slidel() const
{
    return slidelValue;
}

// Changes the width only and keeps the current height. The scene has to hear of the change before
// the geometry moves, hence the order of the calls.
void PxGraphicsDocumentTree::setSlidel(qreal v)
{
    prepareGeometryChange();
    slidelValue = v;
    resize(v, size().height());
}

// Returns 1 for open, 0 for closed and 2 for on the way, for example at a value of 140. Before the
// first run the animation has no value, which converts to 0 and so counts as closed.
int PxGraphicsDocumentTree::panelState() const
{
    const float v = animation->currentValue().toFloat();
    if (v >= OpenWidth)
        return 1;
    if (v <= ClosedWidth)
        return 0;
    return 2;
}

// Acts only from a resting state that differs from the wanted one: expandPanel(true) on a closed
// panel runs from 40 to 240. A call during the slide is dropped, not queued.
void PxGraphicsDocumentTree::expandPanel(bool open)
{
    const int state = panelState();
    int from = 0;
    if (open && state == 0)
        from = ClosedWidth;
    else if (!open && state == 1)
        from = OpenWidth;
    else
        return;
    // start() does nothing on a running animation, so it is stopped before it gets new end points.
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(from == ClosedWidth ? OpenWidth : ClosedWidth);
    animation->start();
}

// Depth-first search that returns the first match, or null. A null from searches the whole tree;
// otherwise only the rows below from are compared, not from itself. Elements are compared by
// address and never dereferenced.
PxGraphicsDocumentTreeItem *PxGraphicsDocumentTree::findItemById(QGraphicsItem *element,
                                                                 PxGraphicsDocumentTreeItem *from)
{
    const int count = from ? from->childCount() : treeWidget->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = from ? from->child(i) : treeWidget->topLevelItem(i);
        auto *row = dynamic_cast<PxGraphicsDocumentTreeItem *>(item);
        // A row of another class is skipped together with its children.
        if (!row)
            continue;
        if (row->element == element)
            return row;
        if (PxGraphicsDocumentTreeItem *hit = findItemById(element, row))
            return hit;
    }
    return nullptr;
}

// A rectangle with top 100 and height 600 puts the panel at y 101 with height 595. Using slidel()
// for the width lets the view change in mid-slide without a jump.
void PxGraphicsDocumentTree::onViewRectChange(const QPolygonF &pr)
{
    const QRectF r = pr.boundingRect();
    setPos(r.left(), r.top() + 1);
    update(boundingRect());
    resize(slidel(), r.height() - 5);
}

void PxGraphicsDocumentTree::onAnimationChanged(const QVariant &)
{
    // setSlidel has already announced the new size; nothing else changes here.
}

void PxGraphicsDocumentTree::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->save();
    QGraphicsProxyWidget::paint(painter, option, widget);
    painter->restore();
}

void PxGraphicsDocumentTree::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    // Measured from the right edge, so the zone follows the strip: x above 0 when closed, above
    // 200 when open.
    if (e->pos().x() > size().width() - kStripWidth) {
        // A closed panel opens and an open one closes. In mid-slide this passes false, which
        // expandPanel ignores in that state.
        expandPanel(panelState() == 0);
        e->accept();
        return;
    }
    QGraphicsProxyWidget::mousePressEvent(e);
}

// Scrolls the tree wherever the pointer is on the panel, header and strip included. setValue
// clamps at both ends, and accepting the event keeps it from scrolling what lies beneath.
void PxGraphicsDocumentTree::wheelEvent(QGraphicsSceneWheelEvent *e)
{
    QScrollBar *bar = treeWidget->verticalScrollBar();
    bar->setValue(bar->value() + (e->delta() > 0 ? -kWheelStep : kWheelStep));
    e->accept();
}
