#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;
class QGraphicsItem;

// What the picture-like items share: a picture stretched to the item's size from a
// kept source, rescaled only when the size changes, and their selectable/movable flags.
class PxStretchedPixmap
{
public:
    // Draws cache at target's top-left corner, first rebuilding it from source (smooth,
    // aspect ratio ignored) when its pixel size is not the target's size.
    static void draw(QPainter *painter, QPixmap &cache, const QPixmap &source, const QRectF &target);
    // True when cache is the copy draw() keeps for target.
    static bool fits(const QPixmap &cache, const QRectF &target);
    // Selectable and movable exactly while the item is editable.
    static void followEditableMode(QGraphicsItem *item, bool editable);
    // A picture that cannot be shown, or is still being read, stays visible as a framed
    // note, so that it is neither mistaken for an empty spot nor lost.
    static void drawPlaceholder(QPainter *painter, const QRectF &target, const QString &text);
};
