#pragma once

#include <QString>
#include "pxtesttoolslib_export.h"
#include "pxutils.h"

// The settings of the tests library, read from the per-edition settings of the
// running program. Every program names its edition at start-up as the
// application's organisation (QCoreApplication::setOrganizationName with the
// edition's long name); a program that names none reads those of edition 0.
// Neither has a built-in value: unset means no address and no result service.
class PXTESTTOOLSLIB_EXPORT PxTestSettings
{
public:
    static PxUtils::ProductTypes edition();

    // "UserInfo/EndPointAddress": the address a new test starts with.
    static QString endPointAddress();
    // "UserInfo/ResultHost": the learning-management host that receives test
    // results, "host" or "host:port", or an http(s) address.
    static QString resultHost();

    static const char *endPointAddressKey();
    static const char *resultHostKey();
};
