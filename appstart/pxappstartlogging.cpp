#include "pxappstartlogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.appstart.debug=true".
Q_LOGGING_CATEGORY(pxAppStart, "px.appstart", QtInfoMsg)
