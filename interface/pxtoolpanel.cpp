/*
 * Gives toolbar panels their common base: a size, a set of skin pictures, drawing helpers and
 * docking at the right edge of the view. The constructor loads the skins by key, and the helpers
 * draw from that set; paint itself draws nothing and leaves the picture to a subclass. A panel's
 * place is its item position, while panelRect supplies only the size. When the visible area
 * changes, on_view_change_rect moves docked panels and shifts slideOrigin along with them.
 */
#include "pxtoolpanel.h"

#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"
#include "pxsharedpixmaps.h"

#include <QBitmap>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace {

struct SkinFile
{
    const char *key;
    const char *file;
};

// Loaded in this order by every panel.
const SkinFile kSkinFiles[] = {
    {"back", "./skins/panel_back.png"},
    {"back_hover", "./skins/panel_back_hover.png"},
    {"back_press", "./skins/panel_back_press1.png"},
    {"start", "./skins/panel_start.png"},
    {"start_hover", "./skins/panel_start_hover.png"},
    {"start_press", "./skins/panel_start_press.png"},
    {"end", "./skins/panel_end.png"},
    {"popup", "./skins/panel_popup.png"},
    {"popup_hover", "./skins/panel_popup_hover1.png"},
    {"popup_press", "./skins/panel_popup_press_shadow1.png"},
    {"h_line_hover", "./skins/popup_start1.png"},
    {"h_line", "./skins/popup_start2.png"},
    {"v_line", "./skins/pnl_line.png"},
    {"locked", "./skins/locked.png"},
    {"unlocked", "./skins/unlocked.png"},
};

// The reference screen the docking formula is written for.
constexpr qreal kReferenceWidth = 1366.0;
// Both reference sizes also stand in when the view has no screen, which makes the scale k exactly
// 1.
constexpr qreal kReferenceHeight = 768.0;

// A scroll bar's thickness as the view lays it out; a bar that was never laid
// out (hidden since construction) still has QWidget's default size.
int scrollBarExtent(const QScrollBar *bar, Qt::Orientation orientation)
{
    // The size hint does not depend on visibility, so room for a bar is reserved even while it is
    // hidden.
    const QSize hint = bar->sizeHint();
    return orientation == Qt::Vertical ? hint.width() : hint.height();
}

} // namespace

PxToolPanel::PxToolPanel(QGraphicsItem *parent, PxToolPanelManager *manager)
    : QGraphicsObject(parent)
    , manager(manager)
{
    setFlag(ItemIsSelectable, false);
    setFlag(ItemIsFocusable, false);
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsPanel, true);
    setAcceptHoverEvents(true);
    setZValue(1.0);
    setCursor(Qt::ArrowCursor);
    for (const SkinFile &skin : kSkinFiles)
        skins.insert(QString::fromLatin1(skin.key), skinPixmap(QString::fromLatin1(skin.file)));
}

PxToolPanel::~PxToolPanel() = default;

int PxToolPanel::type() const
{
    return Type;
}

// Drops the position of panelRect: a rect of (15, 20, 300, 50) gives (0, 0, 300, 50).
QRectF PxToolPanel::boundingRect() const
{
    return QRectF(0, 0, panelRect.width(), panelRect.height());
}

void PxToolPanel::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

QRectF PxToolPanel::rect() const
{
    return panelRect;
}

void PxToolPanel::setRect(const QRectF &r)
{
    if (r == panelRect)
        return;
    // Must run before panelRect changes, because the scene still needs the old bounds to update
    // its index and repaint the area left behind.
    prepareGeometryChange();
    panelRect = r;
}

void PxToolPanel::setActPixmap(const QString &path)
{
    actPixmap = skinPixmap(path);
    update();
}

void PxToolPanel::setBackPixmap(const QString &path)
{
    QPixmap pixmap = skinPixmap(path);
    if (!pixmap.isNull()) {
        // Fully transparent pixels stay out of the backgrounds drawn from it.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        QImage mask(image.size(), QImage::Format_Mono);
        mask.fill(0);
        for (int y = 0; y < image.height(); ++y) {
            // The cast is valid because of the conversion to ARGB32 above, which stores one 32-bit
            // QRgb per pixel.
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) != 0)
                    mask.setPixel(x, y, 1);
            }
        }
        pixmap.setMask(QBitmap::fromImage(mask));
    }
    backPixmap = pixmap;
    update();
}

// An empty path gives a null pixmap, so setActPixmap with an empty path removes the icon.
QPixmap PxToolPanel::skinPixmap(const QString &file)
{
    // Decoded once per run, a file that does not load remembered as well, so that no
    // paint reads it again.
    return file.isEmpty() ? QPixmap() : PxSharedPixmaps::pixmap(file);
}

// Scales the source part, in picture pixels, to the target, in item coordinates. An unknown key or
// a picture that did not load draws nothing.
void PxToolPanel::drawSkin(QPainter *painter, const QString &key, const QRectF &source, const QRectF &target) const
{
    const QPixmap skin = skins.value(key);
    if (!skin.isNull())
        painter->drawPixmap(target, skin, source);
}

void PxToolPanel::drawSkinFull(QPainter *painter, const QString &key, const QRectF &source) const
{
    drawSkin(painter, key, source, boundingRect());
}

void PxToolPanel::drawIcon(QPainter *painter) const
{
    if (actPixmap.isNull())
        return;
    const QRectF bounds = boundingRect();
    const qreal pw = actPixmap.width();
    const qreal ph = actPixmap.height();
    // Centred at its own size: a 48 x 48 icon in a 60 x 50 panel starts at (6, 1).
    painter->drawPixmap(QRectF((bounds.width() - pw) / 2, (bounds.height() - ph) / 2, pw, ph), actPixmap,
                        QRectF(0, 0, pw, ph));
}

// Lists panels that have child items and are not closed, topmost first as the scene returns them.
// This panel is included if it qualifies.
QList<PxToolPanelHorizontal *> PxToolPanel::openPanelsInScene() const
{
    QList<PxToolPanelHorizontal *> result;
    if (!scene())
        return result;
    const QList<QGraphicsItem *> items = scene()->items();
    for (QGraphicsItem *item : items) {
        // A subclass that returns another type() is left out here, before the cast is tried.
        if (item->type() != Type)
            continue;
        auto *panel = qobject_cast<PxToolPanelHorizontal *>(item->toGraphicsObject());
        if (panel && !panel->childItems().isEmpty() && panel->panelState() != 0)
            result.append(panel);
    }
    return result;
}

// Exactly (0, 0) means no position and is ignored; (0, 5) is applied.
void PxToolPanel::onItemChangePos(QPointF itemPos)
{
    if (itemPos.x() == 0.0 && itemPos.y() == 0.0)
        return;
    setPos(itemPos);
}

// Only panels with posType 2 are docked; the rest stay where they are.
void PxToolPanel::on_view_change_rect(const QPolygonF &pr)
{
    if (posType != 2 || !scene() || scene()->views().isEmpty())
        return;
    const QRectF visible = pr.boundingRect();
    const qreal right = visible.left() + visible.width();
    const QGraphicsView *view = scene()->views().first();
    const int s = scrollBarExtent(view->verticalScrollBar(), Qt::Vertical);

    // With a right edge of 1000, a panel 60 wide and a bar of 16, x is 924. A panel now at 900 has
    // its slideOrigin moved by the same 24.
    const qreal x = right - panelRect.width() - s;
    // Keep an animation in progress anchored at the new place.
    slideOrigin.rx() -= pos().x() - x;

    const QScreen *screen = view->screen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, int(kReferenceWidth), int(kReferenceHeight));
    // The smaller ratio counts. A 1366 x 768 screen gives k = 1 and f = 0.85; 1280 x 720 gives
    // about 0.937 and 1.15.
    const qreal k = qMin(screenRect.width() / kReferenceWidth, screenRect.height() / kReferenceHeight);
    const qreal f = k < 1.0 ? 1.15 : 0.85;

    if (borderOffset != 0)
        setPos(x, visible.top() + borderOffset);
    // Runs after the fixed offset, so the percentage wins when both are set.
    if (borderPercent != 0) {
        const int h = scrollBarExtent(view->horizontalScrollBar(), Qt::Horizontal);
        // A view 700 high, a panel of 80 and a bar of 16 leave 604. At 50 percent that is 302, and
        // dividing by 0.85 at k = 1 puts the panel about 355 below the top.
        const qreal free = view->height() - panelRect.height() - h;
        setPos(x, visible.top() + free * borderPercent / 100.0 / (k * f));
    }
    slideOrigin.setY(pos().y());
}

void PxToolPanel::focusInEvent(QFocusEvent *)
{
}

void PxToolPanel::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mousePressEvent(event);
}

void PxToolPanel::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
}

// Dragging through ItemIsMovable is done by the base class's move handler. It is not called here,
// so the panel does not follow the mouse despite the flag.
void PxToolPanel::mouseMoveEvent(QGraphicsSceneMouseEvent *)
{
}

void PxToolPanel::hoverMoveEvent(QGraphicsSceneHoverEvent *)
{
}
