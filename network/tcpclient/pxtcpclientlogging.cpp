#include "pxtcpclientlogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.network.client.debug=true".
Q_LOGGING_CATEGORY(pxNetworkClient, "px.network.client", QtInfoMsg)
