#include "pxservernetworklogging.h"

Q_LOGGING_CATEGORY(pxNetworkServer, "px.network.server")
