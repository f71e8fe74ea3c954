#pragma once

#include <QString>
#include <QStringList>
#include "pxinterfacelib_export.h"

// The texts of toolbar and panel files, translated in the context "Panels".
class PXINTERFACELIB_EXPORT PxPanelTexts
{
public:
    // Every title and tool tip that the shipped toolbar and panel files use.
    static QStringList sourceTexts();
    static QString translated(const QString &text);
};
