/*
 * Reads the settings afresh on each call, under the edition named by the current organisation
 * name, which must therefore be set before the first read.
 */
#include "pxtestsettings.h"

#include <QCoreApplication>

PxUtils::ProductTypes PxTestSettings::edition()
{
    return PxUtils::getProductTypeFromNameString(QCoreApplication::organizationName());
}

QString PxTestSettings::endPointAddress()
{
    return PxUtils::getRegKeyValue(edition(), QLatin1String(endPointAddressKey()));
}

QString PxTestSettings::resultHost()
{
    // A setting of blanks comes back empty.
    return PxUtils::getRegKeyValue(edition(), QLatin1String(resultHostKey())).trimmed();
}

const char *PxTestSettings::endPointAddressKey()
{
    return "UserInfo/EndPointAddress";
}

const char *PxTestSettings::resultHostKey()
{
    return "UserInfo/ResultHost";
}
