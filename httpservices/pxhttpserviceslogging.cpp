#include "pxhttpserviceslogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.http.debug=true".
Q_LOGGING_CATEGORY(pxHttp, "px.http", QtInfoMsg)
