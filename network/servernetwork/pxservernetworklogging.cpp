#include "pxservernetworklogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.network.server.debug=true".
Q_LOGGING_CATEGORY(pxNetworkServer, "px.network.server", QtInfoMsg)
