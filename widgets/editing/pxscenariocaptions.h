#pragma once

#include <QString>

#include "pxwidgetslib_export.h"

// What the scenario dialogs show a teacher for the names scenarios store: events,
// actions and cast types, translated in the context of the dialog that lists them.
// A name without a caption is shown as it is. The rows keep the names themselves
// as their Qt::UserRole data.
class PXWIDGETSLIB_EXPORT PxScenarioCaptions
{
public:
    static QString event(const QString &name);
    static QString action(const QString &name);
    // Empty for a number that is no cast type.
    static QString castType(int castType);
};
