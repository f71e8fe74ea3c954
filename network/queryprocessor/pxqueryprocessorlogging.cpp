#include "pxqueryprocessorlogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.network.queries.debug=true".
Q_LOGGING_CATEGORY(pxNetworkQueries, "px.network.queries", QtInfoMsg)
