#include "pxtesttoolslogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.tests.debug=true".
Q_LOGGING_CATEGORY(pxTests, "px.tests", QtInfoMsg)
