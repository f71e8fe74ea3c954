#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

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

    // Every caption of a kind, in the window's language: what the lists and boxes that
    // show them make room for.
    static QStringList events();
    static QStringList actions();
    static QStringList castTypes();
    // The width the widest of captions takes in font.
    static int widest(const QStringList &captions, const QFont &font);
};
