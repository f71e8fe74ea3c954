#pragma once

#include <QFlags>
#include <QGraphicsItem>
#include <QMetaType>

// What changed on an arch element, as reported by itemAction and the manager's relays.
enum ActionTypes {
    PxPageNameChanged = 3,
    PxRectChanged = 4,
    PxCurrentElementChanged = 20,
    PxStateChanged = 22 // locked, passed or visited
};

// Kinds of undo records.
enum PxNecropolisChanges {
    PxItemMoved = 1,   // old value: the position
    PxItemResized = 2, // old value: the rectangle (position and size)
    PxItemCreated = 19,
    PxItemDeleted = 20
};

namespace PxFlags {
// Filter of the pre-order flattening of the logical tree.
enum PxArchElementFlag {
    SkipLocked = 1,
    OnlyPassed = 2,
    SkipPassed = 4,
    AllElements = 8
};
Q_DECLARE_FLAGS(PxArchElementFlags, PxArchElementFlag)
} // namespace PxFlags

Q_DECLARE_OPERATORS_FOR_FLAGS(PxFlags::PxArchElementFlags)
Q_DECLARE_METATYPE(ActionTypes)
Q_DECLARE_METATYPE(PxNecropolisChanges)
Q_DECLARE_METATYPE(QGraphicsItem::GraphicsItemChange)
