#pragma once

#include <QString>
#include "pxprojectsmanagerlib_export.h"

// Why the latest read of a document file on this thread failed, in the user's
// language. Reads run one at a time and answer with an error code; the window that
// asked for one finds the reason here and shows it beside the code.
class PXPROJECTSMANAGERLIB_EXPORT PxReadFailure
{
public:
    static void clear();
    static void set(const QString &reason);
    // Empty when no read failed since the last clear(), or the failure had no reason.
    static QString reason();
};
