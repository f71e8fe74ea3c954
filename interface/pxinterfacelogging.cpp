#include "pxinterfacelogging.h"

// Debug lines are off unless switched on, e.g. QT_LOGGING_RULES="px.interface.debug=true".
Q_LOGGING_CATEGORY(pxInterface, "px.interface", QtInfoMsg)
