#pragma once

#include "pxgraphicsrepresentlib_export.h"

class QGraphicsEffect;
class QGraphicsItem;

// Gives a graphics item its graphics effect, replaces it or takes it away (nullptr); the
// item owns the effect it is given and deletes the one it had. QGraphicsItem's own
// setGraphicsEffect announces the item's new bounds only once the old effect is gone, so
// a scene's index keeps the item, and its children (whose bounds grow with an ancestor's
// effect), filed under the old effect's margins, where it is found again after it has
// been deleted. Here the change is announced while the old effect still stands.
class PXGRAPHICSREPRESENTLIB_EXPORT PxItemEffect
{
public:
    static void set(QGraphicsItem *item, QGraphicsEffect *effect);
};
